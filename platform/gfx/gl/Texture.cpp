// Device textures: uploads of changed levels, pixel expansion to RGBA8, DXT
// data and the sampler states applied per draw.
#include "platform/gfx/gl/Texture.h"

#include <bit>
#include <cstring>
#include <new>

#include "platform/gfx/gl/Context.h"
#include "platform/gfx/gl/Functions.h"
#include "platform/gfx/image/Image.h"

namespace platform {

namespace {

// Stretches a channel of the given bit count to 8 bits by repeating its high bits in the low ones,
// so 0 stays 0 and the largest value becomes 255. With 5 bits, 16 gives 128 | 4 = 132 and 31 gives
// 248 | 7 = 255. The value must already be masked to its bits, since higher ones would spill into
// the result.
std::uint8_t Widen(std::uint32_t value, std::uint32_t bits) {
    switch (bits) {
    case 1: return value != 0 ? 255 : 0;
    case 2: return static_cast<std::uint8_t>(value * 0x55u);
    case 3: return static_cast<std::uint8_t>((value << 5) | (value << 2) | (value >> 1));
    case 4: return static_cast<std::uint8_t>(value * 0x11u);
    case 5: return static_cast<std::uint8_t>((value << 3) | (value >> 2));
    case 6: return static_cast<std::uint8_t>((value << 2) | (value >> 4));
    default: return static_cast<std::uint8_t>(value);
    }
}

// DXT2 and DXT4 share the block layouts of DXT3 and DXT5 and differ only in having colours
// premultiplied by alpha, so their blocks go to GL unchanged. Upload asks only for block formats;
// 0 is no usable GL format.
GLenum CompressedFormat(GfxFormat format) {
    switch (format) {
    case FMT_DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case FMT_DXT2:
    case FMT_DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case FMT_DXT4:
    case FMT_DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default: return 0;
    }
}

// Every filter other than point and none, anisotropic included, counts as linear.
GLint MagFilter(std::uint32_t filter) { return filter == TEXF_POINT || filter == TEXF_NONE ? GL_NEAREST : GL_LINEAR; }

// Joins two settings in one GL value: the filter within a level and the choice between levels.
// Linear with mip point gives GL_LINEAR_MIPMAP_NEAREST. With mip none GL reads only the base
// level, which ApplySampler sets.
GLint MinFilter(std::uint32_t filter, std::uint32_t mip) {
    const bool linear = !(filter == TEXF_POINT || filter == TEXF_NONE);
    if (mip == TEXF_NONE) {
        return linear ? GL_LINEAR : GL_NEAREST;
    }
    if (mip == TEXF_POINT) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Modes other than wrap and mirror, the border mode among them, fall back to clamping at the edge.
GLint Address(std::uint32_t mode) {
    switch (mode) {
    case TADDRESS_WRAP: return GL_REPEAT;
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    default: return GL_CLAMP_TO_EDGE;
    }
}

// Counts from 1, which leaves 0 free to mean no texture in the state cache. GL may hand out a
// deleted texture's name again, so a name alone can't tell two textures apart over time.
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

// Makes no GL call; the texture's name comes from the first call of Name(). The upload counts of 0
// mean nothing while m_Specified is false, so Update sends each level at least once.
GfxGLTexture::GfxGLTexture(std::shared_ptr<GfxGLContext> context, bool s3tc, std::uint32_t width,
                           std::uint32_t height, std::uint32_t levels, std::uint32_t usage, GfxFormat format,
                           GfxPool pool)
    : GfxMemoryTexture(width, height, levels, usage, format, pool),
      m_lpContext(std::move(context)),
      m_bS3tc(s3tc),
      m_nSerial(NextSerial()) {
    m_Uploaded.assign(LevelCount(), 0);
    m_Specified.assign(LevelCount(), false);
}

GfxGLTexture::~GfxGLTexture() {
    // Must come before the deletion: draws still waiting for this texture need its GL object.
    if (m_lpContext) {
        m_lpContext->BeforeTextureChange(m_nSerial);
    }
    // Deleting needs the context current. A texture that was never named has nothing to delete.
    if (m_nName != 0 && m_lpContext && m_lpContext->IsAlive() && m_lpContext->MakeCurrent()) {
        const GLuint name = m_nName;
        GL().DeleteTextures(1, &name);
    }
}

void GfxGLTexture::OnLevelLocked(std::uint32_t level, const Rect& /*area*/, std::uint32_t flags) {
    // A read-only lock leaves the content version alone and doesn't hurry waiting draws, since the
    // pixels stay as they are.
    if ((flags & LOCK_READONLY) == 0) {
        if (m_lpContext) m_lpContext->BeforeTextureChange(m_nSerial);
        ++m_nContentVersion;
    }
    // After the device has drawn what waited for this texture (which may
    // give the memory back once more), so the read-back stays for the lock.
    if (BitsReleased(level)) ReadBack(level);
}

void GfxGLTexture::OnLevelChanged(std::uint32_t /*level*/, const Rect& /*area*/) {
    // The memory may have been written at any time while it was locked.
    if (m_lpContext) m_lpContext->BeforeTextureChange(m_nSerial);
    // A writing lock has already raised the version once. Raising it again here means that whoever
    // noted the version between lock and unlock also sees a change.
    ++m_nContentVersion;
}

// P8 is refused because the conversion has no palette to look its indices up in.
bool GfxGLTexture::IsDeviceFormat(GfxFormat format) { return format != FMT_P8 && GfxIsMemoryFormat(format); }

// Writes tightly packed R, G, B, A bytes, replacing what out held. The pitch is the distance in
// bytes between source rows and may be more than the pixels of a row take up.
void GfxGLTexture::ConvertToRgba(GfxFormat format, const std::uint8_t* bits, std::uint32_t pitch,
                                 std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t>& out) {
    out.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bits + static_cast<std::size_t>(y) * pitch;
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x, dst += 4) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            // Formats without alpha, such as R5G6B5 and L8, keep this value and come out opaque.
            std::uint8_t a = 255;
            switch (format) {
            case FMT_A8R8G8B8:
            case FMT_X8R8G8B8: {
                const std::uint8_t* p = row + 4 * x;
                b = p[0];
                g = p[1];
                r = p[2];
                a = format == FMT_A8R8G8B8 ? p[3] : 255;
                break;
            }
            case FMT_R8G8B8: {
                const std::uint8_t* p = row + 3 * x;
                b = p[0];
                g = p[1];
                r = p[2];
                break;
            }
            case FMT_A8: a = row[x]; break;
            case FMT_L8: r = g = b = row[x]; break;
            default: {
                // The remaining formats have 16 bits per pixel, low byte first. Putting the value
                // together from bytes gives the same result on any host byte order. In R5G6B5,
                // 0xFC00 splits into red 31, green 32 and blue 0, which widen to 255, 130 and 0.
                const std::uint32_t v = static_cast<std::uint32_t>(row[2 * x]) |
                                        (static_cast<std::uint32_t>(row[2 * x + 1]) << 8);
                switch (format) {
                case FMT_R5G6B5:
                    r = Widen(v >> 11, 5);
                    g = Widen((v >> 5) & 0x3F, 6);
                    b = Widen(v & 0x1F, 5);
                    break;
                case FMT_X1R5G5B5:
                case FMT_A1R5G5B5:
                    r = Widen((v >> 10) & 0x1F, 5);
                    g = Widen((v >> 5) & 0x1F, 5);
                    b = Widen(v & 0x1F, 5);
                    a = format == FMT_A1R5G5B5 ? Widen(v >> 15, 1) : 255;
                    break;
                case FMT_A4R4G4B4:
                case FMT_X4R4G4B4:
                    r = Widen((v >> 8) & 0xF, 4);
                    g = Widen((v >> 4) & 0xF, 4);
                    b = Widen(v & 0xF, 4);
                    a = format == FMT_A4R4G4B4 ? Widen(v >> 12, 4) : 255;
                    break;
                case FMT_A8R3G3B2:
                    // Colour sits in the low byte and alpha in the high one: 0x80E0 is red 7,
                    // widened to 255, with alpha 128.
                    r = Widen((v >> 5) & 0x7, 3);
                    g = Widen((v >> 2) & 0x7, 3);
                    b = Widen(v & 0x3, 2);
                    a = static_cast<std::uint8_t>(v >> 8);
                    break;
                case FMT_A8L8:
                    r = g = b = static_cast<std::uint8_t>(v & 0xFF);
                    a = static_cast<std::uint8_t>(v >> 8);
                    break;
                default: a = 0; break;
                }
                break;
            }
            }
            dst[0] = r;
            dst[1] = g;
            dst[2] = b;
            dst[3] = a;
        }
    }
}

// Sends one whole level to the texture bound on the active unit, so the caller must have bound
// this one. The level is then recorded as current, and its memory may be given back.
void GfxGLTexture::Upload(std::uint32_t level) {
    GfxGLFunctions& gl = GL();
    const GfxLevelLayout& layout = Layout(level);
    const auto w = static_cast<GLsizei>(layout.width);
    const auto h = static_cast<GLsizei>(layout.height);
    const auto lv = static_cast<GLint>(level);
    const GfxFormat format = Format();
    if (GfxIsBlockFormat(format) && m_bS3tc) {
        gl.CompressedTexImage2D(GL_TEXTURE_2D, lv, CompressedFormat(format), w, h, 0,
                                static_cast<GLsizei>(layout.size), Bits(level));
    } else {
        const std::uint8_t* pixels = nullptr;
        GLenum order = GL_RGBA;
        if (format == FMT_A8R8G8B8) {
            // Memory order B, G, R, A is GL's BGRA; rows are packed.
            pixels = Bits(level);
            order = GL_BGRA;
        } else if (format == FMT_X8R8G8B8) {
            // The same order with the X bytes made opaque: one pass of whole words.
            m_Scratch.resize(layout.size);
            for (std::uint32_t y = 0; y < layout.height; ++y) {
                const std::uint8_t* row = Bits(level) + static_cast<std::size_t>(y) * layout.pitch;
                std::uint8_t* dst = m_Scratch.data() + static_cast<std::size_t>(y) * layout.pitch;
                for (std::uint32_t x = 0; x < layout.width; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, row + 4 * x, 4);
                    // The X byte is the fourth in memory, hence the top byte of the word on a
                    // little-endian host and the lowest on a big-endian one. Little-endian,
                    // 0x00302010 becomes 0xFF302010.
                    v |= std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
                    std::memcpy(dst + 4 * x, &v, 4);
                }
            }
            pixels = m_Scratch.data();
            order = GL_BGRA;
        } else if (GfxIsBlockFormat(format)) {
            // No S3TC in this GL: let the image helpers decompress the level.
            m_Scratch.assign(static_cast<std::size_t>(layout.width) * layout.height * 4, 0);
            GfxSurface* source = nullptr;
            GfxSurface* plain = GfxCreateMemorySurface(layout.width, layout.height, FMT_A8R8G8B8, POOL_SYSTEMMEM);
            // The steps run in order and stop at the first failure. The scratch buffer then stays
            // zeroed, and the level is uploaded as transparent black.
            if (plain != nullptr && GfxSucceeded(GetSurfaceLevel(level, &source)) &&
                GfxSucceeded(GfxLoadSurfaceFromSurface(plain, nullptr, nullptr, source, nullptr, nullptr,
                                                       FILTER_NONE, 0))) {
                GfxLockedRect locked;
                if (GfxSucceeded(plain->LockRect(&locked, nullptr, LOCK_READONLY))) {
                    ConvertToRgba(FMT_A8R8G8B8, static_cast<const std::uint8_t*>(locked.bits),
                                  static_cast<std::uint32_t>(locked.pitch), layout.width, layout.height, m_Scratch);
                    plain->UnlockRect();
                }
            }
            // Both surfaces are released whether or not the decompression worked.
            if (source != nullptr) source->Release();
            if (plain != nullptr) plain->Release();
            pixels = m_Scratch.data();
        } else {
            ConvertToRgba(format, Bits(level), layout.pitch, layout.width, layout.height, m_Scratch);
            pixels = m_Scratch.data();
        }
        // Unpack settings belong to the context, not the texture, so they are set before each
        // upload. Rows of 4-byte pixels are multiples of 4 long, so this alignment adds no
        // padding.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Once a level has storage, only its pixels are replaced; the first upload allocates it.
        if (m_Specified[level]) {
            gl.TexSubImage2D(GL_TEXTURE_2D, lv, 0, 0, w, h, order, GL_UNSIGNED_BYTE, pixels);
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, lv, GL_RGBA8, w, h, 0, order, GL_UNSIGNED_BYTE, pixels);
        }
    }
    m_Specified[level] = true;
    // Read after the upload: decompressing through a level surface may count as a change.
    m_Uploaded[level] = ChangeCount(level);
    // Has to be last, because for A8R8G8B8 the upload reads straight from this memory.
    if (KeepsPixelsInGL()) ReleaseBits(level);
}

// True when GL's copy can stand in for the one in memory. A8R8G8B8 survives the trip through RGBA8
// unchanged, and packed rows let ReadBack write directly into the level. The price is a read-back
// when a released level is locked, which dynamic textures are spared.
bool GfxGLTexture::KeepsPixelsInGL() const {
    const GfxLevelLayout& top = Layout(0);
    return Format() == FMT_A8R8G8B8 && Pool() == POOL_MANAGED && (Usage() & USAGE_DYNAMIC) == 0 &&
           top.pitch == top.width * 4;
}

// Gets the level's memory back and fills it from GL. The upload record isn't touched, so after a
// lock that changes nothing Update can release the memory again without an upload.
void GfxGLTexture::ReadBack(std::uint32_t level) {
    std::uint8_t* bits = nullptr;
    try {
        bits = RestoreBits(level);
    } catch (const std::bad_alloc&) {
        return;  // the lock then fails for want of memory
    }
    if (m_nName == 0 || !m_lpContext || !m_lpContext->IsAlive() || !m_lpContext->MakeCurrent()) return;
    // The texture is bound for the read and the unit's previous texture bound
    // again, so the device's record of its bindings stays true.
    GfxGLFunctions& gl = GL();
    GLint previous = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    gl.BindTexture(GL_TEXTURE_2D, m_nName);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Asks for the same byte order that Upload sent for A8R8G8B8, so the bytes land as they were.
    gl.GetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE, bits);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// Acts on the texture bound to the active unit. GL keeps these parameters in the texture object,
// so the remembered settings hold whichever unit it is bound to next.
void GfxGLTexture::ApplySampler(const GfxGLSamplerSettings& s) {
    GfxGLFunctions& gl = GL();
    if (m_bApplied && s == m_Applied) {
        return;
    }
    const std::uint32_t top = LevelCount() - 1;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter(s.magFilter));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(s.minFilter, s.mipFilter));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Address(s.addressU));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Address(s.addressV));
    // The base level is the most detailed one GL may use, held to the last that exists: with 4
    // levels, a maxMipLevel of 9 becomes 3.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(s.maxMipLevel < top ? s.maxMipLevel : top));
    m_Applied = s;
    m_bApplied = true;
}

// Needs the context current on the first call. Until then the name is 0, which the destructor and
// ReadBack take to mean that GL holds nothing.
std::uint32_t GfxGLTexture::Name() {
    if (m_nName == 0) {
        GLuint name = 0;
        GL().GenTextures(1, &name);
        m_nName = name;
    }
    return m_nName;
}

// Brings the bound texture up to date before a draw: level limit, changed levels, then sampler
// settings.
void GfxGLTexture::Update(const GfxGLSamplerSettings& sampler) {
    if (!m_bLevelsLimited) {
        // GL otherwise expects a chain down to 1 by 1 and treats a shorter one as incomplete when
        // mipmapping. A 256 by 256 texture with 3 levels gets a limit of 2.
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(LevelCount() - 1));
        m_bLevelsLimited = true;
    }
    for (std::uint32_t level = 0; level < LevelCount(); ++level) {
        // Comparing counts means that several changes between two draws cost one upload. An
        // unchanged level that is locked keeps its memory, since the lock's holder may still be
        // using it.
        if (!m_Specified[level] || m_Uploaded[level] != ChangeCount(level)) {
            Upload(level);
        } else if (KeepsPixelsInGL() && !IsLocked(level)) {
            // Read back for a lock that changed nothing: GL still holds the same pixels.
            ReleaseBits(level);
        }
    }
    ApplySampler(sampler);
}

}  // namespace platform
