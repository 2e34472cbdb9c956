// The factory that makes particle components by their class name.
#pragma once

#include <memory>
#include <string_view>

class ParticleComponent;

/// Makes the component a template names.
class ParticleComponentFactory {
public:
    /// A new component of the class whose name equals name exactly, letter
    /// case included: "PointRender3D", "SimpleKiller", "ClipKiller",
    /// "ConeEmitter", "SimpleForce", "Gravity", "SimpleDecay", "LineRender3D",
    /// "PlaneEmitter", "FadeIn", "VolumnEmitter" or "PointRender2D" (renderers
    /// come without a vertex buffer). Any other name fails the assertion
    /// "lpSubComponent != NULL".
    static std::unique_ptr<ParticleComponent> Create(std::u16string_view name);
};
