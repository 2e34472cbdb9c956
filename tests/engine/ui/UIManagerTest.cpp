// The UI manager without modal runs: one instance, pages made and kept, the
// z-order (add, remove, bottom and top), routing from the top page down
// (clicks used up, keys and moves reaching every page, moves only under the
// point, the capture's page first), the walk surviving handlers that show or
// hide pages, per-frame updates, drawing by layer, and the deletion of every
// page and control with the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/ui/UITestApp.h"

using namespace platform;
using uitest::AssertedCondition;
using uitest::ProbeControl;

namespace {

std::vector<std::string> g_clicks;

struct ShowHide {
    UIManager* manager = nullptr;
    UIPage* hide = nullptr;
    UIPage* show = nullptr;
};

// Notes the click; hides and shows the pages of the ShowHide record passed as context.
void ShowHideHandler(const char16_t* name, UIEventArgs* args) {
    g_clicks.push_back(ToUtf8(name));
    auto* what = reinterpret_cast<ShowHide*>(args->context);
    if (!what) return;
    if (what->hide) what->manager->RemoveFromZOrder(what->hide);
    if (what->show) what->manager->AddToZOrder(what->show);
}

// The pages of the z-order, bottom to top, by name.
std::vector<std::string> ZOrder(const UIManager& manager) {
    std::vector<std::string> names;
    const UIZOrderNode* previous = nullptr;
    for (const UIZOrderNode* node = manager.GetZOrderBottom(); node; node = node->lpNext) {
        EXPECT_EQ(node->lpPrev, previous);
        EXPECT_EQ(node->lpPage->CurZOrder, node);
        names.push_back(ToUtf8(node->lpPage->GetName()));
        previous = node;
    }
    EXPECT_EQ(manager.GetZOrderTop(), previous);
    return names;
}

class UIManagerTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        g_clicks.clear();
        InitRenderer();
    }
    ProbeControl* Button(UIPage* page, const std::u16string& name, Rect rect, ShowHide* action = nullptr) {
        ProbeControl* b = AddProbe(page, name, rect);
        b->SetEventHandler(EVENT_CLICK, &ShowHideHandler, reinterpret_cast<std::uintptr_t>(action));
        return b;
    }
    std::vector<std::string> Only(const std::string& what) const {
        std::vector<std::string> out;
        for (const std::string& e : m_log)
            if (e.find(" " + what) != std::string::npos) out.push_back(e);
        return out;
    }
};

TEST_F(UIManagerTest, IsTheOneInstance) {
    EXPECT_EQ(Singleton<UIManager>::Instance(), m_manager.get());
    auto e = uitest::CatchException([] { UIManager second; });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Singleton class already exists. No two singleton classes could be instantiated");
    EXPECT_EQ(Singleton<UIManager>::Instance(), m_manager.get());
    m_manager.reset();
    EXPECT_FALSE(Singleton<UIManager>::Exists());
    m_manager = std::make_unique<UIManager>();
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_EQ(m_manager->GetModalResult(), -1);
}

TEST_F(UIManagerTest, CreatePagePlacesSizesAndKeepsThePageHidden) {
    UIPage* page = m_manager->CreatePage(u"options page name that is long", 100, 50, 300, 200, 2);
    EXPECT_EQ(page->m_Rect.left, 100);
    EXPECT_EQ(page->m_Rect.top, 50);
    EXPECT_EQ(page->m_Rect.right, 400);
    EXPECT_EQ(page->m_Rect.bottom, 250);
    EXPECT_EQ(page->m_nLayer, 2);
    EXPECT_EQ(std::u16string(page->GetName()), u"options page name t");
    EXPECT_FALSE(m_manager->IsShown(page));
    EXPECT_EQ(m_manager->GetZOrderBottom(), nullptr);
    EXPECT_EQ(m_manager->GetPageCount(), 1);
    EXPECT_EQ(m_manager->GetPage(0), page);
    EXPECT_EQ(m_manager->GetPage(1), nullptr);
}

TEST_F(UIManagerTest, ZOrderAddsOnTopAndRemovesAnywhere) {
    UIPage* a = m_manager->CreatePage(u"a", 0, 0, 10, 10, 0);
    UIPage* b = m_manager->CreatePage(u"b", 0, 0, 10, 10, 0);
    UIPage* c = m_manager->CreatePage(u"c", 0, 0, 10, 10, 0);
    m_manager->AddToZOrder(a);
    m_manager->AddToZOrder(b);
    m_manager->AddToZOrder(c);
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"a", "b", "c"}));
    m_manager->RemoveFromZOrder(a);  // the bottom
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(a->CurZOrder, nullptr);
    m_manager->RemoveFromZOrder(a);  // not shown: nothing changes
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"b", "c"}));
    m_manager->AddToZOrder(a);
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"b", "c", "a"}));
    m_manager->RemoveFromZOrder(c);  // the middle
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"b", "a"}));
    m_manager->RemoveFromZOrder(a);  // the top
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"b"}));
    m_manager->RemoveFromZOrder(b);
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{}));
    EXPECT_EQ(m_manager->GetZOrderTop(), nullptr);

    // A page shown twice keeps one node.
    m_manager->AddToZOrder(a);
    m_manager->AddToZOrder(b);
    m_manager->AddToZOrder(a);
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"a", "b"}));

    EXPECT_EQ(AssertedCondition([&] { m_manager->AddToZOrder(nullptr); }), u"page != NULL");
    EXPECT_EQ(AssertedCondition([&] { m_manager->RemoveFromZOrder(nullptr); }), u"page != NULL");
}

TEST_F(UIManagerTest, NothingHappensWithoutShownPages) {
    UIPage* page = m_manager->CreatePage(u"hidden", 0, 0, 500, 500, 0);
    Button(page, u"b", {10, 10, 100, 100});
    Move(50, 50);
    Click(50, 50);
    Type(13);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(UIManagerTest, AClickUsedUpByTheTopPageDoesNotReachThePageBelow) {
    UIPage* below = ShowPage(u"below", {0, 0, 600, 500});
    UIPage* top = ShowPage(u"top", {0, 0, 300, 300});
    Button(below, u"under", {10, 10, 200, 200});
    Button(top, u"over", {10, 10, 100, 100});
    Click(50, 50);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"over"}));
    // An empty spot of the top page without a background lets it through.
    g_clicks.clear();
    Click(150, 150);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"under"}));
    // With a background it does not.
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("bg.png"), 300, 300, 0xFF000000u));
    top->m_nBackground = m_renderer->LoadImage(u"bg.png", true);
    g_clicks.clear();
    Click(150, 150);
    EXPECT_TRUE(g_clicks.empty());
    EXPECT_EQ(top->m_lpFocus, nullptr);
    EXPECT_NE(below->m_lpFocus, nullptr);
}

TEST_F(UIManagerTest, EnterReachesEveryShownPage) {
    UIPage* a = ShowPage(u"a", {0, 0, 300, 300});
    UIPage* b = ShowPage(u"b", {0, 0, 300, 300});
    UIPage* hidden = m_manager->CreatePage(u"hidden", 0, 0, 300, 300, 0);
    for (UIPage* page : {a, b, hidden}) {
        ProbeControl* ok = Button(page, std::u16string(page->GetName()) + u"-ok", {10, 10, 100, 100});
        ok->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    }
    Type(13);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"b-ok", "a-ok"}));  // from the top down
    // Keys reach the focus of every page too.
    m_log.clear();
    SendKey(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b-ok key 38", "a-ok key 38"}));
}

TEST_F(UIManagerTest, MouseMovesReachOnlyThePagesUnderThePoint) {
    UIPage* left = ShowPage(u"left", {0, 0, 300, 300});
    UIPage* right = ShowPage(u"right", {200, 0, 500, 300});
    AddProbe(left, u"l", {0, 0, 300, 300});
    AddProbe(right, u"r", {0, 0, 300, 300});
    Move(100, 100);
    Move(250, 100);  // both pages
    Move(400, 100);
    Move(300, 100);  // the left page's right edge: only the right page
    EXPECT_EQ(Only("move"), (std::vector<std::string>{"l move 100,100", "r move 250,100", "l move 250,100",
                                                     "r move 400,100", "r move 300,100"}));
    // The point of the message decides, not the cursor.
    m_log.clear();
    PlaceCursor(250, 100);
    m_manager->HandleMessage(m_window.handle(), WM_MOUSEMOVE, 0, MakeLParam(100, 100));
    EXPECT_EQ(Only("move"), (std::vector<std::string>{"l move 250,100"}));
    // Negative coordinates are signed words.
    m_log.clear();
    m_manager->HandleMessage(m_window.handle(), WM_MOUSEMOVE, 0, MakeLParam(-5, -5));
    EXPECT_TRUE(Only("move").empty());
}

TEST_F(UIManagerTest, TheCapturePageGetsTheReleaseOverAPageAbove) {
    UIPage* below = ShowPage(u"below", {0, 0, 400, 300});
    ProbeControl* thumb = AddProbe(below, u"thumb", {10, 10, 50, 50});
    thumb->m_bCaptureOnDown = true;
    UIPage* above = ShowPage(u"above", {300, 0, 700, 300});
    ProbeControl* button = Button(above, u"button", {50, 10, 200, 200});
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("bg.png"), 400, 300, 0xFF000000u));
    above->m_nBackground = m_renderer->LoadImage(u"bg.png", true);

    Send(WM_LBUTTONDOWN, 30, 30);
    ASSERT_EQ(below->m_lpCapture, thumb);
    m_log.clear();
    // Dragged over the page above and released on its button.
    Move(400, 100);
    Send(WM_LBUTTONUP, 400, 100);
    EXPECT_EQ(Only("move"), (std::vector<std::string>{"button move 400,100", "thumb move 400,100"}));
    EXPECT_EQ(Only("up"), (std::vector<std::string>{"thumb up b0 400,100"}));
    EXPECT_EQ(below->m_lpCapture, nullptr);
    EXPECT_TRUE(g_clicks.empty());
    // Without the capture, the page above takes its clicks again.
    Click(400, 100);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"button"}));
    (void)button;
}

TEST_F(UIManagerTest, AHandlerHidingItsOwnPageEndsTheDispatch) {
    UIPage* below = ShowPage(u"below", {0, 0, 400, 400});
    UIPage* top = ShowPage(u"top", {0, 0, 400, 400});
    ShowHide hideTop{m_manager.get(), top, nullptr};
    ProbeControl* b = Button(below, u"below-ok", {10, 10, 100, 100});
    ProbeControl* t = Button(top, u"top-ok", {10, 10, 100, 100}, &hideTop);
    b->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    t->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    Type(13);  // keys are never used up; the walk ends with the removed node
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"top-ok"}));
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"below"}));
    g_clicks.clear();
    Type(13);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"below-ok"}));
}

TEST_F(UIManagerTest, TheWalkSurvivesHandlersThatHideOrShowOtherPages) {
    UIPage* bottom = ShowPage(u"bottom", {0, 0, 400, 400});
    UIPage* middle = ShowPage(u"middle", {0, 0, 400, 400});
    UIPage* top = ShowPage(u"top", {0, 0, 400, 400});
    UIPage* extra = m_manager->CreatePage(u"extra", 0, 0, 400, 400, 0);
    // The top page's Enter hides the page below it and shows another page.
    ShowHide action{m_manager.get(), middle, extra};
    for (UIPage* page : {bottom, middle, top, extra}) {
        ProbeControl* ok = Button(page, std::u16string(page->GetName()) + u"-ok", {10, 10, 100, 100},
                                  page == top ? &action : nullptr);
        ok->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    }
    Type(13);
    // The hidden page is skipped, the new page (on top) is not offered this
    // message, the walk goes on to the bottom.
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"top-ok", "bottom-ok"}));
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"bottom", "top", "extra"}));
    g_clicks.clear();
    action = {};
    Type(13);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"extra-ok", "top-ok", "bottom-ok"}));
}

TEST_F(UIManagerTest, AHandlerHidingEveryPageLeavesAnEmptyWalk) {
    UIPage* bottom = ShowPage(u"bottom", {0, 0, 400, 400});
    UIPage* top = ShowPage(u"top", {0, 0, 400, 400});
    ShowHide hideBottom{m_manager.get(), bottom, nullptr};
    ShowHide hideTop{m_manager.get(), top, nullptr};
    ProbeControl* t = Button(top, u"t", {10, 10, 100, 100}, &hideBottom);
    t->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    ProbeControl* t2 = Button(top, u"t2", {10, 10, 100, 100}, &hideTop);
    t2->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    Type(13);
    Type(27);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"t", "t2"}));
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{}));
    Type(13);
    EXPECT_EQ(g_clicks.size(), 2u);
}

struct Nested {
    UIManager* manager = nullptr;
    platform::WindowHandle window = nullptr;
};

// Hands the manager an Escape from inside a handler, as a message sent to the
// window from a handler would.
void NestedEscapeHandler(const char16_t* name, UIEventArgs* args) {
    g_clicks.push_back(ToUtf8(name));
    auto* nested = reinterpret_cast<Nested*>(args->context);
    nested->manager->HandleMessage(nested->window, WM_CHAR, 27, 0);
}

TEST_F(UIManagerTest, ADispatchNestedInAHandlerThatHidesTheOuterPageEndsBothWalks) {
    UIPage* bottom = ShowPage(u"bottom", {0, 0, 400, 400});
    UIPage* top = ShowPage(u"top", {0, 0, 400, 400});
    Nested nested{m_manager.get(), m_window.handle()};
    ShowHide hideTop{m_manager.get(), top, nullptr};
    ProbeControl* enter = AddProbe(top, u"enter", {10, 10, 100, 100});
    enter->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    enter->SetEventHandler(EVENT_CLICK, &NestedEscapeHandler, reinterpret_cast<std::uintptr_t>(&nested));
    ProbeControl* escape = Button(top, u"escape", {10, 10, 100, 100}, &hideTop);
    escape->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    ProbeControl* below = Button(bottom, u"below", {10, 10, 100, 100});
    below->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    ProbeControl* belowEscape = Button(bottom, u"below-escape", {10, 10, 100, 100});
    belowEscape->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    Type(13);
    // The nested Escape hid the top page and ended there; the outer Enter,
    // whose page is gone, goes no further either.
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"enter", "escape"}));
    EXPECT_EQ(ZOrder(*m_manager), (std::vector<std::string>{"bottom"}));
    g_clicks.clear();
    Type(13);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"below"}));
}

// A control whose update hides a page (once).
class HidingControl : public UIControl {
public:
    HidingControl(UIManager* manager, UIPage* hide) : UIControl(u"hider"), m_lpManager(manager), m_lpHide(hide) {}
    void Update() override {
        ++m_nUpdates;
        if (m_lpHide) m_lpManager->RemoveFromZOrder(m_lpHide);
        m_lpHide = nullptr;
    }
    UIManager* m_lpManager;
    UIPage* m_lpHide;
    int m_nUpdates = 0;
};

TEST_F(UIManagerTest, UpdateReachesEveryControlOfTheShownPages) {
    UIPage* a = ShowPage(u"a", {0, 0, 100, 100});
    UIPage* hiddenPage = m_manager->CreatePage(u"hidden", 0, 0, 100, 100, 0);
    ProbeControl* p1 = AddProbe(a, u"p1", {0, 0, 10, 10});
    ProbeControl* p2 = AddProbe(a, u"p2", {0, 0, 10, 10});
    p2->m_bVisible = false;  // updated all the same
    ProbeControl* p3 = AddProbe(hiddenPage, u"p3", {0, 0, 10, 10});
    UIPage* b = ShowPage(u"b", {0, 0, 100, 100});
    // b's control hides a, which is below it and already updated this frame.
    auto* hider = b->AddControl(std::make_unique<HidingControl>(m_manager.get(), a));
    m_manager->Update();
    EXPECT_EQ(p1->m_nUpdates, 1);
    EXPECT_EQ(p2->m_nUpdates, 1);
    EXPECT_EQ(p3->m_nUpdates, 0);
    EXPECT_EQ(hider->m_nUpdates, 1);
    m_manager->Update();
    EXPECT_EQ(p1->m_nUpdates, 1);  // a is hidden now
    EXPECT_EQ(hider->m_nUpdates, 2);
}

using uitest::DrawnLefts;

TEST_F(UIManagerTest, RenderDrawsTheLayersPagesBottomToTop) {
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("bg.png"), 50, 50, 0xFF0000FFu));
    const int bg = m_renderer->LoadImage(u"bg.png", true);
    // Pages at x = 100 * n, shown in this order with these layers.
    const int layers[] = {2, 0, 2, 0, 1};
    for (int n = 0; n < 5; ++n) {
        UIPage* page = m_manager->CreatePage(u"p", 100 * (n + 1), 0, 50, 50, layers[n]);
        page->SetBackground(bg, false);
        m_manager->AddToZOrder(page);
    }
    UIPage* later = m_manager->CreatePage(u"later", 700, 0, 50, 50, 0);
    later->SetBackground(bg, false);
    // A page shown again goes on top.
    m_manager->AddToZOrder(later);
    m_manager->RemoveFromZOrder(m_manager->GetPage(1));
    m_manager->AddToZOrder(m_manager->GetPage(1));
    struct Case {
        int layer;
        std::vector<int> lefts;
    };
    const Case cases[] = {
        {0, {400, 700, 200}},
        {2, {100, 300}},
        {1, {500}},
        {3, {}},
        {-1, {100, 300, 400, 500, 700, 200}},
    };
    for (const Case& c : cases) {
        Device()->ClearCalls();
        m_manager->Render(c.layer);
        EXPECT_EQ(DrawnLefts(Device()), c.lefts) << c.layer;
    }
}

// A control that counts its instances.
class CountedControl : public UIControl {
public:
    explicit CountedControl(int* alive) : UIControl(u"counted"), m_lpAlive(alive) { ++*m_lpAlive; }
    ~CountedControl() override { --*m_lpAlive; }
    int* m_lpAlive;
};

TEST_F(UIManagerTest, TheManagerDeletesEveryPageAndControl) {
    int alive = 0;
    UIPage* shown = ShowPage(u"shown", {0, 0, 10, 10});
    UIPage* hidden = m_manager->CreatePage(u"hidden", 0, 0, 10, 10, 0);
    for (UIPage* page : {shown, hidden})
        for (int i = 0; i < 3; ++i) page->AddControl(std::make_unique<CountedControl>(&alive));
    EXPECT_EQ(alive, 6);
    m_manager.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(Singleton<UIManager>::Exists());
}

}  // namespace
