// The particle manager: the one owner of the live particle systems and of
// the template cache; updates and draws every system once per frame.
#pragma once

#include <list>
#include <memory>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/particles/ParticleTemplateCache.h"

class ParticleSystem;
class ParticleTemplate;

/// Made by the renderer's initialisation and deleted by its shutdown;
/// reached through Singleton<ParticleManager>::Instance.
class ParticleManager : public Singleton<ParticleManager> {
public:
    /// Registers the one manager; no system, no template.
    ParticleManager();
    /// Deletes every system (the last first), then every template (the last first).
    ~ParticleManager();

    /// Builds a system from the named template (its parameters, then its
    /// components kind by kind in template order), appends it to the list
    /// and returns it. The manager owns it; an auto-remove system goes in the
    /// first update that finds it without a live particle.
    ParticleSystem* CreateSystem(std::u16string_view name, bool autoRemove);
    /// The cached template of that name, read from "Template\%s.tpl" on first use.
    ParticleTemplate* GetTemplate(std::u16string_view name);
    /// Removes a system of the list and deletes it; a system not in the list
    /// (already removed, or null) is left alone.
    void DestroySystem(ParticleSystem* system);
    /// Deletes the auto-remove systems that have no live particle, then
    /// updates every other system in list order. Runs also while the game is paused.
    void Update();
    /// Sets the 3D particle states (all of them, the render mode being
    /// reapplied), then draws every system of that layer that is not hidden.
    void Render(int layer);
    /// Every system releases its vertex buffers (before a device reset).
    void OnDeviceLost();
    /// Every system creates its vertex buffers again (after a device reset).
    void OnDeviceReset();

    /// The live systems, in creation order.
    const std::list<std::unique_ptr<ParticleSystem>>& GetSystems() const { return m_Systems; }
    /// The template cache.
    const ParticleTemplateCache& GetTemplateCache() const { return m_TemplateCache; }

private:
    std::list<std::unique_ptr<ParticleSystem>> m_Systems;
    ParticleTemplateCache m_TemplateCache;
};
