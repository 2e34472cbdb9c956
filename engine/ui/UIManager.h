// UIManager: the one owner of every UI page. It keeps the z-order of the
// shown pages, updates and draws them by layer, routes window messages from
// the top page down, and runs modal pages by re-entering the application's
// main loop from inside the call that opened them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

class UIPage;

/// A node of the z-order: a shown page, the node above (next) and below (prev).
struct UIZOrderNode {
    UIPage* lpPage = nullptr;
    UIZOrderNode* lpNext = nullptr;  ///< towards the top
    UIZOrderNode* lpPrev = nullptr;  ///< towards the bottom
};

class UIManager : public Singleton<UIManager> {
public:
    /// The thread message that ends a modal run (WM_USER + 10).
    static constexpr std::uint32_t kModalEndMessage = platform::WM_USER + 10;
    /// Render's layer that selects every page.
    static constexpr int kAllLayers = -1;

    /// Registers the instance (a second manager throws the one-instance
    /// error); no pages, empty z-order, no modal page, modal result -1.
    UIManager();
    /// Deletes every z-order node, then every page from the last created to
    /// the first, and clears the registration.
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    /// Creates a page named name at (x, y) with that size and layer and keeps
    /// it until the manager goes. The page is not shown.
    UIPage* CreatePage(std::u16string_view name, int x, int y, int width, int height, int layer);
    /// Shows the page: a new node on top of the z-order (throws "page != NULL"
    /// for null). A page already shown stays where it is.
    void AddToZOrder(UIPage* page);
    /// Hides the page: unlinks and deletes its node (throws "page != NULL"
    /// for null); a dispatch walking that node ends. A page not shown stays unchanged.
    void RemoveFromZOrder(UIPage* page);
    /// Draws the shown pages of layer (-1 = all) bottom to top, then the modal
    /// page when its layer matches.
    void Render(int layer);
    /// Updates every control of every shown page, bottom to top, visible or
    /// not, then every control of the modal page.
    void Update();
    /// Routes one window message: to the modal page only while one runs;
    /// otherwise from the top page down until a page uses it up (mouse moves
    /// only to pages under the point, mouse messages first to a page whose
    /// control holds the capture). Right after a modal run ends, the next
    /// dispatch step ends at once, so that message reaches no page.
    void HandleMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam);
    /// Runs page modally: re-enters the application's main loop until
    /// EndModal ends it, and returns the result given to EndModal. Returns -1
    /// at once while another modal page runs, and -1 when the quit message
    /// ends the run (the quit is posted again so the outer loop ends too).
    int DoModal(UIPage* page);
    /// Ends the modal run with result: the modal page loses focus and hover,
    /// and the thread message 1034 is posted. Nothing without a modal page.
    void EndModal(int result);

    /// The modal page, or null.
    UIPage* GetModalPage() const { return m_lpModalPage; }
    /// The last modal result (-1 at start, and after a run ended by quitting).
    int GetModalResult() const { return m_nModalResult; }
    /// Every page created, in creation order.
    int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
    UIPage* GetPage(int index) const;
    /// The bottom and top nodes of the z-order (null when empty).
    const UIZOrderNode* GetZOrderBottom() const { return m_lpZOrderBottom; }
    const UIZOrderNode* GetZOrderTop() const { return m_lpZOrderTop; }
    /// Whether page is in the z-order.
    bool IsShown(const UIPage* page) const;

private:
    /// The shown pages, bottom to top, as they are now.
    std::vector<UIPage*> SnapshotZOrder() const;
    /// Whether message is a mouse move, button or double-click message.
    static bool IsMouseMessage(std::uint32_t message);
    /// The shown page, from the top, whose capture control is set and visible; null when none.
    UIPage* FindCapturePage() const;

    std::vector<std::unique_ptr<UIPage>> m_Pages;  ///< every page, in creation order
    UIZOrderNode* m_lpZOrderBottom = nullptr;      ///< owned nodes, bottom to top
    UIZOrderNode* m_lpZOrderTop = nullptr;
    UIZOrderNode* m_lpDispatchCursor = nullptr;    ///< the page offered the current message
    /// Cursors of dispatches suspended by a dispatch nested inside a handler;
    /// removing a node clears them too, so no walk resumes on a deleted node.
    std::vector<UIZOrderNode*> m_SuspendedCursors;
    UIPage* m_lpModalPage = nullptr;
    std::int32_t m_nModalResult = -1;
    bool m_bDispatchStop = false;
};
