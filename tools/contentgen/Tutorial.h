// The tutorial of the first day: a page per step of serving the first
// customer, each ended by the event the shop's objects post, with its panel
// placed near the place the step is about and, where one thing is to be
// clicked, the clicks kept to it.
#pragma once

#include <string>
#include <vector>

namespace contentgen::tutorial {

inline constexpr const char* kTutorialFile = "Level\\tutorial0.txt";
inline constexpr int kFirstText = 660;
/// The panels' width and the space between frame and text.
inline constexpr int kPanelWidth = 320;
inline constexpr int kPanelMargin = 35;

/// The shop's events a page can wait for.
enum Event : int {
    kNone = -1,
    kChosen = 0,
    kTaken = 1,
    kHandedAll = 2,
    kInRoom = 3,
    kDisliked = 4,
    kHandedBack = 5,
    kBinned = 6,
    kLiked = 7,
    kLastToRoom = 8,
    kPaid = 9,
};

/// One panel: the twelve values of its record.
struct Step {
    int text = -1;
    int width = kPanelWidth;
    float x = 0.0f, y = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    int left = -1, top = -1, right = -1, bottom = -1;
    int filter = 0;
    int pause = 0;
};

/// One page: the event that ends it and its panels.
struct Page {
    int event = kNone;
    std::vector<Step> steps;
};

/// The first day's pages.
const std::vector<Page>& Pages();
/// The file's text (ANSI, the game's token syntax).
std::string TutorialText(const std::vector<Page>& pages);
/// Reads a tutorial file's text; false, with a message, when a token is
/// missing or not a whole number.
bool ParseTutorial(const std::string& text, std::vector<Page>& pages, std::string& problem);

/// Writes the tutorial file into root; false on failure.
bool WriteTutorialFiles(const std::string& root);

/// Every problem with the tutorial file below root: it reads in its format,
/// waits only for events the shop posts, names texts that exist, never
/// pauses the game (a pausing page would stay until the tutorial is closed),
/// keeps its panels on the screen and lifts every click restriction on its
/// last page.
std::vector<std::string> CheckTutorial(const std::string& root, const std::vector<int>& textIds);

}  // namespace contentgen::tutorial
