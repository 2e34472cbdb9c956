// A list box with a linked vertical scroll bar drawn on the real OpenGL
// device with the generated font, read back pixel by pixel: the background,
// the lines clipped inside the margins, the selected line in its colour, the
// bar's arrows, track and thumb at the position the selection scrolled it
// to, and the disabled bar of an emptied list.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CharSet.h"
#include "engine/ui/UIListBox.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIScrollBar.h"
#include "platform/system/Text.h"
#include "tests/engine/ui/UIPixelFixture.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr std::uint32_t kBackground = 0xFF000080u;
constexpr std::uint32_t kTrack = 0xFF808080u;
constexpr std::uint32_t kThumb = 0xFFFFFF00u;
constexpr std::uint32_t kThumbDisabled = 0xFFFF00FFu;
constexpr std::uint32_t kArrowFrames[4] = {0xFF00FFFFu, 0xFF00C000u, 0xFFFF8000u, 0xFF804000u};

bool IsWhite(std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200; }
bool IsRed(std::uint32_t p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; }

using bvtest::CountPixels;

class UIListPixelTest : public uitest::UIPixelFixture {
protected:
    void SetUp() override {
        uitest::UIPixelFixture::SetUp();
        if (HasFatalFailure()) return;
        m_line = m_renderer->GetFont(0)->MeasureText(nullptr, u"gH", 1.0f).cy;
        ASSERT_GT(m_line, 6);
    }

    int Solid(const std::string& name, int width, int height, std::uint32_t argb) {
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(name), width, height, argb));
        return m_renderer->LoadImage(platform::FromUtf8(name), true);
    }
    int Image(const std::string& name, int width, int height, std::uint32_t (*pixel)(int x, int y)) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) argb[static_cast<std::size_t>(y * width + x)] = pixel(x, y);
        EXPECT_TRUE(bvtest::WritePng(m_dir.file(name), width, height, argb));
        return m_renderer->LoadImage(platform::FromUtf8(name), true);
    }

    int m_line = 0;
};

TEST_F(UIListPixelTest, ListAndBarDrawTheScrolledLinesClippedAndTheThumbAtThePosition) {
    // Page at (100, 100); list at (20, 20) with margins 10 and 8 and room for
    // four whole lines and half of a fifth; bar at (330, 20) with arrows.
    UIPage* page = m_manager->CreatePage(u"page", 100, 100, 600, 500, 0);
    m_manager->AddToZOrder(page);
    const int listHeight = 16 + 4 * m_line + m_line / 2;
    auto ownedList = std::make_unique<UIListBox>(u"list");
    ownedList->SetImage(Solid("listbk.png", 300, listHeight, kBackground));
    ownedList->SetPosition(20, 20);
    ownedList->SetFont(0);
    ownedList->SetTextColor(0xFFFFFFFFu);
    ownedList->SetSelectedColor(0xFFFF0000u);
    ownedList->m_nMarginX = 10;
    ownedList->m_nMarginY = 8;
    UIListBox* list = page->AddControl(std::move(ownedList));

    UIScrollBar* bar = page->AddControl(std::make_unique<UIScrollBar>(u"bar"));
    bar->SetPosition(330, 20);
    bar->SetImage(Solid("track.png", 16, 200, kTrack));
    bar->SetThumbImage(Image("thumb.png", 32, 24, [](int x, int) { return x < 16 ? kThumb : kThumbDisabled; }));
    bar->CreateArrows(Image("arrows.png", 64, 32, [](int x, int) { return kArrowFrames[x / 16]; }));
    bar->SetRange(0, 100, 1);
    list->SetScrollBar(bar);
    for (int i = 0; i < 10; ++i) {
        const std::u16string text = u"Item " + platform::FromUtf8(std::to_string(i));
        list->AddItem(text.c_str(), i);
    }
    ASSERT_EQ(list->GetVisibleLineCount(), 4);
    ASSERT_EQ(bar->m_nMax, 6);
    list->SetSelected(7);
    ASSERT_EQ(bar->GetPos(), 4);  // items 4 to 7 whole, item 8 halved

    CDevice* device = CSingleton::GetDevice();
    bvtest::SaveBackBufferOnFailure save(device->GetD3DDevice());
    bvtest::Pixels pixels = Frame();
    ASSERT_EQ(pixels.width, 1024);
    ASSERT_EQ(pixels.height, 768);

    // Device = virtual pixels here. The list box: (120, 120)-(420, 120 + h);
    // the clip: x 130..410, y 128..(112 + h) inclusive.
    const int left = 120, top = 120, right = 420, bottom = 120 + listHeight;
    const int clipTop = top + 8, clipBottom = bottom - 8;
    EXPECT_EQ(pixels.At(left + 2, top + 2), kBackground);
    EXPECT_EQ(pixels.At(right - 2, bottom - 2), kBackground);
    EXPECT_EQ(pixels.At(left - 2, top + 2) & 0x00FFFFFFu, 0u);

    // The selected item 7 is the fourth line: red there and nowhere else.
    const int selectedTop = clipTop + 3 * m_line;
    EXPECT_GT(CountPixels(pixels, left, selectedTop, right, selectedTop + m_line, IsRed), 20);
    EXPECT_EQ(CountPixels(pixels, 0, 0, 1024, selectedTop, IsRed), 0);
    EXPECT_EQ(CountPixels(pixels, 0, selectedTop + m_line, 1024, 768, IsRed), 0);
    // White text on the other lines, none in the left and top margins, and
    // the halved fifth line cut at the clip's bottom.
    for (int line : {0, 1, 2}) {
        const int y = clipTop + line * m_line;
        EXPECT_GT(CountPixels(pixels, left, y, right, y + m_line, IsWhite), 20) << line;
    }
    EXPECT_GT(CountPixels(pixels, left, clipTop + 4 * m_line, right, clipBottom + 1, IsWhite), 0);
    EXPECT_EQ(CountPixels(pixels, left, clipBottom + 1, right, clipBottom + m_line + 1, IsWhite), 0);
    EXPECT_EQ(CountPixels(pixels, left, top, right, clipTop, IsWhite), 0);
    EXPECT_EQ(CountPixels(pixels, left, top, left + 10, bottom, IsWhite), 0);

    // The bar: arrows at both ends in frame 0, the track between them, the
    // thumb at 4 / 6 of the travel of 200 - 24 (offset 117).
    EXPECT_EQ(pixels.At(438, 128), kArrowFrames[0]);
    EXPECT_EQ(pixels.At(438, 344), kArrowFrames[0]);
    EXPECT_EQ(pixels.At(438, 145), kTrack);
    EXPECT_EQ(pixels.At(438, 330), kTrack);
    EXPECT_EQ(pixels.At(438, 136 + 117 + 1), kThumb);
    EXPECT_EQ(pixels.At(438, 136 + 117 + 22), kThumb);
    EXPECT_EQ(pixels.At(438, 136 + 117 - 2), kTrack);
    EXPECT_EQ(pixels.At(438, 136 + 117 + 26), kTrack);
    EXPECT_EQ(CountPixels(pixels, 430, 120, 446, 352, [](std::uint32_t p) { return p == kThumbDisabled; }), 0);

    // Emptied: no lines, and the disabled bar shows frame 3 and the thumb's
    // second frame at the minimum.
    list->Clear();
    ASSERT_FALSE(bar->m_bEnabled);
    pixels = Frame();
    EXPECT_EQ(CountPixels(pixels, left, top, right, bottom, [](std::uint32_t p) { return p != kBackground; }), 0);
    EXPECT_EQ(pixels.At(438, 128), kArrowFrames[3]);
    EXPECT_EQ(pixels.At(438, 344), kArrowFrames[3]);
    EXPECT_EQ(pixels.At(438, 137), kThumbDisabled);
    EXPECT_EQ(pixels.At(438, 158), kThumbDisabled);
    EXPECT_EQ(pixels.At(438, 136 + 117 + 10), kTrack);
}

}  // namespace
