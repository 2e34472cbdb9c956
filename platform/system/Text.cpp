// Text helpers: UTF-8 and Windows-1252 conversions, case folding and
// comparison, and the text-to-number conversions of the C library, written for
// 16-bit units so that nothing depends on the width of wchar_t.
#include "platform/system/Text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks the length from the size of cp, then spreads its bits in groups of six behind the lead
// byte. U+20AC takes three bytes: E2 (top bits 2), 82 and AC. The caller must have replaced lone
// surrogates already, as they would be encoded here like any other value.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Subtracting 0x10000 leaves 20 bits, ten for each half. U+1F600 becomes 0xF600, which
        // gives D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Characters of the bytes 0x80..0x9F in Windows-1252. The five bytes the code
// page leaves unassigned map to the C1 control of the same number.
constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The range from tab to carriage return also covers line feed, vertical tab and form feed, the
// same set as isspace in the "C" locale.
bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls to the replacement branch.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The reverse of AppendUtf16: D83D DE00 gives 0x3D << 10 plus 0x200, which is 0xF600,
            // and with 0x10000 added U+1F600.
            char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // The low half is already used; without this step it would come round again as an
            // unpaired surrogate.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    // Each maximal ill-formed subsequence becomes one U+FFFD: a lead byte and
    // the continuation bytes that could still have completed it.
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int need;
        char32_t cp;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // C0 and C1 are left out because they could only start overlong forms of values below
        // 0x80.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1; cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2; cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;       // no overlong forms
            if (b0 == 0xED) hi = 0x9F;       // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3; cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;       // no overlong forms
            if (b0 == 0xF4) hi = 0x8F;       // nothing above U+10FFFF
        } else {
            // Reached by a continuation byte without a lead, by C0 and C1, and by F5 to FF. Each
            // such byte gives its own U+FFFD.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n) { ok = false; break; }
            const unsigned char b = static_cast<unsigned char>(text[j]);
            // Only the second byte has a narrowed range; the later ones may be any continuation
            // byte.
            const unsigned char l = (k == 0) ? lo : 0x80;
            const unsigned char h = (k == 0) ? hi : 0xBF;
            if (b < l || b > h) { ok = false; break; }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok) {
            AppendUtf16(out, cp);
        } else {
            out.push_back(static_cast<char16_t>(kReplacement));
        }
        // j stands on the first byte that did not fit, which is then read afresh as a possible
        // lead. E2 82 41 therefore gives one U+FFFD followed by 'A', and the letter is not
        // swallowed. As j is at least i + 1, the loop moves on even after a failure.
        i = j;
    }
    return out;
}

std::u16string FromAnsi(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // char may be signed, so without the cast bytes from 0x80 up could turn negative and miss
        // the range test below.
        const unsigned char b = static_cast<unsigned char>(ch);
        out.push_back((b >= 0x80 && b <= 0x9F) ? kAnsiHigh[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

std::string ToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Units 0x80 to 0x9F are held back for the table search: U+0081 is found there and keeps
        // its number, while U+0080 is not in the table and becomes '?'.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (std::size_t k = 0; k < kAnsiHigh.size(); ++k) {
            if (kAnsiHigh[k] == c) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        out.push_back(byte);
        // A surrogate pair is one character and becomes one '?'.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    }
    return out;
}

char16_t ToLower(char16_t c) {
    if (c < 0x80) return AsciiLower(c);
    // 0xD7 is the multiplication sign, which has no case although it lies among the capitals. The
    // range ends at 0xDE because 0xDF, the sharp s, is already lower case.
    if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    switch (c) {
        case 0x0160: return 0x0161;  // S caron
        case 0x0152: return 0x0153;  // OE ligature
        case 0x017D: return 0x017E;  // Z caron
        case 0x0178: return 0x00FF;  // Y diaeresis
        default: return c;
    }
}

std::u16string ToLower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = ToLower(c);
    return out;
}

// Orders by the numeric value of the folded units, not by any language's rules. Since folding goes
// to lower case, '_' (95) sorts before 'A' (97 once folded). When one text is a prefix of the
// other, the shorter comes first.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = ToLower(a[i]);
        const int cb = ToLower(b[i]);
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    // Folding maps one unit to one unit, so texts of different lengths cannot match and the
    // comparison is skipped.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        // Bytes above 0x7F must match exactly, so accented letters in UTF-8 that differ in case
        // count as different.
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb + 32);
        if (ca != cb) return false;
    }
    return true;
}

std::size_t StrLen(const char16_t* text) {
    if (!text) return 0;
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

std::size_t CopyTruncated(char16_t* dst, std::size_t capacity, std::u16string_view src) {
    if (!dst || capacity == 0) return 0;
    // The check above keeps capacity - 1 from wrapping round to a huge number. With capacity 4,
    // "hello" is cut to "hel" and the terminator goes into dst[3].
    const std::size_t n = src.size() < capacity - 1 ? src.size() : capacity - 1;
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
    dst[n] = 0;
    return n;
}

int ToInt(std::u16string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate the magnitude, stopping the growth once it is past the range.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
        // The test is made before the multiplication, so value stays below about 2.2e10 for a
        // 32-bit int and cannot overflow, however many digits follow.
        if (value <= kLimit) value = value * 10 + (text[i] - u'0');
    }
    // The magnitude of INT_MIN is one more than INT_MAX, so "-2147483648" meets the limit exactly
    // and is returned without being negated.
    if (negative) return value >= kLimit ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double ToDouble(std::u16string_view text) {
    // Find the longest prefix of the form
    //   blanks [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]
    //   blanks [sign] (inf | infinity | nan | nan(chars))
    // and convert exactly that prefix with the "C" locale's decimal point.
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && IsSpace(text[i])) ++i;
    std::string prefix;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) prefix.push_back(static_cast<char>(text[i++]));

    auto matchWord = [&](std::size_t at, std::string_view word) {
        // Keeps the loop within the text; word must be given in lower case, since only the text's
        // side is folded.
        if (at + word.size() > n) return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (AsciiLower(text[at + k]) != static_cast<char16_t>(word[k])) return false;
        }
        return true;
    };
    if (matchWord(i, "inf")) {
        // The short form is enough, because "infinity" has the same value; likewise any characters
        // in brackets after "nan" are dropped.
        prefix += "inf";
    } else if (matchWord(i, "nan")) {
        prefix += "nan";
    } else {
        // Counts digits on both sides of the point, so "5." and ".5" are numbers but "." alone is
        // not.
        std::size_t digits = 0;
        while (i < n && IsDigit(text[i])) { prefix.push_back(static_cast<char>(text[i++])); ++digits; }
        if (i < n && text[i] == u'.') {
            std::size_t j = i + 1;
            std::string frac = ".";
            while (j < n && IsDigit(text[j])) { frac.push_back(static_cast<char>(text[j++])); ++digits; }
            if (digits > 0) { prefix += frac; i = j; }
        }
        // Covers empty text, a lone sign and words; "-" gives plain 0.0, as the sign is not
        // applied.
        if (digits == 0) return 0.0;
        if (i < n && (text[i] == u'e' || text[i] == u'E')) {
            // The exponent is collected apart and joined on only if it has a digit, so "2e+" is
            // read as 2.
            std::size_t j = i + 1;
            std::string expo = "e";
            if (j < n && (text[j] == u'+' || text[j] == u'-')) expo.push_back(static_cast<char>(text[j++]));
            std::size_t expDigits = 0;
            while (j < n && IsDigit(text[j])) { expo.push_back(static_cast<char>(text[j++])); ++expDigits; }
            if (expDigits > 0) prefix += expo;
        }
    }
    // Created on the first call and kept for the life of the program. A fixed locale matters
    // because strtod follows the current one: where the decimal sign is a comma, "1.5" would be
    // read as 1.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!cLocale) return std::strtod(prefix.c_str(), nullptr);
    return strtod_l(prefix.c_str(), nullptr, cLocale);
}

namespace {

bool IsTokenSeparator(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u';' || c == u'\0';
}

/// Steps p over separators and comments; stops on the first other character or at the end.
void SkipSeparatorsAndComments(std::u16string_view text, std::size_t& p) {
    bool inComment = false;
    while (p < text.size()) {
        const char16_t c = text[p];
        if (inComment) {
            if (c == u'/') inComment = false;
            ++p;
        } else if (IsTokenSeparator(c)) {
            ++p;
        } else if (c == u'/') {
            inComment = true;
            ++p;
        } else {
            return;
        }
    }
}

/// Reads the token at p (quoted or plain) and leaves p after it.
std::u16string ReadToken(std::u16string_view text, std::size_t& p, std::size_t maxLength) {
    std::size_t start = p;
    std::size_t end = p;
    if (text[p] == u'"') {
        start = ++p;
        while (p < text.size() && text[p] != u'"') ++p;
        end = p;
        if (p < text.size()) ++p;  // the closing quote
    } else {
        while (p < text.size() && !IsTokenSeparator(text[p]) && text[p] != u'/') ++p;
        end = p;
    }
    return std::u16string(text.substr(start, std::min(end - start, maxLength)));
}

}  // namespace

void AppendTokens(std::u16string_view text, std::size_t maxLength, std::vector<std::u16string>& tokens) {
    std::size_t p = 0;
    while (p < text.size()) {
        SkipSeparatorsAndComments(text, p);
        if (p >= text.size()) break;
        tokens.push_back(ReadToken(text, p, maxLength));
    }
}

}  // namespace platform
