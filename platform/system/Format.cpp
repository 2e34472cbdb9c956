// The type-safe printf-style formatter. The format is parsed here; each
// argument is fetched by its own kind, never by what the format claims, and
// numbers are laid out by the C library from a conversion this code builds
// itself (so the digits match printf exactly while the format text from a file
// never reaches the C library).
#include "platform/system/Format.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/system/Text.h"

namespace platform {

namespace {

// Widths and precisions beyond this are clamped: a format read from a file
// must not be able to ask for gigabytes of padding.
constexpr int kMaxField = 4096;

// Widens byte by byte, so it suits the C library's number output and not UTF-8 text. The cast to
// unsigned char keeps a byte of 0x80 or more from being sign-extended into a unit of the form
// 0xFFxx.
std::u16string Ascii(const char* text, std::size_t n) {
    std::u16string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(text[i]));
    return out;
}

// Runs snprintf with a conversion built by this file and one value.
template <class T>
std::u16string CFormat(const std::string& spec, T value) {
    // The compiler cannot check value against a spec built at run time, so callers must pair them:
    // "ll" with a 64-bit integer, no length with a double, 'p' with a const void*.
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0) return {};
    // snprintf returns the full length without the terminator even when it cut the output. 127
    // characters therefore still fit in small, while 128 need the second run.
    if (static_cast<std::size_t>(n) < sizeof small) return Ascii(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    return Ascii(big.data(), static_cast<std::size_t>(n));
}

// -1 means the format gave no width or precision. It must stay distinct from 0, since "%.0f"
// prints no decimals and "%f" prints six.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;
    int precision = -1;
    bool wide64 = false;  // "ll" or "I64": the value is 64 bits even when it would fit in 32
};

// Rebuilds the conversion with the length that matches the fetched value, so "%-5hd" becomes
// "%-5lld". Width is never negative here, because FormatV has already turned a minus sign into the
// left flag.
std::string CSpec(const Spec& s, const char* length, char conversion) {
    std::string out = "%";
    if (s.left) out += '-';
    if (s.plus) out += '+';
    if (s.space) out += ' ';
    if (s.alt) out += '#';
    if (s.zero) out += '0';
    if (s.width >= 0) out += std::to_string(s.width);
    if (s.precision >= 0) out += '.' + std::to_string(s.precision);
    out += length;
    out += conversion;
    return out;
}

// Text never passes through snprintf, so its width is applied here, counted in UTF-16 units. "abc"
// at width 5 gets two spaces, and a longer body is kept whole. The other flags have no effect.
void Pad(std::u16string& out, const std::u16string& body, const Spec& s) {
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t fill = body.size() < width ? width - body.size() : 0;
    if (!s.left) out.append(fill, u' ');
    out += body;
    if (s.left) out.append(fill, u' ');
}

// Converting an out-of-range double to an integer is undefined in C++, hence the tests before the
// cast. The upper literal rounds to 2^63, one more than the largest long long, so the comparison
// must include equality. NaN would fail both comparisons and is caught first.
long long ClampToSigned(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(d);
}

// Only the upper end is limited; callers pass values that are zero or more.
int ClampField(long long v) { return v > kMaxField ? kMaxField : static_cast<int>(v); }

bool IsSpecFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }

}  // namespace

long long FormatArg::asSigned() const {
    switch (m_kind) {
        case Kind::Signed: return m_i;
        case Kind::Unsigned:
        case Kind::Pointer: return static_cast<long long>(m_u);
        case Kind::Real: return ClampToSigned(m_d);
        case Kind::Text:
        case Kind::Narrow: return 0;
    }
    return 0;
}

// A negative signed value wraps, so -1 becomes 2^64-1; FormatV narrows that to 32 bits where
// needed. A real goes through the signed clamp and so stops at 2^63-1.
unsigned long long FormatArg::asUnsigned() const {
    switch (m_kind) {
        case Kind::Signed: return static_cast<unsigned long long>(m_i);
        case Kind::Unsigned:
        case Kind::Pointer: return m_u;
        case Kind::Real: return static_cast<unsigned long long>(ClampToSigned(m_d));
        case Kind::Text:
        case Kind::Narrow: return 0;
    }
    return 0;
}

double FormatArg::asReal() const {
    switch (m_kind) {
        case Kind::Signed: return static_cast<double>(m_i);
        case Kind::Unsigned:
        case Kind::Pointer: return static_cast<double>(m_u);
        case Kind::Real: return m_d;
        case Kind::Text:
        case Kind::Narrow: return 0.0;
    }
    return 0.0;
}

// Lets a number stand in for %s, each kind paired with a fixed conversion that fits its field.
// Text is copied out of a view, so the caller's string must still be alive at this point.
std::u16string FormatArg::asText() const {
    switch (m_kind) {
        case Kind::Signed: return CFormat("%lld", m_i);
        case Kind::Unsigned:
        case Kind::Pointer: return CFormat("%llu", m_u);
        case Kind::Real: return CFormat("%g", m_d);
        case Kind::Text: return std::u16string(m_text);
        case Kind::Narrow: return FromUtf8(m_narrow);
    }
    return {};
}

// One pass with two cursors: i moves through the format and next through the arguments. Both only
// move forward, and '*' draws from the same arguments as the conversions, so "%*d" takes its width
// first and its number second.
std::u16string FormatV(std::u16string_view fmt, std::span<const FormatArg> args) {
    std::u16string out;
    out.reserve(fmt.size() + 16);
    std::size_t next = 0;  // next argument
    const std::size_t n = fmt.size();
    std::size_t i = 0;
    while (i < n) {
        const char16_t c = fmt[i];
        if (c != u'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        // start keeps the position of '%', so that a specifier that cannot be used can be copied
        // out as written.
        const std::size_t start = i++;
        Spec s;
        while (i < n && IsSpecFlag(fmt[i])) {
            switch (fmt[i]) {
                case u'-': s.left = true; break;
                case u'+': s.plus = true; break;
                case u' ': s.space = true; break;
                case u'#': s.alt = true; break;
                default: s.zero = true; break;
            }
            ++i;
        }
        if (i < n && fmt[i] == u'*') {
            ++i;
            if (next < args.size()) {
                long long w = args[next++].asSigned();
                // A negative width from '*' means left alignment: -5 gives the left flag and width
                // 5. The smallest long long has no positive counterpart, so it is replaced instead
                // of negated.
                if (w < 0) {
                    s.left = true;
                    w = w == std::numeric_limits<long long>::min() ? kMaxField : -w;
                }
                s.width = ClampField(w);
            }
        } else {
            long long w = -1;
            while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
                w = (w < 0 ? 0 : w) * 10 + (fmt[i] - u'0');
                // Clamping after each digit keeps w from overflowing however many digits follow:
                // 9999 becomes 4096, and another 9 makes 40969, which is clamped again.
                if (w > kMaxField) w = kMaxField;
                ++i;
            }
            s.width = static_cast<int>(w);
        }
        if (i < n && fmt[i] == u'.') {
            ++i;
            if (i < n && fmt[i] == u'*') {
                ++i;
                if (next < args.size()) {
                    const long long p = args[next++].asSigned();
                    // A negative precision from '*' counts as none given.
                    s.precision = p < 0 ? -1 : ClampField(p);
                }
            } else {
                // Starting at 0 makes a lone '.' mean precision 0.
                long long p = 0;
                while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
                    p = p * 10 + (fmt[i] - u'0');
                    if (p > kMaxField) p = kMaxField;
                    ++i;
                }
                s.precision = static_cast<int>(p);
            }
        }
        // Length modifiers: the argument's own kind decides its size, so they
        // only tell whether a negative number shown unsigned is 64 bits wide.
        if (i < n) {
            if (fmt[i] == u'h') {
                ++i;
                if (i < n && fmt[i] == u'h') ++i;
            } else if (fmt[i] == u'l') {
                ++i;
                if (i < n && fmt[i] == u'l') { ++i; s.wide64 = true; }
            } else if (fmt[i] == u'L' || fmt[i] == u'z') {
                ++i;
            } else if (fmt[i] == u'I' && i + 2 < n && fmt[i + 1] == u'6' && fmt[i + 2] == u'4') {
                i += 3;
                s.wide64 = true;
            }
        }
        if (i >= n) {
            out.append(fmt.substr(start));  // an unfinished specifier stays as written
            break;
        }
        const char16_t conv = fmt[i++];
        if (conv == u'%') {
            out.push_back(u'%');
            continue;
        }
        const bool known = conv == u'd' || conv == u'i' || conv == u'u' || conv == u'x' || conv == u'X' ||
                           conv == u'o' || conv == u'c' || conv == u's' || conv == u'S' || conv == u'f' ||
                           conv == u'F' || conv == u'e' || conv == u'E' || conv == u'g' || conv == u'G' ||
                           conv == u'p';
        // The specifier is echoed and takes no argument for its conversion. "%n" ends up here as
        // plain text, so nothing is ever written through an argument.
        if (!known) {
            out.append(fmt.substr(start, i - start));
            continue;
        }
        // A '*' may have used up the last argument: "%*d" with one argument takes it as the width
        // and prints nothing.
        if (next >= args.size()) continue;  // a missing argument prints nothing
        const FormatArg& arg = args[next++];
        switch (conv) {
            case u'd':
            case u'i':
                out += CFormat(CSpec(s, "ll", 'd'), arg.asSigned());
                break;
            case u'u':
            case u'x':
            case u'X':
            case u'o': {
                unsigned long long v = arg.asUnsigned();
                // A negative int shown unsigned prints its 32-bit form, as it
                // does where int is 32 bits, unless the format asks for 64.
                if (arg.kind() == FormatArg::Kind::Signed && !s.wide64) {
                    const long long sv = arg.asSigned();
                    // With %x, -1 prints as ffffffff, but -5000000000 lies below the int range and
                    // keeps all 64 bits.
                    if (sv < 0 && sv >= std::numeric_limits<int>::min()) v &= 0xFFFFFFFFull;
                }
                out += CFormat(CSpec(s, "ll", static_cast<char>(conv)), v);
                break;
            }
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
                out += CFormat(CSpec(s, "", static_cast<char>(conv)), arg.asReal());
                break;
            case u'p': {
                Spec ps = s;
                // C defines only '-' and a width for %p, so everything else is cleared from the
                // copy.
                ps.plus = ps.space = ps.alt = ps.zero = false;
                ps.precision = -1;
                out += CFormat(CSpec(ps, "", 'p'), reinterpret_cast<const void*>(
                                                       static_cast<std::uintptr_t>(arg.asUnsigned())));
                break;
            }
            case u'c': {
                std::u16string body;
                if (arg.kind() == FormatArg::Kind::Text || arg.kind() == FormatArg::Kind::Narrow) {
                    const std::u16string t = arg.asText();
                    // An empty text leaves body empty, but the width is still padded.
                    if (!t.empty()) body.push_back(t[0]);
                } else {
                    const unsigned long long v = arg.asUnsigned();
                    if (v <= 0xFFFF) {
                        body.push_back(static_cast<char16_t>(v));
                    } else if (v <= 0x10FFFF) {
                        // Splits a code point above 0xFFFF into a surrogate pair: 0x1F600 less
                        // 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
                        body.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
                        body.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
                    } else {
                        // Negative numbers also arrive here, because asUnsigned has made them
                        // huge.
                        body.push_back(u'\xFFFD');
                    }
                }
                Pad(out, body, s);
                break;
            }
            default: {  // s, S
                // A null text pointer prints as an empty text.
                std::u16string body = arg.asText();
                // Precision cuts before the width pads, so "%5.2s" with "abc" gives three spaces
                // and "ab". Converted numbers are cut the same way.
                if (s.precision >= 0 && body.size() > static_cast<std::size_t>(s.precision)) {
                    body.resize(static_cast<std::size_t>(s.precision));
                }
                Pad(out, body, s);
                break;
            }
        }
    }
    return out;
}

}  // namespace platform
