// PNG encoding of the skin's pictures: 8-bit RGB when every pixel is opaque,
// else RGBA.
#pragma once

#include "tools/draw/Drawing.h"
#include "tools/launchergen/OutputFile.h"

namespace launchergen {

/// The picture as PNG file bytes; throws std::runtime_error when libpng fails.
Bytes EncodeSkinPng(const draw::Image& image);

}  // namespace launchergen
