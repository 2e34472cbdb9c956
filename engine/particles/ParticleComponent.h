// The base of every particle component, and the five kinds a template can
// list a component under.
#pragma once

struct ParticleParams;

/// The kind a template gives a component; it decides when the component runs.
enum ComType : int {
    COMTYPE_EMITTER = 0,   ///< places each newly emitted block
    COMTYPE_KILLER = 1,    ///< clears the alive flag of live particles, every update
    COMTYPE_RENDERER = 2,  ///< the first one draws the live particles
    COMTYPE_ACTION = 3,    ///< changes the live particles, every update, before the killers
    COMTYPE_SPAWNER = 4,   ///< receives dead particles handed over by the system
};
/// The number of component kinds.
constexpr int PARTICLE_COMPONENT_COUNT = 5;

/// A component of a particle system. It reads (and may change) the
/// parameter block of the system it belongs to.
class ParticleComponent {
public:
    ParticleComponent() = default;
    ParticleComponent(const ParticleComponent&) = delete;
    ParticleComponent& operator=(const ParticleComponent&) = delete;

    /// Stores the pointer to the owning system's parameter block.
    virtual void SetParams(ParticleParams* params);
    virtual ~ParticleComponent();

    /// The owning system's parameter block (null before SetParams).
    ParticleParams* GetParams() const { return m_lpParams; }

protected:
    ParticleParams* m_lpParams = nullptr;
};
