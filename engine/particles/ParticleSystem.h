// One particle system: a fixed-capacity array of particles, the components
// that emit, move, age, kill and draw them, and the timer of timed emission.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/particles/ParticleComponent.h"
#include "engine/particles/ParticleParams.h"

class CGFXMetaBlock;
struct Particle;

/// A particle system built from a template's parameters. The live particles
/// are always the first ones of the array; emission and death never
/// allocate (a dead particle is replaced by the last live one). Nothing is
/// scaled by the frame time: every step is per update.
class ParticleSystem final {
public:
    /// Copies the parameters (a Size below 1 becomes 1, one above
    /// ParticleParams::kMaxSize becomes kMaxSize), allocates Size fresh
    /// particle records (assertion "m_lpParticles != NULL"), no particle
    /// live; loads the Texture image (a missing one stops the program) and
    /// sets the emission timer's interval to EmitTimer when it is 0 or more.
    /// NextParticleSystem "SELF" (any letter case) links the system to itself.
    ParticleSystem(const ParticleParams& params, bool autoRemove);
    /// Deletes the components (each kind's list from its last element), then the particles.
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    /// Creates the buffers at the first draw, sorts the live particles along
    /// the camera's view when Sort is on, and lets the first renderer draw
    /// them. Nothing is drawn without a renderer or a live particle.
    virtual void Render();
    /// One update: timed emission (the timer is asked first, every update),
    /// every action on all live particles, every killer, then the dead
    /// particles are handed over (when linked to itself) and removed.
    virtual void Update();
    /// The first renderer releases its buffer (the buffers-created flag stays set).
    virtual void ReleaseBuffers();
    /// The first renderer creates its buffer for Size particles; the
    /// buffers-created flag is set when there is a renderer.
    virtual void CreateBuffers();
    /// Gives the component the system's parameter block and appends it to
    /// the list of its kind (assertions "subComponent != NULL" and
    /// "ComType < PARTICLE_COMPONENT_COUNT"). A component that cannot do the
    /// work of its kind (a renderer listed as an emitter, say) is kept and
    /// does nothing there.
    virtual void AddComponent(int kind, std::unique_ptr<ParticleComponent> subComponent);

    /// Emits up to count fresh particles into the free room after the live
    /// ones (nothing for a count below 1 or a full system): each of size
    /// ParticleSize + RandomFloat(0, SizeFuzzy) and colour InitColor; then
    /// every emitter in list order places the new block.
    void Emit(int count);
    /// Offers a dead particle to every spawner in list order while there is
    /// free room; the live count grows by what each filled (held within the
    /// free room it was given).
    void HandOver(const Particle& dead);

    /// The system's own parameter block (its components point to it; users
    /// move EmitterPos, say, before emitting).
    ParticleParams& GetParams() { return m_Params; }
    const ParticleParams& GetParams() const { return m_Params; }
    /// The particle array (live ones first).
    Particle* GetParticles() { return m_lpParticles.get(); }
    const Particle* GetParticles() const { return m_lpParticles.get(); }
    /// The number of live particles: the first ones of the array.
    int GetLiveCount() const { return m_nLiveCount; }
    /// The number of particle records (Size).
    int GetCapacity() const { return m_nCapacity; }
    /// Whether the manager removes the system once it has no live particle.
    bool IsAutoRemove() const { return m_bAutoRemove; }
    /// The image index of the particles' texture.
    int GetTexture() const { return m_nTexture; }
    /// Whether the buffers were created (it stays set when they are released).
    bool AreBuffersCreated() const { return m_bBuffersCreated; }
    /// The components of one kind, in the order they were added.
    const std::vector<std::unique_ptr<ParticleComponent>>& GetComponents(int kind) const;
    /// The meta block (six zero words).
    const CGFXMetaBlock& GetMetaBlock() const { return *m_lpMetaBlock; }

private:
    /// Runs every processing component of a kind over all live particles.
    void ProcessAll(int kind);

    ParticleParams m_Params;
    std::unique_ptr<Particle[]> m_lpParticles;
    int m_nCapacity;
    int m_nLiveCount;
    bool m_bAutoRemove;
    int m_nTexture;
    CGameTimer m_EmitTimer;
    bool m_bBuffersCreated;
    std::vector<std::unique_ptr<ParticleComponent>> m_Components[PARTICLE_COMPONENT_COUNT];
    std::unique_ptr<CGFXMetaBlock> m_lpMetaBlock;
};
