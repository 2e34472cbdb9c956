// The game program brought to the peak of its busiest shop day, for the
// benchmarks: the real application object and entry in a private copy of the
// game's folder, driven from the platform's idle hook on a virtual clock. A
// saved player stands at the busiest level of the campaign (the most
// fixtures, then the most customers allowed); the driver clicks Play and
// Start as a player would, buys a fixture for every empty place of the shop
// (the profile's shop items, the level restarted), serves the shop through
// the mouse, and holds the scene at its peak between frames: the most
// customers the level allows, money pop-ups rising, a firework burst alive,
// the day's clock held before its end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/Clock.h"

class CMainApp;

namespace benchpeak {

/// The game program of the process (one per program).
CMainApp& App();

/// Runs the calling program from a private copy of the game's folder (the
/// game's entry makes the program's own folder current and reads its
/// content there): the first call (in the program as started) makes a
/// temporary folder with the program copied in beside links to every
/// content entry of BV_BIN_DIR, and private configuration and data folders;
/// it runs that copy with the same arguments, waits, removes the folder and
/// returns the copy's exit code. In the copy it makes the copy's folder
/// current and returns -1: the caller goes on.
int RunInGameFolder(char** argv);

/// The temporary folder's root, in the copy ("" elsewhere).
std::string GameFolderRoot();

/// CLOCK_MONOTONIC in nanoseconds right before the exec of the copy (0 elsewhere).
std::int64_t ExecStartNs();

/// The level of the campaign with the most fixtures (placed plus empty
/// places), then the most customers allowed, from the level files of the
/// current folder.
struct LevelChoice {
    int level = -1;
    std::string layout;
    int fixtures = 0;
    int maxCustomers = 0;
    std::string error;
};
LevelChoice FindBusiestLevel();

/// What the scene holds now.
struct SceneCounts {
    int customers = 0;
    int fixtures = 0;        ///< racks, fitting rooms, the desk and the bin, placeholders not counted
    int balloons = 0;        ///< customers whose think balloon is up
    int hearts = 0;          ///< customers drawn with their row of hearts
    int popups = 0;          ///< money pop-ups rising
    int bonusItems = 0;
    int particles = 0;       ///< live particles of every system
    int objects = 0;
    bool hud = false;
};

class PeakDriver {
public:
    /// virtualClock: the game runs on a manual clock advanced 17, 17, 16 ms
    /// per frame (60 a second); otherwise on the real clock (for start-up).
    explicit PeakDriver(bool virtualClock = true);

    /// The saved player at the busiest level: written to the data folder
    /// before the entry runs. False (error()) when no level qualifies.
    bool PrepareProfile();
    /// Runs the entry; calls atPeak once from the idle hook when the scene
    /// first stands at its peak, then ends the program. Returns the entry's
    /// result; error() says why the peak was not reached.
    int Run(const std::function<void()>& atPeak);
    /// Runs the entry; calls atFirstFrame once from the idle hook right after
    /// the program has presented its first frame with the splash screen up,
    /// then ends the program.
    int RunToFirstFrame(const std::function<void()>& atFirstFrame);

    /// What runs untimed between two measured frames: the clock moves on one
    /// frame, the scene is topped up to its peak, the player's next click is
    /// made and every waiting message is handled as the main loop would.
    void BetweenFrames();
    /// One frame as the main loop runs it: the application's Update, then Render.
    void Frame();

    SceneCounts Count() const;
    /// Whether the scene stands at its peak now.
    bool AtPeak() const;
    const LevelChoice& Level() const { return m_Level; }
    const std::string& error() const { return m_szError; }
    /// Frames run since the level's peak was first reached.
    int PeakFrames() const { return m_nPeakFrames; }

private:
    static void OnIdle(void* context);
    void Idle();
    void Advance();
    void TopUp();
    void PlayerClick();
    bool BuyEveryFixture();
    void Fail(const std::string& why);

    bool m_bVirtual;
    platform::ManualClock m_Clock{1000};
    LevelChoice m_Level;
    std::function<void()> m_AtPeak;
    std::function<void()> m_AtFirstFrame;
    int m_nStep = 0;
    int m_nPasses = 0;
    int m_nWaited = 0;
    int m_nSinceClick = 0;
    int m_nSinceBurst = 0;
    int m_nPeakFrames = 0;
    int m_nHeldSeconds = -1;
    int m_nExpectedFixtures = 0;
    std::string m_szError;
};

}  // namespace benchpeak
