// The upgrade mode of a level: the overlay's texts, its white fade into the
// day and its pause control; the fixture dialog's buy button and arrows,
// its paging, a purchase and what it leaves behind (money, the fixture
// replaced, the player's queue, the hovered object, the layout stored and
// read back at the next level start), and fixtures that open no dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"
#include "game/screens/FixtureUpgradeScreen.h"
#include "game/screens/GameMenu.h"
#include "game/screens/PauseScreen.h"
#include "game/screens/UpgradeModeScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ClothRack.h"
#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/Player.h"
#include "platform/system/Text.h"
#include "platform/window/Messages.h"
#include "tests/engine/ui/UIControlsTestSupport.h"
#include "tests/game/level/ui/LevelFixture.h"

namespace leveltest {
namespace {

// Where the layout places its fixtures.
constexpr float kRowY = 300.0f;
constexpr float kOneX = 200.0f;    // a rack with one upgrade
constexpr float kTwoX = 400.0f;    // two upgrades
constexpr float kThreeX = 600.0f;  // three upgrades
constexpr float kBareX = 800.0f;   // upgradable, but its template names no upgrade
constexpr float kSlotX = 300.0f;   // an empty rack place of the layout
constexpr float kSlotY = 500.0f;

// The upgrades' costs.
constexpr int kGrandCost = 200;
// The paging test starts with money 100, which covers this cost but not 200 or 500, so Buy is
// enabled there on exactly one of the three upgrades.
constexpr int kCheapCost = 50;
constexpr int kHugeCost = 500;

// Each test loads a level, then drives the real screens. A dialog runs modally inside the call
// that opens it, so whatever a test wants to do in the dialog is queued with m_app->Then
// beforehand, and the lines after the opening call see the state once it has closed. A step that
// never ran stays in m_app->m_Steps, which the tests use to tell whether a dialog opened.
class UpgradeModeTest : public LevelFixture {
protected:
    // Adds to the base fixture's texts instead of replacing them. The entries from 700 on are the
    // names and descriptions that WriteRackTemplate puts into the racks; the tests compare the
    // screens' texts with these strings after %s and %d are filled in.
    std::string ExtraTexts() const override {
        return LevelFixture::ExtraTexts() +
               "17 \"Back\"\r\n39 \"Restart the day?\"\r\n74 \"Leave the day?\"\r\n75 \"Pause\"\r\n"
               "80 \"Main menu\"\r\n81 \"Options\"\r\n82 \"Resume\"\r\n83 \"Restart\"\r\n"
               "136 \"Choose a fixture\"\r\n137 \"Fixture: %s\"\r\n138 \"An empty place\"\r\n139 \"Buy\"\r\n"
               "142 \"Upgrade to %s\"\r\n144 \"Price %d\"\r\n145 \"Money %d\"\r\n146 \"Finish\"\r\n"
               "700 \"Plain rack\"\r\n701 \"Grand rack\"\r\n702 \"Cheap rack\"\r\n703 \"Huge rack\"\r\n"
               "710 \"Holds a few dresses\"\r\n711 \"Holds dresses and shirts\"\r\n";
    }

    // Writes every file the tests load: sprites, garments, rack templates, one layout and two
    // levels. Nothing is loaded here; each test picks its level and starting money through
    // LoadWithMoney.
    void SetUp() override {
        LevelFixture::SetUp();
        WriteSprite("Sprites\\timer.spt", 8, 8, {{"default", 3, 100, 1}});
        // The size of 40 by 60 is checked later: the bought rack's width, and the dialog's picture
        // position, which is worked out from half of each side.
        WriteSprite("Sprites\\grand.spt", 40, 60, {{"default"}}, 0xFF3366CCu);
        WriteGarment("Template\\dress.obj", 0, 90);
        WriteGarment("Template\\shirt.obj", 1, 60);

        // Grand names a further upgrade and holds two kinds of garment, so the purchase test can
        // see that the new rack brings its own upgrade list and kinds and does not keep those of
        // the rack it replaced.
        WriteRackTemplate("Template\\grand.obj", "Sprites\\grand.spt", 701, kGrandCost, {"Template\\huge.obj"},
                          {{0, "Template\\dress.obj"}, {1, "Template\\shirt.obj"}});
        // With no upgrades and bare left false, this rack is written as not upgradable.
        WriteRackTemplate("Template\\cheap.obj", "Sprites\\box.spt", 702, kCheapCost, {},
                          {{1, "Template\\shirt.obj"}});
        WriteRackTemplate("Template\\huge.obj", "Sprites\\grand.spt", 703, kHugeCost, {},
                          {{0, "Template\\dress.obj"}});
        WriteRackTemplate("Template\\one.obj", "Sprites\\box.spt", 700, 10, {"Template\\grand.obj"},
                          {{0, "Template\\dress.obj"}});
        // The order of the upgrades matters: the dialog opens on the first one, and the arrows
        // page in this order. Two.obj, three.obj and one.obj all start with grand.obj, so one set
        // of expected caption, price and description serves every case of the Buy test.
        WriteRackTemplate("Template\\two.obj", "Sprites\\box.spt", 700, 10,
                          {"Template\\grand.obj", "Template\\cheap.obj"}, {{0, "Template\\dress.obj"}});
        WriteRackTemplate("Template\\three.obj", "Sprites\\box.spt", 700, 10,
                          {"Template\\grand.obj", "Template\\cheap.obj", "Template\\huge.obj"},
                          {{0, "Template\\dress.obj"}});
        // The final true sets the upgradable flag although the upgrade list is empty, a pair of
        // values the other racks never have.
        WriteRackTemplate("Template\\bare.obj", "Sprites\\box.spt", 700, 10, {}, {{0, "Template\\dress.obj"}},
                          true);
        // The empty place offers just cheap.obj, so buying there must cost 50 and leave that rack
        // standing at the slot.
        WriteRackTemplate("Template\\slot.obj", "Sprites\\box.spt", 700, 0, {"Template\\cheap.obj"},
                          {{0, "Template\\dress.obj"}});

        shoptest::Layout layout;
        layout.placeholders.push_back(shoptest::Placed{"Template\\slot.obj", kSlotX, kSlotY, -1});
        // The last value is the facing. The rack with one upgrade gets -1 while the others get 1,
        // so a purchase that fell back to a facing of 1 would be noticed.
        layout.placed = {
            {"Template\\desk.obj", 900.0f, 650.0f, 1}, {"Template\\one.obj", kOneX, kRowY, -1},
            {"Template\\two.obj", kTwoX, kRowY, 1},    {"Template\\three.obj", kThreeX, kRowY, 1},
            {"Template\\bare.obj", kBareX, kRowY, 1},
        };
        WriteLayout("Level\\up.lay", layout);

        LevelFile level;
        level.layout = "Level\\up.lay";
        level.upgrade = 1;
        level.dayLength = 30;
        WriteLevel(0, level);
        // The same LevelFile is written again with just the upgrade flag changed, so level 1
        // shares the layout of level 0. That lets the last purchase test check that bought racks
        // take the place of the layout's own.
        level.upgrade = 0;
        WriteLevel(1, level);
    }

    /// A rack template: the given sprite, name, cost and upgrades, one
    /// garment per kind (an upgradable rack without upgrade paths when bare).
    void WriteRackTemplate(const std::string& path, const std::string& sprite, int name, int cost,
                           const std::vector<std::string>& upgrades,
                           const std::vector<std::pair<int, std::string>>& kinds, bool bare = false) {
        shoptest::Common common;
        common.sprite = sprite;
        shoptest::Interactive use;
        use.useY = 20;
        use.name = name;
        // Only the grand rack (name 701) has the longer description, so the dialog's text shows
        // whether it describes the upgrade or the rack being replaced.
        use.description = name == 701 ? 711 : 710;
        use.cost = cost;
        use.upgrades = upgrades;
        // Upgradable follows from the list unless bare forces it: one.obj has an upgrade and gets
        // true, cheap.obj has none and gets false, bare.obj has none and still gets true.
        use.upgradable = bare || !upgrades.empty();
        // The count of kinds must match the pairs that follow it. For grand.obj the text goes on
        // with 2, then 0 and the dress path, then 1 and the shirt path.
        std::string text = CommonText(common) + FootprintText(false) + InteractiveText(use) +
                           "0 0 4 0 1 0 0 \"Sprites\\timer.spt\" " + std::to_string(kinds.size());
        for (const auto& [kind, garment] : kinds) text += " " + std::to_string(kind) + " \"" + garment + "\"";
        text += "\n";
        // One pair of zeros goes on the last line for each kind, so grand.obj ends with four zeros
        // and one.obj with two. A rack given another kind needs its own pair, which the loop
        // supplies.
        for (std::size_t i = 0; i < kinds.size(); ++i) text += "0 0 ";
        WriteTemplate(path, GameObject::kTypeClothRack, text + "\n");
    }

    /// Loads level number with the profile's money set to money first.
    void LoadWithMoney(int number, int money) {
        // The money has to be saved before Load, because the level start reads the profile from
        // disk again and would put the stored amount back over a value set only in memory.
        Profile().m_nMoney = money;
        SaveProfiles();
        Load(number);
    }

    // The shop is dereferenced without a check, so this and the lookups built on it are for use
    // after a level has been loaded.
    BrevanaShop& Shop() const { return *m_lpGame->GetShop(); }
    UpgradeModeScreen* Overlay() const { return Screen<UpgradeModeScreen>(SCREEN_UPGRADE_MODE); }
    FixtureUpgradeScreen* Dialog() const { return Screen<FixtureUpgradeScreen>(SCREEN_FIXTURE_UPGRADE); }

    /// The listed interactive object standing at (x, y) that is not a placeholder.
    InteractiveObject* FixtureAt(float x, float y) const {
        // The scan goes on after a match so that a second fixture at the same point is reported.
        // That catches a purchase which adds the new rack without removing the old one. The result
        // is null when nothing stands there.
        InteractiveObject* found = nullptr;
        for (const auto& object : Shop().GetObjects()) {
            InteractiveObject* fixture = InteractiveObject::FromObject(object.get());
            // Placeholders are skipped because a rack bought for an empty place stands at the same
            // coordinates as its placeholder, and both stay in the list. Comparing floats exactly
            // works here because the positions are small whole numbers.
            if (fixture && !fixture->m_bPlaceholder && fixture->m_fX == x && fixture->m_fY == y) {
                EXPECT_EQ(found, nullptr) << "two fixtures at one place";
                found = fixture;
            }
        }
        return found;
    }
    // Returns the first placeholder, which is enough because the layout has one. A null result
    // means the list holds none.
    InteractiveObject* Placeholder() const {
        for (const auto& object : Shop().GetObjects()) {
            InteractiveObject* fixture = InteractiveObject::FromObject(object.get());
            if (fixture && fixture->m_bPlaceholder) return fixture;
        }
        return nullptr;
    }
    // A null object gives an empty string, so a fixture missing from its place shows up as a
    // failed comparison and not as a crash.
    static std::u16string TemplateOf(const GameObject* object) {
        return object ? std::u16string(object->m_szTemplate) : u"";
    }
    int CountTemplate(const char16_t* path) const {
        int count = 0;
        for (const auto& object : Shop().GetObjects())
            if (TemplateOf(object.get()) == path) ++count;
        return count;
    }

    /// The point over a fixture's picture.
    static std::pair<int, int> Over(const GameObject* object) {
        // The object's y is taken as the foot of its picture, so half the height is subtracted to
        // reach the middle. A rack 60 high at (200, 300) gives the point (200, 270).
        return {static_cast<int>(object->m_fX), static_cast<int>(object->m_fY) - object->GetHeight() / 2};
    }
    /// The cursor over object for one frame (the hover of upgrade mode).
    void HoverOver(const GameObject* object) {
        const auto [x, y] = Over(object);
        // The order matters: the move is posted, draining delivers it, and the frame then works
        // out which object lies under the cursor. Without the frame, GetHovered would still give
        // the earlier result.
        platform::synthetic::MouseMove(x, y);
        DrainMessages();
        Frame();
    }
    /// The cursor where no fixture stands, for one frame.
    void HoverNothing() {
        // This point lies 200 above the y of the fixture row and well away from the slot and the
        // desk.
        platform::synthetic::MouseMove(512, 100);
        DrainMessages();
        Frame();
    }
    /// A left-button release over object, the level's own click; step (when
    /// given) runs in the first frame of a dialog that opens.
    void ReleaseOver(const GameObject* object, std::function<void()> step) {
        // The step is queued before the release because the dialog runs inside MouseAt and would
        // otherwise wait with nothing to close it. An empty function queues nothing; callers that
        // pass one have already queued their own step.
        if (step) m_app->Then(std::move(step));
        const auto [x, y] = Over(object);
        MouseAt(x, y, 3);
    }
    /// A key character to the UI manager (Enter 13, Escape 27).
    void Key(char16_t character) {
        m_manager->HandleMessage(m_window.handle(), platform::WM_CHAR, character, 0);
    }
    /// The last quad the UI's layer 0 draws: with the cover up, the cover,
    /// checked to lie over the whole screen.
    uictl::Quad CoverQuad() {
        // Clearing the recorded calls first leaves just the quads of this render, so the last one
        // is whatever lies on top in the layer.
        Device()->ClearCalls();
        m_manager->Render(0);
        const std::vector<uictl::Quad> quads = uictl::QuadsOf(Device()->CallsNamed("DrawPrimitiveUP"), nullptr);
        // Calling back() on an empty vector is undefined, so a render that drew nothing records a
        // failure and returns a blank quad.
        if (quads.empty()) {
            ADD_FAILURE() << "nothing drawn";
            return {};
        }
        const platform::Rect& r = quads.back().dest;
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 1024, 768}));
        return quads.back();
    }
    static std::u16string Text(const UIControl* control) {
        return control && control->GetText() ? control->GetText() : u"";
    }
};

TEST_F(UpgradeModeTest, TheOverlayNamesTheHoveredFixtureAndShowsTheMoney) {
    LoadWithMoney(0, 321);
    UpgradeModeScreen* overlay = Overlay();
    ASSERT_TRUE(overlay->m_bShown);
    EXPECT_FALSE(m_menu->GetScreen(SCREEN_HUD)->m_bShown) << "no HUD while the shop is edited";
    EXPECT_EQ(Text(overlay->m_lpFixtureText), u"Choose a fixture") << "nothing hovered yet";
    EXPECT_EQ(Text(overlay->m_lpMoney), u"Money 321");
    EXPECT_EQ(overlay->m_nFadeState, UpgradeModeScreen::kFadeIdle);
    EXPECT_FALSE(overlay->m_lpCover->m_bVisible);
    EXPECT_TRUE(overlay->m_lpFinish->m_bVisible);

    InteractiveObject* slot = Placeholder();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->m_bVisible) << "an empty place shows in edit mode";
    // The slot's template carries the name 700 like the plain racks, so this text shows that being
    // a placeholder takes precedence over the name.
    HoverOver(slot);
    EXPECT_EQ(Text(overlay->m_lpFixtureText), u"An empty place");
    HoverOver(FixtureAt(kOneX, kRowY));
    EXPECT_EQ(Text(overlay->m_lpFixtureText), u"Fixture: Plain rack");
    HoverNothing();
    EXPECT_EQ(m_lpGame->GetHovered(), nullptr);
    EXPECT_EQ(Text(overlay->m_lpFixtureText), u"Fixture: Plain rack") << "the last fixture's text stays";

    // The overlay's pictures are drawn over the shop: the strip at the bottom.
    EXPECT_EQ(overlay->m_lpCover->m_Rect.right - overlay->m_lpCover->m_Rect.left, 1024);
    EXPECT_EQ(overlay->m_lpCover->m_Rect.bottom - overlay->m_lpCover->m_Rect.top, 768);
    EXPECT_EQ(overlay->m_lpFinish->m_Rect.left, 850);
    EXPECT_EQ(overlay->m_lpPause->m_Rect.left, 35);
}

// Follows one fade from the click on Finish to the running day. Transparency counts down as the
// cover fills in: 255 is clear and 0 is opaque.
TEST_F(UpgradeModeTest, FinishFadesToWhiteStartsTheDayAndUncovers) {
    LoadWithMoney(0, 100);
    UpgradeModeScreen* overlay = Overlay();
    // At 60 frames a second this is two seconds, long enough for a running clock to have moved.
    // After the fade, 70 frames are enough to expect at least one second.
    Frame(120);
    EXPECT_EQ(m_lpGame->GetSeconds(), 0) << "no clock in upgrade mode";
    EXPECT_TRUE(Customers().empty());

    ClickOn(overlay->m_lpFinish);
    EXPECT_EQ(overlay->m_nFadeState, UpgradeModeScreen::kFadeCovering);
    EXPECT_TRUE(overlay->m_lpCover->m_bVisible);
    EXPECT_EQ(overlay->m_lpCover->m_nTransparency, 255);
    EXPECT_FALSE(overlay->m_lpFinish->m_bVisible) << "Finish cannot be pressed twice";
    Frame(3);
    // Three frames at 20 each bring the cover from 255 to 195. The value is kept because a fade
    // restarted by the second click would jump back to 255.
    const int covering = overlay->m_lpCover->m_nTransparency;
    EXPECT_EQ(covering, 255 - 3 * 20) << "20 a frame at 60 frames per second";
    ClickOn(overlay->m_lpFinish);
    EXPECT_EQ(overlay->m_lpCover->m_nTransparency, covering) << "a hidden Finish does not restart the fade";

    // The cover drawn last over the whole screen, white, as opaque as the fade has got.
    EXPECT_EQ(CoverQuad().color, (static_cast<std::uint32_t>(255 - covering) << 24) | 0xFFFFFFu);

    // State by state: the day begins while the screen is white.
    std::vector<std::int32_t> states{overlay->m_nFadeState};
    bool whiteAtSwitch = false;
    // The limit of 200 frames ends the test if the fade gets stuck. Covering from 255 at 20 a
    // frame takes 13 frames, so a working fade has plenty of room.
    for (int i = 0; i < 200 && overlay->m_bShown; ++i) {
        Frame();
        // A state is recorded only when it changes, so the list holds the order of states whatever
        // number of frames each one lasts. It begins with the covering state, seeded before the
        // loop.
        if (overlay->m_nFadeState != states.back()) {
            states.push_back(overlay->m_nFadeState);
            if (overlay->m_nFadeState == UpgradeModeScreen::kFadeSwitching) {
                // Both halves are needed: the cover must be fully opaque and the level must still
                // be in upgrade mode. Otherwise the player would see the shop change from edit
                // mode to the day.
                whiteAtSwitch = overlay->m_lpCover->m_nTransparency == 0 && m_lpGame->IsUpgradeMode();
                EXPECT_EQ(CoverQuad().color, 0xFFFFFFFFu) << "the screen is white";
            }
            if (overlay->m_nFadeState == UpgradeModeScreen::kFadeUncovering) {
                EXPECT_FALSE(m_lpGame->IsUpgradeMode());
                EXPECT_TRUE(m_menu->GetScreen(SCREEN_HUD)->m_bShown);
            }
        }
    }
    EXPECT_EQ(states, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(whiteAtSwitch) << "the edit mode ends only once the cover is opaque";
    EXPECT_FALSE(overlay->m_bShown) << "the overlay hides itself once uncovered";
    EXPECT_EQ(overlay->m_lpCover->m_nTransparency, 255);

    // The ordinary day: the HUD is up, the clock runs, edit mode is off.
    EXPECT_TRUE(m_menu->GetScreen(SCREEN_HUD)->m_bShown);
    EXPECT_FALSE(FixtureAt(kOneX, kRowY)->m_bEditMode);
    EXPECT_FALSE(Placeholder()->m_bVisible);
    Frame(70);
    EXPECT_GE(m_lpGame->GetSeconds(), 1);

    // Shown again (a restart), the overlay starts idle with Finish back.
    overlay->Show(false);
    overlay->Show(true);
    EXPECT_EQ(overlay->m_nFadeState, UpgradeModeScreen::kFadeIdle);
    EXPECT_FALSE(overlay->m_lpCover->m_bVisible);
    EXPECT_TRUE(overlay->m_lpFinish->m_bVisible);
}

TEST_F(UpgradeModeTest, ThePauseControlPausesTheEditedShopOnlyInPlay) {
    LoadWithMoney(0, 100);
    UpgradeModeScreen* overlay = Overlay();
    auto* pause = Screen<PauseScreen>(SCREEN_PAUSE);
    bool pausedInDialog = false;
    // Clicking the pause control does not return until the pause dialog closes, so the paused
    // state is sampled from inside it. The step must also click resume, or the modal run would go
    // on.
    m_app->Then([&] {
        pausedInDialog = m_lpGame->IsPaused() && m_manager->GetModalPage() == pause->m_lpPage;
        ClickOn(pause->m_lpButtons[0]);  // resume
    });
    ClickOn(overlay->m_lpPause);
    EXPECT_TRUE(pausedInDialog);
    EXPECT_FALSE(m_lpGame->IsPaused());

    // The state is set directly, without playing a day to its end. The queued step would fail the
    // test if a dialog ran it, and finding it still queued afterwards confirms that none did.
    m_lpGame->m_nState = GameUI::kStatePassedResult;
    m_app->Then([&] { ADD_FAILURE() << "no pause dialog outside play"; });
    ClickOn(overlay->m_lpPause);
    EXPECT_EQ(m_app->m_Steps.size(), 1u);
    m_app->m_Steps.clear();
}

TEST_F(UpgradeModeTest, BuyIsEnabledByMoneyAndArrowsShowForSeveralUpgrades) {
    LoadWithMoney(0, 0);
    FixtureUpgradeScreen* dialog = Dialog();
    struct Case {
        float x;
        int upgrades;
        int money;
        bool buy;
        bool arrows;
    };
    // Each rack is tried at 199, 200 and 201 against the price of 200, so the case of exactly
    // enough money is covered. Arrows are expected from two upgrades on, whatever the money.
    const Case cases[] = {
        {kOneX, 1, kGrandCost - 1, false, false},   {kOneX, 1, kGrandCost, true, false},
        {kOneX, 1, kGrandCost + 1, true, false},    {kTwoX, 2, kGrandCost - 1, false, true},
        {kTwoX, 2, kGrandCost, true, true},         {kTwoX, 2, kGrandCost + 1, true, true},
        {kThreeX, 3, kGrandCost - 1, false, true},  {kThreeX, 3, kGrandCost, true, true},
        {kThreeX, 3, kGrandCost + 1, true, true},
    };
    for (const Case& c : cases) {
        InteractiveObject* fixture = FixtureAt(c.x, kRowY);
        ASSERT_NE(fixture, nullptr);
        ASSERT_EQ(fixture->m_Upgrades.size(), static_cast<std::size_t>(c.upgrades));
        // The money changes in memory between cases without a reload, so the dialog has to read
        // the current amount each time it opens.
        Profile().m_nMoney = c.money;
        // The results start as the opposite of what is expected, so a step that never ran cannot
        // pass by chance.
        bool buy = !c.buy;
        bool previous = !c.arrows;
        bool next = !c.arrows;
        m_app->Then([&] {
            EXPECT_EQ(dialog->GetFixture(), fixture);
            buy = dialog->m_lpBuy->m_bEnabled;
            previous = dialog->m_lpPrevious->m_bVisible;
            next = dialog->m_lpNext->m_bVisible;
            EXPECT_EQ(dialog->m_lpBuy->GetLines(), std::vector<std::u16string>{u"Buy"});
            EXPECT_EQ(Text(dialog->m_lpCaption), u"Upgrade to Grand rack");
            EXPECT_EQ(Text(dialog->m_lpPrice), u"Price 200");
            EXPECT_EQ(Text(dialog->m_lpDescription), u"Holds dresses and shirts");
            ClickOn(dialog->m_lpCancel);
        });
        // Open returns only after the step has clicked Cancel, so the checks below can read the
        // values that the step stored.
        dialog->Open(fixture);
        EXPECT_TRUE(m_app->m_Steps.empty()) << "the dialog ran";
        EXPECT_EQ(buy, c.buy) << c.upgrades << " upgrades, money " << c.money;
        EXPECT_EQ(previous, c.arrows) << c.upgrades << " upgrades";
        EXPECT_EQ(next, c.arrows) << c.upgrades << " upgrades";
        EXPECT_EQ(dialog->GetFixture(), nullptr) << "the dialog forgets its fixture when it closes";
        EXPECT_EQ(FixtureAt(c.x, kRowY), fixture) << "cancelled: nothing bought";
        EXPECT_EQ(Profile().m_nMoney, c.money);
    }

    // The page's layout: centred captions, the picture centred on (250, 180).
    const int pageWidth = dialog->m_lpPage->m_Rect.right - dialog->m_lpPage->m_Rect.left;
    EXPECT_EQ(dialog->m_lpPage->m_Rect.left, 262);
    EXPECT_EQ(dialog->m_lpPage->m_Rect.top, 159);
    EXPECT_EQ(dialog->m_lpCaption->m_Rect.left, (pageWidth - dialog->m_lpCaption->GetWidth()) / 2);
    EXPECT_EQ(dialog->m_lpCaption->m_Rect.top, 30);
    EXPECT_EQ(dialog->m_lpPrice->m_Rect.left, (pageWidth - dialog->m_lpPrice->GetWidth()) / 2);
    EXPECT_EQ(dialog->m_lpPicture->GetWidth(), 40) << "the upgrade's own picture";
    // Half of the 40 by 60 picture is taken from the centre, giving left 230 and top 150. The page
    // itself starts at 262, so these positions count from the page's corner and not from the
    // screen's.
    EXPECT_EQ(dialog->m_lpPicture->m_Rect.left, 250 - 20);
    EXPECT_EQ(dialog->m_lpPicture->m_Rect.top, 180 - 30);
}

TEST_F(UpgradeModeTest, ArrowsPageThroughTheUpgradesAndWrapBothWays) {
    LoadWithMoney(0, 100);
    FixtureUpgradeScreen* dialog = Dialog();
    InteractiveObject* fixture = FixtureAt(kThreeX, kRowY);
    std::vector<std::u16string> captions;
    std::vector<bool> buyable;
    // Records the caption together with the Buy state, so entry n of both lists describes the same
    // moment of paging.
    auto record = [&] {
        captions.push_back(Text(dialog->m_lpCaption));
        buyable.push_back(dialog->m_lpBuy->m_bEnabled);
    };
    m_app->Then([&] {
        record();
        // Three steps forward through three upgrades lead back to the first, which covers the wrap
        // at the end. The first Previous then wraps from Grand to Huge, and the second reaches
        // Cheap.
        for (int i = 0; i < 3; ++i) {
            ClickOn(dialog->m_lpNext);
            record();
        }
        ClickOn(dialog->m_lpPrevious);
        record();
        ClickOn(dialog->m_lpPrevious);
        record();
        ClickOn(dialog->m_lpCancel);
    });
    dialog->Open(fixture);
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"Upgrade to Grand rack", u"Upgrade to Cheap rack",
                                                     u"Upgrade to Huge rack", u"Upgrade to Grand rack",
                                                     u"Upgrade to Huge rack", u"Upgrade to Cheap rack"}));
    EXPECT_EQ(buyable, (std::vector<bool>{false, true, false, false, false, true}))
        << "paging to the cheaper upgrade enables Buy";
    // Index 1 is the cheap upgrade, the last one shown before Cancel. The index is stored in the
    // fixture, not in the dialog, so it outlives the closing.
    EXPECT_EQ(fixture->m_nUpgradeChoice, 1) << "the choice stays with the fixture";

    // Reopened, the dialog shows the upgrade last shown.
    m_app->Then([&] {
        record();
        // The cheap upgrade on show costs 50 and the profile has 100, so Buy is enabled here. The
        // unchanged rack and money below therefore show that Escape itself does not buy.
        Key(27);  // Escape: closed without buying
    });
    dialog->Open(fixture);
    EXPECT_EQ(captions.back(), u"Upgrade to Cheap rack");
    EXPECT_EQ(FixtureAt(kThreeX, kRowY), fixture);
    EXPECT_EQ(Profile().m_nMoney, 100);
}

TEST_F(UpgradeModeTest, EnterBuysOnlyWhatTheMoneyPaysFor) {
    LoadWithMoney(0, kGrandCost - 1);
    FixtureUpgradeScreen* dialog = Dialog();
    InteractiveObject* fixture = FixtureAt(kOneX, kRowY);
    int framesOpen = 0;
    // The two steps run in separate frames of the same dialog. Had Enter closed it, the second
    // step would never have run and framesOpen would have stopped at 1.
    m_app->Then([&] {
        Key(13);  // Buy is disabled: nothing happens
        ++framesOpen;
    });
    m_app->Then([&] {
        ++framesOpen;
        Key(27);
    });
    dialog->Open(fixture);
    EXPECT_EQ(framesOpen, 2) << "Enter did not close the dialog";
    EXPECT_EQ(FixtureAt(kOneX, kRowY), fixture);
    EXPECT_EQ(Profile().m_nMoney, kGrandCost - 1);

    // With exactly the price in hand the same key buys, and the money goes down to 0.
    Profile().m_nMoney = kGrandCost;
    m_app->Then([&] { Key(13); });
    dialog->Open(fixture);
    EXPECT_EQ(TemplateOf(FixtureAt(kOneX, kRowY)), u"Template\\grand.obj");
    EXPECT_EQ(Profile().m_nMoney, 0);
}

TEST_F(UpgradeModeTest, APurchaseReplacesTheFixtureAndLeavesNothingPointingAtTheOldOne) {
    // The 260 leaves 60 after the purchase, an amount that differs from both the price and the
    // starting sum, so a wrong deduction shows in the overlay's text.
    LoadWithMoney(0, 260);
    InteractiveObject* old = FixtureAt(kOneX, kRowY);
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(old->m_bUpgradable);
    HoverOver(old);
    ASSERT_EQ(m_lpGame->GetHovered(), old);
    // The player still has the old rack queued (from a click before).
    Player* player = m_lpGame->GetPlayer();
    // The rack is queued twice on purpose: the purchase has to remove every entry for it, and
    // dropping just the first would leave a pointer to a destroyed object in the queue.
    player->QueueAction(old);
    player->QueueAction(old);
    ASSERT_EQ(player->m_ActionQueue.size(), 2u);

    FixtureUpgradeScreen* dialog = Dialog();
    UpgradeModeScreen* overlay = Overlay();
    bool opened = false;
    // When this returns the purchase is done and old no longer points to a living object. From
    // here on the test must not dereference it and looks the new rack up by its place.
    ReleaseOver(old, [&] {
        opened = dialog->GetFixture() == old;
        ClickOn(dialog->m_lpBuy);
    });
    ASSERT_TRUE(opened) << "a release over an upgradable fixture opens the dialog";
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    EXPECT_EQ(dialog->GetFixture(), nullptr);

    // Paid from the profile's money; the overlay shows it at once.
    EXPECT_EQ(Profile().m_nMoney, 260 - kGrandCost);
    EXPECT_EQ(Text(overlay->m_lpMoney), u"Money 60");
    // The old rack is gone; the grand rack stands in its place, facing as it did.
    EXPECT_EQ(CountTemplate(u"Template\\one.obj"), 0);
    InteractiveObject* bought = FixtureAt(kOneX, kRowY);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(TemplateOf(bought), u"Template\\grand.obj");
    EXPECT_EQ(std::u16string(bought->m_szSprite), u"Sprites\\grand.spt");
    EXPECT_EQ(bought->m_nFacing, -1);
    EXPECT_EQ(bought->GetWidth(), 40);
    auto* rack = dynamic_cast<ClothRack*>(bought);
    ASSERT_NE(rack, nullptr);
    // The kinds come from grand.obj in the order written there, with one stock entry for each; the
    // replaced rack had kind 0 alone.
    EXPECT_EQ(rack->m_Kinds, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(rack->m_Stock.size(), 2u);
    EXPECT_EQ(bought->m_nUpgradeChoice, 0);
    ASSERT_EQ(bought->m_Upgrades.size(), 1u) << "the upgrade's own further upgrade";
    EXPECT_EQ(TemplateOf(bought->m_Upgrades[0].get()), u"Template\\huge.obj");
    EXPECT_TRUE(bought->m_bEditMode) << "edit mode again, the new fixture included";
    // Neither the level nor the player holds the old rack any more.
    EXPECT_EQ(m_lpGame->GetHovered(), nullptr);
    EXPECT_EQ(Text(overlay->m_lpFixtureText), u"Choose a fixture");
    EXPECT_TRUE(player->m_ActionQueue.empty());
    EXPECT_EQ(player->m_nActionState, Player::kStateIdle);

    // The next frames (the cursor back over the place; the dialog's click
    // moved it) hover the new rack; the old one is never touched.
    HoverOver(bought);
    Frame();
    EXPECT_EQ(m_lpGame->GetHovered(), bought);
    EXPECT_EQ(Text(overlay->m_lpFixtureText), u"Fixture: Grand rack");
    EXPECT_TRUE(bought->m_bHovered);
}

TEST_F(UpgradeModeTest, ABoughtFixtureComesBackAtTheNextLevelStart) {
    LoadWithMoney(0, 300);
    FixtureUpgradeScreen* dialog = Dialog();
    // The step is queued by hand here and ReleaseOver gets an empty function, which has the same
    // effect as passing the step to it.
    m_app->Then([&] { ClickOn(dialog->m_lpBuy); });
    ReleaseOver(FixtureAt(kOneX, kRowY), {});
    ASSERT_EQ(TemplateOf(FixtureAt(kOneX, kRowY)), u"Template\\grand.obj");
    // An empty place bought for too: the placeholder stays, hidden.
    InteractiveObject* slot = Placeholder();
    ASSERT_TRUE(slot->m_bVisible);
    m_app->Then([&] { ClickOn(dialog->m_lpBuy); });
    ReleaseOver(slot, {});
    // The same placeholder object must remain after the purchase, merely hidden. FixtureAt skips
    // it, so the next lookup finds the bought rack at those coordinates.
    EXPECT_EQ(Placeholder(), slot);
    EXPECT_FALSE(slot->m_bVisible) << "a fixture stands at the empty place now";
    EXPECT_EQ(TemplateOf(FixtureAt(kSlotX, kSlotY)), u"Template\\cheap.obj");
    EXPECT_EQ(Profile().m_nMoney, 300 - kGrandCost - kCheapCost);

    ClickOn(Overlay()->m_lpFinish);
    // The fade must finish first, because the day begins only when the cover has turned opaque.
    for (int i = 0; i < 200 && Overlay()->m_bShown; ++i) Frame();
    Type("vuq");  // the day passed
    std::vector<std::u16string> stored;
    for (const ProfileShopItem& item : Profile().m_ShopItems) stored.emplace_back(item.m_szTemplate);
    // The racks that were not replaced keep their order, and the two bought ones follow in the
    // order of purchase, so a new rack goes to the end of the list and not into the old one's
    // position. The desk is not stored.
    EXPECT_EQ(stored, (std::vector<std::u16string>{u"Template\\two.obj", u"Template\\three.obj", u"Template\\bare.obj",
                                                   u"Template\\grand.obj", u"Template\\cheap.obj"}))
        << "racks stored in list order, placeholders never";
    ASSERT_TRUE(RunUntilState(GameUI::kStatePassedResult));
    m_lpGame->ConfirmLevelEnd(true);
    // Taken after the level end, so it includes the pass reward: 300 - 200 - 50 leaves 50, plus
    // m_nPassReward. The next level must start with this same sum.
    const int money = Profile().m_nMoney;
    EXPECT_EQ(money, 300 - kGrandCost - kCheapCost + m_lpGame->m_nPassReward);

    // The next level reads profile.dat again and puts the bought racks back.
    m_profiles->GetProfile(0)->ClearShopItems();
    Load(1);
    InteractiveObject* grand = FixtureAt(kOneX, kRowY);
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(TemplateOf(grand), u"Template\\grand.obj");
    EXPECT_EQ(grand->m_nFacing, -1);
    EXPECT_EQ(CountTemplate(u"Template\\one.obj"), 0) << "the layout's own rack was replaced";
    EXPECT_EQ(TemplateOf(FixtureAt(kSlotX, kSlotY)), u"Template\\cheap.obj");
    EXPECT_EQ(CountTemplate(u"Template\\two.obj"), 1);
    EXPECT_EQ(Profile().m_nMoney, money);
}

TEST_F(UpgradeModeTest, AFixtureWithoutUpgradesOpensNoDialog) {
    LoadWithMoney(0, 1000);
    InteractiveObject* bare = FixtureAt(kBareX, kRowY);
    // The flag says upgradable but the list is empty, so a check of the flag alone would open a
    // dialog with nothing to show.
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->m_bUpgradable);
    ASSERT_TRUE(bare->m_Upgrades.empty());
    HoverOver(bare);
    EXPECT_EQ(m_lpGame->GetHovered(), bare) << "it is still a fixture the overlay names";
    ReleaseOver(bare, [] { ADD_FAILURE() << "a dialog opened"; });
    EXPECT_EQ(m_app->m_Steps.size(), 1u) << "no modal run took the step";
    // The unused step is dropped so that it cannot run in a later modal dialog.
    m_app->m_Steps.clear();
    EXPECT_EQ(Dialog()->GetFixture(), nullptr);
    EXPECT_EQ(FixtureAt(kBareX, kRowY), bare);
    EXPECT_EQ(Profile().m_nMoney, 1000);

    // Nor does the dialog open for a plain object or nothing at all.
    Dialog()->Open(nullptr);
    Dialog()->Open(m_lpGame->GetPlayer());
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
}

}  // namespace
}  // namespace leveltest
