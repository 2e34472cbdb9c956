// A pass-through graphics system for the benchmarks: the OpenGL system and
// device behind an interface that forwards every call unchanged and, while a
// capture is on, keeps the triangles of each draw (as a triangle list, with
// the textures, vertex format and device states they were drawn with). The
// floor of a frame is its captured triangles drawn again as one draw per
// texture and state, the least the device could be asked to do for the
// same triangles.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gfx/Device.h"

namespace benchpeak {

/// Every device state a frame's draws depend on, as last set before a draw:
/// render, texture-stage and sampler states and the transforms, each as
/// (kind, stage, state, element) and its value.
using StateSnapshot = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

/// The draws of one frame, grouped: one group per texture (stages 0 and 1),
/// vertex format and state snapshot, its triangles in the order they were
/// drawn; the groups in the order of their first draw (so that the floor's
/// picture keeps the frame's back-to-front order where the groups allow).
struct CapturedFrame {
    struct Key {
        platform::GfxTexture* texture = nullptr;
        platform::GfxTexture* texture1 = nullptr;
        std::uint32_t fvf = 0;
        platform::GfxVertexDeclaration* declaration = nullptr;
        std::uint32_t stride = 0;
        std::size_t states = 0;  ///< index into CapturedFrame::states
        auto Tie() const { return std::tie(texture, texture1, fvf, declaration, stride, states); }
        bool operator<(const Key& other) const { return Tie() < other.Tie(); }
    };
    struct Group {
        Key key;
        std::vector<std::uint8_t> vertices;
    };
    /// The groups; each holds a reference to its textures.
    std::vector<Group> groups;
    /// Each key's group.
    std::map<Key, std::size_t> index;
    /// The distinct state snapshots the draws were made with.
    std::vector<StateSnapshot> states;
    int draws = 0;          ///< draw calls of the frame
    int triangles = 0;      ///< triangles of those draws
    int skippedDraws = 0;   ///< draws of points or lines, not replayed

    CapturedFrame() = default;
    CapturedFrame(const CapturedFrame&) = delete;
    CapturedFrame& operator=(const CapturedFrame&) = delete;
    ~CapturedFrame() { Clear(); }
    /// Drops the groups (and their texture references) and the counts.
    void Clear();
    /// Distinct textures of stage 0 among the groups.
    int Textures() const;
};

/// Installs the pass-through system as the graphics system factory (before
/// the game makes its device).
void InstallCaptureSystem();
/// Starts or stops keeping the draws in frame (null stops).
void CaptureInto(CapturedFrame* frame);
/// Draws the captured groups on the device, one DrawPrimitiveUP each with its
/// textures, vertex format and states, between a clear and a present as the
/// game's frames are; every state the game has set is put back afterwards,
/// so the game's own state caches stay right.
void DrawFloor(const CapturedFrame& frame);
/// The device the game draws on (the pass-through one), or null.
platform::GfxDevice* CaptureDevice();

}  // namespace benchpeak
