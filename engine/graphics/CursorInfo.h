// One entry of the cursor list: the record read from the cursor list file
// ("Cursors.cif") and what was loaded for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CSprite;

/// One loaded cursor: the fields of its 280-byte record, then the image index
/// of a still cursor and the sprite of an animated one.
struct CursorInfo {
    /// The size of one record in the file.
    static constexpr std::size_t kRecordSize = 280;
    /// The size of the file-name field, terminator included.
    static constexpr std::size_t kFileNameSize = 260;
    /// Hot-spot coordinates are held within +-kMaxHotSpot (the largest side a picture may have).
    static constexpr std::int32_t kMaxHotSpot = 16384;

    /// A zeroed record, image index -1, no sprite.
    CursorInfo();
    /// Deletes the sprite of an animated cursor.
    ~CursorInfo();
    CursorInfo(const CursorInfo&) = delete;
    CursorInfo& operator=(const CursorInfo&) = delete;

    /// Fills the record's fields from the kRecordSize bytes of a record
    /// (little-endian). A name that fills its whole field without a NUL is
    /// cut at 259 bytes, so the name always ends inside its field; the hot
    /// spot is held within +-kMaxHotSpot.
    void ReadRecord(const std::uint8_t* bytes);
    /// The file name converted from the system code page (Windows-1252).
    std::u16string GetFileName() const;

    char szFileName[kFileNameSize];  ///< image or sprite-table file name, NUL-terminated
    std::int32_t nHotSpotX;          ///< the picture's pixel that marks the mouse position
    std::int32_t nHotSpotY;
    std::int32_t nReserved1;         ///< not read
    std::int32_t bAnimated;          ///< not 0: the name is a sprite table; 0: an image
    std::int32_t nReserved2;         ///< not read
    std::int32_t nImage;             ///< image index of a still cursor, -1 until loaded
    std::unique_ptr<CSprite> m_lpImage;  ///< the sprite of an animated cursor
};
