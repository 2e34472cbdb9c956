// One entry of the cursor list: reading its 280-byte record.
#include "engine/graphics/CursorInfo.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/graphics/CSprite.h"
#include "platform/system/Text.h"

namespace {

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                     (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

}  // namespace

CursorInfo::CursorInfo()
    : szFileName{}, nHotSpotX(0), nHotSpotY(0), nReserved1(0), bAnimated(0), nReserved2(0), nImage(-1) {}

CursorInfo::~CursorInfo() = default;

void CursorInfo::ReadRecord(const std::uint8_t* bytes) {
    std::memcpy(szFileName, bytes, kFileNameSize);
    szFileName[kFileNameSize - 1] = '\0';
    // A hot spot lies on the picture, which is never larger than the
    // decoders' largest side: one further out is held at that distance.
    nHotSpotX = std::clamp(ReadInt32(bytes + 260), -kMaxHotSpot, kMaxHotSpot);
    nHotSpotY = std::clamp(ReadInt32(bytes + 264), -kMaxHotSpot, kMaxHotSpot);
    nReserved1 = ReadInt32(bytes + 268);
    bAnimated = ReadInt32(bytes + 272);
    nReserved2 = ReadInt32(bytes + 276);
}

std::u16string CursorInfo::GetFileName() const {
    return platform::FromAnsi(std::string_view(szFileName, std::strlen(szFileName)));
}
