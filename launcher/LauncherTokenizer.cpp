// The launcher's tokenizer of console.ini.
#include "launcher/LauncherTokenizer.h"

#include "launcher/LauncherTextFile.h"
#include "platform/system/Text.h"

CLauncherTokenizer::~CLauncherTokenizer() { Clear(); }

bool CLauncherTokenizer::LoadFile(std::u16string_view path) {
    const std::optional<std::u16string> text = ReadLauncherTextFile(path);
    // A failed read leaves earlier tokens and the reading position as they were; an empty file
    // still counts as read.
    if (!text) {
        return false;
    }
    Parse(*text);
    return true;
}

void CLauncherTokenizer::Parse(std::u16string_view text) {
    platform::AppendTokens(text, CLauncherTokenizer::kMaxTokenLength, m_TokenList);
    m_nTokenIndex = 0;
}

const std::u16string* CLauncherTokenizer::TakeToken() {
    if (!HasMoreTokens()) {
        return nullptr;
    }
    // The pointer refers into the list, so it holds only until Parse or Clear changes it; callers
    // copy or convert at once. With three tokens, index 2 yields the last and becomes 3, which
    // ends reading.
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
    // Taken before the buffer is checked, so a null buffer or zero capacity still uses up one
    // token.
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
    // A missing token and a token "0" give the same result; only HasMoreTokens beforehand tells
    // them apart.
    return token != nullptr ? platform::ToInt(*token) : 0;
}

float CLauncherTokenizer::NextFloat() {
    const std::u16string* token = TakeToken();
    return token != nullptr ? static_cast<float>(platform::ToDouble(*token)) : 0.0f;
}

bool CLauncherTokenizer::HasMoreTokens() const {
    return m_nTokenIndex >= 0 && static_cast<std::size_t>(m_nTokenIndex) < m_TokenList.size();
}

// Strings go from last to first, and the vector keeps its capacity for a later Parse.
void CLauncherTokenizer::Clear() {
    while (!m_TokenList.empty()) m_TokenList.pop_back();
    m_nTokenIndex = 0;
}
