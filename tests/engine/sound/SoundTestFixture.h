// Helpers for the engine's sound tests: the text of a thrown engine
// exception, and WAV files written into the test's folder.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Exception.h"
#include "platform/system/Text.h"
#include "tests/platform/audio/AudioTestFixture.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestSupport.h"

namespace soundtest {

using bvtest::ThrownText;

/// Writes the wave to relative (folders created) in dir.
inline void WriteWave(const bvtest::TempDir& dir, const std::string& relative, const audiotest::WaveSpec& spec) {
    bvtest::WriteBytes(dir.file(relative), audiotest::BuildWave(spec));
}

}  // namespace soundtest
