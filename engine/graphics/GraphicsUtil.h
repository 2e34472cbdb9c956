// Free helpers of the graphics core: conversions between the 1024 by 768
// virtual screen and the device's picture area, frame-time scaling, the
// path helpers, the safe release of counted graphics objects and the names of
// pixel formats.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/Geometry.h"

/// Converts a rectangle from virtual-screen to device pixels in place
/// (integer arithmetic, truncating toward zero). The letterbox offset is not
/// added. Without a renderer or a device the rectangle stays as it is.
void VirtualToDeviceRect(platform::Rect& rect);
/// Converts a point from virtual-screen to device pixels in place (floating point).
void VirtualToDevicePoint(float& x, float& y);
/// Converts a point from device to virtual-screen pixels in place (the inverse
/// of VirtualToDevicePoint; no letterbox offset is removed).
void DeviceToVirtualPoint(float& x, float& y);

/// A per-frame step given for 60 frames per second scaled by the device's
/// frame-time factor, at most doubled: x times min(factor, 2) for a
/// non-negative factor, keeping the sign of x.
float ScaleByFrameTime(float x);

/// The capacity, in UTF-16 units with the terminator, of the buffers the path
/// helpers write.
constexpr std::size_t kPathBufferSize = 512;

/// out (kPathBufferSize units) receives the text before the last backslash of
/// path, without the backslash; empty when path has none.
void GetPathDirectory(char16_t* out, std::u16string_view path);
/// out (kPathBufferSize units) receives the text after the last backslash of
/// path (all of it when there is none), cut before its last '.'.
void GetFileBaseName(char16_t* out, std::u16string_view path);

/// Releases a counted graphics object when the pointer is not null and sets
/// the pointer to null.
template <class T>
void SafeRelease(T** object) {
    if (object && *object) {
        (*object)->Release();
        *object = nullptr;
    }
}

/// The device's name of a pixel format: with the prefix "D3DFMT_X8R8G8B8",
/// without it "X8R8G8B8"; any value without a name gives "Unknown format".
const char16_t* D3DFormatName(std::uint32_t format, bool withPrefix);
