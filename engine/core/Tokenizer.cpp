// The text tokenizer of the token-based data files.
#include "engine/core/Tokenizer.h"

#include <memory>
#include <string_view>

#include "engine/core/Exception.h"
#include "engine/core/TextFile.h"
#include "platform/system/Text.h"

// Text is split once into a token list, and a single index walks that list for every typed read.
// LoadFile feeds Parse, and the Next methods all draw through TakeToken, so callers must ask for
// values in file order.
CTokenizer::CTokenizer() = default;

CTokenizer::~CTokenizer() { Clear(); }

void CTokenizer::LoadFile(const char16_t* path, const char16_t* /*sectionName*/) {
    // The array comes from new[], so this owner releases it with delete[] even when Parse throws.
    std::unique_ptr<char16_t[]> content(ReadTextFile(path, true));
    BV_ASSERT(content != nullptr, "lpContent != NULL");
    Parse(content.get());
}

void CTokenizer::Parse(const char16_t* text) {
    BV_ASSERT(text != nullptr, "lpContent != NULL");
    const std::u16string_view content(text, platform::StrLen(text));
    // Tokens already held stay in front: with 3 held and 2 added, reading restarts at the first of
    // 5.
    platform::AppendTokens(content, CTokenizer::kMaxTokenLength, m_TokenList);
    m_nTokenIndex = 0;
}

const std::u16string& CTokenizer::TakeToken() {
    BV_ASSERT(m_nTokenIndex < static_cast<int>(m_TokenList.size()), "m_nTokenIndex < (int)m_TokenList.size()");
    // The index moves before any conversion, so a token that reads as 0 is still consumed.
    return m_TokenList[static_cast<std::size_t>(m_nTokenIndex++)];
}

std::u16string CTokenizer::NextString() { return TakeToken(); }

int CTokenizer::NextInt() { return platform::ToInt(TakeToken()); }

float CTokenizer::NextFloat() { return static_cast<float>(platform::ToDouble(TakeToken())); }

void CTokenizer::Clear() {
    while (!m_TokenList.empty()) m_TokenList.pop_back();
    // With 3 tokens already read, a kept index would make GetTokensLeft return -3.
    m_nTokenIndex = 0;
}

int CTokenizer::GetTokensLeft() const { return static_cast<int>(m_TokenList.size()) - m_nTokenIndex; }
