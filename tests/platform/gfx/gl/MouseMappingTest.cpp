// Mouse positions on a window that shows a back buffer scaled into it: the
// client mapping a device sets (scale and offset of the aspect-fit picture),
// the picture origin of a letterboxed mode, and what WM_MOUSEMOVE, the button
// messages and ScreenToClient report under them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

/// The client positions of the mouse messages waiting for the window.
std::vector<Point> MousePositions(WindowHandle window, std::uint32_t message) {
    std::vector<Point> positions;
    Message m;
    for (int i = 0; i < 1000 && PeekMessage(m); ++i) {
        if (m.window == window && m.message == message) {
            positions.push_back(Point{GetXLParam(m.lParam), GetYLParam(m.lParam)});
        }
    }
    return positions;
}

void Drain() {
    Message m;
    for (int i = 0; i < 1000 && PeekMessage(m); ++i) {
    }
}

}  // namespace

class GfxMouseMappingTest : public GfxDeviceTest {
protected:
    void TearDown() override {
        SetPictureOrigin(m_window.handle(), 0, 0);
        GfxDeviceTest::TearDown();
    }

    /// Moves the mouse to a window pixel and returns where the window's messages say it is.
    Point MoveTo(int x, int y) {
        Drain();
        synthetic::MouseMove(x, y);
        const std::vector<Point> moves = MousePositions(m_window.handle(), WM_MOUSEMOVE);
        EXPECT_EQ(moves.size(), 1u);
        return moves.empty() ? Point{-9999, -9999} : moves.back();
    }
};

TEST_F(GfxMouseMappingTest, WindowToClientAppliesThePictureAndItsOrigin) {
    const WindowHandle w = m_window.handle();
    struct Case {
        Rect picture;
        int width, height, originX, originY;
        Point window, client;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 0, 0, 0, {17, 23}, {17, 23}},                       // no mapping
        {{0, 64, 1024, 704}, 1280, 800, 0, 0, {512, 384}, {640, 400}},         // 1280 x 800 on 1024 x 768
        {{0, 64, 1024, 704}, 1280, 800, 128, 16, {512, 384}, {512, 384}},      // and its letterboxed picture
        {{0, 64, 1024, 704}, 1280, 800, 128, 16, {0, 64}, {-128, -16}},
        {{0, 64, 1024, 704}, 1280, 800, 128, 16, {10, 10}, {-116, -84}},       // on the black border
        {{0, 64, 1024, 704}, 1280, 800, 0, 0, {1023, 703}, {1278, 798}},
        {{0, 0, 1024, 768}, 800, 600, 0, 0, {640, 384}, {500, 300}},           // 800 x 600 on 1024 x 768
        {{0, 0, 1024, 768}, 800, 600, 0, 0, {1, 1}, {0, 0}},
        {{0, 0, 1024, 768}, 800, 600, 0, 0, {1023, 767}, {799, 599}},
        {{100, 50, 300, 250}, 100, 100, 0, 0, {101, 51}, {0, 0}},
        {{100, 50, 300, 250}, 100, 100, 0, 0, {99, 49}, {-1, -1}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetClientMapping(w, c.picture, c.width, c.height));
        ASSERT_TRUE(SetPictureOrigin(w, c.originX, c.originY));
        const Point p = WindowToClient(w, c.window);
        EXPECT_EQ(p.x, c.client.x) << c.width << " x " << c.height << " at " << c.window.x << ", " << c.window.y;
        EXPECT_EQ(p.y, c.client.y) << c.width << " x " << c.height << " at " << c.window.x << ", " << c.window.y;
    }
    EXPECT_FALSE(SetClientMapping(nullptr, Rect{0, 0, 10, 10}, 10, 10));
    EXPECT_FALSE(SetPictureOrigin(nullptr, 0, 0));
    SetClientMapping(w, Rect{}, 0, 0);
}

TEST_F(GfxMouseMappingTest, FullScreenDeviceMapsTheMouseOntoItsBackBuffer) {
    GfxDisplayMode desktop{};
    ASSERT_EQ(m_lpSystem->GetAdapterDisplayMode(ADAPTER_DEFAULT, &desktop), GFX_OK);
    ASSERT_NE(Make(Parameters(1280, 800)), nullptr);
    const Rect client = GetClientRect(m_window.handle());
    EXPECT_EQ(client.right, static_cast<int>(desktop.width));
    const double scale = std::min(client.right / 1280.0, client.bottom / 800.0);
    const int offsetY = (client.bottom - static_cast<int>(std::lround(800 * scale))) / 2;
    const int offsetX = (client.right - static_cast<int>(std::lround(1280 * scale))) / 2;

    // The window's centre is the back buffer's centre.
    Point p = MoveTo(client.right / 2, client.bottom / 2);
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 400);
    // The picture's top-left pixel.
    p = MoveTo(offsetX, offsetY);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    // The letterboxed picture's own pixels once its origin is known.
    ASSERT_TRUE(SetPictureOrigin(m_window.handle(), 128, 16));
    p = MoveTo(client.right / 2, client.bottom / 2);
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 384);
    const Point viaCursor = ScreenToClient(m_window.handle(), GetCursorPos());
    EXPECT_EQ(viaCursor.x, 512);
    EXPECT_EQ(viaCursor.y, 384);

    // Buttons carry the same positions.
    Drain();
    synthetic::MouseButton(1, true, client.right / 2, client.bottom / 2);
    synthetic::MouseButton(1, false, client.right / 2, client.bottom / 2);
    const std::vector<Point> downs = MousePositions(m_window.handle(), WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].x, 512);
    EXPECT_EQ(downs[0].y, 384);
    ASSERT_TRUE(SetPictureOrigin(m_window.handle(), 0, 0));

    // The device gone, window pixels are client pixels again.
    m_lpDevice->Release();
    m_lpDevice = nullptr;
    p = MoveTo(30, 40);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
}

TEST_F(GfxMouseMappingTest, WindowedDeviceLeavesPositionsAlone) {
    ASSERT_NE(Make(Parameters(640, 480, true)), nullptr);
    const Point p = MoveTo(100, 200);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
}
