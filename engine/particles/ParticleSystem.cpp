// The particle system: emission, update and compaction, hand-over and drawing.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/graphics/CCamera.h"
#include "engine/graphics/CRenderer.h"
#include "engine/particles/CGFXMetaBlock.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleProcessor.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSpawner.h"
#include "platform/system/Text.h"

// Keeps the live particles packed at the front of one fixed array: records 0 to m_nLiveCount - 1
// are live, the rest free. Emit and the spawners append behind the live block, actions and killers
// work on the whole of it, and Update closes the gaps the killers leave. Components are grouped by
// kind and share the system's own m_Params. Vertex buffers are made by the first Render that finds
// a renderer listed, unless CreateBuffers was called earlier.
ParticleSystem::ParticleSystem(const ParticleParams& params, bool autoRemove)
    : m_Params(params),
      m_nCapacity(std::clamp(params.Size, 1, ParticleParams::kMaxSize)),
      m_nLiveCount(0),
      m_bAutoRemove(autoRemove),
      m_nTexture(-1),
      m_bBuffersCreated(false),
      m_lpMetaBlock(std::make_unique<CGFXMetaBlock>()) {
    // Written back so that components reading Size see the real capacity: 0 becomes 1, and 20000
    // becomes 16384.
    m_Params.Size = m_nCapacity;
    m_Params.lpNextSystem = platform::EqualsNoCase(m_Params.NextParticleSystem, u"SELF") ? this : nullptr;
    m_lpParticles.reset(new (std::nothrow) Particle[static_cast<std::size_t>(m_nCapacity)]);
    BV_ASSERT(m_lpParticles != nullptr, "m_lpParticles != NULL");
    m_nTexture = CSingleton::GetRenderer()->LoadImage(m_Params.Texture, true);
    if (m_Params.EmitTimer >= 0) m_EmitTimer.SetInterval(static_cast<std::uint32_t>(m_Params.EmitTimer));
}

ParticleSystem::~ParticleSystem() {
    for (auto& list : m_Components)
        while (!list.empty()) list.pop_back();
    m_lpParticles.reset();
}

void ParticleSystem::AddComponent(int kind, std::unique_ptr<ParticleComponent> subComponent) {
    BV_ASSERT(subComponent != nullptr, "subComponent != NULL");
    BV_ASSERT(kind >= 0 && kind < PARTICLE_COMPONENT_COUNT, "ComType < PARTICLE_COMPONENT_COUNT");
    // The pointer leads into this object, so the system must stay at one address while it has
    // components.
    subComponent->SetParams(&m_Params);
    m_Components[kind].push_back(std::move(subComponent));
}

const std::vector<std::unique_ptr<ParticleComponent>>& ParticleSystem::GetComponents(int kind) const {
    BV_ASSERT(kind >= 0 && kind < PARTICLE_COMPONENT_COUNT, "ComType < PARTICLE_COMPONENT_COUNT");
    return m_Components[kind];
}

void ParticleSystem::Emit(int count) {
    const int room = m_nCapacity - m_nLiveCount;
    if (count <= 0 || room <= 0) return;
    const int n = std::min(count, room);
    Particle* block = m_lpParticles.get() + m_nLiveCount;
    // With capacity 100 and 95 live, a request for 10 gives n = 5, and records 95 to 99 join the
    // live block.
    m_nLiveCount += n;
    for (int i = 0; i < n; ++i) {
        block[i] = Particle{};
        block[i].fSize = m_Params.ParticleSize + RandomFloat(0.0f, m_Params.SizeFuzzy);
        block[i].nColor = m_Params.InitColor;
    }
    for (const auto& component : m_Components[COMTYPE_EMITTER])
        if (auto* emitter = dynamic_cast<ParticleProcessor*>(component.get())) emitter->Process(block, n);
}

void ParticleSystem::ProcessAll(int kind) {
    for (const auto& component : m_Components[kind])
        if (auto* processor = dynamic_cast<ParticleProcessor*>(component.get()))
            processor->Process(m_lpParticles.get(), m_nLiveCount);
}

void ParticleSystem::Update() {
    // 1. Timed emission; the timer is asked first so that it keeps counting.
    if (m_EmitTimer.Tick() && m_Params.EmitTimer >= 0 && RandomInt(0, m_Params.EmitFuzzy) == 0)
        Emit(m_Params.EmitCount);
    // 2. and 3.
    ProcessAll(COMTYPE_ACTION);
    // Killers run after the actions, so they judge a particle by the state this update has given
    // it.
    ProcessAll(COMTYPE_KILLER);
    // 4. Compaction: the last live particle takes a dead one's place and is examined in turn.
    Particle* particles = m_lpParticles.get();
    int i = 0;
    // With 3 live and record 1 dead, record 2 moves into slot 1 and the count drops to 2; i stays
    // at 1, or the moved record would go unchecked.
    while (i < m_nLiveCount) {
        if (particles[i].bAlive) {
            ++i;
            continue;
        }
        // Must come before the overwrite, as the spawners read the dead record in place. If they
        // fill 2 records behind 3 live ones, the count is 5 and record 4 closes the gap.
        if (m_Params.lpNextSystem == this) HandOver(particles[i]);
        particles[i] = particles[m_nLiveCount - 1];
        --m_nLiveCount;
    }
}

void ParticleSystem::HandOver(const Particle& dead) {
    for (const auto& component : m_Components[COMTYPE_SPAWNER]) {
        // Measured again for each spawner, since the one before may have filled records. The dead
        // particle still counts as live here, so a full system offers no room.
        const int room = m_nCapacity - m_nLiveCount;
        if (room <= 0) break;
        auto* spawner = dynamic_cast<ParticleSpawner*>(component.get());
        if (!spawner) continue;
        const int filled = spawner->Spawn(m_lpParticles.get() + m_nLiveCount, room, dead);
        m_nLiveCount += std::clamp(filled, 0, room);
    }
}

void ParticleSystem::CreateBuffers() {
    // Without a renderer the flag stays false, which makes Render return before it calls front()
    // on an empty list.
    if (m_Components[COMTYPE_RENDERER].empty()) return;
    if (auto* renderer = dynamic_cast<ParticleRenderer*>(m_Components[COMTYPE_RENDERER].front().get()))
        renderer->CreateBuffers(m_nCapacity);
    m_bBuffersCreated = true;
}

void ParticleSystem::ReleaseBuffers() {
    if (m_Components[COMTYPE_RENDERER].empty()) return;
    if (auto* renderer = dynamic_cast<ParticleRenderer*>(m_Components[COMTYPE_RENDERER].front().get()))
        renderer->ReleaseBuffers();
}

void ParticleSystem::Render() {
    if (!m_bBuffersCreated) CreateBuffers();
    if (!m_bBuffersCreated || m_nLiveCount == 0) return;
    if (m_Params.Sort) {
        // Along the viewing direction in the ground plane; the larger key is drawn first.
        const CCamera* camera = CSingleton::GetCamera();
        const float vx = camera->m_vTarget.x - camera->m_vEye.x;
        const float vz = camera->m_vTarget.z - camera->m_vEye.z;
        // A strict ordering, so that the sort is well defined (a key that is
        // not a number counts as the smallest).
        const auto key = [vx, vz](const Particle& p) {
            // Looking along (0, 10), a particle at z 5 has key 50 and one at z 2 has key 20, so
            // the farther is drawn first and the nearer blends over it. Subtracting the eye's
            // position would shift all keys alike, so it is left out.
            const float k = vx * p.vPos.x + vz * p.vPos.z;
            return std::isnan(k) ? -std::numeric_limits<float>::infinity() : k;
        };
        std::sort(m_lpParticles.get(), m_lpParticles.get() + m_nLiveCount,
                  [&key](const Particle& a, const Particle& b) { return key(a) > key(b); });
    }
    if (auto* renderer = dynamic_cast<ParticleRenderer*>(m_Components[COMTYPE_RENDERER].front().get()))
        renderer->Render(m_lpParticles.get(), m_nLiveCount, m_nTexture);
}
