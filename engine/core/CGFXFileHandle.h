// The tagged binary data file ("GFX" file): the common base of its writer and
// loader, and the field tags of the format.
//
// Format (little-endian, no padding): "GFX", a five-character type tag, then
// fields back to back until the end of the file. Each field is an int32 tag and
// its value: 's' (0x73) an int32 count N and N UTF-16LE units; 'n' (0x6E) an
// int32; 'f' (0x66) an IEEE-754 single.
#pragma once

#include <cstdint>

#include "platform/system/Files.h"

class CGFXFileHandle {
public:
    static constexpr std::int32_t kTagString = 0x73;
    static constexpr std::int32_t kTagInt = 0x6E;
    static constexpr std::int32_t kTagFloat = 0x66;
    /// Size of the header: the magic and the type tag.
    static constexpr std::uint32_t kHeaderSize = 8;

    CGFXFileHandle();
    /// Closes a file that is still open.
    virtual ~CGFXFileHandle();
    CGFXFileHandle(const CGFXFileHandle&) = delete;
    CGFXFileHandle& operator=(const CGFXFileHandle&) = delete;

    /// Writers: the header for writing; loaders: the header check.
    virtual bool CheckType(const char* type) = 0;

    /// Closes any open file, makes a new file in the data folder and writes its
    /// header (for writers). The new file replaces an existing one only when it
    /// is closed complete. Throws "Cannot create a specific file" when it cannot
    /// be made, "Current opened file is not the required file type" when the
    /// header is refused.
    bool Create(const char16_t* path, const char* type, bool inDataFolder);
    /// Closes any open file, opens an existing file (program folder first unless
    /// inDataFolder, then the data folder) and checks its header (for loaders).
    /// Throws "Cannot open a specific file" or "Current opened file is not the
    /// required file type".
    bool Open(const char16_t* path, const char* type, bool inDataFolder);
    /// Closes the open file; false when nothing was open or closing failed. A
    /// file being written is committed here, unless a write failed, in which
    /// case it is abandoned (the old file stays) and the result is false.
    bool Close();

protected:
    /// Closes the open file and throws away what was written to it (the old
    /// file, if any, stays as it was).
    void Abandon();
    /// Whether an exception thrown since this object was made is unwinding the
    /// stack now (so a destructor must not commit a half-written file).
    bool IsUnwinding() const;

    platform::FileHandle m_hFile;
    std::int32_t m_bOpen;
    std::int32_t m_nMode;  ///< 0 after Create (writing), 1 after Open (reading)
    bool m_bWriteFailed;
    std::uint64_t m_nPosition;  ///< bytes read or written since the file was opened

private:
    int m_nUncaughtAtStart;
};
