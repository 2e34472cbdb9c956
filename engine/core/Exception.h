// The engine's one error object, thrown by pointer, and the holder of the
// formatted details it carries.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/Format.h"

/// Holds one heap wide string (an array); frees it with the holder.
class CWStringHolder {
public:
    CWStringHolder() = default;
    ~CWStringHolder();
    CWStringHolder(const CWStringHolder&) = delete;
    CWStringHolder& operator=(const CWStringHolder&) = delete;

    /// Replaces the held string with a copy of text.
    void Set(std::u16string_view text);
    /// Frees the string and empties the holder.
    void Clear();
    /// The held string, or null when empty.
    const char16_t* Get() const { return m_lpString.get(); }

private:
    std::unique_ptr<char16_t[]> m_lpString;
};

/// What went wrong, where, and the formatted details.
class Exception {
public:
    /// Copies the three texts (null takes the default: "Unknown Error",
    /// "Unknown Source", "not specified") and takes the holder over.
    Exception(const char16_t* description, const char16_t* source, CWStringHolder* parameters, std::int32_t line,
              const char16_t* file);
    ~Exception();
    Exception(const Exception&) = delete;
    Exception& operator=(const Exception&) = delete;

    /// What went wrong.
    const std::u16string& GetDescription() const { return m_szDescription; }
    /// The class or routine that threw.
    const std::u16string& GetSource() const { return m_szSource; }
    /// The parameters holder, or null when there are none.
    const CWStringHolder* GetParameters() const { return m_lpParameters.get(); }
    /// Source line and file of the throw.
    std::int32_t GetLine() const { return m_nLine; }
    const std::u16string& GetFile() const { return m_szFile; }

private:
    std::u16string m_szDescription;
    std::u16string m_szSource;
    std::unique_ptr<CWStringHolder> m_lpParameters;
    std::int32_t m_nLine;
    std::u16string m_szFile;
};

/// Formats fmt with args into a new string in holder (at most 1023 characters;
/// a longer result is cut there) and returns the holder.
CWStringHolder* FormatStringV(CWStringHolder* holder, std::u16string_view fmt,
                              std::span<const platform::FormatArg> args);

template <class... Args>
CWStringHolder* FormatString(CWStringHolder* holder, std::u16string_view fmt, const Args&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    return FormatStringV(holder, fmt, std::span<const platform::FormatArg>(list, sizeof...(Args)));
}

/// Throws an Exception describing a failed check when condition is false.
void Assert(bool condition, const char16_t* expression, std::int32_t line, const char16_t* file);

/// Writes "ErrorLog.html" in the current directory from the exception
/// (UTF-16LE, no byte-order mark); does nothing when the file cannot be made.
void WriteErrorLog(const Exception* exception);

#define BV_WIDEN_(x) u##x
#define BV_WIDEN(x) BV_WIDEN_(x)
/// The source file name of the current line, as wide text.
#define BV_WFILE BV_WIDEN(__FILE_NAME__)

/// Assert(condition) with the expression text the log shows.
#define BV_ASSERT(condition, text) ::Assert((condition), u##text, __LINE__, BV_WFILE)

/// Creates and throws an Exception with no parameters at this line.
#define BV_THROW(description, source) throw new Exception((description), (source), nullptr, __LINE__, BV_WFILE)
