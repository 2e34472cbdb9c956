// The values and records of the graphics device interface: formats, pools,
// render, texture-stage and sampler states, primitive types, vertex-format
// bits, result codes and the small records passed to the device. Numbers keep
// the values the engine's files and tables use.
#pragma once

#include <cstdint>

#include "platform/system/Geometry.h"

namespace platform {

struct WindowObject;

/// A device call's result: 0 succeeds, negative values fail (so FAILED works).
using GfxResult = std::int32_t;
constexpr GfxResult GFX_OK = 0;
constexpr GfxResult GFX_FALSE = 1;
constexpr GfxResult GFXERR_DEVICELOST = static_cast<GfxResult>(0x88760868u);
constexpr GfxResult GFXERR_DEVICENOTRESET = static_cast<GfxResult>(0x88760869u);
constexpr GfxResult GFXERR_NOTAVAILABLE = static_cast<GfxResult>(0x8876086Au);
constexpr GfxResult GFXERR_INVALIDCALL = static_cast<GfxResult>(0x8876086Cu);
constexpr GfxResult GFXERR_OUTOFVIDEOMEMORY = static_cast<GfxResult>(0x8876017Cu);
constexpr GfxResult GFXERR_INVALIDDATA = static_cast<GfxResult>(0x88760B59u);
constexpr GfxResult GFXERR_FAIL = static_cast<GfxResult>(0x80004005u);
constexpr GfxResult GFXERR_OUTOFMEMORY = static_cast<GfxResult>(0x8007000Eu);
constexpr bool GfxFailed(GfxResult r) { return r < 0; }
constexpr bool GfxSucceeded(GfxResult r) { return r >= 0; }

/// Builds a four-character format code.
constexpr std::uint32_t GfxFourCC(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

/// Pixel formats, with the numbers the device's format ids have.
enum GfxFormat : std::uint32_t {
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_R3G3B2 = 27,
    FMT_A8 = 28,
    FMT_A8R3G3B2 = 29,
    FMT_X4R4G4B4 = 30,
    FMT_A2B10G10R10 = 31,
    FMT_A8B8G8R8 = 32,
    FMT_X8B8G8R8 = 33,
    FMT_G16R16 = 34,
    FMT_A2R10G10B10 = 35,
    FMT_A16B16G16R16 = 36,
    FMT_A8P8 = 40,
    FMT_P8 = 41,
    FMT_L8 = 50,
    FMT_A8L8 = 51,
    FMT_A4L4 = 52,
    FMT_D16 = 80,
    FMT_DXT1 = GfxFourCC('D', 'X', 'T', '1'),
    FMT_DXT2 = GfxFourCC('D', 'X', 'T', '2'),
    FMT_DXT3 = GfxFourCC('D', 'X', 'T', '3'),
    FMT_DXT4 = GfxFourCC('D', 'X', 'T', '4'),
    FMT_DXT5 = GfxFourCC('D', 'X', 'T', '5'),
};

/// Memory pools.
enum GfxPool : std::uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2, POOL_SCRATCH = 3 };

/// Resource kinds (an image file's kind, a surface's kind).
enum GfxResourceType : std::uint32_t {
    RTYPE_SURFACE = 1,
    RTYPE_VOLUME = 2,
    RTYPE_TEXTURE = 3,
    RTYPE_VOLUMETEXTURE = 4,
    RTYPE_CUBETEXTURE = 5,
    RTYPE_VERTEXBUFFER = 6,
};

/// Image file kinds.
enum GfxImageFileFormat : std::uint32_t { IFF_BMP = 0, IFF_JPG = 1, IFF_TGA = 2, IFF_PNG = 3, IFF_DDS = 4 };

// Device type and creation flags.
constexpr std::uint32_t DEVTYPE_HAL = 1;
constexpr std::uint32_t DEVTYPE_REF = 2;
constexpr std::uint32_t CREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr std::uint32_t CREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr std::uint32_t DEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr std::uint32_t ADAPTER_DEFAULT = 0;
constexpr std::uint32_t SDK_VERSION = 31;

// Usage and lock flags.
constexpr std::uint32_t USAGE_RENDERTARGET = 0x00000001;
constexpr std::uint32_t USAGE_WRITEONLY = 0x00000008;
constexpr std::uint32_t USAGE_DYNAMIC = 0x00000200;
constexpr std::uint32_t LOCK_READONLY = 0x00000010;
constexpr std::uint32_t LOCK_DISCARD = 0x00002000;
constexpr std::uint32_t LOCK_NOOVERWRITE = 0x00001000;

// Swap effect and presentation interval.
constexpr std::uint32_t SWAPEFFECT_DISCARD = 1;
constexpr std::uint32_t PRESENT_INTERVAL_DEFAULT = 0;
constexpr std::uint32_t PRESENT_INTERVAL_ONE = 1;
constexpr std::uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Clear flags.
constexpr std::uint32_t CLEAR_TARGET = 1;
constexpr std::uint32_t CLEAR_ZBUFFER = 2;
constexpr std::uint32_t CLEAR_STENCIL = 4;

/// Render states.
enum GfxRenderState : std::uint32_t {
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_SPECULARENABLE = 29,
    RS_FOGCOLOR = 34,
    RS_FOGTABLEMODE = 35,
    RS_FOGSTART = 36,
    RS_FOGEND = 37,
    RS_FOGDENSITY = 38,
    RS_TEXTUREFACTOR = 60,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_FOGVERTEXMODE = 140,
    RS_COLORVERTEX = 141,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RS_BLENDOP = 171,
};

/// Blend factors (all thirteen).
enum GfxBlend : std::uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,
    BLEND_BOTHSRCALPHA = 12,
    BLEND_BOTHINVSRCALPHA = 13,
};

/// Comparison functions (alpha test, depth test).
enum GfxCmpFunc : std::uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,
};

enum GfxCull : std::uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum GfxFogMode : std::uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
enum GfxMaterialSource : std::uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };

/// Texture-stage states.
enum GfxTextureStageState : std::uint32_t {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
};

/// Texture-stage operations.
enum GfxTextureOp : std::uint32_t {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
};

/// Texture-stage arguments.
constexpr std::uint32_t TA_DIFFUSE = 0;
constexpr std::uint32_t TA_CURRENT = 1;
constexpr std::uint32_t TA_TEXTURE = 2;
constexpr std::uint32_t TA_TFACTOR = 3;
constexpr std::uint32_t TA_SPECULAR = 4;
constexpr std::uint32_t TSS_TCI_SPHEREMAP = 0x00040000;

/// Sampler states.
enum GfxSamplerState : std::uint32_t {
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_ADDRESSW = 3,
    SAMP_BORDERCOLOR = 4,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
    SAMP_MIPMAPLODBIAS = 8,
    SAMP_MAXMIPLEVEL = 9,
};

enum GfxTextureFilter : std::uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2 };
enum GfxTextureAddress : std::uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3 };

/// Transform slots.
enum GfxTransformState : std::uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_WORLD = 256 };

/// Primitive types.
enum GfxPrimitiveType : std::uint32_t {
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6,
};

// Flexible vertex-format bits.
constexpr std::uint32_t FVF_XYZ = 0x002;
constexpr std::uint32_t FVF_XYZRHW = 0x004;
constexpr std::uint32_t FVF_NORMAL = 0x010;
constexpr std::uint32_t FVF_DIFFUSE = 0x040;
constexpr std::uint32_t FVF_SPECULAR = 0x080;
constexpr std::uint32_t FVF_TEX1 = 0x100;

// Image filters of the image helpers (gfx/image/Image.h).
constexpr std::uint32_t FILTER_NONE = 1;
constexpr std::uint32_t FILTER_POINT = 2;
constexpr std::uint32_t FILTER_LINEAR = 3;
constexpr std::uint32_t FILTER_TRIANGLE = 4;
constexpr std::uint32_t FILTER_BOX = 5;
constexpr std::uint32_t FILTER_DEFAULT = 0xFFFFFFFFu;
constexpr std::uint32_t GFX_DEFAULT = 0xFFFFFFFFu;          ///< "take it from the file"
constexpr std::uint32_t GFX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;  ///< "the file's size, not rounded"

/// A 4 by 4 matrix of floats, row-major, used with row vectors (v' = v M).
struct GfxMatrix {
    float m[4][4];
};

struct GfxVector2 {
    float x, y;
};

struct GfxVector3 {
    float x, y, z;
};

struct GfxVector4 {
    float x, y, z, w;
};

/// A colour of four float channels (materials, lights).
struct GfxColorValue {
    float r, g, b, a;
};

struct GfxMaterial {
    GfxColorValue diffuse, ambient, specular, emissive;
    float power;
};

struct GfxViewport {
    std::uint32_t x, y, width, height;
    float minZ, maxZ;
};

struct GfxDisplayMode {
    std::uint32_t width, height, refreshRate;
    GfxFormat format;
};

struct GfxPresentParameters {
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    GfxFormat backBufferFormat = FMT_UNKNOWN;
    std::uint32_t backBufferCount = 0;
    std::uint32_t multiSampleType = 0;
    std::uint32_t multiSampleQuality = 0;
    std::uint32_t swapEffect = 0;
    WindowObject* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    GfxFormat autoDepthStencilFormat = FMT_UNKNOWN;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRate = 0;
    std::uint32_t presentationInterval = 0;
};

/// The adapter's capabilities that the engine reads.
struct GfxCaps {
    std::uint32_t deviceType = 0;
    std::uint32_t devCaps = 0;
    std::uint32_t vertexShaderVersion = 0;  ///< 0xFFFEmmnn style: major << 8 | minor in the low 16 bits
    std::uint32_t pixelShaderVersion = 0;   ///< 0xFFFFmmnn style
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
};

struct GfxAdapterIdentifier {
    char driver[512];
    char description[512];
};

struct GfxSurfaceDesc {
    GfxFormat format = FMT_UNKNOWN;
    GfxResourceType type = RTYPE_SURFACE;
    std::uint32_t usage = 0;
    GfxPool pool = POOL_DEFAULT;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct GfxLockedRect {
    std::int32_t pitch = 0;
    void* bits = nullptr;
};

/// What an image file holds (read from its header).
struct GfxImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 1;
    std::uint32_t mipLevels = 1;
    GfxFormat format = FMT_UNKNOWN;
    GfxResourceType resourceType = RTYPE_TEXTURE;
    GfxImageFileFormat imageFileFormat = IFF_BMP;
};

/// One element of a vertex declaration.
struct GfxVertexElement {
    std::uint16_t stream;
    std::uint16_t offset;
    std::uint8_t type;
    std::uint8_t method;
    std::uint8_t usage;
    std::uint8_t usageIndex;
};
constexpr std::uint8_t DECLTYPE_FLOAT1 = 0;
constexpr std::uint8_t DECLTYPE_FLOAT2 = 1;
constexpr std::uint8_t DECLTYPE_FLOAT3 = 2;
constexpr std::uint8_t DECLTYPE_FLOAT4 = 3;
constexpr std::uint8_t DECLTYPE_COLOR = 4;  ///< a 32-bit ARGB colour
constexpr std::uint8_t DECLTYPE_UNUSED = 17;
constexpr std::uint8_t DECLUSAGE_POSITION = 0;
constexpr std::uint8_t DECLUSAGE_NORMAL = 3;
constexpr std::uint8_t DECLUSAGE_TEXCOORD = 5;
constexpr std::uint8_t DECLUSAGE_POSITIONT = 9;
constexpr std::uint8_t DECLUSAGE_COLOR = 10;
/// The element that ends a declaration.
constexpr GfxVertexElement GFX_DECL_END = {0xFF, 0, DECLTYPE_UNUSED, 0, 0, 0};

}  // namespace platform
