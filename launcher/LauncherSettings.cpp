// The launcher's settings writer over the platform registry.
#include "launcher/LauncherSettings.h"

#include <bit>

#include "platform/system/Text.h"

namespace {

using platform::KeyHandle;

// Fills the settings record with defaults and writes it to the registry, either whole or as the
// Language value alone. Reset is the fallback of both LoadLanguage and SaveLanguage when the key
// cannot be opened, and because it overwrites the record, SaveLanguage sets the language aside
// first. Numbers, flags and the speed all pass through WriteDword as 32-bit values. The two
// validity checks are static, touch no record and are not called by the writing methods, so a
// caller has to apply them itself.
void WriteDword(KeyHandle key, const char16_t* name, std::uint32_t value) {
    platform::RegSetValue(key, name, platform::kRegDword, &value, sizeof(value));
}
void WriteInt(KeyHandle key, const char16_t* name, std::int32_t value) {
    WriteDword(key, name, static_cast<std::uint32_t>(value));
}
void WriteBool(KeyHandle key, const char16_t* name, bool value) { WriteDword(key, name, value ? 1u : 0u); }
void WriteFloat(KeyHandle key, const char16_t* name, float value) {
    // Stores the bit pattern, not a rounded number: 1.0f is written as 0x3F800000.
    WriteDword(key, name, std::bit_cast<std::uint32_t>(value));
}

bool IsKeySeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

CLauncherSettings::CLauncherSettings() { m_szLanguage[0] = u'\0'; }

void CLauncherSettings::SetLanguage(std::u16string_view text) {
    platform::CopyTruncated(m_szLanguage, kLanguageLength, text);
}

bool CLauncherSettings::Reset(std::u16string_view keyPath) {
    m_nScrWidth = 1024;
    m_nScrHeight = 768;
    m_nBitDepth = 32;
    m_nMusicVolumn = 70;
    m_nSoundVolumn = 100;
    m_bMusicOn = true;
    m_bSoundOn = true;
    m_bFirstRun = true;
    SetLanguage(u"eng.lang");
    m_fGameSpeed = 1.0f;
    m_bAutosaved = true;
    m_nTextureDetail = 0;
    m_nWorldDetail = 0;
    m_nShadowDetail = 0;
    m_nMeshDetail = 0;
    m_bVideo = true;
    m_bSmoothImage = true;
    m_bVerbose = true;
    m_bEditorHelp = true;

    // The fields are already at their defaults here, so a failed create still leaves the record
    // changed.
    KeyHandle key = nullptr;
    if (platform::RegCreateKey(keyPath, key) != platform::kRegOk) {
        return false;
    }
    WriteValues(key);
    platform::RegCloseKey(key);
    return true;
}

bool CLauncherSettings::LoadLanguage(std::u16string_view keyPath) {
    KeyHandle key = nullptr;
    // The open is merely a probe: the handle is closed unused, and an existing key keeps its
    // values.
    if (platform::RegOpenKey(keyPath, false, key) != platform::kRegOk) {
        return Reset(keyPath);
    }
    platform::RegCloseKey(key);
    return true;
}

bool CLauncherSettings::SaveLanguage(std::u16string_view keyPath) {
    KeyHandle key = nullptr;
    if (platform::RegOpenKey(keyPath, true, key) != platform::kRegOk) {
        // The key is created with every default; the language asked for then
        // replaces the default one.
        char16_t requested[kLanguageLength];
        // Reset puts "eng.lang" into m_szLanguage, so without this copy a request for "fra.lang"
        // would be lost.
        platform::CopyTruncated(requested, kLanguageLength, m_szLanguage);
        if (!Reset(keyPath)) {
            return false;
        }
        SetLanguage(requested);
        // Reset closed its own handle, so the key it created has to be opened again before the one
        // value is replaced.
        if (platform::RegOpenKey(keyPath, true, key) != platform::kRegOk) {
            return false;
        }
    }
    WriteLanguage(key);
    platform::RegCloseKey(key);
    return true;
}

void CLauncherSettings::WriteLanguage(KeyHandle key) const {
    const std::size_t length = platform::StrLen(m_szLanguage);
    // The size is in bytes and leaves out the terminator: "eng.lang" is 8 characters, so 16 bytes.
    platform::RegSetValue(key, u"Language", platform::kRegString, m_szLanguage,
                          static_cast<std::uint32_t>(length * sizeof(char16_t)));
}

void CLauncherSettings::WriteValues(KeyHandle key) const {
    WriteInt(key, u"ScrWidth", m_nScrWidth);
    WriteInt(key, u"ScrHeight", m_nScrHeight);
    WriteInt(key, u"BitDepth", m_nBitDepth);
    WriteInt(key, u"MusicVolumn", m_nMusicVolumn);
    WriteInt(key, u"SoundVolumn", m_nSoundVolumn);
    WriteBool(key, u"MusicOn", m_bMusicOn);
    WriteBool(key, u"SoundOn", m_bSoundOn);
    WriteBool(key, u"FirstRun", m_bFirstRun);
    WriteBool(key, u"Autosaved", m_bAutosaved);
    WriteFloat(key, u"GameSpeed", m_fGameSpeed);
    WriteBool(key, u"SmoothImage", m_bSmoothImage);
    WriteBool(key, u"Verbose", m_bVerbose);
    WriteInt(key, u"TextureDetail", m_nTextureDetail);
    WriteInt(key, u"WorldDetail", m_nWorldDetail);
    WriteInt(key, u"ShadowDetail", m_nShadowDetail);
    WriteInt(key, u"MeshDetail", m_nMeshDetail);
    WriteLanguage(key);
    WriteBool(key, u"Video", m_bVideo);
    WriteBool(key, u"EditorHelp", m_bEditorHelp);
}

bool CLauncherSettings::IsValidLanguageName(std::u16string_view name) {
    // 44 characters plus the 5 of ".lang" make 49, which leaves one of the field's 50 for the
    // terminator.
    if (name.empty() || name.size() > kMaxLanguageNameLength) {
        return false;
    }
    for (const char16_t c : name) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !digit && c != u'_' && c != u'-') {
            return false;
        }
    }
    return true;
}

bool CLauncherSettings::IsValidKeyPath(std::u16string_view keyPath) {
    if (keyPath.empty() || IsKeySeparator(keyPath.front())) {
        return false;
    }
    std::size_t start = 0;
    bool first = true;
    // With <= rather than <, a trailing separator yields one last empty component and is refused:
    // for "a\" start becomes 2, equal to the size.
    while (start <= keyPath.size()) {
        std::size_t end = start;
        while (end < keyPath.size() && !IsKeySeparator(keyPath[end])) ++end;
        const std::u16string_view component = keyPath.substr(start, end - start);
        if (component.empty() || component == u"." || component == u"..") {
            return false;
        }
        // A drive ("C:") makes the path absolute.
        if (first && component.size() >= 2 && component[1] == u':') {
            return false;
        }
        for (const char16_t c : component) {
            if (c < 0x20) return false;
        }
        first = false;
        // Steps over the separator; after the last component this is size + 1, which ends the
        // loop.
        start = end + 1;
    }
    return true;
}
