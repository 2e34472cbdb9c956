// One animation of a sprite: its construction from a name.
#include "engine/graphics/AnimationInfo.h"

#include "engine/core/Exception.h"

AnimationInfo::AnimationInfo(const char16_t* name) {
    BV_ASSERT(name != nullptr, "name != NULL");
    m_szName = name;
}
