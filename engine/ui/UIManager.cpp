// UIManager: the pages, the z-order, message routing and the modal loop.
#include "engine/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/GameApp.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIPage.h"

namespace {

// Updates every control of a page in list order; a control added meanwhile
// is updated too.
void UpdateControls(UIPage* page) {
    for (int i = 0; i < page->GetControlCount(); ++i) {
        if (UIControl* control = page->GetControl(i)) control->Update();
    }
}

// Whether the device rectangle of page strictly contains (x, y).
bool PageContains(const UIPage* page, int x, int y) {
    const platform::Rect rect = page->GetDeviceRect();
    return x > rect.left && x < rect.right && y > rect.top && y < rect.bottom;
}

}  // namespace

UIManager::UIManager() = default;

UIManager::~UIManager() {
    UIZOrderNode* node = m_lpZOrderBottom;
    while (node) {
        UIZOrderNode* next = node->lpNext;
        if (node->lpPage) node->lpPage->CurZOrder = nullptr;
        delete node;
        node = next;
    }
    m_lpZOrderBottom = m_lpZOrderTop = m_lpDispatchCursor = nullptr;
    m_SuspendedCursors.clear();
    m_lpModalPage = nullptr;
    while (!m_Pages.empty()) m_Pages.pop_back();
}

UIPage* UIManager::CreatePage(std::u16string_view name, int x, int y, int width, int height, int layer) {
    auto lpPage = std::make_unique<UIPage>(name);
    BV_ASSERT(lpPage != nullptr, "lpPage != NULL");
    UIPage* page = lpPage.get();
    m_Pages.push_back(std::move(lpPage));
    page->SetPosition(x, y);
    page->SetSize(width, height);
    page->m_nLayer = layer;
    return page;
}

void UIManager::AddToZOrder(UIPage* page) {
    BV_ASSERT(page != nullptr, "page != NULL");
    // A second node for one page would leave the first dangling when the
    // page is hidden; a page already shown keeps its place.
    if (page->CurZOrder) return;
    auto* CurZOrder = new UIZOrderNode;
    BV_ASSERT(CurZOrder != nullptr, "CurZOrder != NULL");
    CurZOrder->lpPage = page;
    CurZOrder->lpPrev = m_lpZOrderTop;
    if (m_lpZOrderTop) m_lpZOrderTop->lpNext = CurZOrder;
    else m_lpZOrderBottom = CurZOrder;
    m_lpZOrderTop = CurZOrder;
    page->CurZOrder = CurZOrder;
}

void UIManager::RemoveFromZOrder(UIPage* page) {
    BV_ASSERT(page != nullptr, "page != NULL");
    UIZOrderNode* node = page->CurZOrder;
    if (!node) return;
    if (m_lpZOrderBottom == node) m_lpZOrderBottom = node->lpNext;
    if (m_lpZOrderTop == node) m_lpZOrderTop = node->lpPrev;
    if (m_lpDispatchCursor == node) m_lpDispatchCursor = nullptr;
    for (UIZOrderNode*& cursor : m_SuspendedCursors) {
        if (cursor == node) cursor = nullptr;
    }
    if (node->lpPrev) node->lpPrev->lpNext = node->lpNext;
    if (node->lpNext) node->lpNext->lpPrev = node->lpPrev;
    delete node;
    page->CurZOrder = nullptr;
}

std::vector<UIPage*> UIManager::SnapshotZOrder() const {
    std::vector<UIPage*> pages;
    for (const UIZOrderNode* node = m_lpZOrderBottom; node; node = node->lpNext) pages.push_back(node->lpPage);
    return pages;
}

void UIManager::Render(int layer) {
    for (UIPage* page : SnapshotZOrder()) {
        if (layer == kAllLayers || page->m_nLayer == layer) page->Render();
    }
    if (m_lpModalPage && (layer == kAllLayers || m_lpModalPage->m_nLayer == layer)) m_lpModalPage->Render();
}

void UIManager::Update() {
    // The pages shown when the update starts; a control that shows or hides
    // a page does not disturb the walk.
    for (UIPage* page : SnapshotZOrder()) UpdateControls(page);
    if (m_lpModalPage) UpdateControls(m_lpModalPage);
}

bool UIManager::IsMouseMessage(std::uint32_t message) {
    using namespace platform;
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

UIPage* UIManager::FindCapturePage() const {
    for (const UIZOrderNode* node = m_lpZOrderTop; node; node = node->lpPrev) {
        const UIPage* page = node->lpPage;
        if (page->m_lpCapture && page->m_lpCapture->m_bVisible) return node->lpPage;
    }
    return nullptr;
}

void UIManager::HandleMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    if (m_lpModalPage) {
        m_lpModalPage->HandleMessage(window, message, wParam, lParam);
        return;
    }
    if (!m_lpZOrderTop) return;

    // A dispatch nested inside a handler keeps the outer walk's cursor where
    // removals can still clear it.
    const bool nested = m_lpDispatchCursor != nullptr;
    if (nested) m_SuspendedCursors.push_back(m_lpDispatchCursor);

    const bool mouse = IsMouseMessage(message);
    const bool mouseMove = message == platform::WM_MOUSEMOVE;
    UIPage* capturePage = mouse ? FindCapturePage() : nullptr;
    const int x = platform::GetXLParam(lParam);
    const int y = platform::GetYLParam(lParam);

    // A page whose control holds the mouse capture is offered mouse buttons
    // first, so the release of a drag reaches it even over a page above it.
    bool done = false;
    if (capturePage && !mouseMove) {
        if (m_bDispatchStop) {
            m_bDispatchStop = false;
            done = true;
        } else {
            done = capturePage->HandleMessage(window, message, wParam, lParam);
        }
    }

    m_lpDispatchCursor = done ? nullptr : m_lpZOrderTop;
    while (m_lpDispatchCursor) {
        if (m_bDispatchStop) {
            m_bDispatchStop = false;
            break;
        }
        UIPage* page = m_lpDispatchCursor->lpPage;
        bool offer = true;
        if (capturePage && !mouseMove && page == capturePage) offer = false;  // already offered
        if (mouseMove && page != capturePage && !PageContains(page, x, y)) offer = false;
        if (offer && page->HandleMessage(window, message, wParam, lParam)) break;
        // A page hidden during its own handling cleared the cursor.
        if (m_lpDispatchCursor) m_lpDispatchCursor = m_lpDispatchCursor->lpPrev;
    }
    m_lpDispatchCursor = nullptr;

    if (nested) {
        m_lpDispatchCursor = m_SuspendedCursors.back();
        m_SuspendedCursors.pop_back();
    }
}

int UIManager::DoModal(UIPage* page) {
    if (m_lpModalPage) return -1;
    BV_ASSERT(page != nullptr, "page != NULL");
    for (UIPage* shown : SnapshotZOrder()) {
        if (shown->m_lpFocus) shown->m_lpFocus->OnLoseFocus();
        if (shown->m_lpHover) shown->m_lpHover->OnMouseLeave();
    }
    m_lpModalPage = page;
    m_nModalResult = -1;
    const bool ended = Singleton<CGameApp>::Instance()->MainLoop();
    m_bDispatchStop = true;
    if (!ended) {
        // The quit message ended the run: ask again so the outer loop ends
        // too, and report no choice.
        RequestQuit();
        m_nModalResult = -1;
        return -1;
    }
    return m_nModalResult;
}

void UIManager::EndModal(int result) {
    if (!m_lpModalPage) return;
    if (m_lpModalPage->m_lpFocus) m_lpModalPage->m_lpFocus->OnLoseFocus();
    if (m_lpModalPage->m_lpHover) m_lpModalPage->m_lpHover->OnMouseLeave();
    m_lpModalPage = nullptr;
    m_nModalResult = result;
    platform::PostMessage(nullptr, kModalEndMessage, 0, 0);
}

UIPage* UIManager::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_Pages[static_cast<std::size_t>(index)].get();
}

bool UIManager::IsShown(const UIPage* page) const { return page && page->CurZOrder != nullptr; }
