// The application base: registration as the one application, its initial
// fields, dispatch through the accessor, and the process-wide quit request.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Exception.h"
#include "engine/core/GameApp.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

// Drives the application base through a small subclass whose overrides count their calls and keep
// the last key and instance handle passed in. Constructing it fills the Singleton<CGameApp> slot
// and destroying it empties the slot, so each test builds it on the stack and lets scope end the
// registration. Calls go in through the base pointer from the accessor, and the results are read
// from the subclass object. The quit tests need no application; they share a process-wide handler,
// where null selects the default behaviour.
class TestApp final : public CGameApp {
public:
    bool MainLoop() override {
        ++m_nLoops;
        return m_bLoopResult;
    }
    void OnKeyDown(std::uintptr_t key) override { m_nLastKey = key; }
    void Update() override { ++m_nUpdates; }
    void Render() override { ++m_nRenders; }
    int Run(platform::InstanceHandle instance, platform::InstanceHandle, const char16_t*) override {
        m_hInstance = instance;
        return 0;
    }

    int m_nLoops = 0;
    bool m_bLoopResult = true;
    std::uintptr_t m_nLastKey = 0;
    int m_nUpdates = 0;
    int m_nRenders = 0;
};

TEST(GameApp, ConstructionRegistersWithEmptyFields) {
    TestApp app;
    EXPECT_EQ(Singleton<CGameApp>::Instance(), &app);
    EXPECT_EQ(app.m_hWnd, nullptr);
    EXPECT_EQ(app.m_hInstance, nullptr);
    EXPECT_EQ(app.m_nAppState, 0);
}

TEST(GameApp, SecondApplicationFailsAndFirstStaysRegistered) {
    TestApp first;
    first.m_nAppState = 1;
    try {
        TestApp second;
        FAIL() << "no exception";
    } catch (Exception* e) {
        // The exception arrives as a pointer that the catcher must free, so the unique_ptr takes
        // ownership for the rest of the handler.
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->GetDescription(),
                  u"Singleton class already exists. No two singleton classes could be instantiated");
    }
    ASSERT_TRUE(Singleton<CGameApp>::Exists());
    EXPECT_EQ(Singleton<CGameApp>::Instance(), &first);
    EXPECT_EQ(Singleton<CGameApp>::Instance()->m_nAppState, 1);
}

TEST(GameApp, DestructionClearsTheRegistration) {
    { TestApp app; }
    EXPECT_FALSE(Singleton<CGameApp>::Exists());
    try {
        Singleton<CGameApp>::Instance();
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->GetDescription(), u"Singleton is empty");
    }
    // A new application may be made once the old one is gone.
    TestApp again;
    EXPECT_EQ(Singleton<CGameApp>::Instance(), &again);
}

TEST(GameApp, SlotsDispatchThroughTheAccessor) {
    TestApp app;
    CGameApp* base = Singleton<CGameApp>::Instance();
    app.m_bLoopResult = false;
    EXPECT_FALSE(base->MainLoop());
    base->OnKeyDown(platform::VK_F4);
    base->Update();
    base->Render();
    // Only the address of dummy matters: it stands in as an instance handle and is compared with
    // m_hInstance below.
    int dummy = 0;
    EXPECT_EQ(base->Run(&dummy, nullptr, u""), 0);
    EXPECT_EQ(app.m_nLoops, 1);
    EXPECT_EQ(app.m_nLastKey, platform::VK_F4);
    EXPECT_EQ(app.m_nUpdates, 1);
    EXPECT_EQ(app.m_nRenders, 1);
    EXPECT_EQ(app.m_hInstance, &dummy);
    // The base versions do nothing.
    base->StartGame(nullptr);
    base->UnusedSlot5();
    base->UnusedSlot6(7);
    EXPECT_EQ(app.m_nAppState, 0);
}

int g_nQuitCalls = 0;
void CountingQuit() { ++g_nQuitCalls; }

TEST(GameApp, RequestQuitCallsTheInstalledHandler) {
    SetQuitHandler(&CountingQuit);
    RequestQuit();
    RequestQuit();
    EXPECT_EQ(g_nQuitCalls, 2);
    // The handler outlives the test, so it is put back to null; otherwise later quit requests
    // would still reach CountingQuit.
    SetQuitHandler(nullptr);
}

TEST(GameApp, RequestQuitByDefaultPostsTheQuitMessage) {
    SetQuitHandler(nullptr);
    RequestQuit();
    platform::Message message;
    bool quit = false;
    // Other messages may come before WM_QUIT, and a poll may find none, so polling goes on until
    // the quit message appears. The limit of 1000 makes a missing message fail the test instead of
    // hanging it.
    for (int i = 0; i < 1000 && !quit; ++i) {
        if (!platform::PeekMessage(message)) continue;
        quit = message.message == platform::WM_QUIT;
    }
    ASSERT_TRUE(quit);
    EXPECT_EQ(message.wParam, 0u);
}

}  // namespace
