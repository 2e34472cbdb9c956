// Writing tagged binary data files field by field, little-endian.
#include "engine/core/CGFXFileWriter.h"

#include <bit>
#include <vector>

#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"

namespace {

// Builds each field as little-endian bytes in memory and appends them through Write, the one place
// that touches the file. The header has to go out first, which Create does through CheckType. A
// short write sets m_bWriteFailed, and from then on closing discards the file instead of
// committing it.
void PutInt32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// Has to settle the file here: the base destructor would simply Close, and so commit, a file still
// open during unwinding.
CGFXFileWriter::~CGFXFileWriter() {
    if (IsUnwinding()) {
        Abandon();
    } else {
        Close();
    }
}

bool CGFXFileWriter::CheckType(const char* type) { return WriteHeader(type); }

bool CGFXFileWriter::WriteHeader(const char* type) {
    if (m_nMode == 1) return false;
    Write("GFX", 3);
    char tag[5] = {};  // a shorter type is padded with zeros
    // Stops at five characters, at the terminator or on a null type; "LEVEL1" is stored as
    // "LEVEL".
    for (int i = 0; i < 5 && type && type[i]; ++i) tag[i] = type[i];
    Write(tag, sizeof(tag));
    return true;
}

void CGFXFileWriter::WriteString(std::u16string_view text) {
    std::vector<std::uint8_t> bytes(8 + 2 * text.size());
    PutInt32(bytes.data(), static_cast<std::uint32_t>(kTagString));
    // The count is in UTF-16 units, not bytes: "abc" stores 3 and is followed by 6 bytes.
    PutInt32(bytes.data() + 4, static_cast<std::uint32_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[8 + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        bytes[8 + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    // Tag and count first, then the units, as separate writes like the other fields.
    Write(bytes.data(), 4);
    Write(bytes.data() + 4, 4);
    if (!text.empty()) Write(bytes.data() + 8, 2 * text.size());
}

void CGFXFileWriter::WriteInt(std::int32_t value) {
    std::uint8_t bytes[8];
    PutInt32(bytes, static_cast<std::uint32_t>(kTagInt));
    PutInt32(bytes + 4, static_cast<std::uint32_t>(value));
    Write(bytes, 4);
    Write(bytes + 4, 4);
}

void CGFXFileWriter::WriteFloat(float value) {
    std::uint8_t bytes[8];
    PutInt32(bytes, static_cast<std::uint32_t>(kTagFloat));
    // Stores the bit pattern, not a converted number: 1.0f is 0x3F800000, written as 00 00 80 3F.
    PutInt32(bytes + 4, std::bit_cast<std::uint32_t>(value));
    Write(bytes, 4);
    Write(bytes + 4, 4);
}

void CGFXFileWriter::Write(const void* data, std::size_t size) {
    if (!m_bOpen || !m_hFile) BV_THROW(u"File is not create yet to perform write operation", u"CGFXFileWriter");
    const std::size_t written = WriteFileData(data, 1, size, m_hFile);
    m_nPosition += written;
    if (written < size) {
        // Set before the throw, so the file is abandoned even if the caller catches the exception
        // and closes normally.
        m_bWriteFailed = true;
        BV_THROW(u"File write operation is not completed", u"CGFXFileWriter");
    }
}
