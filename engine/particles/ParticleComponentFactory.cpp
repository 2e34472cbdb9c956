// The factory that makes particle components by their class name.
#include "engine/particles/ParticleComponentFactory.h"

#include "engine/core/Exception.h"
#include "engine/particles/ClipKiller.h"
#include "engine/particles/ConeEmitter.h"
#include "engine/particles/FadeIn.h"
#include "engine/particles/Gravity.h"
#include "engine/particles/LineRender3D.h"
#include "engine/particles/PlaneEmitter.h"
#include "engine/particles/PointRender2D.h"
#include "engine/particles/PointRender3D.h"
#include "engine/particles/SimpleDecay.h"
#include "engine/particles/SimpleForce.h"
#include "engine/particles/SimpleKiller.h"
#include "engine/particles/VolumnEmitter.h"

namespace {

// Turns a class name from a template into a new component. Each table entry pairs a name with an
// instance of Make, whose shared signature lets one plain function pointer type serve for all
// classes. Create walks the table, calls the first match and passes ownership to the caller.
template <class T>
std::unique_ptr<ParticleComponent> Make() {
    return std::make_unique<T>();
}

struct ComponentClass {
    std::u16string_view name;
    std::unique_ptr<ParticleComponent> (*make)();
};

// A new component class needs an entry here, its header above and a default constructor. The names
// are matched as spelt, "VolumnEmitter" included, so changing one breaks the templates that use
// it.
constexpr ComponentClass kClasses[] = {
    {u"PointRender3D", &Make<PointRender3D>}, {u"SimpleKiller", &Make<SimpleKiller>},
    {u"ClipKiller", &Make<ClipKiller>},       {u"ConeEmitter", &Make<ConeEmitter>},
    {u"SimpleForce", &Make<SimpleForce>},     {u"Gravity", &Make<Gravity>},
    {u"SimpleDecay", &Make<SimpleDecay>},     {u"LineRender3D", &Make<LineRender3D>},
    {u"PlaneEmitter", &Make<PlaneEmitter>},   {u"FadeIn", &Make<FadeIn>},
    {u"VolumnEmitter", &Make<VolumnEmitter>}, {u"PointRender2D", &Make<PointRender2D>},
};

}  // namespace

std::unique_ptr<ParticleComponent> ParticleComponentFactory::Create(std::u16string_view name) {
    std::unique_ptr<ParticleComponent> lpSubComponent;
    for (const ComponentClass& c : kClasses) {
        if (c.name == name) {
            lpSubComponent = c.make();
            break;
        }
    }
    // A name without an entry leaves the pointer null and ends here.
    BV_ASSERT(lpSubComponent != nullptr, "lpSubComponent != NULL");
    return lpSubComponent;
}
