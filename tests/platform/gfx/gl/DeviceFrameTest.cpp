// Presenting a frame that repeats the previous one: the OpenGL device does
// not draw it again (the back buffer holds its picture) nor show it again
// (the window does) unless the window was exposed or resized; any change to
// the frame, or anything that needed the back buffer or a texture in
// between, draws it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/gfx/gl/Device.h"
#include "tests/platform/gfx/gl/DeviceTestFixture.h"

using namespace platform;
using namespace gfxdevicetest;

namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;

/// What a test frame is made of.
struct FrameSpec {
    std::uint32_t clearColor = 0xFF000080u;
    bool fullClear = true;      ///< false: the clear leaves the first row out
    int quadX = 4;              ///< the textured quad's left pixel
    bool blend = false;         ///< half-transparent diffuse, blended
    bool readBack = false;      ///< a read-back between the drawing and the present
    bool changeTexture = false; ///< the texture made green after it was drawn with
};

}  // namespace

class GfxDeviceFrameTest : public GfxDeviceTest {
protected:
    void SetUp() override {
        GfxDeviceTest::SetUp();
        Prepare();
    }

    void TearDown() override {
        Discard();
        GfxDeviceTest::TearDown();
    }

    /// A new device with the texture the frames draw with.
    void Prepare() {
        ASSERT_NE(Make2D(kWidth, kHeight, true), nullptr);
        m_lpGL = dynamic_cast<GfxGLDevice*>(m_lpDevice);
        ASSERT_NE(m_lpGL, nullptr);
        m_lpTexture = Texture(2, 2, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFFFF0000u; });
        ASSERT_NE(m_lpTexture, nullptr);
        m_lpDevice->EndScene();
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
        m_lpDevice->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
        m_lpDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        m_lpDevice->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    }

    void Discard() {
        if (m_lpDevice != nullptr) m_lpDevice->SetTexture(0, nullptr);
        if (m_lpTexture != nullptr) m_lpTexture->Release();
        m_lpTexture = nullptr;
    }

    /// Draws and presents a frame: a clear, an untextured white quad and a
    /// textured one.
    void Frame(const FrameSpec& spec) {
        if (spec.fullClear) {
            m_lpDevice->Clear(0, nullptr, CLEAR_TARGET, spec.clearColor, 1.0f, 0);
        } else {
            const Rect below{0, 1, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
            m_lpDevice->Clear(1, &below, CLEAR_TARGET, spec.clearColor, 1.0f, 0);
        }
        m_lpDevice->BeginScene();
        m_lpDevice->SetTexture(0, nullptr);
        DrawTriangles(PixelQuad(30, 30, 4, 4, 0xFFFFFFFFu));
        m_lpDevice->SetTexture(0, m_lpTexture);
        m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, spec.blend ? 1 : 0);
        DrawTriangles(PixelQuad(spec.quadX, 4, 8, 8, spec.blend ? 0x80FFFFFFu : 0xFFFFFFFFu));
        m_lpDevice->SetRenderState(RS_ALPHABLENDENABLE, 0);
        if (spec.changeTexture) {
            Fill(0xFF00FF00u);
        }
        if (spec.readBack) {
            Read();
        }
        m_lpDevice->EndScene();
        ASSERT_EQ(m_lpDevice->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
    }

    /// Fills the texture with one colour.
    void Fill(std::uint32_t argb) {
        GfxLockedRect locked;
        ASSERT_EQ(m_lpTexture->LockRect(0, &locked, nullptr, 0), GFX_OK);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + 4 * x, &argb, 4);
            }
        }
        m_lpTexture->UnlockRect(0);
    }

    /// Checks the back buffer shows the frame.
    void ExpectPicture(const FrameSpec& spec, std::uint32_t texel) {
        const bvtest::Pixels pixels = Read();
        EXPECT_EQ(Rgb(pixels.At(0, 20)), Rgb(spec.clearColor));
        EXPECT_EQ(Rgb(pixels.At(31, 31)), 0xFFFFFFu);
        const std::uint32_t quad = Rgb(pixels.At(spec.quadX + 1, 5));
        if (spec.blend) {
            EXPECT_NE(quad, Rgb(texel));
            EXPECT_NE(quad, Rgb(spec.clearColor));
        } else {
            EXPECT_EQ(quad, Rgb(texel));
        }
        EXPECT_EQ(Rgb(pixels.At(spec.quadX - 1, 5)), Rgb(spec.clearColor));
    }

    GfxGLDevice* m_lpGL = nullptr;
    GfxTexture* m_lpTexture = nullptr;
};

TEST_F(GfxDeviceFrameTest, ARepeatedFrameIsNeitherDrawnNorShownAgain) {
    const FrameSpec spec;
    // The first frame differs: it follows the clear the device was made with.
    Frame(spec);
    Frame(spec);
    const std::uint64_t drawn = m_lpGL->FramesDrawn();
    const std::uint64_t shown = m_lpGL->FramesShown();
    EXPECT_EQ(drawn, 2u);
    for (int i = 0; i < 3; ++i) {
        Frame(spec);
    }
    EXPECT_EQ(m_lpGL->FramesDrawn(), drawn);
    EXPECT_EQ(m_lpGL->FramesShown(), shown);
    ExpectPicture(spec, 0xFFFF0000u);
}

TEST_F(GfxDeviceFrameTest, AnyChangeOrAnythingInBetweenDrawsTheFrame) {
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    struct Case {
        const char* name;
        std::function<void(FrameSpec&)> change;
        std::function<void()> between;  ///< done after the previous present
        bool repeatable;                ///< a second present of the changed frame is skipped
        std::uint32_t texel;            ///< what the textured quad shows then
    };
    const auto none = [] {};
    const auto same = [](FrameSpec&) {};
    const Case cases[] = {
        {"one vertex", [](FrameSpec& s) { s.quadX = 5; }, none, true, kRed},
        {"a state", [](FrameSpec& s) { s.blend = true; }, none, true, kRed},
        {"the clear colour", [](FrameSpec& s) { s.clearColor = 0xFF008000u; }, none, true, kRed},
        {"a read-back in the frame", [](FrameSpec& s) { s.readBack = true; }, none, false, kRed},
        {"no full clear", [](FrameSpec& s) { s.fullClear = false; }, none, false, kRed},
        // Drawn with the texture as it was when the draw was made.
        {"a texture changed after its draw", [](FrameSpec& s) { s.changeTexture = true; }, none, false, kRed},
        {"a texture changed before the frame", same, [this] { Fill(0xFF0000FFu); }, true, 0xFF0000FFu},
        {"a read-back before the frame", same, [this] { Read(); }, true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Discard();
        Prepare();
        const FrameSpec base;
        Frame(base);
        Frame(base);
        const std::uint64_t drawn = m_lpGL->FramesDrawn();
        FrameSpec changed = base;
        c.change(changed);
        c.between();
        Frame(changed);
        EXPECT_EQ(m_lpGL->FramesDrawn(), drawn + 1);
        FrameSpec again = changed;
        again.changeTexture = false;
        ExpectPicture(again, c.texel);
        if (c.repeatable) {
            // The read-back just made draws the next frame; the one after repeats it.
            Frame(again);
            const std::uint64_t settled = m_lpGL->FramesDrawn();
            Frame(again);
            EXPECT_EQ(m_lpGL->FramesDrawn(), settled);
            ExpectPicture(again, c.texel);
        }
    }
}

TEST_F(GfxDeviceFrameTest, AnExposureOrResizeShowsTheFrameAgain) {
    const FrameSpec spec;
    for (int i = 0; i < 3; ++i) {
        Frame(spec);
    }
    const std::uint64_t drawn = m_lpGL->FramesDrawn();
    std::uint64_t shown = m_lpGL->FramesShown();

    // An exposure, through SDL and the window layer's message pump.
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(m_window.handle()));
    ASSERT_NE(native, nullptr);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    event.window.windowID = SDL_GetWindowID(native);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Message message;
    while (PeekMessage(message)) {
    }
    Frame(spec);
    EXPECT_EQ(m_lpGL->FramesShown(), ++shown);
    Frame(spec);
    EXPECT_EQ(m_lpGL->FramesShown(), shown);

    // A new drawable size.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(native, &width, &height);
    SDL_SetWindowSize(native, width + 16, height + 8);
    while (PeekMessage(message)) {
    }
    Frame(spec);
    EXPECT_EQ(m_lpGL->FramesShown(), ++shown);
    Frame(spec);
    EXPECT_EQ(m_lpGL->FramesShown(), shown);
    // Neither needed the frame drawn again.
    EXPECT_EQ(m_lpGL->FramesDrawn(), drawn);
    ExpectPicture(spec, 0xFFFF0000u);
}
