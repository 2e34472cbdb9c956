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
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/bv-fuzz-XXXXXX";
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
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return platform::FromUtf8(relativePath);
}

std::u16string WriteText(std::string_view relativePath, std::string_view text) {
    return WriteInput(relativePath, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void Remove(std::string_view relativePath) {
    Sandbox();
    std::error_code ignored;
    std::filesystem::remove(Native(relativePath), ignored);
}

}  // namespace bvfuzz
