// The pictures of the level's screens and the mission map: the HUD strip
// "Resource\GameBk1.pic", the clock's dial "Resource\ClockBk.pic" and hand
// "Resource\TimerHand.pic", the result page's star "Resource\ExpertStar.pic",
// the map "Resource\MissionBk.pic" with its markers "Resource\point1.pic"
// (played or current), "point2.pic" (to come) and "point4.pic" (a shop's
// opening), and the markers' centres "Template\missions.tpl".
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

/// The HUD strip's size: the screen's width, room for the clock at (11, 5).
inline constexpr int kHudWidth = 1024;
inline constexpr int kHudHeight = 64;
inline constexpr int kClockSize = 52;
inline constexpr int kClockX = 11;
inline constexpr int kClockY = 5;

/// The 45 markers' centres on the 1024 by 768 map, mission 0 first.
std::vector<std::pair<int, int>> MissionCentres();

/// Writes the pictures and the mission file into root; false on failure.
bool WriteLevelPictures(const std::string& root);

/// Every problem found with them below root, one message each: sizes, dark
/// ground under the HUD's white labels, markers told apart, the mission file
/// holding 45 centres on the map, apart and clear of the map's labels.
std::vector<std::string> CheckLevelPictures(const std::string& root);

}  // namespace contentgen
