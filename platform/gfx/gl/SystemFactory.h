// Where the graphics system comes from: the OpenGL system, unless a test has
// installed another factory (the recording double, a failing system).
#pragma once

#include <cstdint>

#include "platform/gfx/Device.h"

namespace platform {

/// Creates the graphics system (null when no OpenGL is available or
/// sdkVersion is not SDK_VERSION).
GfxSystem* GfxCreateSystem(std::uint32_t sdkVersion);

using GfxSystemFactory = GfxSystem* (*)(std::uint32_t sdkVersion);
/// Replaces what GfxCreateSystem makes (null restores the OpenGL system).
void SetGfxSystemFactory(GfxSystemFactory factory);

}  // namespace platform
