// Invalid regions of windows: marking, clipping to the client area, sending
// WM_PAINT only when something is invalid, what a paint has to show, and the
// WM_PAINT that GetMessage makes once nothing else waits.
#include <gtest/gtest.h>

#include "platform/window/MessageLoop.h"
#include "platform/window/PaintRegion.h"
#include "tests/platform/window/WindowTestFixture.h"

namespace {

using platform::Rect;
using windowtest::Received;
using windowtest::WindowTest;

// Follows the invalid region of a window from InvalidateRect, which adds to it, to BeginPaint,
// which hands it out and empties it. GetInvalidRects looks at it without changing it, and
// UpdateInvalidWindow and GetMessage turn a region that is not empty into WM_PAINT. SetUp takes
// whatever region creation left behind, so each test starts with nothing invalid. The rectangles
// are compared edge by edge here, and the right and bottom edges lie one past the last pixel.
bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PaintRegionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        m_lpWindow = Create();  // 350 by 250
        Drain();
        // Called for its effect alone: it empties the region, so that the first InvalidateRect of
        // a test is the only source of invalid area.
        platform::BeginPaint(m_lpWindow);
        Received().clear();
    }
    std::size_t Paints() const { return ReceivedOf({platform::WM_PAINT}).size(); }

    platform::WindowHandle m_lpWindow = nullptr;
};

TEST_F(PaintRegionTest, RectanglesAreClippedMergedAndTaken) {
    const Rect a{10, 10, 50, 50};
    const Rect inside{20, 20, 30, 30};
    const Rect beyond{300, 200, 400, 300};
    const Rect outside{400, 400, 500, 500};
    ASSERT_TRUE(platform::InvalidateRect(m_lpWindow, &a));
    platform::InvalidateRect(m_lpWindow, &inside);   // already covered
    platform::InvalidateRect(m_lpWindow, &beyond);   // cut to the client area
    platform::InvalidateRect(m_lpWindow, &outside);  // nothing of it is visible
    std::vector<Rect> rects = platform::GetInvalidRects(m_lpWindow);
    // Four calls leave two rectangles: the second lies within the first, and the fourth starts at
    // 400, beyond the width of 350.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(Same(rects[0], a));
    EXPECT_TRUE(Same(rects[1], Rect{300, 200, 350, 250}));
    rects = platform::BeginPaint(m_lpWindow);
    EXPECT_EQ(rects.size(), 2u);
    EXPECT_TRUE(platform::GetInvalidRects(m_lpWindow).empty());
    EXPECT_EQ(Paints(), 0u);  // marking never paints by itself
}

TEST_F(PaintRegionTest, TheWholeWindowReplacesTheParts) {
    const Rect a{10, 10, 50, 50};
    platform::InvalidateRect(m_lpWindow, &a);
    // A null rectangle stands for the whole client area, which covers the part marked before, so a
    // single rectangle is left.
    platform::InvalidateRect(m_lpWindow, nullptr);
    const std::vector<Rect> rects = platform::GetInvalidRects(m_lpWindow);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Same(rects[0], Rect{0, 0, 350, 250}));
}

TEST_F(PaintRegionTest, ManyRectanglesBecomeTheirBounds) {
    for (int i = 0; i < 40; ++i) {
        // The squares are 2 pixels wide and 5 apart, so none touches another and they cannot merge
        // as neighbours. The last one runs from 195 to 197.
        const Rect r{i * 5, i * 5, i * 5 + 2, i * 5 + 2};
        platform::InvalidateRect(m_lpWindow, &r);
    }
    const std::vector<Rect> rects = platform::GetInvalidRects(m_lpWindow);
    // The list has to stay short however many parts are marked, but the test leaves open how many
    // of them have been joined.
    ASSERT_LE(rects.size(), 17u);
    Rect bounds = rects[0];
    // Joined parts can no longer be checked one by one, so the union of what is left is compared
    // with the union of the input.
    for (const Rect& r : rects) {
        bounds = Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                      std::max(bounds.bottom, r.bottom)};
    }
    EXPECT_TRUE(Same(bounds, Rect{0, 0, 197, 197}));
}

TEST_F(PaintRegionTest, UpdateSendsAPaintOnlyWhenSomethingIsInvalid) {
    // The result says that the window is alive, not that a paint was sent.
    EXPECT_TRUE(platform::UpdateInvalidWindow(m_lpWindow));
    EXPECT_EQ(Paints(), 0u);
    const Rect a{1, 2, 3, 4};
    platform::InvalidateRect(m_lpWindow, &a);
    platform::UpdateInvalidWindow(m_lpWindow);
    // No message loop runs here, so the paint must have gone straight to the procedure.
    EXPECT_EQ(Paints(), 1u);
    // The recording procedure does not validate: the region stays.
    EXPECT_EQ(platform::GetInvalidRects(m_lpWindow).size(), 1u);
}

TEST_F(PaintRegionTest, AnExposedWindowWithNoRegionPaintsWhole) {
    // An empty region does not give an empty answer: the whole client area is returned, so a paint
    // from outside always has something to draw.
    const std::vector<Rect> rects = platform::BeginPaint(m_lpWindow);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Same(rects[0], Rect{0, 0, 350, 250}));
}

TEST_F(PaintRegionTest, GetMessageMakesThePaintOnceNothingElseWaits) {
    platform::InvalidateRect(m_lpWindow, nullptr);
    // Posted after the window became invalid and still delivered first, because WM_PAINT waits
    // until the queue is empty.
    platform::PostMessage(m_lpWindow, platform::WM_USER, 7, 0);
    platform::Message message;
    ASSERT_TRUE(platform::GetMessage(message));
    EXPECT_EQ(message.message, platform::WM_USER);
    ASSERT_TRUE(platform::GetMessage(message));
    EXPECT_EQ(message.message, platform::WM_PAINT);
    EXPECT_EQ(message.window, m_lpWindow);
    // Validates the window; as long as the region stayed, another WM_PAINT would be due.
    platform::BeginPaint(m_lpWindow);
    // The quit message, once asked for, ends the loop.
    platform::PostQuitMessage(3);
    // False ends the loop, but the message is filled in all the same, with the exit code in
    // wParam.
    EXPECT_FALSE(platform::GetMessage(message));
    EXPECT_EQ(message.message, platform::WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(PaintRegionTest, DestroyedWindowsHaveNoRegion) {
    platform::InvalidateRect(m_lpWindow, nullptr);
    platform::DestroyWindow(m_lpWindow);
    EXPECT_FALSE(platform::InvalidateRect(m_lpWindow, nullptr));
    EXPECT_FALSE(platform::UpdateInvalidWindow(m_lpWindow));
    platform::Message message;
    // The window was invalid when it was destroyed. Its region has to go with it, or a paint would
    // be made for a dead handle.
    EXPECT_FALSE(platform::TakePaintMessage(message));
    EXPECT_TRUE(platform::BeginPaint(m_lpWindow).empty());
}

}  // namespace
