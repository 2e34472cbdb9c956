// The game's token syntax, read back for the content checks.
#include "tools/contentgen/TokenText.h"

#include <sstream>

namespace contentgen {

// Splits text into tokens in one forward pass, each branch moving i past what it consumed, and
// converts single tokens to integers strictly; ParseTutorial chains the two, taking tokens by
// position.
std::vector<std::string> GameTokens(const std::string& text) {
    std::vector<std::string> tokens;
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';'; };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (separator(c)) {
            ++i;
        } else if (c == '/') {
            const std::size_t end = text.find('/', i + 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            // A quote left open takes the rest of the text, and an empty pair still yields an
            // empty token.
            tokens.push_back(text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1));
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            // A slash ends a bare token but a quote does not: 12/x/3 gives 12 and 3, while a"b
            // stays whole.
            std::size_t end = i;
            while (end < text.size() && !separator(text[end]) && text[end] != '/') ++end;
            tokens.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return tokens;
}

bool ReadWholeInt(const std::string& token, int& value) {
    std::istringstream in(token);
    // Peeking for the end rejects leftovers: 12.5 stops at the point and fails, though value
    // already holds 12.
    return (in >> value) && in.peek() == std::char_traits<char>::eof();
}

}  // namespace contentgen
