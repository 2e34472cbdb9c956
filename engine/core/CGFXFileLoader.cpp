// Reading tagged binary data files field by field, little-endian, with a
// field-tag check before each value.
#include "engine/core/CGFXFileLoader.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"
#include "platform/system/Text.h"

// Reads a tagged file back in the order it was written. A field reader first calls
// ExpectFieldType, then takes the value with ReadValue, and everything passes through Read, which
// advances m_nPosition. BytesLeft subtracts that position from the file size, and ReadString and
// ReadCount use the result to refuse impossible counts before anything is allocated or looped
// over.
CGFXFileLoader::~CGFXFileLoader() {
    if (IsUnwinding()) {
        Abandon();
    } else {
        Close();
    }
}

bool CGFXFileLoader::CheckType(const char* type) { return CheckHeader(type); }

bool CGFXFileLoader::CheckHeader(const char* type) {
    if (!m_bOpen || !m_hFile) return false;
    // One byte more than is read, zero-filled, so the view always finds a terminator, even after a
    // short read.
    char magic[4] = {};
    Read(magic, 3);
    if (!platform::EqualsNoCaseAscii(std::string_view(magic), "GFX")) return false;
    char tag[6] = {};
    Read(tag, 5);
    // A type shorter than five characters matches too: stored as A, B and three zeros, it is
    // viewed as "AB".
    return platform::EqualsNoCaseAscii(std::string_view(tag), type ? std::string_view(type) : std::string_view());
}

std::size_t CGFXFileLoader::Read(void* data, std::size_t size) {
    if (!m_bOpen || !m_hFile) BV_THROW(u"File is not opened yet to perform read operation", u"CGFXFileLoader");
    const std::size_t got = ReadFileData(data, 1, size, m_hFile);
    // Counts the bytes really obtained, not those requested, so BytesLeft stays right after a
    // short read.
    m_nPosition += got;
    return got;
}

std::uint32_t CGFXFileLoader::ReadUInt32(std::uint32_t preset) {
    std::uint8_t bytes[4];
    // The preset is laid out in file order, so bytes the file no longer supplies keep its value.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(preset >> (8 * i));
    Read(bytes, 4);
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint32_t CGFXFileLoader::ReadValue() {
    std::uint8_t bytes[4] = {};
    // Unlike a tag, a value has no preset that could mark the end of the file, since any 32-bit
    // pattern may be valid; a short read therefore has to throw.
    if (Read(bytes, 4) != 4)
        BV_THROW(u"Field value read from disk is cut short: the file ends inside it", u"CGFXFileLoader");
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint64_t CGFXFileLoader::BytesLeft() const {
    if (!m_bOpen || !m_hFile) return 0;
    const std::uint64_t size = platform::FileSize(m_hFile);
    // The comparison keeps the unsigned subtraction from wrapping to a huge remainder.
    return size > m_nPosition ? size - m_nPosition : 0;
}

void CGFXFileLoader::ExpectFieldType(std::int32_t tag) {
    // At the end of the file the preset gives -1, which equals none of the three field tags, so a
    // missing field fails the same check as a wrong one.
    const std::int32_t stored = static_cast<std::int32_t>(ReadUInt32(static_cast<std::uint32_t>(-1)));
    if (stored != tag)
        BV_THROW(u"Field type read from disk is different from field type requested", u"CGFXFileLoader");
}

char16_t* CGFXFileLoader::ReadString() {
    ExpectFieldType(kTagString);
    const std::int32_t count = static_cast<std::int32_t>(ReadValue());
    // A damaged count must never make the loader read beyond its buffer.
    if (count < 0 || static_cast<std::uint64_t>(count) * 2 > BytesLeft())
        BV_THROW(u"Text length read from disk is damaged: it is negative or runs past the end of the file",
                 u"CGFXFileLoader");

    const std::size_t units = static_cast<std::size_t>(count);
    // Owned by the smart pointer until release, so a throw further down frees the buffer.
    std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[units + 1]);
    if (!text) BV_THROW(u"Cannot allocate a string buffer to read text from file", u"CGFXFileLoader");
    std::vector<std::uint8_t> bytes(2 * units);
    if (units > 0 && Read(bytes.data(), bytes.size()) != bytes.size())
        BV_THROW(u"Text read from disk is cut short: the file ends inside it", u"CGFXFileLoader");
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8));
    text[units] = 0;
    return text.release();
}

std::int32_t CGFXFileLoader::ReadInt() {
    ExpectFieldType(kTagInt);
    return static_cast<std::int32_t>(ReadValue());
}

float CGFXFileLoader::ReadFloat() {
    ExpectFieldType(kTagFloat);
    return std::bit_cast<float>(ReadValue());
}

std::int32_t CGFXFileLoader::ReadCount(std::uint32_t recordBytes) {
    const std::int32_t count = ReadInt();
    // A record size of 0 is treated as 1 to avoid dividing by zero. With 20 bytes left and 8-byte
    // records, 20 / 8 gives 2, so a count of 3 throws.
    const std::uint64_t least = recordBytes > 0 ? recordBytes : 1;
    if (count < 0 || static_cast<std::uint64_t>(count) > BytesLeft() / least)
        BV_THROW(u"Record count read from disk is damaged: it is negative or more records than the rest of the file holds",
                 u"CGFXFileLoader");
    return count;
}
