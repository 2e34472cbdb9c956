// The campaign: 45 shop days over three shops, as one table, written as the
// game's level files ("Level\level0.lvl" to "Level\level44.lvl"), with the
// arithmetic that shows each day can be won.
//
// A steady player is one who serves every customer the day admits at full
// hearts. The shop admits the fewest customers when every wait for the next
// one is as long as the spawn rule allows: the fewest customers come at once,
// then one at the latest after every `upper` seconds. What the slowest of
// them buys is the least a customer of the layout wants (its minimum wanted
// count of its cheapest wanted kind), and at full hearts it pays that sum
// and a third on top. The goal stays within 60 % and the expert target
// within 85 % of that take.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tools/contentgen/ShopContent.h"

namespace contentgen::campaign {

inline constexpr int kLevelCount = 45;
inline constexpr int kLevelsPerShop = 15;
inline constexpr const char* kHudPicture = "Resource\\GameBk1.pic";
inline constexpr int kShortestDay = 120;
inline constexpr int kLongestDay = 240;
inline constexpr double kGoalShare = 0.60;
inline constexpr double kExpertShare = 0.85;

/// One shop day: the values of its level file.
struct Level {
    int shop;          ///< 0 to 2: the layout of shop::kShopLayouts
    int spawnUpper;    ///< the longest wait for the next customer, seconds
    int spawnLower;    ///< the shortest wait
    int maxCustomers;  ///< customers in the shop at most
    int minCustomers;  ///< customers in the shop at least
    int goal;          ///< takings needed to pass
    int expert;        ///< takings from which the expert bonus counts
    int dayLength;     ///< seconds
    int maxBonus;      ///< bonus items a day gives at most
    int moneyGift;     ///< money added to the player's at the day's start
    int reset;         ///< 1: the player's money and fixtures start afresh

    // Set by the campaign's extras, not by the table's rows.
    int upgradeMode = 0;              ///< 1: the day opens in the upgrade mode
    int miniGame = 0;                 ///< 1: the symbol board follows the passed day
    std::array<int, 10> items{};      ///< item gifts by symbol 0 to 9
    std::vector<std::pair<int, std::string>> notes;  ///< the fairy's notes: text, picture ("" none)
    std::string tutorial;             ///< the tutorial file, "" none
    std::string layout;               ///< a layout of the day's own, "" the shop's
};

/// The layout a day plays: its own, or its shop's.
std::string LayoutOf(const Level& level);

/// The days that open in the upgrade mode, and the money each gives to spend.
inline constexpr int kUpgradeDays[3] = {10, 25, 40};
inline constexpr int kUpgradeMoney[3] = {200, 300, 400};
/// The days that a scripted player tests from a fresh start: they carry no
/// note, no upgrade mode and no symbol board (the first day its tutorial).
inline constexpr int kPlainDays[6] = {0, 14, 15, 29, 30, 44};

/// The campaign's days, level 0 first.
const std::vector<Level>& Levels();

/// The days after which the symbol board is played, in order: board b
/// follows the b-th of them.
std::vector<int> MiniGameDays();

/// "Level\level<n>.lvl".
std::string LevelFile(int n);
/// The level file's text (ANSI, the game's token syntax).
std::string LevelText(const Level& level);

/// The fewest customers a day admits.
int CustomersAdmitted(const Level& level);
/// The least a customer of the layout pays at full hearts, 0 when the layout
/// or its customers are unknown.
int LeastPayment(const shop::Layout& layout);
/// What a steady player takes in the day.
int SteadyTake(const Level& level);

/// Writes every level file into root (each only when its bytes change);
/// false on failure.
bool WriteLevelFiles(const std::string& root);

/// Every problem with the first day, whose tutorial must lead a new player
/// through serving a customer without fail: its layout is small (one rail of
/// one kind, one fitting room, the desk, the bin, the rail and the room where
/// the first shop has one of theirs); its customers want one garment of that
/// kind and like the first fitting; the tutorial's pages, each awaiting the
/// next event that serving one customer after the other posts, all end; a
/// click restriction stands only on a page that points at the fixture it
/// keeps the clicks to, which is the fixture whose use ends the page; and no
/// page restricts the clicks while the fairy's notes of the day are up.
std::vector<std::string> CheckFirstDay(const std::string& root);

/// Every problem found with the campaign and the level files below root,
/// one message each: each file reads back, in the token order, as its table
/// row and names files that exist; the margins, the day lengths and the
/// rising flow and targets hold; each shop is larger than the one before.
/// With the extras: every note's text exists and its picture is there, the
/// tutorial file and every symbol board pass their checks (each board with
/// the items the level files give since the board before it).
std::vector<std::string> CheckCampaign(const std::string& root);

}  // namespace contentgen::campaign
