// The splash pictures the game shows at start-up, full screen, in the order
// the language files name them: the studio's card and the game's title
// picture. They carry only the studio's and the game's names, which read
// the same in every language.
#pragma once

#include <string>

namespace contentgen {

/// Writes the splash pictures into root (each only when its bytes change);
/// false on failure.
bool WriteSplashPictures(const std::string& root);

}  // namespace contentgen
