// Checks of the language texts: the numbers the menus read are all there in
// both languages, every text can be drawn with its language's fonts, and the
// captions and labels fit the room their controls leave them.
#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/FontFiles.h"

namespace contentgen {

/// One text that must fit a width: its number, the font it is drawn with and
/// the widest it may be in pixels.
struct TextFit {
    int id;
    FontKind font;
    int width;
};

/// The texts the menus place, with the room each has.
std::vector<TextFit> MenuTextFits();

/// Every problem found, one message each; empty when all texts are fine.
std::vector<std::string> CheckTexts(const FontSet& fonts);

}  // namespace contentgen
