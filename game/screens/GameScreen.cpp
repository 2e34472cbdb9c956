// GameScreen: the game's style defaults and the helpers shared by the screens.
#include "game/screens/GameScreen.h"

#include "engine/core/CSingleton.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIMessageBox.h"
#include "engine/ui/UIPage.h"

namespace {

// What the string table answers for an id its file lacks.
constexpr std::u16string_view kNotLoaded = u"<string not loaded>";

}  // namespace

// Sets the style that derived screens start from, gives them empty per-frame hooks to override,
// and holds free helpers for dialogs, animation and texts. A derived Create may change these style
// fields between the controls it adds, as the font is switched for headings. The helpers keep no
// state of their own; they work on the UI manager, renderer and string table they fetch at each
// call.
GameScreen::GameScreen() {
    m_nTextColor = 0xFFFFFFFFu;
    m_nHoverColor = 0xFFFFFFFFu;
    m_nFont = 0;
    m_bKeepImages = true;
    m_nEditMarginX = 10;
    m_nEditMarginY = 4;
}

GameScreen::~GameScreen() = default;

void GameScreen::Update() {}

void GameScreen::UnusedSlot4(std::int32_t /*value*/) {}

void GameScreen::Refresh() {}

bool ShowMessageBox(std::int32_t textId, bool showOk, bool showCancel, const char16_t* okText,
                    const char16_t* cancelText) {
    // The box lives on the stack, which is enough because DoModal below returns only after it has
    // closed.
    UIMessageBox box;
    box.Create();
    const StringTable* strings = GetStringTable();
    box.SetText(strings->GetString(textId));
    box.SetButtonTexts(okText ? okText : strings->GetString(2), cancelText ? cancelText : strings->GetString(3));
    if (showOk && showCancel)
        box.ShowBothButtons();
    else if (showOk)
        box.ShowOkOnly();
    else if (showCancel)
        box.ShowCancelOnly();
    return box.DoModal();
}

// Expects a positive step. For 30, a scaled value of 45.9 gives 45, 120 is cut to 90 so a long
// frame cannot make an animation jump, and 0.4 is raised to 1 so that a very short frame still
// moves it.
std::int32_t ClampFrameStep(std::int32_t step) {
    const auto s = static_cast<std::int32_t>(ScaleByFrameTime(static_cast<float>(step)));
    if (s > 3 * step) return 3 * step;
    if (s < 1) return 1;
    return s;
}

void CloseDialogCallback(const char16_t* /*name*/, UIEventArgs* /*args*/) { UIManager::Instance()->EndModal(0); }

// Reads the page's current size, so SetSize must come first. A 500 × 470 page on a 1024 × 768
// screen lands at (262, 149).
void CentrePage(UIPage* page) {
    int screen[2] = {0, 0};
    CSingleton::GetRenderer()->GetScreenSize(screen);
    const int w = page->m_Rect.right - page->m_Rect.left;
    const int h = page->m_Rect.bottom - page->m_Rect.top;
    page->SetPosition((screen[0] - w) / 2, (screen[1] - h) / 2);
}

const char16_t* FindText(std::int32_t id) {
    const char16_t* text = GetStringTable()->GetString(id);
    // The string_view on the left makes this compare the characters, not the pointers.
    return kNotLoaded == text ? nullptr : text;
}

bool IsContentPath(std::u16string_view name) {
    if (name.empty() || name[0] == u'\\' || name[0] == u'/') return false;
    if (name.find(u':') != std::u16string_view::npos) return false;
    std::size_t start = 0;
    // Checks the name one component at a time, so "a\..\b" is refused while "a..b" passes. After a
    // trailing slash start equals the size, which substr still accepts as an empty component; the
    // next step goes past it and ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) end = name.size();
        if (name.substr(start, end - start) == u"..") return false;
        start = end + 1;
    }
    return true;
}
