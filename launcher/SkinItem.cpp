// The item type keywords of console.ini.
#include "launcher/SkinItem.h"

#include <string_view>

namespace {

// Turns a type keyword into its kind by comparing it with five fixed words; only A to Z are
// folded, so the result does not depend on the locale.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

SkinItemKind GetSkinItemKind(const char16_t* type) {
    // A null type becomes an empty view, whose length matches none of the words, so it ends as
    // Other like an unknown keyword.
    const std::u16string_view keyword = type != nullptr ? std::u16string_view(type) : std::u16string_view();
    if (EqualsAsciiNoCase(keyword, u"File")) return SkinItemKind::File;
    if (EqualsAsciiNoCase(keyword, u"Run")) return SkinItemKind::Run;
    if (EqualsAsciiNoCase(keyword, u"Exit")) return SkinItemKind::Exit;
    if (EqualsAsciiNoCase(keyword, u"Lang")) return SkinItemKind::Lang;
    if (EqualsAsciiNoCase(keyword, u"Img")) return SkinItemKind::Img;
    return SkinItemKind::Other;
}
