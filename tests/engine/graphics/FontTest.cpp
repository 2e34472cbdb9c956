// Tests of the bitmap fonts: the ".font" file and its bounded image name, the
// glyph edges and the unscaled space, measuring as drawing without drawing,
// every markup escape and its parameter limits, inline pictures, and the
// English companion of another language's font.
#include "engine/graphics/CFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the callable and hands the exception it threw to the caller. The result is null when
// nothing was thrown, so tests use it to check for both outcomes.
template <class F>
std::unique_ptr<Exception> Thrown(F f) {
    return bvtest::CatchException(f);
}

std::u16string Parameters(const Exception& e) { return bvtest::ParametersOf(e); }

/// Writes a white 32-bit PNG.
void WritePng(const std::string& path, int width, int height) {
    EXPECT_TRUE(bvtest::WriteSolidPng(path, width, height, 0xFFFFFFFFu));
}

/// English glyph i is 2 + i % 4 pixels wide; Danish glyph i is 3 - i % 2.
int EnglishWidth(int glyph) { return 2 + glyph % 4; }
// The widths change from one glyph to the next and differ between the two fonts, so a wrong index
// or the wrong font usually shows up as a wrong width. For example 'A' (glyph 32) is 2 pixels wide
// and 'B' (glyph 33) is 3 in the English font.
int DanishWidth(int glyph) { return 3 - glyph % 2; }
// The left edge of a glyph is the sum of the widths before it, and its right edge is the left edge
// of the next one. In the English font glyph 32 runs from 112 to 114. Edge(100) is the width of
// the whole picture: 25 groups of 2 + 3 + 4 + 5 make 350.
int Edge(int glyph, int (*width)(int)) {
    int x = 0;
    for (int k = 0; k < glyph; ++k) x += width(k);
    return x;
}
// The two heights differ so that a test can tell which font set the height of a line.
constexpr int kEnglishHeight = 10;
constexpr int kDanishHeight = 12;
// The texture is the picture's width rounded up to a power of two, and texture coordinates are
// fractions of that width, not of the picture's.
constexpr float kEnglishTexture = 512.0f;  // 350 pixels wide
constexpr float kDanishTexture = 256.0f;   // 250 pixels wide

/// The 660 bytes of a ".font" file: the image name field, then 101 edges (edges[0] is never read).
std::vector<std::uint8_t> FontBytes(const std::string& imageName, int (*width)(int), bool terminate = true) {
    // The zero fill ends any name shorter than the field. The copy below is capped at 256 bytes so
    // that a long name cannot run into the edges.
    std::vector<std::uint8_t> bytes(CFont::kFileSize, 0);
    std::memcpy(bytes.data(), imageName.data(), std::min<std::size_t>(imageName.size(), 256));
    // Puts a different letter into the last byte of the name field, so a reader that uses that
    // byte gives itself away.
    if (!terminate) bytes[255] = 'b';
    for (int i = 0; i <= 100; ++i) {
        // Edge 0 gets the impossible value 999. If the loader or the drawing code ever used it,
        // glyph 0 would be cut from the wrong place.
        const auto edge = static_cast<std::uint32_t>(i == 0 ? 999 : Edge(i, width));
        // Each edge is written lowest byte first, whatever the host's byte order. 350 is 0x15E and
        // becomes 5E 01 00 00. The last edge ends at 256 + 4 * 101 = 660.
        for (int b = 0; b < 4; ++b) bytes[256 + 4 * i + b] = static_cast<std::uint8_t>(edge >> (8 * b));
    }
    return bytes;
}

// A drawn quad reduced to its top left and bottom right corners in screen pixels, the texture
// coordinates of those corners, and its colour.
struct DrawnQuad {
    float left, top, right, bottom;
    float u0, v0, u1, v1;
    std::uint32_t diffuse;
};

// Gives each test a directory of small fonts and pictures with known widths and a renderer on the
// recording double. Tests load the fonts they need, draw or measure, and read the quads back with
// Draws().
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        bvtest::MakeDirs(m_dir.file("Font"));
        // These hold PNG data under the .pic names that the font files and the markup refer to.
        WritePng(m_dir.file("Font/eng.pic"), Edge(100, &EnglishWidth), kEnglishHeight);
        WritePng(m_dir.file("Font/dan.pic"), Edge(100, &DanishWidth), kDanishHeight);
        WritePng(m_dir.file("pic.pic"), 6, 4);
        // The normal and big fonts share their picture and edges. Only the file names differ,
        // which is enough for the tests that look up a companion by name.
        bvtest::WriteBytes(m_dir.file("Font/normal_eng.font"), FontBytes("eng.pic", &EnglishWidth));
        bvtest::WriteBytes(m_dir.file("Font/big_eng.font"), FontBytes("eng.pic", &EnglishWidth));
        bvtest::WriteBytes(m_dir.file("Font/normal_dan.font"), FontBytes("dan.pic", &DanishWidth));
        bvtest::WriteBytes(m_dir.file("Font/big_dan.font"), FontBytes("dan.pic", &DanishWidth));

        // The double must be installed before the renderer creates its device. TearDown goes the
        // opposite way and removes it only after the renderer has been shut down and destroyed.
        bvtest::InstallRecordingGfx();
        m_lpRenderer = std::make_unique<CRenderer>();
        m_lpRenderer->Init(nullptr, 1024, 768, 32, true);
    }
    void TearDown() override {
        m_lpRenderer->Shutdown();
        m_lpRenderer.reset();
        bvtest::RemoveRecordingGfx();
    }

    /// Loads the Danish glyph list æ ø å.
    void LoadDanishList() {
        // The order of the list gives the glyph positions: æ is 0, ø is 1 and å is 2. Load
        // receives the name without the .code ending that the file has on disk.
        bvtest::WriteBytes(m_dir.file("dan.lang.code"), bvtest::Utf16Le("\xC3\xA6\xC3\xB8\xC3\xA5", true));
        m_charSet.Load(u"dan.lang");
    }

    // Adds the English font on the first call and returns the same one afterwards. Font indexes
    // follow the order of loading, so a test that needs another font at index 0 must add that one
    // first.
    CFont& English() {
        if (m_nEnglish < 0) m_nEnglish = m_lpRenderer->AddFont(u"Font\\normal_eng.font", 12);
        return *m_lpRenderer->GetFont(m_nEnglish);
    }

    TextSize Measure(CFont& font, const std::u16string& text, float scale = 1.0f) {
        return font.MeasureText(nullptr, text.c_str(), scale);
    }

    void ClearCalls() { platform::GfxRecordingSystem::LastDevice()->ClearCalls(); }

    // Turns the recorded draw calls back into quads, in drawing order. Each glyph or inline
    // picture is one call of six vertices, where vertex 0 is the top left corner and vertex 4 the
    // bottom right one.
    static std::vector<DrawnQuad> Draws() {
        std::vector<DrawnQuad> out;
        for (const platform::GfxCall& call :
             platform::GfxRecordingSystem::LastDevice()->CallsNamed("DrawPrimitiveUP")) {
            QuadVertex v[6];
            // A call with fewer than six vertices cannot be a quad, and copying from it would read
            // past its data.
            if (call.vertices.size() < sizeof(v)) continue;
            // The recorded vertices are raw bytes, so they are copied into typed storage instead
            // of being read through a cast pointer.
            std::memcpy(v, call.vertices.data(), sizeof(v));
            // Quads are shifted by half a pixel so that Direct3D 9 maps texels exactly onto
            // pixels. Adding 0.5 takes that shift out again and the tests can compare whole screen
            // positions.
            out.push_back({v[0].x + 0.5f, v[0].y + 0.5f, v[4].x + 0.5f, v[4].y + 0.5f, v[0].u, v[0].v, v[4].u,
                           v[4].v, v[0].diffuse});
        }
        return out;
    }

    // Declared first and therefore destroyed last, so the directory object outlives everything
    // below that was loaded from it.
    bvtest::TempDir m_dir;
    CSpriteManager m_sprites;
    CharSet m_charSet;
    std::unique_ptr<CRenderer> m_lpRenderer;
    // -1 means that English() has not added its font yet.
    int m_nEnglish = -1;
};

}  // namespace

TEST_F(FontTest, LoadReadsTheImageNameAndTheEdges) {
    EXPECT_EQ(m_lpRenderer->AddFont(u"Font\\normal_eng.font", 12), 0);
    CFont& font = *m_lpRenderer->GetFont(0);
    EXPECT_EQ(std::u16string(font.m_szFile), u"Font\\normal_eng.font");
    EXPECT_STREQ(font.m_Header.szImageName, "eng.pic");
    // The value is kept as it was read even though glyph 0 does not use it.
    EXPECT_EQ(font.m_Header.nEdges[0], 999);
    EXPECT_EQ(font.m_Header.nEdges[33], Edge(33, &EnglishWidth));
    EXPECT_EQ(font.m_Header.nEdges[100], 350);
    EXPECT_TRUE(font.IsEnglishFont());
    // The space is as wide as glyph 12, here 2 + 12 % 4 = 2 pixels.
    EXPECT_EQ(font.GetSpaceWidth(), EnglishWidth(12));

    // The header says only eng.pic. The image is registered under the font file's own directory,
    // so the name in a font file is relative to that font.
    const int image = m_lpRenderer->FindImage(u"Font\\eng.pic");
    ASSERT_GE(image, 0);
    EXPECT_EQ(font.m_nImage, image);
    const ImgInfo* info = m_lpRenderer->GetImage(image);
    EXPECT_EQ(info->bFlag, 1);
    EXPECT_NE(info->lpTexture, nullptr);
    // -1 marks an inline picture slot that is still empty, and on the next line a companion font
    // that has not been loaded.
    for (int slot : font.m_nInlineImages) EXPECT_EQ(slot, -1);
    EXPECT_EQ(font.m_nEnglishFont, -1);
}

// Covers a missing file, a file that is too short and bad arguments. Each failure must leave the
// font list as it was.
TEST_F(FontTest, AFontFileThatCannotBeReadIsReported) {
    {
        const auto e = Thrown([&] { m_lpRenderer->AddFont(u"Font\\absent.font", 12); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDescription(), u"Cannot open the font file. It does not exist or cannot be read.");
        EXPECT_EQ(e->GetSource(), u"CFont");
        EXPECT_EQ(Parameters(*e), u"Font File: \"Font\\absent.font\"");
    }
    {
        std::vector<std::uint8_t> bytes = FontBytes("eng.pic", &EnglishWidth);
        // One byte less than the full size, so the last edge is incomplete.
        bytes.resize(659);
        bvtest::WriteBytes(m_dir.file("Font/short.font"), bytes);
        const auto e = Thrown([&] { m_lpRenderer->AddFont(u"Font\\short.font", 12); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDescription(), u"The font file is shorter than 660 bytes.");
    }
    {
        // The file itself is fine here. Only the size of 1 is refused, because the assertion asks
        // for more than 1.
        const auto e = Thrown([&] { m_lpRenderer->AddFont(u"Font\\normal_eng.font", 1); });
        ASSERT_NE(e, nullptr);
        EXPECT_NE(Parameters(*e).find(u"(face != NULL && size > 1)"), std::u16string::npos);
        EXPECT_NE(Thrown([&] { m_lpRenderer->AddFont(nullptr, 12); }), nullptr);
    }
    EXPECT_NE(Thrown([&] { m_lpRenderer->GetFont(0); }), nullptr);  // nothing was added
}

TEST_F(FontTest, AnUnterminatedImageNameIsCutInsideItsField) {
    bvtest::WriteBytes(m_dir.file("Font/long.font"), FontBytes(std::string(256, 'a'), &EnglishWidth, false));
    const auto e = Thrown([&] { m_lpRenderer->AddFont(u"Font\\long.font", 12); });
    // "Font\" and 255 letters exceed the registry's names: refused, never read past the field.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), u"Cannot load image from file. Access denied or file does not exist.");
    const std::u16string parameters = Parameters(*e);
    EXPECT_NE(parameters.find(std::u16string(200, u'a')), std::u16string::npos);
    // The 'b' sits in the last byte of the name field. Its absence from the message shows that the
    // name was cut before that byte.
    EXPECT_EQ(parameters.find(u'b'), std::u16string::npos);
}

// Each row gives a text, a scale and the size it must measure. The width is that of the widest
// line, and the height starts with one line and grows with each line feed.
TEST_F(FontTest, MeasuringLaysTextOutWithTheMarkup) {
    const int a = EnglishWidth(32), b = EnglishWidth(33), space = EnglishWidth(12);
    // A glyph index is the character code minus 33. The backslash is 92, so it is glyph 59 and 2 +
    // 59 % 4 = 5 pixels wide.
    const int backslash = EnglishWidth('\\' - 33);
    struct Case {
        std::u16string text;
        float scale;
        int width, height;
    };
    // Sizes lose their fraction: a height of 10 at scale 0.55 is 5.5 and measures 5. The first
    // line's height follows the scale of the call, not a scale set in the markup. That is why \s2x
    // before AB still measures 10, while a line feed under the same override adds 20 and makes 30.
    const Case cases[] = {
        {u"", 1.0f, 0, 10},
        {u"", 2.0f, 0, 20},
        {u"", 0.55f, 0, 5},
        {u"AB\nC", 1.0f, a + b, 20},
        {u"C\nAB", 1.0f, a + b, 20},
        {u" ", 1.0f, space, 10},
        {u" ", 2.0f, space, 20},  // a space is not scaled
        {u"A B", 1.0f, a + space + b, 10},
        {u"AB", 2.0f, 2 * (a + b), 20},
        {u"\tA\r", 1.0f, a, 10},                   // unsupported characters do not move
        {u"A\u00E9B", 1.0f, a + b, 10},
        {u"A\\h5xB", 1.0f, a + 5 + b, 10},
        {u"A\\h-1xB", 1.0f, a - 1 + b, 10},
        {u"A\\v7xB", 1.0f, a + b, 10},            // a vertical move keeps the measured height
        {u"A\\nB", 1.0f, b, 20},
        {u"A\\n\\nB", 1.0f, b, 30},
        {u"\\s2xAB", 1.0f, 2 * (a + b), 10},
        {u"\\s2xA\\nB", 1.0f, 2 * b, 30},          // the line feed under the override adds 20
        {u"\\s2xA\\sB", 1.0f, 2 * a + b, 10},
        {u"\\s2x \\s", 1.0f, space, 10},
        {u"\\s0.5xAB", 2.0f, a / 2 + b / 2, 20},
        {u"\\cAB", 1.0f, 0, 10},                   // \c reads "AB" as its red parameter and the text ends
        {u"\\qAB", 1.0f, a + b, 10},               // an unknown escape is dropped with its backslash
        {u"\\QAB", 1.0f, a + b, 10},
        {u"\\7AB", 1.0f, a + b, 10},
        {u"A\\\\B", 1.0f, a + backslash, 10},      // "\\" draws one backslash; the second starts \B
        {u"A\\", 1.0f, a, 10},                     // a trailing backslash ends the text
        {u"A\\h5", 1.0f, a + 5, 10},               // a parameter without its 'x' ends at the text's end
        {u"A\\c255x0", 1.0f, a, 10},
        {u"\\hx5xA", 1.0f, a, 10},                 // the first character always belongs to the parameter
        {u"\\h" + std::u16string(48, u'0') + u"7xA", 1.0f, 7 + a, 10},
        {u"\\h" + std::u16string(49, u'0') + u"7xA", 1.0f, a, 10},  // only 49 characters are read
        {u"\\eAB", 1.0f, a + b, 10},               // \e in an English font changes nothing
    };
    CFont& font = English();
    for (const Case& c : cases) {
        TextSize out;
        // The size comes back both as the result and through the pointer, and the two must agree.
        const TextSize size = font.MeasureText(&out, c.text.c_str(), c.scale);
        EXPECT_EQ(size.cx, c.width) << platform::ToUtf8(c.text) << " @" << c.scale;
        EXPECT_EQ(size.cy, c.height) << platform::ToUtf8(c.text) << " @" << c.scale;
        EXPECT_EQ(out.cx, size.cx);
        EXPECT_EQ(out.cy, size.cy);
    }
}

TEST_F(FontTest, MeasuringIsDrawingWithoutTheDraws) {
    // Between them the texts use line feeds of both kinds, a scale override, a move, colours and
    // an inline picture, so a layout step done in only one of the two paths shows up as a
    // difference.
    const std::u16string texts[] = {u"AB\nC", u"\\s2xA\\sB\\h3x\\c1x2x3xC", u"A\\g0x'pic.pic'xB", u"x y\\nz"};
    CFont& font = English();
    for (const std::u16string& text : texts) {
        ClearCalls();
        const TextSize measured = Measure(font, text, 1.5f);
        EXPECT_TRUE(Draws().empty()) << platform::ToUtf8(text);
        TextSize drawn;
        // The text starts away from the origin, so a size that wrongly included the position would
        // not match the measured one.
        font.DrawText(text.c_str(), platform::GfxVector2{30.0f, 40.0f}, 0xFFFFFFFFu, 1.5f, false, &drawn);
        EXPECT_FALSE(Draws().empty());
        EXPECT_EQ(drawn.cx, measured.cx) << platform::ToUtf8(text);
        EXPECT_EQ(drawn.cy, measured.cy) << platform::ToUtf8(text);
    }
}

TEST_F(FontTest, GlyphsAreCutAtTheirEdgesAndPlacedAtThePen) {
    CFont& font = English();
    ClearCalls();
    // The position has a fraction on purpose. Quads are placed on whole pixels, but the pen keeps
    // its fraction: it goes from 100.7 to 102.7 and then to 104.7, which draws at 100, 102 and
    // 104.
    font.DrawText(u"!AB", platform::GfxVector2{100.7f, 50.2f}, 0xFF112233u, 1.0f, false, nullptr);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // Glyph 0 starts at 0 whatever edges[0] says.
    EXPECT_FLOAT_EQ(draws[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(draws[0].u1, Edge(1, &EnglishWidth) / kEnglishTexture);
    EXPECT_FLOAT_EQ(draws[0].left, 100.0f);
    EXPECT_FLOAT_EQ(draws[0].right, 100.0f + EnglishWidth(0));
    EXPECT_FLOAT_EQ(draws[0].top, 50.0f);
    EXPECT_FLOAT_EQ(draws[0].bottom, 60.0f);
    // 'A' is glyph 32; the pen moved by the first glyph's width (100.7 + 2 = 102.7).
    EXPECT_FLOAT_EQ(draws[1].u0, Edge(32, &EnglishWidth) / kEnglishTexture);
    EXPECT_FLOAT_EQ(draws[1].u1, Edge(33, &EnglishWidth) / kEnglishTexture);
    EXPECT_FLOAT_EQ(draws[1].left, 102.0f);
    EXPECT_FLOAT_EQ(draws[1].right, 102.0f + EnglishWidth(32));
    EXPECT_FLOAT_EQ(draws[2].left, 104.0f);
    for (const DrawnQuad& q : draws) EXPECT_EQ(q.diffuse, 0xFF112233u);

    ClearCalls();
    // The scale enlarges the quad from its top left corner: 'B' is 3 by 10 pixels and becomes 6 by
    // 20.
    font.DrawText(u"B", platform::GfxVector2{0.0f, 0.0f}, 0xFFFFFFFFu, 2.0f, false, nullptr);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_FLOAT_EQ(Draws()[0].right, 2.0f * EnglishWidth(33));
    EXPECT_FLOAT_EQ(Draws()[0].bottom, 20.0f);
}

TEST_F(FontTest, ColourEscapesToggleAnOverrideThatKeepsTheAlpha) {
    CFont& font = English();
    ClearCalls();
    // The first \c takes three numbers and starts the override. The next one ends it and takes
    // none, so the C right after it is drawn as text. The third starts a new override.
    font.DrawText(u"A\\c255x128x0xB\\cC\\c256x-1x513xA", platform::GfxVector2{0.0f, 0.0f}, 0x80102030u, 1.0f, false,
                  nullptr);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].diffuse, 0x80102030u);
    EXPECT_EQ(draws[1].diffuse, 0x80FF8000u);
    EXPECT_EQ(draws[2].diffuse, 0x80102030u);  // the second \c restores the call's colour
    // The values 256, -1 and 513 become 0, 255 and 1, which gives 00FF01. The alpha of 80 comes
    // from the call, since the escape has no number for it.
    EXPECT_EQ(draws[3].diffuse, 0x8000FF01u);  // each channel modulo 256
}

TEST_F(FontTest, MovesShiftThePenWithoutScaling) {
    CFont& font = English();
    ClearCalls();
    // The pen goes from 20 past the 2 pixels of 'A' and on by 10, so 'B' starts at 32. The
    // vertical move lifts it from 30 to 25.
    font.DrawText(u"A\\h10x\\v-5xB\\nC", platform::GfxVector2{20.0f, 30.0f}, 0xFFFFFFFFu, 1.0f, false, nullptr);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[1].left, 20.0f + EnglishWidth(32) + 10.0f);
    EXPECT_FLOAT_EQ(draws[1].top, 25.0f);
    EXPECT_FLOAT_EQ(draws[2].left, 20.0f);  // a line feed returns to the start of the line
    // The vertical move is still in effect after the line feed: the next line starts at 25 + 10 =
    // 35, not at 40.
    EXPECT_FLOAT_EQ(draws[2].top, 35.0f);
}

TEST_F(FontTest, InlinePicturesAreCentredOnTheLineAndKeptBySlot) {
    CFont& font = English();
    ClearCalls();
    TextSize size;
    font.DrawText(u"A\\g3x'pic.pic'xB", platform::GfxVector2{100.0f, 50.0f}, 0x80FFFFFFu, 2.0f, false, &size);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    const int a = 2 * EnglishWidth(32);
    // At its natural size, centred on this font's image height, with the colour's alpha.
    EXPECT_FLOAT_EQ(draws[1].left, 100.0f + a);
    // The picture is 4 pixels high and the font image 10, so it starts (10 - 4) / 2 = 3 pixels
    // down. The scale of 2 plays no part in this; with a scaled line height it would start 8
    // pixels down.
    EXPECT_FLOAT_EQ(draws[1].top, 53.0f);
    EXPECT_FLOAT_EQ(draws[1].right, 100.0f + a + 6);
    EXPECT_FLOAT_EQ(draws[1].bottom, 57.0f);
    EXPECT_EQ(draws[1].diffuse, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(draws[2].left, 100.0f + a + 6);
    // The letters are scaled and the picture is not: 4 + 6 + 6 = 16 pixels.
    EXPECT_EQ(size.cx, a + 6 + 2 * EnglishWidth(33));
    const int picture = m_lpRenderer->FindImage(u"pic.pic");
    ASSERT_GE(picture, 0);
    EXPECT_EQ(font.m_nInlineImages[3], picture);

    // The slot keeps its first picture, whatever name a later escape gives.
    const int images = m_lpRenderer->GetImageCount();
    // No file called other.pic was written. The measurement still works because the slot is
    // already filled and the new name is not opened.
    EXPECT_EQ(Measure(font, u"\\g3x'other.pic'x").cx, 6);
    EXPECT_EQ(m_lpRenderer->GetImageCount(), images);

    // Measuring registers a new slot's picture but draws nothing.
    ClearCalls();
    EXPECT_EQ(Measure(font, u"\\g9x'pic.pic'x").cx, 6);
    // A second slot with the same picture gets the same image index, so the picture is not
    // registered twice.
    EXPECT_EQ(font.m_nInlineImages[9], picture);
    EXPECT_TRUE(Draws().empty());
}

// A refused escape is skipped quietly and the text goes on after it, which is why each row
// measures just 'A' and 'B'.
TEST_F(FontTest, InlinePicturesOutsideTheSlotsOrTheContentAreIgnored) {
    CFont& font = English();
    const int a = EnglishWidth(32), b = EnglishWidth(33);
    // Slots 100 and -1 are out of range. The other rows have a valid slot but a name that goes up
    // a directory, is absolute, names a drive or is empty. The name sub/../pic.pic would lead back
    // to an existing file and is refused all the same.
    const std::u16string texts[] = {
        u"A\\g100x'missing.pic'xB", u"A\\g-1x'missing.pic'xB", u"A\\g4x'..\\pic.pic'xB", u"A\\g5x'sub/../pic.pic'xB",
        u"A\\g6x'/tmp/pic.pic'xB",  u"A\\g7x'\\pic.pic'xB",    u"A\\g8x'C:pic.pic'xB",  u"A\\g2x''xB",
    };
    for (const std::u16string& text : texts) {
        TextSize size;
        // Opening missing.pic would throw, so the absence of an exception shows that the slot
        // number is checked before the picture is loaded.
        ASSERT_EQ(Thrown([&] { size = Measure(font, text); }), nullptr) << platform::ToUtf8(text);
        EXPECT_EQ(size.cx, a + b) << platform::ToUtf8(text);
    }
    for (int slot : font.m_nInlineImages) EXPECT_EQ(slot, -1);
}

// Mistakes in the syntax are treated differently from a refused name: they raise an exception that
// carries the text of the failed condition. The rows leave out the opening quote, the closing
// quote and the final x, and the last one has another letter in place of the x.
TEST_F(FontTest, AMalformedPictureNameFailsItsAssertion) {
    CFont& font = English();
    const struct {
        const char16_t* text;
        const char16_t* assertion;
    } cases[] = {
        {u"\\g1xpic.pic'x", u"text[index] == _T('\\\\'')"},
        {u"\\g1x'pic.pic", u"text[index] == _T('\\\\'')"},
        {u"\\g1x'pic.pic'", u"text[index] == _T('x')"},
        {u"\\g1x'pic.pic'y", u"text[index] == _T('x')"},
    };
    for (const auto& c : cases) {
        const auto e = Thrown([&] { Measure(font, c.text); });
        ASSERT_NE(e, nullptr) << platform::ToUtf8(c.text);
        EXPECT_NE(Parameters(*e).find(c.assertion), std::u16string::npos) << platform::ToUtf8(Parameters(*e));
    }
}

TEST_F(FontTest, ADanishFontDrawsAsciiFromItsEnglishCompanionLoadedOnFirstUse) {
    LoadDanishList();
    ASSERT_EQ(m_lpRenderer->AddFont(u"Font\\normal_dan.font", 12), 0);
    CFont& danish = *m_lpRenderer->GetFont(0);
    EXPECT_FALSE(danish.IsEnglishFont());
    // The font has its own height of 12, so an empty text can be measured alone. The next line
    // shows that no second font was added for it.
    EXPECT_EQ(Measure(danish, u"").cy, kDanishHeight);  // an empty text needs no companion
    EXPECT_NE(Thrown([&] { m_lpRenderer->GetFont(1); }), nullptr);

    ClearCalls();
    // The three characters take three paths: 'A' is not in the Danish list and comes from the
    // companion, 'ø' is in the list, and 'é' is in neither the list nor ASCII and is skipped.
    danish.DrawText(u"A\u00F8\u00E9", platform::GfxVector2{0.0f, 0.0f}, 0xFFFFFFFFu, 1.0f, false, nullptr);
    ASSERT_EQ(danish.m_nEnglishFont, 1);
    EXPECT_EQ(std::u16string(m_lpRenderer->GetFont(1)->m_szFile), u"Font\\normal_eng.font");
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);  // 'é' is not in the list
    // 'A' from the companion as glyph 32 ('A' - 33), at this font's height.
    EXPECT_FLOAT_EQ(draws[0].u0, Edge(32, &EnglishWidth) / kEnglishTexture);
    EXPECT_FLOAT_EQ(draws[0].u1, Edge(33, &EnglishWidth) / kEnglishTexture);
    // The companion's picture is only 10 pixels high, but the glyph is drawn 12 high so that both
    // fonts share one line height.
    EXPECT_FLOAT_EQ(draws[0].bottom, static_cast<float>(kDanishHeight));
    // 'ø' from the Danish font at its place in the glyph list.
    EXPECT_FLOAT_EQ(draws[1].u0, Edge(1, &DanishWidth) / kDanishTexture);
    EXPECT_FLOAT_EQ(draws[1].u1, Edge(2, &DanishWidth) / kDanishTexture);
    EXPECT_FLOAT_EQ(draws[1].left, static_cast<float>(EnglishWidth(32)));

    // The companion is loaded once.
    Measure(danish, u"AB");
    EXPECT_NE(Thrown([&] { m_lpRenderer->GetFont(2); }), nullptr);
    // The space width stays the Danish font's own.
    EXPECT_EQ(Measure(danish, u" ").cx, DanishWidth(12));
}

TEST_F(FontTest, TheCompanionTakesEngInPlaceOfTheThreeLettersBeforeTheEnding) {
    LoadDanishList();
    const int big = m_lpRenderer->AddFont(u"Font\\big_dan.font", 12);
    m_lpRenderer->GetFont(big)->SetForceEnglish(false);  // loads the companion even when switching off
    EXPECT_EQ(std::u16string(m_lpRenderer->GetFont(m_lpRenderer->GetFont(big)->m_nEnglishFont)->m_szFile),
              u"Font\\big_eng.font");

    // The file must go before the normal Danish font first needs it. The big font has its own
    // companion, so nothing has loaded this one so far.
    std::remove(m_dir.file("Font/normal_eng.font").c_str());
    const int normal = m_lpRenderer->AddFont(u"Font\\normal_dan.font", 12);
    // Adding the Danish font works without its companion. The error comes only when the first
    // ASCII character is measured, and it names the English file.
    const auto e = Thrown([&] { Measure(*m_lpRenderer->GetFont(normal), u"A"); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Parameters(*e), u"Font File: \"Font\\normal_eng.font\"");
}

TEST_F(FontTest, ForcingEnglishDrawsEveryCharacterFromTheCompanionUntilTheCallEnds) {
    LoadDanishList();
    m_lpRenderer->AddFont(u"Font\\normal_dan.font", 12);
    CFont& danish = *m_lpRenderer->GetFont(0);
    const int oslash = DanishWidth(1);
    // Forced to English, 'ø' would be glyph 0xF8 - 33 = 215: past the 100 glyphs, skipped.
    EXPECT_EQ(Measure(danish, u"\\e\u00F8").cx, 0);
    // The flag is not cleared when a call ends, only when the next one begins, so it can still be
    // seen here.
    EXPECT_TRUE(danish.m_bForceEnglish);
    EXPECT_EQ(Measure(danish, u"\u00F8").cx, oslash);  // reset at the start of the next call ...
    EXPECT_FALSE(danish.m_bForceEnglish);
    EXPECT_EQ(Measure(danish, u"\\e\\e\u00F8").cx, oslash);  // ... and toggled back by a second \e

    ClearCalls();
    // 'æ' is 0xE6 and would be glyph 230 - 33 = 197, which is past the last glyph, so nothing is
    // drawn.
    danish.DrawText(u"\\e\u00E6", platform::GfxVector2{0.0f, 0.0f}, 0xFFFFFFFFu, 1.0f, false, nullptr);
    EXPECT_TRUE(Draws().empty());

    // An English font ignores the switch.
    CFont& english = English();
    // The call neither sets the flag nor loads a companion, because the font is already the
    // English one.
    english.SetForceEnglish(true);
    EXPECT_FALSE(english.m_bForceEnglish);
    EXPECT_EQ(english.m_nEnglishFont, -1);
}

TEST_F(FontTest, GlyphPositionsPastTheHundredEdgesAreSkipped) {
    // A glyph list of 105 characters from U+0100.
    std::u16string list;
    // With 105 characters the list is longer than the 100 glyphs a font file can describe.
    for (char16_t c = 0x100; c < 0x100 + 105; ++c) list.push_back(c);
    // FF FE is the byte order mark of little-endian UTF-16, so the low byte of each character is
    // written first below.
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t c : list) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bvtest::WriteBytes(m_dir.file("wide.lang.code"), bytes);
    m_charSet.Load(u"wide.lang");
    m_lpRenderer->AddFont(u"Font\\normal_dan.font", 12);
    CFont& danish = *m_lpRenderer->GetFont(0);
    // Position 99 is the last one with both edges, 99 and 100. Position 100 would need an edge 101
    // that the file does not have, so it takes no width even though the list names the character.
    EXPECT_EQ(Measure(danish, std::u16string(1, list[99])).cx, DanishWidth(99));
    EXPECT_EQ(Measure(danish, std::u16string(1, list[100])).cx, 0);
    EXPECT_EQ(Measure(danish, std::u16string(1, list[104])).cx, 0);
}

TEST_F(FontTest, EdgesAndMarkupNearTheLimitsAreHeldAndDrawnWithoutOverflow) {
    // Edges beyond the int range's ends are held at the picture's sides (0
    // and 350); edge 0 is never read and stays as it is.
    std::vector<std::uint8_t> bytes = FontBytes("eng.pic", &EnglishWidth);
    // Overwrites one edge in the prepared bytes, in the same byte order that FontBytes uses.
    const auto setEdge = [&](int i, std::uint32_t value) {
        for (int b = 0; b < 4; ++b) bytes[256 + 4 * i + b] = static_cast<std::uint8_t>(value >> (8 * b));
    };
    setEdge(0, 0x80000000u);
    setEdge(32, 0x80000000u);  // 'A' from INT_MIN ...
    setEdge(33, 0x7FFFFFFFu);  // ... to INT_MAX
    setEdge(34, 351);
    bvtest::WriteBytes(m_dir.file("Font/wild_eng.font"), bytes);
    CFont& font = *m_lpRenderer->GetFont(m_lpRenderer->AddFont(u"Font\\wild_eng.font", 12));
    EXPECT_EQ(font.m_Header.nEdges[0], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(font.m_Header.nEdges[32], 0);
    EXPECT_EQ(font.m_Header.nEdges[33], 350);
    EXPECT_EQ(font.m_Header.nEdges[34], 350);
    // After the limits are applied 'A' runs from 0 to 350, so it covers the whole picture.
    EXPECT_EQ(Measure(font, u"A").cx, 350);

    // Scales beyond +-1000 are held there; pen moves to the int range's ends
    // are drawn off the screen.
    const int a = EnglishWidth(32);
    // 'A' is 2 pixels wide, so the largest scale gives 2000. Two moves by the largest int together
    // with two letters stay at that largest value instead of wrapping round. A pen that ends left
    // of its start measures 0, not a negative width.
    const struct {
        std::u16string text;
        int width;
    } cases[] = {
        {u"\\s1e300xA", 1000 * a},
        {u"\\s-1e300xA", 0},  // drawn leftwards: the pen ends before its start
        {u"\\s1e39xA", 1000 * a},  // beyond the float range
        {u"\\s1e300x\\nA", 1000 * a},
        {u"\\h2147483647xA\\h2147483647xA", std::numeric_limits<std::int32_t>::max()},
        {u"\\h-2147483648xA\\v-2147483648xA\\v-2147483648xA", 0},
    };
    CFont& english = English();
    for (const auto& c : cases) {
        EXPECT_EQ(Measure(english, c.text).cx, c.width) << platform::ToUtf8(c.text);
        ClearCalls();
        english.DrawText(c.text.c_str(), platform::GfxVector2{10.0f, 10.0f}, 0xFFFFFFFFu, 1.0f, false, nullptr);
        // Only an upper limit is checked. The last text holds three letters, so at least one of
        // them has to be left out.
        EXPECT_LE(Draws().size(), 2u);
    }
}

TEST_F(FontTest, TheRendererDrawsTextWithAFontByIndex) {
    // Called only to add the font, which becomes index 0.
    English();
    ClearCalls();
    // A null text is allowed and draws nothing.
    m_lpRenderer->DrawText(0, nullptr, platform::GfxVector2{0.0f, 0.0f}, 0xFFFFFFFFu, 1.0f);
    EXPECT_TRUE(Draws().empty());
    m_lpRenderer->DrawText(0, u"AB", platform::GfxVector2{5.0f, 6.0f}, 0xFF00FF00u, 1.0f);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_FLOAT_EQ(Draws()[0].left, 5.0f);
    EXPECT_EQ(Draws()[0].diffuse, 0xFF00FF00u);
    // 1 is just past the single font and -1 is below the range. Both fail the same assertion.
    for (int bad : {1, -1}) {
        const auto e = Thrown([&] { m_lpRenderer->DrawText(bad, u"A", platform::GfxVector2{0, 0}, 0, 1.0f); });
        ASSERT_NE(e, nullptr) << bad;
        EXPECT_NE(Parameters(*e).find(u"font < (int)m_FontList.size()"), std::u16string::npos);
    }
}

// Works on the demo content instead of the small fonts from SetUp, so it checks that the shipped
// lists, edges and pictures fit together.
TEST_F(FontTest, TheDemoContentFontsDrawEveryGlyphOfTheirLists) {
    // Font names are relative, so changing the current directory makes the names below refer to
    // the demo content. Without it the rest of the test would have nothing useful to check, hence
    // the assertion.
    ASSERT_TRUE(platform::SetCurrentDirectory(platform::FromUtf8(BV_BIN_DIR)));
    const struct {
        const char16_t* language;
        const char16_t* normal;
        const char16_t* big;
    } languages[] = {{u"eng.lang", u"Font\\normal_eng.font", u"Font\\big_eng.font"},
                     {u"dan.lang", u"Font\\normal_dan.font", u"Font\\big_dan.font"}};
    for (const auto& language : languages) {
        m_charSet.Load(language.language);
        // If no glyph list had been loaded, the loop below would not be testing the characters of
        // this language.
        ASSERT_FALSE(m_charSet.IsAsciiMode()) << platform::ToUtf8(language.language);
        const int normal = m_lpRenderer->AddFont(language.normal, 12);
        const int big = m_lpRenderer->AddFont(language.big, 12);
        for (int index : {normal, big}) {
            CFont& font = *m_lpRenderer->GetFont(index);
            const int height = m_lpRenderer->GetImage(font.m_nImage)->nHeight;
            EXPECT_GT(height, 0);
            EXPECT_GT(font.GetSpaceWidth(), 0);
            // An empty text is one line high, so it must match the height of the font's own
            // picture.
            EXPECT_EQ(Measure(font, u"").cy, height);
            EXPECT_GT(Measure(font, u"Hello, World!").cx, 0);
            // Every character the list names is drawn with some width (a backslash is written twice).
            for (char16_t ch = 33; ch < 0x2200; ++ch) {
                if (!m_charSet.IsSupported(ch)) continue;
                // A single backslash would begin an escape, end the text and measure 0, so it is
                // doubled to be drawn.
                const std::u16string text(ch == u'\\' ? 2 : 1, ch);
                EXPECT_GT(Measure(font, text).cx, 0)
                    << platform::ToUtf8(font.m_szFile) << " " << static_cast<int>(ch);
            }
        }
    }
}
