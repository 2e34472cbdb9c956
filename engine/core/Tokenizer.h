// The reader of the token-based text files: the whole text is split into
// tokens once, then handed out in order as strings, integers or floats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Token syntax: separators are space, TAB, CR, LF, ',' and ';'; a '/'
/// between tokens opens a comment up to the next '/'; a token starting with
/// '"' runs to the next '"' (quotes dropped, separators and '/' kept); any
/// other token runs to the next separator or '/'. No escapes. A token holds
/// at most 2999 characters; the rest of a longer token is skipped.
class CTokenizer {
public:
    /// Longest token kept, in characters.
    static constexpr std::size_t kMaxTokenLength = 2999;

    CTokenizer();
    ~CTokenizer();
    CTokenizer(const CTokenizer&) = delete;
    CTokenizer& operator=(const CTokenizer&) = delete;

    /// Reads the ANSI text file at path (relative to the program folder) and
    /// tokenizes it with Parse. sectionName is ignored: the files have no sections.
    void LoadFile(const char16_t* path, const char16_t* sectionName = nullptr);
    /// Appends the tokens of text and restarts reading at the first token.
    void Parse(const char16_t* text);
    /// A copy of the next token, owned by the caller.
    std::u16string NextString();
    /// The next token as a decimal integer (sign and leading digits; none reads as 0).
    int NextInt();
    /// The next token as a decimal floating-point number.
    float NextFloat();
    /// Drops every token and restarts reading.
    void Clear();
    /// The number of tokens not yet handed out. Readers check a count read
    /// from a file against it before they make anything of that many records.
    int GetTokensLeft() const;

private:
    /// The next token to hand out; asserts that one is left and steps past it.
    const std::u16string& TakeToken();

    std::vector<std::u16string> m_TokenList;
    std::int32_t m_nTokenIndex = 0;
};
