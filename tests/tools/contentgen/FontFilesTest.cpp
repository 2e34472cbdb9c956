// Tests of the generated fonts: the 660-byte ".font" layout, edges that rise
// across the glyph picture and end at its width, white glyphs with alpha,
// line heights shared between a language and its English companion, a
// sensible space width, and the FreeType renderer's failures.
#include "tools/contentgen/FontFiles.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tests/tools/contentgen/ContentTestSupport.h"
#include "tools/contentgen/FontRenderer.h"
#include "tools/contentgen/GlyphLists.h"

namespace {

// 256 bytes of picture name and 101 edges of 4 bytes each: 256 + 404 = 660.
constexpr std::size_t kFontFileSize = 660;
constexpr std::size_t kNameSize = 256;
// A glyph lies between two neighbouring edges, so 101 edges bound at most 100 glyphs.
constexpr int kEdges = 101;

// One font to check: which glyph list it follows, and the range its picture height must fall in,
// both ends included.
struct FontCase {
    const char* file;  // as the game names it
    bool english;
    int minHeight;
    int maxHeight;
};

// Normal about an 18-pixel line, big about 30.
const FontCase kFonts[] = {
    {"Font\\normal_eng.font", true, 16, 21},
    {"Font\\big_eng.font", true, 27, 34},
    {"Font\\normal_dan.font", false, 16, 21},
    {"Font\\big_dan.font", false, 27, 34},
};

// A font file taken apart together with its picture. Left, Right and Width index the edges
// unchecked, so they may be used only once the edges are known to be loaded.
struct LoadedFont {
    std::vector<std::uint8_t> bytes;
    std::string pictureName;
    bool nameTerminated = false;
    bool paddingZero = true;
    std::vector<std::int32_t> edges;
    cgtest::DecodedPng picture;

    // Glyph g covers the columns from edge g up to, but not including, edge g + 1. Glyph 0 starts
    // at column 0 whatever edge 0 holds, so the layout test checks that edge separately.
    int Left(int glyph) const { return glyph == 0 ? 0 : edges[static_cast<std::size_t>(glyph)]; }
    int Right(int glyph) const { return edges[static_cast<std::size_t>(glyph) + 1]; }
    int Width(int glyph) const { return Right(glyph) - Left(glyph); }
};

LoadedFont LoadFont(const std::string& root, const std::string& gamePath) {
    LoadedFont font;
    font.bytes = bvtest::ReadBytes(cgtest::OnDisk(root, gamePath));
    if (font.bytes.size() != kFontFileSize) return font;
    std::size_t i = 0;
    for (; i < kNameSize && font.bytes[i] != 0; ++i) font.pictureName += static_cast<char>(font.bytes[i]);
    font.nameTerminated = i < kNameSize;
    for (; i < kNameSize; ++i) font.paddingZero = font.paddingZero && font.bytes[i] == 0;
    // Edge e stands at byte 256 + 4 * e; the last one, e = 100, takes bytes 656 to 659.
    for (int e = 0; e < kEdges; ++e) font.edges.push_back(cgtest::I32At(font.bytes, kNameSize + 4u * static_cast<std::size_t>(e)));
    font.picture = cgtest::ReadPng(cgtest::OnDisk(root, "Font\\" + font.pictureName));
    return font;
}

// Each test gets its own folder with freshly written fonts, and does not run if writing them
// fails.
class FontFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(contentgen::WriteFontFiles(m_Dir.path())); }

    bvtest::TempDir m_Dir;
};

// The number of glyphs is not read from the font file; it comes from the list the font is meant to
// hold.
int GlyphCount(const FontCase& font) {
    return static_cast<int>((font.english ? contentgen::EnglishGlyphs() : contentgen::DanishGlyphs()).size());
}

}  // namespace

TEST_F(FontFilesTest, FilesHaveTheFixedLayoutAndNameTheirPicture) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.file);
        const LoadedFont font = LoadFont(m_Dir.path(), c.file);
        // Fatal, because edges stays empty for any other size and edges[0] is read below.
        ASSERT_EQ(font.bytes.size(), kFontFileSize);
        EXPECT_TRUE(font.nameTerminated);
        EXPECT_TRUE(font.paddingZero);
        EXPECT_EQ(font.pictureName.find_first_of("/\\"), std::string::npos) << "relative to Font\\";
        ASSERT_TRUE(font.picture.ok) << font.pictureName;
        EXPECT_EQ(font.picture.colorType, 6);
        EXPECT_EQ(font.edges[0], 0);
    }
}

TEST_F(FontFilesTest, EdgesRiseAcrossThePictureAndStopAtItsWidth) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.file);
        const LoadedFont font = LoadFont(m_Dir.path(), c.file);
        ASSERT_TRUE(font.picture.ok);
        const int count = GlyphCount(c);
        // A positive width for every glyph means that each edge lies beyond the one before it.
        for (int g = 0; g < count; ++g) EXPECT_GT(font.Width(g), 0) << "glyph " << g;
        EXPECT_EQ(font.Right(count - 1), font.picture.width) << "the glyphs fill the picture";
        // The glyphs use edges 0 to count, and the rest must repeat the picture width. With 94
        // glyphs those are edges 95 to 100.
        for (int e = count + 1; e < kEdges; ++e)
            EXPECT_EQ(font.edges[static_cast<std::size_t>(e)], font.picture.width) << "unused edge " << e;
    }
}

TEST_F(FontFilesTest, GlyphsAreWhiteWithAlphaAndEveryCellHasInk) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.file);
        const LoadedFont font = LoadFont(m_Dir.path(), c.file);
        ASSERT_TRUE(font.picture.ok);
        for (int g = 0; g < GlyphCount(c); ++g) {
            int solid = 0;
            for (int y = 0; y < font.picture.height; ++y) {
                for (int x = font.Left(g); x < font.Right(g); ++x) {
                    const std::uint8_t* p = font.picture.At(x, y);
                    // The colour of a fully transparent pixel does not show, so only pixels with
                    // some alpha have to be white.
                    if (p[3] == 0) continue;
                    ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "glyph " << g;
                    // Counts pixels more than half opaque, so a cell with nothing but faint edge
                    // pixels does not count as having ink.
                    solid += p[3] > 128;
                }
            }
            EXPECT_GT(solid, 0) << "glyph " << g;
        }
    }
}

TEST_F(FontFilesTest, GlyphsStandInCodeOrder) {
    // Widths tell the ASCII order apart: in code order 'W' is wider than 'i',
    // 'm' wider than 'l', '.' narrower than '@'.
    for (const FontCase& c : kFonts) {
        // A glyph's index is its code minus 33 only in the English list, which starts at '!'. 'W'
        // is 87 and so glyph 54.
        if (!c.english) continue;
        SCOPED_TRACE(c.file);
        const LoadedFont font = LoadFont(m_Dir.path(), c.file);
        ASSERT_EQ(font.edges.size(), static_cast<std::size_t>(kEdges));
        EXPECT_GT(font.Width('W' - 33), font.Width('i' - 33));
        EXPECT_GT(font.Width('m' - 33), font.Width('l' - 33));
        EXPECT_LT(font.Width('.' - 33), font.Width('@' - 33));
    }
}

TEST_F(FontFilesTest, LanguagesShareTheLineHeightOfTheirEnglishCompanion) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.file);
        const LoadedFont font = LoadFont(m_Dir.path(), c.file);
        ASSERT_TRUE(font.picture.ok);
        EXPECT_GE(font.picture.height, c.minHeight);
        EXPECT_LE(font.picture.height, c.maxHeight);
        // The companion: "eng" in place of the three letters before ".font".
        std::string companion = c.file;
        // The last 8 characters are the language's three letters and the five of ".font", so
        // "normal_dan.font" becomes "normal_eng.font". An English font turns into itself and
        // passes trivially.
        companion.replace(companion.size() - 8, 3, "eng");
        const LoadedFont english = LoadFont(m_Dir.path(), companion);
        ASSERT_TRUE(english.picture.ok);
        EXPECT_EQ(font.picture.height, english.picture.height);
    }
}

TEST_F(FontFilesTest, Glyph12IsASensibleSpace) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.file);
        const LoadedFont font = LoadFont(m_Dir.path(), c.file);
        ASSERT_TRUE(font.picture.ok);
        const int space = font.Width(12);
        // Between 20 and 40 percent of the line height, in whole numbers to avoid rounding. At a
        // height of 18 the bounds are 360 and 720, which allows 4 to 7 pixels.
        EXPECT_GE(space * 100, font.picture.height * 20);
        EXPECT_LE(space * 100, font.picture.height * 40);
    }
}

// The folder's path is taken by an ordinary file, so no font can be written below it.
TEST(FontFiles, UnwritableFolderFails) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("blocker"), "a file where the folder should be");
    EXPECT_FALSE(contentgen::WriteFontFiles(dir.file("blocker")));
}

TEST(FontRenderer, MissingOrBrokenFaceFilesAreRefused) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("broken.ttf"), "not a font at all");
    contentgen::FontRenderer font;
    EXPECT_FALSE(font.Open(dir.file("absent.ttf"), 14));
    EXPECT_FALSE(font.Open(dir.file("broken.ttf"), 14));
    contentgen::RenderedGlyph glyph;
    // After two failed attempts to open a face there is nothing to draw from, and Render has to
    // say so by returning false.
    EXPECT_FALSE(font.Render(U'A', glyph));
}

TEST(FontRenderer, RendersCoverageAndRefusesCharactersTheFaceLacks) {
    contentgen::FontRenderer font;
    // Needs this font installed at exactly this path; on a machine without it the test stops here
    // as failed.
    ASSERT_TRUE(font.Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14));
    EXPECT_GT(font.Baseline(), 0);
    EXPECT_GT(font.LineHeight(), font.Baseline());
    contentgen::RenderedGlyph glyph;
    ASSERT_TRUE(font.Render(U'H', glyph));
    EXPECT_GT(glyph.advance, 0);
    EXPECT_GT(glyph.width, 0);
    EXPECT_GT(glyph.rows, 0);
    EXPECT_LE(glyph.top, font.Baseline());
    // One coverage value for each pixel of the glyph's box, with no padding at the row ends.
    EXPECT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.width * glyph.rows));
    EXPECT_FALSE(font.Render(U'\xE000', glyph));  // a private-use character
}
