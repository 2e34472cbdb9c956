// Reading a language block of console.ini and building its widgets.
#include "launcher/LanguageSkin.h"

#include "launcher/Launcher.h"
#include "launcher/LauncherTokenizer.h"
#include "launcher/SkinButton.h"
#include "launcher/SkinPanel.h"
#include "launcher/SkinPicture.h"

namespace {

/// Reads tokens while they last, remembering whether one was missing.
class BlockReader {
public:
    explicit BlockReader(CLauncherTokenizer& tokenizer) : m_Tokenizer(tokenizer) {}

    void String(char16_t* buffer, std::size_t capacity) {
        // Checked before the read, because afterwards a missing token could not be told from an
        // empty or zero one. The flag is never set back, so one check at the end covers the whole
        // block.
        if (!m_Tokenizer.HasMoreTokens()) m_bComplete = false;
        m_Tokenizer.NextString(buffer, capacity);
    }
    int Int() {
        if (!m_Tokenizer.HasMoreTokens()) m_bComplete = false;
        return m_Tokenizer.NextInt();
    }
    bool Complete() const { return m_bComplete; }

private:
    CLauncherTokenizer& m_Tokenizer;
    bool m_bComplete = true;
};

}  // namespace

CLanguageSkin::CLanguageSkin() = default;

CLanguageSkin::~CLanguageSkin() = default;

bool CLanguageSkin::Read(CLauncherTokenizer& tokenizer) {
    BlockReader reader(tokenizer);
    reader.String(m_szName, kNameLength);
    reader.String(m_szTitle, kTitleLength);
    const int count = reader.Int();
    // A count of 0 or less reads no items. Testing Complete() also ends the loop soon after the
    // tokens run out, however large the announced count is.
    for (int i = 0; i < count && reader.Complete(); ++i) {
        SkinItem item;
        reader.String(item.m_szType, SkinItem::kTypeLength);
        reader.String(item.m_szParam, SkinItem::kPathLength);
        item.m_nX = reader.Int();
        item.m_nY = reader.Int();
        // The type decides how many image tokens follow, so a new kind must read exactly its own
        // number here, or the items and languages after it start at the wrong token.
        switch (GetSkinItemKind(item.m_szType)) {
        case SkinItemKind::File:
        case SkinItemKind::Run:
        case SkinItemKind::Exit:
        case SkinItemKind::Lang:
            reader.String(item.m_szNormal, SkinItem::kPathLength);
            reader.String(item.m_szHover, SkinItem::kPathLength);
            reader.String(item.m_szPressed, SkinItem::kPathLength);
            break;
        case SkinItemKind::Img: reader.String(item.m_szNormal, SkinItem::kPathLength); break;
        case SkinItemKind::Other: break;
        }
        // An item cut short by the end of the file is dropped: with a count of 3 and tokens for
        // two and a half items, two are kept and Read returns false. Items beyond kMaxItems are
        // still read, so the next block starts in the right place.
        if (reader.Complete() && m_Items.size() < kMaxItems) {
            m_Items.push_back(item);
        }
    }
    return reader.Complete();
}

void CLanguageSkin::BuildWidgets(CSkinPanel& panel) const {
    const std::size_t languages = g_lpLauncher != nullptr ? g_lpLauncher->GetLanguageCount() : 0;
    for (const SkinItem& item : m_Items) {
        SkinAction action = nullptr;
        // Points into the item itself, and the button stores this pointer. The skin must therefore
        // outlive the panel, and m_Items must not change while the panel's buttons can be clicked.
        const char16_t* argument = item.m_szParam;
        switch (GetSkinItemKind(item.m_szType)) {
        case SkinItemKind::File: action = &OpenFileAction; break;
        case SkinItemKind::Run: action = &RunGameAction; break;
        case SkinItemKind::Exit:
            action = &ExitAction;
            argument = nullptr;
            break;
        case SkinItemKind::Lang:
            // With a single language there is nothing to switch to. The count is final here
            // because LoadConfig selects a language only after reading them all.
            if (languages == 1) continue;
            action = &SwitchLanguageAction;
            break;
        case SkinItemKind::Img: panel.AddPicture(item.m_szNormal, item.m_nX, item.m_nY); continue;
        case SkinItemKind::Other: continue;
        }
        CSkinButton* button =
            panel.AddButton(item.m_szNormal, item.m_szHover, item.m_szPressed, item.m_nX, item.m_nY, 0);
        button->m_lpAction = action;
        button->m_lpActionArg = argument;
    }
}
