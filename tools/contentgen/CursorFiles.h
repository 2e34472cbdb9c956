// The game's mouse cursors: the cursor list "Cursors.cif" and the cursor
// pictures it names, drawn here (pointer, hand, animated hourglass,
// forbidden sign).
#pragma once

#include <string>

namespace contentgen {

/// Writes "Cursors.cif" and the cursor pictures (and the hourglass's sprite
/// table) into root; false on failure.
bool WriteCursorFiles(const std::string& root);

}  // namespace contentgen
