// The meta block every particle system carries: six zeroed words that
// nothing reads or writes.
#pragma once

#include <cstdint>

/// A record of six words, zero from construction on. It has no behaviour.
class CGFXMetaBlock {
public:
    CGFXMetaBlock();
    virtual ~CGFXMetaBlock();
    CGFXMetaBlock(const CGFXMetaBlock&) = delete;
    CGFXMetaBlock& operator=(const CGFXMetaBlock&) = delete;

    /// The words (all zero).
    const std::uint32_t* GetWords() const { return m_nWords; }

private:
    std::uint32_t m_nWords[6];
};
