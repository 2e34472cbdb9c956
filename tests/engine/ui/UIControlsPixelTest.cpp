// A page with a nine-slice frame, an image button, a text button and a label
// with colour markup, drawn by the UI manager on the real OpenGL device with
// the generated fonts and read back pixel by pixel; the buttons change their
// frames under the real mouse, pumped through the platform's messages.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CharSet.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"
#include "platform/window/Window.h"
#include "tests/engine/ui/UIPixelFixture.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kDark = 0xFF202020u;

using bvtest::CountPixels;

// A 64 by 64 panel: red 10 by 10 corners, green edges, blue centre.
std::vector<std::uint32_t> PanelPixels() {
    std::vector<std::uint32_t> argb(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool edgeX = x < 10 || x >= 54;
            const bool edgeY = y < 10 || y >= 54;
            argb[static_cast<std::size_t>(y * 64 + x)] = edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
        }
    }
    return argb;
}

// A button picture of four 40 by 20 frames: grey, yellow, magenta, dark.
std::vector<std::uint32_t> ButtonPixels() {
    const std::uint32_t frames[4] = {kGrey, kYellow, kMagenta, kDark};
    std::vector<std::uint32_t> argb(160 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 160; ++x) argb[static_cast<std::size_t>(y * 160 + x)] = frames[x / 40];
    return argb;
}

class UIControlsPixelTest : public uitest::UIPixelFixture {
protected:
    void SetUp() override {
        uitest::UIPixelFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bvtest::WritePng(m_dir.file("panel.png"), 64, 64, PanelPixels()));
        ASSERT_TRUE(bvtest::WritePng(m_dir.file("button.png"), 160, 20, ButtonPixels()));
    }

    /// Moves the real mouse and hands every resulting message to the manager.
    void MouseTo(int x, int y) {
        platform::synthetic::MouseMove(x, y);
        Pump();
    }
    void Press(int x, int y, bool down) {
        platform::synthetic::MouseButton(1, down, x, y);
        Pump();
    }
    void Pump() {
        platform::Message msg;
        while (platform::PeekMessage(msg)) {
            if (msg.message == platform::WM_QUIT) continue;
            platform::TranslateMessage(msg);
            m_manager->HandleMessage(msg.window, msg.message, msg.wParam, msg.lParam);
        }
    }

};

TEST_F(UIControlsPixelTest, FrameButtonsAndMarkedUpLabelOnAPage) {
    bvtest::SaveBackBufferOnFailure save(CSingleton::GetDevice()->GetD3DDevice());
    const int panel = m_renderer->LoadImage(u"panel.png", true);
    const int buttonImage = m_renderer->LoadImage(u"button.png", true);

    UIPage* page = m_manager->CreatePage(u"controls", 200, 100, 400, 300, 0);
    auto frame = std::make_unique<UIFrame>(u"bk");
    frame->SetImage(panel);
    frame->m_bFillPage = true;
    page->AddControl(std::move(frame));

    auto button = std::make_unique<UIButton>(u"play");
    button->SetImage(buttonImage);
    button->SetPosition(40, 40);  // (240, 140)-(280, 160)
    UIButton* play = page->AddControl(std::move(button));

    auto textButton = std::make_unique<UITextButton>(u"quit");
    textButton->SetImage(buttonImage);
    textButton->SetPosition(40, 80);  // (240, 180)-(280, 200)
    textButton->SetTextColors(0xFFFFFFFFu, 0xFF000000u);
    textButton->SetText(u"Go");
    page->AddControl(std::move(textButton));

    auto label = std::make_unique<UILabel>(u"text");
    label->SetPosition(40, 160);  // from (240, 260)
    label->SetTextColor(0xFFFFFFFFu);
    label->SetText(u"Plain \\c0x255x0xGreen\\c white");
    UILabel* text = page->AddControl(std::move(label));
    m_manager->AddToZOrder(page);

    MouseTo(700, 600);  // off the page
    bvtest::Pixels pixels = Frame();
    ASSERT_EQ(pixels.width, 1024);
    ASSERT_EQ(pixels.height, 768);

    // The frame covers the page: unscaled red corners, stretched green edges, blue centre.
    EXPECT_EQ(pixels.At(200, 100), kRed);
    EXPECT_EQ(pixels.At(209, 109), kRed);
    EXPECT_EQ(pixels.At(599, 399), kRed);
    EXPECT_EQ(pixels.At(590, 390), kRed);
    EXPECT_EQ(pixels.At(222, 105), kGreen);  // clear of the linear filtering at the piece ends
    EXPECT_EQ(pixels.At(400, 105), kGreen);
    EXPECT_EQ(pixels.At(578, 105), kGreen);
    EXPECT_EQ(pixels.At(205, 250), kGreen);
    EXPECT_EQ(pixels.At(595, 250), kGreen);
    EXPECT_EQ(pixels.At(400, 395), kGreen);
    EXPECT_EQ(pixels.At(500, 350), kBlue);
    EXPECT_EQ(pixels.At(199, 250) & 0x00FFFFFFu, 0u) << "nothing beside the page";
    EXPECT_EQ(pixels.At(600, 250) & 0x00FFFFFFu, 0u);

    // The image button shows frame 0 over exactly its 40 by 20 pixels.
    EXPECT_EQ(pixels.At(240, 140), kGrey);
    EXPECT_EQ(pixels.At(279, 159), kGrey);
    EXPECT_EQ(pixels.At(280, 150), kBlue);
    EXPECT_EQ(pixels.At(260, 160), kBlue);

    // The text button: its frame with a white caption over it.
    const auto white = [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    };
    const auto green = [](std::uint32_t p) {
        return ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 60 && (p & 0xFF) < 60;
    };
    EXPECT_GT(CountPixels(pixels, 240, 180, 280, 200, white), 10);
    EXPECT_GT(CountPixels(pixels, 240, 180, 280, 200, [](std::uint32_t p) { return p == kGrey; }), 200);

    // The label: white and green glyphs on the blue centre, within its laid-out width.
    const int labelRight = 200 + text->m_Rect.right;
    const int labelBottom = 100 + text->m_Rect.bottom;
    EXPECT_GT(CountPixels(pixels, 240, 260, labelRight, labelBottom, white), 30);
    EXPECT_GT(CountPixels(pixels, 240, 260, labelRight, labelBottom, green), 30);
    EXPECT_EQ(CountPixels(pixels, labelRight + 1, 260, 590, labelBottom, white), 0);
    EXPECT_EQ(CountPixels(pixels, 240, labelBottom + 2, 590, 390, white), 0) << "one line only";

    // The mouse over the image button: frame 1; pressed: frame 2.
    MouseTo(260, 150);
    EXPECT_EQ(Frame().At(260, 150), kYellow);
    Press(260, 150, true);
    EXPECT_EQ(Frame().At(260, 150), kMagenta);
    Press(260, 150, false);
    EXPECT_EQ(Frame().At(260, 150), kYellow);

    // Over the text button its caption turns black; the image button goes back to frame 0.
    MouseTo(260, 190);
    pixels = Frame();
    EXPECT_EQ(pixels.At(260, 150), kGrey);
    EXPECT_EQ(CountPixels(pixels, 240, 180, 280, 200, white), 0);
    EXPECT_GT(CountPixels(pixels, 240, 180, 280, 200, [](std::uint32_t p) { return (p & 0x00FFFFFFu) < 0x00101010u; }),
              10);

    // Disabled, the image button shows frame 3; the page fade darkens everything.
    play->SetEnabled(false);
    page->SetFadeAlpha(255);
    pixels = Frame();
    EXPECT_EQ(CountPixels(pixels, 200, 100, 600, 400, [](std::uint32_t p) { return (p & 0x00FFFFFFu) != 0; }), 0)
        << "a page faded to 255 draws nothing of its controls";
    page->SetFadeAlpha(0);
    EXPECT_EQ(Frame().At(260, 150), kDark);
}

}  // namespace
