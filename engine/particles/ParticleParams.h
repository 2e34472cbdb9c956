// The parameter block of a particle system: capacity, texture and blending,
// the emitter's geometry and timing, and the values the components read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/Types.h"

class ParticleSystem;

/// Every value a template can set, with the template defaults. A system
/// keeps its own copy; its components hold a pointer to that copy and may
/// change it (the plane and volume emitters normalise their axes in place).
struct ParticleParams {
    /// The longest Texture and NextParticleSystem names kept, in characters.
    static constexpr std::size_t kMaxNameLength = 255;
    /// The largest capacity a system takes: the effects made for the game
    /// hold a few hundred particles, and this many (about 1 MB of records and
    /// under 3 MB of vertices) still draw in one call; a larger Size is cut.
    static constexpr int kMaxSize = 16384;

    int Size = 100;                 ///< capacity: the most particles alive at once
    std::u16string Texture;         ///< image file drawn for every particle
    int SrcBlend = 5;               ///< source blend factor (source alpha)
    int DestBlend = 6;              ///< destination blend factor (inverse source alpha)
    bool Sort = false;              ///< sort the particles along the view before drawing
    platform::GfxVector3 EmitterPos{0.0f, 0.0f, 0.0f};   ///< where emitters place new particles
    platform::GfxVector3 EmitterDir{0.0f, 1.0f, 0.0f};   ///< direction of emission
    platform::GfxVector3 EmitterUp{0.0f, 0.0f, -1.0f};   ///< second axis of the emitter
    platform::GfxVector3 EmitterSize{0.0f, 0.0f, 0.0f};  ///< extent of the emitter along its axes
    float EmitterTurblance = 0.0f;  ///< read from the file, used by nothing
    int EmitTimer = -1;             ///< interval of timed emission in ms; negative: none
    int EmitFuzzy = 0;              ///< a due emission happens when RandomInt(0, EmitFuzzy) is 0
    int EmitCount = 1;              ///< particles per emission
    float Damping = 0.0f;           ///< velocity loss per update
    float Mass = 0.1f;              ///< divides the gravity step
    float ParticleSize = 1.0f;      ///< size of a new particle
    float SizeFuzzy = 0.0f;         ///< random extra size
    float Age = 3.0f;               ///< lifetime in seconds at 60 updates per second
    float DecayLimit = 0.8f;        ///< life below which a particle fades out
    float Speed = 1.0f;             ///< initial speed
    float SpeedFuzzy = 0.0f;        ///< random extra speed
    std::uint32_t InitColor = 0xFFFFFFFFu;   ///< colour of a new particle
    std::uint32_t FinalColor = 0xFFFFFFFFu;  ///< colour at the end of life
    std::u16string NextParticleSystem;       ///< "SELF" hands dead particles back to the same system
    ParticleSystem* lpNextSystem = nullptr;  ///< the link derived from the name: none, or the system itself
    bool bHidden = false;           ///< a hidden system is updated but not drawn
    int nLayer = 0;                 ///< the drawing layer the system belongs to

    /// Opaque ARGB of the low 8 bits of r, g and b.
    static std::uint32_t PackColor(int r, int g, int b);
};
