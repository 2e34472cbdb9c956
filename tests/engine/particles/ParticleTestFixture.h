// Shared helpers of the particle tests: a renderer on the recording graphics
// double (which makes the particle manager), template and image files
// written into a private folder, assertion checks, and a mirror of the
// program's random generator that follows the draws the code under test makes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/particles/ParticleManager.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/TestSupport.h"

namespace ptest {

using bvtest::CatchException;

/// The parameters text of an exception ("" when there are none).
inline std::string ParametersOf(const Exception& e) {
    return e.GetParameters() && e.GetParameters()->Get() ? platform::ToUtf8(e.GetParameters()->Get()) : std::string();
}

/// Expects f to stop with the failed assertion of that condition text.
template <class F>
void ExpectAssertion(F f, const std::string& condition) {
    const std::unique_ptr<Exception> e = CatchException(f);
    ASSERT_NE(e, nullptr) << "expected the assertion " << condition;
    EXPECT_EQ(platform::ToUtf8(e->GetDescription()), "Assertion failed. See paramter for assertion logic.");
    EXPECT_NE(ParametersOf(*e).find("\"" + condition + "\""), std::string::npos) << ParametersOf(*e);
}

/// A copy of the program's random generator, brought to the same state by
/// watching three of its draws; from then on it predicts what RandomInt and
/// RandomFloat return, as long as every draw of the program is mirrored.
class RandomMirror {
public:
    RandomMirror() {
        const std::uint32_t r1 = static_cast<std::uint32_t>(RandomRaw());
        const std::uint32_t r2 = static_cast<std::uint32_t>(RandomRaw());
        const std::uint32_t r3 = static_cast<std::uint32_t>(RandomRaw());
        int found = 0;
        for (std::uint32_t low = 0; low < 0x10000u; ++low) {
            std::uint32_t s = r1 << 16 | low;
            s = Next(s);
            if (Bits(s) != r2) continue;
            s = Next(s);
            if (Bits(s) != r3) continue;
            m_state = s;
            ++found;
        }
        EXPECT_EQ(found, 1) << "the generator's state is not determined by three draws";
    }

    int Raw() {
        m_state = Next(m_state);
        return static_cast<int>(Bits(m_state));
    }
    int Int(int a, int b) {
        if (a == b) return a;
        const auto width = static_cast<std::int32_t>(static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                         static_cast<std::uint32_t>(Raw() % width));
    }
    float Float(float a, float b) {
        const float width = b - a;
        if (width == 0.0f) return a;
        return static_cast<float>(static_cast<double>(a) +
                                  std::fmod(static_cast<double>(Raw()), static_cast<double>(width)));
    }
    /// Expects the program's next draw to be the mirror's next one (both advance).
    void ExpectInStep() { EXPECT_EQ(RandomRaw(), Raw()) << "the code drew a different number of values"; }

private:
    static std::uint32_t Next(std::uint32_t s) { return s * 214013u + 2531011u; }
    static std::uint32_t Bits(std::uint32_t s) { return (s >> 16) & 0x7FFFu; }
    std::uint32_t m_state = 0;
};

/// A private folder, a window, and a renderer on the recording device.
class RecordingParticleTest : public bvtest::RecordingRendererFixture {
protected:
    /// Makes and initialises the renderer, on a desktop of the given size.
    CRenderer& Init(int width = 1024, int height = 768, std::uint32_t desktopWidth = 1024,
                    std::uint32_t desktopHeight = 768) {
        Config().desktop = platform::GfxDisplayMode{desktopWidth, desktopHeight, 60, platform::FMT_X8R8G8B8};
        return StartRenderer(width, height);
    }

    ParticleManager& Manager() const { return *Singleton<ParticleManager>::Instance(); }

    /// Writes an image file (solid PNG) in the folder; returns its name.
    std::string Image(const std::string& name, int width = 8, int height = 8, std::uint32_t argb = 0xFFFFFFFFu) {
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(name), width, height, argb));
        return name;
    }

    /// Writes Template/<name>.tpl with the given text.
    void Template(const std::string& name, const std::string& text) {
        bvtest::MakeDirs(m_dir.file("Template"));
        bvtest::WriteText(m_dir.file("Template/" + name + ".tpl"), text);
    }

    /// A template with a texture (a fresh 8 by 8 image) and the given entries.
    void TexturedTemplate(const std::string& name, const std::string& entries) {
        Image("spark.png");
        Template(name, "DATA Texture spark.png\n" + entries);
    }

    /// The vertices a recorded draw from a vertex buffer used.
    template <class Vertex>
    static std::vector<Vertex> VerticesOf(const platform::GfxCall& call) {
        std::vector<Vertex> vertices(call.vertices.size() / sizeof(Vertex));
        if (!vertices.empty()) std::memcpy(vertices.data(), call.vertices.data(), vertices.size() * sizeof(Vertex));
        return vertices;
    }
};

}  // namespace ptest
