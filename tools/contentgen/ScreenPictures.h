// The pictures of the between-days screens and of the tutorial: the
// mini-game's page and its help pictures, the fairy's note page, the fairy
// herself and the notes' pictures, the upgrade mode's bar and the white
// cover, and the tutorial's panel and pointer.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

inline constexpr const char* kNotePad = "Resource\\NotePadBk.pic";
/// The note pad's size. The fairy's note page takes the picture's size and
/// holds its OK button at y 440, 40 high: the pad reaches below it, or a
/// click on the button's lower part falls outside the page and is lost. The
/// fixture dialog sizes its page to 500 by 450 itself.
inline constexpr int kNotePadWidth = 500;
inline constexpr int kNotePadHeight = 500;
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
