// The mission map: its markers laid out from the mission file (the three
// milestone markers, played and coming missions), the figure on the current
// mission at half size, a damaged profile level held to the missions there
// are, the start and back labels, and a missing, short or far-flung mission
// file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Exception.h"
#include "engine/graphics/CSprite.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "game/screens/MissionMapScreen.h"
#include "tests/game/screens/LevelScreensFixture.h"
#include "tests/support/EngineTestSupport.h"

namespace {

using screenstest::LevelScreensFixture;

// Runs the map screen against a mission file in the fixture's private folder and reads its
// controls back. The file is read at each Show(true), not when the screens are built, so a test
// rewrites it, hides the map and shows it again. The level comes from the current profile, which
// SetUp adds after the base fixture has made the screens. Start ends in the application's
// StartGame, which only records the request in m_Started for the tests to check.
class MissionMapTest : public LevelScreensFixture {
protected:
    void SetUp() override {
        LevelScreensFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the set-up would go on.
        if (HasFatalFailure()) return;
        m_profiles->m_nCurrentProfile = m_profiles->AddProfile(u"Ann");
    }
    MissionMapScreen* Map() const { return Screen<MissionMapScreen>(SCREEN_MISSION_MAP); }
    int Image(const char16_t* file) const { return m_renderer->FindImage(file); }
};

TEST_F(MissionMapTest, TheLinksAndTheFigureAreBuiltOnTheMapPage) {
    MissionMapScreen* map = Map();
    EXPECT_EQ(std::u16string(map->m_lpPage->GetName()), u"MissionBk");
    EXPECT_GE(map->m_lpPage->m_nBackground, 0);
    // Until the first show a marker has no picture (-1) and waits off the map at -100, -100.
    for (const UIPicture* marker : map->m_lpMarkers) {
        EXPECT_EQ(marker->m_nImage, -1);
        EXPECT_EQ(marker->m_Rect.left, -100);
        EXPECT_EQ(marker->m_Rect.top, -100);
    }
    struct Link {
        UILabel* label;
        int x;
        const char16_t* text;
        int sound;
    };
    for (const Link& l : {Link{map->m_lpStart, 885, u"Start", 1}, Link{map->m_lpBack, 25, u"Back", 0}}) {
        EXPECT_EQ(l.label->m_Rect.left, l.x);
        EXPECT_EQ(l.label->m_Rect.top, 680);
        EXPECT_EQ(Text(l.label), l.text);
        EXPECT_EQ(l.label->m_nFont, 1);
        EXPECT_TRUE(l.label->m_bHoverHighlight);
        EXPECT_EQ(l.label->m_nHoverColor, 0xFFF994D8u);
        EXPECT_EQ(l.label->m_nSounds[UIControl::kSoundPress], l.sound);
    }
    EXPECT_EQ(map->m_lpPlayer->GetSprite(), nullptr) << "no figure before the map is shown";
}

TEST_F(MissionMapTest, MarkersShowMilestonesPlayedAndComingMissionsAndTheFigureStandsOnTheCurrentOne) {
    struct Case {
        int profileLevel;
        int level;  // held to 0 .. 44
    };
    // The level -3 comes last because the check after the loop expects to find it still in the
    // profile.
    for (const Case c : {Case{7, 7}, Case{0, 0}, Case{44, 44}, Case{60, 44}, Case{-3, 0}}) {
        SCOPED_TRACE(c.profileLevel);
        m_profiles->GetProfile(0)->m_nLevel = c.profileLevel;
        MissionMapScreen* map = Map();
        map->Show(true);
        const int point1 = Image(u"Resource\\point1.pic");
        const int point2 = Image(u"Resource\\point2.pic");
        const int point4 = Image(u"Resource\\point4.pic");
        for (int i = 0; i < MissionMapScreen::kMissionCount; ++i) {
            const UIPicture* marker = map->m_lpMarkers[i];
            // With level 7, markers 0, 15 and 30 take point4 whatever the level, the others up to
            // and including 7 take point1, and the rest from 8 on take point2.
            const int expected = i == 0 || i == 15 || i == 30 ? point4 : (i > c.level ? point2 : point1);
            ASSERT_EQ(marker->m_nImage, expected) << i;
            // The sides are the fixture's picture sizes. Marker 8 at level 7 has its centre at
            // 940, 80 and a side of 24, so its box is 928, 68, 952, 92.
            const int side = expected == point4 ? 30 : (expected == point2 ? 24 : 20);
            EXPECT_EQ(Box(marker->m_Rect), (std::vector<int>{MissionX(i) - side / 2, MissionY(i) - side / 2,
                                                             MissionX(i) + side / 2, MissionY(i) + side / 2}))
                << i;
        }
        const CSprite* figure = map->m_lpPlayer->GetSprite();
        ASSERT_NE(figure, nullptr);
        EXPECT_FLOAT_EQ(figure->m_fScaleX, 0.5f);
        EXPECT_FLOAT_EQ(figure->m_fScaleY, 0.5f);
        // Frames of 64 by 40 at half size: 32 by 20, centred across the
        // marker with the feet 10 below its centre.
        const UIPicture* current = map->m_lpMarkers[c.level];
        // At level 7 the marker is 20 wide with its left at 820, so the figure starts at 820 - 6 =
        // 814 and its top is 80 - 20 + 10 = 70.
        EXPECT_EQ(map->m_lpPlayer->m_Rect.left, current->m_Rect.left + (current->GetWidth() - 32) / 2);
        EXPECT_EQ(map->m_lpPlayer->m_Rect.top, MissionY(c.level) - 20 + 10);

        // Start asks for the held level through the black fade.
        m_app->m_Started.clear();
        ClickOn(map->m_lpStart);
        RunTransition();
        // An ASSERT, since the next lines index the first request.
        ASSERT_EQ(m_app->m_Started.size(), 1u);
        EXPECT_EQ(m_app->m_Started[0].m_nLevel, c.level);
        EXPECT_EQ(m_app->m_Started[0].m_nReserved, 0);
        EXPECT_EQ(m_app->m_Started[0].m_bRestart, 0);
        // Hidden again so that the next pass is a new show with its own profile level.
        map->Show(false);
    }
    EXPECT_EQ(m_profiles->GetProfile(0)->m_nLevel, -3) << "the profile itself is left as it is";
}

TEST_F(MissionMapTest, BackFadesToTheMainMenu) {
    m_menu->GoToScreen(SCREEN_MISSION_MAP, SCREEN_MAIN_MENU);
    RunTransition();
    ASSERT_EQ(ShownScreens(), (std::vector<int>{SCREEN_MISSION_MAP}));
    ClickOn(Map()->m_lpBack);
    RunTransition();
    EXPECT_EQ(ShownScreens(), (std::vector<int>{SCREEN_MAIN_MENU}));
    EXPECT_TRUE(m_app->m_Started.empty());
}

TEST_F(MissionMapTest, AMissingOrShortMissionFileFailsWithTheTokenizersError) {
    // 44 pairs are one short of the 45 missions, 0 leaves just the comment line in the file, and
    // -1 stands for no file.
    for (const int pairs : {44, 0, -1}) {
        SCOPED_TRACE(pairs);
        if (pairs < 0)
            std::filesystem::remove(m_dir.file("Template/missions.tpl"));
        else
            WriteMissions(pairs);
        Map()->Show(false);
        const std::string text = bvtest::ThrownText([&] { Map()->Show(true); });
        EXPECT_NE(text, "<nothing thrown>");
    }
}

TEST_F(MissionMapTest, ACentreFarOffTheMapIsRefusedAndNoMarkerMoves) {
    // A centre near the int's end would overflow placing its marker.
    struct Case {
        int mission;
        const char* centre;
    };
    // Marker 0 is 30 wide, so 2147483635 + 15 would pass the largest int, 2147483647. The last two
    // cases lie one beyond the limit on either side.
    for (const Case c : {Case{0, "2147483635 300"}, Case{44, "70 -2147483648"}, Case{20, "100001 0"},
                         Case{3, "0 -100001"}}) {
        SCOPED_TRACE(c.centre);
        // The case before left a refused file behind; without a good one here this first show
        // would throw outside ThrownText.
        WriteMissions(MissionMapScreen::kMissionCount);
        Map()->Show(true);
        const std::vector<int> before = Box(Map()->m_lpMarkers[c.mission]->m_Rect);
        Map()->Show(false);
        std::string text;
        for (int i = 0; i < MissionMapScreen::kMissionCount; ++i)
            text += i == c.mission ? std::string(c.centre) + "\r\n"
                                   : std::to_string(MissionX(i)) + ", " + std::to_string(MissionY(i)) + "\r\n";
        WriteTextFile("Template/missions.tpl", text);
        const std::string thrown = bvtest::ThrownText([&] { Map()->Show(true); });
        // Only the part before " | " is compared; a text without that mark is compared whole.
        EXPECT_EQ(thrown.substr(0, thrown.find(" | ")), "A mission marker's centre lies outside -100000 to 100000");
        EXPECT_EQ(Box(Map()->m_lpMarkers[c.mission]->m_Rect), before);
        Map()->Show(false);
    }
    // The limit itself still places its marker.
    std::string text;
    // The limit is inclusive. The other missions share one centre, which is accepted too.
    for (int i = 0; i < MissionMapScreen::kMissionCount; ++i) text += i == 5 ? "100000 -100000\n" : "10 10\n";
    WriteTextFile("Template/missions.tpl", text);
    Map()->Show(true);
    EXPECT_EQ(Map()->m_lpMarkers[5]->m_Rect.left, 100000 - Map()->m_lpMarkers[5]->GetWidth() / 2);
}

}  // namespace
