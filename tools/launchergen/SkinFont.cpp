// FreeType text for the skin's pictures.
#include "tools/launchergen/SkinFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tools/draw/Drawing.h"

namespace launchergen {

// Opens one font face through FreeType, measures text with it and paints text into a drawing.
// Measure and Draw both walk the code points from Decode, loading each glyph into the face's
// single glyph slot, so a glyph must be used before the next is loaded. DrawCentred turns a centre
// point into a corner and hands over to Draw. This struct owns the FreeType handles that all of
// them share.
struct SkinFont::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face goes first because closing the library also destroys the faces it still holds. The
    // null checks cover a SkinFont constructor that threw halfway.
    ~Library() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

namespace {

/// The code points of a UTF-8 text (malformed bytes become U+FFFD).
std::vector<char32_t> Decode(std::string_view utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // The offending byte is not consumed, so it is decoded afresh: C3 41 gives U+FFFD and
            // then 'A'.
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        out.push_back(cp);
    }
    return out;
}

}  // namespace

// If a step throws, ~SkinFont does not run, but the finished m_lpLibrary member is still destroyed
// and releases whatever was opened.
SkinFont::SkinFont(const std::string& path, int pixelSize) : m_lpLibrary(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&m_lpLibrary->library) != 0) {
        throw std::runtime_error("FreeType cannot start");
    }
    if (FT_New_Face(m_lpLibrary->library, path.c_str(), 0, &m_lpLibrary->face) != 0 ||
        FT_Set_Pixel_Sizes(m_lpLibrary->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        throw std::runtime_error("cannot open the font " + path);
    }
}

// Defined here because unique_ptr needs the complete Library type to delete it.
SkinFont::~SkinFont() = default;

int SkinFont::Measure(std::string_view utf8) const {
    long width = 0;
    for (char32_t cp : Decode(utf8)) {
        // Advances are in 1/64 pixel. They are summed before the shift so fractions add up: three
        // of 480 (7.5 pixels) make 22, not 21.
        if (FT_Load_Char(m_lpLibrary->face, cp, FT_LOAD_DEFAULT) == 0) width += m_lpLibrary->face->glyph->advance.x;
    }
    return static_cast<int>(width >> 6);
}

int SkinFont::Ascent() const { return static_cast<int>(m_lpLibrary->face->size->metrics.ascender >> 6); }

int SkinFont::LineHeight() const { return static_cast<int>(m_lpLibrary->face->size->metrics.height >> 6); }

void SkinFont::Draw(draw::Drawing& drawing, std::string_view utf8, int x, int y, const draw::Colour& colour) const {
    FT_Face face = m_lpLibrary->face;
    // The pen keeps 1/64 pixel precision and is cut to whole pixels only when a glyph is placed.
    long penX = static_cast<long>(x) << 6;
    const int baseline = y + Ascent();
    std::vector<std::uint8_t> coverage;
    for (char32_t cp : Decode(utf8)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        coverage.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        // Bitmap rows lie pitch bytes apart, which can exceed the width, so they are packed
        // tightly for PaintCoverage.
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < width; ++col)
                coverage[static_cast<std::size_t>(row * width + col)] = bitmap.buffer[row * bitmap.pitch + col];
        // bitmap_top counts upwards from the baseline, hence the subtraction: baseline 30 and top
        // 14 put the first row at 16.
        drawing.PaintCoverage(coverage, width, rows, static_cast<int>(penX >> 6) + glyph->bitmap_left,
                              baseline - glyph->bitmap_top, colour);
        penX += glyph->advance.x;
    }
}

void SkinFont::DrawCentred(draw::Drawing& drawing, std::string_view utf8, double cx, double cy,
                           const draw::Colour& colour) const {
    // Capitals reach about 0.73 of the em above the baseline in this family.
    const double capHeight = m_lpLibrary->face->size->metrics.y_ppem * 0.73;
    const int x = static_cast<int>(std::lround(cx - Measure(utf8) / 2.0));
    // With 20 pixels per em the capitals are 14.6 high, so cy = 50 puts the baseline at 57. Draw
    // adds Ascent() again, which is why it is subtracted below.
    const int baseline = static_cast<int>(std::lround(cy + capHeight / 2.0));
    Draw(drawing, utf8, x, baseline - Ascent(), colour);
}

}  // namespace launchergen
