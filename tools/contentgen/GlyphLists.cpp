// The glyph lists of the two languages.
#include "tools/contentgen/GlyphLists.h"

#include "platform/system/Text.h"
#include "tools/contentgen/ContentWriter.h"

namespace contentgen {

std::u16string EnglishGlyphs() {
    std::u16string glyphs;
    for (char16_t c = u'!'; c <= u'~'; ++c) glyphs += c;
    return glyphs;
}

std::u16string DanishGlyphs() {
    // Danish letters first, then the right single quote at position 12 (the
    // apostrophe of the texts, as wide as a space), the other typographic
    // marks, and the Latin letters and signs of names and prices.
    return u"æøåÆØÅéÉüÜöÖ’‘“”«»–—…äÄáàèêëíóôúçñß§°½€£©×";
}

bool WriteGlyphLists(const std::string& root) {
    return WriteContentFile(root, "eng.lang.code", Utf16LeBytes(platform::ToUtf8(EnglishGlyphs()), true)) &&
           WriteContentFile(root, "dan.lang.code", Utf16LeBytes(platform::ToUtf8(DanishGlyphs()), true));
}

}  // namespace contentgen
