// The game's bitmap fonts: for each language (eng, dan) a normal and a big
// font, each a 660-byte ".font" file under "Font\" and its glyph picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

/// The two font kinds of a language: 0 the normal font, 1 the big font (the
/// game's font indices).
enum class FontKind { Normal = 0, Big = 1 };

/// What the game measures a text with: a font's glyph widths in glyph-list
/// order, its space width (glyph 12's width) and its line height.
struct FontMetrics {
    std::vector<int> glyphWidths;
    int spaceWidth = 0;
    int lineHeight = 0;
};

/// The four fonts' metrics as the game sees them, [kind][0 English, 1 Danish].
struct FontSet {
    FontMetrics fonts[2][2];

    /// The width the game measures for one line of text in a language's font:
    /// spaces by the font's space width, characters up to 127 by the English
    /// font of the kind, others by the language's glyph list; -1 when a
    /// character cannot be drawn (a control character, a markup backslash, or
    /// a character outside the language's glyph list).
    int TextWidth(FontKind kind, bool danish, std::u16string_view text) const;
};

/// Renders the fonts and fills their metrics; false with a message on
/// standard error when a face is missing or lacks a glyph.
bool MeasureFonts(FontSet& fonts);

/// Renders the fonts from the DejaVu Sans faces and writes
/// "Font\{normal,big}_{eng,dan}.font" and their pictures into root; false on
/// failure (a missing face file is reported on standard error).
bool WriteFontFiles(const std::string& root);

}  // namespace contentgen
