// The states a device keeps, with their documented defaults: render states,
// the texture-stage states of eight stages and the sampler states of sixteen
// samplers. The OpenGL device draws from it; the recording double keeps its
// states in one too. Not for use outside platform/.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/Types.h"

namespace platform {

class GfxGLStateBlock {
public:
    static constexpr std::uint32_t kStages = 8;
    static constexpr std::uint32_t kSamplers = 16;
    static constexpr std::uint32_t kRenderStates = 256;  ///< ids below this are kept
    static constexpr std::uint32_t kStageStates = 33;
    static constexpr std::uint32_t kSamplerStates = 14;

    /// Every state at its default; depthBuffer decides RS_ZENABLE's default.
    explicit GfxGLStateBlock(bool depthBuffer = false) { Reset(depthBuffer); }
    /// Puts every state back to its default.
    void Reset(bool depthBuffer);

    /// The default of a render state (0 for one without a documented default).
    static std::uint32_t DefaultRenderState(std::uint32_t state, bool depthBuffer);
    static std::uint32_t DefaultStageState(std::uint32_t stage, std::uint32_t state);
    static std::uint32_t DefaultSamplerState(std::uint32_t state);

    /// False (nothing stored) for an id outside the kept range.
    bool SetRenderState(std::uint32_t state, std::uint32_t value);
    bool SetStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value);
    bool SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value);

    /// The value kept (0 for an id outside the kept range).
    std::uint32_t RenderState(std::uint32_t state) const { return state < kRenderStates ? m_Render[state] : 0; }
    std::uint32_t StageState(std::uint32_t stage, std::uint32_t state) const {
        return stage < kStages && state < kStageStates ? m_Stage[stage][state] : 0;
    }
    std::uint32_t SamplerState(std::uint32_t sampler, std::uint32_t state) const {
        return sampler < kSamplers && state < kSamplerStates ? m_Sampler[sampler][state] : 0;
    }
    /// A float render state (fog start, end and density are stored as the bits of a float).
    float RenderStateFloat(std::uint32_t state) const;

    static bool IsRenderState(std::uint32_t state) { return state < kRenderStates; }

private:
    std::array<std::uint32_t, kRenderStates> m_Render{};
    std::array<std::array<std::uint32_t, kStageStates>, kStages> m_Stage{};
    std::array<std::array<std::uint32_t, kSamplerStates>, kSamplers> m_Sampler{};
};

/// The bits of a float, as float render states are passed.
std::uint32_t GfxFloatBits(float value);
float GfxBitsFloat(std::uint32_t bits);

}  // namespace platform
