// Conversions between the virtual screen and the device, frame-time scaling,
// path helpers and pixel-format names.
#include "engine/graphics/GraphicsUtil.h"

#include <cmath>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "platform/gfx/Types.h"
#include "platform/system/Text.h"

namespace {

/// The object of a registry slot, or null when the slot is empty.
template <class F>
auto Peek(F get) -> decltype(get()) {
    try {
        return get();
    } catch (Exception* e) {
        // The exception is thrown as a pointer, so this handler owns it; without the delete every
        // lookup of an empty slot would leak one.
        delete e;
        return nullptr;
    }
}

/// The layout size (from the renderer) and the picture-area size (from the
/// device); false when either is missing or empty.
bool ConversionSizes(int screen[2], int area[2]) {
    CRenderer* renderer = Peek([] { return CSingleton::GetRenderer(); });
    CDevice* device = Peek([] { return CSingleton::GetDevice(); });
    if (!renderer || !device) return false;
    renderer->GetScreenSize(screen);
    area[0] = device->m_nAreaWidth;
    area[1] = device->m_nAreaHeight;
    // Callers divide by the layout size in one direction and by the area size in the other, so a
    // zero in either pair has to stop the conversion here.
    return screen[0] > 0 && screen[1] > 0 && area[0] > 0 && area[1] > 0;
}

}  // namespace

void VirtualToDeviceRect(platform::Rect& rect) {
    int screen[2], area[2];
    if (!ConversionSizes(screen, area)) return;
    // Multiplying before dividing keeps the precision: with an area 1280 wide and a layout 1024
    // wide, 100 becomes 128000 / 1024 = 125, while 1280 / 1024 first would truncate to 1 and leave
    // 100. Each edge is converted by itself, so rectangles that share an edge still share it
    // afterwards.
    rect.left = area[0] * rect.left / screen[0];
    rect.right = area[0] * rect.right / screen[0];
    rect.top = area[1] * rect.top / screen[1];
    rect.bottom = area[1] * rect.bottom / screen[1];
}

void VirtualToDevicePoint(float& x, float& y) {
    int screen[2], area[2];
    if (!ConversionSizes(screen, area)) return;
    // Unlike the rectangle version this keeps fractions: at 1280 to 1024, 101 becomes 126.25.
    x = static_cast<float>(area[0]) * x / static_cast<float>(screen[0]);
    y = static_cast<float>(area[1]) * y / static_cast<float>(screen[1]);
}

void DeviceToVirtualPoint(float& x, float& y) {
    int screen[2], area[2];
    if (!ConversionSizes(screen, area)) return;
    // The area size is now the divisor: at 1280 to 1024, 125 goes back to 100.
    x = static_cast<float>(screen[0]) * x / static_cast<float>(area[0]);
    y = static_cast<float>(screen[1]) * y / static_cast<float>(area[1]);
}

float ScaleByFrameTime(float x) {
    CDevice* device = Peek([] { return CSingleton::GetDevice(); });
    // A factor of 1 returns x unchanged while there is no device.
    const float factor = device ? device->m_fFrameTime : 1.0f;
    const float ax = std::fabs(x);
    float r = ax * factor;
    if (x < 0.0f) r = -r;
    // Limits the step after a slow frame. For x = -3 and a factor of 2.5, r is -7.5, its size
    // exceeds 6, and the result is -6.
    if (std::fabs(r) > 2.0f * ax) r = x < 0.0f ? -2.0f * ax : 2.0f * ax;
    return r;
}

void GetPathDirectory(char16_t* out, std::u16string_view path) {
    // Only backslashes separate folders here; a path written with forward slashes counts as having
    // no directory.
    const std::size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos) {
        // The buffer is terminated even without a directory, so callers never read its old
        // contents.
        out[0] = 0;
        return;
    }
    platform::CopyTruncated(out, kPathBufferSize, path.substr(0, slash));
}

void GetFileBaseName(char16_t* out, std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    // The dot is searched for after the folders are removed, so one in a folder name cannot cut
    // the result: "a.b\file" gives "file". Only the last extension goes, "x.tar.gz" giving
    // "x.tar", and ".cfg" gives an empty name.
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos) name = name.substr(0, dot);
    platform::CopyTruncated(out, kPathBufferSize, name);
}

namespace {

struct FormatName {
    std::uint32_t format;
    const char16_t* name;  // the full name; the short one starts after "D3DFMT_"
};

// Direct3D format values: small numbers for the plain formats, four-character codes for those at
// the end. The lookup is linear and takes the first match, so order is free but a repeated value
// would hide its later entry.
constexpr FormatName kFormatNames[] = {
    {0, u"D3DFMT_UNKNOWN"},
    {20, u"D3DFMT_R8G8B8"},
    {21, u"D3DFMT_A8R8G8B8"},
    {22, u"D3DFMT_X8R8G8B8"},
    {23, u"D3DFMT_R5G6B5"},
    {24, u"D3DFMT_X1R5G5B5"},
    {25, u"D3DFMT_A1R5G5B5"},
    {26, u"D3DFMT_A4R4G4B4"},
    {27, u"D3DFMT_R3G3B2"},
    {28, u"D3DFMT_A8"},
    {29, u"D3DFMT_A8R3G3B2"},
    {30, u"D3DFMT_X4R4G4B4"},
    {31, u"D3DFMT_A2B10G10R10"},
    {32, u"D3DFMT_A8B8G8R8"},
    {33, u"D3DFMT_X8B8G8R8"},
    {34, u"D3DFMT_G16R16"},
    {35, u"D3DFMT_A2R10G10B10"},
    {36, u"D3DFMT_A16B16G16R16"},
    {40, u"D3DFMT_A8P8"},
    {41, u"D3DFMT_P8"},
    {50, u"D3DFMT_L8"},
    {51, u"D3DFMT_A8L8"},
    {52, u"D3DFMT_A4L4"},
    {60, u"D3DFMT_V8U8"},
    {61, u"D3DFMT_L6V5U5"},
    {62, u"D3DFMT_X8L8V8U8"},
    {63, u"D3DFMT_Q8W8V8U8"},
    {64, u"D3DFMT_V16U16"},
    {67, u"D3DFMT_A2W10V10U10"},
    {70, u"D3DFMT_D16_LOCKABLE"},
    {71, u"D3DFMT_D32"},
    {73, u"D3DFMT_D15S1"},
    {75, u"D3DFMT_D24S8"},
    {77, u"D3DFMT_D24X8"},
    {79, u"D3DFMT_D24X4S4"},
    {80, u"D3DFMT_D16"},
    {81, u"D3DFMT_L16"},
    {100, u"D3DFMT_VERTEXDATA"},
    {101, u"D3DFMT_INDEX16"},
    {102, u"D3DFMT_INDEX32"},
    {110, u"D3DFMT_Q16W16V16U16"},
    {111, u"D3DFMT_R16F"},
    {112, u"D3DFMT_G16R16F"},
    {113, u"D3DFMT_A16B16G16R16F"},
    {114, u"D3DFMT_R32F"},
    {115, u"D3DFMT_G32R32F"},
    {116, u"D3DFMT_A32B32G32R32F"},
    {117, u"D3DFMT_CxV8U8"},
    {platform::GfxFourCC('M', 'E', 'T', '1'), u"D3DFMT_MULTI2_ARGB8"},
    {platform::GfxFourCC('D', 'X', 'T', '1'), u"D3DFMT_DXT1"},
    {platform::GfxFourCC('D', 'X', 'T', '2'), u"D3DFMT_DXT2"},
    {platform::GfxFourCC('D', 'X', 'T', '3'), u"D3DFMT_DXT3"},
    {platform::GfxFourCC('D', 'X', 'T', '4'), u"D3DFMT_DXT4"},
    {platform::GfxFourCC('D', 'X', 'T', '5'), u"D3DFMT_DXT5"},
    {platform::GfxFourCC('Y', 'U', 'Y', '2'), u"D3DFMT_YUY2"},
    {platform::GfxFourCC('U', 'Y', 'V', 'Y'), u"D3DFMT_UYVY"},
};

// Every name in the table must start with these seven characters, because the short name is found
// by skipping them unchecked.
constexpr std::size_t kPrefixLength = 7;  // "D3DFMT_"

}  // namespace

const char16_t* D3DFormatName(std::uint32_t format, bool withPrefix) {
    for (const FormatName& entry : kFormatNames) {
        // Both forms point into the same string literal, so the caller must not free the result;
        // "D3DFMT_A8" plus 7 is "A8".
        if (entry.format == format) return withPrefix ? entry.name : entry.name + kPrefixLength;
    }
    return u"Unknown format";
}
