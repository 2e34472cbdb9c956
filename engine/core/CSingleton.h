// The graphics core's own registry of one-instance objects: seven slots for
// the device, the 3D device interface, the renderer and the camera.
#pragma once

class CDevice;
class CRenderer;
class CCamera;
namespace platform {
class GfxDevice;
}

/// Seven process-wide object slots (0 to 6), all empty at start. Slot 0 holds
/// the device, 1 the 3D device interface, 2 the renderer, 4 the camera; the
/// others are never used.
class CSingleton {
public:
    static constexpr int kSlotCount = 7;
    static constexpr int kDeviceSlot = 0;
    static constexpr int kD3DDeviceSlot = 1;
    static constexpr int kRendererSlot = 2;
    static constexpr int kCameraSlot = 4;

    /// Stores object in slot; a null object empties the slot. Throws when the
    /// slot is outside 0 to 6, or when it is occupied and object is not null.
    static void Register(int slot, void* object);

    /// The object of slot 0, 1, 2 or 4; each throws when its slot is empty.
    static CDevice* GetDevice();
    static platform::GfxDevice* GetD3DDevice();
    static CRenderer* GetRenderer();
    static CCamera* GetCamera();

private:
    /// The object of slot, or a throw of message when it is empty.
    static void* Get(int slot, const char16_t* message);

    static inline void* s_lpSlots[kSlotCount] = {};
};
