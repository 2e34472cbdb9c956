// The pictures of the between-days screens and of the tutorial: the
// mini-game's page and its help pictures, the fairy's note page, the fairy
// herself and the notes' pictures, the upgrade mode's bar and the white
// cover, and the tutorial's panel and pointer.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

inline constexpr const char* kNotePad = "Resource\\NotePadBk.pic";
inline constexpr int kNotePadWidth = 500;
inline constexpr int kNotePadHeight = 450;
inline constexpr const char* kFairySprite = "Resource\\fairy.spt";
/// The fairy notes' pictures, "Resource\Note0.pic" on.
inline constexpr int kNotePictures = 4;
std::string NotePicture(int n);
/// The help page's pictures, "Resource\help1.pic" to "help4.pic", and their size.
inline constexpr int kHelpPictureWidth = 140;
inline constexpr int kHelpPictureHeight = 110;

/// Every picture file the screens name, as game paths.
std::vector<std::string> ScreenPictureFiles();

/// Writes the pictures (and the fairy's sprite table) into root; false on failure.
bool WriteScreenPictures(const std::string& root);

}  // namespace contentgen
