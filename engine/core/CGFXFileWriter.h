// The writer of tagged binary data files: a header, then string, integer and
// real fields appended in the owner's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/CGFXFileHandle.h"

class CGFXFileWriter : public CGFXFileHandle {
public:
    CGFXFileWriter() = default;
    /// Commits the file (as Close does), except while an exception unwinds the
    /// stack or after a failed write: then the new file is thrown away and an
    /// old file of the same name stays as it was.
    ~CGFXFileWriter() override;

    /// The header: "GFX" and the first five characters of type. False, without
    /// writing, when the file was opened for reading.
    bool CheckType(const char* type) override;
    /// Same as CheckType.
    bool WriteHeader(const char* type);

    /// Appends a text field: tag, unit count, the UTF-16LE units.
    void WriteString(std::u16string_view text);
    /// Appends an integer field.
    void WriteInt(std::int32_t value);
    /// Appends a real field.
    void WriteFloat(float value);
    /// Appends size raw bytes. Throws "File is not create yet to perform write
    /// operation" when no file is open and "File write operation is not
    /// completed" when fewer bytes were written.
    void Write(const void* data, std::size_t size);
};
