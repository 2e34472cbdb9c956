// The loader of tagged binary data files: the header check, then string,
// integer and real fields read back in the order they were written, each
// checked against its stored field tag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/CGFXFileHandle.h"

class CGFXFileLoader : public CGFXFileHandle {
public:
    CGFXFileLoader() = default;
    /// Closes the file (a file made by Create is thrown away while an
    /// exception unwinds the stack).
    ~CGFXFileLoader() override;

    /// The header check.
    bool CheckType(const char* type) override;
    /// False when no file is open or the file does not start with "GFX" and
    /// type (both compared ignoring ASCII case).
    bool CheckHeader(const char* type);

    /// Reads a text field into a new[] array of N + 1 units ending in 0; the
    /// caller frees it with delete[]. Throws when the stored count is negative,
    /// is cut short, or runs past the end of the file.
    char16_t* ReadString();
    /// Reads an integer field. Throws when the file ends inside the value.
    std::int32_t ReadInt();
    /// Reads a real field. Throws when the file ends inside the value.
    float ReadFloat();
    /// Reads an integer field that counts the records after it, each at least
    /// recordBytes long (every field takes 8 bytes or more). Throws when the
    /// count is negative or that many records cannot fit in the rest of the
    /// file, so a reader never loops or allocates for records that are not
    /// there.
    std::int32_t ReadCount(std::uint32_t recordBytes = 8);
    /// The bytes of the file not read yet (0 when no file is open).
    std::uint64_t BytesLeft() const;
    /// Reads the next field tag; throws "Field type read from disk is different
    /// from field type requested" unless it equals tag (also at the end of the file).
    void ExpectFieldType(std::int32_t tag);
    /// Reads up to size raw bytes; returns the bytes read (a short read is not
    /// an error here). Throws when no file is open.
    std::size_t Read(void* data, std::size_t size);

private:
    /// A little-endian 32-bit value; 'preset' when the file ends first.
    std::uint32_t ReadUInt32(std::uint32_t preset);
    /// A field's little-endian 32-bit value; throws when the file ends first.
    std::uint32_t ReadValue();
};
