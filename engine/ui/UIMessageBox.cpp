// UIMessageBox: building the box, reusing its page across boxes, the button
// layouts and the modal run.
#include "engine/ui/UIMessageBox.h"

#include <memory>
#include <vector>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"

namespace {

constexpr char16_t kDefaultText[] = u"Message box text goes here";
constexpr std::int32_t kOkCaption = 2;
constexpr std::int32_t kCancelCaption = 3;
constexpr int kLayer = 2;
constexpr int kButtonMargin = 35;
constexpr int kButtonBottom = 50;

// The message-box pages the manager holds, with their controls and the box
// that uses each. A box takes a free page when there is one and builds a new
// one only when every page is in use by a living box, so showing box after
// box leaves no pages behind while boxes that live at the same time keep
// pages of their own. A page lives as long as the manager; when the manager
// deletes it, its text label (below) takes it off the list.
struct BoxPage {
    UIPage* lpPage = nullptr;
    UILabel* lpText = nullptr;
    UITextButton* lpOk = nullptr;
    UITextButton* lpCancel = nullptr;
    const UIMessageBox* lpUser = nullptr;  ///< the box using the page; null while free
};
std::vector<BoxPage> g_BoxPages;

// The entry of the page whose text label is text, or null.
BoxPage* FindByText(const UILabel* text) {
    for (BoxPage& entry : g_BoxPages)
        if (entry.lpText == text) return &entry;
    return nullptr;
}

// The box's text label: an ordinary label that takes its page off the list
// when the page deletes it.
class UIMessageBoxText final : public UILabel {
public:
    using UILabel::UILabel;
    ~UIMessageBoxText() override {
        std::erase_if(g_BoxPages, [this](const BoxPage& entry) { return entry.lpText == this; });
    }
};

}  // namespace

UIMessageBox::UIMessageBox() {
    m_nTextColor = 0xFFF0F0F0u;
    m_nHoverColor = 0xFFFFFFFFu;
}

UIMessageBox::~UIMessageBox() {
    // The page becomes free for the next box.
    for (BoxPage& entry : g_BoxPages)
        if (entry.lpUser == this) entry.lpUser = nullptr;
}

void UIMessageBox::Create() {
    if (m_lpPage) {
        Reset();
        return;
    }
    for (BoxPage& entry : g_BoxPages) {
        if (entry.lpUser) continue;
        entry.lpUser = this;
        Adopt(entry.lpPage, entry.lpText, entry.lpOk, entry.lpCancel);
        Reset();
        return;
    }
    Build();
}

void UIMessageBox::Build() {
    CreatePage(u"sld", -1, 0, 0, kLayer);
    m_lpPage->SetSize(kWidth, kHeight);
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);
    CentrePage();
    m_lpText = AddLabel(std::make_unique<UIMessageBoxText>(u"text"), 30, 45, 420, kDefaultText, true);

    const int button = LoadImage(u"Resource\\UI\\button.pic");
    const ImgInfo* picture = CSingleton::GetRenderer()->GetImage(button);
    PlaceButtons(picture->nWidth / 4, picture->nHeight);

    const StringTable* strings = GetStringTable();
    m_lpOk = AddTextButton(u"but", button, strings->GetString(kOkCaption), m_nOkX, m_nButtonY, -1, -1);
    m_lpOk->SetEventHandler(EVENT_CLICK, &UIMessageBox::OnOk, 0);
    m_lpCancel =
        AddTextButton(u"but", button, strings->GetString(kCancelCaption), m_nCancelX, m_nButtonY, -1, -1);
    m_lpCancel->SetEventHandler(EVENT_CLICK, &UIMessageBox::OnCancel, 0);

    g_BoxPages.push_back(BoxPage{m_lpPage, m_lpText, m_lpOk, m_lpCancel, this});
}

void UIMessageBox::Adopt(UIPage* page, UILabel* text, UITextButton* ok, UITextButton* cancel) {
    m_lpPage = page;
    m_lpText = text;
    m_lpOk = ok;
    m_lpCancel = cancel;
    // The pictures are registered already; the box remembers them as its own.
    LoadImage(u"Resource\\UI\\PageBk.pic");
    LoadImage(u"Resource\\UI\\button.pic");
}

void UIMessageBox::Reset() {
    RequireCreated();
    m_lpPage->SetSize(kWidth, kHeight);
    CentrePage();
    m_lpText->SetText(kDefaultText);
    const StringTable* strings = GetStringTable();
    SetButtonTexts(strings->GetString(kOkCaption), strings->GetString(kCancelCaption));
    PlaceButtons(m_lpOk->m_nFrameWidth, m_lpOk->GetHeight());
    ShowBothButtons();
}

void UIMessageBox::CentrePage() {
    int screen[2] = {0, 0};
    CSingleton::GetRenderer()->GetScreenSize(screen);
    m_lpPage->SetPosition((screen[0] - kWidth) / 2, (screen[1] - kHeight) / 2);
}

void UIMessageBox::PlaceButtons(int frameWidth, int pictureHeight) {
    m_nOkX = kButtonMargin;
    m_nCancelX = kWidth - kButtonMargin - frameWidth;
    m_nCenterX = (kWidth - frameWidth) / 2;
    m_nButtonY = kHeight - kButtonBottom - pictureHeight;
}

void UIMessageBox::RequireCreated() const {
    const BoxPage* entry = m_lpText ? FindByText(m_lpText) : nullptr;
    const bool created = entry != nullptr && entry->lpUser == this && entry->lpPage == m_lpPage;
    BV_ASSERT(created, "m_lpText != NULL");
}

void UIMessageBox::SetText(const char16_t* msg) {
    BV_ASSERT(msg != nullptr, "msg != NULL");
    RequireCreated();
    m_lpText->SetText(msg);
}

void UIMessageBox::SetButtonTexts(const char16_t* okText, const char16_t* cancelText) {
    BV_ASSERT(okText != nullptr, "okText != NULL");
    BV_ASSERT(cancelText != nullptr, "cancelText != NULL");
    RequireCreated();
    m_lpOk->SetText(okText);
    m_lpCancel->SetText(cancelText);
}

void UIMessageBox::ShowBothButtons() {
    RequireCreated();
    m_lpOk->SetPosition(m_nOkX, m_nButtonY);
    m_lpCancel->SetPosition(m_nCancelX, m_nButtonY);
    m_lpOk->SetVisible(true);
    m_lpCancel->SetVisible(true);
}

void UIMessageBox::ShowOkOnly() {
    RequireCreated();
    m_lpOk->SetPosition(m_nCenterX, m_nButtonY);
    m_lpOk->SetVisible(true);
    m_lpCancel->SetVisible(false);
}

void UIMessageBox::ShowCancelOnly() {
    RequireCreated();
    m_lpCancel->SetPosition(m_nCenterX, m_nButtonY);
    m_lpCancel->SetVisible(true);
    m_lpOk->SetVisible(false);
}

bool UIMessageBox::DoModal() {
    RequireCreated();
    return UIManager::Instance()->DoModal(m_lpPage) == kResultOk;
}

void UIMessageBox::OnOk(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    UIManager::Instance()->EndModal(kResultOk);
}

void UIMessageBox::OnCancel(const char16_t* /*name*/, UIEventArgs* /*args*/) {
    UIManager::Instance()->EndModal(kResultCancel);
}
