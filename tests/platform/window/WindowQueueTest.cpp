// The message queue's order: posted and thread messages before input, the
// quit message only when nothing else waits and again after it was taken,
// peeking without removing, the idle hook, and nested (modal) loops.
#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "tests/platform/window/WindowTestFixture.h"

using namespace platform;
using windowtest::Ids;
using windowtest::WindowTest;

namespace {

// Fills the queue with posts, quit requests and injected keys, then takes messages out and
// compares their order. TakeAll and plain PeekMessage calls leave messages undispatched, so they
// show the queue by itself. The modal tests use MainLoop, whose dispatching lets a handler start
// MainLoop again inside the running one. Keys pressed in a test are released in it too, so none
// stays held for the next. The id below travels without a window, so no procedure sees it and a
// loop has to recognise it itself.
constexpr std::uint32_t kModalEnd = WM_USER + 10;  // the thread message that ends a modal loop

using QueueTest = WindowTest;

TEST_F(QueueTest, PostedAndThreadMessagesComeBeforeInputInPostingOrder) {
    WindowHandle window = Create();
    // Injected first but expected last: posts overtake input, and among themselves the two kinds
    // of post keep the order of the calls.
    synthetic::Key('A', true);
    PostMessage(window, WM_USER + 1, 11, 12);
    PostThreadMessage(kModalEnd, 0, 0);
    PostMessage(nullptr, WM_USER + 2, 0, 0);  // no window: a thread message as well

    const auto taken = TakeAll();
    ASSERT_EQ(Ids(taken), (std::vector<std::uint32_t>{WM_USER + 1, kModalEnd, WM_USER + 2, WM_KEYDOWN}));
    EXPECT_EQ(taken[0].window, window);
    EXPECT_EQ(taken[0].wParam, 11u);
    EXPECT_EQ(taken[0].lParam, 12);
    EXPECT_EQ(taken[1].window, nullptr);
    EXPECT_EQ(taken[2].window, nullptr);
    // No window is active, so the key is assigned to the first live window, which is this one.
    EXPECT_EQ(taken[3].window, window);
    synthetic::Key('A', false);
}

TEST_F(QueueTest, MessagePostedAfterInputWasTranslatedStillComesFirst) {
    WindowHandle window = Create();
    synthetic::Key('B', true);
    Message m;
    // Peeking turns the raw key event into a WM_KEYDOWN that stays queued. The post below must
    // still overtake it, so priority is decided when a message is taken, not when it was
    // translated.
    ASSERT_TRUE(PeekMessage(m, false));  // the key is now translated and waiting
    EXPECT_EQ(m.message, WM_KEYDOWN);
    PostMessage(window, WM_USER + 3, 0, 0);
    EXPECT_EQ(Ids(TakeAll()), (std::vector<std::uint32_t>{WM_USER + 3, WM_KEYDOWN}));
    synthetic::Key('B', false);
}

TEST_F(QueueTest, QuitComesOnlyWhenNothingElseWaits) {
    WindowHandle window = Create();
    // Requested before everything else and still taken last, after the post and both key messages.
    PostQuitMessage(3);
    PostMessage(window, WM_USER + 1, 0, 0);
    synthetic::Key('C', true);
    synthetic::Key('C', false);

    const auto taken = TakeAll();
    ASSERT_EQ(Ids(taken), (std::vector<std::uint32_t>{WM_USER + 1, WM_KEYDOWN, WM_KEYUP, WM_QUIT}));
    // With no window, dispatching the quit message would reach no procedure; a loop must test for
    // it.
    EXPECT_EQ(taken.back().window, nullptr);
    EXPECT_EQ(taken.back().wParam, 3u);
    Message m;
    EXPECT_FALSE(PeekMessage(m)) << "taking the quit message clears the request";
}

TEST_F(QueueTest, QuitCanBePostedAgainAfterItWasTaken) {
    PostQuitMessage(0);
    // The request is a single pending state and not a queue: after codes 0 and 4, one WM_QUIT with
    // 4 comes out and then nothing.
    PostQuitMessage(4);  // a second request before it is taken replaces the code
    Message m;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 4u);
    EXPECT_FALSE(PeekMessage(m));

    PostQuitMessage(5);
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_FALSE(PeekMessage(m));
}

TEST_F(QueueTest, NegativeExitCodeTravelsInWParam) {
    PostQuitMessage(-1);
    Message m;
    ASSERT_TRUE(PeekMessage(m));
    // wParam is unsigned, so -1 is stored as its largest value. Going back through the signed type
    // of the same width restores -1 before it is narrowed to int.
    EXPECT_EQ(static_cast<int>(static_cast<std::intptr_t>(m.wParam)), -1);
}

TEST_F(QueueTest, PeekWithoutRemoveLeavesEachKindInPlace) {
    WindowHandle window = Create();
    Message m;

    PostMessage(window, WM_USER + 7, 1, 2);
    ASSERT_TRUE(PeekMessage(m, false));
    // The second peek shows that the first one consumed nothing. The removing call must then
    // return the same message, which is how each kind is tested here.
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, WM_USER + 7);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_USER + 7);

    synthetic::Key('D', true);
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    synthetic::Key('D', false);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_KEYUP);

    PostQuitMessage(2);
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, WM_QUIT);
    // Looking at the quit message must not clear the request; only the removing call below does,
    // after which the queue is empty.
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, WM_QUIT);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(PeekMessage(m));
}

TEST_F(QueueTest, EmptyQueueYieldsNothing) {
    Message m;
    m.message = 0xBEEF;
    // SetUp has drained the queue, so both the removing and the non-removing form have to report
    // that nothing waits.
    EXPECT_FALSE(PeekMessage(m));
    EXPECT_FALSE(PeekMessage(m, false));
}

TEST_F(QueueTest, DispatchCallsTheWindowProcedureAndNotForThreadMessages) {
    WindowHandle window = Create();
    EXPECT_EQ(DispatchMessage(Message{nullptr, kModalEnd, 0, 0}), 0);
    EXPECT_TRUE(windowtest::Received().empty());

    // Built by hand and never queued: dispatching depends on the contents of the Message alone.
    DispatchMessage(Message{window, WM_USER + 4, 5, 6});
    ASSERT_EQ(windowtest::Received().size(), 1u);
    EXPECT_EQ(windowtest::Received()[0].message, WM_USER + 4);
    EXPECT_EQ(windowtest::Received()[0].wParam, 5u);
    EXPECT_EQ(windowtest::Received()[0].lParam, 6);
}

TEST_F(QueueTest, SendMessageCallsAtOnceAndReturnsTheResult) {
    WindowHandle window = Create();
    windowtest::Behaviour().onMessage = [](const Message&) {};
    PostMessage(window, WM_USER + 1, 0, 0);
    SendMessage(window, WM_USER + 2, 0, 0);
    // The posted WM_USER + 1 is never dispatched here; TearDown drains it.
    ASSERT_EQ(windowtest::Received().size(), 1u) << "the posted message waits; the sent one is handled";
    EXPECT_EQ(windowtest::Received()[0].message, WM_USER + 2);
    EXPECT_EQ(SendMessage(window, WM_CREATE, 0, 0), 0) << "the recording procedure answers WM_CREATE with 0";
    // Changing the procedure's answer from 0 to 42 shows that SendMessage passes on the real
    // result and not a fixed 0.
    windowtest::Behaviour().createResult = 42;
    EXPECT_EQ(SendMessage(window, WM_CREATE, 0, 0), 42);
}

// The idle hook runs only when nothing waits, before the quit message is
// considered; what it posts or injects is taken in the same call.
struct HookLog {
    // Counts over the whole test and is never reset, so the expected values add up.
    int calls = 0;
    // A one-time request, like inject: IdleHook clears it before acting on it.
    bool post = false;
    bool inject = false;
};

// The context must point to a HookLog that outlives the hook's registration, as the cast is
// unchecked.
void IdleHook(void* context) {
    auto* log = static_cast<HookLog*>(context);
    ++log->calls;
    if (log->post) {
        // Left set, this would post another message on every idle call, and the quit message would
        // never get its turn.
        log->post = false;
        PostThreadMessage(WM_USER + 9, 0, 0);
    }
    if (log->inject) {
        log->inject = false;
        synthetic::Key('E', true);
    }
}

TEST_F(QueueTest, IdleHookRunsWhenNothingWaitsAndBeforeTheQuitMessage) {
    Create();
    HookLog log;
    // The hook keeps the address of a local variable. It is removed at the end of the test, and
    // TearDown removes it before draining in case a failed ASSERT returns early.
    synthetic::SetIdleHook(&IdleHook, &log);
    Message m;

    PostThreadMessage(WM_USER + 1, 0, 0);
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(log.calls, 0) << "a message was waiting";

    // From here the quit request stays pending while the hook delays it: call 1 posts a message,
    // call 2 injects a key, call 3 adds nothing and so lets WM_QUIT through, and call 4 finds
    // nothing at all.
    PostQuitMessage(0);
    log.post = true;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_USER + 9);
    EXPECT_EQ(log.calls, 1);

    log.inject = true;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN) << "injected input is taken in the same call";
    EXPECT_EQ(log.calls, 2);

    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(log.calls, 3);

    EXPECT_FALSE(PeekMessage(m));
    EXPECT_EQ(log.calls, 4);

    synthetic::SetIdleHook(nullptr, &log);
    EXPECT_FALSE(PeekMessage(m));
    EXPECT_EQ(log.calls, 4) << "a removed hook is not called";
    synthetic::Key('E', false);
}

// A loop like the program's main loop: false on the quit message, true on
// the modal-end thread message; neither is dispatched.
bool MainLoop() {
    Message m;
    // The limit counts empty passes too, so a lost end message makes the test fail instead of
    // hang. The false returned then looks like a quit, which is why the failure is recorded
    // separately.
    for (int pass = 0; pass < 10000; ++pass) {
        if (PeekMessage(m)) {
            if (m.message == WM_QUIT) {
                return false;
            }
            if (m.message == kModalEnd) {
                return true;
            }
            TranslateMessage(m);
            // May re-enter MainLoop through ModalHandler; this loop goes on once the inner one has
            // returned.
            DispatchMessage(m);
        }
    }
    ADD_FAILURE() << "the loop never ended";
    return false;
}

struct ModalLog {
    std::vector<int> events;  // 1 modal opened, 2 modal ended by the end message, 3 modal ended by quit
};

// Global because the handler is a plain function pointer and cannot carry state of its own.
ModalLog g_modal;

// WM_USER + 20 opens a modal loop ended by the end message and then asks for
// WM_USER + 21, which opens one that meets the quit message (and posts it
// again, as the modal loop's owner does).
void ModalHandler(const Message& m) {
    if (m.message == WM_USER + 20) {
        g_modal.events.push_back(1);
        // Posted before the loop starts, because MainLoop blocks this handler until it finds a
        // message that ends it.
        PostMessage(nullptr, kModalEnd, 0, 0);
        g_modal.events.push_back(MainLoop() ? 2 : 3);
        // Posted after the inner loop has returned, so the outer loop dispatches it and the two
        // modal loops run one after the other.
        PostMessage(m.window, WM_USER + 21, 0, 0);
    } else if (m.message == WM_USER + 21) {
        g_modal.events.push_back(1);
        PostQuitMessage(0);
        const bool ended = MainLoop();
        g_modal.events.push_back(ended ? 2 : 3);
        if (!ended) {
            // The inner loop took the quit message and so cleared the request. Without posting it
            // again, the outer loop would run to its limit and report a failure.
            PostQuitMessage(0);
        }
    }
}

TEST_F(QueueTest, NestedLoopsEndByTheThreadMessageOrPassTheQuitOutwards) {
    WindowHandle window = Create();
    g_modal = {};
    windowtest::Behaviour().onMessage = &ModalHandler;

    PostMessage(window, WM_USER + 20, 0, 0);
    EXPECT_FALSE(MainLoop()) << "the outer loop ends on the quit message the inner loop passed on";
    // The first handler call logs 1 and 2, the second 1 and 3. An order such as 1, 1 would mean
    // that the second loop had opened inside the first.
    EXPECT_EQ(g_modal.events, (std::vector<int>{1, 2, 1, 3}));
    Message m;
    EXPECT_FALSE(PeekMessage(m));
}

TEST_F(QueueTest, ModalEndAtTheOutermostLoopEndsIt) {
    // The end message is not tied to a nesting depth: whichever loop takes it ends, even with no
    // modal loop open.
    PostThreadMessage(kModalEnd, 0, 0);
    EXPECT_TRUE(MainLoop());
}

TEST_F(QueueTest, MessagesForADestroyedWindowAreDiscarded) {
    // Otherwise destroying the window would add a WM_QUIT to the messages taken below.
    windowtest::Behaviour().quitOnDestroy = false;
    WindowHandle window = Create();
    WindowHandle other = Create();
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(other, WM_USER + 2, 0, 0);
    // The keys are dropped with their window and not passed on to the other one, which is why
    // WM_USER + 2 is all that remains.
    synthetic::Key('F', true);  // for the first window, not yet translated
    synthetic::Key('F', false);
    ASSERT_TRUE(DestroyWindow(window));

    const auto taken = TakeAll();
    ASSERT_EQ(Ids(taken), (std::vector<std::uint32_t>{WM_USER + 2}));
    EXPECT_EQ(taken[0].window, other);
    EXPECT_FALSE(PostMessage(window, WM_USER + 3, 0, 0));
    EXPECT_EQ(SendMessage(window, WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(DispatchMessage(Message{window, WM_USER + 3, 0, 0}), 0);
    // The 0 from SendMessage and DispatchMessage is also an ordinary answer, so the record is what
    // shows that no procedure was called.
    EXPECT_TRUE(ReceivedOf({WM_USER + 3}).empty());
}

}  // namespace
