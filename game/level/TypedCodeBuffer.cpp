// The typed-code buffer: the last keys of a level and the test whether they
// spell a code.
#include "game/level/TypedCodeBuffer.h"

#include <cstring>

#include "engine/core/Exception.h"

namespace {

/// Names and paths hold at most this many characters.
constexpr std::size_t MAX_STRING = 512;

/// Whether key is the virtual key of code letter c: letters arrive as the
/// upper-case letters 'A' .. 'Z' and only those match, so function and
/// numpad keys (0x61 .. 0x7A) never type a lower-case letter.
bool KeyMatches(std::int32_t key, char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return key == c;
    return key == static_cast<unsigned char>(c);
}

}  // namespace

void TypedCodeBuffer::Push(std::int32_t key) {
    m_Keys.push_back(key);
    while (m_Keys.size() > static_cast<std::size_t>(m_nCapacity)) m_Keys.pop_front();
}

bool TypedCodeBuffer::EndsWith(const char* code) const {
    const std::size_t nCodeLength = code ? std::strlen(code) : 0;
    BV_ASSERT(nCodeLength < MAX_STRING, "nCodeLength < MAX_STRING");
    if (m_Keys.size() < nCodeLength) return false;
    const std::size_t first = m_Keys.size() - nCodeLength;
    for (std::size_t i = 0; i < nCodeLength; ++i) {
        if (!KeyMatches(m_Keys[first + i], code[i])) return false;
    }
    return true;
}
