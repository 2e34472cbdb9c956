// Checks of the menu pictures as written: each file is there, is a picture
// of the size its control is laid out for, and has its frames (four button
// states, five check-box states, two thumb frames, four arrow columns), and
// every thumb is shorter than its track.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

/// Every problem found below root, one message each; empty when all are fine.
std::vector<std::string> CheckMenuPictures(const std::string& root);

}  // namespace contentgen
