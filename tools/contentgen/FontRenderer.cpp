// Rendering glyphs through FreeType with light (vertical-only) hinting, which
// keeps the shapes true and the stems sharp at small sizes.
#include "tools/contentgen/FontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdio>

namespace contentgen {

// Owns the FreeType handles for one opened font. The face goes before the library, because closing
// the library also frees its faces and would leave the face pointer dangling. The null checks let
// a half-opened object be destroyed.
struct FontRenderer::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontRenderer::FontRenderer() : m_lpLibrary(std::make_unique<Library>()) {}

// Defined here, where Library is complete, because unique_ptr needs the full type to delete it.
FontRenderer::~FontRenderer() = default;

bool FontRenderer::Open(const std::string& fontFile, int pixelSize) {
    // A fresh Library releases any earlier face, so Open can be called again. Until a face loads,
    // its pointer is null and Render returns false.
    m_lpLibrary = std::make_unique<Library>();
    if (FT_Init_FreeType(&m_lpLibrary->library) != 0) {
        std::fprintf(stderr, "cannot start FreeType\n");
        return false;
    }
    if (FT_New_Face(m_lpLibrary->library, fontFile.c_str(), 0, &m_lpLibrary->face) != 0) {
        std::fprintf(stderr, "cannot open the font %s (is fonts-dejavu-core installed?)\n", fontFile.c_str());
        return false;
    }
    if (FT_Set_Pixel_Sizes(m_lpLibrary->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        std::fprintf(stderr, "the font %s has no size %d\n", fontFile.c_str(), pixelSize);
        return false;
    }
    // FreeType gives these in 64ths of a pixel, so adding 63 before the shift rounds up. An
    // ascender of 1190 becomes 19 and a descender of -302 becomes 5: baseline 19, line height 24.
    const FT_Size_Metrics& metrics = m_lpLibrary->face->size->metrics;
    const long ascender = (metrics.ascender + 63) >> 6;
    const long descender = (-metrics.descender + 63) >> 6;
    m_nBaseline = static_cast<int>(ascender);
    m_nLineHeight = static_cast<int>(ascender + descender);
    return true;
}

bool FontRenderer::Render(char32_t character, RenderedGlyph& glyph) const {
    FT_Face face = m_lpLibrary->face;
    if (!face) return false;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the face's missing-glyph box, which must not pass for a real character.
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space has no rows and passes, giving empty coverage but a valid advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0) return false;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
    for (int y = 0; y < glyph.rows; ++y) {
        // Rows lie pitch bytes apart, which can exceed the width; the copy drops that padding.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width) +
                           static_cast<std::size_t>(x)] = row[x];
    }
    return true;
}

}  // namespace contentgen
