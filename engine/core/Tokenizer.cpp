// The text tokenizer of the token-based data files.
#include "engine/core/Tokenizer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/Exception.h"
#include "engine/core/TextFile.h"
#include "platform/system/Text.h"

namespace {

bool IsSeparator(char16_t c) {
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

/// Reads the token at p (quoted or plain) and leaves p after it. Only the
/// first kMaxTokenLength characters are kept; the rest of the token is skipped.
std::u16string ReadToken(std::u16string_view text, std::size_t& p) {
    std::size_t start = p;
    std::size_t end = p;
    if (text[p] == u'"') {
        start = ++p;
        while (p < text.size() && text[p] != u'"') ++p;
        end = p;
        if (p < text.size()) ++p;  // the closing quote
    } else {
        while (p < text.size() && !IsSeparator(text[p]) && text[p] != u'/') ++p;
        end = p;
    }
    const std::size_t length = std::min(end - start, CTokenizer::kMaxTokenLength);
    return std::u16string(text.substr(start, length));
}

}  // namespace

CTokenizer::CTokenizer() = default;

CTokenizer::~CTokenizer() { Clear(); }

void CTokenizer::LoadFile(const char16_t* path, const char16_t* /*sectionName*/) {
    std::unique_ptr<char16_t[]> content(ReadTextFile(path, true));
    BV_ASSERT(content != nullptr, "lpContent != NULL");
    Parse(content.get());
}

void CTokenizer::Parse(const char16_t* text) {
    BV_ASSERT(text != nullptr, "lpContent != NULL");
    const std::u16string_view content(text, platform::StrLen(text));
    std::size_t p = 0;
    while (p < content.size()) {
        SkipSeparatorsAndComments(content, p);
        if (p >= content.size()) break;
        m_TokenList.push_back(ReadToken(content, p));
    }
    m_nTokenIndex = 0;
}

const std::u16string& CTokenizer::TakeToken() {
    BV_ASSERT(m_nTokenIndex < static_cast<int>(m_TokenList.size()), "m_nTokenIndex < (int)m_TokenList.size()");
    return m_TokenList[static_cast<std::size_t>(m_nTokenIndex++)];
}

std::u16string CTokenizer::NextString() { return TakeToken(); }

int CTokenizer::NextInt() { return platform::ToInt(TakeToken()); }

float CTokenizer::NextFloat() { return static_cast<float>(platform::ToDouble(TakeToken())); }

void CTokenizer::Clear() {
    while (!m_TokenList.empty()) m_TokenList.pop_back();
    m_nTokenIndex = 0;
}

int CTokenizer::GetTokensLeft() const { return static_cast<int>(m_TokenList.size()) - m_nTokenIndex; }
