// Rendering single glyphs of a TrueType font at one pixel size, through
// FreeType: coverage bitmaps with their placement and advance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace contentgen {

/// One rendered glyph: an 8-bit coverage bitmap (rows from the top) and
/// where it stands relative to the pen on the baseline.
struct RenderedGlyph {
    int advance = 0;  // pen movement in whole pixels
    int left = 0;     // bitmap's left edge, right of the pen
    int top = 0;      // bitmap's top row, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // width * rows bytes
};

/// A font face opened at one pixel size.
class FontRenderer {
public:
    FontRenderer();
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    /// Opens a font file at a pixel size (the em height); false with a
    /// message on standard error when the file cannot be used.
    bool Open(const std::string& fontFile, int pixelSize);

    /// Pixels from the top of a line to its baseline, and the whole line's
    /// height (ascender plus descender), both rounded outwards.
    int Baseline() const { return m_nBaseline; }
    int LineHeight() const { return m_nLineHeight; }

    /// Renders a character; false when the face has no glyph for it or
    /// rendering fails.
    bool Render(char32_t character, RenderedGlyph& glyph) const;

private:
    struct Library;
    std::unique_ptr<Library> m_lpLibrary;
    int m_nBaseline = 0;
    int m_nLineHeight = 0;
};

}  // namespace contentgen
