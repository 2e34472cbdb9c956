// Key and button state, keys.dat (first start, short and long files), the
// strict point-in-rectangle test and the rounding of window points to the
// virtual screen.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Input.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "tests/support/TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Exercises the key-state array and the eleven bindings of Input, then the free functions that
// turn window points into game coordinates. The file tests put a keys.dat in a temporary folder,
// call LoadKeys and compare a snapshot of the bindings with an expected list; the expected bytes
// are built by shifting, so they do not depend on the host's byte order. An Input registers itself
// on construction, so only one can be alive at a time. The converter and the game window are
// process-wide, so tests that set them put null back at the end.
Bytes LittleEndian(const std::vector<std::int32_t>& values) {
    Bytes bytes;
    for (std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * b)));
    }
    return bytes;
}

// Order matters: entry i is what GetBinding(i) must return, and the same order is expected in
// keys.dat.
const std::vector<std::int32_t> kDefaults = {37, 39, 38, 40, 107, 109, 104, 98, 102, 100, 101};

std::vector<std::int32_t> Bindings(const Input& input) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < Input::kBindingCount; ++i) out.push_back(input.GetBinding(i));
    return out;
}

// Reads every state through the public accessor, so that comparing two snapshots shows a change at
// any code, not just at the one a test touched.
std::vector<bool> States(const Input& input) {
    std::vector<bool> out;
    for (int i = 0; i < Input::kStateCount; ++i) out.push_back(input.IsKeyDown(i));
    return out;
}

TEST(Input, StartsWithEverythingUpAndNoBindings) {
    Input input;
    EXPECT_EQ(States(input), std::vector<bool>(Input::kStateCount, false));
    EXPECT_EQ(Bindings(input), std::vector<std::int32_t>(Input::kBindingCount, 0));
    EXPECT_EQ(Singleton<Input>::Instance(), &input);
}

TEST(Input, SecondInputFailsAndFirstStaysRegistered) {
    Input first;
    try {
        Input second;
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->GetDescription(),
                  u"Singleton class already exists. No two singleton classes could be instantiated");
    }
    EXPECT_EQ(Singleton<Input>::Instance(), &first);
}

TEST(Input, KeyDownAndUpTrackEveryValidCode) {
    Input input;
    for (int code : {0, 37, 0x73, 255, Input::kLeftButton, Input::kRightButton}) {
        input.KeyDown(code);
        EXPECT_TRUE(input.IsKeyDown(code)) << code;
    }
    EXPECT_FALSE(input.IsKeyDown(Input::kMiddleButton));
    input.KeyUp(37);
    EXPECT_FALSE(input.IsKeyDown(37));
    EXPECT_TRUE(input.IsKeyDown(Input::kLeftButton));
    input.KeyUp(Input::kLeftButton);
    EXPECT_FALSE(input.IsKeyDown(Input::kLeftButton));
}

TEST(Input, CodesOutsideTheStateArrayAreIgnored) {
    Input input;
    input.KeyDown(10);
    // Code 10 is held before the snapshot so that it contains a set entry. A bad KeyDown that set
    // some other code and a bad KeyUp that released this one would both show in the final
    // comparison.
    const std::vector<bool> before = States(input);
    for (int code : {259, 300, 1000, INT_MAX, -1, -259, INT_MIN}) {
        input.KeyDown(code);
        input.KeyUp(code);
        EXPECT_FALSE(input.IsKeyDown(code)) << code;
    }
    // A key up of a bad code must not clear anything either.
    EXPECT_EQ(States(input), before);
}

TEST(Input, FirstStartCreatesKeysDatWithDefaults) {
    bvtest::TempDir dir;
    Input input;
    input.LoadKeys();
    EXPECT_EQ(Bindings(input), kDefaults);
    // The folder started empty, so this file can only come from LoadKeys. Eleven bindings of four
    // bytes each make the 44 bytes.
    const Bytes bytes = bvtest::ReadBytes(dir.file("keys.dat"));
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(bytes, LittleEndian(kDefaults));
}

TEST(Input, SetDefaultKeysGivesTheArrowsAndKeypad) {
    Input input;
    input.SetDefaultKeys();
    EXPECT_EQ(Bindings(input), kDefaults);
}

struct KeysCase {
    const char* name;
    Bytes file;
    std::vector<std::int32_t> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name with it,
// instead of dumping the raw bytes of the struct.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class LoadKeysCases : public ::testing::TestWithParam<KeysCase> {};

TEST_P(LoadKeysCases, ReadsWholeIntegersAndLeavesTheFile) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("keys.dat"), GetParam().file);
    Input input;
    input.LoadKeys();
    EXPECT_EQ(Bindings(input), GetParam().expected);
    // An existing file must come through unchanged, even when it is short or empty; only a missing
    // one is created.
    EXPECT_EQ(bvtest::ReadBytes(dir.file("keys.dat")), GetParam().file);
}

// Pads the list with zeros up to the binding count. Bindings that a short file does not reach are
// expected to be 0, not the defaults: {65, -2} becomes 65, -2 and nine zeros.
std::vector<std::int32_t> WithFirst(std::vector<std::int32_t> first) {
    first.resize(Input::kBindingCount, 0);
    return first;
}

// PartialThirdIgnored has 8 + 2 = 10 bytes, which is two whole integers and half of a third, so
// only two bindings are set. The closing lambda turns the case name into the test name, so names
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Input, LoadKeysCases,
    ::testing::Values(
        KeysCase{"EightBytesSetTwo", LittleEndian({65, -2}), WithFirst({65, -2})},
        KeysCase{"Empty", Bytes{}, WithFirst({})},
        KeysCase{"PartialThirdIgnored", [] { Bytes b = LittleEndian({1, 2}); b.push_back(9); b.push_back(9); return b; }(),
                 WithFirst({1, 2})},
        KeysCase{"Full", LittleEndian({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        KeysCase{"LongerFileReadsEleven", LittleEndian({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const ::testing::TestParamInfo<KeysCase>& param) { return std::string(param.param.name); });

TEST(Input, UppercaseKeysDatIsFound) {
    bvtest::TempDir dir;
    bvtest::WriteBytes(dir.file("KEYS.DAT"), LittleEndian({5}));
    Input input;
    input.LoadKeys();
    // Had the upper-case file been missed, the defaults would have been loaded and binding 0 would
    // be 37 instead of 5.
    EXPECT_EQ(input.GetBinding(0), 5);
}

TEST(Input, UnreadableAndUncreatableKeysDatKeepsDefaultsSilently) {
    bvtest::TempDir dir;
    bvtest::MakeDirs(dir.file("keys.dat"));  // a folder can be neither read nor replaced
    Input input;
    input.LoadKeys();
    EXPECT_EQ(Bindings(input), kDefaults);
}

struct RectCase {
    platform::Point point;
    bool inside;
};

TEST(PointInRect, EdgesAreOutside) {
    const platform::Rect rect{0, 0, 10, 10};
    // The cases cross each side of the square in turn: a coordinate of 0 or 10 is outside while 1
    // and 9 are inside, so all four comparisons have to be strict.
    const RectCase cases[] = {
        {{0, 5}, false}, {{10, 5}, false}, {{1, 5}, true},  {{9, 5}, true},   {{5, 0}, false},
        {{5, 10}, false}, {{5, 1}, true},  {{5, 9}, true},  {{-1, 5}, false}, {{5, 11}, false},
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(PointInRect(rect, c.point), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_FALSE(PointInRect(platform::Rect{5, 5, 6, 6}, {5, 5}));  // no point inside a 1-pixel box
}

/// A converter that replaces both coordinates with fixed values.
float g_fixedX = 0.0f;
float g_fixedY = 0.0f;
// The converter is installed as a plain function pointer and cannot capture anything, so the
// values it returns travel through the two globals, which must be set before the conversion runs.
void FixedConverter(float& x, float& y) {
    x = g_fixedX;
    y = g_fixedY;
}
void HalvingConverter(float& x, float& y) {
    x *= 0.5f;
    y *= 0.5f;
}

TEST(ClientToGamePoint, IdentityWithoutConverter) {
    SetDeviceToVirtualConverter(nullptr);
    platform::Point point{123, -45};
    ClientToGamePoint(point);
    EXPECT_EQ(point.x, 123);
    EXPECT_EQ(point.y, -45);
}

TEST(ClientToGamePoint, RoundsHalfUp) {
    SetDeviceToVirtualConverter(&FixedConverter);
    // Halves go towards positive infinity, as in floor(value + 0.5): -0.5 gives floor(0) = 0, -1.5
    // gives floor(-1) = -1, and -0.51 gives floor(-0.01) = -1. Truncation or rounding away from
    // zero would fail on the negative cases.
    const struct {
        float value;
        std::int32_t rounded;
    } cases[] = {{10.5f, 11}, {10.49f, 10}, {-0.5f, 0}, {-0.51f, -1}, {-1.5f, -1}, {0.0f, 0}, {1023.7f, 1024}};
    for (const auto& c : cases) {
        g_fixedX = c.value;
        g_fixedY = c.value;
        platform::Point point{0, 0};
        ClientToGamePoint(point);
        EXPECT_EQ(point.x, c.rounded) << c.value;
        EXPECT_EQ(point.y, c.rounded) << c.value;
    }
    SetDeviceToVirtualConverter(nullptr);
}

TEST(ClientToGamePoint, ConverterSeesTheClientPoint) {
    SetDeviceToVirtualConverter(&HalvingConverter);
    platform::Point point{21, 7};
    ClientToGamePoint(point);
    EXPECT_EQ(point.x, 11);  // 10.5
    EXPECT_EQ(point.y, 4);   // 3.5
    SetDeviceToVirtualConverter(nullptr);
}

std::intptr_t QuietProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

TEST(GetCursorGamePos, ConvertsTheCursorIntoTheGameWindow) {
    platform::WindowClass windowClass;
    windowClass.proc = &QuietProc;
    windowClass.name = u"INPUT_TEST";
    ASSERT_TRUE(platform::RegisterWindowClass(windowClass));
    // The window sits away from the screen origin on purpose. The expected result is the point
    // (100, 60) halved to (50, 30); taking the 40, 30 offset off first would give (30, 15).
    platform::WindowHandle window =
        platform::CreateWindow(u"INPUT_TEST", u"input", platform::WS_POPUP | platform::WS_VISIBLE, 40, 30, 320, 240);
    ASSERT_NE(window, nullptr);
    SetGameWindow(window);
    EXPECT_EQ(GetGameWindow(), window);

    platform::synthetic::MouseMove(100, 60);
    platform::Message message;
    // Pumps the queue until it is empty, so that the synthetic mouse move has been handled before
    // the cursor is read. A WM_QUIT stops the pump without being dispatched.
    while (platform::PeekMessage(message)) {
        if (message.message == platform::WM_QUIT) break;
        platform::DispatchMessage(message);
    }
    SetDeviceToVirtualConverter(&HalvingConverter);
    const platform::Point point = GetCursorGamePos();
    EXPECT_EQ(point.x, 50);
    EXPECT_EQ(point.y, 30);

    SetDeviceToVirtualConverter(nullptr);
    // The game window is cleared before the window is destroyed, so the process-wide setting never
    // holds the handle of a dead window.
    SetGameWindow(nullptr);
    platform::DestroyWindow(window);
}

}  // namespace
