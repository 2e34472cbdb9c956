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
    /// caller frees it with delete[]. Throws when the stored count is negative
    /// or runs past the end of the file.
    char16_t* ReadString();
    /// Reads an integer field.
    std::int32_t ReadInt();
    /// Reads a real field.
    float ReadFloat();
    /// Reads the next field tag; throws "Field type read from disk is different
    /// from field type requested" unless it equals tag (also at the end of the file).
    void ExpectFieldType(std::int32_t tag);
    /// Reads up to size raw bytes; returns the bytes read (a short read is not
    /// an error here). Throws when no file is open.
    std::size_t Read(void* data, std::size_t size);

private:
    /// A little-endian 32-bit value; 'preset' when the file ends first.
    std::uint32_t ReadUInt32(std::uint32_t preset);
};
