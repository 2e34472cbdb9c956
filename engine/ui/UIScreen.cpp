// UIScreen: page creation, remembered pictures, showing and hiding, and the
// control factories that apply the screen's style.
#include "engine/ui/UIScreen.h"

#include <memory>
#include <utility>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSprite.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICheckBox.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIEditBox.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIHScrollBar.h"
#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIListBox.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UIRadioButton.h"
#include "engine/ui/UIRadioGroup.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"

namespace {

// Whether an optional text argument holds something.
bool IsGiven(const char16_t* text) { return text != nullptr && text[0] != u'\0'; }

// Creates a control of type T named name; the creation is checked as every
// factory checks it.
template <class T>
std::unique_ptr<T> MakeControl(std::u16string_view name) {
    auto ctrl = std::make_unique<T>(name);
    BV_ASSERT(ctrl != nullptr, "ctrl != NULL");
    return ctrl;
}

// A check box or radio button as both factories set it up: its image,
// position, the screen's font and text colour, its caption and press sound.
template <class T>
std::unique_ptr<T> MakeCheckControl(std::u16string_view name, int image, int x, int y, int font,
                                    std::uint32_t textColor, const char16_t* text, int pressSound) {
    // The control is returned fully set up but on no page yet; the caller passes it to AddControl.
    // Here the font is set before the text, the reverse of AddTextButton.
    auto ctrl = MakeControl<T>(name);
    ctrl->SetImage(image);
    ctrl->SetPosition(x, y);
    ctrl->SetFont(font);
    ctrl->SetTextColor(textColor);
    ctrl->SetText(text);
    ctrl->SetSound(UIControl::kSoundPress, pressSound);
    return ctrl;
}

}  // namespace

UIScreen::UIScreen() = default;

UIScreen::~UIScreen() = default;

void UIScreen::Show(bool show) {
    // Keeps the page from entering the z-order twice. It also means that hiding a screen that is
    // not shown releases no pictures.
    if (show == m_bShown) return;
    UIManager* manager = UIManager::Instance();
    if (show) {
        manager->AddToZOrder(m_lpPage);
        m_bShown = true;
        return;
    }
    manager->RemoveFromZOrder(m_lpPage);
    m_bShown = false;
    if (!m_bKeepImages) {
        CRenderer* renderer = CSingleton::GetRenderer();
        // m_ImageList is not cleared, so the next time the screen is hidden the same pictures are
        // released again.
        for (const std::int32_t image : m_ImageList) renderer->UnloadImage(image);
    }
}

void UIScreen::CreatePage(std::u16string_view name, int background, int x, int y, int layer) {
    // Once a page exists the call has no effect, whatever name, background or position it is
    // given.
    if (m_lpPage) return;
    m_lpPage = UIManager::Instance()->CreatePage(name, x, y, 0, 0, layer);
    // The page was requested with zero width and height, so this call is what gives it a size.
    // With a background of -1 the size has to be set separately.
    m_lpPage->SetBackground(background, false);
}

int UIScreen::LoadImage(std::u16string_view file) {
    // m_bKeepImages is read here and again when the screen is hidden, so a screen that wants its
    // pictures released should clear it before its first load.
    const int index = CSingleton::GetRenderer()->LoadImage(file, m_bKeepImages, false, nullptr);
    m_ImageList.push_back(index);
    return index;
}

UIPage* UIScreen::RequirePage() const {
    BV_ASSERT(m_lpPage != nullptr, "m_lpPage != NULL");
    return m_lpPage;
}

// As in the other factories, the page is checked before the control is built. AddControl's
// template returns the pointer with its own type; the page owns the control, and the caller only
// borrows it.
UIButton* UIScreen::AddButton(std::u16string_view name, int image, int x, int y, int pressSound, int hoverSound) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UIButton>(name);
    ctrl->SetImage(image);
    ctrl->SetPosition(x, y);
    ctrl->SetSound(UIControl::kSoundPress, pressSound);
    ctrl->SetSound(UIControl::kSoundHover, hoverSound);
    return page->AddControl(std::move(ctrl));
}

UITextButton* UIScreen::AddTextButton(std::u16string_view name, int image, const char16_t* text, int x, int y,
                                      int pressSound, int hoverSound) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UITextButton>(name);
    ctrl->SetImage(image);
    // The caption is measured in the control's font as it is before the
    // screen's font is given, as the set-up order has it; drawing measures
    // each line again in the current font.
    ctrl->SetText(text);
    ctrl->SetFont(m_nFont);
    // The colours are copied from the screen's fields at this moment; changing m_nTextColor or
    // m_nHoverColor later affects only controls created afterwards.
    ctrl->SetTextColors(m_nTextColor, m_nHoverColor);
    ctrl->SetPosition(x, y);
    ctrl->SetSound(UIControl::kSoundPress, pressSound);
    ctrl->SetSound(UIControl::kSoundHover, hoverSound);
    return page->AddControl(std::move(ctrl));
}

UIPicture* UIScreen::AddPicture(std::u16string_view name, int image, int x, int y) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UIPicture>(name);
    // SetImage also sets the size, to that of the whole image, which is why this factory takes no
    // width or height.
    ctrl->SetImage(image);
    ctrl->SetPosition(x, y);
    return page->AddControl(std::move(ctrl));
}

UIFrame* UIScreen::AddFrame(std::u16string_view name, int image, int x, int y, int width, int height,
                            int cornerWidth, int cornerHeight, bool fillPage) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UIFrame>(name);
    ctrl->SetImage(image);
    ctrl->SetPosition(x, y);
    // Comes after SetImage, so the caller's width and height replace any size taken from the
    // image.
    ctrl->SetSize(width, height);
    ctrl->m_nCornerWidth = cornerWidth;
    ctrl->m_nCornerHeight = cornerHeight;
    ctrl->m_bFillPage = fillPage;
    return page->AddControl(std::move(ctrl));
}

UICheckBox* UIScreen::AddCheckBox(std::u16string_view name, int image, int x, int y, const char16_t* text,
                                  int pressSound) {
    UIPage* page = RequirePage();
    // The screen's font and text colour are passed in because MakeCheckControl is a free function
    // with no access to the screen.
    return page->AddControl(MakeCheckControl<UICheckBox>(name, image, x, y, m_nFont, m_nTextColor, text, pressSound));
}

UILabel* UIScreen::AddLabel(std::u16string_view name, int x, int y, int width, const char16_t* text,
                            bool wordWrap) {
    // The label is made before the other overload checks for a page; if that check throws, the
    // unique_ptr deletes the label.
    return AddLabel(MakeControl<UILabel>(name), x, y, width, text, wordWrap);
}

UILabel* UIScreen::AddLabel(std::unique_ptr<UILabel> label, int x, int y, int width, const char16_t* text,
                            bool wordWrap) {
    UIPage* page = RequirePage();
    BV_ASSERT(label != nullptr, "ctrl != NULL");
    label->SetPosition(x, y);
    // Only the width comes from the caller; the height passed is 100 for every label.
    label->SetSize(width, 100);
    label->SetFont(m_nFont);
    label->m_bWordWrap = wordWrap;
    // Font, width and wrap mode are all in place before Layout runs; the text follows in SetText.
    label->Layout();
    label->SetTextColor(m_nTextColor);
    label->SetText(text);
    return page->AddControl(std::move(label));
}

UIEditBox* UIScreen::AddEditBox(std::u16string_view name, int image, int x, int y, const char16_t* text,
                                int typeSound) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UIEditBox>(name);
    ctrl->SetImage(image);
    ctrl->m_nMarginX = m_nEditMarginX;
    ctrl->m_nMarginY = m_nEditMarginY;
    ctrl->SetPosition(x, y);
    ctrl->SetFont(m_nFont);
    ctrl->SetTextColor(m_nTextColor);
    // Null leaves the box with the content it was constructed with, while an empty string is still
    // passed on.
    if (text) ctrl->SetText(text);
    ctrl->SetSound(UIControl::kSoundTyping, typeSound);
    return page->AddControl(std::move(ctrl));
}

UIScrollBar* UIScreen::AddScrollBar(std::u16string_view name, int trackImage, int thumbImage, int arrowImage, int x,
                                    int y, int minimum, int maximum, int step, bool vertical) {
    UIPage* page = RequirePage();
    // Held by the base type so that both branches feed one AddControl call; the pointer returned
    // is therefore a UIScrollBar even for a horizontal bar.
    std::unique_ptr<UIScrollBar> ctrl;
    if (vertical)
        ctrl = MakeControl<UIScrollBar>(name);
    else
        ctrl = MakeControl<UIHScrollBar>(name);
    // The bar joins the page first: its arrow pair takes the bar's page.
    UIScrollBar* bar = page->AddControl(std::move(ctrl));
    bar->SetPosition(x, y);
    bar->SetImage(trackImage);
    bar->SetThumbImage(thumbImage);
    // Index 0 is a valid picture, so only a negative arrowImage means no arrows. The range is set
    // last, once the track, thumb and any arrows are there.
    if (arrowImage >= 0) bar->CreateArrows(arrowImage);
    bar->SetRange(minimum, maximum, step);
    return bar;
}

UIListBox* UIScreen::AddListBox(std::u16string_view name, int image, int x, int y, UIScrollBar* scrollBar,
                                int selectSound) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UIListBox>(name);
    ctrl->SetImage(image);
    ctrl->SetPosition(x, y);
    ctrl->SetFont(m_nFont);
    ctrl->SetTextColor(m_nTextColor);
    ctrl->SetSelectedColor(m_nHoverColor);
    ctrl->m_nMarginX = m_nListMarginX;
    ctrl->m_nMarginY = m_nListMarginY;
    ctrl->SetSound(UIControl::kSoundListSelect, selectSound);
    UIListBox* list = page->AddControl(std::move(ctrl));
    // The bar has to be created before the list, since its pointer is needed here; null leaves the
    // list without one.
    if (scrollBar) list->SetScrollBar(scrollBar);
    return list;
}

UIHotSpot* UIScreen::AddHotSpot(std::u16string_view name, int x, int y, int width, int height, int pressSound) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UIHotSpot>(name);
    ctrl->SetPosition(x, y);
    // A hot spot is given no image, so its clickable area comes entirely from this width and
    // height.
    ctrl->SetSize(width, height);
    ctrl->SetSound(UIControl::kSoundPress, pressSound);
    return page->AddControl(std::move(ctrl));
}

UISprite* UIScreen::AddSprite(std::u16string_view name, int x, int y, const char16_t* spriteFile,
                              const char16_t* animation) {
    UIPage* page = RequirePage();
    auto ctrl = MakeControl<UISprite>(name);
    ctrl->SetPosition(x, y);
    UISprite* sprite = page->AddControl(std::move(ctrl));
    // Loading has to come before the animation lookup, which searches the loaded sprite. Without a
    // sprite the animation name is ignored.
    if (IsGiven(spriteFile)) sprite->LoadSprite(spriteFile);
    // A name the table lacks selects -1: the sprite is left without animation.
    if (IsGiven(animation) && sprite->m_lpSprite)
        sprite->m_lpSprite->SetAnimation(sprite->m_lpSprite->FindAnimation(animation));
    return sprite;
}

UIRadioButton* UIScreen::AddRadioButton(std::u16string_view name, int image, int x, int y, const char16_t* text,
                                        bool newGroup, int pressSound) {
    UIPage* page = RequirePage();
    UIRadioButton* button =
        page->AddControl(MakeCheckControl<UIRadioButton>(name, image, x, y, m_nFont, m_nTextColor, text, pressSound));
    // Adding A, then B, then C with newGroup set puts A and B in one group and C in another, with
    // A and C checked. The earlier group is not lost when m_lpRadioGroup moves on, because A owns
    // it.
    if (!m_lpRadioGroup || newGroup) {
        // A new group belongs to its first member: the button joining it now.
        auto group = std::make_unique<UIRadioGroup>();
        BV_ASSERT(group != nullptr, "m_lpRadioGroup != NULL");
        // Joining happens while the unique_ptr still holds the group, so a failed assertion in
        // JoinGroup frees it. After that the button is the owner, and release prevents a second
        // delete.
        button->JoinGroup(group.get());
        m_lpRadioGroup = group.release();
        return button;
    }
    // The screen only borrows this pointer: the group lasts as long as its first button, so that
    // button must still exist when another one joins.
    button->JoinGroup(m_lpRadioGroup);
    return button;
}
