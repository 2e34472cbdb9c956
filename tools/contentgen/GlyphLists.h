// The glyph lists "<language file>.code": the characters of a language's own
// font pictures, in glyph order, as UTF-16LE text after a byte-order mark.
#pragma once

#include <string>

namespace contentgen {

/// The English fonts' glyphs: the printable ASCII characters '!' to '~' in
/// code order, the same order the game uses without a list.
std::u16string EnglishGlyphs();

/// The Danish fonts' own glyphs: only characters above 127 (the game draws
/// every character up to 127 with the English fonts). Glyph 12's width is a
/// font's space width, so glyph 12 is a character about as wide as a space.
std::u16string DanishGlyphs();

/// Writes "eng.lang.code" and "dan.lang.code" into root; false on failure.
bool WriteGlyphLists(const std::string& root);

}  // namespace contentgen
