// A registry key's file: the reader of the text form (grammar in Registry.h),
// its writer, and the reader of the older binary form.
//
// The binary form, little-endian throughout, as the store wrote it before:
//   4 bytes   magic "BVRK"
//   uint32    number of values
//   then each value, in the order it was first written:
//     uint32  name length in UTF-16 units (at most 16383)
//     units   the name, UTF-16LE, no terminator
//     uint32  type (kRegString, kRegDword, ...)
//     uint32  data size in bytes
//     bytes   the data
// A binary file that is shorter or longer than its contents say is damaged.
#include "platform/system/RegistryFile.h"

#include <cstring>
#include <utility>

#include "platform/system/Registry.h"
#include "platform/system/Text.h"

namespace platform {

namespace {

// Compared byte for byte, so letter case counts: a file beginning "bvrk" is read as text.
constexpr char kMagic[4] = {'B', 'V', 'R', 'K'};
constexpr char kByteOrderMark[3] = {'\xEF', '\xBB', '\xBF'};
constexpr std::uint32_t kMaxNameUnits = RegistryFile::kMaxNameUnits;
constexpr char kHexDigits[] = "0123456789abcdef";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The value of one hex digit in either case, or -1 for another character. HexDigits uses the
// negative result to find where a run of digits ends.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A unit the writer spells \uXXXX inside quotes (a surrogate only when unpaired).
bool IsEscapedUnit(char16_t c) {
    // The surrogate range is refused whole here because a single unit cannot show whether it has a
    // partner. AppendQuoted and IsBareName therefore step over well-formed pairs before they ask.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF ||
           (c >= 0xD800 && c <= 0xDFFF);
}

// UTF-8 to UTF-16 only when the bytes are well-formed UTF-8.
bool DecodeUtf8(std::string_view bytes, std::u16string& out) {
    // The check is a round trip: bytes that come back different after decoding and encoding were
    // not well-formed. On failure out still holds the decoded attempt, so callers drop it with the
    // line.
    out = FromUtf8(bytes);
    return ToUtf8(out) == bytes;
}

// Stores the low byte first whatever the machine's own order, as string data is kept in a value:
// "A" gives 41 00 and a terminating NUL gives 00 00.
std::vector<std::uint8_t> UnitsToBytes(std::u16string_view units) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t c : units) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

// The inverse of UnitsToBytes. An odd last byte would be dropped, so callers pass even sizes:
// ParseBinary passes twice the unit count, and ValueLine tests the size first.
std::u16string BytesToUnits(std::span<const std::uint8_t> bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t u = 0; u < units.size(); ++u)
        units[u] = static_cast<char16_t>(bytes[2 * u] | (bytes[2 * u + 1] << 8));
    return units;
}

// ---- text form: reading ----

class LineReader {
public:
    // A cursor over one line. The line is viewed, not copied, so its bytes must outlive the
    // reader. A failed read may leave the cursor partway through and its output half filled;
    // ParseValueLine then gives up the whole line instead of trying another reading.
    explicit LineReader(std::string_view line) : m_szLine(line) {}

    bool AtEnd() const { return m_nPos == m_szLine.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_szLine[m_nPos]; }
    void Blanks() {
        while (!AtEnd() && IsBlank(m_szLine[m_nPos])) ++m_nPos;
    }
    bool Take(char c) {
        if (Peek() != c || AtEnd()) return false;
        ++m_nPos;
        return true;
    }

    // Letters up to the next non-letter, lower-cased.
    std::string Word() {
        // Stops before the ':' or '(' without taking it, so "DWORD:5" gives "dword" with ':' next.
        // An empty word is possible and matches no type.
        std::string word;
        while (!AtEnd()) {
            const char c = m_szLine[m_nPos];
            if (c >= 'A' && c <= 'Z') word += static_cast<char>(c + 32);
            else if (c >= 'a' && c <= 'z') word += c;
            else break;
            ++m_nPos;
        }
        return word;
    }

    // A bare name: everything before the first '=' (which is taken), less its
    // trailing blanks; the leading ones are already skipped.
    bool BareName(std::u16string& name) {
        // The search starts at the cursor, so the first '=' ends the name even if more follow in
        // the data. In "Speed = dword:1" the end moves back over one blank, the name is "Speed",
        // and the cursor lands just after the '='.
        const std::size_t eq = m_szLine.find('=', m_nPos);
        if (eq == std::string_view::npos) return false;
        std::size_t end = eq;
        while (end > m_nPos && IsBlank(m_szLine[end - 1])) --end;
        // A name of no characters is refused here; the empty name has to be written as "" and goes
        // through Quoted.
        if (end == m_nPos || !DecodeUtf8(m_szLine.substr(m_nPos, end - m_nPos), name)) return false;
        m_nPos = eq + 1;
        return true;
    }

    // A double-quoted text with its escapes; the opening quote is next.
    bool Quoted(std::u16string& text) {
        text.clear();
        if (!Take('"')) return false;
        std::u16string part;
        while (true) {
            // Copies plain runs whole and halts only at a quote or backslash. Both are ASCII and
            // cannot occur inside a multi-byte UTF-8 sequence, so no character is split between
            // runs. For "a\"b" the run a is added, the escape adds a quote, the run b follows, and
            // the last quote ends the text.
            const std::size_t stop = m_szLine.find_first_of("\"\\", m_nPos);
            if (stop == std::string_view::npos) return false;  // no closing quote
            if (!DecodeUtf8(m_szLine.substr(m_nPos, stop - m_nPos), part)) return false;
            text += part;
            m_nPos = stop + 1;
            if (m_szLine[stop] == '"') return true;
            // A backslash as the last character has nothing to escape. Without this test the next
            // read would go past the line.
            if (AtEnd()) return false;
            const char e = m_szLine[m_nPos++];
            switch (e) {
                case '"': text += u'"'; break;
                case '\\': text += u'\\'; break;
                case '/': text += u'/'; break;
                case 'n': text += u'\n'; break;
                case 'r': text += u'\r'; break;
                case 't': text += u'\t'; break;
                case 'b': text += u'\b'; break;
                case 'f': text += u'\f'; break;
                case 'u': {
                    std::uint32_t unit = 0;
                    if (!HexDigits(4, 4, unit)) return false;
                    text += static_cast<char16_t>(unit);
                    break;
                }
                default: return false;
            }
        }
    }

    // Between minDigits and maxDigits hex digits (what follows is the caller's).
    bool HexDigits(std::size_t minDigits, std::size_t maxDigits, std::uint32_t& value) {
        // Each digit shifts the value left by four bits, so maxDigits must not exceed 8 or the top
        // digits would be lost. Digits beyond the maximum stay unread and make the caller's next
        // step fail.
        value = 0;
        std::size_t n = 0;
        while (n < maxDigits && !AtEnd() && HexValue(m_szLine[m_nPos]) >= 0) {
            value = (value << 4) | static_cast<std::uint32_t>(HexValue(m_szLine[m_nPos]));
            ++m_nPos;
            ++n;
        }
        return n >= minDigits;
    }

    // A DWORD's number: decimal, or 0x and hex digits.
    bool Number(std::uint32_t& value) {
        if (m_szLine.substr(m_nPos, 2) == "0x" || m_szLine.substr(m_nPos, 2) == "0X") {
            m_nPos += 2;
            return HexDigits(1, 8, value);
        }
        // Counting in 64 bits lets the limit be tested after each digit, before anything can wrap:
        // 4294967295 passes and 4294967296 is refused. The digit count tells a real 0 from no
        // number at all.
        std::uint64_t n = 0;
        std::size_t digits = 0;
        while (!AtEnd() && m_szLine[m_nPos] >= '0' && m_szLine[m_nPos] <= '9') {
            n = n * 10 + static_cast<std::uint64_t>(m_szLine[m_nPos] - '0');
            if (n > 0xFFFFFFFFu) return false;
            ++m_nPos;
            ++digits;
        }
        value = static_cast<std::uint32_t>(n);
        return digits > 0;
    }

    // Bytes as pairs of hex digits separated by commas; none at all is empty.
    bool HexBytes(std::vector<std::uint8_t>& bytes) {
        bytes.clear();
        Blanks();
        if (AtEnd()) return true;
        while (true) {
            std::uint32_t b = 0;
            // Two digits are required for each byte, also after a comma, so "01," and "1" fail.
            // "012" reads 01 and returns true with the 2 left over; the end-of-line test in
            // ParseValueLine then rejects it.
            if (!HexDigits(2, 2, b)) return false;
            bytes.push_back(static_cast<std::uint8_t>(b));
            Blanks();
            if (!Take(',')) return true;
            Blanks();
        }
    }

private:
    std::string_view m_szLine;
    std::size_t m_nPos = 0;
};

// Reads a value line; false for a blank line, a comment and anything malformed.
bool ParseValueLine(std::string_view line, RegistryFile::Value& value) {
    // Works left to right: name, '=', then data whose first character or word picks the type. On
    // false, value may be partly filled and must not be used; the RegistryFile constructor resets
    // it.
    LineReader in(line);
    in.Blanks();
    if (in.AtEnd() || in.Peek() == '#' || in.Peek() == ';') return false;
    if (in.Peek() == '"') {
        if (!in.Quoted(value.name)) return false;
        in.Blanks();
        if (!in.Take('=')) return false;
    } else if (!in.BareName(value.name)) {
        return false;
    }
    if (value.name.size() > kMaxNameUnits) return false;
    in.Blanks();
    if (in.Peek() == '"') {
        std::u16string text;
        if (!in.Quoted(text)) return false;
        value.type = kRegString;
        value.data = UnitsToBytes(text);
    } else {
        const std::string word = in.Word();
        if (word == "dword") {
            std::uint32_t n = 0;
            if (!in.Take(':')) return false;
            in.Blanks();
            if (!in.Number(n)) return false;
            value.type = kRegDword;
            // Least significant byte first, matching what ValueLine puts together again: 1024 is
            // 0x400 and becomes 00 04 00 00.
            value.data = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                          static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
        } else if (word == "hex") {
            value.type = kRegBinary;
            // Without a '(' the condition stops at once and the type stays kRegBinary. With one,
            // the digits overwrite the type directly, so "hex(7):" gives 7; a missing digit or ')'
            // spoils the line.
            if (in.Take('(') && !(in.HexDigits(1, 8, value.type) && in.Take(')'))) return false;
            if (!in.Take(':') || !in.HexBytes(value.data)) return false;
        } else {
            return false;
        }
    }
    in.Blanks();
    // Anything left after the data makes the line malformed. This is what catches "dword:12x",
    // where Number stops contentedly after 12.
    return in.AtEnd();
}

// ---- text form: writing ----

void AppendHex(std::string& out, std::uint32_t value, int digits) {
    // Goes from the highest digit down and keeps leading zeros: with 4 digits, the unit 0x7F is
    // written 007f.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 15];
}

void AppendQuoted(std::string& out, std::u16string_view units) {
    out += '"';
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // Pairs come first so that both halves are encoded together as one character; taken
        // singly, each would reach the escape branch below. The extra ++i skips the second half.
        if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            out += ToUtf8(units.substr(i, 2));
            ++i;
        } else if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (IsEscapedUnit(c)) {
            out += "\\u";
            AppendHex(out, c, 4);
        } else {
            out += ToUtf8(units.substr(i, 1));
        }
    }
    out += '"';
}

// True when the name, written without quotes, would be read back unchanged by ParseValueLine: not
// cut at an '=', not trimmed, and not taken for a comment or a quoted name.
bool IsBareName(std::u16string_view name) {
    if (name.empty() || name.starts_with(u"BVRK")) return false;
    const char16_t first = name.front(), last = name.back();
    // Only the space needs testing at the ends. A tab is refused anywhere in the name by
    // IsEscapedUnit in the loop below.
    if (first == u'#' || first == u';' || first == u' ' || last == u' ') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
            ++i;
            continue;
        }
        if (c == u'=' || c == u'"' || c == u'\\' || IsEscapedUnit(c)) return false;
    }
    return true;
}

// ---- binary form: reading ----

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}
    // The position never passes the end, because U32 and Bytes check this amount before they
    // advance, so the subtraction cannot wrap.
    std::size_t Left() const { return m_Bytes.size() - m_nPos; }
    bool U32(std::uint32_t& v) {
        if (Left() < 4) return false;
        v = static_cast<std::uint32_t>(m_Bytes[m_nPos]) | (static_cast<std::uint32_t>(m_Bytes[m_nPos + 1]) << 8) |
            (static_cast<std::uint32_t>(m_Bytes[m_nPos + 2]) << 16) |
            (static_cast<std::uint32_t>(m_Bytes[m_nPos + 3]) << 24);
        m_nPos += 4;
        return true;
    }
    // Hands out a view into the file's bytes, not a copy. ParseBinary reuses one such view and
    // copies from it before the next read.
    bool Bytes(std::size_t n, std::span<const std::uint8_t>& at) {
        if (Left() < n) return false;
        at = m_Bytes.subspan(m_nPos, n);
        m_nPos += n;
        return true;
    }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_nPos = 0;
};

// Parses a binary key file; false (and no values) when it is damaged.
bool ParseBinary(std::span<const std::uint8_t> bytes, std::vector<RegistryFile::Value>& values) {
    values.clear();
    BinaryReader in(bytes);
    std::span<const std::uint8_t> at;
    std::uint32_t count = 0;
    if (!in.Bytes(4, at) || std::memcmp(at.data(), kMagic, 4) != 0 || !in.U32(count)) return false;
    // The 12 bytes are the name length, type and data size of a value with an empty name and no
    // data. With 30 bytes left, a count of 3 is refused before any value is read.
    if (count > in.Left() / 12) return false;  // each value takes at least 12 bytes
    for (std::uint32_t k = 0; k < count; ++k) {
        RegistryFile::Value v;
        std::uint32_t units = 0, size = 0;
        // The length is limited before it is doubled, so a wild number in the file cannot overflow
        // the byte count.
        if (!in.U32(units) || units > kMaxNameUnits || !in.Bytes(std::size_t(units) * 2, at)) break;
        v.name = BytesToUnits(at);
        if (!in.U32(v.type) || !in.U32(size) || !in.Bytes(size, at)) break;
        v.data.assign(at.begin(), at.end());
        values.push_back(std::move(v));
    }
    // A break in the loop leaves fewer values than announced, and bytes left over mean the file is
    // too long. Either way the values already read are discarded, so a damaged file gives nothing
    // rather than a part.
    if (values.size() != count || in.Left() != 0) {
        values.clear();
        return false;
    }
    return true;
}

}  // namespace

RegistryFile::RegistryFile(std::span<const std::uint8_t> bytes) {
    // This test must precede the search for NUL bytes, since the sizes and types of a sound binary
    // file normally contain them.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0) {
        std::vector<Value> values;
        ParseBinary(bytes, values);
        // The empty text marks each value as having no source line, so Text writes it in the text
        // form. If ParseBinary failed, values is empty and no lines are added.
        for (Value& v : values) m_Lines.push_back(Line{{}, true, std::move(v)});
        return;
    }
    // The emptiness test keeps memchr from being given the null pointer that an empty span may
    // hold.
    if (!bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr) return;  // neither form: damaged

    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(std::string_view(kByteOrderMark, 3))) {
        m_bByteOrderMark = true;
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further LF, end is npos and the rest of the file is the line; the next
        // statement then empties text and ends the loop.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        Line entry{std::string(line), false, {}};
        entry.isValue = ParseValueLine(line, entry.value);
        // A failed parse can leave a name or type behind, which is cleared here. The line's own
        // text stays, so Text can write it back.
        if (!entry.isValue) entry.value = {};
        m_Lines.push_back(std::move(entry));
    }
}

// Searches from the top, so the first of several lines with the same name answers. FindValue uses
// the same order, so Set changes the very value that Find reports.
const RegistryFile::Value* RegistryFile::Find(std::u16string_view name) const {
    for (const Line& line : m_Lines) {
        if (line.isValue && EqualsNoCase(line.value.name, name)) return &line.value;
    }
    return nullptr;
}

RegistryFile::Value* RegistryFile::FindValue(std::u16string_view name) {
    for (Line& line : m_Lines) {
        if (line.isValue && EqualsNoCase(line.value.name, name)) {
            // Dropping the source text makes Text build the line from the value. The name is not
            // touched, so setting "scrwidth" keeps an existing "ScrWidth". A blank or comment
            // beside the value on that line is lost.
            line.text.clear();  // written anew
            return &line.value;
        }
    }
    return nullptr;
}

void RegistryFile::Set(std::u16string_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
    Value* value = FindValue(name);
    if (!value) {
        m_Lines.push_back(Line{{}, true, Value{std::u16string(name), type, {}}});
        // The pointer into m_Lines holds only until the next line is added, so it is used up
        // within this call.
        value = &m_Lines.back().value;
    }
    value->type = type;
    value->data.assign(data.begin(), data.end());
}

std::string RegistryFile::Text() const {
    std::string out;
    if (m_bByteOrderMark) out.append(kByteOrderMark, 3);
    for (const Line& line : m_Lines) {
        // Both conditions matter: a blank line also has empty text but is no value, and must come
        // out blank. Lines kept from a file with CR LF endings are written with LF alone.
        out += (line.isValue && line.text.empty()) ? ValueLine(line.value) : line.text;
        out += '\n';
    }
    return out;
}

std::string RegistryFile::ValueLine(const Value& value) {
    std::string out;
    if (IsBareName(value.name)) out += ToUtf8(value.name);
    else AppendQuoted(out, value.name);
    out += '=';
    const std::vector<std::uint8_t>& d = value.data;
    // A size other than 4 falls through to the hex form, which keeps type and bytes exact: a DWORD
    // of the two bytes 01 02 becomes hex(4):01,02.
    if (value.type == kRegDword && d.size() == 4) {
        const std::uint32_t n = static_cast<std::uint32_t>(d[0]) | (static_cast<std::uint32_t>(d[1]) << 8) |
                                (static_cast<std::uint32_t>(d[2]) << 16) | (static_cast<std::uint32_t>(d[3]) << 24);
        out += "dword:" + std::to_string(n);
        return out;
    }
    if (value.type == kRegString && d.size() % 2 == 0) {
        AppendQuoted(out, BytesToUnits(d));
        return out;
    }
    if (value.type == kRegBinary) {
        out += "hex:";
    } else {
        out += "hex(";
        int digits = 1;
        while (digits < 8 && (value.type >> (4 * digits)) != 0) ++digits;
        // The count is the fewest digits that hold the type: 0x1f needs two and gives "hex(1f):",
        // while 0 still gets one. Stopping at 8 avoids a shift by 32 bits, which is undefined for
        // this type.
        AppendHex(out, value.type, digits);
        out += "):";
    }
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i) out += ',';
        AppendHex(out, d[i], 2);
    }
    return out;
}

}  // namespace platform
