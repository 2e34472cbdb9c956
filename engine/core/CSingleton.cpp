// The graphics core's seven-slot registry.
#include "engine/core/CSingleton.h"

#include "engine/core/Exception.h"

namespace {
// Keeps one untyped pointer per slot for the whole process. Objects are entered and removed
// through Register, and the typed getters fetch them through Get, which throws on an empty slot.
constexpr const char16_t* kSource = u"CSingleton class";
}

void CSingleton::Register(int slot, void* object) {
    if (slot < 0 || slot >= kSlotCount) BV_THROW(u"There is no such Singleton object. Array out of bound", kSource);
    // An occupied slot must be emptied with null before it takes another object; clearing an empty
    // slot is allowed.
    if (s_lpSlots[slot] && object)
        BV_THROW(u"Singleton lcass already existed. Singleton class cannot be createed twice", kSource);
    s_lpSlots[slot] = object;
}

void* CSingleton::Get(int slot, const char16_t* message) {
    // Does no range check, so callers must pass a valid slot constant. It throws a pointer, so
    // handlers must catch Exception*.
    if (!s_lpSlots[slot]) throw new Exception(message, kSource, nullptr, __LINE__, BV_WFILE);
    return s_lpSlots[slot];
}

CDevice* CSingleton::GetDevice() {
    return static_cast<CDevice*>(Get(kDeviceSlot, u"Device singleton does not exist"));
}

platform::GfxDevice* CSingleton::GetD3DDevice() {
    return static_cast<platform::GfxDevice*>(Get(kD3DDeviceSlot, u"D3D Device singleton does not exist"));
}

CRenderer* CSingleton::GetRenderer() {
    return static_cast<CRenderer*>(Get(kRendererSlot, u"Renderer singleton does not exist"));
}

CCamera* CSingleton::GetCamera() {
    return static_cast<CCamera*>(Get(kCameraSlot, u"Camera singleton does not exist"));
}
