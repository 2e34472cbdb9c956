// Tests of the shared dialog pictures: the dialog panel as
// frames cut it into nine pieces with 55-pixel corners and stretch it over
// the dialog pages; the dialog button as buttons cut it into four frames side
// by side; and the pictures being written deterministically and only when
// they change.
#include "tools/contentgen/UiFiles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPanelFile = "Resource\\UI\\PageBk.pic";
constexpr const char* kButtonFile = "Resource\\UI\\button.pic";
constexpr const char* kTallPanelFile = "Resource\\UI\\PageBk2.pic";
constexpr int kTallCorner = 125;  // the result page's frame: 55 wide, 125 high corners

constexpr int kCorner = 55;       // the corner size the dialogs' frames use
constexpr int kButtonFrames = 4;  // normal, hover, pressed, disabled
constexpr int kPngRgba = 6;

// The dialogs' captions and texts are near-white (0xF0F0F0) and white.
constexpr int kCaptionGrey = 0xF0;

using Pixel = std::array<std::uint8_t, 4>;

Pixel PixelAt(const cgtest::DecodedPng& png, int x, int y) {
    const std::uint8_t* p = png.At(x, y);
    return Pixel{p[0], p[1], p[2], p[3]};
}

// Relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

double CaptionContrast(const Pixel& p) {
    return Contrast(Luminance(p[0], p[1], p[2]), Luminance(kCaptionGrey, kCaptionGrey, kCaptionGrey));
}

// A page drawn the way a frame draws its picture over a page: nine pieces,
// corners unscaled, edges and centre stretched (nearest sampling here).
struct Page {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    const Pixel& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

Page ComposeNineSlice(const cgtest::DecodedPng& png, int width, int height, int cw, int ch) {
    Page page{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
    const int innerW = width - 2 * cw, innerH = height - 2 * ch;
    const int x1 = cw, x2 = x1 + innerW, x3 = x2 + cw;
    const int y1 = ch, y2 = y1 + innerH, y3 = y2 + ch;
    const int u1 = cw, u2 = png.width - cw, v1 = ch, v2 = png.height - ch;
    const auto blit = [&](int su0, int sv0, int su1, int sv1, int dx0, int dy0, int dx1, int dy1) {
        for (int y = dy0; y < dy1; ++y)
            for (int x = dx0; x < dx1; ++x) {
                const int sx = su0 + (x - dx0) * (su1 - su0) / (dx1 - dx0);
                const int sy = sv0 + (y - dy0) * (sv1 - sv0) / (dy1 - dy0);
                page.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)] = PixelAt(png, sx, sy);
            }
    };
    blit(0, 0, u1, v1, 0, 0, x1, y1);
    blit(u1, 0, u2, v1, x1, 0, x2, y1);
    blit(u2, 0, png.width, v1, x2, 0, x3, y1);
    blit(0, v2, u1, png.height, 0, y2, x1, y3);
    blit(u1, v2, u2, png.height, x1, y2, x2, y3);
    blit(u2, v2, png.width, png.height, x2, y2, x3, y3);
    blit(0, v1, u1, v2, 0, y1, x1, y2);
    blit(u2, v1, png.width, v2, x2, y1, x3, y2);
    blit(u1, v1, u2, v2, x1, y1, x2, y2);
    return page;
}

class UiFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(contentgen::WriteUiFiles(m_Dir.path()));
        m_Panel = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), kPanelFile));
        m_Button = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), kButtonFile));
        m_TallPanel = cgtest::ReadPng(cgtest::OnDisk(m_Dir.path(), kTallPanelFile));
        ASSERT_TRUE(m_Panel.ok);
        ASSERT_TRUE(m_TallPanel.ok);
        ASSERT_TRUE(m_Button.ok);
    }

    int FrameWidth() const { return m_Button.width / kButtonFrames; }
    // The pixel in the middle of a frame, where its caption is drawn.
    Pixel FrameCentre(int frame) const {
        return PixelAt(m_Button, frame * FrameWidth() + FrameWidth() / 2, m_Button.height / 2);
    }

    bvtest::TempDir m_Dir;
    cgtest::DecodedPng m_Panel;
    cgtest::DecodedPng m_Button;
    cgtest::DecodedPng m_TallPanel;
};

}  // namespace

TEST_F(UiFilesTest, WritesTheThreePicturesWithTheirOwnAlpha) {
    const std::vector<std::string> expected = {"Resource/UI/PageBk.pic", "Resource/UI/PageBk2.pic",
                                               "Resource/UI/button.pic"};
    EXPECT_EQ(cgtest::FilesBelow(m_Dir.path()), expected) << "no companion alpha files, nothing else";
    for (const cgtest::DecodedPng* png : {&m_Panel, &m_Button, &m_TallPanel}) {
        EXPECT_EQ(png->colorType, kPngRgba);
        EXPECT_EQ(std::count(png->chunks.begin(), png->chunks.end(), "tIME"), 0);
    }
}

TEST_F(UiFilesTest, PanelHasRoundedCornersAndAFlatOpaqueCentre) {
    const int w = m_Panel.width, h = m_Panel.height;
    ASSERT_GT(w, 2 * kCorner) << "the edges and the centre need at least one column";
    ASSERT_GT(h, 2 * kCorner);
    // Clear outside the rounded corners.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(PixelAt(m_Panel, x, y)[3], 0) << x << "," << y;
    // Each corner piece holds art: clear and opaque pixels, and more than a
    // copy of its edges (the rounding and the ornament).
    for (const auto& [cx, cy] : std::vector<std::pair<int, int>>{{0, 0}, {w - kCorner, 0}, {0, h - kCorner},
                                                                  {w - kCorner, h - kCorner}}) {
        SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cy));
        int clear = 0, opaque = 0, unlikeEdge = 0;
        for (int y = cy; y < cy + kCorner; ++y)
            for (int x = cx; x < cx + kCorner; ++x) {
                const Pixel p = PixelAt(m_Panel, x, y);
                clear += p[3] == 0;
                opaque += p[3] == 255;
                unlikeEdge += p != PixelAt(m_Panel, w / 2, y) && p != PixelAt(m_Panel, x, h / 2);
            }
        EXPECT_GT(clear, 20);
        EXPECT_GT(opaque, kCorner * kCorner / 2);
        EXPECT_GT(unlikeEdge, 100);
    }
    // The centre is one opaque colour, so stretching it shows nothing.
    const Pixel fill = PixelAt(m_Panel, w / 2, h / 2);
    EXPECT_EQ(fill[3], 255);
    for (int y = kCorner; y < h - kCorner; ++y)
        for (int x = kCorner; x < w - kCorner; ++x) ASSERT_EQ(PixelAt(m_Panel, x, y), fill) << x << "," << y;
}

TEST_F(UiFilesTest, PanelEdgesStretchWithoutSeams) {
    const int w = m_Panel.width, h = m_Panel.height;
    // Along the top and bottom edges every column is the same, including the
    // corners' last and first columns that a smooth stretch samples too.
    for (int y = 0; y < h; ++y) {
        if (y >= kCorner && y < h - kCorner) continue;
        for (int x = kCorner - 1; x <= w - kCorner; ++x)
            ASSERT_EQ(PixelAt(m_Panel, x, y), PixelAt(m_Panel, kCorner, y)) << x << "," << y;
    }
    // Down the left and right edges every row is the same.
    for (int x = 0; x < w; ++x) {
        if (x >= kCorner && x < w - kCorner) continue;
        for (int y = kCorner - 1; y <= h - kCorner; ++y)
            ASSERT_EQ(PixelAt(m_Panel, x, y), PixelAt(m_Panel, x, kCorner)) << x << "," << y;
    }
    // The border is visible along every edge: opaque at the middle of each side.
    EXPECT_EQ(PixelAt(m_Panel, w / 2, 4)[3], 255);
    EXPECT_EQ(PixelAt(m_Panel, w / 2, h - 5)[3], 255);
    EXPECT_EQ(PixelAt(m_Panel, 4, h / 2)[3], 255);
    EXPECT_EQ(PixelAt(m_Panel, w - 5, h / 2)[3], 255);
}

// The result page's frame, 55 by 125 corners over a 500 by 580 page: its
// edges stretch without seams, its header stays within the corners' rows,
// and below the header the page is the plain fill the rows' texts read on.
TEST_F(UiFilesTest, TheResultPageFrameStretchesOverItsPage) {
    const cgtest::DecodedPng& p = m_TallPanel;
    const int w = p.width, h = p.height;
    ASSERT_GT(w, 2 * kCorner);
    ASSERT_GT(h, 2 * kTallCorner);
    EXPECT_EQ(w, m_Panel.width) << "in the style of the dialog panel";
    for (int y = 0; y < h; ++y) {
        if (y >= kTallCorner && y < h - kTallCorner) continue;
        for (int x = kCorner - 1; x <= w - kCorner; ++x) ASSERT_EQ(PixelAt(p, x, y), PixelAt(p, kCorner, y)) << x << "," << y;
    }
    for (int x = 0; x < w; ++x) {
        if (x >= kCorner && x < w - kCorner) continue;
        for (int y = kTallCorner - 1; y <= h - kTallCorner; ++y)
            ASSERT_EQ(PixelAt(p, x, y), PixelAt(p, x, kTallCorner)) << x << "," << y;
    }
    const Pixel fill = PixelAt(p, w / 2, h / 2);
    EXPECT_EQ(fill, PixelAt(m_Panel, m_Panel.width / 2, m_Panel.height / 2)) << "the dialog panel's fill";
    EXPECT_NE(PixelAt(p, w / 2, 60), fill) << "a header band at the top";
    const Page page = ComposeNineSlice(p, 500, 580, kCorner, kTallCorner);
    EXPECT_EQ(page.At(0, 0)[3], 0);
    EXPECT_EQ(page.At(250, 4)[3], 255);
    for (int y = kTallCorner; y < 580 - 25; ++y)
        for (int x = 25; x < 500 - 25; ++x) ASSERT_EQ(page.At(x, y), fill) << x << "," << y;
}

TEST_F(UiFilesTest, StretchedOverTheDialogPagesTheControlsSitOnThePlainFill) {
    const Pixel fill = PixelAt(m_Panel, m_Panel.width / 2, m_Panel.height / 2);
    EXPECT_GE(CaptionContrast(fill), 7.0) << "the dialogs' near-white texts read on the fill";

    // The dialog pages' sizes; their texts and buttons start 25 pixels or
    // more inside the page (the message box's text at 30, 45).
    constexpr int kInside = 25;
    struct Size {
        int width;
        int height;
    };
    for (const Size& s : {Size{500, 240}, Size{420, 500}, Size{520, 250}, Size{530, 500}, Size{500, 470},
                          Size{550, 660}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const Page page = ComposeNineSlice(m_Panel, s.width, s.height, kCorner, kCorner);
        EXPECT_EQ(page.At(0, 0)[3], 0);
        EXPECT_EQ(page.At(s.width - 1, s.height - 1)[3], 0);
        EXPECT_EQ(page.At(s.width / 2, 4)[3], 255);
        EXPECT_EQ(page.At(4, s.height / 2)[3], 255);
        for (int y = kInside; y < s.height - kInside; ++y)
            for (int x = kInside; x < s.width - kInside; ++x) ASSERT_EQ(page.At(x, y), fill) << x << "," << y;
    }
}

TEST_F(UiFilesTest, ButtonHoldsFourWholeFramesSideBySide) {
    ASSERT_EQ(m_Button.width % kButtonFrames, 0) << "no columns left over after the last frame";
    const int fw = FrameWidth(), h = m_Button.height;
    EXPECT_GE(fw, 120);
    EXPECT_LE(fw, 170);
    EXPECT_GE(h, 30);
    EXPECT_LE(h, 43) << "a button at y 725 stays on the 768-line screen";
    // The message box places OK at 35 and Cancel at 500 - 35 - frame width;
    // they must not overlap.
    EXPECT_LE(35 + fw, 500 - 35 - fw);

    for (int f = 0; f < kButtonFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const int left = f * fw;
        // The outer columns are clear, so a cut frame never shows a neighbour.
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(PixelAt(m_Button, left, y)[3], 0) << "row " << y;
            EXPECT_EQ(PixelAt(m_Button, left + fw - 1, y)[3], 0) << "row " << y;
        }
        // Rounded corners, and a face that fills the frame's width.
        EXPECT_EQ(PixelAt(m_Button, left + 1, 0)[3], 0);
        EXPECT_EQ(PixelAt(m_Button, left + fw - 2, h - 1)[3], 0);
        EXPECT_EQ(PixelAt(m_Button, left + 4, h / 2)[3], 255);
        EXPECT_EQ(PixelAt(m_Button, left + fw - 5, h / 2)[3], 255);
        EXPECT_EQ(FrameCentre(f)[3], 255);
    }
}

TEST_F(UiFilesTest, ButtonFramesShowNormalHoverPressedDisabledInThatOrder) {
    const int fw = FrameWidth(), h = m_Button.height;
    std::vector<double> brightness;
    std::vector<double> saturation;
    std::vector<std::vector<Pixel>> frames;
    for (int f = 0; f < kButtonFrames; ++f) {
        double lum = 0.0, sat = 0.0;
        int count = 0;
        std::vector<Pixel> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < fw; ++x) {
                const Pixel p = PixelAt(m_Button, f * fw + x, y);
                pixels.push_back(p);
                if (x < fw / 4 || x >= fw - fw / 4 || y < h / 3 || y >= h - h / 3) continue;
                lum += Luminance(p[0], p[1], p[2]);
                sat += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                ++count;
            }
        brightness.push_back(lum / count);
        saturation.push_back(sat / count);
        frames.push_back(pixels);
    }
    for (int a = 0; a < kButtonFrames; ++a)
        for (int b = a + 1; b < kButtonFrames; ++b) EXPECT_NE(frames[a], frames[b]) << a << " and " << b;
    EXPECT_GT(brightness[1], brightness[0]) << "hover lights the button up";
    EXPECT_LT(brightness[2], brightness[0]) << "pressed sinks it";
    EXPECT_LT(saturation[3], saturation[0] / 3) << "disabled is greyed";
    EXPECT_LT(saturation[3], saturation[1] / 3);
    EXPECT_LT(saturation[3], saturation[2] / 3);
    // The near-white caption reads on every active state.
    for (int f = 0; f < 3; ++f) EXPECT_GE(CaptionContrast(FrameCentre(f)), 4.5) << "frame " << f;
}

TEST(UiFiles, SameBytesOnEveryRunAndNoRewriteWhenUnchanged) {
    bvtest::TempDir dir;
    ASSERT_TRUE(contentgen::WriteUiFiles(dir.file("first")));
    ASSERT_TRUE(contentgen::WriteUiFiles(dir.file("second")));
    const std::vector<std::string> files = cgtest::FilesBelow(dir.file("first"));
    ASSERT_EQ(files, cgtest::FilesBelow(dir.file("second")));
    for (const std::string& f : files)
        EXPECT_EQ(bvtest::ReadBytes(dir.file("first/" + f)), bvtest::ReadBytes(dir.file("second/" + f))) << f;

    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& f : files) fs::last_write_time(dir.file("first/" + f), old);
    ASSERT_TRUE(contentgen::WriteUiFiles(dir.file("first")));
    for (const std::string& f : files) EXPECT_EQ(fs::last_write_time(dir.file("first/" + f)), old) << f;
    EXPECT_EQ(cgtest::FilesBelow(dir.file("first")), files) << "no temporary file left behind";

    // A changed file is written again.
    bvtest::WriteText(dir.file("first/" + files[0]), "stale");
    ASSERT_TRUE(contentgen::WriteUiFiles(dir.file("first")));
    EXPECT_EQ(bvtest::ReadBytes(dir.file("first/" + files[0])), bvtest::ReadBytes(dir.file("second/" + files[0])));
}

TEST(UiFiles, UnwritableFolderFails) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("blocker"), "a file where the folder should be");
    EXPECT_FALSE(contentgen::WriteUiFiles(dir.file("blocker")));
}
