// A fixture for renderer and device tests on the recording graphics double:
// a private folder, a window, the recording system installed as the graphics
// system, and helpers to make the renderer and to look at recorded calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "platform/gfx/Recorder.h"
#include "platform/system/Text.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/TestSupport.h"

namespace gfxtest {

using bvtest::CatchException;
using bvtest::ParametersOf;

/// Accepts only the listed sizes with the listed vertex-processing flags.
struct SizeRule {
    std::uint32_t width, height, flags;
};

class RecordingRendererTest : public bvtest::RecordingRendererFixture {
protected:
    /// Lets CreateDevice succeed only for the listed sizes and flags.
    void AcceptOnly(std::vector<SizeRule> rules) {
        Config().acceptSize = [rules](std::uint32_t w, std::uint32_t h, std::uint32_t flags) {
            for (const SizeRule& r : rules) {
                if (r.width == w && r.height == h && (r.flags & flags) != 0) return true;
            }
            return false;
        };
    }

    /// Makes and initialises the renderer (full screen unless told otherwise).
    CRenderer& Init(int width, int height, int bits = 32, bool fullscreen = true) {
        return StartRenderer(width, height, bits, fullscreen);
    }

    /// The distinct (width, height, flags) of the creation attempts, in order.
    static std::vector<SizeRule> AttemptedSizes() {
        std::vector<SizeRule> sizes;
        for (const auto& a : platform::GfxRecordingSystem::Attempts()) {
            if (sizes.empty() || sizes.back().width != a.width || sizes.back().height != a.height ||
                sizes.back().flags != a.behaviourFlags)
                sizes.push_back(SizeRule{a.width, a.height, a.behaviourFlags});
        }
        return sizes;
    }

    /// Writes a solid PNG image file in the test folder and returns its name.
    std::u16string SolidImage(const std::string& name, int width, int height, std::uint32_t argb = 0xFFFFFFFFu) {
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(name), width, height, argb));
        return platform::FromUtf8(name);
    }

    /// The vertices of a recorded draw from memory.
    static std::vector<QuadVertex> VerticesOf(const platform::GfxCall& call) {
        std::vector<QuadVertex> vertices(call.vertices.size() / sizeof(QuadVertex));
        if (!vertices.empty()) std::memcpy(vertices.data(), call.vertices.data(), vertices.size() * sizeof(QuadVertex));
        return vertices;
    }

    /// The recorded draws from memory since the calls were last cleared.
    std::vector<platform::GfxCall> Draws() const { return Device()->CallsNamed("DrawPrimitiveUP"); }
};

constexpr std::uint32_t HW = platform::CREATE_HARDWARE_VERTEXPROCESSING;
constexpr std::uint32_t SW = platform::CREATE_SOFTWARE_VERTEXPROCESSING;

}  // namespace gfxtest
