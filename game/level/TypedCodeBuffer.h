// TypedCodeBuffer: the last keys typed during a level, for the typed codes.
#pragma once

#include <cstdint>
#include <deque>

class TypedCodeBuffer {
public:
    /// The most keys kept.
    static constexpr std::int32_t kCapacity = 30;

    /// Appends key; the oldest goes when more than the capacity are held.
    void Push(std::int32_t key);
    /// Whether the last keys spell code (letter case ignored). A code of
    /// 512 characters or more fails the assertion "nCodeLength < MAX_STRING".
    bool EndsWith(const char* code) const;
    /// Forgets every key.
    void Clear() { m_Keys.clear(); }
    std::size_t Size() const { return m_Keys.size(); }

private:
    std::deque<std::int32_t> m_Keys;
    std::int32_t m_nCapacity = kCapacity;
};
