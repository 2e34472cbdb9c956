// The particle manager: creation from templates, the per-frame update with
// auto-removal, the particle pass and the device-reset hooks.
#include "engine/particles/ParticleManager.h"

#include <new>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/particles/ParticleComponentFactory.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTemplate.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

using namespace platform;

// Owns the particle systems and drives them through their life. CreateSystem copies a cached
// template's parameters into a new system and fills it with components, Update drops finished
// systems and advances the rest, and Render draws one layer at a time. The pointers handed out
// stay owned by the list, so they dangle once Update or DestroySystem has removed the system.
ParticleManager::ParticleManager() = default;

// Members are destroyed in reverse order of declaration, so without this loop the template cache
// would go before the systems.
ParticleManager::~ParticleManager() {
    while (!m_Systems.empty()) m_Systems.pop_back();
    // The template cache deletes its templates, the last first, as it goes.
}

ParticleTemplate* ParticleManager::GetTemplate(std::u16string_view name) { return m_TemplateCache.Get(name); }

ParticleSystem* ParticleManager::CreateSystem(std::u16string_view name, bool autoRemove) {
    const ParticleTemplate* t = GetTemplate(name);
    // Held by a unique_ptr until the list takes it, so an exception while components are added
    // deletes the half-built system.
    std::unique_ptr<ParticleSystem> ps(new (std::nothrow) ParticleSystem(t->GetParams(), autoRemove));
    BV_ASSERT(ps != nullptr, "ps != NULL");
    for (int kind = 0; kind < PARTICLE_COMPONENT_COUNT; ++kind)
        for (const std::u16string& className : t->GetComponentNames(kind))
            ps->AddComponent(kind, ParticleComponentFactory::Create(className));
    ParticleSystem* p = ps.get();
    BV_ASSERT(p != nullptr, "p != NULL");
    m_Systems.push_back(std::move(ps));
    return p;
}

void ParticleManager::DestroySystem(ParticleSystem* system) {
    for (auto it = m_Systems.begin(); it != m_Systems.end(); ++it) {
        if (it->get() == system) {
            m_Systems.erase(it);
            return;
        }
    }
}

void ParticleManager::Update() {
    // Removal comes before the update, so a new auto-remove system needs a live particle before
    // the next call; its own timer would come too late.
    m_Systems.remove_if(
        [](const std::unique_ptr<ParticleSystem>& s) { return s->IsAutoRemove() && s->GetLiveCount() == 0; });
    for (const auto& system : m_Systems) system->Update();
}

void ParticleManager::Render(int layer) {
    CRenderer* renderer = CSingleton::GetRenderer();
    renderer->InvalidateRenderMode();
    renderer->SetRenderMode(true);
    CDevice* device = renderer->GetDevice();
    GfxDevice* d = device ? device->GetD3DDevice() : nullptr;
    if (!d) return;
    GfxMatrix identity;
    GfxMatrixIdentity(&identity);
    // LineRender3D sets no vertex format of its own and relies on this one. Positions are already
    // in world units, hence the identity matrix, and without depth writes particles do not hide
    // those drawn after them.
    d->SetFVF(ParticleRenderer::kFvf3D);
    d->SetTransform(TS_WORLD, &identity);
    d->SetRenderState(RS_ZWRITEENABLE, 0);
    d->SetRenderState(RS_LIGHTING, 0);
    d->SetTexture(1, nullptr);
    for (const auto& system : m_Systems) {
        const ParticleParams& params = system->GetParams();
        if (!params.bHidden && params.nLayer == layer) system->Render();
    }
}

void ParticleManager::OnDeviceLost() {
    // The buffers lie in the default pool, which must be released before the device can be reset.
    for (const auto& system : m_Systems) system->ReleaseBuffers();
}

void ParticleManager::OnDeviceReset() {
    for (const auto& system : m_Systems) system->CreateBuffers();
}
