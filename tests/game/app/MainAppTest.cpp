// The application object in this process: the window procedure's routing of
// keys and buttons into the input state, F4 and window destruction posting
// the quit message, and the main loop's two ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/DataFolders.h"
#include "engine/core/Singleton.h"
#include "engine/ui/UIManager.h"
#include "game/app/MainApp.h"
#include "game/app/Resources.h"
#include "game/level/CommonSounds.h"
#include "game/level/GameUI.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/level/LevelRequest.h"
#include "game/screens/ExtraInfoRenderer.h"
#include "game/screens/GameMenu.h"
#include "game/screens/GameScreen.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace platform;

class MainAppTest : public ::testing::Test {
protected:
    // Takes every waiting message and reports whether WM_QUIT was among them.
    static bool QuitWaiting() {
        Message msg;
        while (PeekMessage(msg)) {
            if (msg.message == WM_QUIT) return true;
        }
        return false;
    }

    bvtest::TempDir m_dir;
    CMainApp m_App;
};

TEST_F(MainAppTest, IsTheRegisteredApplication) {
    EXPECT_EQ(Singleton<CGameApp>::Instance(), &m_App);
    EXPECT_EQ(m_App.m_nAppState, 0);
    EXPECT_FALSE(m_App.IsInitialised());
}

TEST_F(MainAppTest, KeysAndButtonsReachTheInputState) {
    struct Case {
        std::uint32_t message;
        std::uintptr_t wParam;
        int code;
        bool down;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 'A', 'A', true},
        {WM_KEYUP, 'A', 'A', false},
        {WM_LBUTTONDOWN, MK_LBUTTON, 256, true},
        {WM_LBUTTONUP, 0, 256, false},
        {WM_RBUTTONDOWN, MK_RBUTTON, 258, true},
        {WM_RBUTTONUP, 0, 258, false},
    };
    for (const Case& c : cases) {
        m_App.HandleWindowMessage(nullptr, c.message, c.wParam, 0);
        EXPECT_EQ(m_App.InputState().IsKeyDown(c.code), c.down) << c.message;
    }
    // The middle button changes no state.
    m_App.HandleWindowMessage(nullptr, WM_MBUTTONDOWN, MK_MBUTTON, 0);
    EXPECT_FALSE(m_App.InputState().IsKeyDown(257));
    EXPECT_FALSE(QuitWaiting());
}

TEST_F(MainAppTest, DoubleClickRecordsOnePressAndTwoReleases) {
    m_App.HandleWindowMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(m_App.InputState().IsKeyDown(256));
    m_App.HandleWindowMessage(nullptr, WM_LBUTTONUP, 0, 0);
    m_App.HandleWindowMessage(nullptr, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_FALSE(m_App.InputState().IsKeyDown(256)) << "a double click is not a press";
    m_App.HandleWindowMessage(nullptr, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(m_App.InputState().IsKeyDown(256));
}

TEST_F(MainAppTest, F4PostsTheQuitMessageOtherKeysDoNot) {
    m_App.HandleWindowMessage(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(QuitWaiting());
    m_App.HandleWindowMessage(nullptr, WM_KEYDOWN, VK_F4, 0);
    EXPECT_TRUE(m_App.InputState().IsKeyDown(VK_F4));
    EXPECT_TRUE(QuitWaiting());
    // Only the low byte of the key counts.
    m_App.OnKeyDown(0x1273);
    EXPECT_TRUE(QuitWaiting());
}

TEST_F(MainAppTest, WindowDestructionPostsTheQuitMessage) {
    m_App.HandleWindowMessage(nullptr, WM_DESTROY, 0, 0);
    EXPECT_TRUE(QuitWaiting());
}

TEST_F(MainAppTest, ActivationChangesAreNotPassedToDefaultProcessing) {
    EXPECT_EQ(m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_INACTIVE, 0), 0);
    EXPECT_EQ(m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_ACTIVE, 0), 0);
    EXPECT_FALSE(QuitWaiting());
}

TEST_F(MainAppTest, MainLoopEndsOnQuitWithFalseAndOnModalEndWithTrue) {
    PostThreadMessage(kModalEndMessage, 0, 0);
    EXPECT_TRUE(m_App.MainLoop());
    PostQuitMessage(0);
    EXPECT_FALSE(m_App.MainLoop());
}

TEST_F(MainAppTest, MainLoopTakesTheModalEndBeforeAWaitingQuit) {
    // The quit message waits until nothing else does, so the modal end comes
    // first and the quit is still there for the outer loop.
    PostQuitMessage(0);
    PostThreadMessage(kModalEndMessage, 0, 0);
    EXPECT_TRUE(m_App.MainLoop());
    EXPECT_FALSE(m_App.MainLoop());
}

TEST_F(MainAppTest, TheTutorialsQueueAndFilterAreTheApplicationsOwn) {
    EXPECT_EQ(CMessageQueue::Instance(), &m_App.MessageQueue());
    EXPECT_EQ(InputFilter::Instance(), &m_App.Filter());
    EXPECT_FALSE(m_App.Filter().IsEnabled());
}

TEST_F(MainAppTest, EveryPassOfTheMainLoopAdvancesTheStampButTheOneThatReturns) {
    CMessageQueue& queue = m_App.MessageQueue();
    const int before = queue.GetStamp();
    PostThreadMessage(WM_USER + 1, 0, 0);
    PostThreadMessage(WM_USER + 2, 0, 0);
    PostThreadMessage(kModalEndMessage, 0, 0);
    EXPECT_TRUE(m_App.MainLoop());
    EXPECT_EQ(queue.GetStamp(), before + 2);
}

TEST_F(MainAppTest, TheWindowProcedureLetsTheFilterSwallowClicksOutsideItsRectangles) {
    InputFilter& filter = m_App.Filter();
    filter.AddRect({10, 10, 50, 50});
    filter.SetEnabled(true);
    Input& input = m_App.InputState();
    // Outside (the border counts as outside): nothing below the filter sees it.
    for (std::intptr_t point : {MakeLParam(80, 80), MakeLParam(10, 30)}) {
        WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, point);
        EXPECT_FALSE(input.IsKeyDown(256));
    }
    // Inside it passes.
    WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 20));
    EXPECT_TRUE(input.IsKeyDown(256));
    // A release outside is swallowed too, so the button stays down.
    WndProc(nullptr, WM_LBUTTONUP, 0, MakeLParam(80, 80));
    EXPECT_TRUE(input.IsKeyDown(256));
    // Keys are never filtered.
    WndProc(nullptr, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(input.IsKeyDown('A'));
    // Switched off, the same release passes.
    filter.SetEnabled(false);
    WndProc(nullptr, WM_LBUTTONUP, 0, MakeLParam(80, 80));
    EXPECT_FALSE(input.IsKeyDown(256));
}

}  // namespace

// ---- the application started for real in this process ----

namespace {

// The application with the generated content in a private folder, its window
// made and Init run, as Run does before the main loop.
class InitialisedAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(BV_BIN_DIR)) {
            if (entry.is_directory() || entry.path().extension() == ".lang" || entry.path().extension() == ".code" ||
                entry.path().extension() == ".cif")
                fs::copy(entry.path(), fs::path(m_dir.path()) / entry.path().filename(), fs::copy_options::recursive);
        }
        RegisterGameResources();
        m_App.LoadStringResources();
        m_App.RegisterWindowClass();
        ASSERT_TRUE(m_App.CreateMainWindow());
        InitDataFolders();
        m_App.Init();
    }
    void TearDown() override {
        m_App.Shutdown();
        Message msg;
        while (PeekMessage(msg)) {
        }
    }

    bvtest::TempDir m_dir;
    CMainApp m_App;
};

TEST_F(InitialisedAppTest, InitShowsTheMenuWithTheSplashOverItAndShutdownReleasesEverything) {
    EXPECT_TRUE(m_App.IsInitialised());
    EXPECT_EQ(m_App.m_nAppState, 1);
    ASSERT_NE(m_App.Menu(), nullptr);
    std::vector<int> shown;
    for (int i = 0; i < SCREEN_COUNT; ++i)
        if (m_App.Menu()->GetScreen(i)->m_bShown) shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<int>{0, 6}));
    EXPECT_TRUE(CommonSounds::Exists());
    EXPECT_TRUE(ExtraInfoRenderer::Exists());
    // A fresh profile file replaced the missing one.
    EXPECT_TRUE(bvtest::Exists(platform::ToUtf8(GetDataFolder()) + "/profile.dat"));
    m_App.Shutdown();
    EXPECT_FALSE(CommonSounds::Exists());
    EXPECT_FALSE(ExtraInfoRenderer::Exists());
    EXPECT_FALSE(GameMenu::Exists());
    EXPECT_FALSE(UIManager::Exists());
}

TEST_F(InitialisedAppTest, ActivationMutesAndUnmutesOnceInitialised) {
    CommonSounds* sounds = CommonSounds::Instance();
    m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(sounds->m_bMuted);
    m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, 0x10000 | WA_CLICKACTIVE, 0);
    EXPECT_FALSE(sounds->m_bMuted);
    // Only the low word tells activation from deactivation.
    m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, 0x10000, 0);
    EXPECT_TRUE(sounds->m_bMuted);
}

TEST_F(InitialisedAppTest, TheLevelControllerLivesFromInitToShutdown) {
    EXPECT_TRUE(GameUI::Exists());
    ASSERT_EQ(m_App.Game(), GameUI::Instance());
    m_App.Shutdown();
    EXPECT_FALSE(GameUI::Exists());
}

TEST_F(InitialisedAppTest, ActivationInALevelPausesAndRestoresTheRememberedFlag) {
    GameUI* game = m_App.Game();
    ASSERT_NE(game, nullptr);
    // In the menus the level controller is not touched.
    m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(game->IsPaused());
    m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_CLICKACTIVE, 0);

    m_App.m_nAppState = 2;
    for (bool pausedBefore : {false, true}) {
        game->SetPaused(pausedBefore);
        m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_TRUE(game->IsPaused());
        m_App.HandleWindowMessage(nullptr, WM_ACTIVATE, WA_CLICKACTIVE, 0);
        EXPECT_EQ(game->IsPaused(), pausedBefore);
    }
    game->SetPaused(false);
    m_App.m_nAppState = 1;
}

TEST_F(InitialisedAppTest, KeysReachTheTypedCodesOnlyInALevel) {
    GameUI* game = m_App.Game();
    ASSERT_NE(game, nullptr);
    for (std::uintptr_t key : {'K', 'Y', 'P'}) m_App.HandleWindowMessage(nullptr, WM_KEYDOWN, key, 0);
    EXPECT_EQ(game->GetEarnings(), 0);
    m_App.m_nAppState = 2;
    for (std::uintptr_t key : {'K', 'Y', 'P'}) m_App.HandleWindowMessage(nullptr, WM_KEYDOWN, key, 0);
    EXPECT_EQ(game->GetEarnings(), 300);
    m_App.m_nAppState = 1;
}

TEST_F(InitialisedAppTest, StartGameEntersTheLevelStateOnceAndARestartOnlyReloads) {
    // A level without fairy notes: a note's page would wait for its reader.
    LevelRequest request;
    request.m_nLevel = 1;
    m_App.StartGame(&request);
    EXPECT_EQ(m_App.m_nAppState, 2);
    EXPECT_TRUE(CommonSounds::Instance()->m_bMusicOn);
    EXPECT_FALSE(m_App.Menu()->GetScreen(0)->m_bShown);
    // In a level, a second start leaves the screens alone.
    m_App.Menu()->GetScreen(SCREEN_HUD)->Show(true);
    m_App.StartGame(&request);
    EXPECT_TRUE(m_App.Menu()->GetScreen(SCREEN_HUD)->m_bShown);
    EXPECT_EQ(m_App.m_nAppState, 2);
}

}  // namespace
