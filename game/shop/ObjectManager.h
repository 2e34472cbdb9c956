// The owner of the shop's objects: creation from templates, the update walk
// that reaps the dead, drawing by layer in depth order and picking.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>

#include "platform/system/Geometry.h"

class GameObject;
class InteractiveObject;

/// Keeps the listed objects in creation order and owns them.
class ObjectManager {
public:
    using ObjectList = std::list<std::unique_ptr<GameObject>>;

    ObjectManager();
    /// Deletes every listed object, the last first.
    virtual ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    /// Reads the template (a content path), makes the object of its type id,
    /// sets its off-list flag and template path, lets it read the rest, and
    /// appends it to the list unless keepOffList. A refused or broken
    /// template throws and leaves nothing made. The caller positions the
    /// object; off-list objects belong to the caller.
    virtual GameObject* CreateFromTemplate(std::u16string_view path, bool keepOffList);
    /// Updates every listed object front to back, objects appended meanwhile
    /// included; a dead one is unlinked and deleted after its update.
    virtual void Update();
    /// Draws the objects of the layer in depth order (stable).
    virtual void DrawLayer(int layer);
    /// Draws the overlays of the layer's objects in the same order.
    virtual void DrawLayerOverlay(int layer);

    /// Listed objects of the type that are not dead.
    int CountByType(std::int32_t type) const;
    /// The first listed object of the type, or null.
    GameObject* FindByType(std::int32_t type) const;
    /// SetPaused on every listed object.
    void SetPaused(bool paused);
    /// ReleaseImage on every listed object.
    void ReleaseImages();
    /// The topmost visible, pickable interactive object hit at point whose
    /// type id equals type (any type when type is negative), in depth order;
    /// an object that is not pickable does not shield those behind it.
    InteractiveObject* PickAt(const platform::Point& point, std::int32_t type) const;
    /// The last listed visible, upgradable interactive object hit at point
    /// (no depth order), or null.
    InteractiveObject* PickHover(const platform::Point& point) const;

    /// The listed objects in creation order.
    const ObjectList& GetObjects() const { return m_ObjectList; }

protected:
    /// Appends a made object to the list and returns it.
    GameObject* AddObject(std::unique_ptr<GameObject> object);
    /// Unlinks and deletes a listed object; false when it is not listed.
    bool DeleteObject(GameObject* object);

    ObjectList m_ObjectList;
};
