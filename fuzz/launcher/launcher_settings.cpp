// The settings key file of any bytes, as the launcher finds it when it
// records the chosen language: the settings make sure the key exists and
// write the language into it (the file is read, then rewritten).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/launcher/FuzzLauncherSupport.h"
#include "launcher/LauncherSettings.h"
#include "platform/system/Registry.h"

namespace {

constexpr char16_t kKeyPath[] = u"SOFTWARE\\BrevanaVendaro";

/// Writes the input as the key's file (the registry's own place for it).
void WriteKeyFile(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = platform::RegistryFileFor(kKeyPath);
    std::filesystem::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::StartLauncherSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteKeyFile(data, size);
    bvfuzz::RunLoader([&] {
        CLauncherSettings settings;
        settings.LoadLanguage(kKeyPath);
        settings.SetLanguage(u"dan.lang");
        settings.SaveLanguage(kKeyPath);
    });
    bvfuzz::ClearSettings();
    return 0;
}
