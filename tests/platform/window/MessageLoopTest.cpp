// Accelerator tables: key presses with exactly the entry's modifiers become
// WM_COMMAND messages sent to the window, and the matched key press is then
// not to be dispatched; GetMessage waits for input that arrives later.
#include <gtest/gtest.h>

#include "platform/window/MessageLoop.h"
#include "tests/platform/window/WindowTestFixture.h"

namespace {

using windowtest::Received;
using windowtest::WindowTest;

// Feeds key and character messages to TranslateAccelerator with this table and reads from the
// window's record which commands came out. SetUp gives each test a live window, an empty queue and
// an empty record. Shift and Ctrl are known only from the key messages that pass through the
// translator, so a test has to hand over their presses and releases in order, while Alt is read
// from each message itself. The last test leaves the table aside and lets an idle hook post the
// message that GetMessage is waiting for.
constexpr platform::Accelerator kTable[] = {
    {platform::FVIRTKEY | platform::FALT, platform::VK_OEM_2, 104},
    {platform::FVIRTKEY | platform::FALT | platform::FSHIFT, platform::VK_OEM_2, 105},
    {platform::FVIRTKEY | platform::FCONTROL, 'Q', 106},
    {0, '?', 107},
    {platform::FALT, 'x', 108},
};

/// A key-down as the window layer sends it (Alt shows in the lParam's KF_ALTDOWN).
platform::Message KeyDown(platform::WindowHandle window, std::uint32_t key, bool alt) {
    // The KF_ flags are defined for the upper half of the lParam, hence the shift by 16; the 1 in
    // the lower half is the repeat count.
    const std::uint32_t high = alt ? platform::KF_ALTDOWN : 0u;
    return platform::Message{window, alt ? platform::WM_SYSKEYDOWN : platform::WM_KEYDOWN, key,
                             static_cast<std::intptr_t>(1u | (high << 16))};
}

platform::Message KeyUp(platform::WindowHandle window, std::uint32_t key) {
    // KF_UP shifted by 16 lands in the top bit, giving 0x80000001. The value is widened to
    // unsigned first, because the shift would overflow a signed int.
    return platform::Message{window, platform::WM_KEYUP, key,
                             static_cast<std::intptr_t>(1u | (std::uint32_t{platform::KF_UP} << 16))};
}

class MessageLoopTest : public WindowTest {
protected:
    // Creating a window causes messages of its own. Draining the queue and then clearing the
    // record keeps them out of what the tests count.
    void SetUp() override {
        WindowTest::SetUp();
        m_lpWindow = Create();
        Drain();
        Received().clear();
    }
    /// The commands the window received.
    std::vector<std::uint16_t> Commands() const {
        std::vector<std::uint16_t> commands;
        for (const platform::Message& m : ReceivedOf({platform::WM_COMMAND})) {
            // In a WM_COMMAND the high word is 1 when the command comes from an accelerator, and
            // the low word holds its id.
            EXPECT_EQ(platform::HiWord(m.wParam), 1u);
            commands.push_back(platform::LoWord(m.wParam));
        }
        return commands;
    }
    bool Translate(const platform::Message& message) {
        return platform::TranslateAccelerator(m_lpWindow, kTable, message);
    }

    platform::WindowHandle m_lpWindow = nullptr;
};

TEST_F(MessageLoopTest, VirtualKeysMatchWithExactlyTheirModifiers) {
    EXPECT_FALSE(Translate(KeyDown(m_lpWindow, platform::VK_OEM_2, false)));  // no Alt
    EXPECT_TRUE(Translate(KeyDown(m_lpWindow, platform::VK_OEM_2, true)));
    // Shift has no entry and is not translated, but its press is remembered. That is why the same
    // Alt press on the next line gives 105 instead of 104.
    EXPECT_FALSE(Translate(KeyDown(m_lpWindow, platform::VK_SHIFT, true)));  // Shift goes down with Alt held
    EXPECT_TRUE(Translate(KeyDown(m_lpWindow, platform::VK_OEM_2, true)));
    EXPECT_FALSE(Translate(KeyUp(m_lpWindow, platform::VK_SHIFT)));
    EXPECT_FALSE(Translate(KeyDown(m_lpWindow, 'Q', false)));  // no Ctrl
    EXPECT_FALSE(Translate(KeyDown(m_lpWindow, platform::VK_CONTROL, false)));
    EXPECT_TRUE(Translate(KeyDown(m_lpWindow, 'Q', false)));
    // Shift is up again but Ctrl is still down, so entry 104, which asks for Alt alone, may not
    // match.
    EXPECT_FALSE(Translate(KeyDown(m_lpWindow, platform::VK_OEM_2, true)));  // Ctrl too many
    EXPECT_FALSE(Translate(KeyUp(m_lpWindow, platform::VK_CONTROL)));
    EXPECT_FALSE(Translate(KeyUp(m_lpWindow, platform::VK_OEM_2)));  // releases never match
    EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{104, 105, 106}));
}

TEST_F(MessageLoopTest, CharactersMatchTheirCharacterMessages) {
    // Entries without FVIRTKEY are compared with the typed character. Typing '?' usually takes
    // Shift, yet entry 107 does not have to name it.
    const platform::Message question{m_lpWindow, platform::WM_CHAR, '?', 1};
    const platform::Message altX{m_lpWindow, platform::WM_SYSCHAR, 'x',
                                 static_cast<std::intptr_t>(1u | (std::uint32_t{platform::KF_ALTDOWN} << 16))};
    const platform::Message plainX{m_lpWindow, platform::WM_CHAR, 'x', 1};
    EXPECT_TRUE(Translate(question));
    EXPECT_TRUE(Translate(altX));
    // The character is right but the Alt bit is missing, so entry 108 does not apply.
    EXPECT_FALSE(Translate(plainX));
    EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{107, 108}));
}

TEST_F(MessageLoopTest, NothingIsSentWithoutALiveWindow) {
    EXPECT_FALSE(platform::TranslateAccelerator(nullptr, kTable, KeyDown(nullptr, platform::VK_OEM_2, true)));
    platform::DestroyWindow(m_lpWindow);
    // m_lpWindow still holds the old handle, so this tests a stale handle and not a null one.
    EXPECT_FALSE(Translate(KeyDown(m_lpWindow, platform::VK_OEM_2, true)));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MessageLoopTest, SyntheticAltSlashReachesTheTableThroughTheQueue) {
    // Alt goes down before the slash and up after it, so that the slash press is marked with Alt.
    platform::synthetic::Key(platform::VK_MENU, true);
    platform::synthetic::Key(platform::VK_OEM_2, true);
    platform::synthetic::Key(platform::VK_OEM_2, false);
    platform::synthetic::Key(platform::VK_MENU, false);
    int translated = 0;
    platform::Message message;
    while (platform::PeekMessage(message)) {
        // Nothing is dispatched in this loop, so the recorded command can only have been sent by
        // the translator itself. Of the messages taken, only the slash press may count.
        if (platform::TranslateAccelerator(m_lpWindow, kTable, message)) {
            ++translated;
        }
    }
    EXPECT_EQ(translated, 1);
    EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{104}));
}

void PostLater(void* context) {
    int& calls = *static_cast<int*>(context);
    // The equality makes it post once, on the third idle call, however often the hook runs
    // afterwards.
    if (++calls == 3) {
        platform::PostMessage(nullptr, platform::WM_USER + 1, 0, 0);
    }
}

TEST_F(MessageLoopTest, GetMessageWaitsForWhatComesLater) {
    int calls = 0;
    platform::synthetic::SetIdleHook(&PostLater, &calls);
    platform::Message message;
    // The queue is empty at this point, so GetMessage has to keep idling until the hook has
    // posted.
    ASSERT_TRUE(platform::GetMessage(message));
    EXPECT_EQ(message.message, platform::WM_USER + 1);
    EXPECT_GE(calls, 3);
    // The hook holds a pointer to the local counter and has to be removed before the function
    // returns.
    platform::synthetic::SetIdleHook(nullptr, nullptr);
}

}  // namespace
