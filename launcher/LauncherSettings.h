// The launcher's copy of the game's settings record: the same nineteen
// registry values with the same names, types and order, the launcher's own
// defaults, and a language file name of at most 49 characters. It makes sure
// the settings key exists and records the chosen language there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/Registry.h"

class CLauncherSettings {
public:
    /// Capacity of the language file name, terminator included.
    static constexpr std::size_t kLanguageLength = 50;
    /// Longest language name: with ".lang" added it still fits the field.
    static constexpr std::size_t kMaxLanguageNameLength = 44;

    /// Empties Language; the other fields receive their values in Reset.
    CLauncherSettings();

    /// Sets every field to the launcher's default (1024 by 768, 32 bits, music
    /// 70, sound 100, "eng.lang", every flag true, details 0, speed 1.0),
    /// creates or opens the key and writes all nineteen values in the registry
    /// order. False, with nothing written, when the key cannot be created.
    bool Reset(std::u16string_view keyPath);
    /// Makes sure the key exists: when it cannot be opened, performs Reset and
    /// returns its result. The stored language is not read.
    bool LoadLanguage(std::u16string_view keyPath);
    /// Writes Language into the key. When the key cannot be opened, performs
    /// Reset and then writes the Language this record held before the Reset,
    /// so the requested language is stored, not the default. False when the
    /// key can be neither opened nor created.
    bool SaveLanguage(std::u16string_view keyPath);

    /// Replaces Language with text (cut to the field).
    void SetLanguage(std::u16string_view text);
    /// True for a language name that may become a file name: 1 to 44
    /// characters, each an ASCII letter, a digit, '_' or '-'.
    static bool IsValidLanguageName(std::u16string_view name);
    /// True for a key path that names a key below the current user: not
    /// empty, not starting with a separator or a drive, and without empty, "."
    /// or ".." components ('\' and '/' both separate).
    static bool IsValidKeyPath(std::u16string_view keyPath);

    std::int32_t m_nScrWidth = 0;
    std::int32_t m_nScrHeight = 0;
    std::int32_t m_nBitDepth = 0;
    std::int32_t m_nMusicVolumn = 0;
    std::int32_t m_nSoundVolumn = 0;
    bool m_bMusicOn = false;
    bool m_bSoundOn = false;
    bool m_bFirstRun = false;
    char16_t m_szLanguage[kLanguageLength];
    float m_fGameSpeed = 0.0f;
    bool m_bAutosaved = false;
    std::int32_t m_nTextureDetail = 0;
    std::int32_t m_nWorldDetail = 0;
    std::int32_t m_nShadowDetail = 0;
    std::int32_t m_nMeshDetail = 0;
    bool m_bVideo = false;
    bool m_bSmoothImage = false;
    bool m_bVerbose = false;
    bool m_bEditorHelp = false;

private:
    /// Every value, in the registry order, into an open key.
    void WriteValues(platform::KeyHandle key) const;
    /// The Language value alone.
    void WriteLanguage(platform::KeyHandle key) const;
};
