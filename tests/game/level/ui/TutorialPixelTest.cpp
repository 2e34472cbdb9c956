// The tutorial's panels drawn on the real device and read back: the frame
// in the panel picture, its text, and the pointer where the page points.
#include <gtest/gtest.h>

#include "engine/core/StringTable.h"
#include "engine/core/Timer.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/level/TutorialScript.h"
#include "tests/engine/ui/UIPixelFixture.h"

namespace {

constexpr std::uint32_t kPanelColour = 0xFF3050A0u;
constexpr std::uint32_t kPointerColour = 0xFFE0C020u;

class TutorialPixelTest : public uitest::UIPixelFixture {
protected:
    void SetUp() override {
        UIPixelFixture::SetUp();
        bvtest::MakeDirs(m_dir.file("Resource/UI"));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/UI/tu_PanelBk.pic"), 64, 64, kPanelColour));
        ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/UI/tu_Target.pic"), 20, 30, kPointerColour));
        // The table is shared by the tests of one process and its first entry
        // of a number wins, so this text has a number no other test uses.
        GetStringTable()->LoadFromText(u"970 \"Take a dress from the rack\"\r\n");
    }
    void TearDown() override {
        SetGamePaused(false);
        UIPixelFixture::TearDown();
    }

    /// One frame of the tutorial's panels alone, read back.
    bvtest::Pixels DrawFrame() {
        CDevice* device = CSingleton::GetDevice();
        device->BeginFrame();
        m_tutorial.DrawPanels();
        bvtest::Pixels pixels = bvtest::ReadBackBuffer(device->GetD3DDevice());
        device->EndFrame();
        return pixels;
    }

    CMessageQueue m_queue;
    InputFilter m_filter;
    TutorialScript m_tutorial;
};

TEST_F(TutorialPixelTest, APageShowsItsFrameTextAndPointer) {
    // One page: a 300-wide panel at (100, 100) pointing at (600, 500); a
    // second step without text draws nothing.
    bvtest::WriteText(m_dir.file("tut.txt"),
                      "1\n-1 2\n"
                      "970 300 100 100 600 500 -1 -1 -1 -1 0 0\n"
                      "-1 300 500 100 0 0 -1 -1 -1 -1 0 0\n");
    m_tutorial.Load(u"tut.txt");
    bvtest::Pixels pixels = DrawFrame();
    ASSERT_EQ(pixels.width, 1024);
    bvtest::SaveBackBufferOnFailure guard(CSingleton::GetDevice()->GetD3DDevice());

    auto near = [](std::uint32_t colour) { return [colour](std::uint32_t p) { return bvtest::ColorsNear(p, colour, 8); }; };
    // The frame covers 300 by 150 from (100, 100) but for its text.
    EXPECT_TRUE(bvtest::ColorsNear(pixels.At(105, 105), kPanelColour, 8));
    EXPECT_TRUE(bvtest::ColorsNear(pixels.At(395, 245), kPanelColour, 8));
    EXPECT_GT(bvtest::CountPixels(pixels, 100, 100, 400, 250, near(kPanelColour)), 300 * 150 * 3 / 4);
    EXPECT_EQ(bvtest::CountPixels(pixels, 100, 252, 400, 300, near(kPanelColour)), 0) << "150 high";
    EXPECT_EQ(bvtest::CountPixels(pixels, 402, 100, 500, 250, near(kPanelColour)), 0) << "300 wide";
    // White text inside the margins.
    const int text = bvtest::CountPixels(pixels, 135, 135, 365, 215, [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    });
    EXPECT_GT(text, 20);
    // The pointer's centre 8 pixels right of the target: (598..618, 485..515).
    EXPECT_TRUE(bvtest::ColorsNear(pixels.At(608, 500), kPointerColour, 8));
    EXPECT_GT(bvtest::CountPixels(pixels, 598, 485, 618, 515, near(kPointerColour)), 20 * 30 * 3 / 4);
    EXPECT_EQ(bvtest::CountPixels(pixels, 560, 460, 597, 540, near(kPointerColour)), 0);
    // The step without text drew nothing.
    EXPECT_EQ(bvtest::CountPixels(pixels, 500, 100, 800, 250, near(kPanelColour)), 0);

    // Ended, nothing is drawn.
    m_tutorial.SetEnded(true);
    pixels = DrawFrame();
    EXPECT_EQ(bvtest::CountPixels(pixels, 0, 0, 1024, 768, near(kPanelColour)), 0);
    EXPECT_EQ(bvtest::CountPixels(pixels, 0, 0, 1024, 768, near(kPointerColour)), 0);
}

}  // namespace
