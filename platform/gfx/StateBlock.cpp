// Device states and their defaults.
#include "platform/gfx/StateBlock.h"

#include <cstring>

namespace platform {

// Supplies the default of every kept device state and the range-checked writes to the three state
// tables, with each value held as a 32-bit word. Reset fills the tables from the Default functions
// and the constructor calls it, so a block holds its defaults before a setter can change an entry.
// Float states share the same words as raw bits, packed by GfxFloatBits and unpacked by
// GfxBitsFloat, which RenderStateFloat uses. Both copy with memcpy because reading through a cast
// pointer would break the aliasing rules.
std::uint32_t GfxFloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float GfxBitsFloat(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

std::uint32_t GfxGLStateBlock::DefaultRenderState(std::uint32_t state, bool depthBuffer) {
    switch (state) {
    case RS_ZENABLE: return depthBuffer ? 1u : 0u;
    case RS_FILLMODE: return 3;   // solid
    case RS_SHADEMODE: return 2;  // Gouraud
    case RS_ZWRITEENABLE: return 1;
    case RS_ALPHATESTENABLE: return 0;
    case RS_SRCBLEND: return BLEND_ONE;
    case RS_DESTBLEND: return BLEND_ZERO;
    case RS_CULLMODE: return CULL_CCW;
    case RS_ZFUNC: return CMP_LESSEQUAL;
    case RS_ALPHAREF: return 0;
    case RS_ALPHAFUNC: return CMP_ALWAYS;
    case RS_DITHERENABLE: return 0;
    case RS_ALPHABLENDENABLE: return 0;
    case RS_FOGENABLE: return 0;
    case RS_SPECULARENABLE: return 0;
    case RS_FOGCOLOR: return 0;
    case RS_FOGTABLEMODE: return FOG_NONE;
    case RS_FOGSTART: return GfxFloatBits(0.0f);
    // Stored as bits, not converted: 1.0f becomes 0x3F800000, whereas a plain 1 would read back
    // through RenderStateFloat as a tiny fraction near zero.
    case RS_FOGEND: return GfxFloatBits(1.0f);
    case RS_FOGDENSITY: return GfxFloatBits(1.0f);
    case RS_TEXTUREFACTOR: return 0xFFFFFFFFu;
    case RS_LIGHTING: return 1;
    case RS_AMBIENT: return 0;
    case RS_FOGVERTEXMODE: return FOG_NONE;
    case RS_COLORVERTEX: return 1;
    case RS_DIFFUSEMATERIALSOURCE: return MCS_COLOR1;
    case RS_SPECULARMATERIALSOURCE: return MCS_COLOR2;
    case RS_AMBIENTMATERIALSOURCE: return MCS_MATERIAL;
    case RS_EMISSIVEMATERIALSOURCE: return MCS_MATERIAL;
    case RS_BLENDOP: return 1;  // add
    default: return 0;
    }
}

// Only stage 0 starts enabled; stages 1 to 7 get TOP_DISABLE for both operations. The coordinate
// index follows the stage, so stage 3 defaults to 3.
std::uint32_t GfxGLStateBlock::DefaultStageState(std::uint32_t stage, std::uint32_t state) {
    switch (state) {
    case TSS_COLOROP: return stage == 0 ? TOP_MODULATE : TOP_DISABLE;
    case TSS_COLORARG1: return TA_TEXTURE;
    case TSS_COLORARG2: return TA_CURRENT;
    case TSS_ALPHAOP: return stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    case TSS_ALPHAARG1: return TA_TEXTURE;
    case TSS_ALPHAARG2: return TA_CURRENT;
    case TSS_TEXCOORDINDEX: return stage;
    default: return 0;
    }
}

std::uint32_t GfxGLStateBlock::DefaultSamplerState(std::uint32_t state) {
    switch (state) {
    case SAMP_ADDRESSU:
    case SAMP_ADDRESSV:
    case SAMP_ADDRESSW: return TADDRESS_WRAP;
    case SAMP_MAGFILTER:
    case SAMP_MINFILTER: return TEXF_POINT;
    case SAMP_MIPFILTER: return TEXF_NONE;
    default: return 0;
    }
}

// Walks every id, not just those with a named default, so ids that reach a default branch go back
// to 0 and no earlier write survives.
void GfxGLStateBlock::Reset(bool depthBuffer) {
    for (std::uint32_t s = 0; s < kRenderStates; ++s) {
        m_Render[s] = DefaultRenderState(s, depthBuffer);
    }
    for (std::uint32_t stage = 0; stage < kStages; ++stage) {
        for (std::uint32_t s = 0; s < kStageStates; ++s) {
            m_Stage[stage][s] = DefaultStageState(stage, s);
        }
    }
    for (auto& sampler : m_Sampler) {
        for (std::uint32_t s = 0; s < kSamplerStates; ++s) {
            sampler[s] = DefaultSamplerState(s);
        }
    }
}

// The ids are unsigned, so one upper bound is enough: 255 is stored, 256 is refused. The value
// itself is not checked.
bool GfxGLStateBlock::SetRenderState(std::uint32_t state, std::uint32_t value) {
    if (state >= kRenderStates) {
        return false;
    }
    m_Render[state] = value;
    return true;
}

// Both indexes are tested before the write, since either alone could run past the nested array.
bool GfxGLStateBlock::SetStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) {
    if (stage >= kStages || state >= kStageStates) {
        return false;
    }
    m_Stage[stage][state] = value;
    return true;
}

bool GfxGLStateBlock::SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value) {
    if (sampler >= kSamplers || state >= kSamplerStates) {
        return false;
    }
    m_Sampler[sampler][state] = value;
    return true;
}

// An id out of range gives 0 bits, which read as 0.0f.
float GfxGLStateBlock::RenderStateFloat(std::uint32_t state) const { return GfxBitsFloat(RenderState(state)); }

}  // namespace platform
