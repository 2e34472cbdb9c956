// The OpenGL device's texture: a memory texture (locks and level surfaces are
// CPU copies) with a GL texture beside it. A level is uploaded when it is
// first drawn with after a change: 32-bit ARGB as it is, 16-bit and X formats
// expanded to RGBA8 (X formats opaque), DXT through S3TC where GL has it and
// decompressed otherwise. The sampler states of the draw are applied to it.
// The 32-bit ARGB levels of managed textures then give their CPU copy back
// (GL holds the same bytes) and read it back from GL when they are locked,
// so the pictures are not kept twice. Not for use outside platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Memory.h"

namespace platform {

class GfxGLContext;

/// The sampler states a draw applies to a texture.
struct GfxGLSamplerSettings {
    std::uint32_t magFilter = TEXF_POINT;
    std::uint32_t minFilter = TEXF_POINT;
    std::uint32_t mipFilter = TEXF_NONE;
    std::uint32_t addressU = TADDRESS_WRAP;
    std::uint32_t addressV = TADDRESS_WRAP;
    std::uint32_t maxMipLevel = 0;

    bool operator==(const GfxGLSamplerSettings& other) const = default;
};

class GfxGLTexture : public GfxMemoryTexture {
public:
    /// The request must have passed GfxMemoryTexture::CheckParameters; s3tc
    /// says whether GL takes DXT data as it is.
    GfxGLTexture(std::shared_ptr<GfxGLContext> context, bool s3tc, std::uint32_t width, std::uint32_t height,
                 std::uint32_t levels, std::uint32_t usage, GfxFormat format, GfxPool pool);

    /// True for the formats the device makes textures of (memory formats
    /// other than the palette ones).
    static bool IsDeviceFormat(GfxFormat format);

    /// The GL texture's name, made on first use (its context must be current).
    std::uint32_t Name();
    /// A number no other texture of the process has (never 0).
    std::uint64_t Serial() const { return m_nSerial; }
    /// Grows whenever a level's content may change (a writable lock and its
    /// unlock); starts at 1.
    std::uint64_t ContentVersion() const { return m_nContentVersion; }
    /// With the texture bound to the active unit: uploads the levels changed
    /// since the last upload and applies the sampler settings.
    void Update(const GfxGLSamplerSettings& sampler);
    /// The context the texture belongs to.
    const GfxGLContext* Context() const { return m_lpContext.get(); }

    /// Converts width by height pixels of an uncompressed format, rows pitch
    /// bytes apart, into RGBA8 bytes (R, G, B, A), rows top first, no padding.
    /// Channels of fewer bits are widened by repeating their top bits; formats
    /// without alpha become opaque.
    static void ConvertToRgba(GfxFormat format, const std::uint8_t* bits, std::uint32_t pitch, std::uint32_t width,
                              std::uint32_t height, std::vector<std::uint8_t>& out);

protected:
    ~GfxGLTexture() override;

    /// A writable lock: the device draws what it holds back with this texture first.
    void OnLevelLocked(std::uint32_t level, const Rect& area, std::uint32_t flags) override;
    void OnLevelChanged(std::uint32_t level, const Rect& area) override;

private:
    void Upload(std::uint32_t level);
    /// Whether a level's memory is given back once GL holds it: 32-bit ARGB
    /// levels (GL keeps exactly those bytes) of managed textures that are not
    /// written often. The texture's memory is then held once, by GL.
    bool KeepsPixelsInGL() const;
    /// Reads a given-back level from GL into memory again before a lock.
    void ReadBack(std::uint32_t level);
    void ApplySampler(const GfxGLSamplerSettings& sampler);

    std::shared_ptr<GfxGLContext> m_lpContext;
    bool m_bS3tc;
    std::uint32_t m_nName = 0;
    std::uint64_t m_nSerial;
    std::uint64_t m_nContentVersion = 1;
    bool m_bLevelsLimited = false;  ///< GL knows how many levels there are
    std::vector<std::uint64_t> m_Uploaded;  ///< ChangeCount of each level when it was uploaded
    std::vector<bool> m_Specified;          ///< whether GL holds storage for the level
    GfxGLSamplerSettings m_Applied;
    bool m_bApplied = false;
    std::vector<std::uint8_t> m_Scratch;
};

}  // namespace platform
