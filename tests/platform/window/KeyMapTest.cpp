// The keyboard table both ways: every virtual key synthetic input can press
// comes back as the same code, letters follow the layout, and the keypad
// depends on NumLock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/KeyMap.h"
#include "platform/window/Messages.h"

using namespace platform;

namespace {

// Sends virtual keys through KeyMap::ToSdl and feeds the scancode and keycode it returns into
// KeyMap::FromSdl. EveryMappedKey lists the keys that must come back unchanged; the left and right
// modifier codes are not among them, because they return as the generic ones. The other tests
// change one input at a time, such as the keycode for a different layout or the NumLock flag for
// the keypad. The map is used through static calls, so no test prepares anything for another.
std::vector<std::uint32_t> EveryMappedKey() {
    std::vector<std::uint32_t> keys;
    for (std::uint32_t c = 'A'; c <= 'Z'; ++c) keys.push_back(c);
    for (std::uint32_t c = '0'; c <= '9'; ++c) keys.push_back(c);
    // The function keys are numbered without gaps, so VK_F1 + 23 is F24.
    for (std::uint32_t f = 0; f < 24; ++f) keys.push_back(VK_F1 + f);
    for (std::uint32_t n = 0; n < 10; ++n) keys.push_back(VK_NUMPAD0 + n);
    const std::uint32_t others[] = {
        VK_BACK,      VK_TAB,      VK_CLEAR,     VK_RETURN,   VK_SHIFT,      VK_CONTROL,   VK_MENU,    VK_PAUSE,
        VK_CAPITAL,   VK_ESCAPE,   VK_SPACE,     VK_PRIOR,    VK_NEXT,       VK_END,       VK_HOME,    VK_LEFT,
        VK_UP,        VK_RIGHT,    VK_DOWN,      VK_SNAPSHOT, VK_INSERT,     VK_DELETE,    VK_LWIN,    VK_RWIN,
        VK_APPS,      VK_MULTIPLY, VK_ADD,       VK_SUBTRACT, VK_DECIMAL,    VK_DIVIDE,    VK_NUMLOCK, VK_SCROLL,
        VK_OEM_1,     VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2,    VK_OEM_3,   VK_OEM_4,
        VK_OEM_5,     VK_OEM_6,    VK_OEM_7,     VK_OEM_102};
    keys.insert(keys.end(), std::begin(others), std::end(others));
    return keys;
}

TEST(WindowKeyMap, EveryVirtualKeyRoundTrips) {
    for (std::uint32_t vk : EveryMappedKey()) {
        const SdlKey sdl = KeyMap::ToSdl(vk);
        ASSERT_TRUE(sdl.found) << std::hex << vk;
        // A keypad position gives two different keys, so it has to be read back under the NumLock
        // state that ToSdl reports. VK_CLEAR, for example, is keypad 5 with NumLock off; reading
        // it with the lock on would give VK_NUMPAD0 + 5.
        const bool numLock = sdl.keypad ? sdl.numLock : true;
        EXPECT_EQ(KeyMap::FromSdl(sdl.scancode, sdl.keycode, numLock).virtualKey, vk) << std::hex << vk;
        // A zero scan code would mean that the key is known but has no hardware code to put in the
        // lParam.
        EXPECT_NE(KeyMap::FromSdl(sdl.scancode, sdl.keycode, numLock).scanCode, 0) << std::hex << vk;
    }
}

TEST(WindowKeyMap, LeftAndRightModifiersGiveTheGenericCodes) {
    const std::pair<std::uint32_t, std::uint32_t> sides[] = {{VK_LSHIFT, VK_SHIFT},   {VK_RSHIFT, VK_SHIFT},
                                                             {VK_LCONTROL, VK_CONTROL}, {VK_RCONTROL, VK_CONTROL},
                                                             {VK_LMENU, VK_MENU},     {VK_RMENU, VK_MENU}};
    for (const auto& [side, generic] : sides) {
        const SdlKey sdl = KeyMap::ToSdl(side);
        ASSERT_TRUE(sdl.found);
        EXPECT_EQ(KeyMap::FromSdl(sdl.scancode, sdl.keycode, true).virtualKey, generic);
    }
    // The right-hand Ctrl and Alt are extended keys; the right Shift is not.
    EXPECT_TRUE(KeyMap::FromSdl(KeyMap::ToSdl(VK_RCONTROL).scancode, 0, true).extended);
    // A keycode of 0 means that no layout character helps, so the scancode alone has to identify
    // the key.
    EXPECT_TRUE(KeyMap::FromSdl(KeyMap::ToSdl(VK_RMENU).scancode, 0, true).extended);
    EXPECT_FALSE(KeyMap::FromSdl(KeyMap::ToSdl(VK_RSHIFT).scancode, 0, true).extended);
    EXPECT_FALSE(KeyMap::FromSdl(KeyMap::ToSdl(VK_LCONTROL).scancode, 0, true).extended);
}

TEST(WindowKeyMap, LettersFollowTheLayoutAndKeepTheirPositionsScanCode) {
    // A French layout: the key in the Q position types 'a'.
    const SdlKey qPosition = KeyMap::ToSdl('Q');
    const SdlKey aKey = KeyMap::ToSdl('A');
    // Scancode and keycode come from different keys here, as they do on a layout that has moved
    // its letters. The virtual key follows the keycode, while the scan code stays with the
    // position, 0x10 for Q.
    const KeyInfo info = KeyMap::FromSdl(qPosition.scancode, aKey.keycode, true);
    EXPECT_EQ(info.virtualKey, static_cast<std::uint32_t>('A'));
    EXPECT_EQ(info.scanCode, 0x10);
    // A layout without Latin letters there: the position decides.
    EXPECT_EQ(KeyMap::FromSdl(qPosition.scancode, 0x0439, true).virtualKey, static_cast<std::uint32_t>('Q'));
    // Digits and punctuation go by position whatever the layout types.
    const SdlKey one = KeyMap::ToSdl('1');
    // The French layout types '&' on this key without Shift, and the key must still count as '1'.
    EXPECT_EQ(KeyMap::FromSdl(one.scancode, '&', true).virtualKey, static_cast<std::uint32_t>('1'));
    const SdlKey semicolon = KeyMap::ToSdl(VK_OEM_1);
    EXPECT_EQ(KeyMap::FromSdl(semicolon.scancode, 'm', true).virtualKey, static_cast<std::uint32_t>('M'))
        << "a layout that types a letter there gives the letter";
    // 0xF6 is the German ö, which is a letter but not one of A to Z, so the position decides and
    // the key remains VK_OEM_1.
    EXPECT_EQ(KeyMap::FromSdl(semicolon.scancode, 0xF6, true).virtualKey, VK_OEM_1);
}

TEST(WindowKeyMap, KeypadDependsOnNumLock) {
    struct Case {
        std::uint32_t on;
        std::uint32_t off;
    };
    const Case cases[] = {{VK_NUMPAD0, VK_INSERT},   {VK_NUMPAD0 + 1, VK_END},  {VK_NUMPAD0 + 2, VK_DOWN},
                          {VK_NUMPAD0 + 3, VK_NEXT}, {VK_NUMPAD0 + 4, VK_LEFT}, {VK_NUMPAD0 + 5, VK_CLEAR},
                          {VK_NUMPAD0 + 6, VK_RIGHT}, {VK_NUMPAD0 + 7, VK_HOME}, {VK_NUMPAD0 + 8, VK_UP},
                          {VK_NUMPAD0 + 9, VK_PRIOR}, {VK_DECIMAL, VK_DELETE}};
    for (const Case& c : cases) {
        // The lookup starts from the code used with NumLock on, which is why numLock must be
        // reported as true.
        const SdlKey sdl = KeyMap::ToSdl(c.on);
        ASSERT_TRUE(sdl.keypad);
        EXPECT_TRUE(sdl.numLock);
        const KeyInfo on = KeyMap::FromSdl(sdl.scancode, sdl.keycode, true);
        // Scancode and keycode are the same as in the call before, so only the flag can cause the
        // difference. The scan code names the physical key and therefore may not change with it.
        const KeyInfo off = KeyMap::FromSdl(sdl.scancode, sdl.keycode, false);
        EXPECT_EQ(on.virtualKey, c.on);
        EXPECT_EQ(off.virtualKey, c.off);
        EXPECT_EQ(on.scanCode, off.scanCode);
        EXPECT_FALSE(off.extended) << "the keypad's cursor keys are not the extended ones";
    }
    // The dedicated Home key has the keypad 7's scan code, marked extended.
    const KeyInfo home = KeyMap::FromSdl(KeyMap::ToSdl(VK_HOME).scancode, 0, false);
    // With NumLock off, keypad 7 gives VK_HOME as well; only the extended bit tells the two keys
    // apart.
    EXPECT_EQ(home.virtualKey, VK_HOME);
    EXPECT_EQ(home.scanCode, 0x47);
    EXPECT_TRUE(home.extended);
    // Two keys can produce VK_HOME, and the way to SDL has to choose the dedicated one. Otherwise
    // synthetic input would lose the extended bit.
    EXPECT_FALSE(KeyMap::ToSdl(VK_HOME).keypad);
    // Keypad operators and Enter do not depend on NumLock.
    EXPECT_EQ(KeyMap::FromSdl(KeyMap::ToSdl(VK_ADD).scancode, 0, false).virtualKey, VK_ADD);
}

TEST(WindowKeyMap, UnknownKeysHaveNoCode) {
    // Scancode 0 is SDL's unknown key. A virtual key of 0 is the answer for a key without an
    // entry.
    EXPECT_EQ(KeyMap::FromSdl(0, 0, true).virtualKey, 0u);
    EXPECT_EQ(KeyMap::FromSdl(400, 0, true).virtualKey, 0u);
    EXPECT_FALSE(KeyMap::ToSdl(0).found);
    EXPECT_FALSE(KeyMap::ToSdl(0xFF).found);
    // Mouse buttons share the numbering of the virtual keys but have no place on the keyboard.
    EXPECT_FALSE(KeyMap::ToSdl(VK_LBUTTON).found);
}

}  // namespace
