// The game program driven to the peak of its busiest shop day.
#include "bench/game/peak/PeakDriver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/DataFolders.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UITextButton.h"
#include "engine/ui/UILabel.h"
#include "game/app/MainApp.h"
#include "game/app/Resources.h"
#include "game/level/GameUI.h"
#include "game/level/PlayerProfile.h"
#include "game/level/ProfileShopItem.h"
#include "game/screens/GameMenu.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/MissionMapScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/Customer.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/MoneyPopup.h"
#include "game/shop/Player.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/support/shop/PlayerPolicy.h"

namespace benchpeak {
namespace {

// The application object, constructed before main runs and handed out by App().
CMainApp theApp;

// Set by the parent process for the copy it starts; RunInGameFolder tells the two processes apart
// by it.
constexpr const char* kRootVariable = "BV_BENCH_GAME_ROOT";
constexpr const char* kExecVariable = "BV_BENCH_EXEC_NS";
/// Idle passes a step of the way to the level may wait.
constexpr int kPatience = 6000;
/// Money pop-ups kept rising at the peak.
constexpr int kRisingPopups = 2;
/// Frames between two firework bursts at the peak.
constexpr int kBurstFrames = 45;
/// Seconds of the day the clock may run on past the peak before it is held back.
constexpr int kDaySlack = 20;

// The monotonic clock is shared by the processes of a system, so a time taken before execv can be
// compared with one taken in the new program. Seconds are widened before the multiplication: 2 s
// and 5 ns give 2000000005.
std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

/// The tokens of a content file in the game's syntax: words and quoted texts
/// (quotes dropped); "/ ... /" comments skipped.
std::vector<std::string> Tokens(const std::string& path) {
    // A file that can't be opened reads as empty text instead of failing, so callers check how
    // many tokens they got.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::u16string> words;
    platform::AppendTokens(platform::FromAnsi(text), text.size(), words);
    std::vector<std::string> tokens;
    for (const std::u16string& word : words) tokens.push_back(platform::ToAnsi(word));
    return tokens;
}

/// A content path of the game ("Level\shop3.txt") as a path of the folder.
std::string DiskPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

/// The fixtures a shop layout places plus its empty places; -1 when unreadable.
int LayoutFixtures(const std::string& layout) {
    // Walks the tokens with a cursor, since each list starts with its own length and the next one
    // can be found only by stepping over it. A layout with 4 empty places and 6 fixtures gives 10.
    const std::vector<std::string> t = Tokens(DiskPath(layout));
    try {
        std::size_t at = 5;  // background, entry, exit
        // Each spot takes two tokens after the count: a list of 3 at token 5 moves the cursor by 1
        // + 2 * 3 to token 12.
        for (int list = 0; list < BrevanaShop::kSpotListCount; ++list) at += 1 + 2 * std::stoul(t.at(at));
        at += 1 + std::stoul(t.at(at));  // customer templates
        const int places = std::stoi(t.at(at));
        // An empty place takes four tokens; the number after the last of them is the count of
        // fixtures.
        at += 1 + 4 * static_cast<std::size_t>(places);
        return places + std::stoi(t.at(at));
    } catch (const std::exception&) {
        // Reached when the file ends too early, as at() throws, or when a count isn't a number, as
        // the conversions throw.
        return -1;
    }
}

// Null until the menu exists, so the helpers below can be asked during start-up.
GameScreen* ScreenOf(int index) { return GameMenu::Exists() ? GameMenu::Instance()->GetScreen(index) : nullptr; }

bool Shown(int index) {
    const GameScreen* screen = ScreenOf(index);
    return screen && screen->m_bShown;
}

/// No fade running and no modal page up.
bool Quiet() {
    // Also false while there is no transition screen yet, so no step clicks before the menu is set
    // up.
    const GameScreen* transition = ScreenOf(SCREEN_TRANSITION);
    return transition && !transition->m_bShown && !(UIManager::Exists() && UIManager::Instance()->GetModalPage());
}

// Moves, presses and releases at the middle of the rectangle; left 100 and right 180 give x 140.
void ClickAt(const platform::Rect& r) {
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    platform::synthetic::MouseMove(x, y);
    platform::synthetic::MouseButton(1, true, x, y);
    platform::synthetic::MouseButton(1, false, x, y);
}

// Takes game coordinates and turns them into device ones first. The rectangle has no extent, so
// its middle is the point itself.
void ClickVirtual(int x, int y) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    VirtualToDevicePoint(fx, fy);
    const int dx = static_cast<int>(fx);
    const int dy = static_cast<int>(fy);
    ClickAt(platform::Rect{dx, dy, dx, dy});
}

GameUI* CurrentLevel() { return GameUI::Exists() ? GameUI::Instance() : nullptr; }

/// The level's day clock, reached as the level's tests reach it.
struct DayClock : GameUI {
    // Deriving from GameUI gives access to the member, and the pointer to it works on any GameUI,
    // so no DayClock is ever made. The result is a reference, which lets TopUp write the clock.
    static std::int32_t& Seconds(GameUI& level) { return level.*(&DayClock::m_nSeconds); }
};

/// A level being played, its shop up and nothing over it.
BrevanaShop* PlayingShop() {
    // Null whenever the level is paused, in another state or without a player. Callers that get a
    // shop may therefore use CurrentLevel() and its player without testing them again.
    GameUI* level = CurrentLevel();
    if (!level || App().m_nAppState != CGameApp::kStateLevel || level->GetState() != GameUI::kStatePlaying) return nullptr;
    if (level->IsPaused() || !level->GetPlayer()) return nullptr;
    return level->GetShop();
}

PlayerProfile* CurrentProfile() {
    PlayerProfiles& profiles = App().Profiles();
    return profiles.GetProfile(profiles.m_nCurrentProfile);
}

}  // namespace

CMainApp& App() { return theApp; }

std::string GameFolderRoot() {
    const char* root = std::getenv(kRootVariable);
    return root ? root : "";
}

// 0 when the variable isn't set, as in a program not started through RunInGameFolder.
std::int64_t ExecStartNs() {
    const char* ns = std::getenv(kExecVariable);
    return ns ? std::strtoll(ns, nullptr, 10) : 0;
}

// Runs twice. The first process builds a temporary folder, starts a copy of itself there and
// returns that copy's exit code. In the copy the root variable is set, so the call changes folder
// and returns -1, which tells the caller to carry on with the benchmark.
int RunInGameFolder(char** argv) {
    namespace fs = std::filesystem;
    if (const char* inCopy = std::getenv(kRootVariable)) {
        // The copy reads the level files before the entry makes its folder current.
        fs::current_path(fs::path(inCopy) / "game");
        return -1;
    }
    // The process id keeps runs at the same time apart. A folder left under the same id is removed
    // first, and its absence is no error.
    const fs::path root = fs::temp_directory_path() / ("bv-bench-" + std::to_string(getpid()));
    const fs::path game = root / "game";
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(game);
    fs::create_directories(root / "config");
    fs::create_directories(root / "data");
    // The content by links; the programs and what an earlier run left stay out.
    for (const fs::directory_entry& entry : fs::directory_iterator(BV_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "keys.dat" || name == "ErrorLog.html") continue;
        // Directories usually carry the execute bit too, so the test for a regular file is what
        // keeps them in.
        if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            continue;
        fs::create_symlink(entry.path(), game / name);
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path copy = game / self.filename();
    // A real copy, because /proc/self/exe of a program started through a link leads back to the
    // link's target.
    fs::copy_file(self, copy);
    // These are set before the fork so that the child inherits them. They point the per-user
    // config and data folders into the temporary one, which is deleted at the end.
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv(kRootVariable, root.c_str(), 1);
    // Flushed so that text already buffered comes out ahead of what the copy prints.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        // Taken in the child right before execv, so the time spent building the folder isn't part
        // of a start-up measurement.
        setenv(kExecVariable, std::to_string(MonotonicNs()).c_str(), 1);
        execv(copy.c_str(), argv);
        std::perror("execv");
        // Unlike exit, this doesn't run the parent's exit handlers or flush its buffers a second
        // time.
        _exit(127);
    }
    int status = 0;
    // A signal may interrupt the wait, which is then simply repeated. If the fork failed, the loop
    // isn't entered.
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    fs::remove_all(root, error);
    if (child < 0) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // The shell's convention for a program ended by a signal: signal 11 gives 139.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Picks the level with the most fixtures, then the most customers, then the lowest number: 9/5,
// 9/6 and 9/6 give the second. The paths are relative, so the game folder must be current. Levels
// that can't be parsed are passed over.
LevelChoice FindBusiestLevel() {
    LevelChoice best;
    for (int level = 0; level < GameUI::kLevelCount; ++level) {
        const std::vector<std::string> t = Tokens("Level/level" + std::to_string(level) + ".lvl");
        if (t.size() < 4) continue;
        const int fixtures = LayoutFixtures(t[0]);
        int maxCustomers = 0;
        try {
            maxCustomers = std::stoi(t[3]);
        } catch (const std::exception&) {
            continue;
        }
        if (fixtures < 0) continue;
        if (best.level < 0 || fixtures > best.fixtures ||
            (fixtures == best.fixtures && maxCustomers > best.maxCustomers)) {
            best.level = level;
            best.layout = t[0];
            best.fixtures = fixtures;
            best.maxCustomers = maxCustomers;
        }
    }
    if (best.level < 0) best.error = "no readable level file in Level/";
    return best;
}

PeakDriver::PeakDriver(bool virtualClock) : m_bVirtual(virtualClock) {}

// Sets up a saved player who stands at the busiest level. It has to come before Run, which relies
// on m_Level and on the expected number of fixtures found here.
bool PeakDriver::PrepareProfile() {
    m_Level = FindBusiestLevel();
    if (m_Level.level < 0) {
        m_szError = m_Level.error;
        return false;
    }
    m_nExpectedFixtures = m_Level.fixtures;
    // The boards a player has won by then: one per earlier mini-game day.
    int boards = 0;
    // With the busiest level at 3 and the flag set on level 1 alone among 0 to 2, this gives 1
    // board.
    for (int level = 0; level < m_Level.level; ++level) {
        const std::vector<std::string> t = Tokens("Level/level" + std::to_string(level) + ".lvl");
        if (t.size() > 14 && t[14] == "1") ++boards;
    }
    RegisterGameResources();
    InitDataFolders();
    PlayerProfiles& profiles = App().Profiles();
    profiles.Load();
    // Profile 0 is used without a test below, so an empty store gets a player first.
    if (profiles.GetCount() == 0) profiles.AddProfile(u"Ann");
    PlayerProfile& p = *profiles.GetProfile(0);
    p.m_nLevel = m_Level.level;
    p.m_bShowMiniGameHelp = false;
    p.m_nBoardIndex = boards;
    p.m_nMoney = 5000;
    // With no items bought, the shop's places start out empty for BuyEveryFixture to fill.
    p.ClearShopItems();
    profiles.m_nCurrentProfile = 0;
    profiles.Save();
    return true;
}

// Plays the whole program, with Idle steering it from the hook. The result is the program's own
// exit code; since Fail quits with 0, a failed run shows in m_szError instead.
int PeakDriver::Run(const std::function<void()>& atPeak) {
    m_AtPeak = atPeak;
    m_nStep = 0;
    // Installed before the program starts, so that its first look at the clock already sees
    // virtual time. Clock and hook point into this object and are taken out again afterwards.
    if (m_bVirtual) platform::SetClockSource(&m_Clock);
    platform::synthetic::SetIdleHook(&PeakDriver::OnIdle, this);
    const int result = wWinMain(nullptr, nullptr, u"", 0);
    platform::synthetic::SetIdleHook(nullptr, nullptr);
    if (m_bVirtual) platform::SetClockSource(nullptr);
    return result;
}

int PeakDriver::RunToFirstFrame(const std::function<void()>& atFirstFrame) {
    m_AtFirstFrame = atFirstFrame;
    // Step 100 sends Idle down its start-up branch. The clock source is left alone here, even for
    // a driver made with a virtual clock.
    m_nStep = 100;
    platform::synthetic::SetIdleHook(&PeakDriver::OnIdle, this);
    const int result = wWinMain(nullptr, nullptr, u"", 0);
    platform::synthetic::SetIdleHook(nullptr, nullptr);
    return result;
}

void PeakDriver::OnIdle(void* context) { static_cast<PeakDriver*>(context)->Idle(); }

void PeakDriver::Fail(const std::string& why) {
    // The first reason is kept, as later ones may just follow from it. Step 99 makes Idle do
    // nothing while the quit message is on its way.
    if (m_szError.empty()) m_szError = why;
    m_nStep = 99;
    platform::PostQuitMessage(0);
}

void PeakDriver::Advance() {
    const int pass = m_nPasses++;
    // Steps of 17, 17 and 16 ms make 50 ms for three passes, so exactly 60 frames a second without
    // fractions. The pass count runs on with the real clock too, as TopUp uses it.
    if (m_bVirtual) m_Clock.Advance(pass % 3 == 2 ? 16u : 17u);
}

void PeakDriver::Idle() {
    // Start-up: the hook's second call follows the first frame's present.
    if (m_nStep == 100) {
        // The first call comes before anything is drawn and is only counted.
        if (m_nPasses++ == 0) return;
        m_nStep = 99;
        if (!Shown(SCREEN_SPLASH)) {
            m_szError = "the first frame was drawn without the splash screen";
        } else if (m_AtFirstFrame) {
            m_AtFirstFrame();
        }
        platform::PostQuitMessage(0);
        return;
    }
    if (m_nStep == 99) return;
    Advance();
    // Starts from 0 again at each step up to 4, so it limits a single step and not the whole way.
    // On the virtual clock 6000 passes are 100 seconds.
    if (++m_nWaited > kPatience) {
        Fail("stuck on the way to the peak at step " + std::to_string(m_nStep));
        return;
    }
    switch (m_nStep) {
        case 0:  // the main menu, with the saved player: Play
            if (Quiet() && Shown(SCREEN_MAIN_MENU) && !Shown(SCREEN_SPLASH)) {
                ClickAt(static_cast<MainMenuScreen*>(ScreenOf(SCREEN_MAIN_MENU))->m_lpPlay->GetDeviceRect());
                m_nStep = 1;
                m_nWaited = 0;
            }
            break;
        case 1:  // the map at the busiest level: Start
            if (Quiet() && Shown(SCREEN_MISSION_MAP)) {
                ClickAt(static_cast<MissionMapScreen*>(ScreenOf(SCREEN_MISSION_MAP))->m_lpStart->GetDeviceRect());
                m_nStep = 2;
                m_nWaited = 0;
            }
            break;
        case 2:  // the day begun: every empty place gets its fixture, the day starts again
            if (Quiet() && PlayingShop()) {
                if (CurrentLevel()->GetLevel() != m_Level.level) {
                    Fail("the map started level " + std::to_string(CurrentLevel()->GetLevel()));
                    return;
                }
                // When something was bought the day restarts and step 3 waits for it; otherwise
                // the shop is already complete.
                m_nStep = BuyEveryFixture() ? 3 : 4;
                m_nWaited = 0;
            }
            break;
        case 3:  // the day again, with every fixture
            // The number of fixtures tells the restarted shop from the one before, which lacked
            // those just bought.
            if (Quiet() && PlayingShop() && Count().fixtures == m_nExpectedFixtures) {
                m_nStep = 4;
                m_nWaited = 0;
            }
            break;
        case 4:  // the shop filled and served up to its peak
            if (!PlayingShop()) {
                Fail("the day ended on the way to its peak");
                return;
            }
            TopUp();
            PlayerClick();
            if (AtPeak()) {
                m_nStep = 5;
                // Noted before the callback, because the callback's calls of BetweenFrames reach
                // TopUp, which holds the day at this time.
                m_nHeldSeconds = CurrentLevel()->GetSeconds();
                if (m_AtPeak) m_AtPeak();
                // If the callback called Fail, the step is 99 by now and the quit message has been
                // posted already.
                if (m_nStep == 5) {
                    m_nStep = 99;
                    platform::PostQuitMessage(0);
                }
            }
            break;
        default:
            break;
    }
}

// Writes the fixtures straight into the profile, then restarts the day so that the shop is set up
// with them. Returns true only if a restart was made.
bool PeakDriver::BuyEveryFixture() {
    BrevanaShop* shop = PlayingShop();
    PlayerProfile* profile = CurrentProfile();
    if (!shop || !profile) return false;
    bool bought = false;
    for (const PlaceholderSlot& slot : shop->GetPlaceholders()) {
        // Passes over places already filled and those with no upgrade to take a template from; for
        // the others the first upgrade is used.
        if (shop->FindFixtureAtSlot(slot) || !slot.m_lpObject || slot.m_lpObject->m_Upgrades.empty()) continue;
        ProfileShopItem item;
        platform::CopyTruncated(item.m_szTemplate, ProfileShopItem::kTextLength,
                                slot.m_lpObject->m_Upgrades.front()->m_szTemplate);
        item.m_fX = slot.m_fX;
        item.m_fY = slot.m_fY;
        item.m_nFacing = slot.m_nFacing;
        profile->AddShopItem(item);
        bought = true;
    }
    if (!bought) return false;
    App().Profiles().Save();
    CurrentLevel()->RestartLevel();
    return true;
}

// Keeps customers, pop-ups and particles at their peak level, on the way there and during the
// measured frames alike.
void PeakDriver::TopUp() {
    BrevanaShop* shop = PlayingShop();
    if (!shop) return;
    while (shop->CountCustomers() < m_Level.maxCustomers) {
        // The shop may refuse a customer, and without this the loop would never end.
        if (!shop->SpawnCustomer()) break;
    }
    const SceneCounts now = Count();
    for (int rising = now.popups; rising < kRisingPopups; ++rising)
        shop->CreateMoneyPopup(60 + 15 * (m_nPasses % 7), 20);
    // A burst also comes as soon as no particle is left, so the scene doesn't stay without any
    // until the 45 frames are over.
    if (++m_nSinceBurst >= kBurstFrames || now.particles == 0) {
        m_nSinceBurst = 0;
        if (ParticleSystem* burst = ParticleManager::Instance()->CreateSystem(u"firework", true)) {
            burst->GetParams().EmitterPos.x = 512.0f;
            burst->GetParams().EmitterPos.y = 520.0f;
            burst->Emit(burst->GetParams().EmitCount);
        }
    }
    // The day's clock held within its peak minutes.
    if (m_nHeldSeconds >= 0 && CurrentLevel()->GetSeconds() > m_nHeldSeconds + kDaySlack)
        DayClock::Seconds(*CurrentLevel()) = m_nHeldSeconds;
}

void PeakDriver::PlayerClick() {
    // A player's pace: a click at most every tenth frame.
    BrevanaShop* shop = PlayingShop();
    // The count goes on while there is nothing to click, so the next target after ten frames is
    // clicked at once.
    if (!shop || ++m_nSinceClick < 10) return;
    if (const GameObject* target = shoptest::NextClick(*shop, *CurrentLevel()->GetPlayer())) {
        m_nSinceClick = 0;
        // Aims half the object's height above its y: 400 with a height of 120 gives 340.
        ClickVirtual(static_cast<int>(target->m_fX), static_cast<int>(target->m_fY) - target->GetHeight() / 2);
    }
}

// Does the work of Idle and of the message loop for a caller that draws frames from inside the
// peak callback, where the program's own loop stands still.
void PeakDriver::BetweenFrames() {
    Advance();
    TopUp();
    PlayerClick();
    platform::Message msg;
    while (platform::PeekMessage(msg)) {
        if (msg.message == platform::WM_QUIT) {
            // Posted again because PeekMessage has taken it off the queue, and the program's outer
            // loop must still see it to end.
            platform::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
    ++m_nPeakFrames;
}

// One update and one draw, with neither clock nor messages; those are left to BetweenFrames.
void PeakDriver::Frame() {
    App().Update();
    App().Render();
    App().MessageQueue().AdvanceStamp();
}

// HUD and particles are counted even without a shop; the other counts then keep their initial
// values.
SceneCounts PeakDriver::Count() const {
    SceneCounts counts;
    counts.hud = Shown(SCREEN_HUD);
    if (ParticleManager::Exists())
        for (const auto& system : ParticleManager::Instance()->GetSystems()) counts.particles += system->GetLiveCount();
    const GameUI* level = CurrentLevel();
    const BrevanaShop* shop = level ? level->GetShop() : nullptr;
    if (!shop) return counts;
    for (const auto& object : shop->GetObjects()) {
        ++counts.objects;
        switch (object->m_nType) {
            case GameObject::kTypeCustomer: {
                const auto* customer = static_cast<const Customer*>(object.get());
                ++counts.customers;
                counts.balloons += customer->m_nBalloonMode != Customer::kBalloonHidden;
                counts.hearts += customer->m_bVisible && customer->m_nMaxHearts > 0;
                break;
            }
            case GameObject::kTypeMoneyPopup:
                // A pop-up that is fading no longer counts, so TopUp replaces it before it's gone.
                counts.popups += !static_cast<const MoneyPopup*>(object.get())->m_bFading;
                break;
            case GameObject::kTypeBonusItem:
                ++counts.bonusItems;
                break;
            case GameObject::kTypeClothRack:
            case GameObject::kTypeFittingRoom:
            case GameObject::kTypeCashDesk:
            case GameObject::kTypeDiscardBin: {
                const auto* fixture = dynamic_cast<const InteractiveObject*>(object.get());
                // Placeholders for empty places are left out, so the count reaches the expected
                // number only once they have been filled.
                counts.fixtures += fixture && !fixture->m_bPlaceholder;
                break;
            }
            default:
                break;
        }
    }
    return counts;
}

// Customers and fixtures must match exactly, while one each is enough of balloons, hearts, pop-ups
// and particles.
bool PeakDriver::AtPeak() const {
    if (!PlayingShop()) return false;
    const SceneCounts c = Count();
    return c.hud && c.customers == m_Level.maxCustomers && c.fixtures == m_nExpectedFixtures && c.balloons > 0 &&
           c.hearts > 0 && c.popups > 0 && c.particles > 0;
}

}  // namespace benchpeak
