// The application object in this process: the window procedure's routing of
// keys and buttons into the input state, F4 and window destruction posting
// the quit message, and the main loop's two ways out.
#include <gtest/gtest.h>

#include "engine/core/Singleton.h"
#include "game/app/MainApp.h"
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

}  // namespace
