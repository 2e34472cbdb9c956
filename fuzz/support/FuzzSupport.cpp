/*
 * Gives a fuzz target a throwaway folder to work in and the helpers that fill it. Sandbox makes
 * the folder on its first call and moves the process into it, so the file helpers can open plain
 * relative paths; they call Sandbox before touching the disk. Text and picture writing both go
 * through WriteInput, where a failed open or short write aborts the process.
 */
#include "fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "platform/system/Text.h"

namespace bvfuzz {
namespace {

std::string MakeSandbox() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, because HOME and the removal at exit use this path after
    // chdir has changed the current directory.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/bv-fuzz-XXXXXX";
    // mkdtemp fills in the six X characters in place, so pattern holds the real folder name from
    // here on.
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    const std::string home = pattern + "/home";
    std::filesystem::create_directories(home + "/data");
    std::filesystem::create_directories(home + "/config");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string program = pattern + "/program";
    std::filesystem::create_directories(program);
    if (::chdir(program.c_str()) != 0) {
        std::perror("chdir");
        std::abort();
    }
    return pattern;
}

// Removes the sandbox at exit (libFuzzer and the replay both end through exit).
struct SandboxHolder {
    std::string path = MakeSandbox();
    ~SandboxHolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string Native(std::string_view relativePath) {
    std::string path(relativePath);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

}  // namespace

const std::string& Sandbox() {
    // Built once, on first use; an abort or trap skips the destructor and leaves the folder on
    // disk.
    static SandboxHolder holder;
    return holder.path;
}

std::u16string WriteInput(std::string_view relativePath, const std::uint8_t* data, std::size_t size) {
    Sandbox();
    const std::filesystem::path path = Native(relativePath);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    // Opening with "wb" has already emptied the file, so no tail of a longer earlier input
    // remains, and size 0 leaves an empty file without touching data.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return platform::FromUtf8(relativePath);
}

std::u16string WriteText(std::string_view relativePath, std::string_view text) {
    return WriteInput(relativePath, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void WriteSmallPicture(std::string_view relativePath) {
    // The sizes must agree: 54 header bytes plus two rows of 8 (2 pixels of 3 bytes, 2 of padding)
    // make 70.
    const std::uint8_t bmp[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,              // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,            // info header
        0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        255, 255, 255, 255, 255, 255, 0, 0,                          // two rows, padded to 8 bytes
        255, 255, 255, 255, 255, 255, 0, 0,
    };
    WriteInput(relativePath, bmp, sizeof bmp);
}

namespace {

std::intptr_t DefaultWindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

platform::WindowHandle MakeWindow(const char16_t* className, int width, int height) {
    Sandbox();
    platform::RegisterWindowClass(platform::WindowClass{0, &DefaultWindowProc, 0, className});
    return platform::CreateWindow(className, u"fuzz", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, width,
                                  height);
}

void Remove(std::string_view relativePath) {
    // Without this, a first call would delete relative to the folder the process started in.
    Sandbox();
    std::error_code ignored;
    std::filesystem::remove(Native(relativePath), ignored);
}

}  // namespace bvfuzz
