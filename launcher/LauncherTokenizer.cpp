// The launcher's tokenizer of console.ini.
#include "launcher/LauncherTokenizer.h"

#include <algorithm>

#include "launcher/LauncherTextFile.h"
#include "platform/system/Text.h"

namespace {

// Splits the text of console.ini into a list of tokens and hands them out in order. Parse
// alternates between skipping separators and comments and reading one token, until the text ends.
// The reading methods all step through TakeToken and share one index, so a call uses up the next
// token whatever type it asks for, and the calls have to follow the order of the file.
bool IsSeparator(char16_t c) {
    return c == u'\0' || c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u',' || c == u';';
}

/// Steps p over separators and comments; stops on the first other character or at the end.
void SkipSeparatorsAndComments(std::u16string_view text, std::size_t& p) {
    // A comment left open swallows the rest of the text.
    bool inComment = false;
    while (p < text.size()) {
        const char16_t c = text[p];
        if (inComment) {
            if (c == u'/') inComment = false;
            ++p;
        } else if (IsSeparator(c)) {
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
std::u16string ReadToken(std::u16string_view text, std::size_t& p) {
    std::size_t start = p;
    std::size_t end = p;
    if (text[p] == u'"') {
        // An empty pair of quotes still gives a token, of length 0; a missing closing quote runs
        // the token to the end of the text.
        start = ++p;
        while (p < text.size() && text[p] != u'"') ++p;
        end = p;
        if (p < text.size()) ++p;  // the closing quote
    } else {
        while (p < text.size() && !IsSeparator(text[p]) && text[p] != u'/') ++p;
        end = p;
    }
    // Only the copy is cut; p already stands past the whole token, so the excess does not become a
    // second one.
    return std::u16string(text.substr(start, std::min(end - start, CLauncherTokenizer::kMaxTokenLength)));
}

}  // namespace

CLauncherTokenizer::~CLauncherTokenizer() { Clear(); }

bool CLauncherTokenizer::LoadFile(std::u16string_view path) {
    const std::optional<std::u16string> text = ReadLauncherTextFile(path);
    if (!text) {
        return false;
    }
    Parse(*text);
    return true;
}

void CLauncherTokenizer::Parse(std::u16string_view text) {
    std::size_t p = 0;
    while (p < text.size()) {
        SkipSeparatorsAndComments(text, p);
        // ReadToken reads text[p] unchecked, so trailing separators must end the loop here.
        if (p >= text.size()) break;
        m_TokenList.push_back(ReadToken(text, p));
    }
    m_nTokenIndex = 0;
}

const std::u16string* CLauncherTokenizer::TakeToken() {
    if (!HasMoreTokens()) {
        return nullptr;
    }
    // The pointer goes into the list and lasts only until Parse or Clear changes it.
    return &m_TokenList[static_cast<std::size_t>(m_nTokenIndex++)];
}

std::optional<std::u16string> CLauncherTokenizer::NextString() {
    const std::u16string* token = TakeToken();
    if (token == nullptr) {
        return std::nullopt;
    }
    return *token;
}

char16_t* CLauncherTokenizer::NextString(char16_t* buffer, std::size_t capacity) {
    // Taken before the buffer is checked, so a null buffer still uses up a token.
    const std::u16string* token = TakeToken();
    if (buffer == nullptr || capacity == 0) {
        return nullptr;
    }
    if (token == nullptr) {
        buffer[0] = u'\0';
        return nullptr;
    }
    platform::CopyTruncated(buffer, capacity, *token);
    return buffer;
}

int CLauncherTokenizer::NextInt() {
    const std::u16string* token = TakeToken();
    return token != nullptr ? platform::ToInt(*token) : 0;
}

float CLauncherTokenizer::NextFloat() {
    const std::u16string* token = TakeToken();
    return token != nullptr ? static_cast<float>(platform::ToDouble(*token)) : 0.0f;
}

bool CLauncherTokenizer::HasMoreTokens() const {
    return m_nTokenIndex >= 0 && static_cast<std::size_t>(m_nTokenIndex) < m_TokenList.size();
}

void CLauncherTokenizer::Clear() {
    while (!m_TokenList.empty()) m_TokenList.pop_back();
    m_nTokenIndex = 0;
}
