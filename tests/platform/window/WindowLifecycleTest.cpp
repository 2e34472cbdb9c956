// Windows from class registration to destruction: WM_CREATE and WM_DESTROY,
// stale handles, closing (WM_CLOSE, the desktop's close request, SIGTERM),
// activation, showing and painting, size and placement, and the message box
// without a display.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/platform/window/WindowTestFixture.h"

using namespace platform;
using windowtest::Ids;
using windowtest::WindowTest;

namespace {

using LifecycleTest = WindowTest;

// Drives the window calls directly and checks their results and the messages that the fixture's
// recording procedure noted. Create() empties that record before it returns, so expected lists
// begin after creation; tests of creation itself call CreateWindow and hand a successful handle to
// m_windows, for TearDown to destroy. Posted and synthetic events reach the procedure through
// Pump, while creating, destroying and UpdateWindow call it at once. Handlers are plain function
// pointers, so what they see comes back through the g_ variables, which a test resets before use.
// The procedure here answers 0 to any message, which lets WM_CREATE succeed.
std::intptr_t OtherProc(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }

TEST_F(LifecycleTest, ClassNamesAreUniqueIgnoringCaseAndClassesMustBeComplete) {
    // A fresh name on every run, so that the test can repeat in one process.
    static int run = 0;
    // The spellings below share this suffix and so differ in letter case alone: the first run
    // compares LifecycleClass0, lifecycleCLASS0 and LIFECYCLECLASS0.
    const std::u16string suffix = FromUtf8(std::to_string(run++));
    EXPECT_TRUE(RegisterWindowClass(WindowClass{0, &OtherProc, 108, u"LifecycleClass" + suffix}));
    EXPECT_FALSE(RegisterWindowClass(WindowClass{0, &OtherProc, 0, u"lifecycleCLASS" + suffix}));
    // A rejected class must leave nothing behind: creating a window of NoProcedure further down
    // has to fail just as for a name that was never registered.
    EXPECT_FALSE(RegisterWindowClass(WindowClass{0, nullptr, 0, u"NoProcedure"}));
    EXPECT_FALSE(RegisterWindowClass(WindowClass{0, &OtherProc, 0, u""}));

    // A window of the class is found under any letter case.
    WindowHandle window = CreateWindow(u"LIFECYCLECLASS" + suffix, u"t", WS_POPUP, 0, 0, 10, 10);
    EXPECT_NE(window, nullptr);
    m_windows.push_back(window);
    EXPECT_EQ(CreateWindow(u"NoSuchClass", u"t", WS_POPUP, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(CreateWindow(u"NoProcedure", u"t", WS_POPUP, 0, 0, 10, 10), nullptr);
}

// Written by NoteCreate while CreateWindow is still running, so the test can compare the handle
// seen in WM_CREATE with the one returned afterwards.
WindowHandle g_created = nullptr;
bool g_createdWasValid = false;

void NoteCreate(const Message& m) {
    if (m.message == WM_CREATE) {
        g_created = m.window;
        // Tested inside the message, because a check after CreateWindow returns could not show
        // that the handle already worked during creation.
        g_createdWasValid = IsWindow(m.window) && GetNativeWindow(m.window) != nullptr;
    }
}

TEST_F(LifecycleTest, CreateSendsWmCreateBeforeReturningAValidHandle) {
    windowtest::Behaviour().onMessage = &NoteCreate;
    g_created = nullptr;
    g_createdWasValid = false;
    WindowHandle window = CreateWindow(windowtest::kPlainClass, u"Brevana \u00C5", WS_POPUP | WS_VISIBLE, 30, 40, 350, 250);
    ASSERT_NE(window, nullptr);
    m_windows.push_back(window);
    EXPECT_EQ(g_created, window);
    EXPECT_TRUE(g_createdWasValid) << "the window is usable inside WM_CREATE";
    // Exactly one message, although the window is created visible: painting or sizing must not
    // call the procedure before CreateWindow returns.
    ASSERT_EQ(windowtest::Received().size(), 1u);
    EXPECT_EQ(windowtest::Received()[0].message, WM_CREATE);

    // Client coordinates start at 0, so right and bottom are the width and height. The popup has
    // no frame to subtract: 350 by 250 was asked for and is what comes back, and the screen point
    // (30, 40) is client (0, 0).
    const Rect client = GetClientRect(window);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 350);
    EXPECT_EQ(client.bottom, 250);
    EXPECT_EQ(ScreenToClient(window, Point{30, 40}).x, 0);
    EXPECT_EQ(ScreenToClient(window, Point{30, 40}).y, 0);
    EXPECT_TRUE(SetWindowTitle(window, u"Another title"));
}

TEST_F(LifecycleTest, WmCreateFailureDestroysTheWindow) {
    // RecordingProc returns this value for WM_CREATE, and -1 makes CreateWindow give up.
    windowtest::Behaviour().createResult = -1;
    windowtest::Behaviour().quitOnDestroy = false;
    EXPECT_EQ(CreateWindow(windowtest::kPlainClass, u"t", WS_POPUP, 0, 0, 10, 10), nullptr);
    // A procedure gets WM_DESTROY even when its own WM_CREATE failed, so its cleanup must cope
    // with a half-finished setup. The caller gets no handle and has nothing to destroy.
    EXPECT_EQ(Ids(windowtest::Received()), (std::vector<std::uint32_t>{WM_CREATE, WM_DESTROY}));
}

bool g_validInDestroy = false;

void NoteDestroy(const Message& m) {
    if (m.message == WM_DESTROY) {
        // Keeps the answer from within the message; once DestroyWindow has returned, the handle is
        // stale and the question can no longer be asked.
        g_validInDestroy = IsWindow(m.window);
    }
}

TEST_F(LifecycleTest, DestroySendsWmDestroyAndInvalidatesTheHandle) {
    WindowHandle window = Create();
    // Set after Create(), so the handler sees nothing of the creation.
    windowtest::Behaviour().onMessage = &NoteDestroy;
    g_validInDestroy = false;
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(Ids(windowtest::Received()), (std::vector<std::uint32_t>{WM_DESTROY}));
    EXPECT_TRUE(g_validInDestroy) << "the window is still valid while it handles WM_DESTROY";

    EXPECT_FALSE(IsWindow(window));
    // TearDown relies on this: the destroyed handle stays in m_windows and is passed to
    // DestroyWindow a second time.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_FALSE(UpdateWindow(window));
    EXPECT_FALSE(SetWindowTitle(window, u"x"));
    EXPECT_FALSE(SetWindowPlacement(window, 0, 0, 10, 10, true));
    EXPECT_EQ(GetNativeWindow(window), nullptr);
    // A stale handle has no error result here, just an empty rectangle, so callers cannot tell it
    // from a window of zero size by this call alone.
    EXPECT_EQ(GetClientRect(window).right, 0);
    EXPECT_EQ(Ids(windowtest::Received()), (std::vector<std::uint32_t>{WM_DESTROY})) << "nothing more reached it";
    EXPECT_FALSE(IsWindow(nullptr));

    // The handle is never given to a later window.
    WindowHandle later = Create();
    // Without this, code that kept an old handle could act on an unrelated window created
    // afterwards.
    EXPECT_NE(later, window);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(LifecycleTest, WmCloseByDefaultDestroysTheWindow) {
    WindowHandle window = Create();
    // The chain runs within Pump: WM_CLOSE falls through to DefWindowProc, which destroys the
    // window; WM_DESTROY then posts the quit message, and Pump stops after taking it. WM_QUIT is
    // therefore the last message taken but is not among those received.
    PostMessage(window, WM_CLOSE, 0, 0);
    const auto taken = Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Ids(windowtest::Received()), (std::vector<std::uint32_t>{WM_CLOSE, WM_DESTROY}));
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().message, WM_QUIT);
}

TEST_F(LifecycleTest, TheDesktopsCloseRequestArrivesAsWmClose) {
    WindowHandle window = Create();
    synthetic::CloseRequest();
    Pump();
    EXPECT_FALSE(IsWindow(window));
    // Filtered to the two ids, so other messages that the pump may deliver do not disturb the
    // comparison.
    EXPECT_EQ(Ids(ReceivedOf({WM_CLOSE, WM_DESTROY})), (std::vector<std::uint32_t>{WM_CLOSE, WM_DESTROY}));
}

TEST_F(LifecycleTest, SigtermClosesTheWindowCleanly) {
    WindowHandle window = Create();
    // The signal is raised in the test's own process. Were no handler installed, the default
    // action would end the whole test run at this line.
    std::raise(SIGTERM);  // SDL turns it into its quit event
    const auto taken = Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Ids(ReceivedOf({WM_CLOSE, WM_DESTROY})), (std::vector<std::uint32_t>{WM_CLOSE, WM_DESTROY}));
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().message, WM_QUIT);
}

TEST_F(LifecycleTest, ActivationIsReportedOncePerRealChange) {
    WindowHandle window = Create();
    // Creating a visible window does not activate it; that takes a focus event.
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Of the six focus events in this test three change the state: false, true, true gives one
    // activation, false, false one deactivation, and the last true another activation.
    synthetic::Focus(false);  // not active yet: no change
    synthetic::Focus(true);
    synthetic::Focus(true);
    Pump();
    EXPECT_EQ(GetActiveWindow(), window);
    synthetic::Focus(false);
    synthetic::Focus(false);
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    synthetic::Focus(true);
    Pump();

    const auto activations = ReceivedOf({WM_ACTIVATE});
    ASSERT_EQ(activations.size(), 3u);
    EXPECT_EQ(LoWord(activations[0].wParam), WA_ACTIVE);
    EXPECT_EQ(LoWord(activations[1].wParam), WA_INACTIVE);
    EXPECT_EQ(LoWord(activations[2].wParam), WA_ACTIVE);
    for (const Message& m : activations) {
        EXPECT_EQ(m.window, window);
    }
}

TEST_F(LifecycleTest, InputWithoutAnActiveWindowGoesToTheFirstLiveWindow) {
    WindowHandle first = Create();
    WindowHandle second = Create();
    // No focus event was sent, so no window is active and the key falls to the window created
    // first.
    synthetic::Key('A', true);
    synthetic::Key('A', false);
    Pump();
    auto keys = ReceivedOf({WM_KEYDOWN});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].window, first);

    // Destroying it also requests a quit. The keys that follow are still delivered, because the
    // quit message waits until nothing else does.
    DestroyWindow(first);
    windowtest::Received().clear();
    synthetic::Key('B', true);
    synthetic::Key('B', false);
    Pump();
    keys = ReceivedOf({WM_KEYDOWN});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].window, second);
}

TEST_F(LifecycleTest, UpdateWindowPaintsAtOnceOnlyWhenShown) {
    WindowHandle window = Create(false, WS_POPUP);  // hidden
    // True means that the handle was valid, not that anything was painted.
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_TRUE(ReceivedOf({WM_PAINT}).empty());

    // The result is the visibility before the call, not success. The four calls here start from
    // hidden, visible, visible and hidden, and so return false, true, true and false.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL)) << "it was hidden";
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_EQ(ReceivedOf({WM_PAINT}).size(), 1u) << "sent, not queued";
    EXPECT_TRUE(ShowWindow(window, SW_SHOW)) << "it was visible";
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    // Hiding and showing again must not leave a paint behind either, so the count stays at the one
    // sent by UpdateWindow.
    Pump();
    EXPECT_EQ(ReceivedOf({WM_PAINT}).size(), 1u) << "no WM_PAINT waited in the queue";
}

TEST_F(LifecycleTest, PlacementChangesSizeAndPositionAndReportsTheSizeOnce) {
    WindowHandle window = Create();
    ASSERT_TRUE(SetWindowPlacement(window, 5, 6, 400, 300, false));
    // Repeats the same rectangle with the other value of the last argument; a placement that
    // changes nothing must not report a second WM_SIZE.
    ASSERT_TRUE(SetWindowPlacement(window, 5, 6, 400, 300, true));
    // Read before Pump, so the new size and position must hold as soon as the call returns.
    const Rect client = GetClientRect(window);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(ScreenToClient(window, Point{5, 6}).x, 0);
    EXPECT_EQ(ScreenToClient(window, Point{5, 6}).y, 0);
    // Pumped before counting, so that a duplicate still in the queue would be seen as well.
    Pump();
    const auto sizes = ReceivedOf({WM_SIZE});
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    // The width is in the low word and the height in the high word: 300 * 65536 + 400 = 19661200.
    EXPECT_EQ(sizes[0].lParam, MakeLParam(400, 300));
}

TEST_F(LifecycleTest, WorkAreaIsTheDesktopsUsableArea) {
    const Rect area = GetWorkArea();
    // The offscreen desktop is one 1024 x 768 display.
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 1024);
    EXPECT_EQ(area.bottom, 768);
}

TEST_F(LifecycleTest, MessageBoxWithoutADisplayWritesToStderrAndReturnsTheFirstButton) {
    struct Case {
        std::uint32_t flags;
        int result;
    };
    // The button flags alone decide the result: Yes for MB_YESNO, OK for the others. The icon
    // flags must not change it.
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OK | MB_ICONERROR, IDOK},
                          {MB_OKCANCEL | MB_ICONWARNING, IDOK},
                          {MB_YESNO | MB_ICONINFORMATION, IDYES}};
    WindowHandle window = Create();
    for (const Case& c : cases) {
        // Captured anew for each case and ended before the checks, so one case's text cannot run
        // into the next.
        testing::internal::CaptureStderr();
        const int result = MessageBox(window, u"Language file \u00E9 missing", u"Error", c.flags);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result) << c.flags;
        // The text is written as UTF-8, so the single unit 00E9 becomes the two bytes C3 A9.
        EXPECT_EQ(written, "Error: Language file \xC3\xA9 missing\n") << c.flags;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, u"no owner", u"", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ": no owner\n");
}

}  // namespace
