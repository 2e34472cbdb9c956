// What every fuzz target shares: a private folder that stands for the
// program's folder (and the user's data and configuration folders), the
// writing of one input there as the file a loader reads, and the running of a
// loader that may refuse the input with the engine's exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Exception.h"
#include "platform/window/Window.h"

namespace bvfuzz {

/// Makes, on the first call, a private folder, points HOME, XDG_DATA_HOME and
/// XDG_CONFIG_HOME into it, selects the headless video and audio drivers, and
/// makes it the current directory (the program folder the loaders read
/// from). Returns its native path. The folder is removed when the process ends.
const std::string& Sandbox();

/// Writes the input, byte for byte, to relativePath ('/' or '\' separated)
/// inside the sandbox, making the folders it names. Returns the path as the
/// program names it (relative, UTF-16).
std::u16string WriteInput(std::string_view relativePath, const std::uint8_t* data, std::size_t size);
/// Writes a text (UTF-8 bytes as they stand) the same way, for the files a
/// target needs beside its input.
std::u16string WriteText(std::string_view relativePath, std::string_view text);
/// Removes a file of the sandbox (nothing when it is missing).
void Remove(std::string_view relativePath);
/// Writes a 2 by 2 white BMP to relativePath (the image decoders read it
/// whatever its name says): the fixed picture a target's content names.
void WriteSmallPicture(std::string_view relativePath);

/// Registers the window class className (the default window procedure) and
/// makes a visible pop-up window of it, width by height, for a renderer, a
/// sound device or the launcher's panel to work on.
platform::WindowHandle MakeWindow(const char16_t* className, int width, int height);

/// Runs f. The engine's exception is a clear refusal of a damaged file and is
/// swallowed (freed); anything else (another exception, a crash, a sanitizer
/// report) goes on to the fuzzer as a finding.
template <class F>
void RunLoader(F&& f) {
    try {
        f();
    } catch (Exception* e) {
        delete e;
    }
}

}  // namespace bvfuzz
