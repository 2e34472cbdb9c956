// A fixture for the window and message-queue tests: a recording window
// procedure, windows that are destroyed after each test, and helpers that run
// the queue the way the program's main loop does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/Window.h"

namespace windowtest {

/// Every message a test window's procedure received, in order.
inline std::vector<platform::Message>& Received() {
    static std::vector<platform::Message> received;
    return received;
}

/// What the test window's procedure does besides recording.
struct ProcBehaviour {
    bool quitOnDestroy = true;         ///< WM_DESTROY posts the quit message, as the game does
    std::intptr_t createResult = 0;    ///< WM_CREATE's answer
    void (*onMessage)(const platform::Message&) = nullptr;  ///< called for every message
};

inline ProcBehaviour& Behaviour() {
    static ProcBehaviour behaviour;
    return behaviour;
}

inline std::intptr_t RecordingProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    const platform::Message m{window, message, wParam, lParam};
    Received().push_back(m);
    if (Behaviour().onMessage != nullptr) {
        Behaviour().onMessage(m);
    }
    switch (message) {
    case platform::WM_CREATE: return Behaviour().createResult;
    case platform::WM_DESTROY:
        if (Behaviour().quitOnDestroy) {
            platform::PostQuitMessage(0);
        }
        return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

inline constexpr char16_t kPlainClass[] = u"WindowTestPlain";
inline constexpr char16_t kDoubleClickClass[] = u"WindowTestDoubleClicks";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Received().clear();
        Behaviour() = ProcBehaviour{};
        // Registered once per process; a second registration of the name fails.
        platform::RegisterWindowClass(platform::WindowClass{0, &RecordingProc, 0, kPlainClass});
        platform::RegisterWindowClass(platform::WindowClass{platform::CS_DBLCLKS, &RecordingProc, 0, kDoubleClickClass});
        Drain();
    }

    void TearDown() override {
        platform::synthetic::SetIdleHook(nullptr, nullptr);
        Behaviour().quitOnDestroy = false;
        for (platform::WindowHandle window : m_windows) {
            platform::DestroyWindow(window);
        }
        Drain();
        Received().clear();
    }

    /// A visible test window at (30, 40), 350 by 250.
    platform::WindowHandle Create(bool doubleClicks = false, std::uint32_t style = platform::WS_POPUP | platform::WS_VISIBLE) {
        platform::WindowHandle window = platform::CreateWindow(doubleClicks ? kDoubleClickClass : kPlainClass,
                                                               u"test", style, 30, 40, 350, 250);
        EXPECT_NE(window, nullptr);
        m_windows.push_back(window);
        Received().clear();
        return window;
    }

    /// Takes every waiting message without dispatching it (the quit message too).
    static std::vector<platform::Message> TakeAll() {
        std::vector<platform::Message> taken;
        platform::Message m;
        while (taken.size() < 10000 && platform::PeekMessage(m)) {
            taken.push_back(m);
        }
        return taken;
    }

    /// Runs the queue like the main loop: translate and dispatch everything
    /// until nothing waits or the quit message is taken. Returns the messages taken.
    static std::vector<platform::Message> Pump() {
        std::vector<platform::Message> taken;
        platform::Message m;
        while (taken.size() < 10000 && platform::PeekMessage(m)) {
            taken.push_back(m);
            if (m.message == platform::WM_QUIT) {
                break;
            }
            platform::TranslateMessage(m);
            platform::DispatchMessage(m);
        }
        return taken;
    }

    /// The received messages with one of these ids.
    static std::vector<platform::Message> ReceivedOf(std::initializer_list<std::uint32_t> ids) {
        std::vector<platform::Message> out;
        for (const platform::Message& m : Received()) {
            for (std::uint32_t id : ids) {
                if (m.message == id) {
                    out.push_back(m);
                }
            }
        }
        return out;
    }

    static void Drain() {
        platform::Message m;
        for (int i = 0; i < 10000 && platform::PeekMessage(m); ++i) {
        }
    }

    std::vector<platform::WindowHandle> m_windows;
};

/// Message ids of a list, for readable comparisons.
inline std::vector<std::uint32_t> Ids(const std::vector<platform::Message>& messages) {
    std::vector<std::uint32_t> ids;
    for (const platform::Message& m : messages) {
        ids.push_back(m.message);
    }
    return ids;
}

}  // namespace windowtest
