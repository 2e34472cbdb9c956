// Test support for the level controller: the screens' set-up (renderer on the
// recording device, UI manager, the screen container with every screen, the
// string table, the profiles) plus the shop's content written into the test's
// folder, level files built from a record, a profile saved to "profile.dat",
// frames stepped on the manual clock in the game's update order, and a player
// that plays a level only through the level controller's mouse handling.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/level/GameUI.h"
#include "game/level/PlayerProfile.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/shop/ShopContent.h"

class Customer;
class InteractiveObject;

namespace leveltest {

/// The level controller with its level state open to the tests.
class LevelUnderTest : public GameUI {
public:
    using GameUI::m_bGiftsPending;
    using GameUI::m_DayTimer;
    using GameUI::m_nEarnings;
    using GameUI::m_nGoal;
    using GameUI::m_nSecondTarget;
    using GameUI::m_nState;
    using GameUI::m_TypedCodes;
    using GameUI::m_nBannerShown;
    using GameUI::m_nBannerState;
};

/// A level file's tokens, in file order.
struct LevelFile {
    std::string layout = "Level\\shop.lay";
    int spawn[4] = {3, 1, 0, 0};
    int goal = 0;
    int secondTarget = 0;
    int dayLength = 3;
    int maxBonus = 5;
    int kinds = 9;  ///< only holds the place
    int upgrade = 0;
    int flag = 0;
    int gift = 0;
    int reset = 0;
    int miniGame = 1;
    std::string text = "unused";
    int items[10] = {};
    std::string hud = "Resource\\hud.pic";
    std::vector<std::pair<int, std::string>> notes;
    int noteCount = -1;  ///< the count written (-1: the notes' number)
    bool hasTutorial = false;
    std::string tutorial;
    bool cutBeforeNotes = false;  ///< the file ends after the HUD picture
};

class LevelFixture : public screenstest::ScreensFixture, public shoptest::ShopContent {
protected:
    LevelFixture() : ShopContent(m_dir.path()) {}

    std::string ExtraTexts() const override {
        return "72 \"Well done\"\r\n73 \"Too bad\"\r\n850 \"#Team\"\r\n851 \"@\"\r\n";
    }

    void SetUp() override;
    void TearDown() override;

    /// The level file's text.
    static std::string LevelText(const LevelFile& level);
    /// Writes "Level\level<n>.lvl".
    void WriteLevel(int number, const LevelFile& level);
    /// "Level\shop.lay": no customers, the player and a desk.
    void WriteEmptyShop();
    /// "Level\day.lay": one rack of dresses (upgradable when asked), a
    /// fitting room, the desk, the bin, the player and one customer
    /// template, with the customers' patience given.
    void WriteServingShop(int patienceMs = 100000, bool upgradableRack = false);

    /// The current profile (in memory).
    PlayerProfile& Profile();
    /// Writes the profiles to "profile.dat".
    void SaveProfiles();
    /// The bytes of "profile.dat".
    std::vector<std::uint8_t> ProfileBytes() const;

    /// Loads level number through the level controller.
    void Load(int number);
    /// One frame of the game's update order (clock, particles, sprites, UI,
    /// screens, the level); n frames.
    void Frame(int n = 1);
    /// Frames until the level reaches state (at most limit); the states
    /// passed are appended to m_States. True when reached.
    bool RunUntilState(std::int32_t state, int limit = 20000);
    /// Types the keys of text (letters as their upper-case virtual keys).
    void Type(const std::string& text);
    /// The cursor to (x, y), then the level's mouse code.
    void MouseAt(int x, int y, int code);

    /// The listed customers of the level's shop.
    std::vector<Customer*> Customers() const;
    /// One decision of the scripted player, through OnMouse only: take back
    /// disliked garments, drop garments nobody wants in the bin, bring a
    /// waiting customer a wanted garment (fetching it from a rack that
    /// offers it first), or man the desk for a customer headed there.
    void PlayStep();
    /// Plays the level with PlayStep until its result page shows (state 5
    /// or 9); returns the final state.
    std::int32_t PlayLevel(int limit = 200000);

    std::unique_ptr<LevelUnderTest> m_lpGame;
    std::vector<std::int32_t> m_States;
};

}  // namespace leveltest
