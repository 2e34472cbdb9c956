// The launcher's tokenizer for console.ini: the same token syntax as the
// game's data files, on UTF-16 text, without assertions. Reading past the last
// token yields nothing instead of failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Token syntax: separators are NUL, TAB, LF, CR, space, ',' and ';'; a '/'
/// between tokens opens a comment up to the next '/'; a token starting with
/// '"' runs to the next '"' (quotes dropped, separators and '/' kept); any
/// other token runs to the next separator or '/'. No escapes. A token holds
/// at most 2999 characters; the rest of a longer token is skipped.
class CLauncherTokenizer {
public:
    /// Longest token kept, in characters.
    static constexpr std::size_t kMaxTokenLength = 2999;

    CLauncherTokenizer() = default;
    ~CLauncherTokenizer();
    CLauncherTokenizer(const CLauncherTokenizer&) = delete;
    CLauncherTokenizer& operator=(const CLauncherTokenizer&) = delete;

    /// Reads the UTF-16 file at path and tokenizes it with Parse. False, with
    /// no tokens added, when the file cannot be read.
    bool LoadFile(std::u16string_view path);
    /// Appends the tokens of text and restarts reading at the first token.
    void Parse(std::u16string_view text);
    /// A copy of the next token; nothing once every token has been taken.
    std::optional<std::u16string> NextString();
    /// Copies the next token into buffer (at most capacity - 1 characters,
    /// terminated) and returns buffer. Once every token has been taken, the
    /// buffer is emptied and the result is null.
    char16_t* NextString(char16_t* buffer, std::size_t capacity);
    /// The next token as a decimal integer (sign and leading digits; none reads
    /// as 0); 0 once every token has been taken.
    int NextInt();
    /// The next token as a decimal floating-point number; 0 once every token
    /// has been taken.
    float NextFloat();
    /// True while a token is left to take.
    bool HasMoreTokens() const;
    /// Drops every token and restarts reading.
    void Clear();

private:
    /// The next token, stepping past it; null once every token has been taken.
    const std::u16string* TakeToken();

    std::vector<std::u16string> m_TokenList;
    std::int32_t m_nTokenIndex = 0;
};
