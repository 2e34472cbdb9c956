// What the two key-file targets share: the input written as the settings
// key's file, every value asked for as the game and the launcher ask (the
// size first, then the data), one value set, and the check that setting it
// kept every other value as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"

namespace bvfuzz {

inline constexpr std::u16string_view kSettingsKey = u"SOFTWARE\\BrevanaVendaro";

struct StoredValue {
    std::int32_t rc = 0;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const StoredValue&) const = default;
};

inline StoredValue QueryStored(platform::KeyHandle key, std::u16string_view name) {
    StoredValue v;
    std::uint32_t size = 0;
    v.rc = platform::RegQueryValue(key, name, &v.type, nullptr, &size);
    if (v.rc != platform::kRegOk) return v;
    v.data.resize(size);
    std::uint32_t got = size;
    v.rc = platform::RegQueryValue(key, name, nullptr, v.data.data(), &got);
    if (v.rc == platform::kRegOk && got != size) __builtin_trap();  // the size asked for first must hold
    return v;
}

/// The settings' names and the names at the start of the input's first
/// sixteen value-like lines (all before an '=', quotes and blanks dropped), so
/// that hand-written names are asked for too; few enough to keep each input quick.
inline std::vector<std::u16string> CandidateNames(std::string_view text) {
    std::vector<std::u16string> names;
    for (const char16_t* n : {u"ScrWidth", u"ScrHeight", u"BitDepth", u"MusicVolumn", u"SoundVolumn", u"MusicOn",
                              u"SoundOn", u"FirstRun", u"Autosaved", u"GameSpeed", u"SmoothImage", u"Verbose",
                              u"TextureDetail", u"WorldDetail", u"ShadowDetail", u"MeshDetail", u"Language",
                              u"Video", u"EditorHelp", u""})
        names.emplace_back(n);
    while (!text.empty() && names.size() < 36) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        line = line.substr(0, eq);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '"')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '"')) line.remove_suffix(1);
        names.push_back(platform::FromUtf8(line));
    }
    return names;
}

/// Writes the input as the settings key's file, then reads, sets and reads again.
inline void WalkKeyFile(const std::uint8_t* data, std::size_t size, const std::vector<std::u16string>& names) {
    Sandbox();
    const std::string file = platform::RegistryFileFor(kSettingsKey);
    WriteInput(file, data, size);

    platform::KeyHandle key = nullptr;
    if (platform::RegOpenKey(kSettingsKey, true, key) != platform::kRegOk || !key) __builtin_trap();
    std::vector<StoredValue> before;
    for (const std::u16string& name : names) before.push_back(QueryStored(key, name));

    // A change rewrites the file; every other value must read as before.
    constexpr std::u16string_view kMark = u"FuzzMark";
    const std::uint32_t mark = 7;
    const std::int32_t rc = platform::RegSetValue(key, kMark, platform::kRegDword, &mark, sizeof(mark));
    if (rc == platform::kRegOk) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (platform::EqualsNoCase(names[i], kMark)) continue;
            if (!(QueryStored(key, names[i]) == before[i])) __builtin_trap();
        }
        if (QueryStored(key, kMark).data != std::vector<std::uint8_t>{7, 0, 0, 0}) __builtin_trap();
    }
    platform::RegCloseKey(key);
}

}  // namespace bvfuzz
