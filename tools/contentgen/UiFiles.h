// The shared dialog pictures: the dialog panel "Resource\UI\PageBk.pic" that
// frames draw by nine slices with 55-pixel corners, and the dialog button
// "Resource\UI\button.pic" with its four state frames side by side.
#pragma once

#include <string>

namespace contentgen {

/// Writes the two dialog pictures into root (each only when its bytes
/// change); false on failure.
bool WriteUiFiles(const std::string& root);

}  // namespace contentgen
