// The program's settings record and its home under one registry key of the
// current user: display mode, volumes, smoothing, the language file, and a
// group of flags and detail levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Singleton.h"
#include "platform/system/Registry.h"

class SystemOptions : public Singleton<SystemOptions> {
public:
    /// The registry key of the settings, under the current user.
    static constexpr const char16_t* kRegistryKey = u"SOFTWARE\\BrevanaVendaro";
    /// Capacity, in characters, of the language file name.
    static constexpr std::size_t kLanguageLength = 512;

    /// Registers the object and sets the start values (800 by 600, volumes 0,
    /// empty language, smoothing off, every flag true, details 0, speed 1.0).
    SystemOptions();
    ~SystemOptions() = default;

    /// Reads the settings from the registry. When the key is missing, performs
    /// Reset and returns its result. Otherwise every stored value replaces its
    /// field (a missing or oversized value leaves the field alone), the
    /// language file is checked, and the result is true.
    bool Load();
    /// Writes every setting to the registry, creating the key (with the current
    /// values) when it is missing. False when the key can be neither opened
    /// nor created. Does not check the language file.
    bool Save();
    /// Sets every setting but FirstRun to its default (1024 by 768, volumes
    /// 100, "dan.lang", smoothing on), creates the key and writes them, then
    /// checks the language file. False (defaults kept in memory, no check)
    /// when the key cannot be created.
    bool Reset();
    /// Makes sure Language names a readable file in the current directory,
    /// falling back to "dan.lang", then "eng.lang"; a name with a folder part,
    /// "..", or nothing at all counts as missing. When none exists, shows the
    /// error message box and ends the process with exit code -1.
    void CheckLanguageFile();

    std::int32_t m_nScrWidth;
    std::int32_t m_nScrHeight;
    std::int32_t m_nBitDepth;
    std::int32_t m_nMusicVolumn;
    std::int32_t m_nSoundVolumn;
    bool m_bMusicOn;
    bool m_bSoundOn;
    bool m_bFirstRun;
    char16_t m_szLanguage[kLanguageLength];
    float m_fGameSpeed;
    bool m_bAutosaved;
    std::int32_t m_nTextureDetail;
    std::int32_t m_nWorldDetail;
    std::int32_t m_nShadowDetail;
    std::int32_t m_nMeshDetail;
    bool m_bVideo;
    bool m_bSmoothImage;
    bool m_bVerbose;
    bool m_bEditorHelp;

private:
    /// Every value, in the registry order, into an open key.
    void WriteValues(platform::KeyHandle key) const;
    /// Replaces Language with name (cut to the field).
    void SetLanguage(std::u16string_view name);
};
