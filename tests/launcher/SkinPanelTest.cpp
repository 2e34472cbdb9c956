// The skin widgets and their panel: hit tests on edges and overlaps, drawing
// order, the button states and click actions driven by mouse messages, what
// each mouse move repaints, missing pictures, and the cleared picture.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <type_traits>

#include "launcher/SkinButton.h"
#include "launcher/SkinPanel.h"
#include "launcher/SkinPicture.h"
#include "launcher/SkinWidget.h"
#include "platform/canvas/Canvas.h"
#include "platform/system/Resources.h"
#include "platform/window/PaintRegion.h"
#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using launchertest::MouseLParam;
using launchertest::Paints;
using platform::Rect;

// Each test builds a panel on a real test window from solid-colour PNG files, feeds it mouse
// messages or draws it, and then reads the outcome from three places: the widgets' own fields,
// single pixels, and two recorded lists. Clicks() holds the argument of each action call and
// Paints() holds the rectangles of each repaint. Both lists live outside the fixture, so SetUp
// empties them before a test starts. Since every picture has one flat colour, one pixel is enough
// to tell which widget, and which state of it, was drawn there.
constexpr std::uint32_t kRed = 0xFFFF0000u;
// The constants carry an opaque alpha byte for the PNG writer, while the pixels read back are
// compared without it: kGreen returns as 0x00FF00.
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kGrey = 0xFF808080u;

/// Every action call: the argument it received.
std::vector<std::u16string>& Clicks() {
    // A button's action is a plain function pointer with no context of its own, so what it records
    // has to go into storage that outlives the fixture.
    static std::vector<std::u16string> clicks;
    return clicks;
}

// A null argument is stored as the text <null>, because a string cannot be built from a null
// pointer and an empty entry would look like an empty argument.
void RecordClick(const char16_t* argument) { Clicks().emplace_back(argument != nullptr ? argument : u"<null>"); }

// Compares edge by edge. The result is a bare bool, so a failing check prints no coordinates;
// loops over several cases stream theirs.
bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class SkinPanelTest : public ::testing::Test {
protected:
    // The order matters: the pictures must exist before any widget loads them, and the window
    // before the panel that is built on it.
    void SetUp() override {
        // The button pictures are 100 by 40, so a button placed at (10, 10) spans 10..110 by
        // 10..50. The coordinates in the tests build on this.
        launchertest::WriteSolidPng(m_Dir.file("red.png"), 100, 40, kRed);
        launchertest::WriteSolidPng(m_Dir.file("green.png"), 100, 40, kGreen);
        launchertest::WriteSolidPng(m_Dir.file("blue.png"), 100, 40, kBlue);
        launchertest::WriteSolidPng(m_Dir.file("grey.png"), 640, 480, kGrey);
        m_lpWindow = launchertest::MakeWindow(launchertest::kPanelClass, &launchertest::PanelTestProc);
        ASSERT_NE(m_lpWindow, nullptr);
        m_lpPanel = std::make_unique<CSkinPanel>(nullptr, m_lpWindow);
        launchertest::PaintedPanel() = m_lpPanel.get();
        // Takes away any area still invalid from the window's creation, so that the first paint a
        // test counts covers just what the test itself changed.
        platform::BeginPaint(m_lpWindow);
        Paints().clear();
        Clicks().clear();
    }
    // Goes backwards through SetUp: the shared pointer is cleared before the panel dies, so it
    // never dangles, and the panel goes while its window still exists.
    void TearDown() override {
        launchertest::PaintedPanel() = nullptr;
        m_lpPanel.reset();
        platform::DestroyWindow(m_lpWindow);
    }

    /// A button of the three solid pictures (red, green on hover, blue pressed) at (x, y).
    CSkinButton* Button(int x, int y, const char16_t* argument = u"arg") {
        // The last argument is the caption's string id; 0 gives an empty caption.
        CSkinButton* button = m_lpPanel->AddButton(u"red.png", u"green.png", u"blue.png", x, y, 0);
        button->m_lpAction = &RecordClick;
        button->m_lpActionArg = argument;
        return button;
    }
    // Hands the message straight to the panel, with no key or button flags in wParam. The tests
    // therefore describe a drag purely by the order of their messages.
    void Mouse(std::uint32_t message, int x, int y) { m_lpPanel->OnMouse(message, 0, MouseLParam(x, y)); }

    bvtest::TempDir m_Dir;
    platform::WindowHandle m_lpWindow = nullptr;
    std::unique_ptr<CSkinPanel> m_lpPanel;
};

// The far edges come from the normal picture's size: 10 + 100 = 110 and 20 + 40 = 60.
TEST_F(SkinPanelTest, ButtonTakesTheNormalPicturesSizeAtItsCorner) {
    CSkinButton* button = Button(10, 20);
    EXPECT_TRUE(SameRect(button->m_Rect, Rect{10, 20, 110, 60}));
    EXPECT_FALSE(button->m_bPassive);
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateNormal);
    CSkinPicture* picture = m_lpPanel->AddPicture(u"grey.png", 5, 6);
    // A picture keeps an empty rectangle at its corner although its image is 640 by 480, so m_Rect
    // does not tell how much of the panel it covers.
    EXPECT_TRUE(SameRect(picture->m_Rect, Rect{5, 6, 5, 6}));
    EXPECT_TRUE(picture->m_bPassive);
}

TEST_F(SkinPanelTest, ButtonsFarOutKeepTheirCornerAndEndAtTheLimitsOfInt) {
    // A damaged console.ini put an item at x = 2147483647; its far edge once
    // overflowed. The corner is kept, the far edge stops at the limit, and
    // such a button neither draws into nor takes clicks from the window.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // With a width of 100, kMax - 50 would end 50 past the limit and is cut to kMax, while kMax -
    // 100 ends exactly on it. The kMin corner needs no cut, and the button at (-100, -40) ends at
    // 0, just touching the window.
    const struct {
        int x, y;
        Rect rect;
    } cases[] = {
        {kMax, kMax, Rect{kMax, kMax, kMax, kMax}},
        {kMax - 50, 0, Rect{kMax - 50, 0, kMax, 40}},
        {kMax - 100, kMax - 40, Rect{kMax - 100, kMax - 40, kMax, kMax}},
        {kMin, kMin, Rect{kMin, kMin, kMin + 100, kMin + 40}},
        {-100, -40, Rect{-100, -40, 0, 0}},
    };
    for (const auto& c : cases) {
        CSkinButton* button = Button(c.x, c.y);
        EXPECT_TRUE(SameRect(button->m_Rect, c.rect)) << c.x << "," << c.y;
    }
    platform::Canvas canvas(640, 480);
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0u);
    EXPECT_EQ(canvas.GetPixel(639, 479), 0u);
    // The point next to the window's corner is the one closest to the button that ends at (0, 0),
    // where an edge counted as inside would be most likely to show.
    EXPECT_EQ(m_lpPanel->HitTest(1, 1), nullptr);
    Mouse(platform::WM_LBUTTONUP, 1, 1);
    EXPECT_TRUE(Clicks().empty());
}

// All four edges are outside: with 10..110 by 10..50 the hits run from 11 to 109 across and from
// 11 to 49 down.
TEST_F(SkinPanelTest, HitTestExcludesEdges) {
    CSkinButton* button = Button(10, 10);  // 10..110 by 10..50
    struct Probe {
        int x, y;
        bool hit;
    } probes[] = {{10, 30, false}, {110, 30, false}, {50, 10, false}, {50, 50, false}, {11, 11, true},
                  {109, 49, true}, {60, 30, true},   {9, 30, false},  {111, 30, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(m_lpPanel->HitTest(p.x, p.y) == button, p.hit) << p.x << "," << p.y;
    }
}

// The two orders are opposite: the hit test prefers the earlier widget, drawing lets the later one
// cover it. The point (80, 40) lies in both buttons, so it shows which rule applies.
TEST_F(SkinPanelTest, OverlapsGoToTheFirstAddedAndDrawTheLastOnTop) {
    m_lpPanel->AddPicture(u"grey.png", 0, 0);
    CSkinButton* first = Button(10, 10);                                   // 10..110 by 10..50
    CSkinButton* second = m_lpPanel->AddButton(u"blue.png", u"blue.png", u"blue.png", 60, 30, 0);  // 60..160 by 30..70
    m_lpPanel->AddPicture(u"grey.png", 0, 0);  // a picture above them hides nothing from the hit test...
    EXPECT_EQ(m_lpPanel->HitTest(80, 40), first);
    // Past the first button's right edge at 110 and its bottom at 50, so just the second one can
    // answer.
    EXPECT_EQ(m_lpPanel->HitTest(120, 60), second);
    // Both grey pictures cover this point, yet the result is null because pictures are passive.
    EXPECT_EQ(m_lpPanel->HitTest(300, 300), nullptr);

    platform::Canvas canvas(640, 480);
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(80, 40), 0x808080u);  // ...but is drawn over them
}

// The overlap at (80, 40) is blue because the second button was added later. The other points each
// lie in one item alone: (20, 20) in the red button, (150, 65) in the blue one, (5, 5) on the
// background.
TEST_F(SkinPanelTest, DrawingOrderPutsLaterItemsOnTop) {
    m_lpPanel->AddPicture(u"grey.png", 0, 0);
    Button(10, 10);
    m_lpPanel->AddButton(u"blue.png", u"blue.png", u"blue.png", 60, 30, 0);
    platform::Canvas canvas(640, 480);
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(5, 5), 0x808080u);
    EXPECT_EQ(canvas.GetPixel(20, 20), 0xFF0000u);
    EXPECT_EQ(canvas.GetPixel(80, 40), 0x0000FFu);
    EXPECT_EQ(canvas.GetPixel(150, 65), 0x0000FFu);
}

TEST_F(SkinPanelTest, ButtonStatesFollowTheMouseAndTheReleaseCalls) {
    CSkinButton* button = Button(10, 10, u"param");
    Mouse(platform::WM_MOUSEMOVE, 50, 30);
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateHover);
    EXPECT_TRUE(button->m_bHovered);
    EXPECT_EQ(m_lpPanel->GetHotWidget(), button);
    Mouse(platform::WM_LBUTTONDOWN, 50, 30);
    EXPECT_EQ(button->m_nState, CSkinWidget::kStatePressed);
    // The press changes the look but calls nothing; the action waits for the release.
    EXPECT_TRUE(Clicks().empty());
    Mouse(platform::WM_LBUTTONUP, 50, 30);
    // The mouse is still over the button, so the release goes back to hover and not to normal.
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateHover);
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0], u"param");
    Mouse(platform::WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateNormal);
    EXPECT_FALSE(button->m_bHovered);
    EXPECT_EQ(m_lpPanel->GetHotWidget(), nullptr);
}

// The panel does not tie a release to the widget that was pressed: the button under the mouse at
// the release is called, even though the press hit empty ground.
TEST_F(SkinPanelTest, ReleaseOverAButtonCallsItWhereverThePressWas) {
    Button(10, 10);
    Mouse(platform::WM_LBUTTONDOWN, 300, 300);
    Mouse(platform::WM_MOUSEMOVE, 50, 30);
    Mouse(platform::WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(SkinPanelTest, PressThenLeaveThenReleaseElsewhereCallsNothing) {
    CSkinButton* button = Button(10, 10);
    Mouse(platform::WM_MOUSEMOVE, 50, 30);
    Mouse(platform::WM_LBUTTONDOWN, 50, 30);
    // Leaving drops the pressed state at once, and the later release finds no widget under it.
    Mouse(platform::WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateNormal);
    Mouse(platform::WM_LBUTTONUP, 300, 300);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateNormal);
}

TEST_F(SkinPanelTest, ReleaseWithoutMovingShowsNormalThenCalls) {
    CSkinButton* button = Button(10, 10);
    // No move reached the panel: the button is pressed without being hovered.
    Mouse(platform::WM_LBUTTONDOWN, 50, 30);
    Mouse(platform::WM_LBUTTONUP, 50, 30);
    // The release picks normal rather than hover because m_bHovered was not set by any move.
    EXPECT_EQ(button->m_nState, CSkinWidget::kStateNormal);
    EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(SkinPanelTest, DoubleClickIsTwoClicks) {
    Button(10, 10);
    for (int i = 0; i < 2; ++i) {
        Mouse(platform::WM_LBUTTONDOWN, 50, 30);
        Mouse(platform::WM_LBUTTONUP, 50, 30);
    }
    // A double-click message is no press for the panel (the class has no double-click style).
    Mouse(platform::WM_LBUTTONDBLCLK, 50, 30);
    Mouse(platform::WM_RBUTTONUP, 50, 30);
    // Still two: neither the double-click message nor the right button's release ran the action.
    EXPECT_EQ(Clicks().size(), 2u);
}

TEST_F(SkinPanelTest, MovesRepaintOnlyWhatChanged) {
    CSkinButton* a = Button(10, 10);    // 10..110 by 10..50
    CSkinButton* b = Button(110, 10);   // 110..210: shares the edge x = 110
    Mouse(platform::WM_MOUSEMOVE, 50, 30);
    // The paint has already happened when OnMouse returns, with no message loop running, so the
    // list can be checked right after each move.
    ASSERT_EQ(Paints().size(), 1u);
    ASSERT_EQ(Paints()[0].size(), 1u);
    EXPECT_TRUE(SameRect(Paints()[0][0], a->m_Rect));

    Mouse(platform::WM_MOUSEMOVE, 60, 31);  // within the same button
    EXPECT_EQ(Paints().size(), 1u);

    Mouse(platform::WM_MOUSEMOVE, 150, 30);  // straight onto the other
    ASSERT_EQ(Paints().size(), 2u);
    // One paint carries both rectangles, the button left behind first and the one entered second.
    // They stay separate although they meet at x = 110.
    ASSERT_EQ(Paints()[1].size(), 2u);
    EXPECT_TRUE(SameRect(Paints()[1][0], a->m_Rect));
    EXPECT_TRUE(SameRect(Paints()[1][1], b->m_Rect));
    EXPECT_EQ(a->m_nState, CSkinWidget::kStateNormal);
    EXPECT_EQ(b->m_nState, CSkinWidget::kStateHover);

    Mouse(platform::WM_MOUSEMOVE, 400, 400);
    Mouse(platform::WM_MOUSEMOVE, 410, 400);  // nowhere to nowhere
    // Leaving the second button made the third paint; the move from empty ground to empty ground
    // added none.
    EXPECT_EQ(Paints().size(), 3u);
    EXPECT_TRUE(platform::GetInvalidRects(m_lpWindow).empty());
}

TEST_F(SkinPanelTest, ReleaseOutsideEveryWidgetWithNoHotWidgetRepaintsNothing) {
    Button(10, 10);
    Mouse(platform::WM_LBUTTONDOWN, 400, 400);
    Mouse(platform::WM_LBUTTONUP, 400, 400);
    EXPECT_TRUE(Paints().empty());
}

TEST_F(SkinPanelTest, PressAndReleaseRepaintTheButton) {
    CSkinButton* button = Button(10, 10);
    Mouse(platform::WM_MOUSEMOVE, 50, 30);
    Mouse(platform::WM_LBUTTONDOWN, 50, 30);
    // One paint for the move and one for the press; the release below makes the third.
    ASSERT_EQ(Paints().size(), 2u);
    ASSERT_NE(m_lpPanel->GetPicture(), nullptr);
    EXPECT_EQ(m_lpPanel->GetPicture()->GetPixel(50, 30), 0x0000FFu);  // pressed
    Mouse(platform::WM_LBUTTONUP, 50, 30);
    ASSERT_EQ(Paints().size(), 3u);
    EXPECT_TRUE(SameRect(Paints()[2][0], button->m_Rect));
    EXPECT_EQ(m_lpPanel->GetPicture()->GetPixel(50, 30), 0x00FF00u);  // hover again
}

TEST_F(SkinPanelTest, MissingPicturesDrawNothing) {
    m_lpPanel->AddPicture(u"grey.png", 0, 0);
    CSkinButton* noNormal = m_lpPanel->AddButton(u"absent.png", u"green.png", u"blue.png", 10, 10, 0);
    // Size comes from the normal picture alone, so the hover and pressed pictures, which do exist,
    // give the button no area.
    EXPECT_TRUE(SameRect(noNormal->m_Rect, Rect{10, 10, 10, 10}));
    EXPECT_EQ(m_lpPanel->HitTest(10, 10), nullptr);
    // No point lies strictly between 10 and 10, so a button without area cannot be hit anywhere.
    EXPECT_EQ(m_lpPanel->HitTest(11, 11), nullptr);

    CSkinButton* noHover = m_lpPanel->AddButton(u"red.png", u"absent.png", u"blue.png", 200, 10, 0);
    // Calls the widget directly to put it in the hover state, whose picture is the missing one.
    // There is no fallback to the normal picture.
    noHover->OnMouseEnter();
    platform::Canvas canvas(640, 480);
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(250, 30), 0x808080u);  // the background shows through
    noHover->OnMouseDown();
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(250, 30), 0x0000FFu);

    CSkinPicture* absent = m_lpPanel->AddPicture(u"absent.png", 0, 0);
    EXPECT_TRUE(absent->m_Image.IsNull());
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(5, 5), 0x808080u);
}

TEST_F(SkinPanelTest, PictureIsClearedBeforeTheWidgetsDraw) {
    m_lpPanel->AddButton(u"red.png", u"red.png", u"red.png", 10, 10, 0);
    platform::Canvas canvas(640, 480);
    // Fills the canvas with white first, so the zero pixels below prove that Draw wiped what was
    // there and did not merely find it empty.
    canvas.Clear(0xFFFFFF);
    m_lpPanel->Draw(canvas);
    EXPECT_EQ(canvas.GetPixel(20, 20), 0xFF0000u);
    EXPECT_EQ(canvas.GetPixel(300, 300), 0u);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0u);
}

TEST_F(SkinPanelTest, PaintShowsTheWidgetsAndValidatesTheWindow) {
    m_lpPanel->AddPicture(u"grey.png", 0, 0);
    Button(10, 10);
    // A null rectangle marks the whole window, as a first show would, in contrast to the single
    // widgets that mouse moves invalidate.
    platform::InvalidateRect(m_lpWindow, nullptr);
    EXPECT_FALSE(platform::GetInvalidRects(m_lpWindow).empty());
    platform::UpdateInvalidWindow(m_lpWindow);
    ASSERT_EQ(Paints().size(), 1u);
    EXPECT_TRUE(platform::GetInvalidRects(m_lpWindow).empty());
    const platform::Canvas* picture = m_lpPanel->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 640);
    EXPECT_EQ(picture->GetHeight(), 480);
    EXPECT_EQ(picture->GetPixel(20, 20), 0xFF0000u);
    EXPECT_EQ(picture->GetPixel(400, 400), 0x808080u);
}

TEST_F(SkinPanelTest, CaptionsComeFromTheStringTableAndAreBounded) {
    // Static, so the table outlives the call that hands it over.
    static constexpr platform::StringResource kTable[] = {{500, u"Caption"}};
    platform::SetStringResources(kTable);
    CSkinButton* captioned = m_lpPanel->AddButton(u"red.png", u"red.png", u"red.png", 0, 0, 500);
    EXPECT_EQ(std::u16string(captioned->GetText()), u"Caption");
    CSkinButton* plain = m_lpPanel->AddButton(u"red.png", u"red.png", u"red.png", 0, 0, 0);
    EXPECT_EQ(std::u16string(plain->GetText()), u"");
    const std::u16string longText(400, u'c');
    plain->SetText(longText.c_str());
    // Longer text is cut to its first 255 characters, not refused.
    EXPECT_EQ(std::u16string(plain->GetText()), longText.substr(0, 255));
}

/// A widget that counts its destructions.
class CountingWidget : public CSkinWidget {
public:
    // Keeps a reference to the caller's counter, which must outlive the widget.
    explicit CountingWidget(int& destroyed) : m_nDestroyed(destroyed) {}
    ~CountingWidget() override { ++m_nDestroyed; }
    void Draw(platform::Canvas&) const override {}

private:
    int& m_nDestroyed;
};

TEST(SkinWidget, IsDeletedThroughItsVirtualDestructor) {
    // Without a virtual destructor, deleting through the base pointer below would be undefined, so
    // this is settled at compile time before the run-time count.
    static_assert(std::has_virtual_destructor_v<CSkinWidget>);
    int destroyed = 0;
    std::unique_ptr<CSkinWidget> widget = std::make_unique<CountingWidget>(destroyed);
    widget.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(SkinWidget, StartsEmptyAndNormal) {
    // Declared before the widget, hence destroyed after it: the widget's destructor still writes
    // to this counter at the end of the test.
    int destroyed = 0;
    CountingWidget widget(destroyed);
    EXPECT_EQ(std::u16string(widget.GetText()), u"");
    EXPECT_EQ(widget.m_lpAction, nullptr);
    EXPECT_EQ(widget.m_nState, CSkinWidget::kStateNormal);
    EXPECT_FALSE(widget.m_bHovered);
    EXPECT_FALSE(widget.m_bPassive);
    EXPECT_TRUE(SameRect(widget.m_Rect, Rect{}));
    widget.OnMouseUp();  // no action: nothing to call
    EXPECT_EQ(widget.m_nState, CSkinWidget::kStateNormal);
}

}  // namespace
