// Test support for the UI framework: the engine's thrown errors and the
// recorded image draws read back, a small application whose main loop
// pumps the platform's messages into the UI manager and runs frames (so
// modal runs can be tested), a recording control that logs every input
// operation it receives, and a fixture with a window, a renderer on the
// recording graphics device, the manager and the application.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/GameApp.h"
#include "engine/graphics/CRenderer.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Text.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/TestSupport.h"

namespace uitest {

using bvtest::CatchException;

/// The condition text of a failed assertion thrown by f ("" when f throws
/// nothing or something other than a failed assertion).
template <class F>
std::u16string AssertedCondition(F f) {
    std::unique_ptr<Exception> e = CatchException(f);
    if (!e || !e->GetParameters() || !e->GetParameters()->Get()) return u"";
    const std::u16string text = e->GetParameters()->Get();
    const std::u16string open = u"Assertion: \"";
    const std::size_t start = text.find(open);
    if (start == std::u16string::npos) return u"";
    const std::size_t end = text.find(u'"', start + open.size());
    return text.substr(start + open.size(), end - start - open.size());
}

/// The left edges of the image draws recorded on device, in order.
inline std::vector<int> DrawnLefts(platform::GfxRecordingDevice* device) {
    std::vector<int> lefts;
    for (const platform::GfxCall& call : device->CallsNamed("DrawPrimitiveUP")) {
        std::vector<QuadVertex> v(call.vertices.size() / sizeof(QuadVertex));
        if (v.empty()) continue;
        std::memcpy(v.data(), call.vertices.data(), v.size() * sizeof(QuadVertex));
        float left = 1e9f;
        for (const QuadVertex& q : v) left = std::min(left, q.x + 0.5f);
        lefts.push_back(static_cast<int>(left));
    }
    return lefts;
}

/// The application a modal run re-enters. Its main loop takes the platform's
/// messages like the game's: the quit message ends it with false, the thread
/// message 1034 with true, anything else is translated and handed to the UI
/// manager; with nothing waiting it runs a frame. Each frame first runs the
/// next scripted step, if any.
class TestApp final : public CGameApp {
public:
    /// Frames without any script step left before the loop gives up.
    static constexpr int kIdleFrameLimit = 200;

    bool MainLoop() override {
        ++m_nDepth;
        m_nMaxDepth = std::max(m_nMaxDepth, m_nDepth);
        int idleFrames = 0;
        for (;;) {
            platform::Message msg;
            if (platform::PeekMessage(msg)) {
                if (msg.message == platform::WM_QUIT) {
                    ++m_nQuitsTaken;
                    --m_nDepth;
                    return false;
                }
                if (msg.window == nullptr && msg.message == UIManager::kModalEndMessage) {
                    --m_nDepth;
                    return true;
                }
                platform::TranslateMessage(msg);
                if (UIManager::Exists())
                    UIManager::Instance()->HandleMessage(msg.window, msg.message, msg.wParam, msg.lParam);
                continue;
            }
            if (m_Steps.empty() && ++idleFrames > kIdleFrameLimit) {
                ADD_FAILURE() << "the main loop (depth " << m_nDepth << ") never ended";
                --m_nDepth;
                return false;
            }
            Update();
            Render();
        }
    }
    void OnKeyDown(std::uintptr_t) override {}
    void Update() override {
        ++m_nFrames;
        if (!m_Steps.empty()) {
            auto step = std::move(m_Steps.front());
            m_Steps.pop_front();
            step();
        }
        if (UIManager::Exists()) UIManager::Instance()->Update();
    }
    void Render() override {
        if (!UIManager::Exists()) return;
        UIManager::Instance()->Render(0);
        UIManager::Instance()->Render(2);
    }
    int Run(platform::InstanceHandle, platform::InstanceHandle, const char16_t*) override { return 0; }

    /// Adds a step run at the start of a later frame (one step per frame).
    void Then(std::function<void()> step) { m_Steps.push_back(std::move(step)); }

    std::deque<std::function<void()>> m_Steps;
    int m_nDepth = 0;
    int m_nMaxDepth = 0;
    int m_nFrames = 0;
    int m_nQuitsTaken = 0;
};

/// A control that records the input operations it receives, by name.
class ProbeControl : public UIControl {
public:
    explicit ProbeControl(std::u16string_view name, std::vector<std::string>* log = nullptr)
        : UIControl(name), m_lpLog(log) {}

    void OnMouseDown(int button, int x, int y) override {
        Note("down", button, x, y);
        UIControl::OnMouseDown(button, x, y);
        if (m_bCaptureOnDown && m_lpParent) m_lpParent->m_lpCapture = this;
    }
    void OnMouseUp(int button, int x, int y) override {
        Note("up", button, x, y);
        if (m_bCaptureOnDown && m_lpParent && m_lpParent->m_lpCapture == this) m_lpParent->m_lpCapture = nullptr;
        UIControl::OnMouseUp(button, x, y);
    }
    void OnDoubleClick(int button, int x, int y) override {
        Note("dbl", button, x, y);
        UIControl::OnDoubleClick(button, x, y);
    }
    void OnChar(char16_t character) override {
        Note("char " + std::to_string(static_cast<int>(character)));
        UIControl::OnChar(character);
    }
    void OnKeyDown(std::uint32_t key) override { Note("key " + std::to_string(key)); }
    void OnLoseFocus() override { Note("lose"); }
    void OnGetFocus() override { Note("get"); }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseLeave() override { Note("leave"); }
    void OnMouseMove(int x, int y) override { Note("move", -1, x, y); }
    void Update() override { ++m_nUpdates; }

    /// Log entries: "<name> <what>" and, for mouse operations, the button and point.
    void Note(const std::string& what, int button = -1, int x = -1, int y = -1) {
        std::string entry = platform::ToUtf8(GetName()) + " " + what;
        if (button >= 0) entry += " b" + std::to_string(button);
        if (x >= 0) entry += " " + std::to_string(x) + "," + std::to_string(y);
        if (m_lpLog) m_lpLog->push_back(entry);
    }

    std::vector<std::string>* m_lpLog;
    bool m_bCaptureOnDown = false;  ///< takes the page's capture on a press, like a dragged thumb
    int m_nUpdates = 0;
};

/// A window of 1024 by 768, a renderer on the recording device (1024 by 768
/// unless a test makes another), the UI manager and the test application.
class UIFixture : public bvtest::RecordingRendererFixture {
protected:
    UIFixture() : RecordingRendererFixture(1024, 768) {}

    void SetUp() override {
        RecordingRendererFixture::SetUp();
        DrainMessages();
    }

    void TearDown() override {
        m_manager.reset();
        m_app.reset();
        RecordingRendererFixture::TearDown();
        SetQuitHandler(nullptr);
        DrainMessages();
    }

    /// Makes the renderer on a device of width by height (full screen).
    CRenderer& InitRenderer(int width = 1024, int height = 768) { return StartRenderer(width, height); }

    /// Takes every waiting message without handing it on.
    static void DrainMessages() {
        platform::Message msg;
        while (platform::PeekMessage(msg)) {
        }
    }

    /// Puts the system cursor at window pixel (x, y) (the device pixels of a
    /// full-screen device) without the manager seeing the move.
    void PlaceCursor(int x, int y) {
        platform::synthetic::MouseMove(x, y);
        DrainMessages();
    }

    /// Places the cursor at (x, y) and hands the manager one message with
    /// that point in its lParam.
    void Send(std::uint32_t message, int x, int y, std::uintptr_t wParam = 0) {
        PlaceCursor(x, y);
        m_manager->HandleMessage(m_window.handle(), message, wParam, platform::MakeLParam(x, y));
    }
    void Move(int x, int y) { Send(platform::WM_MOUSEMOVE, x, y); }
    void Click(int x, int y) {
        Send(platform::WM_LBUTTONDOWN, x, y, platform::MK_LBUTTON);
        Send(platform::WM_LBUTTONUP, x, y);
    }
    /// A keyboard message (the cursor stays where it is).
    void SendKey(std::uint32_t message, std::uintptr_t wParam) {
        m_manager->HandleMessage(m_window.handle(), message, wParam, 0);
    }
    void Type(char16_t character) { SendKey(platform::WM_CHAR, character); }

    /// A shown page of the manager with a probe control per rectangle.
    UIPage* ShowPage(const std::u16string& name, platform::Rect rect, int layer = 0) {
        UIPage* page = m_manager->CreatePage(name, rect.left, rect.top, rect.right - rect.left,
                                             rect.bottom - rect.top, layer);
        m_manager->AddToZOrder(page);
        return page;
    }
    ProbeControl* AddProbe(UIPage* page, const std::u16string& name, platform::Rect rect) {
        auto probe = std::make_unique<ProbeControl>(name, &m_log);
        probe->m_Rect = rect;
        return page->AddControl(std::move(probe));
    }

    std::unique_ptr<TestApp> m_app = std::make_unique<TestApp>();
    std::unique_ptr<UIManager> m_manager = std::make_unique<UIManager>();
    std::vector<std::string> m_log;
};

}  // namespace uitest
