// Input as the window procedure sees it: key messages with virtual-key codes
// and lParam bits, system keys and Alt+F4, characters from TranslateMessage
// and from typed text, mouse messages with their packing and flags, double
// clicks, the wheel, and the cursor position.
#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "tests/platform/window/WindowTestFixture.h"

using namespace platform;
using windowtest::Ids;
using windowtest::WindowTest;

namespace {

using KeyInputTest = WindowTest;
using CharInputTest = WindowTest;
using MouseInputTest = WindowTest;

// Queues synthetic keys, text and mouse events and checks which messages a recording window
// procedure receives. A test creates a window, queues its input, runs Pump and then filters the
// record with ReceivedOf; where the queue itself matters, it takes messages out by hand. The
// fixture names are aliases of one class and merely group the tests. This helper builds the
// expected lParam: a repeat count of 1, the scan code from bit 16, and flags in bits 24
// (extended), 29 (Alt), 30 (was down before) and 31 (released). Scan code 0x3E without flags gives
// 0x003E0001.
constexpr std::uint32_t KeyLParam(std::uint32_t scan, bool extended, bool alt, bool previous, bool up) {
    return 1u | (scan << 16) | (extended ? 1u << 24 : 0u) | (alt ? 1u << 29 : 0u) | (previous ? 1u << 30 : 0u) |
           (up ? 1u << 31 : 0u);
}

// Keeps the low 32 bits, so that an lParam can be compared with an unsigned constant even where
// intptr_t has 64 bits.
std::uint32_t Bits(std::intptr_t lParam) { return static_cast<std::uint32_t>(lParam); }

TEST_F(KeyInputTest, F4ReachesTheProcedureWithItsLParamBits) {
    Create();
    synthetic::Key(VK_F4, true);
    synthetic::Key(VK_F4, true);  // held: an auto-repeat
    synthetic::Key(VK_F4, false);
    Pump();

    const auto keys = ReceivedOf({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_EQ(Ids(keys), (std::vector<std::uint32_t>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    for (const Message& m : keys) {
        EXPECT_EQ(m.wParam, 0x73u);
    }
    EXPECT_EQ(Bits(keys[0].lParam), 0x003E0001u);
    // The second press comes without a release in between, which sets bit 30 and adds 0x40000000
    // to the first value.
    EXPECT_EQ(Bits(keys[1].lParam), 0x403E0001u) << "the repeat has the previous-state bit";
    EXPECT_EQ(Bits(keys[2].lParam), 0xC03E0001u) << "key up: previous state and transition bits";
    // Checked on the lParam itself, because Bits would cut off the upper half where a sign
    // extension would show.
    EXPECT_GE(keys[2].lParam, 0) << "lParam is the 32-bit value, not sign-extended";
    EXPECT_TRUE(IsWindow(m_windows[0])) << "F4 alone closes nothing";
}

// One row of the key table. The pressed and the reported code differ where a right-hand modifier
// is pressed, since the message carries the generic code. The scan code alone does not identify a
// key: Up and keypad 8 share 0x48, and only the extended flag separates them.
struct KeyCase {
    std::uint32_t pressed;   // the virtual key given to synthetic::Key
    std::uint32_t reported;  // wParam of the message
    std::uint32_t scan;
    bool extended;
};

TEST_F(KeyInputTest, VirtualKeysScanCodesAndExtendedFlags) {
    // VK_NUMLOCK stands last on purpose of order: pressing it switches the state that the keypad
    // rows above depend on. Pairs such as VK_DIVIDE and VK_OEM_2 (both 0x35) or VK_MULTIPLY and
    // VK_SNAPSHOT (both 0x37) check that the extended flag is set on the right one.
    const KeyCase cases[] = {
        {'A', 'A', 0x1E, false},
        {'Z', 'Z', 0x2C, false},
        {'0', '0', 0x0B, false},
        {'9', '9', 0x0A, false},
        {VK_F1, VK_F1, 0x3B, false},
        {VK_F1 + 11, VK_F1 + 11, 0x58, false},
        {VK_F1 + 23, VK_F1 + 23, 0x76, false},
        {VK_LEFT, VK_LEFT, 0x4B, true},
        {VK_UP, VK_UP, 0x48, true},
        {VK_HOME, VK_HOME, 0x47, true},
        {VK_NEXT, VK_NEXT, 0x51, true},
        {VK_INSERT, VK_INSERT, 0x52, true},
        {VK_DELETE, VK_DELETE, 0x53, true},
        {VK_BACK, VK_BACK, 0x0E, false},
        {VK_TAB, VK_TAB, 0x0F, false},
        {VK_RETURN, VK_RETURN, 0x1C, false},
        {VK_ESCAPE, VK_ESCAPE, 0x01, false},
        {VK_SPACE, VK_SPACE, 0x39, false},
        {VK_NUMPAD0, VK_NUMPAD0, 0x52, false},
        {VK_NUMPAD0 + 8, VK_NUMPAD0 + 8, 0x48, false},
        {VK_CLEAR, VK_CLEAR, 0x4C, false},  // keypad 5 with NumLock off
        {VK_ADD, VK_ADD, 0x4E, false},
        {VK_SUBTRACT, VK_SUBTRACT, 0x4A, false},
        {VK_MULTIPLY, VK_MULTIPLY, 0x37, false},
        {VK_DIVIDE, VK_DIVIDE, 0x35, true},
        {VK_DECIMAL, VK_DECIMAL, 0x53, false},
        {VK_OEM_1, VK_OEM_1, 0x27, false},
        {VK_OEM_PLUS, VK_OEM_PLUS, 0x0D, false},
        {VK_OEM_2, VK_OEM_2, 0x35, false},
        {VK_OEM_7, VK_OEM_7, 0x28, false},
        {VK_OEM_102, VK_OEM_102, 0x56, false},
        {VK_PAUSE, VK_PAUSE, 0x45, false},
        {VK_CAPITAL, VK_CAPITAL, 0x3A, false},
        {VK_SCROLL, VK_SCROLL, 0x46, false},
        {VK_SNAPSHOT, VK_SNAPSHOT, 0x37, true},
        {VK_LWIN, VK_LWIN, 0x5B, true},
        {VK_APPS, VK_APPS, 0x5D, true},
        {VK_SHIFT, VK_SHIFT, 0x2A, false},
        {VK_RSHIFT, VK_SHIFT, 0x36, false},
        {VK_CONTROL, VK_CONTROL, 0x1D, false},
        {VK_RCONTROL, VK_CONTROL, 0x1D, true},
        {VK_NUMLOCK, VK_NUMLOCK, 0x45, true},
    };
    Create();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "virtual key 0x" << std::hex << c.pressed);
        // Without this the record would still hold the messages of the earlier rows, and the check
        // for exactly two would fail.
        windowtest::Received().clear();
        synthetic::Key(c.pressed, true);
        synthetic::Key(c.pressed, false);
        Pump();
        const auto keys = ReceivedOf({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
        // Both elements are read below, so the test has to stop here if one is missing.
        ASSERT_EQ(Ids(keys), (std::vector<std::uint32_t>{WM_KEYDOWN, WM_KEYUP}));
        EXPECT_EQ(keys[0].wParam, c.reported);
        EXPECT_EQ(keys[1].wParam, c.reported);
        EXPECT_EQ(Bits(keys[0].lParam), KeyLParam(c.scan, c.extended, false, false, false));
        // A release always has bits 30 and 31 set, as the key was down before. For 'A' the press
        // is 0x001E0001 and the release 0xC01E0001.
        EXPECT_EQ(Bits(keys[1].lParam), KeyLParam(c.scan, c.extended, false, true, true));
    }
    // The last row of the table switched NumLock once; a second press and release undoes it.
    synthetic::Key(VK_NUMLOCK, true);  // NumLock back on
    synthetic::Key(VK_NUMLOCK, false);
}

TEST_F(KeyInputTest, AltCombinationsAndF10AreSystemKeys) {
    windowtest::Behaviour().onMessage = nullptr;
    Create();
    // Alt is held around the X, which turns both messages of X into system keys.
    synthetic::Key(VK_MENU, true);
    synthetic::Key('X', true);
    synthetic::Key('X', false);
    synthetic::Key(VK_MENU, false);
    // VK_F1 + 9 is F10, which is a system key even without Alt.
    synthetic::Key(VK_F1 + 9, true);
    synthetic::Key(VK_F1 + 9, false);
    Pump();

    const auto keys = ReceivedOf({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    ASSERT_EQ(Ids(keys), (std::vector<std::uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP,
                                                     WM_SYSKEYDOWN, WM_SYSKEYUP}));
    EXPECT_EQ(keys[0].wParam, VK_MENU);
    // The press of Alt already carries the Alt bit itself, while its release further down no
    // longer does, although it is still a WM_SYSKEYUP.
    EXPECT_EQ(Bits(keys[0].lParam), KeyLParam(0x38, false, true, false, false));
    EXPECT_EQ(keys[1].wParam, static_cast<std::uintptr_t>('X'));
    EXPECT_EQ(Bits(keys[1].lParam), KeyLParam(0x2D, false, true, false, false));
    EXPECT_EQ(Bits(keys[2].lParam), KeyLParam(0x2D, false, true, true, true));
    EXPECT_EQ(keys[3].wParam, VK_MENU);
    EXPECT_EQ(Bits(keys[3].lParam), KeyLParam(0x38, false, false, true, true)) << "Alt is no longer held";
    EXPECT_EQ(keys[4].wParam, VK_F1 + 9);
    // F10 arrives as a system key with the Alt bit clear, so the message number alone does not
    // prove that Alt is held.
    EXPECT_EQ(Bits(keys[4].lParam), KeyLParam(0x44, false, false, false, false));
    EXPECT_TRUE(IsWindow(m_windows[0]));
}

TEST_F(KeyInputTest, AltF4ThroughTheDefaultProcedureClosesAndDestroysTheWindow) {
    WindowHandle window = Create();
    synthetic::Key(VK_MENU, true);
    synthetic::Key(VK_F4, true);
    synthetic::Key(VK_F4, false);
    synthetic::Key(VK_MENU, false);
    // The returned list holds what came out of the queue, the record what the procedure was given.
    // WM_QUIT belongs to no window and therefore shows up only in the list.
    const auto taken = Pump();

    EXPECT_FALSE(IsWindow(window));
    // The whole record is compared, without a filter, so any extra message would fail the test.
    // The default handling of the F4 press leads to WM_CLOSE, and the default handling of that
    // destroys the window.
    EXPECT_EQ(Ids(windowtest::Received()),
              (std::vector<std::uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE, WM_DESTROY}))
        << "the releases for the destroyed window are dropped";
    EXPECT_EQ(windowtest::Received()[1].wParam, VK_F4);
    // Calling back on an empty vector is undefined, so the test has to stop here if nothing was
    // taken.
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().message, WM_QUIT) << "the WM_DESTROY handler's quit ends the loop";
}

TEST_F(KeyInputTest, SystemF4WithoutAltAndOtherSystemKeysCloseNothing) {
    WindowHandle window = Create();
    // Three near misses, given directly to the default procedure: F4 as a system key without the
    // Alt bit, Alt with another key, and F4 with the Alt bit but as an ordinary key message.
    // Message, key and bit must all agree before a window is closed.
    DefWindowProc(window, WM_SYSKEYDOWN, VK_F4, static_cast<std::intptr_t>(KeyLParam(0x3E, false, false, false, false)));
    DefWindowProc(window, WM_SYSKEYDOWN, 'X', static_cast<std::intptr_t>(KeyLParam(0x2D, false, true, false, false)));
    DefWindowProc(window, WM_KEYDOWN, VK_F4, static_cast<std::intptr_t>(KeyLParam(0x3E, false, true, false, false)));
    EXPECT_TRUE(IsWindow(window));
    // An empty record shows that not even a WM_CLOSE was sent which the window could have ignored.
    EXPECT_TRUE(windowtest::Received().empty());
}

TEST_F(KeyInputTest, ShiftControlAndAltReportTheGenericCodesForBothSides) {
    Create();
    // The two arrays run in parallel: the code at an index here has to be reported as the one at
    // the same index below.
    const std::uint32_t sides[] = {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU};
    const std::uint32_t generic[] = {VK_SHIFT, VK_SHIFT, VK_CONTROL, VK_CONTROL, VK_MENU, VK_MENU};
    for (int i = 0; i < 6; ++i) {
        windowtest::Received().clear();
        synthetic::Key(sides[i], true);
        synthetic::Key(sides[i], false);
        Pump();
        // The filter names the system key messages too, because Alt arrives as those while Shift
        // and Ctrl arrive as ordinary ones.
        const auto keys = ReceivedOf({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
        ASSERT_EQ(keys.size(), 2u) << i;
        EXPECT_EQ(keys[0].wParam, generic[i]) << i;
        EXPECT_EQ(keys[1].wParam, generic[i]) << i;
    }
}

TEST_F(CharInputTest, TranslateMessageGivesTheControlCharactersAsTheNextMessage) {
    struct Case {
        std::uint32_t key;
        std::uintptr_t character;
    };
    // The expected values are the ASCII control characters: backspace, tab, carriage return and
    // escape.
    const Case cases[] = {{VK_BACK, 8}, {VK_TAB, 9}, {VK_RETURN, 13}, {VK_ESCAPE, 27}};
    WindowHandle window = Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        synthetic::Key(c.key, true);
        Message m;
        // Takes the key press out by hand and does not dispatch it, so that the test decides when
        // it is translated.
        ASSERT_TRUE(PeekMessage(m));
        ASSERT_EQ(m.message, WM_KEYDOWN);
        PostMessage(window, WM_USER + 1, 0, 0);  // already waiting: the character still comes first
        // The character must go in ahead of the message posted just before. A plain post would put
        // it behind, and keys typed quickly could then change places with their characters.
        EXPECT_TRUE(TranslateMessage(m));
        const auto taken = TakeAll();
        ASSERT_EQ(Ids(taken), (std::vector<std::uint32_t>{WM_CHAR, WM_USER + 1}));
        EXPECT_EQ(taken[0].window, window);
        EXPECT_EQ(taken[0].wParam, c.character);
        // The lParam is a bare repeat count of 1, without the scan code of the key, the same as
        // for typed text.
        EXPECT_EQ(taken[0].lParam, 1);
        synthetic::Key(c.key, false);
        // Takes the release out of the queue; otherwise the next round would peek a WM_KEYUP
        // instead of its own key press.
        Drain();
    }
}

TEST_F(CharInputTest, OtherKeysAndKeyUpsAreNotTranslated) {
    WindowHandle window = Create();
    // Letters reach the window as WM_CHAR through typed text. If TranslateMessage made one as
    // well, each letter would arrive twice.
    EXPECT_FALSE(TranslateMessage(Message{window, WM_KEYDOWN, 'A', 0x001E0001}));
    EXPECT_FALSE(TranslateMessage(Message{window, WM_KEYDOWN, VK_DELETE, 0x01530001}));
    EXPECT_FALSE(TranslateMessage(Message{window, WM_KEYUP, VK_RETURN, static_cast<std::intptr_t>(0xC01C0001u)}));
    // wParam happens to equal VK_RETURN, but the message is no key press, so the message number
    // has to be checked first.
    EXPECT_FALSE(TranslateMessage(Message{window, WM_USER, VK_RETURN, 0}));
    Message m;
    // The false results alone would not show a character queued by mistake, so the queue is
    // checked as well.
    EXPECT_FALSE(PeekMessage(m));
}

TEST_F(CharInputTest, TypedTextArrivesAsUtf16UnitsWithSurrogatePairs) {
    WindowHandle window = Create();
    synthetic::Text(u"a\u00E9\U0001F600");
    Pump();
    const auto chars = ReceivedOf({WM_CHAR});
    // Three characters give four messages, since U+1F600 needs two UTF-16 units, the high one
    // first.
    ASSERT_EQ(chars.size(), 4u);
    const std::uintptr_t expected[] = {u'a', 0x00E9, 0xD83D, 0xDE00};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chars[i].wParam, expected[i]) << i;
        EXPECT_EQ(chars[i].lParam, 1) << i;
        EXPECT_EQ(chars[i].window, window);
    }
}

TEST_F(CharInputTest, LongTextArrivesWholeAndInOrder) {
    Create();
    // Longer than one SDL text event, with many-byte characters across the cuts.
    std::u16string text;
    // One round is four characters, 5 UTF-16 units and 1 + 2 + 3 + 4 = 10 bytes of UTF-8, so the
    // text comes to 75 units and 150 bytes.
    for (int i = 0; i < 15; ++i) {
        text += u"x\u00E9\u20AC\U0001F600";
    }
    synthetic::Text(text);
    Pump();
    std::u16string typed;
    for (const Message& m : ReceivedOf({WM_CHAR})) {
        // Each wParam is one UTF-16 unit. Joining them rebuilds the text only if no unit was lost,
        // repeated or broken at a cut.
        typed += static_cast<char16_t>(m.wParam);
    }
    EXPECT_EQ(typed, text);
}

TEST_F(MouseInputTest, DoubleClickSequenceDependsOnTheClassStyle) {
    struct ButtonCase {
        // The numbers are SDL's: 1 is left, 2 is middle and 3 is right.
        int button;
        std::uint32_t down, up, dblclk;
    };
    const ButtonCase buttons[] = {{1, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                  {3, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                  {2, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
    // The same clicks go first to a window with the double-click style and then to one without it.
    for (bool doubleClicks : {true, false}) {
        WindowHandle window = Create(doubleClicks);
        for (const ButtonCase& b : buttons) {
            SCOPED_TRACE(testing::Message() << "button " << b.button << " CS_DBLCLKS " << doubleClicks);
            windowtest::Received().clear();
            synthetic::MouseButton(b.button, true, 10, 20, 1);
            synthetic::MouseButton(b.button, false, 10, 20, 1);
            // The last argument is the running click count. With the style, count 2 arrives as the
            // double-click message in place of the button press, not in addition to it.
            synthetic::MouseButton(b.button, true, 10, 20, 2);
            synthetic::MouseButton(b.button, false, 10, 20, 2);
            synthetic::MouseButton(b.button, true, 10, 20, 3);  // a third click starts again
            synthetic::MouseButton(b.button, false, 10, 20, 3);
            Pump();
            const auto clicks = ReceivedOf({b.down, b.up, b.dblclk});
            // Without the style the second press is an ordinary one, so the six messages are three
            // equal pairs of press and release.
            const std::uint32_t second = doubleClicks ? b.dblclk : b.down;
            EXPECT_EQ(Ids(clicks), (std::vector<std::uint32_t>{b.down, b.up, second, b.up, b.down, b.up}));
            for (const Message& m : clicks) {
                EXPECT_EQ(m.window, window);
                EXPECT_EQ(m.lParam, MakeLParam(10, 20));
            }
        }
        // Removes this window before the next round creates its own, so that the two never compete
        // for the input.
        DestroyWindow(window);
    }
}

TEST_F(MouseInputTest, ButtonFlagsIncludeThePressedButtonAndModifiers) {
    Create();
    // The sequence adds one button or modifier at a time, with a move or click after each step, so
    // that every flag is seen to appear. The flags belong to the moment of each event, even though
    // Pump runs only after all of them are queued.
    synthetic::MouseButton(1, true, 5, 5);
    synthetic::MouseMove(6, 5);
    synthetic::MouseButton(3, true, 6, 5);
    synthetic::Key(VK_SHIFT, true);
    synthetic::MouseMove(7, 5);
    synthetic::Key(VK_CONTROL, true);
    synthetic::MouseMove(8, 5);
    // Both modifiers are released before the buttons, so the button releases below must show no
    // MK_SHIFT or MK_CONTROL.
    synthetic::Key(VK_SHIFT, false);
    synthetic::Key(VK_CONTROL, false);
    synthetic::MouseButton(1, false, 8, 5);
    synthetic::MouseButton(3, false, 8, 5);
    synthetic::MouseMove(9, 5);
    Pump();

    const auto mouse = ReceivedOf({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP});
    ASSERT_EQ(Ids(mouse), (std::vector<std::uint32_t>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MOUSEMOVE,
                                                      WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEMOVE}));
    // The flags describe the state after the event: a press already includes its own button.
    EXPECT_EQ(mouse[0].wParam, MK_LBUTTON);
    EXPECT_EQ(mouse[1].wParam, MK_LBUTTON);
    EXPECT_EQ(mouse[2].wParam, MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(mouse[3].wParam, MK_LBUTTON | MK_RBUTTON | MK_SHIFT);
    EXPECT_EQ(mouse[4].wParam, MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(mouse[5].wParam, MK_RBUTTON) << "the released button is no longer held";
    EXPECT_EQ(mouse[6].wParam, 0u);
    EXPECT_EQ(mouse[7].wParam, 0u);
}

TEST_F(MouseInputTest, CoordinatesArePackedSignedAndRoundTrip) {
    Create();
    // The points cover the corners of the 350 by 250 client area, positions outside it on either
    // side, and both ends of the signed 16-bit range that half an lParam can hold.
    const Point points[] = {{0, 0}, {349, 249}, {-5, -300}, {-1, 7}, {1200, -1}, {32767, -32768}};
    for (const Point& p : points) {
        synthetic::MouseMove(p.x, p.y);
    }
    Pump();
    const auto moves = ReceivedOf({WM_MOUSEMOVE});
    // Each move has to arrive as its own message; if moves were merged in the queue, the
    // comparison by index would be off.
    ASSERT_EQ(moves.size(), std::size(points));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].lParam, MakeLParam(points[i].x, points[i].y)) << i;
        // Unpacking has to extend the sign of the 16-bit half, or -5 would come back as 65531.
        EXPECT_EQ(GetXLParam(moves[i].lParam), points[i].x) << i;
        EXPECT_EQ(GetYLParam(moves[i].lParam), points[i].y) << i;
    }
    // x goes into the low word and y into the high word: -5 is 0xFFFB and -300 is 0xFED4.
    EXPECT_EQ(MakeLParam(-5, -300), static_cast<std::intptr_t>(0xFED4FFFBu));
}

TEST_F(MouseInputTest, WheelReportsNotchesOf120AwayFromTheUserAsPositive) {
    Create();
    // The wheel calls take no position, so this move sets the one that their messages report.
    synthetic::MouseMove(5, 6);
    synthetic::Wheel(1);
    synthetic::Wheel(-1);
    synthetic::Wheel(0);  // no vertical turn: no message
    synthetic::Wheel(2);
    synthetic::Wheel(-3);
    // 100000 notches would be 12,000,000, far beyond 32767. The result is 32760, which is 273
    // whole notches and the largest multiple of 120 that fits.
    synthetic::Wheel(100000);  // held within the signed high word
    synthetic::MouseButton(1, true, 5, 6);
    synthetic::Wheel(1);
    synthetic::MouseButton(1, false, 5, 6);
    Pump();

    const auto wheels = ReceivedOf({WM_MOUSEWHEEL});
    // Seven turns were queued, and the one of 0 gives no message.
    ASSERT_EQ(wheels.size(), 6u);
    const int deltas[] = {120, -120, 240, -360, 32760, 120};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        // The high word is unsigned as it comes out of wParam, so it must be cast before a turn
        // towards the user reads as negative.
        EXPECT_EQ(static_cast<std::int16_t>(HiWord(wheels[i].wParam)), deltas[i]) << i;
        // The position is in screen pixels: the window sits at (30, 40).
        EXPECT_EQ(GetXLParam(wheels[i].lParam), 35) << i;
        // The client position (5, 6) plus the window origin (30, 40) gives (35, 46). Button and
        // move messages use client coordinates instead.
        EXPECT_EQ(GetYLParam(wheels[i].lParam), 46) << i;
    }
    EXPECT_EQ(LoWord(wheels[0].wParam), 0u);
    // The low word holds the same button flags as the other mouse messages, here for the left
    // button held during the last turn.
    EXPECT_EQ(LoWord(wheels[5].wParam), MK_LBUTTON);
}

TEST_F(MouseInputTest, CursorPositionFollowsTheMouseInScreenPixels) {
    WindowHandle window = Create();
    synthetic::MouseMove(12, 34);
    Pump();
    const Point screen = GetCursorPos();
    // The client position (12, 34) plus the window origin (30, 40) gives (42, 74); ScreenToClient
    // below has to take the same origin off again.
    EXPECT_EQ(screen.x, 42);
    EXPECT_EQ(screen.y, 74);
    const Point client = ScreenToClient(window, screen);
    EXPECT_EQ(client.x, 12);
    EXPECT_EQ(client.y, 34);
    // Hiding and showing are paired, so the cursor is left visible for whatever runs next.
    ShowSystemCursor(false);
    ShowSystemCursor(true);
}

}  // namespace
