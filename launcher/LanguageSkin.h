// One language of console.ini: its name, its window title and its skin items,
// read from the token stream and turned into the widgets of a panel.
#pragma once

#include <cstddef>
#include <vector>

#include "launcher/SkinItem.h"

class CLauncherTokenizer;
class CSkinPanel;

class CLanguageSkin {
public:
    static constexpr std::size_t kNameLength = 50;    ///< 49 characters and the terminator
    static constexpr std::size_t kTitleLength = 256;  ///< 255 characters and the terminator
    /// The most items a language keeps (a skin has a handful; each item holds
    /// four paths, about 4 KB).
    static constexpr std::size_t kMaxItems = 256;

    /// A language with no name, title or items.
    CLanguageSkin();
    virtual ~CLanguageSkin();
    CLanguageSkin(const CLanguageSkin&) = delete;
    CLanguageSkin& operator=(const CLanguageSkin&) = delete;

    /// Reads one language block: name, title, the item count M, then M items
    /// (type, parameter, x, y, then three image paths for "File", "Run",
    /// "Exit" and "Lang", one for "Img", none for any other type). Tokens
    /// longer than their fields are cut. Items past the first kMaxItems are
    /// read but not kept. False when the tokens run out before the block is
    /// complete; the items read whole until then are kept.
    bool Read(CLauncherTokenizer& tokenizer);
    /// Adds the widgets of the items to the panel in item order: buttons for
    /// "File", "Run" and "Exit" with their click actions, "Lang" buttons only
    /// while the launcher holds a number of languages other than one, pictures
    /// for "Img", nothing for other types.
    void BuildWidgets(CSkinPanel& panel) const;

    char16_t m_szName[kNameLength] = {};
    char16_t m_szTitle[kTitleLength] = {};
    std::vector<SkinItem> m_Items;
};
