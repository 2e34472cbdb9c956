// The game's bitmap fonts: for each language (eng, dan) a normal and a big
// font, each a 660-byte ".font" file under "Font\" and its glyph picture.
#pragma once

#include <string>

namespace contentgen {

/// Renders the fonts from the DejaVu Sans faces and writes
/// "Font\{normal,big}_{eng,dan}.font" and their pictures into root; false on
/// failure (a missing face file is reported on standard error).
bool WriteFontFiles(const std::string& root);

}  // namespace contentgen
