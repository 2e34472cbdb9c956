// The settings key's file as the game reads it at start-up (SystemOptions
// Load, with its language-file check), then saved and loaded again: the
// second load must give the very settings the first one gave.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/SystemOptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"

namespace {

/// Every field of the settings, the float by its bits.
std::u16string Snapshot(const SystemOptions& o) {
    std::u16string s;
    for (const std::int32_t n : {o.m_nScrWidth, o.m_nScrHeight, o.m_nBitDepth, o.m_nMusicVolumn, o.m_nSoundVolumn,
                                 o.m_nTextureDetail, o.m_nWorldDetail, o.m_nShadowDetail, o.m_nMeshDetail,
                                 static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(o.m_fGameSpeed))}) {
        s += static_cast<char16_t>(static_cast<std::uint32_t>(n) & 0xFFFF);
        s += static_cast<char16_t>(static_cast<std::uint32_t>(n) >> 16);
    }
    for (const bool b : {o.m_bMusicOn, o.m_bSoundOn, o.m_bFirstRun, o.m_bAutosaved, o.m_bVideo, o.m_bSmoothImage,
                         o.m_bVerbose, o.m_bEditorHelp})
        s += b ? u'1' : u'0';
    s += o.m_szLanguage;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bvfuzz::Sandbox();
    // The fall-back language files, so the check never ends the process.
    static const bool languages = [] {
        bvfuzz::WriteText("dan.lang", "\xFF\xFE");
        bvfuzz::WriteText("eng.lang", "\xFF\xFE");
        return true;
    }();
    static_cast<void>(languages);
    bvfuzz::WriteInput(platform::RegistryFileFor(SystemOptions::kRegistryKey), data, size);

    std::u16string first;
    bvfuzz::RunLoader([&] {
        SystemOptions options;
        if (!options.Load()) return;
        first = Snapshot(options);
        if (!options.Save()) __builtin_trap();
    });
    if (first.empty()) return 0;
    bvfuzz::RunLoader([&] {
        SystemOptions options;
        options.Load();
        if (Snapshot(options) != first) __builtin_trap();
    });
    return 0;
}
