// Key and button state, key bindings in "keys.dat", and the pointer helpers.
#include "engine/core/Input.h"

#include <cmath>
#include <cstring>

#include "platform/system/Files.h"

namespace {

constexpr const char16_t* kKeysFile = u"keys.dat";
// The position in this list is both the index GetBinding takes and the position in "keys.dat", so
// reordering it changes the meaning of files already saved.
constexpr std::int32_t kDefaultBindings[Input::kBindingCount] = {37, 39, 38, 40, 107, 109, 104, 98, 102, 100, 101};

DeviceToVirtualFn g_lpDeviceToVirtual = nullptr;
platform::WindowHandle g_hGameWindow = nullptr;

bool IsValidCode(int code) { return code >= 0 && code < Input::kStateCount; }

/// Rounds half up: the floor, plus 1 when the value is at least floor + 0.5.
std::int32_t RoundHalfUp(float value) {
    // Halves go upwards for negative values too: 2.5 gives 3, and -2.5 has floor -3, reaches -3 +
    // 0.5 and gives -2, where std::round would give -3.
    const float floor = std::floor(value);
    return static_cast<std::int32_t>(floor) + (value >= floor + 0.5f ? 1 : 0);
}

}  // namespace

Input::Input() : m_KeyState{}, m_Bindings{} {}

void Input::KeyDown(int code) {
    if (IsValidCode(code)) m_KeyState[code] = 1;
}

void Input::KeyUp(int code) {
    if (IsValidCode(code)) m_KeyState[code] = 0;
}

void Input::SetDefaultKeys() { std::memcpy(m_Bindings, kDefaultBindings, sizeof(m_Bindings)); }

void Input::LoadKeys() {
    // Any file that opens counts as loaded, even an empty one. The defaults are set only when
    // opening fails.
    platform::FileHandle file =
        platform::OpenFile(kKeysFile, platform::kFileRead, platform::FileDisposition::OpenExisting);
    if (file) {
        std::uint8_t bytes[kBindingCount * 4] = {};
        std::size_t got = 0;
        // One read may deliver fewer bytes than asked for, so reading goes on until the buffer is
        // full or a call returns 0.
        while (got < sizeof(bytes)) {
            const std::size_t n = platform::ReadFile(file, bytes + got, sizeof(bytes) - got);
            if (n == 0) break;
            got += n;
        }
        platform::CloseFile(file);
        // Only whole integers replace bindings.
        for (std::size_t i = 0; i < got / 4; ++i) {
            // The bytes 25 00 00 00 (hexadecimal) give 37. A file of 10 bytes yields 10 / 4 = 2
            // bindings, and its last two bytes are ignored.
            const std::uint32_t v = static_cast<std::uint32_t>(bytes[4 * i]) |
                                    (static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8) |
                                    (static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16) |
                                    (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
            m_Bindings[i] = static_cast<std::int32_t>(v);
        }
        return;
    }

    SetDefaultKeys();
    file = platform::OpenFile(kKeysFile, platform::kFileWrite, platform::FileDisposition::ReplaceAtomically);
    if (!file) return;
    std::uint8_t bytes[kBindingCount * 4];
    for (int i = 0; i < kBindingCount; ++i) {
        const std::uint32_t v = static_cast<std::uint32_t>(m_Bindings[i]);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    // Closing is what puts the new file in place, so it happens only after all 44 bytes were
    // accepted.
    if (platform::WriteFile(file, bytes, sizeof(bytes)) == sizeof(bytes)) {
        platform::CloseFile(file);
    } else {
        platform::AbandonFile(file);  // never leave half a file behind
    }
}

bool Input::IsKeyDown(int code) const { return IsValidCode(code) && m_KeyState[code] != 0; }

std::int32_t Input::GetBinding(int index) const {
    return (index >= 0 && index < kBindingCount) ? m_Bindings[index] : 0;
}

bool PointInRect(const platform::Rect& rect, const platform::Point& point) {
    // With left 10 and right 20, x matches from 11 to 19. A rectangle one unit wide or high
    // contains no point at all.
    return rect.left < point.x && point.x < rect.right && rect.top < point.y && point.y < rect.bottom;
}

void ClientToGamePoint(platform::Point& point) {
    float x = static_cast<float>(point.x);
    float y = static_cast<float>(point.y);
    // Without a converter the coordinates pass through as they are, and rounding a whole number
    // leaves it unchanged.
    if (g_lpDeviceToVirtual) g_lpDeviceToVirtual(x, y);
    point.x = RoundHalfUp(x);
    point.y = RoundHalfUp(y);
}

platform::Point GetCursorGamePos() {
    platform::Point point = platform::GetCursorPos();
    // The screen position must become a client position first, because the converter works on
    // client pixels.
    if (g_hGameWindow) point = platform::ScreenToClient(g_hGameWindow, point);
    ClientToGamePoint(point);
    return point;
}

void SetDeviceToVirtualConverter(DeviceToVirtualFn converter) { g_lpDeviceToVirtual = converter; }

void SetGameWindow(platform::WindowHandle window) { g_hGameWindow = window; }

platform::WindowHandle GetGameWindow() { return g_hGameWindow; }
