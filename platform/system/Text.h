// Text helpers: UTF-16 is the program's text everywhere; these convert to and
// from UTF-8 (SDL, file names) and Windows-1252 ("ANSI" files), and compare
// ignoring letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
/// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string FromUtf8(std::string_view text);

/// Windows-1252 bytes to UTF-16 (the five unassigned bytes map to the C1 controls, as Windows does).
std::u16string FromAnsi(std::string_view bytes);
/// UTF-16 to Windows-1252; characters it cannot hold become '?'.
std::string ToAnsi(std::u16string_view text);

/// Lower case of one unit (ASCII, Latin-1 and the Latin letters of Windows-1252).
char16_t ToLower(char16_t c);
std::u16string ToLower(std::u16string_view text);
/// Compare ignoring case: <0, 0 or >0 like wcsicmp.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
/// 8-bit case-insensitive equality (ASCII letters only), like _stricmp == 0.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

/// Length of a null-terminated UTF-16 text.
std::size_t StrLen(const char16_t* text);
/// Copies at most capacity - 1 units of src into dst and terminates it (capacity > 0).
/// Returns the number of units copied; never writes past dst[capacity - 1].
std::size_t CopyTruncated(char16_t* dst, std::size_t capacity, std::u16string_view src);

/// The standard wide-text-to-integer conversion: optional blanks, sign and
/// leading decimal digits; no digits reads as 0; saturates at the int range.
int ToInt(std::u16string_view text);
/// The standard wide-text-to-floating-point conversion of the longest valid
/// prefix (decimal, exponent, "inf"/"nan"); nothing valid reads as 0.
double ToDouble(std::u16string_view text);

/// Appends the tokens of a token-syntax data text to tokens. Separators are
/// NUL, TAB, LF, CR, space, ',' and ';'; a '/' between tokens opens a comment
/// up to the next '/'; a token starting with '"' runs to the next '"' (quotes
/// dropped, separators and '/' kept); any other token runs to the next
/// separator or '/'. No escapes. Only the first maxLength characters of a
/// token are kept; the rest of it is skipped.
void AppendTokens(std::u16string_view text, std::size_t maxLength, std::vector<std::u16string>& tokens);

}  // namespace platform
