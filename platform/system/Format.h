// The one type-safe printf-style formatter of the program. It understands the
// specifiers the texts use (%d %i %u %x %X %o %c %s %S %f %F %e %E %g %G %p %%,
// flags, width, precision, '*' and length modifiers, which it ignores), where
// %s takes a UTF-16 string. A format read from a file is never trusted to
// match its arguments: a missing argument prints nothing, and an argument of
// the other kind is converted (a number for %s prints as its decimal digits,
// a string for %d prints as 0). A negative signed number shown with %u, %x or
// %o prints its 32-bit form (as where int is 32 bits) unless it does not fit
// in 32 bits or the format says "ll" or "I64". Widths and precisions are
// clamped to 4096 so that a format from a file cannot ask for huge padding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// One formatting argument: a number or a text.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text, Narrow, Pointer };

    FormatArg(int v) : m_kind(Kind::Signed), m_i(v) {}
    FormatArg(long v) : m_kind(Kind::Signed), m_i(v) {}
    FormatArg(long long v) : m_kind(Kind::Signed), m_i(v) {}
    FormatArg(unsigned v) : m_kind(Kind::Unsigned), m_u(v) {}
    FormatArg(unsigned long v) : m_kind(Kind::Unsigned), m_u(v) {}
    FormatArg(unsigned long long v) : m_kind(Kind::Unsigned), m_u(v) {}
    FormatArg(char16_t v) : m_kind(Kind::Unsigned), m_u(v) {}
    FormatArg(char v) : m_kind(Kind::Signed), m_i(v) {}
    FormatArg(bool v) : m_kind(Kind::Signed), m_i(v ? 1 : 0) {}
    FormatArg(double v) : m_kind(Kind::Real), m_d(v) {}
    FormatArg(float v) : m_kind(Kind::Real), m_d(v) {}
    FormatArg(const char16_t* v) : m_kind(Kind::Text), m_text(v ? std::u16string_view(v) : std::u16string_view()) {}
    FormatArg(std::u16string_view v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const std::u16string& v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const char* v) : m_kind(Kind::Narrow), m_narrow(v ? std::string_view(v) : std::string_view()) {}
    FormatArg(const void* v) : m_kind(Kind::Pointer), m_u(reinterpret_cast<std::uintptr_t>(v)) {}

    Kind kind() const { return m_kind; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;
    /// The text of a Text argument, or the decimal form of a number.
    std::u16string asText() const;

private:
    Kind m_kind;
    long long m_i = 0;
    unsigned long long m_u = 0;
    double m_d = 0.0;
    std::u16string_view m_text;
    std::string_view m_narrow;
};

/// Formats fmt with args; never reads past args.
std::u16string FormatV(std::u16string_view fmt, std::span<const FormatArg> args);

template <class... Args>
std::u16string Format(std::u16string_view fmt, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatV(fmt, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace platform
