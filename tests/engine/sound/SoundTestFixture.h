// Helpers for the engine's sound tests: the text of a thrown engine
// exception, and WAV files written into the test's folder.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Exception.h"
#include "platform/Text.h"
#include "tests/platform/AudioTestFixture.h"
#include "tests/support/TestSupport.h"

namespace soundtest {

/// The description and parameters of the Exception f throws, as UTF-8
/// ("<nothing thrown>" when it returns normally).
inline std::string ThrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (Exception* e) {
        std::u16string text = e->GetDescription();
        if (e->GetParameters() && e->GetParameters()->Get()) text += u" | " + std::u16string(e->GetParameters()->Get());
        delete e;
        return platform::ToUtf8(text);
    }
    return "<nothing thrown>";
}

/// Writes the wave to relative (folders created) in dir.
inline void WriteWave(const bvtest::TempDir& dir, const std::string& relative, const audiotest::WaveSpec& spec) {
    bvtest::WriteBytes(dir.file(relative), audiotest::BuildWave(spec));
}

}  // namespace soundtest
