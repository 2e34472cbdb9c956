// The shop's demo content files: sprite tables and their sheets, object
// templates, particle templates, single pictures and the shop layouts.
#pragma once

#include <string>

#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/ShopContent.h"

namespace contentgen {

/// The sheet of a sprite: every row's frames side by side, rows from the top.
RgbaImage DrawSpriteSheet(const shop::Sprite& sprite);
/// A single picture.
RgbaImage DrawShopPicture(const shop::Picture& picture);

/// Writes every shop file into root (each only when its bytes change);
/// false on failure.
bool WriteShopFiles(const std::string& root);

}  // namespace contentgen
