// The splash sequence on the virtual clock: the fade in, the five-second
// hold, the fade out and the next picture; clicks and keys skip only a held
// picture; the list of pictures ends at an empty, missing or unsafe text; at
// the end the menu is uncovered and the music starts.
#include <gtest/gtest.h>

#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UIPicture.h"
#include "game/screens/SplashScreen.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

// One list of splash texts and the number of pictures it shows.
struct SplashList {
    const char* name;
    const char* texts;
    int pictures;
};

class SplashTest : public ScreensFixture {
protected:
    std::string ExtraTexts() const override {
        return "50 \"Splash\\one.pic\"\r\n51 \"Splash\\two.pic\"\r\n52 \"\"\r\n";
    }
    void BeforeScreens() override { m_profiles->AddProfile(u"Ann"); }
    SplashScreen* Splash() const { return Screen<SplashScreen>(SCREEN_SPLASH); }
    void StartSplash() {
        m_menu->ShowMainMenu();
        Splash()->Show(true);
    }
};

TEST_F(SplashTest, APictureFadesInHoldsFiveSecondsAndFadesOut) {
    StartSplash();
    SplashScreen* splash = Splash();
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeIn);
    EXPECT_EQ(splash->m_lpBlack->m_nTransparency, 0);
    EXPECT_GE(splash->m_lpPage->m_nBackground, 0);
    EXPECT_EQ(splash->m_lpPage->m_Rect.right, 1024);
    EXPECT_EQ(splash->m_lpPage->m_Rect.bottom, 768);
    // The hot spot holds the focus, so keys reach it.
    EXPECT_EQ(splash->m_lpPage->m_lpFocus, splash->m_lpHotSpot);

    // Steps of 20 at 60 frames per second: 13 frames to fully shown.
    Frames(12);
    EXPECT_EQ(splash->m_nTransparency, 240);
    EXPECT_EQ(splash->m_lpBlack->m_nTransparency, 240);
    Frames(1);
    EXPECT_EQ(splash->m_nTransparency, 255);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateHold);

    // The hold lasts 5000 ms of the clock (16 ms per frame).
    Frames(312);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateHold);
    Frames(1);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeOut);
    Frames(13);
    EXPECT_EQ(splash->m_nTransparency, 0);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateNextPicture);
    const int first = splash->m_lpPage->m_nBackground;
    Frames(1);
    EXPECT_EQ(splash->m_nPicture, 1);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeIn);
    EXPECT_NE(splash->m_lpPage->m_nBackground, first);
}

TEST_F(SplashTest, ClicksAndKeysActOnlyWhileAPictureIsHeld) {
    StartSplash();
    SplashScreen* splash = Splash();
    Frames(5);
    Click(500, 400);
    Type(u' ');
    Frames(1);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeIn) << "a click during the fade in does not skip it";
    Frames(7);
    ASSERT_EQ(splash->m_nState, SplashScreen::kStateHold);
    Click(500, 400);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeOut);
    Frames(14);
    ASSERT_EQ(splash->m_nState, SplashScreen::kStateFadeIn);
    Frames(13);
    ASSERT_EQ(splash->m_nState, SplashScreen::kStateHold);
    Type(u'a');
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeOut);
    // During the fade out a click changes nothing either.
    Click(500, 400);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateFadeOut);
}

TEST_F(SplashTest, AfterTheLastPictureTheMenuIsUncoveredAndTheMusicStarts) {
    StartSplash();
    SplashScreen* splash = Splash();
    EXPECT_FALSE(m_commonSounds->m_bMusicOn);
    for (int i = 0; i < 200 && splash->m_nState != SplashScreen::kStateUncover; ++i) {
        if (splash->m_nState == SplashScreen::kStateHold) Click(500, 400);
        Frames(1);
    }
    ASSERT_EQ(splash->m_nState, SplashScreen::kStateUncover);
    EXPECT_EQ(splash->m_lpPage->m_nBackground, -1);
    EXPECT_TRUE(splash->m_bShown);
    Frames(13);
    EXPECT_EQ(splash->m_nState, SplashScreen::kStateDone);
    EXPECT_FALSE(m_commonSounds->m_bMusicOn);
    Frames(1);
    EXPECT_FALSE(splash->m_bShown);
    EXPECT_EQ(ShownScreens(), (std::vector<int>{0}));
    EXPECT_TRUE(m_commonSounds->m_bMusicOn);
}

TEST_F(SplashTest, BelowOneTheStepStillAdvancesByOne) {
    m_renderer->GetDevice()->m_fFrameTime = 0.01f;
    StartSplash();
    Frames(10);
    EXPECT_EQ(Splash()->m_nTransparency, 10);
}

// ---- the end of the list ----

class SplashListTest : public ScreensFixture, public ::testing::WithParamInterface<SplashList> {
protected:
    std::string ExtraTexts() const override { return GetParam().texts; }
    void BeforeScreens() override { m_profiles->AddProfile(u"Ann"); }
};

TEST_P(SplashListTest, ShowsThePicturesUpToTheEndOfTheList) {
    auto* splash = Screen<SplashScreen>(SCREEN_SPLASH);
    m_menu->ShowMainMenu();
    splash->Show(true);
    int held = 0;
    for (int i = 0; i < 500 && splash->m_bShown; ++i) {
        if (splash->m_nState == SplashScreen::kStateHold) {
            ++held;
            Click(500, 400);
        }
        Frames(1);
    }
    EXPECT_FALSE(splash->m_bShown);
    EXPECT_EQ(held, GetParam().pictures);
    EXPECT_TRUE(m_commonSounds->m_bMusicOn);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SplashListTest,
    ::testing::Values(SplashList{"EmptyEnd", "50 \"Splash\\one.pic\"\r\n51 \"Splash\\two.pic\"\r\n52 \"\"\r\n", 2},
                      SplashList{"MissingEnd", "50 \"Splash\\one.pic\"\r\n51 \"Splash\\two.pic\"\r\n", 2},
                      SplashList{"NoFirstText", "", 0}, SplashList{"EmptyFirst", "50 \"\"\r\n", 0},
                      SplashList{"ParentFolder", "50 \"Splash\\one.pic\"\r\n51 \"..\\Splash\\two.pic\"\r\n", 1},
                      SplashList{"Drive", "50 \"Splash\\one.pic\"\r\n51 \"C:\\two.pic\"\r\n", 1},
                      SplashList{"Absolute", "50 \"\\etc\\one.pic\"\r\n", 0}),
    [](const ::testing::TestParamInfo<SplashList>& p) { return std::string(p.param.name); });

}  // namespace
