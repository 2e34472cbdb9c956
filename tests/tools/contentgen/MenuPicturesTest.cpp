// Tests of the menu pictures as the menus cut and show them: every file at
// the size and with the frames its control expects, each frame clear round
// its border and unlike the others, the states in the controls' order and
// told apart, arrows pointing their way, the menus' white and rose texts
// readable on every face, field and stretch of background they are drawn
// on, and the black cover the whole screen.
#include "tools/contentgen/MenuPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"

namespace {

// PNG's colour type for RGB with alpha.
constexpr int kPngRgba = 6;

using Pixel = std::array<std::uint8_t, 4>;

// The menus' text colours: captions and labels white, the main menu's hover
// rose, the profile list's selection cyan.
constexpr Pixel kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pixel kRose{0xF9, 0x94, 0xD8, 0xFF};
constexpr Pixel kCyan{0x00, 0xF0, 0xFF, 0xFF};

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Alpha is not used, so
// callers that need a solid pixel have to check that themselves.
double Luminance(const Pixel& p) {
    // Undoes the sRGB curve, because light adds up only on a linear scale: 128 of 255 gives about
    // 0.22, not 0.5.
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, with green counting most, so a mid green is far lighter than a mid
    // blue.
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal
// luminance to 1.05 / 0.05 = 21 for white on black; the added 0.05 also keeps black from dividing
// by zero.
double Contrast(const Pixel& a, const Pixel& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The spread between the strongest and weakest channel: 0 for a grey, 0xF9 - 0x94 = 101 for the
// rose above.
int Saturation(const Pixel& p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); }

// A picture and the grid of frames its control cuts from it.
struct Sheet {
    const char* file;
    // Width and height are those of the whole picture. A button sheet of 1024 x 64 with four
    // columns has frames of 256 x 64.
    int width;
    int height;
    int columns;
    int rows;
};

// Serves as the complete list of files the writer may produce, and its names are the keys the
// tests look pictures up by. A new picture needs a row here, or the file list comparison fails.
const Sheet kSheets[] = {
    {"Resource\\UI\\MainBk.pic", 1024, 768, 1, 1},      {"Resource\\UI\\black.pic", 1024, 768, 1, 1},
    {"Resource\\UI\\big_button.pic", 1024, 64, 4, 1},   {"Resource\\UI\\LeftArrow.pic", 176, 44, 4, 1},
    {"Resource\\UI\\RightArrow.pic", 176, 44, 4, 1},    {"Resource\\UI\\check.pic", 140, 28, 5, 1},
    {"Resource\\UI\\hbig_scrollbk.pic", 320, 24, 1, 1}, {"Resource\\UI\\hbig_scroll.pic", 28, 48, 1, 2},
    {"Resource\\UI\\hScrollArrow.pic", 96, 48, 4, 2},   {"Resource\\UI\\textbox.pic", 240, 36, 1, 1},
    {"Resource\\UI\\ListBox.pic", 280, 270, 1, 1},      {"Resource\\UI\\sml_scrollbk.pic", 24, 240, 1, 1},
    {"Resource\\UI\\sml_scroll.pic", 48, 32, 2, 1},     {"Resource\\UI\\ScrollArrow.pic", 96, 48, 4, 2},
};

// The pictures are written and decoded once for the whole suite and then only read, so the tests
// do not depend on their order.
class MenuPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dir = std::make_unique<bvtest::TempDir>();
        // The result is kept rather than asserted here, so that SetUp can report it in each test.
        s_Written = contentgen::WriteMenuPictures(s_Dir->path());
        for (const Sheet& sheet : kSheets)
            s_Pictures[sheet.file] = cgtest::ReadPng(cgtest::OnDisk(s_Dir->path(), sheet.file));
    }
    // Releases the pictures and the folder when the suite ends instead of leaving them to static
    // destruction.
    static void TearDownTestSuite() {
        s_Pictures.clear();
        s_Dir.reset();
    }
    // A fatal failure here makes gtest skip the test's body, so no test goes on to examine
    // pictures that were not written.
    void SetUp() override { ASSERT_TRUE(s_Written); }

    // Throws for a name that is not in kSheets; the backslashes have to be written as they are
    // there.
    static const cgtest::DecodedPng& Picture(const std::string& file) { return s_Pictures.at(file); }
    static Pixel At(const cgtest::DecodedPng& png, int x, int y) {
        const std::uint8_t* p = png.At(x, y);
        return Pixel{p[0], p[1], p[2], p[3]};
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static std::unique_ptr<bvtest::TempDir> s_Dir;
    static bool s_Written;
    static std::map<std::string, cgtest::DecodedPng> s_Pictures;
};

std::unique_ptr<bvtest::TempDir> MenuPicturesTest::s_Dir;
bool MenuPicturesTest::s_Written = false;
std::map<std::string, cgtest::DecodedPng> MenuPicturesTest::s_Pictures;

// One frame of a sheet: its pixels, and helpers over a region of it.
struct Frame {
    // Points to the sheet without owning it, so a Frame may not outlive the decoded picture. The
    // suite's pictures stay in place until its last test is done.
    const cgtest::DecodedPng* png;
    int left;
    int top;
    int width;
    int height;

    // Coordinates count from the frame's own corner. They are not checked against its size, so x
    // equal to width would read from the next frame.
    Pixel At(int x, int y) const {
        const std::uint8_t* p = png->At(left + x, top + y);
        return Pixel{p[0], p[1], p[2], p[3]};
    }
    // Copies the pixels row by row, which lets frames from different places in a sheet be compared
    // as plain vectors.
    std::vector<Pixel> All() const {
        std::vector<Pixel> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(At(x, y));
        return pixels;
    }
    /// The mean of measure over the opaque pixels (0 when there are none).
    template <class Measure>
    double MeanOverOpaque(Measure measure) const {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = At(x, y);
                // Soft edges and clear surroundings are left out, so the mean describes the solid
                // face and not how much of the frame is covered.
                if (p[3] < 255) continue;
                sum += measure(p);
                ++count;
            }
        return count ? sum / count : 0.0;
    }
    double MeanLuminance() const { return MeanOverOpaque([](const Pixel& p) { return Luminance(p); }); }
    double MeanSaturation() const { return MeanOverOpaque([](const Pixel& p) { return Saturation(p); }); }
};

// Uses the decoded picture's real size. Column 2 of a 1024 pixel sheet with four columns starts at
// 512 and is 256 wide. The division drops a remainder, which the size test rules out.
Frame FrameOf(const cgtest::DecodedPng& png, const Sheet& sheet, int column, int row) {
    const int w = png.width / sheet.columns, h = png.height / sheet.rows;
    return Frame{&png, column * w, row * h, w, h};
}

// The lowest contrast of a text colour with any pixel of a region.
double LeastContrast(const cgtest::DecodedPng& png, int x0, int y0, int x1, int y1, const Pixel& text) {
    // Starts far above the highest possible ratio of 21, so the first pixel replaces it. The
    // region excludes x1 and y1, and an empty one returns this start value.
    double least = 1e9;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = png.At(x, y);
            least = std::min(least, Contrast(Pixel{p[0], p[1], p[2], p[3]}, text));
        }
    return least;
}

}  // namespace

TEST_F(MenuPicturesTest, EveryPictureHasItsControlsSize) {
    std::vector<std::string> expected;
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.file);
        const cgtest::DecodedPng& png = Picture(sheet.file);
        // A picture that failed to decode ends the test here, before its size and frames are
        // looked at.
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.colorType, kPngRgba);
        EXPECT_EQ(png.width, sheet.width);
        EXPECT_EQ(png.height, sheet.height);
        EXPECT_EQ(png.width % sheet.columns, 0) << "no columns left over after the last frame";
        EXPECT_EQ(png.height % sheet.rows, 0);
        std::string file = sheet.file;
        // Turns the table's backslashes into the form in which the files are listed on disk.
        std::replace(file.begin(), file.end(), '\\', '/');
        expected.push_back(file);
    }
    // The comparison is by position, so the names have to be in sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cgtest::FilesBelow(s_Dir->path()), expected) << "these files and nothing else";
}

TEST_F(MenuPicturesTest, BlackCoversTheWholeScreen) {
    const cgtest::DecodedPng& black = Picture("Resource\\UI\\black.pic");
    EXPECT_EQ(black.width, 1024);
    EXPECT_EQ(black.height, 768);
    // ASSERT ends the test at the first wrong pixel. With 786432 pixels, EXPECT could flood the
    // log.
    for (int y = 0; y < black.height; ++y)
        for (int x = 0; x < black.width; ++x) ASSERT_EQ(At(black, x, y), (Pixel{0, 0, 0, 255})) << x << "," << y;
}

TEST_F(MenuPicturesTest, FramesAreClearRoundTheirBorderAndUnlikeEachOther) {
    for (const Sheet& sheet : kSheets) {
        // A single picture has no neighbouring frame and may fill its edges, as the black cover
        // does.
        if (sheet.columns * sheet.rows == 1) continue;
        SCOPED_TRACE(sheet.file);
        const cgtest::DecodedPng& png = Picture(sheet.file);
        std::vector<std::vector<Pixel>> frames;
        for (int row = 0; row < sheet.rows; ++row)
            for (int column = 0; column < sheet.columns; ++column) {
                const Frame f = FrameOf(png, sheet, column, row);
                // The outermost pixels of each side must have alpha 0. Two frames side by side are
                // thus at least two clear columns apart.
                for (int x = 0; x < f.width; ++x) {
                    EXPECT_EQ(f.At(x, 0)[3], 0) << column << "," << row << " top, x " << x;
                    EXPECT_EQ(f.At(x, f.height - 1)[3], 0) << column << "," << row << " bottom, x " << x;
                }
                for (int y = 0; y < f.height; ++y) {
                    EXPECT_EQ(f.At(0, y)[3], 0) << column << "," << row << " left, y " << y;
                    EXPECT_EQ(f.At(f.width - 1, y)[3], 0) << column << "," << row << " right, y " << y;
                }
                // Without this an entirely clear frame would satisfy the border checks.
                EXPECT_EQ(f.At(f.width / 2, f.height / 2)[3], 255) << column << "," << row << " is drawn";
                frames.push_back(f.All());
            }
        // Compares each pair once: a sheet of eight frames gives 28 comparisons. Equal frames
        // would leave two states looking the same.
        for (std::size_t a = 0; a < frames.size(); ++a)
            for (std::size_t b = a + 1; b < frames.size(); ++b) EXPECT_NE(frames[a], frames[b]) << a << " and " << b;
    }
}

// The four-state pictures: normal, hover, pressed, disabled.
struct StateStrip {
    const char* file;
    // The row of the sheet that holds the four states; the scroll arrow sheets have one row per
    // direction.
    int row;
};

const StateStrip kStateStrips[] = {
    {"Resource\\UI\\big_button.pic", 0},   {"Resource\\UI\\LeftArrow.pic", 0},    {"Resource\\UI\\RightArrow.pic", 0},
    {"Resource\\UI\\hScrollArrow.pic", 0}, {"Resource\\UI\\hScrollArrow.pic", 1}, {"Resource\\UI\\ScrollArrow.pic", 0},
    {"Resource\\UI\\ScrollArrow.pic", 1},
};

// The name must be one from kSheets, because the search result is used without checking for the
// end. The comparison is by content, since one side is a std::string.
const Sheet& SheetOf(const std::string& file) {
    return *std::find_if(std::begin(kSheets), std::end(kSheets), [&](const Sheet& s) { return s.file == file; });
}

TEST_F(MenuPicturesTest, StatesShowNormalHoverPressedDisabledInThatOrder) {
    for (const StateStrip& strip : kStateStrips) {
        SCOPED_TRACE(std::string(strip.file) + " row " + std::to_string(strip.row));
        const Sheet& sheet = SheetOf(strip.file);
        const cgtest::DecodedPng& png = Picture(strip.file);
        const Frame normal = FrameOf(png, sheet, 0, strip.row), hover = FrameOf(png, sheet, 1, strip.row);
        const Frame pressed = FrameOf(png, sheet, 2, strip.row), disabled = FrameOf(png, sheet, 3, strip.row);
        // The limits are relative to the normal frame, so they still hold if the artwork gets
        // lighter or darker as a whole. A normal mean of 0.10 asks for more than 0.115 under the
        // mouse and less than 0.09 when pressed.
        EXPECT_GT(hover.MeanLuminance(), normal.MeanLuminance() * 1.15) << "hover lights it up";
        EXPECT_LT(pressed.MeanLuminance(), normal.MeanLuminance() * 0.9) << "pressed sinks it";
        // If an active frame has a mean saturation of 60, the disabled one must stay below 20. The
        // comparison is strict, so a grey active frame fails as well.
        for (const Frame& active : {normal, hover, pressed})
            EXPECT_LT(disabled.MeanSaturation(), active.MeanSaturation() / 3.0) << "disabled is greyed";
    }
}

TEST_F(MenuPicturesTest, BigButtonCaptionsReadInWhiteAndRoseOnEveryState) {
    // The caption lies centred with 16 clear pixels on either side; the mouse
    // turns it rose on any state, disabled included.
    const Sheet& sheet = SheetOf("Resource\\UI\\big_button.pic");
    const cgtest::DecodedPng& png = Picture(sheet.file);
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE("state " + std::to_string(state));
        const Frame f = FrameOf(png, sheet, state, 0);
        // For state 1 this gives x from 272 up to but not including 496, in sheet coordinates.
        const int x0 = f.left + 16, x1 = f.left + f.width - 16;
        // 26 rows around the middle, 19 to 44 in a frame 64 high. The top needs no adding because
        // the sheet has one row.
        const int y0 = f.height / 2 - 13, y1 = f.height / 2 + 13;
        // The contrast below ignores alpha, so the area must be opaque for its colours to be the
        // ones behind the caption.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ASSERT_EQ(At(png, x, y)[3], 255) << x << "," << y;
        EXPECT_GE(LeastContrast(png, x0, y0, x1, y1, kWhite), 4.5);
        // The rose is the harder case. Its luminance is about 0.46, so 4.5 asks for a face no
        // lighter than about 0.06, while white would allow about 0.18.
        EXPECT_GE(LeastContrast(png, x0, y0, x1, y1, kRose), 4.5);
    }
}

// Arrows: the picture, its row, and the way every frame points (x, y).
struct Pointing {
    const char* file;
    int row;
    // A unit step in picture coordinates, where y grows downwards, so dy of -1 points up.
    double dx;
    double dy;
};

const Pointing kPointings[] = {
    {"Resource\\UI\\LeftArrow.pic", 0, -1, 0},    {"Resource\\UI\\RightArrow.pic", 0, 1, 0},
    {"Resource\\UI\\hScrollArrow.pic", 0, -1, 0}, {"Resource\\UI\\hScrollArrow.pic", 1, 1, 0},
    {"Resource\\UI\\ScrollArrow.pic", 0, 0, -1},  {"Resource\\UI\\ScrollArrow.pic", 1, 0, 1},
};

TEST_F(MenuPicturesTest, ArrowsPointTheirWayInEveryState) {
    for (const Pointing& p : kPointings) {
        const Sheet& sheet = SheetOf(p.file);
        const cgtest::DecodedPng& png = Picture(p.file);
        for (int state = 0; state < 4; ++state) {
            SCOPED_TRACE(std::string(p.file) + " row " + std::to_string(p.row) + " state " + std::to_string(state));
            const Frame f = FrameOf(png, sheet, state, p.row);
            // The arrowhead: the light pixels well inside the rim.
            const double cx = f.width / 2.0, cy = f.height / 2.0;
            // Keeps to a circle inside the rim, about 12.3 pixels in a frame of 44 and 6.7 in one
            // of 24, so light rim pixels do not count as arrowhead.
            const double reach = f.width * 0.28;
            std::vector<double> along;
            double sum = 0.0;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    // Measures from the pixel's centre, which keeps the offsets symmetric: in a
                    // frame of 44 they run from -21.5 to 21.5.
                    const double ox = x + 0.5 - cx, oy = y + 0.5 - cy;
                    if (std::hypot(ox, oy) > reach || Luminance(f.At(x, y)) < 0.15) continue;
                    // The position along the arrow's direction, positive ahead. One test thus
                    // serves left, right, up and down.
                    along.push_back(ox * p.dx + oy * p.dy);
                    sum += along.back();
                }
            // More than 96 pixels in a frame of 44 x 44, more than 28 in one of 24 x 24. It also
            // guards the division and the search for the extremes below against an empty list.
            ASSERT_GT(along.size(), static_cast<std::size_t>(f.width * f.height / 20)) << "an arrowhead is drawn";
            // The mean lies nearer the broad base, where more of the pixels are.
            const double middle = sum / along.size();
            const double tip = *std::max_element(along.begin(), along.end()) - middle;
            const double base = middle - *std::min_element(along.begin(), along.end());
            // A plain triangle 9 pixels long has its mean 3 from the base and 6 from the tip, and
            // 6 is more than 4.5. Pointing the other way it gives 3 against 6 and fails.
            EXPECT_GT(tip, base * 1.5) << "the point lies ahead, the broad base behind";
        }
    }
}

TEST_F(MenuPicturesTest, CheckBoxFramesShowTheMarkTheHoverAndTheDisabledBox) {
    const Sheet& sheet = SheetOf("Resource\\UI\\check.pic");
    const cgtest::DecodedPng& png = Picture(sheet.file);
    // Light pixels in the middle of the box: the check mark.
    const auto markPixels = [&](int frame) {
        const Frame f = FrameOf(png, sheet, frame, 0);
        int count = 0;
        // A square of 15 x 15 pixels round the centre, 225 in all. In a frame of 28 it covers 7 to
        // 21 both ways.
        for (int y = f.height / 2 - 7; y <= f.height / 2 + 7; ++y)
            for (int x = f.width / 2 - 7; x <= f.width / 2 + 7; ++x) count += Luminance(f.At(x, y)) > 0.5;
        return count;
    };
    // unchecked, checked, unchecked under the mouse, checked under it, disabled
    const bool checked[] = {false, true, false, true, false};
    // The mark must fill at least 30 of those pixels, and an unchecked or disabled box may not
    // have a single light one.
    for (int frame = 0; frame < 5; ++frame) {
        if (checked[frame])
            EXPECT_GE(markPixels(frame), 30) << "frame " << frame;
        else
            EXPECT_EQ(markPixels(frame), 0) << "frame " << frame;
    }
    // Takes one pixel low on the left of the box. Frames are compared only with the one in the
    // same checked state, so the mark does not affect the result.
    const auto field = [&](int frame) { return Luminance(FrameOf(png, sheet, frame, 0).At(8, 20)); };
    EXPECT_GT(field(2), field(0) * 1.5) << "the mouse lights the box up";
    EXPECT_GT(field(3), field(1) * 1.5);
    // The greyed box is held against each of the other four frames, so it stays distinct from the
    // unchecked box too.
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_LT(FrameOf(png, sheet, 4, 0).MeanSaturation(), FrameOf(png, sheet, frame, 0).MeanSaturation() / 3.0)
            << "the disabled box is greyed, unlike frame " << frame;
}

// Boxes that text is drawn in: the name box and the profile list.
struct Field {
    const char* file;
    int inset;  // the frame lies within this many pixels of the edge
};

TEST_F(MenuPicturesTest, NameBoxAndListAreDarkFieldsInAVisibleFrame) {
    for (const Field& field : {Field{"Resource\\UI\\textbox.pic", 4}, Field{"Resource\\UI\\ListBox.pic", 4}}) {
        SCOPED_TRACE(field.file);
        const cgtest::DecodedPng& png = Picture(field.file);
        const int w = png.width, h = png.height, in = field.inset;
        // Leaves out the frame: for the name box the area is 4 to 235 across and 4 to 31 down. 7
        // is the stricter of the WCAG levels for text.
        EXPECT_GE(LeastContrast(png, in, in, w - in, h - in, kWhite), 7.0) << "white names and typing";
        // Cyan is darker than white, with a luminance of about 0.70, so this is the tighter limit:
        // the field may reach about 0.056, where white would allow 0.10.
        EXPECT_GE(LeastContrast(png, in, in, w - in, h - in, kCyan), 7.0) << "the cyan selection";
        const Pixel inside = At(png, w / 2, h / 2);
        // The middle of each side, two pixels in from the edge; h - 3 mirrors 2. One missing side
        // is enough to fail.
        for (const auto& [x, y] :
             {std::pair{w / 2, 2}, std::pair{w / 2, h - 3}, std::pair{2, h / 2}, std::pair{w - 3, h / 2}}) {
            EXPECT_EQ(At(png, x, y)[3], 255) << x << "," << y;
            // Compared with the centre of the field, so it is the step from frame to field that
            // must be visible, not the frame's own brightness.
            EXPECT_GE(Contrast(At(png, x, y), inside), 3.0) << "the frame shows at " << x << "," << y;
        }
    }
}

TEST_F(MenuPicturesTest, ThumbsStandOutOnTheirTracksAndGreyWhenDisabled) {
    const struct {
        const char* track;
        const char* thumb;
    } bars[] = {{"Resource\\UI\\hbig_scrollbk.pic", "Resource\\UI\\hbig_scroll.pic"},
                {"Resource\\UI\\sml_scrollbk.pic", "Resource\\UI\\sml_scroll.pic"}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.thumb);
        const cgtest::DecodedPng& track = Picture(bar.track);
        const Sheet& sheet = SheetOf(bar.thumb);
        const cgtest::DecodedPng& png = Picture(bar.thumb);
        const Frame normal = FrameOf(png, sheet, 0, 0);
        // The horizontal thumb has its disabled frame below the normal one, the vertical thumb
        // beside it.
        const Frame disabled = sheet.rows == 2 ? FrameOf(png, sheet, 0, 1) : FrameOf(png, sheet, 1, 0);
        // One pixel just off the thumb's centre against one near the track's start: x 44, y 12 on
        // the wide track and x 7, y 120 on the tall one.
        EXPECT_GE(Contrast(normal.At(normal.width / 2 - 2, normal.height / 2 - 2),
                           At(track, 4 + track.width / 8, track.height / 2)),
                  3.0);
        EXPECT_LT(disabled.MeanSaturation(), normal.MeanSaturation() / 3.0);
    }
}

TEST_F(MenuPicturesTest, MainBackgroundIsAPictureThatKeepsTheMenusTextReadable) {
    const cgtest::DecodedPng& png = Picture("Resource\\UI\\MainBk.pic");
    std::vector<std::uint32_t> colours;
    // Every third pixel each way gives 342 * 256 = 87552 samples, enough to count colours without
    // visiting the whole picture.
    for (int y = 0; y < png.height; y += 3)
        for (int x = 0; x < png.width; x += 3) {
            const Pixel p = At(png, x, y);
            ASSERT_EQ(p[3], 255) << x << "," << y;
            // Packs the three channels into one number, so that colours can be sorted and compared
            // as integers.
            colours.push_back(p[0] << 16 | p[1] << 8 | p[2]);
        }
    std::sort(colours.begin(), colours.end());
    // unique removes only neighbouring repeats, which is why the list is sorted first. The
    // distance to its result is the number of different colours.
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 2000) << "not a flat colour";

    // The welcome line (centred in 40 to 340 at y 650), the note at 30, 690
    // and the two links at 65 and 260, y 720, in white or rose.
    const struct { int x0, y0, x1, y1; } lines[] = {{40, 645, 340, 684}, {30, 688, 470, 710}, {60, 716, 470, 754}};
    for (const auto& l : lines) {
        SCOPED_TRACE(std::to_string(l.x0) + "," + std::to_string(l.y0));
        // Takes the worst pixel of each area, so one bright spot behind a text is enough to fail.
        EXPECT_GE(LeastContrast(png, l.x0, l.y0, l.x1, l.y1, kWhite), 7.0);
        // The lower figure is still the stricter demand. A background of luminance 0.10 gives
        // white its 7 but rose only about 3.4; rose needs about 0.06 or darker.
        EXPECT_GE(LeastContrast(png, l.x0, l.y0, l.x1, l.y1, kRose), 4.5);
    }
}

// Stands in a suite of its own name because gtest does not allow TEST and TEST_F in the same
// suite. It needs none of the shared pictures.
TEST(MenuPictures, UnwritableFolderFails) {
    bvtest::TempDir dir;
    // A plain file at the target path means that no folder can be made there, whatever rights the
    // user running the test has.
    bvtest::WriteText(dir.file("blocker"), "a file where the folder should be");
    EXPECT_FALSE(contentgen::WriteMenuPictures(dir.file("blocker")));
}
