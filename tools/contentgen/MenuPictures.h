// The pictures of the main menu, the options page and the profile pages, in
// "Resource\UI\": the menu's background "MainBk.pic" and the black cover
// "black.pic" (both the screen's size), the big buttons, the size arrows,
// the check box, the volume bars' and the profile list's tracks, thumbs and
// arrows, the name box and the list box.
#pragma once

#include <string>

namespace contentgen {

/// Writes the menu pictures into root (each only when its bytes change);
/// false on failure.
bool WriteMenuPictures(const std::string& root);

}  // namespace contentgen
