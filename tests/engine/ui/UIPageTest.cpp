// Pages: construction, names kept within their buffer, adding controls
// (index, parent, first focus, refusals), deletion order, geometry and fade,
// the hit test (edges outside, static and hidden controls skipped, the first
// added wins, device pixels), drawing, and the input routing of window
// messages handed through the UI manager: hover, focus, capture (also outside
// the page and while disabled), clicks, double clicks, keys and default keys.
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

// Global because ClickHandler is a plain function with no object of its own. Entries outlive a
// test, so each test that reads the list first empties it, either itself or through the fixture's
// SetUp.
std::vector<std::string> g_clicks;

// Writes one entry as name, context and value, parted by spaces. A control called ok that was
// registered with context 9 gives "ok 9 0", so the number tells which registration fired.
void ClickHandler(const char16_t* name, UIEventArgs* args) {
    g_clicks.push_back(ToUtf8(name) + " " + std::to_string(args->context) + " " + std::to_string(args->value));
}

// A control that notes when it is deleted.
class DyingControl : public UIControl {
public:
    // The log is borrowed and written in the destructor, so it has to outlive the control and the
    // page that owns it.
    DyingControl(std::u16string_view name, std::vector<std::string>* log) : UIControl(name), m_lpLog(log) {}
    ~DyingControl() override { m_lpLog->push_back(ToUtf8(GetName())); }
    std::vector<std::string>* m_lpLog;
};

// The 26 letters are cut after s, the nineteenth, and the last unit of the buffer holds the
// terminator. A shorter name such as menu is kept whole.
TEST(UIPage, StartsEmptyAndKeepsANameOfAtMostNineteenUnits) {
    UIPage page(u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(page.m_nBackground, -1);
    EXPECT_FALSE(page.m_bStretchBackground);
    EXPECT_EQ(page.m_nFade, 0);
    EXPECT_EQ(page.m_Rect.left, 0);
    EXPECT_EQ(page.m_Rect.right, 0);
    EXPECT_EQ(std::u16string(page.GetName()), u"abcdefghijklmnopqrs");
    EXPECT_EQ(page.m_szName[UIPage::kNameSize - 1], u'\0');
    EXPECT_EQ(page.m_lpFocus, nullptr);
    EXPECT_EQ(page.m_lpCapture, nullptr);
    EXPECT_EQ(page.m_lpHover, nullptr);
    EXPECT_EQ(page.CurZOrder, nullptr);
    EXPECT_EQ(page.m_nLayer, 0);
    EXPECT_EQ(page.GetControlCount(), 0);
    // Room for ten controls is there before the first one is added.
    EXPECT_GE(page.m_Controls.capacity(), 10u);
    EXPECT_EQ(std::u16string(UIPage(u"menu").GetName()), u"menu");
}

TEST(UIPage, AddControlSetsIndexParentAndTheFirstFocusSilently) {
    // Declared before the page, so it is destroyed after the page and the controls that hold a
    // pointer to it.
    std::vector<std::string> log;
    UIPage page(u"p");
    ProbeControl* a = page.AddControl(std::make_unique<ProbeControl>(u"a", &log));
    ProbeControl* b = page.AddControl(std::make_unique<ProbeControl>(u"b", &log));
    EXPECT_EQ(a->m_nIndex, 0);
    EXPECT_EQ(b->m_nIndex, 1);
    EXPECT_EQ(a->m_lpParent, &page);
    EXPECT_EQ(b->m_lpParent, &page);
    EXPECT_EQ(page.m_lpFocus, a);
    EXPECT_TRUE(log.empty());  // no OnGetFocus
    EXPECT_EQ(page.GetControl(1), b);
    // With two controls the valid indexes are 0 and 1. Both the count itself and a negative index
    // give null instead of reading outside the list.
    EXPECT_EQ(page.GetControl(2), nullptr);
    EXPECT_EQ(page.GetControl(-1), nullptr);

    // Without a focus, the next control added takes it.
    page.m_lpFocus = nullptr;
    // What counts is that the focus is null, not that the page is empty: c has index 2 and still
    // takes it.
    ProbeControl* c = page.AddControl(std::make_unique<ProbeControl>(u"c", &log));
    EXPECT_EQ(page.m_lpFocus, c);
    EXPECT_TRUE(log.empty());
}

TEST(UIPage, AddControlRefusesNullAndAControlOfAnotherPage) {
    UIPage page(u"p");
    UIPage other(u"o");
    // AssertedCondition hands back the text of the condition that failed, so these literals have
    // to match the conditions in AddControl word for word.
    EXPECT_EQ(AssertedCondition([&] { page.AddControl(std::unique_ptr<UIControl>()); }), u"ctrl != NULL");
    UIControl* owned = other.AddControl(std::make_unique<UIControl>(u"x"));
    // The temporary pointer claims a control that the other page already owns. The refusal has to
    // let go of it without deleting it, or the checks below would read a dead object.
    EXPECT_EQ(AssertedCondition([&] { page.AddControl(std::unique_ptr<UIControl>(owned)); }),
              u"ctrl->m_lpParent == NULL");
    // The control stays with its page (deleted once, by it).
    EXPECT_EQ(page.GetControlCount(), 0);
    EXPECT_EQ(other.GetControl(0), owned);
    EXPECT_EQ(owned->m_lpParent, &other);
}

TEST(UIPage, DeletesItsControlsLastFirst) {
    std::vector<std::string> log;
    {
        // The inner scope ends the page's life before the log is compared.
        UIPage page(u"p");
        for (const char16_t* name : {u"one", u"two", u"three"})
            page.AddControl(std::make_unique<DyingControl>(name, &log));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"three", "two", "one"}));
}

TEST(UIPage, GeometryAndFade) {
    UIPage page(u"p");
    page.SetSize(100, 50);
    page.SetPosition(10, 20);
    EXPECT_EQ(page.m_Rect.left, 10);
    EXPECT_EQ(page.m_Rect.top, 20);
    EXPECT_EQ(page.m_Rect.right, 110);
    EXPECT_EQ(page.m_Rect.bottom, 70);
    // The order is left, top, right, bottom, so the width is |50 - 200| = 150 and the height |40 -
    // 100| = 60. Moving the page to 0, 0 turns the rectangle the right way round.
    page.m_Rect = Rect{200, 100, 50, 40};  // inverted: sizes taken as absolute values
    page.SetPosition(0, 0);
    EXPECT_EQ(page.m_Rect.right, 150);
    EXPECT_EQ(page.m_Rect.bottom, 60);

    struct Case {
        int in, out;
    };
    // Only the upper end is limited: 300 becomes 255, but -5 is stored as it is. The render test
    // below shows that a negative fade draws like no fade.
    for (const Case& c : {Case{0, 0}, Case{128, 128}, Case{255, 255}, Case{256, 255}, Case{300, 255}, Case{-5, -5}}) {
        page.SetFadeAlpha(c.in);
        EXPECT_EQ(page.m_nFade, c.out) << c.in;
    }
}

TEST(UIPage, SetFocusCallsLoseOnTheOldAndGetOnTheNewEvenWhenUnchanged) {
    std::vector<std::string> log;
    UIPage page(u"p");
    ProbeControl* a = page.AddControl(std::make_unique<ProbeControl>(u"a", &log));
    ProbeControl* b = page.AddControl(std::make_unique<ProbeControl>(u"b", &log));
    page.SetFocus(b);
    // Setting the same control again logs a second "b get" but no "b lose": the old focus is told
    // only when it differs from the new one. Callers that want silence have to compare first.
    page.SetFocus(b);
    page.SetFocus(nullptr);
    page.SetFocus(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a lose", "b get", "b get", "b lose", "a get"}));
    EXPECT_EQ(page.m_lpFocus, a);
}

TEST(UIPage, DefaultKeysFireTheFirstVisibleEnabledControlOfTheirRole) {
    g_clicks.clear();
    UIPage page(u"p");
    // The order of adding decides which control is first. The hidden and the disabled one
    // therefore come before ok, to show that they are passed over, and ok2 comes after it, to show
    // that one key fires one control.
    auto add = [&](const char16_t* name, int role, bool visible, bool enabled) {
        UIControl* c = page.AddControl(std::make_unique<UIControl>(name));
        c->m_nDefaultKey = role;
        c->m_bVisible = visible;
        c->m_bEnabled = enabled;
        c->SetEventHandler(EVENT_CLICK, &ClickHandler, 9);
        return c;
    };
    add(u"hidden", 1, false, true);
    add(u"disabled", 1, true, false);
    UIControl* ok = add(u"ok", 1, true, true);
    add(u"ok2", 1, true, true);
    UIControl* cancel = add(u"cancel", 2, true, true);
    EXPECT_EQ(page.FindDefaultKeyControl(1), ok);
    EXPECT_EQ(page.FindDefaultKeyControl(2), cancel);
    EXPECT_EQ(page.FindDefaultKeyControl(3), nullptr);

    // Enter (13) fires role 1 and Escape (27) role 2. A letter and the space bar (32) belong to no
    // role, so four keys leave two clicks.
    page.HandleDefaultKey(13);
    page.HandleDefaultKey(27);
    page.HandleDefaultKey(u'a');
    page.HandleDefaultKey(32);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"ok 9 0", "cancel 9 0"}));
}

// ---- with a renderer and the manager ----

class UIPageInputTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        g_clicks.clear();
        InitRenderer();
    }
    // The log entries of one kind ("enter", "down", ...), in order.
    std::vector<std::string> Only(const std::string& what) const {
        std::vector<std::string> out;
        // The space before the kind keeps a control's own name, which starts the entry, from
        // matching. The kind is matched as the start of a word, so "enter" finds "a enter".
        for (const std::string& e : m_log)
            if (e.find(" " + what) != std::string::npos) out.push_back(e);
        return out;
    }
};

TEST_F(UIPageInputTest, TheCursorPlacedIsThePointControlsReceive) {
    UIPage* page = ShowPage(u"p", {100, 100, 400, 300});
    AddProbe(page, u"a", {10, 10, 110, 60});
    // The control covers 110..210 by 110..160 on the device. It is given 150,130, the device
    // point, and not the page's 50,30; the enter comes before the first move.
    Move(150, 130);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a enter", "a move 150,130"}));
}

TEST_F(UIPageInputTest, HitTestExcludesEdgesStaticAndHiddenControlsAndTheFirstWins) {
    UIPage* page = ShowPage(u"p", {100, 100, 400, 300});
    ProbeControl* a = AddProbe(page, u"a", {10, 10, 110, 60});  // device 110..210, 110..160
    // On the device b covers 150..250 by 120..180, so the two controls share 150..210 by 120..160.
    ProbeControl* b = AddProbe(page, u"b", {50, 20, 150, 80});  // overlaps a
    struct Case {
        int x, y;
        UIControl* expected;
    };
    // A point has to lie strictly between the edges on both axes. For a that leaves 111..209 by
    // 111..159, hence 111,111 and 209,159 hit while 110 and 210 miss.
    const Case cases[] = {
        {111, 111, a}, {110, 130, nullptr}, {130, 110, nullptr}, {209, 159, a},
        {210, 130, b},  // a's right edge is outside a but inside b
        {180, 150, a},  // both: the first added wins
        {249, 179, b}, {250, 150, nullptr}, {200, 180, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(page->ControlAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    a->m_bVisible = false;
    EXPECT_EQ(page->ControlAt(180, 150), b);
    // With a hidden and b static nothing is left at this point, although b is still visible.
    b->m_bStatic = true;
    EXPECT_EQ(page->ControlAt(180, 150), nullptr);
}

TEST_F(UIPageInputTest, HitTestComparesDevicePixelsOfASmallerDevice) {
    // The fixture has already started the renderer at its usual size, so it is shut down before it
    // is started again with a smaller device.
    m_renderer->Shutdown();
    InitRenderer(800, 600);  // virtual 1024 by 768 shown on 800 by 600
    UIPage* page = ShowPage(u"p", {0, 0, 1024, 768});
    // Both axes shrink by 800 / 1024 = 600 / 768 = 0.78125, so 512 becomes 400 and 576 becomes
    // 450. The press below is handed on in device pixels, not scaled back to virtual ones.
    ProbeControl* a = AddProbe(page, u"a", {512, 384, 768, 576});  // device 400..600, 300..450
    EXPECT_EQ(page->ControlAt(401, 301), a);
    EXPECT_EQ(page->ControlAt(599, 449), a);
    EXPECT_EQ(page->ControlAt(600, 449), nullptr);
    EXPECT_EQ(page->ControlAt(700, 500), nullptr);  // inside in virtual pixels, outside on the device
    Click(590, 440);
    EXPECT_EQ(Only("up"), (std::vector<std::string>{"a up b0 590,440"}));
}

TEST_F(UIPageInputTest, HoverEntersAndLeavesAsTheMouseMoves) {
    UIPage* page = ShowPage(u"p", {0, 0, 500, 400});
    AddProbe(page, u"a", {10, 10, 110, 60});
    AddProbe(page, u"b", {200, 10, 300, 60});
    Move(50, 30);
    Move(60, 30);
    // This move goes straight from a to b: a is left before b is entered, and only then does b get
    // the move.
    Move(250, 30);
    Move(400, 300);
    // A second move over empty ground logs nothing, since the hover was already dropped by the
    // first.
    Move(410, 300);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a enter", "a move 50,30", "a move 60,30", "a leave", "b enter",
                                               "b move 250,30", "b leave"}));
    EXPECT_EQ(page->m_lpHover, nullptr);
}

// A cursor list of three plain pictures of 4, 6 and 8 pixels, so the drawn
// size tells which cursor is selected.
void WriteCursorList(const bvtest::TempDir& dir) {
    std::vector<std::uint8_t> list;
    for (int n = 0; n < 3; ++n) {
        const std::string name = "c" + std::to_string(n) + ".png";
        // The ASSERT macros leave the function with a plain return, which is why this helper has
        // to return void. The sizes are 4, 6 and 8 for n = 0, 1 and 2.
        ASSERT_TRUE(bvtest::WriteSolidPng(dir.file(name), 4 + 2 * n, 4 + 2 * n, 0xFFFFFFFFu));
        // Each record is 280 bytes with the file name at its start. The zero fill ends the name,
        // as only its own characters are copied in.
        std::vector<std::uint8_t> record(280, 0);
        std::memcpy(record.data(), name.data(), name.size());
        list.insert(list.end(), record.begin(), record.end());
    }
    bvtest::WriteBytes(dir.file("Cursors.cif"), list);
}

TEST_F(UIPageInputTest, TheCursorFollowsTheControlUnderTheMouseAndResetsOnLeaving) {
    WriteCursorList(m_dir);
    m_renderer->LoadCursors(u"Cursors.cif");
    ASSERT_EQ(m_renderer->SetCursor(0), 3);
    // Returns the width of the cursor drawn now. Earlier calls are cleared so that only this draw
    // counts, and -1 for any other number of draws can never equal an expected width.
    auto drawnWidth = [&] {
        Device()->ClearCalls();
        m_renderer->DrawCursor();
        const auto draws = Device()->CallsNamed("DrawPrimitiveUP");
        if (draws.size() != 1) return -1.0f;
        QuadVertex v[6];
        std::memcpy(v, draws[0].vertices.data(), sizeof(v));
        // Vertex 0 lies on the left edge and vertex 4 on the right one, so their distance is the
        // width: 8 pixels for cursor 2, which is 4 + 2 * 2.
        return v[4].x - v[0].x;
    };
    UIPage* page = ShowPage(u"p", {0, 0, 500, 400});
    AddProbe(page, u"two", {10, 10, 110, 60})->SetCursor(2);
    AddProbe(page, u"one", {200, 10, 300, 60})->SetCursor(1);
    Move(50, 30);
    EXPECT_FLOAT_EQ(drawnWidth(), 8.0f);
    Move(250, 30);
    EXPECT_FLOAT_EQ(drawnWidth(), 6.0f);
    Move(400, 300);  // an empty spot: the pointer again
    EXPECT_FLOAT_EQ(drawnWidth(), 4.0f);
}

TEST_F(UIPageInputTest, ClicksMoveTheFocusAndReachTheControlUnderTheMouse) {
    UIPage* page = ShowPage(u"p", {0, 0, 500, 400});
    ProbeControl* a = AddProbe(page, u"a", {10, 10, 110, 60});
    ProbeControl* b = AddProbe(page, u"b", {200, 10, 300, 60});
    a->SetEventHandler(EVENT_CLICK, &ClickHandler, 1);
    b->SetEventHandler(EVENT_CLICK, &ClickHandler, 2);
    ASSERT_EQ(page->m_lpFocus, a);
    PlaceCursor(250, 30);
    // Cleared after the cursor is placed, so that the comparison holds only what the press itself
    // causes.
    m_log.clear();
    Send(WM_LBUTTONDOWN, 250, 30);
    // The control sees the press before the focus moves, so its own handler still runs under the
    // old focus.
    EXPECT_EQ(m_log, (std::vector<std::string>{"b down b0 250,30", "a lose", "b get"}));
    EXPECT_EQ(page->m_lpFocus, b);
    m_log.clear();
    Send(WM_LBUTTONUP, 250, 30);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b up b0 250,30"}));
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"b 2 0"}));

    // Right button: code 2; the focus stays when it is already there.
    m_log.clear();
    // SetFocus would log another "b get" even for the same control, so its absence here shows that
    // the page compares before it calls.
    Send(WM_RBUTTONDOWN, 260, 40);
    Send(WM_RBUTTONUP, 260, 40);
    Send(WM_RBUTTONDBLCLK, 260, 40);
    Send(WM_LBUTTONDBLCLK, 260, 40);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b down b2 260,40", "b up b2 260,40", "b dbl b2 260,40",
                                               "b dbl b0 260,40"}));
    // Middle button and wheel: nothing.
    m_log.clear();
    Send(WM_MBUTTONDOWN, 260, 40);
    Send(WM_MBUTTONUP, 260, 40);
    Send(WM_MOUSEWHEEL, 260, 40);
    EXPECT_TRUE(m_log.empty());

    // A press on no control leaves the page without focus.
    Send(WM_LBUTTONDOWN, 400, 300);
    EXPECT_EQ(m_log, (std::vector<std::string>{"b lose"}));
    EXPECT_EQ(page->m_lpFocus, nullptr);
}

TEST_F(UIPageInputTest, ButtonResultsDependOnTheControlAndTheBackground) {
    // This page is not shown through the manager; HandleMessage is called directly because its
    // return value is what the test is about.
    UIPage page(u"p");
    page.SetSize(300, 200);
    page.AddControl(std::make_unique<ProbeControl>(u"a", &m_log))->m_Rect = Rect{10, 10, 60, 60};
    struct Case {
        const char* name;
        int x, y;
        int background;
        bool used;
    };
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("bg.png"), 300, 200, 0xFF00FF00u));
    const int bg = m_renderer->LoadImage(u"bg.png", true);
    // True means the message was used up. The page covers 0..300 by 0..200 and its edge counts as
    // outside, so a press at x 300 is not used even with a background.
    const Case cases[] = {
        {"on a control", 30, 30, -1, true},
        {"empty spot, no background", 200, 150, -1, false},
        {"empty spot, background", 200, 150, bg, true},
        {"outside the page, background", 350, 150, bg, false},
        {"on the page's edge", 300, 150, bg, false},
    };
    for (const Case& c : cases) {
        // Set directly because SetBackground also changes the page's size, as the render test
        // shows.
        page.m_nBackground = c.background;
        for (std::uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN}) {
            PlaceCursor(c.x, c.y);
            EXPECT_EQ(page.HandleMessage(m_window.handle(), message, 0, MakeLParam(c.x, c.y)), c.used)
                << c.name << " " << message;
        }
        // Keys and mouse moves are never used up.
        PlaceCursor(c.x, c.y);
        EXPECT_FALSE(page.HandleMessage(m_window.handle(), WM_MOUSEMOVE, 0, MakeLParam(c.x, c.y))) << c.name;
        // Keys stay unused even when a control handles them, so pages further down can get the
        // same key.
        EXPECT_FALSE(page.HandleMessage(m_window.handle(), WM_KEYDOWN, VK_LEFT, 0)) << c.name;
        EXPECT_FALSE(page.HandleMessage(m_window.handle(), WM_CHAR, 13, 0)) << c.name;
    }
}

TEST_F(UIPageInputTest, KeysGoToTheCaptureElseTheFocusThenDefaultKeys) {
    UIPage* page = ShowPage(u"p", {0, 0, 500, 400});
    ProbeControl* edit = AddProbe(page, u"edit", {10, 10, 110, 60});
    ProbeControl* ok = AddProbe(page, u"ok", {200, 10, 300, 60});
    ProbeControl* cancel = AddProbe(page, u"cancel", {200, 100, 300, 160});
    ok->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    cancel->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    ok->SetEventHandler(EVENT_CLICK, &ClickHandler, 1);
    cancel->SetEventHandler(EVENT_CLICK, &ClickHandler, 2);
    ASSERT_EQ(page->m_lpFocus, edit);

    SendKey(WM_KEYDOWN, VK_LEFT);
    Type(u'x');
    // One character does two things: the focused edit gets the 13, and then the default control
    // for Enter fires. The same holds for 27 and Escape.
    Type(13);
    Type(27);
    EXPECT_EQ(m_log, (std::vector<std::string>{"edit key 37", "edit char 120", "edit char 13", "edit char 27"}));
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"ok 1 0", "cancel 2 0"}));

    // The capture takes keys before the focus.
    m_log.clear();
    // The capture is set by hand here, without a press, to show that it beats the focus, which is
    // still on edit.
    page->m_lpCapture = cancel;
    SendKey(WM_KEYDOWN, VK_RIGHT);
    Type(u'y');
    EXPECT_EQ(m_log, (std::vector<std::string>{"cancel key 39", "cancel char 121"}));

    // Neither: the default keys still work; a focus that was hidden is dropped.
    page->m_lpCapture = nullptr;
    // Writing the field tells the page nothing. The page notices at the next key, drops the focus
    // without a lose call, and still runs the default key.
    edit->m_bVisible = false;
    m_log.clear();
    g_clicks.clear();
    Type(13);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(page->m_lpFocus, nullptr);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"ok 1 0"}));
    // A disabled default control does not fire.
    ok->m_bEnabled = false;
    g_clicks.clear();
    Type(13);
    EXPECT_TRUE(g_clicks.empty());
}

TEST_F(UIPageInputTest, TheCaptureGetsMouseInputWhereverTheMouseIs) {
    UIPage* page = ShowPage(u"p", {100, 100, 400, 300});
    ProbeControl* thumb = AddProbe(page, u"thumb", {10, 10, 40, 40});
    ProbeControl* other = AddProbe(page, u"other", {100, 10, 200, 60});
    thumb->m_bCaptureOnDown = true;
    thumb->SetEventHandler(EVENT_CLICK, &ClickHandler, 5);
    // The point 120,120 lies in the thumb's device area, 110..140 on both axes. The probe takes
    // the capture while it handles this press.
    Send(WM_LBUTTONDOWN, 120, 120);
    ASSERT_EQ(page->m_lpCapture, thumb);
    m_log.clear();
    // Over another control of the page, and outside the page: still the thumb.
    Move(250, 130);
    Move(600, 600);
    EXPECT_EQ(Only("move"), (std::vector<std::string>{"thumb move 250,130", "thumb move 600,600"}));
    EXPECT_EQ(Only("enter"), (std::vector<std::string>{"other enter"}));  // hover still tracked
    // The page ends at 400,300, so this release is far outside it. The thumb still gets it, its
    // click fires, and the capture ends.
    Send(WM_LBUTTONUP, 600, 600);
    EXPECT_EQ(Only("up"), (std::vector<std::string>{"thumb up b0 600,600"}));
    EXPECT_EQ(page->m_lpCapture, nullptr);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"thumb 5 0"}));
    (void)other;
}

TEST_F(UIPageInputTest, ACaptureDisabledMidDragStillGetsItsButtonUp) {
    UIPage* page = ShowPage(u"p", {100, 100, 400, 300});
    ProbeControl* thumb = AddProbe(page, u"thumb", {10, 10, 40, 40});
    thumb->m_bCaptureOnDown = true;
    Send(WM_LBUTTONDOWN, 120, 120);
    ASSERT_EQ(page->m_lpCapture, thumb);
    // Disabling leaves the capture in place. The release has to get through to end it, or later
    // mouse input would keep going to a control that is disabled.
    thumb->SetEnabled(false);
    m_log.clear();
    Move(700, 500);
    Send(WM_LBUTTONUP, 700, 500);
    EXPECT_EQ(Only("up"), (std::vector<std::string>{"thumb up b0 700,500"}));
    EXPECT_EQ(page->m_lpCapture, nullptr);
}

TEST_F(UIPageInputTest, AHiddenCaptureIsDropped) {
    UIPage* page = ShowPage(u"p", {100, 100, 400, 300});
    ProbeControl* thumb = AddProbe(page, u"thumb", {10, 10, 40, 40});
    thumb->m_bCaptureOnDown = true;
    Send(WM_LBUTTONDOWN, 120, 120);
    ASSERT_EQ(page->m_lpCapture, thumb);
    // Unlike disabling, hiding ends the capture. The page finds out at the next message, so the
    // release below goes by the mouse position, where there is no control.
    thumb->m_bVisible = false;
    m_log.clear();
    Send(WM_LBUTTONUP, 700, 500);  // outside the page, no capture any more
    EXPECT_TRUE(Only("up").empty());
    EXPECT_EQ(page->m_lpCapture, nullptr);
}

TEST_F(UIPageInputTest, AFullyTransparentControlStillReceivesInput) {
    UIPage* page = ShowPage(u"p", {0, 0, 500, 400});
    ProbeControl* a = AddProbe(page, u"a", {10, 10, 110, 60});
    // Hit testing looks at the visible flag and not at the transparency, so a control that cannot
    // be seen at all can still be clicked.
    a->m_nTransparency = 255;
    a->SetEventHandler(EVENT_CLICK, &ClickHandler, 3);
    Click(50, 30);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"a 3 0"}));
}

TEST_F(UIPageInputTest, TheRealQueueFeedsThePageThroughTheManager) {
    UIPage* page = ShowPage(u"p", {0, 0, 500, 400});
    ProbeControl* a = AddProbe(page, u"a", {10, 10, 110, 60});
    a->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    a->SetEventHandler(EVENT_CLICK, &ClickHandler, 4);
    // Empties the queue the way a main loop would. TranslateMessage turns a key press into a
    // character message that joins the queue, so the same loop also delivers the character.
    auto pump = [&] {
        Message msg;
        while (PeekMessage(msg)) {
            TranslateMessage(msg);
            m_manager->HandleMessage(msg.window, msg.message, msg.wParam, msg.lParam);
        }
    };
    synthetic::MouseMove(40, 30);
    pump();
    synthetic::MouseButton(1, true, 40, 30);
    pump();
    synthetic::MouseButton(1, false, 40, 30);
    pump();
    // Enter gives the second click: the press is logged as "a key 13", the character made from it
    // as "a char 13", and that character fires the default key. The release logs nothing.
    synthetic::Key(VK_RETURN, true);
    synthetic::Key(VK_RETURN, false);
    pump();
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"a 4 0", "a 4 0"}));
    EXPECT_EQ(Only("down"), (std::vector<std::string>{"a down b0 40,30"}));
    EXPECT_EQ(Only("key"), (std::vector<std::string>{"a key 13"}));
    EXPECT_EQ(Only("char"), (std::vector<std::string>{"a char 13"}));
}

// The destination rectangle and alpha of a recorded image draw.
struct Drawn {
    float left, top, right, bottom;
    std::uint32_t alpha;
};
// Turns each recorded draw into the box around its vertices, whatever their order or number.
std::vector<Drawn> DrawsOf(GfxRecordingDevice* device) {
    std::vector<Drawn> out;
    for (const GfxCall& call : device->CallsNamed("DrawPrimitiveUP")) {
        std::vector<QuadVertex> v(call.vertices.size() / sizeof(QuadVertex));
        // A draw without vertices has no first vertex to take the alpha from.
        if (v.empty()) continue;
        std::memcpy(v.data(), call.vertices.data(), v.size() * sizeof(QuadVertex));
        // The box starts inside out, so the first vertex sets all four sides. The alpha is the top
        // byte of the first vertex's colour.
        Drawn d{1e9f, 1e9f, -1e9f, -1e9f, v[0].diffuse >> 24};
        for (const QuadVertex& q : v) {
            // The recorded vertices lie half a pixel up and to the left of the pixels they cover,
            // so a left edge at 50 is recorded as 49.5. Adding the half gives whole numbers back.
            d.left = std::min(d.left, q.x + 0.5f);
            d.top = std::min(d.top, q.y + 0.5f);
            d.right = std::max(d.right, q.x + 0.5f);
            d.bottom = std::max(d.bottom, q.y + 0.5f);
        }
        out.push_back(d);
    }
    return out;
}

TEST_F(UIPageInputTest, RenderDrawsTheBackgroundClippedThenTheVisibleControls) {
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("bg.png"), 200, 100, 0xFF00FF00u));
    ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("c.png"), 20, 10, 0xFFFF0000u));
    const int bg = m_renderer->LoadImage(u"bg.png", true);
    const int img = m_renderer->LoadImage(u"c.png", true);
    UIPage page(u"p");
    page.SetPosition(50, 60);
    // Takes over the picture's size and keeps the position: 50 + 200 = 250 and 60 + 100 = 160.
    page.SetBackground(bg, false);
    EXPECT_EQ(page.m_Rect.right, 250);
    EXPECT_EQ(page.m_Rect.bottom, 160);
    page.SetSize(400, 300);  // larger than the picture: natural size keeps 200 by 100
    UIControl* shown = page.AddControl(std::make_unique<UIControl>(u"shown"));
    shown->SetImage(img);
    // Relative to the page, so the control is drawn at 55,65. Stretching the background does not
    // move it.
    shown->SetPosition(5, 5);
    UIControl* hidden = page.AddControl(std::make_unique<UIControl>(u"hidden"));
    hidden->SetImage(img);
    hidden->m_bVisible = false;

    struct Case {
        const char* name;
        bool stretch;
        int fade;
        Drawn background;
        std::uint32_t controlAlpha;
    };
    // The alpha is 255 less the fade, so 100 gives 155 for the background and the control alike,
    // while -5 stays at 255. Stretched, the picture fills the page: 50 + 400 = 450 and 60 + 300 =
    // 360.
    const Case cases[] = {
        {"natural", false, 0, {50, 60, 250, 160, 255}, 255},
        {"stretched", true, 0, {50, 60, 450, 360, 255}, 255},
        {"faded", false, 100, {50, 60, 250, 160, 155}, 155},
        {"negative fade", false, -5, {50, 60, 250, 160, 255}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.m_bStretchBackground = c.stretch;
        page.SetFadeAlpha(c.fade);
        Device()->ClearCalls();
        page.Render();
        const auto draws = DrawsOf(Device());
        // One draw for the background and one for the shown control; the hidden one adds none. The
        // check has to stop the test, as both entries are indexed below.
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_FLOAT_EQ(draws[0].left, c.background.left);
        EXPECT_FLOAT_EQ(draws[0].top, c.background.top);
        EXPECT_FLOAT_EQ(draws[0].right, c.background.right);
        EXPECT_FLOAT_EQ(draws[0].bottom, c.background.bottom);
        EXPECT_EQ(draws[0].alpha, c.background.alpha);
        EXPECT_FLOAT_EQ(draws[1].left, 55.0f);
        EXPECT_FLOAT_EQ(draws[1].top, 65.0f);
        EXPECT_EQ(draws[1].alpha, c.controlAlpha);
        // The background is clipped to the page; the controls are not.
        std::vector<std::string> order;
        for (const GfxCall& call : Device()->Calls())
            if (call.name == "SetViewport" || call.name == "DrawPrimitiveUP") order.push_back(call.name);
        ASSERT_EQ(order, (std::vector<std::string>{"SetViewport", "DrawPrimitiveUP", "SetViewport",
                                                   "DrawPrimitiveUP"}));
        const auto viewports = Device()->CallsNamed("SetViewport");
        // The first two arguments are the viewport's corner. It sits at the page's corner for the
        // background and goes back to 0 with the full width of 1024 before the controls are drawn.
        EXPECT_EQ(viewports[0].args.at(0), 50.0);
        EXPECT_EQ(viewports[0].args.at(1), 60.0);
        EXPECT_EQ(viewports[1].args.at(0), 0.0);
        EXPECT_EQ(viewports[1].args.at(2), 1024.0);
    }
}

}  // namespace
