// Checks of the shop's demo content that need no engine: every file a
// template, layout or particle template names is there; the persons'
// animations are the ones the game plays, with the right follow-ups; the
// restock timer holds its last frame; persons have no footprint and look
// different at a glance (player and customers, men and women, several
// customers); the garments differ in shape and colour; three icons fit the
// big balloon; the layouts' spots and use points lie on walkable floor
// (and 30 pixels left of each fitting room's use point); every kind a
// customer wants is the first kind of some rack of the layout.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

/// Every problem found with the shop content below root, one message each.
std::vector<std::string> CheckShopContent(const std::string& root);

}  // namespace contentgen
