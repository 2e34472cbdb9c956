// Test support for the button, check-box, label, picture, frame and edit-box
// tests: a fixture with the generated fonts and glyph list on the recording
// renderer, controls that log the sound slots they play, an event recorder,
// and the image quads read back from the recorded draws.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CharSet.h"
#include "engine/graphics/ImgInfo.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIPage.h"
#include "platform/gfx/Recorder.h"
#include "tests/engine/ui/UITestApp.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace uictl {

/// One event a handler received: the control's name, the event type (passed
/// as the registered context) and the record.
struct FiredEvent {
    std::u16string name;
    int type = -1;
    UIEventArgs args;
};

/// The events received since the last Clear.
inline std::vector<FiredEvent>& Fired() {
    static std::vector<FiredEvent> fired;
    return fired;
}

inline void RecordEvent(const char16_t* name, UIEventArgs* args) {
    Fired().push_back(FiredEvent{name, static_cast<int>(args->context), *args});
}

/// Registers the recorder for every event type of control (the context is the type).
inline void ListenToAll(UIControl& control) {
    for (int type = 0; type < EVENT_COUNT; ++type)
        control.SetEventHandler(type, &RecordEvent, static_cast<std::uintptr_t>(type));
}

/// The types of the events received, in order.
inline std::vector<int> FiredTypes() {
    std::vector<int> types;
    for (const FiredEvent& e : Fired()) types.push_back(e.type);
    return types;
}

/// A control of class Base that logs the sound slots it plays (and plays none).
template <class Base>
class SoundLogged : public Base {
public:
    using Base::Base;
    void PlaySound(int slot) const override { m_Sounds.push_back(slot); }
    mutable std::vector<int> m_Sounds;
};

/// An image quad of a recorded draw: the destination in device pixels, the
/// source in image pixels (from the texture coordinates) and the colour.
struct Quad {
    platform::Rect dest;
    platform::Rect source;
    std::uint32_t color = 0;
};

inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }

/// The quads of the recorded draws; source rectangles are read against the
/// texture size of image (null leaves them 0).
inline std::vector<Quad> QuadsOf(const std::vector<platform::GfxCall>& draws, const ImgInfo* image) {
    std::vector<Quad> quads;
    for (const platform::GfxCall& call : draws) {
        std::vector<QuadVertex> v(call.vertices.size() / sizeof(QuadVertex));
        if (v.size() < 6) continue;
        std::memcpy(v.data(), call.vertices.data(), v.size() * sizeof(QuadVertex));
        Quad q;
        q.dest = platform::Rect{RoundToInt(v[0].x + 0.5f), RoundToInt(v[0].y + 0.5f), RoundToInt(v[4].x + 0.5f),
                                RoundToInt(v[4].y + 0.5f)};
        if (image) {
            q.source = platform::Rect{RoundToInt(v[0].u * static_cast<float>(image->nTexWidth)),
                                      RoundToInt(v[0].v * static_cast<float>(image->nTexHeight)),
                                      RoundToInt(v[4].u * static_cast<float>(image->nTexWidth)),
                                      RoundToInt(v[4].v * static_cast<float>(image->nTexHeight))};
        }
        q.color = v[0].diffuse;
        quads.push_back(q);
    }
    return quads;
}

inline bool SameRect(const platform::Rect& a, const platform::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string RectText(const platform::Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

/// The UI fixture with the generated fonts (0 normal, 1 big, English) and the
/// English glyph list on a 1024 by 768 recording renderer.
class ControlsFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        uitest::UIFixture::SetUp();
        Fired().clear();
        namespace fs = std::filesystem;
        for (const char* item : {"Font", "eng.lang.code", "dan.lang.code"})
            fs::copy(fs::path(BV_BIN_DIR) / item, fs::path(m_dir.path()) / item, fs::copy_options::recursive);
        m_charSet = std::make_unique<CharSet>();
        m_charSet->Load(u"eng.lang");
        InitRenderer();
        ASSERT_EQ(m_renderer->AddFont(u"Font\\normal_eng.font", 12), 0);
        ASSERT_EQ(m_renderer->AddFont(u"Font\\big_eng.font", 16), 1);
    }

    void TearDown() override {
        uitest::UIFixture::TearDown();
        m_charSet.reset();
    }

    /// Writes a PNG of width by height (colour per pixel from pixel(x, y),
    /// or white) and registers it; returns the image index.
    int MakeImage(const std::string& name, int width, int height,
                  std::uint32_t (*pixel)(int x, int y) = nullptr) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(width * height), 0xFFFFFFFFu);
        if (pixel)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) argb[static_cast<std::size_t>(y * width + x)] = pixel(x, y);
        EXPECT_TRUE(bvtest::WritePng(m_dir.file(name), width, height, argb));
        return m_renderer->LoadImage(platform::FromUtf8(name), true);
    }

    /// A control of type T named name with image img at position (x, y) of
    /// page, listening to every event; the page owns it.
    template <class T>
    static T* AddListening(UIPage* page, const std::u16string& name, int img, int x, int y) {
        auto ctrl = std::make_unique<T>(name);
        ctrl->SetImage(img);
        ctrl->SetPosition(x, y);
        ListenToAll(*ctrl);
        return page->AddControl(std::move(ctrl));
    }

    /// The size of text in font at scale 1.
    TextSize Measure(const std::u16string& text, int font = 0) const {
        return m_renderer->GetFont(font)->MeasureText(nullptr, text.c_str(), 1.0f);
    }

    /// Forgets the calls recorded so far.
    void ClearDraws() { Device()->ClearCalls(); }
    /// The quads drawn since the last ClearDraws, sources read against image img.
    std::vector<Quad> Quads(int img = -1) const {
        return QuadsOf(Device()->CallsNamed("DrawPrimitiveUP"), img >= 0 ? m_renderer->GetImage(img) : nullptr);
    }
    /// The viewports set since the last ClearDraws (x, y, width, height).
    std::vector<platform::Rect> Viewports() const {
        std::vector<platform::Rect> out;
        for (const platform::GfxCall& call : Device()->CallsNamed("SetViewport"))
            if (call.args.size() >= 4)
                out.push_back(platform::Rect{static_cast<int>(call.args[0]), static_cast<int>(call.args[1]),
                                             static_cast<int>(call.args[2]), static_cast<int>(call.args[3])});
        return out;
    }

    std::unique_ptr<CharSet> m_charSet;
};

}  // namespace uictl
