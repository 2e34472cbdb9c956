// The object list: creation from templates, the update walk, drawing in
// depth order and picking.
#include "game/shop/ObjectManager.h"

#include <algorithm>
#include <vector>

#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/ObjectFactory.h"
#include "game/shop/ShopHost.h"
#include "game/shop/TemplateReader.h"
#include "platform/system/Text.h"

// Owns the shop's objects in one list, whose order is creation order and never changes for drawing
// or picking. CreateFromTemplate reads a type id, has the factory build the object, lets it load
// itself and hands it to AddObject. Update runs each object and erases those that marked
// themselves dead. Drawing and PickAt work on temporary pointer vectors sorted by depth, so they
// see the same stacking.
ObjectManager::ObjectManager() = default;

ObjectManager::~ObjectManager() {
    while (!m_ObjectList.empty()) m_ObjectList.pop_back();
}

GameObject* ObjectManager::CreateFromTemplate(std::u16string_view path, bool keepOffList) {
    TemplateReader reader(path);
    // The type id is the first value of the template. Load then goes on from the same reader, so
    // nothing else may be read in between. The unique_ptr frees the object if Load throws.
    std::unique_ptr<GameObject> object = CreateGameObject(reader.NextInt());
    object->m_bOffList = keepOffList;
    platform::CopyTruncated(object->m_szTemplate, GameObject::kPathLength, path);
    object->Load(reader);
    // Here ownership passes to the caller as a raw pointer; Update and the draw calls never reach
    // this object.
    if (keepOffList) return object.release();
    return AddObject(std::move(object));
}

GameObject* ObjectManager::AddObject(std::unique_ptr<GameObject> object) {
    m_ObjectList.push_back(std::move(object));
    return m_ObjectList.back().get();
}

bool ObjectManager::DeleteObject(GameObject* object) {
    for (auto it = m_ObjectList.begin(); it != m_ObjectList.end(); ++it) {
        if (it->get() == object) {
            // The host is told first, while the pointer is still valid, because the erase destroys
            // the object.
            ShopHost::Get()->ForgetObject(object);
            m_ObjectList.erase(it);
            return true;
        }
    }
    return false;
}

void ObjectManager::Update() {
    // end() is read again after every update, so objects appended by an
    // update are reached in the same walk.
    for (auto it = m_ObjectList.begin(); it != m_ObjectList.end();) {
        // The object is read again after its update, so an update must not pass its own object to
        // DeleteObject; setting m_bDead leaves the erase to this loop. Appending is harmless,
        // since list iterators survive push_back.
        GameObject* object = it->get();
        object->Update();
        if (object->m_bDead) {
            ShopHost::Get()->ForgetObject(object);
            it = m_ObjectList.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

/// The listed objects of a layer, in depth order (stable: list order among equal depths).
std::vector<GameObject*> SortedLayer(const ObjectManager::ObjectList& list, int layer) {
    // Holds borrowed pointers for a single pass, so a draw call must not delete objects of the
    // layer that are still to come.
    std::vector<GameObject*> objects;
    for (const auto& object : list) {
        if (object->m_nLayer == layer) objects.push_back(object.get());
    }
    std::stable_sort(objects.begin(), objects.end(), GameObject::DepthLess);
    return objects;
}

}  // namespace

void ObjectManager::DrawLayer(int layer) {
    for (GameObject* object : SortedLayer(m_ObjectList, layer)) object->Draw();
}

void ObjectManager::DrawLayerOverlay(int layer) {
    for (GameObject* object : SortedLayer(m_ObjectList, layer)) object->DrawOverlay();
}

int ObjectManager::CountByType(std::int32_t type) const {
    return static_cast<int>(std::count_if(m_ObjectList.begin(), m_ObjectList.end(), [type](const auto& object) {
        return object->m_nType == type && !object->m_bDead;
    }));
}

GameObject* ObjectManager::FindByType(std::int32_t type) const {
    for (const auto& object : m_ObjectList) {
        // Unlike CountByType, this also returns an object marked dead that Update has not erased
        // yet.
        if (object->m_nType == type) return object.get();
    }
    return nullptr;
}

void ObjectManager::SetPaused(bool paused) {
    for (const auto& object : m_ObjectList) object->SetPaused(paused);
}

void ObjectManager::ReleaseImages() {
    for (const auto& object : m_ObjectList) object->ReleaseImage();
}

InteractiveObject* ObjectManager::PickAt(const platform::Point& point, std::int32_t type) const {
    std::vector<InteractiveObject*> hits;
    for (const auto& object : m_ObjectList) {
        InteractiveObject* interactive = InteractiveObject::FromObject(object.get());
        if (interactive && interactive->m_bVisible && interactive->HitTest(point)) hits.push_back(interactive);
    }
    std::stable_sort(hits.begin(), hits.end(), GameObject::DepthLess);
    // Later in depth order means drawn later, so the walk from the back meets the topmost hit
    // first. With hits sorted A, B, C and C not pickable, B is returned.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if ((*it)->m_bPickable && (type < 0 || (*it)->m_nType == type)) return *it;
    }
    return nullptr;
}

InteractiveObject* ObjectManager::PickHover(const platform::Point& point) const {
    for (auto it = m_ObjectList.rbegin(); it != m_ObjectList.rend(); ++it) {
        InteractiveObject* interactive = InteractiveObject::FromObject(it->get());
        if (interactive && interactive->m_bVisible && interactive->m_bUpgradable && interactive->HitTest(point)) {
            return interactive;
        }
    }
    return nullptr;
}
