// The game program played by a script on the virtual clock, as a returning
// player meets the campaign with a saved game (the test writes profile.dat
// beforehand). Two journeys, chosen by the second argument:
//
//   upgrade  The player stands at an upgrade day with a symbol board to
//            follow: Play, the map, Start, the fairy's note closed by its OK
//            button, the upgrade overlay (a fixture's dialog opened by
//            clicking the fixture, an upgrade bought, Finish), the day served
//            through the mouse until the result page stands, OK, the symbol
//            board solved by clicking item pictures and board cells, and the
//            map again with the figure on the next mission.
//   last     The player stands at the last mission: Play, the map, Start,
//            the day served until the result page stands, OK, and the main
//            menu (not the map).
//
// The script reads the game's state only to aim and to wait; it acts through
// the platform's synthetic mouse and keys. It reads the pixels it drew at the
// key moments and prints each check; after the program has ended it reads the
// profile file back with the game's own loader. First argument: a folder for
// copies of the files and frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/CSingleton.h"
#include "engine/core/DataFolders.h"
#include "engine/graphics/CDevice.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"
#include "game/app/MainApp.h"
#include "game/level/GameUI.h"
#include "game/level/PlayerProfile.h"
#include "game/screens/FairyNoteScreen.h"
#include "game/screens/FixtureUpgradeScreen.h"
#include "game/screens/GameMenu.h"
#include "game/screens/HudScreen.h"
#include "game/screens/LevelResultScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/MiniGameScreen.h"
#include "game/screens/MissionMapScreen.h"
#include "game/screens/UIMiniGameBoard.h"
#include "game/screens/UpgradeModeScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/Player.h"
#include "game/shop/SymbolBoard.h"
#include "platform/system/Text.h"
#include "tests/game/app/driver/ScriptRunner.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/shop/PlayerPolicy.h"

namespace {

// The application whose state the waits and checks below read. It outlives the scripted run: once
// Run has returned, main has its profiles load again from disk and prints them, so what main
// prints last comes from the file and not from the game's memory.
CMainApp theApp;
std::string g_Aside = ".";

using namespace scripted;

// Asks Exists() before Instance(), so a wait that polls while no level has been made gets null to
// test instead of a level.
GameUI* Level() { return GameUI::Exists() ? GameUI::Instance() : nullptr; }

// Looked up afresh on each call, since both the list and the current index belong to the game and
// can change between steps. Main tests the result for null after loading; the steps use it
// directly and so need a current profile.
PlayerProfile* Profile() {
    PlayerProfiles& profiles = theApp.Profiles();
    return profiles.GetProfile(profiles.m_nCurrentProfile);
}

// The top byte is masked off, so an opaque black pixel counts as unlit just as a transparent black
// one does.
bool Lit(std::uint32_t p) { return (p & 0xFFFFFF) != 0; }

/// The distinct colours within a rectangle: a drawn picture or text has many,
/// a flat fill one.
int ColoursIn(const bvtest::Pixels& frame, const platform::Rect& r) {
    std::set<std::uint32_t> colours;
    // The rectangle is clipped to the frame, with right and bottom exclusive. A control lying
    // wholly outside the frame therefore yields 0 colours and fails the "more than" thresholds of
    // the callers.
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width); ++x)
            colours.insert(frame.At(x, y) & 0xFFFFFF);
    return static_cast<int>(colours.size());
}

std::uint32_t CentrePixel(const bvtest::Pixels& frame, const platform::Rect& r) {
    // Unlike ColoursIn, this does no clipping, so the rectangle's middle must lie inside the
    // frame.
    return frame.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// mission indexes the marker array directly. CheckMap tests the bound before it asks for the
// marker after the current one.
std::uint32_t MarkerPixel(const bvtest::Pixels& frame, int mission) {
    return CentrePixel(frame, As<MissionMapScreen>(SCREEN_MISSION_MAP)->m_lpMarkers[mission]->GetDeviceRect());
}

std::string Narrow(const char16_t* text) { return platform::ToUtf8(std::u16string(text)); }

/// The map as it stands with the profile at mission: the figure over that
/// mission's marker, the current marker unlike the one to come.
void CheckMap(const char* frameName, int mission) {
    const bvtest::Pixels frame = Frame(frameName);
    const auto* map = As<MissionMapScreen>(SCREEN_MISSION_MAP);
    Check("the map shows the profile at mission " + std::to_string(mission), Profile()->m_nLevel == mission,
          std::to_string(Profile()->m_nLevel));
    const platform::Rect figure = map->m_lpPlayer->GetDeviceRect();
    const platform::Rect marker = map->m_lpMarkers[mission]->GetDeviceRect();
    // The figure's control spans its whole frame, the figure drawn scaled
    // down from its left: it stands over the marker when it covers the
    // marker's middle column and rises above it.
    const int markerX = (marker.left + marker.right) / 2;
    // The test needs the marker's middle column inside the figure's span and the figure's top
    // above the marker's. With a marker from 400 to 440 the column is 420, so a figure from 380 to
    // 480 passes if it also starts higher up.
    Check("the figure stands on mission " + std::to_string(mission),
          figure.left <= markerX && figure.right >= markerX && figure.top < marker.top && map->m_lpPlayer->m_bVisible,
          std::to_string(figure.left) + ".." + std::to_string(figure.right) + " over " + std::to_string(markerX));
    // A flat fill would give a single colour; more than eight means that a picture was really
    // drawn there, which the control's rectangle alone can't show.
    Check("the figure is drawn on mission " + std::to_string(mission), ColoursIn(frame, figure) > 8,
          std::to_string(ColoursIn(frame, figure)) + " colours");
    // The last mission has no marker after it, so the comparison is left out there instead of
    // reading past the markers.
    if (mission + 1 < MissionMapScreen::kMissionCount) {
        const std::uint32_t current = MarkerPixel(frame, mission);
        const std::uint32_t next = MarkerPixel(frame, mission + 1);
        Check("the current mission's marker differs from the next one's", current != next,
              Hex(current) + " " + Hex(next));
    }
}

// ---------------------------------------------------------------------------
// The steady player's day.

int g_Clicks = 0;
// Counts only the passes on which the shop could be served, because ServeTheShop returns before
// the increment in every other state.
int g_PassesSinceClick = 0;
// Set once the HUD has been looked at during the day. LastJourney also waits for it before typing
// the pass code, so clearing it or setting it earlier would change when the code is typed.
bool g_CheckedDay = false;

// Makes at most one click a call. It has to be called again and again while the day runs, and it
// does nothing outside a playing level, in the upgrade mode or while Quiet() is false.
void ServeTheShop() {
    GameUI* level = Level();
    if (!level || theApp.m_nAppState != CGameApp::kStateLevel || level->GetState() != GameUI::kStatePlaying) return;
    if (level->IsUpgradeMode() || !Quiet() || !level->GetShop() || !level->GetPlayer()) return;
    // The flag is set before the frame is taken, so the HUD is looked at once only, on the first
    // servable pass at or after 20 seconds.
    if (!g_CheckedDay && level->GetSeconds() >= 20) {
        g_CheckedDay = true;
        const bvtest::Pixels frame = Frame("day");
        const HudScreen* hud = As<HudScreen>(SCREEN_HUD);
        // The region is the 49 by 45 pixels between the two corners, about 2200 in all, so more
        // than 500 lit asks for a little under a quarter of it.
        const int dial = bvtest::CountPixels(frame, 11, 5, 60, 50, &Lit);
        Check("the HUD and its clock are up during the day", hud->m_bShown && dial > 500,
              std::to_string(dial) + " pixels");
    }
    // Leaves at least ten servable passes between clicks, giving the game time to act on one
    // before the next is chosen. The counter goes back to 0 only on a click, so when the tenth
    // pass finds no target, each later pass asks again at once.
    if (++g_PassesSinceClick < 10) return;
    if (const GameObject* target = shoptest::NextClick(*level->GetShop(), *level->GetPlayer())) {
        g_PassesSinceClick = 0;
        // Aims half the object's height above its m_fY: an object at y 500 with a height of 120 is
        // clicked at y 440.
        ClickVirtual(static_cast<int>(target->m_fX), static_cast<int>(target->m_fY) - target->GetHeight() / 2);
        ++g_Clicks;
    }
}

// The page must also have reached its rest position. Without that last comparison ConfirmTheResult
// could aim at an OK button that is still moving with the page.
bool ResultStands() {
    const GameUI* level = Level();
    const auto* result = As<LevelResultScreen>(SCREEN_LEVEL_RESULT);
    return level && level->GetState() == GameUI::kStatePassedResult && result->m_bShown && Quiet() &&
           result->m_lpPage->m_Rect.top == result->m_nRestY;
}

void ConfirmTheResult() {
    const GameUI* level = Level();
    std::printf("day over: level %d, %d s, earnings %d of goal %d, %d entered, %d served, %d clicks\n",
                level->GetLevel(), level->GetSeconds(), level->GetEarnings(), level->GetGoal(),
                level->m_nCustomersEntered, level->m_nCustomersServed, g_Clicks);
    const bvtest::Pixels frame = Frame("result");
    const auto* result = As<LevelResultScreen>(SCREEN_LEVEL_RESULT);
    const platform::Rect page = result->m_lpPage->m_Rect;
    // Samples the page's top left corner, 40 by 40 or about 1600 pixels, of which more than a
    // quarter must be lit.
    const int lit = bvtest::CountPixels(frame, page.left, page.top, page.left + 40, page.top + 40, &Lit);
    Check("the result page is drawn over the shop", lit > 400, std::to_string(lit));
    // Both captions are tested, so a page showing the passed and the failed caption together
    // doesn't count as passed.
    Check("the passed caption shows", result->m_lpPassedCaption->m_bVisible && !result->m_lpFailedCaption->m_bVisible);
    Click(result->m_lpOk);
}

// ---------------------------------------------------------------------------
// The upgrade mode.

struct Purchase {
    // Used after the click only as an address to compare in DialogUp. The templates and the place
    // are copied because FinishTheUpgrades searches the shop anew for whatever stands there after
    // the purchase.
    const InteractiveObject* fixture = nullptr;
    std::string oldTemplate;
    std::string newTemplate;
    int cost = 0;
    int moneyBefore = 0;
    float x = 0, y = 0;
};
// Filled by OpenAFixture just before its click and read by the three steps that follow: DialogUp
// matches the fixture, BuyTheUpgrade the cost, and FinishTheUpgrades the money, the place and the
// new template.
Purchase g_Purchase;

/// A point of the virtual screen where the shop's hover pick finds object,
/// near the middle of the points that find it; false when none does.
bool PickPoint(const BrevanaShop& shop, const GameObject* object, platform::Point& at) {
    // Sums the grid points at which the hover pick returns this very object, to average them
    // afterwards. Points covered by another object return that one and don't count, so the average
    // leans towards the part that can be clicked.
    long sx = 0, sy = 0, n = 0;
    // The box reaches 300 up but only 60 down from m_fY, and 200 to each side, in steps of 3. A
    // part of the object showing only between grid points or outside the box is not found.
    for (int y = static_cast<int>(object->m_fY) - 300; y <= static_cast<int>(object->m_fY) + 60; y += 3)
        for (int x = static_cast<int>(object->m_fX) - 200; x <= static_cast<int>(object->m_fX) + 200; x += 3)
            if (x >= 0 && y >= 0 && x < 1024 && y < 768 && shop.PickHover(platform::Point{x, y}) == object) {
                sx += x;
                sy += y;
                ++n;
            }
    // Nothing found the object: leave before the division by zero below, with at untouched.
    if (n == 0) return false;
    at = platform::Point{static_cast<int>(sx / n), static_cast<int>(sy / n)};
    // The average need not lie on the object. If it is found only near x 100 and x 200, the
    // average is about 150, which may be a gap, so the point is picked once more before it is
    // accepted.
    if (shop.PickHover(at) == object) return true;
    // A shape whose middle lies outside it: any point that finds it.
    for (int y = static_cast<int>(object->m_fY) - 300; y <= static_cast<int>(object->m_fY) + 60; y += 3)
        for (int x = static_cast<int>(object->m_fX) - 200; x <= static_cast<int>(object->m_fX) + 200; x += 3)
            if (x >= 0 && y >= 0 && x < 1024 && y < 768 && shop.PickHover(platform::Point{x, y}) == object) {
                // The scan runs in the same order as the first one, so this is the leftmost hit in
                // the topmost row that has any.
                at = platform::Point{x, y};
                return true;
            }
    return false;
}

/// Clicks the first upgradable fixture whose first upgrade the money pays.
void OpenAFixture() {
    const bvtest::Pixels frame = Frame("overlay");
    const auto* overlay = As<UpgradeModeScreen>(SCREEN_UPGRADE_MODE);
    const platform::Rect finish = overlay->m_lpFinish->GetDeviceRect();
    Check("the overlay's Finish button is drawn", overlay->m_bShown && ColoursIn(frame, finish) > 8,
          std::to_string(ColoursIn(frame, finish)) + " colours");
    // Looks for the amount as a run of digits anywhere in the label, so other text around it is
    // allowed, but 1250 must appear as "1250" with no separator.
    Check("the overlay shows the money", Narrow(overlay->m_lpMoney->GetText()).find(std::to_string(Profile()->m_nMoney)) !=
                                             std::string::npos,
          Narrow(overlay->m_lpMoney->GetText()));
    Check("the HUD is not up in the upgrade mode", !ScreenOf(SCREEN_HUD)->m_bShown);

    BrevanaShop* shop = Level()->GetShop();
    const int money = Profile()->m_nMoney;
    for (const auto& object : shop->GetObjects()) {
        const InteractiveObject* fixture = InteractiveObject::FromObject(object.get());
        // The order matters: the null test guards the members after it, and the empty test guards
        // the front() call below.
        if (!fixture || !fixture->m_bVisible || !fixture->m_bUpgradable || fixture->m_Upgrades.empty()) continue;
        const InteractiveObject* offer = InteractiveObject::FromObject(fixture->m_Upgrades.front().get());
        const int cost = offer ? offer->m_nCost : 0;
        platform::Point at{};
        // A cost equal to the money still qualifies. PickPoint comes last because it may probe
        // thousands of points, and a fixture that is entirely covered is passed over for the next
        // one.
        if (cost > money || !PickPoint(*shop, fixture, at)) continue;
        g_Purchase.fixture = fixture;
        g_Purchase.oldTemplate = Narrow(fixture->m_szTemplate);
        g_Purchase.newTemplate = Narrow(fixture->m_Upgrades.front()->m_szTemplate);
        g_Purchase.cost = cost;
        g_Purchase.moneyBefore = money;
        g_Purchase.x = fixture->m_fX;
        g_Purchase.y = fixture->m_fY;
        std::printf("clicking fixture %s at (%d, %d) for %s costing %d of %d\n", g_Purchase.oldTemplate.c_str(), at.x,
                    at.y, g_Purchase.newTemplate.c_str(), cost, money);
        // The purchase is recorded before this click, so DialogUp has a fixture to compare with as
        // soon as the dialog opens.
        ClickVirtual(at.x, at.y);
        return;
    }
    // Reached only when no fixture qualified. g_Purchase.fixture is then still null, which keeps
    // DialogUp from ever holding.
    Check("an upgradable fixture the money pays for", false, std::to_string(money));
}

// The last operand matters when nothing was clicked: a dialog without a fixture would otherwise
// match the null in g_Purchase.
bool DialogUp() {
    const auto* dialog = As<FixtureUpgradeScreen>(SCREEN_FIXTURE_UPGRADE);
    return Modal() == dialog->m_lpPage && dialog->GetFixture() == g_Purchase.fixture && g_Purchase.fixture;
}

void BuyTheUpgrade() {
    const bvtest::Pixels frame = Frame("dialog");
    const auto* dialog = As<FixtureUpgradeScreen>(SCREEN_FIXTURE_UPGRADE);
    const platform::Rect page = dialog->m_lpPage->m_Rect;
    Check("the fixture's dialog is drawn", ColoursIn(frame, page) > 30, std::to_string(ColoursIn(frame, page)) + " colours");
    const platform::Rect picture = dialog->m_lpPicture->GetDeviceRect();
    Check("the dialog shows the upgrade's picture", ColoursIn(frame, picture) > 8,
          std::to_string(ColoursIn(frame, picture)) + " colours");
    Check("the dialog's price names the cost",
          Narrow(dialog->m_lpPrice->GetText()).find(std::to_string(g_Purchase.cost)) != std::string::npos,
          Narrow(dialog->m_lpPrice->GetText()));
    Check("the buy button is enabled", dialog->m_lpBuy->m_bEnabled);
    Click(dialog->m_lpBuy);
}

// Finds by place and not by pointer, since the object standing there may be a different one after
// the upgrade. Each coordinate may be off by less than 0.1: 412.05 matches 412.0, while 412.2 does
// not. The first match in the shop's order is returned, or null.
const GameObject* FixtureAt(float x, float y) {
    for (const auto& object : Level()->GetShop()->GetObjects()) {
        const InteractiveObject* fixture = InteractiveObject::FromObject(object.get());
        if (fixture && fixture->m_bVisible && fixture->m_bUpgradable && std::abs(object->m_fX - x) < 0.1f &&
            std::abs(object->m_fY - y) < 0.1f)
            return object.get();
    }
    return nullptr;
}

void FinishTheUpgrades() {
    const int money = Profile()->m_nMoney;
    // The fall must be exact: 500 before and a cost of 120 must leave 380.
    Check("the money fell by the upgrade's cost", money == g_Purchase.moneyBefore - g_Purchase.cost,
          std::to_string(g_Purchase.moneyBefore) + " -> " + std::to_string(money));
    const GameObject* now = FixtureAt(g_Purchase.x, g_Purchase.y);
    const std::string placed = now ? Narrow(now->m_szTemplate) : "nothing";
    Check("the upgraded fixture stands in the old one's place", placed == g_Purchase.newTemplate, placed);
    std::printf("bought %s at %.1f %.1f\n", g_Purchase.newTemplate.c_str(), g_Purchase.x, g_Purchase.y);
    const auto* overlay = As<UpgradeModeScreen>(SCREEN_UPGRADE_MODE);
    Check("the overlay shows the money left",
          Narrow(overlay->m_lpMoney->GetText()).find(std::to_string(money)) != std::string::npos,
          Narrow(overlay->m_lpMoney->GetText()));
    Click(overlay->m_lpFinish);
}

// ---------------------------------------------------------------------------
// The symbol board: the moves searched over the game's own rules on a copy.

struct Move {
    // Indexes Search::images and the profile's item counts directly, but the screen's m_lpItems
    // starts at 0, so the picture of kind 3 is m_lpItems[2].
    int kind;  ///< the item, 1 to 9
    int column;
    int row;
};

// Depth first search for placements that remove every target cell. Run tries each owned item on
// each empty cell, After works out the resulting board, and Targets ranks the results. The caller
// must fill in the dimensions, the target, the images and the scratch board's own cell array
// before calling Run.
struct Search {
    int columns = 0, rows = 0, target = 0;
    int images[MiniGameScreen::kItemCount + 1] = {};
    // Boards already entered, kept for the whole search and not removed on the way back, so a
    // board reached again by another order of moves isn't expanded a second time.
    std::set<std::vector<std::int32_t>> seen;
    // Captures() runs on this board, so the search never touches the one on the screen. Its cell
    // array must hold rows times columns entries.
    SymbolBoard scratch;
    int nodes = 0;

    int Targets(const std::vector<std::int32_t>& cells) const {
        int n = 0;
        for (const std::int32_t c : cells) n += c == target;
        return n;
    }

    /// cells after kind placed at (column, row), or empty when refused.
    std::vector<std::int32_t> After(const std::vector<std::int32_t>& cells, int kind, int column, int row) {
        // Cells are stored row by row: with 8 columns, column 3 of row 2 is index 19. Only a cell
        // holding -1 can take an item. The empty vector can stand for a refusal because a real
        // board always has cells.
        if (cells[static_cast<std::size_t>(row * columns + column)] != -1) return {};
        // The scratch cells are refilled on every call, because the outcome of the previous
        // placement is read out of the same array and would otherwise still be there.
        std::copy(cells.begin(), cells.end(), scratch.m_lpSymbolPlatform.get());
        // Captures() takes the row before the column, the reverse of After() and GetCell().
        // Swapping them would still compile, as both are plain integers.
        if (!scratch.Captures(images[kind], row, column)) return {};
        std::vector<std::int32_t> next(scratch.m_lpSymbolPlatform.get(),
                                       scratch.m_lpSymbolPlatform.get() + cells.size());
        next[static_cast<std::size_t>(row * columns + column)] = images[kind];
        return next;
    }

    // On success moves holds the whole line of placements and items is down by those used; on
    // failure both are as they were on entry. Every level spends one item, so the recursion can go
    // no deeper than the number of items owned.
    bool Run(const std::vector<std::int32_t>& cells, std::vector<int>& items, std::vector<Move>& moves) {
        if (Targets(cells) == 0) return true;
        // The solved test stands before this line, so a finished board is accepted even when the
        // node budget is spent. Once it is, every unsolved call returns false at once and the
        // search unwinds quickly.
        if (++nodes > 200000 || !seen.insert(cells).second) return false;
        struct Option {
            Move move;
            std::vector<std::int32_t> cells;
            int left;
        };
        std::vector<Option> options;
        for (int kind = 1; kind <= MiniGameScreen::kItemCount; ++kind) {
            // A kind whose items are used up on the current path is skipped; the count comes back
            // when Run undoes the move.
            if (items[static_cast<std::size_t>(kind)] < 1) continue;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    std::vector<std::int32_t> next = After(cells, kind, c, r);
                    if (!next.empty()) options.push_back({{kind, c, r}, next, Targets(next)});
                }
        }
        // The placements that leave the fewest targets first.
        std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.left < b.left; });
        for (const Option& o : options) {
            // Spends the item and notes the move before going deeper. The two lines after the
            // recursive call undo exactly this when the branch fails, while success returns past
            // them to keep the plan.
            --items[static_cast<std::size_t>(o.move.kind)];
            moves.push_back(o.move);
            if (Run(o.cells, items, moves)) return true;
            moves.pop_back();
            ++items[static_cast<std::size_t>(o.move.kind)];
        }
        return false;
    }
};

// Written by PlanTheBoard and played in order by PlayTheBoard. It stays empty when the search
// fails, since each failed branch takes its move back.
std::vector<Move> g_Plan;
// The first move not yet confirmed. When it equals the plan's size, PlayTheBoard has nothing left
// to do, either because all moves were taken or because it gave up.
std::size_t g_NextMove = 0;
int g_BoardPasses = 0;
// Counts refusals over the whole board, not for each move, and isn't reset when a later move
// succeeds.
int g_Refused = 0;

SymbolBoard* Board() { return As<MiniGameScreen>(SCREEN_MINI_GAME)->m_lpGameCtrl->GetGame(); }

// Lists the cells row by row, the order Search::After assumes in its index; walking the columns
// first would transpose every board that is searched.
std::vector<std::int32_t> Cells(const SymbolBoard& board) {
    std::vector<std::int32_t> cells;
    for (int r = 0; r < board.m_nRows; ++r)
        for (int c = 0; c < board.m_nColumns; ++c) cells.push_back(board.GetCell(c, r));
    return cells;
}

void PlanTheBoard() {
    const bvtest::Pixels frame = Frame("board");
    auto* screen = As<MiniGameScreen>(SCREEN_MINI_GAME);
    const SymbolBoard* board = Board();
    std::printf("board %s: %d by %d, reward kind %d %s\n", Narrow(screen->m_szBoardFile).c_str(), board->m_nColumns,
                board->m_nRows, board->m_nRewardKind, Narrow(board->m_szRewardTemplate).c_str());
    // The expected name is built from the profile's board index: index 3 asks for
    // Template\Othello3.tpl.
    Check("the board shown is the profile's next", Narrow(screen->m_szBoardFile) ==
                                                       "Template\\Othello" + std::to_string(Profile()->m_nBoardIndex) + ".tpl",
          Narrow(screen->m_szBoardFile));

    Search search;
    search.columns = board->m_nColumns;
    search.rows = board->m_nRows;
    search.target = board->m_nTargetImage;
    // Shifts from the screen's list, which starts at 0, to kinds, which start at 1. images[0]
    // stays 0 and unused, as Run begins with kind 1.
    for (int k = 1; k <= MiniGameScreen::kItemCount; ++k) search.images[k] = screen->m_lpItems[k - 1]->m_nImage;
    search.scratch.m_nColumns = board->m_nColumns;
    search.scratch.m_nRows = board->m_nRows;
    search.scratch.m_lpSymbolPlatform = std::make_unique<std::int32_t[]>(
        static_cast<std::size_t>(board->m_nColumns) * static_cast<std::size_t>(board->m_nRows));
    // A copy of the owned counts, which Run can lower and raise again without changing the
    // profile. It is indexed by kind, slot 0 included.
    std::vector<int> items(PlayerProfile::kItemKindCount);
    for (int k = 0; k < PlayerProfile::kItemKindCount; ++k) items[static_cast<std::size_t>(k)] = Profile()->m_nItemCount[k];
    const std::vector<std::int32_t> cells = Cells(*board);

    // The pixels: a target cell, an empty cell and an item cell look unlike;
    // the owned items' pictures are drawn beside the board.
    std::uint32_t targetPixel = 0, emptyPixel = 0, itemPixel = 0;
    // Separate flags are needed because a pixel value of 0 is a colour a cell could really have,
    // so it can't mean "not found yet".
    bool haveTarget = false, haveEmpty = false, haveItem = false;
    const int w = board->m_nCellWidth, h = board->m_nCellHeight;
    for (int r = 0; r < board->m_nRows; ++r)
        for (int c = 0; c < board->m_nColumns; ++c) {
            // Reads the middle of the cell: with an origin of 200 and cells 40 wide, column 3 is
            // sampled at 200 + 120 + 20 = 340.
            const std::uint32_t p = frame.At(static_cast<int>(board->m_fOriginX) + c * w + w / 2,
                                             static_cast<int>(board->m_fOriginY) + r * h + h / 2);
            const std::int32_t cell = board->GetCell(c, r);
            if (cell == board->m_nTargetImage && !haveTarget) targetPixel = p, haveTarget = true;
            else if (cell == -1 && !haveEmpty) emptyPixel = p, haveEmpty = true;
            else if (cell != -1 && cell != board->m_nTargetImage && !haveItem) itemPixel = p, haveItem = true;
        }
    // A target and an empty cell must both be present. A board that starts without any other item
    // on it passes on those two alone.
    Check("the board's target, empty and item cells are drawn unlike",
          haveTarget && haveEmpty && targetPixel != emptyPixel && (!haveItem || (itemPixel != targetPixel && itemPixel != emptyPixel)),
          Hex(targetPixel) + " " + Hex(emptyPixel) + " " + Hex(itemPixel));
    int drawnItems = 0, ownedItems = 0;
    for (int k = 1; k <= MiniGameScreen::kItemCount; ++k) {
        if (Profile()->m_nItemCount[k] < 1) continue;
        ++ownedItems;
        if (screen->m_lpItems[k - 1]->m_bVisible && ColoursIn(frame, screen->m_lpItems[k - 1]->GetDeviceRect()) > 4)
            ++drawnItems;
    }
    // Owning no item at all fails too; otherwise 0 of 0 would pass as all drawn.
    Check("the owned items' pictures are drawn", ownedItems > 0 && drawnItems == ownedItems,
          std::to_string(drawnItems) + " of " + std::to_string(ownedItems));

    // Plans the whole solution before the first click. Only g_Plan and the local copy of the
    // counts change here.
    const bool found = search.Run(cells, items, g_Plan);
    std::printf("search: %d nodes, %zu moves, %d targets\n", search.nodes, g_Plan.size(), search.Targets(cells));
    Check("the board can be solved with the items owned", found);
}

/// One act of a player at the board every few passes: pick the next move's
/// item, click its cell, and see (once the game has handled the clicks) that
/// the cell took it.
int g_Phase = 0;
// The owned count of the current kind before its picture is clicked, to be compared once the cell
// click has been handled.
int g_CountBefore = 0;

void PlayTheBoard() {
    // The tests run from left to right, so passes under a message box or after the last move don't
    // advance the counter. Otherwise one act is made on every sixth call.
    if (Modal() || g_NextMove >= g_Plan.size() || ++g_BoardPasses < 6) return;
    g_BoardPasses = 0;
    auto* screen = As<MiniGameScreen>(SCREEN_MINI_GAME);
    const Move& move = g_Plan[g_NextMove];
    const SymbolBoard* board = Board();
    const int image = screen->m_lpItems[move.kind - 1]->m_nImage;
    if (g_Phase == 0) {
        // Must be read before the click, so that the later comparison covers the whole move: 3
        // owned now must be 2 after the placement.
        g_CountBefore = Profile()->m_nItemCount[move.kind];
        Click(screen->m_lpItems[move.kind - 1]);
        g_Phase = 1;
    } else if (g_Phase == 1) {
        Check("the picked item is held", screen->m_lpHeldItem->m_bVisible && screen->m_lpHeldItem->m_nImage == image);
        ClickVirtual(static_cast<int>(board->m_fOriginX) + move.column * board->m_nCellWidth + board->m_nCellWidth / 2,
                     static_cast<int>(board->m_fOriginY) + move.row * board->m_nCellHeight + board->m_nCellHeight / 2);
        g_Phase = 2;
    } else {
        // Goes back to picking in either case, so a refused move starts again with its item's
        // picture and not with the cell.
        g_Phase = 0;
        // Both signs are needed: the cell shows the item's image, and exactly one item was spent.
        if (board->GetCell(move.column, move.row) == image && Profile()->m_nItemCount[move.kind] == g_CountBefore - 1) {
            ++g_NextMove;
        } else {
            std::printf("the board refused move %zu (item %d at %d, %d)\n", g_NextMove, move.kind, move.column, move.row);
            // The first three refusals lead to another try; the fourth puts the index at the end,
            // which stops all further clicks.
            if (++g_Refused > 3) g_NextMove = g_Plan.size();
        }
    }
}

int g_BoardBefore = 0;
std::string g_RewardTemplate;
// Stays -1 until CloseTheSolvedBox reads the reward. The last journey never sets it, and main then
// prints no slot.
int g_RewardKind = -1;

// Board() is asked only while the mini game is shown. The final comparison keeps the game's own
// page from being taken for the message box.
bool SolvedBoxUp() {
    const SymbolBoard* board = ScreenOf(SCREEN_MINI_GAME)->m_bShown ? Board() : nullptr;
    return board && board->IsComplete() && Modal() && Modal() != ScreenOf(SCREEN_MINI_GAME)->m_lpPage;
}

void CloseTheSolvedBox() {
    const bvtest::Pixels frame = Frame("board-solved");
    const SymbolBoard* board = Board();
    // The last placement opened the box from within its click.
    if (g_Phase == 2 && g_NextMove < g_Plan.size()) {
        // PlayTheBoard returns early while the box is up, so its confirming phase never runs for
        // the final move. It is confirmed here instead: with a plan of 7 moves the index stands at
        // 6 and goes to 7, as the check below needs.
        const Move& last = g_Plan[g_NextMove];
        if (board->GetCell(last.column, last.row) ==
            As<MiniGameScreen>(SCREEN_MINI_GAME)->m_lpItems[last.kind - 1]->m_nImage)
            ++g_NextMove;
    }
    // Copied out while the solved board is still at hand; main prints the slot of this kind after
    // the program has ended.
    g_RewardKind = board->m_nRewardKind;
    g_RewardTemplate = Narrow(board->m_szRewardTemplate);
    int targets = 0;
    for (int r = 0; r < board->m_nRows; ++r)
        for (int c = 0; c < board->m_nColumns; ++c) targets += board->GetCell(c, r) == board->m_nTargetImage;
    // Asks that the planned clicks did the work: no target may be left and every move must have
    // been confirmed.
    Check("the board is solved by the clicks", targets == 0 && g_NextMove == g_Plan.size());
    const platform::Rect box = Modal()->m_Rect;
    Check("the solved message is drawn", ColoursIn(frame, box) > 8, std::to_string(ColoursIn(frame, box)) + " colours");
    std::printf("reward kind %d %s\n", g_RewardKind, g_RewardTemplate.c_str());
    // The box's OK: its first shown button.
    UIPage* page = Modal();
    // Finds the button by its control name and visibility, as no member of a known screen points
    // to it. The first match is clicked and ends the search.
    for (int i = 0; i < page->GetControlCount(); ++i) {
        UIControl* control = page->GetControl(i);
        if (control->m_bVisible && std::u16string(control->GetName()) == u"but") {
            Click(control);
            return;
        }
    }
    Check("the solved message has an OK button", false);
}

// ---------------------------------------------------------------------------

bool MapStands() {
    return Quiet() && ScreenOf(SCREEN_MISSION_MAP)->m_bShown && theApp.m_nAppState != CGameApp::kStateLevel;
}

/// The main menu up for the saved profile, the splash gone.
bool MenuStands() {
    // The count of exactly one ties the wait to the prepared file: with no profile loaded, or with
    // a second one, the first step of either journey never starts.
    return Quiet() && ScreenOf(SCREEN_MAIN_MENU)->m_bShown && !ScreenOf(SCREEN_SPLASH)->m_bShown &&
           theApp.m_nAppState == CGameApp::kStateMenus && theApp.Profiles().GetCount() == 1;
}

// The order of the steps carries data: the board index is noted before the mission starts, the
// purchase before the dialog is awaited, and the plan before the board is played. Moving a step
// would leave a later one comparing against initial values.
std::vector<Step> UpgradeJourney() {
    return {
        {"play", &MenuStands, [] { Click(As<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpPlay); }},
        {"start the mission", &MapStands,
         [] {
             CheckMap("map-before", Profile()->m_nLevel);
             // Noted before the mission is played, because the final step expects the index to be
             // exactly one higher.
             g_BoardBefore = Profile()->m_nBoardIndex;
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", g_Aside + "/profile.dat.before");
             Click(As<MissionMapScreen>(SCREEN_MISSION_MAP)->m_lpStart);
         }},
        {"close the fairy's note",
         [] {
             const auto* note = As<FairyNoteScreen>(SCREEN_FAIRY_NOTE);
             return note->m_bShown && note->m_nState == FairyNoteScreen::kShown && Modal() == note->m_lpPage &&
                    !ScreenOf(SCREEN_TRANSITION)->m_bShown;
         },
         [] {
             const bvtest::Pixels frame = Frame("note");
             const auto* note = As<FairyNoteScreen>(SCREEN_FAIRY_NOTE);
             const platform::Rect page = note->m_lpPage->m_Rect;
             Check("the note page is drawn", ColoursIn(frame, page) > 30, std::to_string(ColoursIn(frame, page)) + " colours");
             const platform::Rect text = note->m_lpText->GetDeviceRect();
             Check("the note's text is written", note->m_lpText->GetText()[0] != 0 && ColoursIn(frame, text) > 2,
                   std::to_string(ColoursIn(frame, text)) + " colours");
             Check("the level is paused under the note", Level()->IsPaused());
             Click(note->m_lpOk);
         }},
        {"open a fixture's dialog",
         [] {
             const GameUI* level = Level();
             const auto* overlay = As<UpgradeModeScreen>(SCREEN_UPGRADE_MODE);
             // Waits for the fade to be idle and the pause of the note to be over, so that the
             // overlay's pixels are settled when OpenAFixture reads them and its click reaches a
             // running level.
             return level && level->GetState() == GameUI::kStatePlaying && level->IsUpgradeMode() && Quiet() &&
                    overlay->m_bShown && overlay->m_nFadeState == UpgradeModeScreen::kFadeIdle && !level->IsPaused();
         },
         &OpenAFixture},
        {"buy the upgrade", &DialogUp, &BuyTheUpgrade},
        {"finish the upgrades",
         [] { return Quiet() && ScreenOf(SCREEN_UPGRADE_MODE)->m_bShown && Level()->IsUpgradeMode(); },
         &FinishTheUpgrades},
        {"serve the day until the result page stands", &ResultStands, &ConfirmTheResult, 40000, &ServeTheShop},
        {"look at the board",
         [] {
             return Quiet() && ScreenOf(SCREEN_MINI_GAME)->m_bShown && Board() && !ScreenOf(SCREEN_MISSION_MAP)->m_bShown;
         },
         &PlanTheBoard},
        {"place the items until the board is solved", &SolvedBoxUp, &CloseTheSolvedBox, 3000, &PlayTheBoard},
        {"the map shows the next mission", &MapStands,
         [] {
             CheckMap("map-after", Profile()->m_nLevel);
             // Compares with the level object just played: after serving level 4 the profile must
             // stand at 5.
             Check("the profile moved one mission on", Profile()->m_nLevel == Level()->GetLevel() + 1);
             Check("one more board won", Profile()->m_nBoardIndex == g_BoardBefore + 1);
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", g_Aside + "/profile.dat.after");
             PressKey(platform::VK_F4);
             std::printf("script done\n");
         }},
    };
}

std::vector<Step> LastJourney() {
    return {
        {"play", &MenuStands, [] { Click(As<MainMenuScreen>(SCREEN_MAIN_MENU)->m_lpPlay); }},
        {"start the last mission", &MapStands,
         [] {
             CheckMap("map-last", Profile()->m_nLevel);
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", g_Aside + "/profile.dat.before");
             Click(As<MissionMapScreen>(SCREEN_MISSION_MAP)->m_lpStart);
         }},
        // The last shop's long day served in full would take the software
        // renderer many minutes: the player serves its first twenty seconds
        // and then types the pass code.
        {"serve the day and type the pass code", &ResultStands, &ConfirmTheResult, 40000,
         [] {
             // Static, so it keeps its value between calls: the code is typed once even though
             // this runs again on later passes.
             static bool typed = false;
             // Runs first because it is what sets g_CheckedDay. It also goes on serving after the
             // code has been typed, for as long as the level is still playing.
             ServeTheShop();
             if (!typed && g_CheckedDay && Quiet()) {
                 typed = true;
                 std::printf("typing the pass code at %d s\n", Level()->GetSeconds());
                 std::fflush(stdout);
                 // Keys as a keyboard sends them: the letters' key codes.
                 for (const char key : {'V', 'U', 'Q'}) PressKey(static_cast<std::uint32_t>(key));
             }
         }},
        {"the main menu after the last mission",
         [] {
             return Quiet() && ScreenOf(SCREEN_MAIN_MENU)->m_bShown && theApp.m_nAppState != CGameApp::kStateLevel;
         },
         [] {
             const bvtest::Pixels frame = Frame("menu-after");
             const auto* menu = As<MainMenuScreen>(SCREEN_MAIN_MENU);
             Check("the main menu, not the map, follows the last mission",
                   menu->m_bShown && !ScreenOf(SCREEN_MISSION_MAP)->m_bShown && !ScreenOf(SCREEN_MINI_GAME)->m_bShown);
             const platform::Rect play = menu->m_lpPlay->GetDeviceRect();
             Check("the menu's Play is drawn", ColoursIn(frame, play) > 2, std::to_string(ColoursIn(frame, play)) + " colours");
             // After the last mission the profile is expected to hold kLevelsPassedAll, where the
             // other journey expects the level played plus one.
             Check("the profile has passed every mission", Profile()->m_nLevel == PlayerProfile::kLevelsPassedAll,
                   std::to_string(Profile()->m_nLevel));
             CopyAside(platform::ToUtf8(GetDataFolder()) + "/profile.dat", g_Aside + "/profile.dat.after");
             PressKey(platform::VK_F4);
             std::printf("script done\n");
         },
         3000},
    };
}

}  // namespace

int main(int argc, char** argv) {
    static Script script;
    // Set before the run, since the steps read g_Aside only when they act, and Frame needs its
    // folder by then.
    if (argc > 1) g_Aside = argv[1];
    SetFrameFolder(g_Aside);
    // Only the exact word "last" selects the other journey; anything else, or no second argument,
    // plays the upgrade journey.
    const std::string journey = argc > 2 ? argv[2] : "upgrade";
    // Thirty frames a second, as on a slow machine.
    script.frameMs = 33;
    script.steps = journey == "last" ? LastJourney() : UpgradeJourney();
    const int result = Run(script);
    std::printf("entry returned %d, initialised %d\n", result, theApp.IsInitialised() ? 1 : 0);
    // What the game wrote, read back with its own loader.
    theApp.Profiles().Load();
    // Null when the load left no current profile; the program then prints nothing about the save
    // instead of failing here.
    if (const PlayerProfile* saved = Profile()) {
        std::printf("saved profile: %s, level %d, money %d, board %d\n", platform::ToUtf8(saved->m_szName).c_str(),
                    saved->m_nLevel, saved->m_nMoney, saved->m_nBoardIndex);
        if (g_RewardKind >= 0 && g_RewardKind < PlayerProfile::kClothSlotCount)
            std::printf("saved slot %d: %s\n", g_RewardKind, Narrow(saved->m_szClothTemplate[g_RewardKind]).c_str());
        for (const ProfileShopItem& item : saved->m_ShopItems)
            std::printf("saved shop item %s at %.1f %.1f\n", Narrow(item.m_szTemplate).c_str(), item.m_fX, item.m_fY);
    }
    return result;
}
