// The settings record: defaults, the registry form and order of its values,
// and the check that a language file exists.
#include "engine/core/SystemOptions.h"

#include <bit>
#include <cstdlib>
#include <string_view>

#include "platform/system/Files.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"

namespace {

using platform::KeyHandle;

// Load takes in at most 127 characters of language name from this many bytes, well inside the 512
// the field holds.
constexpr std::uint32_t kLanguageReadLimit = 255;  // bytes

// The numeric and flag settings all pass through this one 32-bit form, so the readers below have
// to undo exactly what the writers do.
void WriteDword(KeyHandle key, const char16_t* name, std::uint32_t value) {
    platform::RegSetValue(key, name, platform::kRegDword, &value, sizeof(value));
}
void WriteInt(KeyHandle key, const char16_t* name, std::int32_t value) {
    WriteDword(key, name, static_cast<std::uint32_t>(value));
}
void WriteBool(KeyHandle key, const char16_t* name, bool value) { WriteDword(key, name, value ? 1u : 0u); }
// Stores the float's bit pattern, not its rounded value: 1.0f goes out as 0x3F800000, and
// ReadFloat turns the same bits back without loss.
void WriteFloat(KeyHandle key, const char16_t* name, float value) {
    WriteDword(key, name, std::bit_cast<std::uint32_t>(value));
}

/// Reads a value of at most four bytes over the bytes of value; a missing or
/// larger value leaves value as it was.
void ReadDword(KeyHandle key, const char16_t* name, std::uint32_t& value) {
    // Starting from the current value matters for short data: one stored byte 5 over 800 (0x320)
    // gives 0x305, or 773, on a little-endian machine. The query works on this copy, so a failed
    // one cannot disturb the setting.
    std::uint32_t data = value;
    std::uint32_t size = sizeof(data);
    if (platform::RegQueryValue(key, name, nullptr, &data, &size) == platform::kRegOk) value = data;
}
void ReadInt(KeyHandle key, const char16_t* name, std::int32_t& value) {
    std::uint32_t data = static_cast<std::uint32_t>(value);
    ReadDword(key, name, data);
    value = static_cast<std::int32_t>(data);
}
// Any nonzero stored number counts as true, not just the 1 that WriteBool writes.
void ReadBool(KeyHandle key, const char16_t* name, bool& value) {
    std::uint32_t data = value ? 1u : 0u;
    ReadDword(key, name, data);
    value = data != 0;
}
void ReadFloat(KeyHandle key, const char16_t* name, float& value) {
    std::uint32_t data = std::bit_cast<std::uint32_t>(value);
    ReadDword(key, name, data);
    value = std::bit_cast<float>(data);
}

/// A language file is named by a bare file name: no folder part, no "..", not empty.
bool IsBareFileName(std::u16string_view name) {
    // The constructor leaves the language empty, so a key without a Language value is caught here
    // and CheckLanguageFile moves on to its fallbacks.
    if (name.empty()) return false;
    if (name.find(u'\\') != std::u16string_view::npos || name.find(u'/') != std::u16string_view::npos) return false;
    // Two adjacent dots are refused anywhere in the name, so "a..lang" fails as well.
    return name.find(u"..") == std::u16string_view::npos;
}

// Existence is tested by opening the file for reading; the handle is closed at once because only
// the answer is wanted. The name test comes first, so a refused name never reaches the file
// system.
bool LanguageFileExists(const char16_t* name) {
    if (!IsBareFileName(name)) return false;
    platform::FileHandle file = platform::OpenFile(name, platform::kFileRead, platform::FileDisposition::OpenExisting);
    if (!file) return false;
    platform::CloseFile(file);
    return true;
}

}  // namespace

// These values survive Load wherever an existing key lacks an entry, so they can show up in play.
// They differ from the defaults of Reset, for example 800 by 600 here against 1024 by 768 there.
SystemOptions::SystemOptions()
    : m_nScrWidth(800),
      m_nScrHeight(600),
      m_nBitDepth(32),
      m_nMusicVolumn(0),
      m_nSoundVolumn(0),
      m_bMusicOn(true),
      m_bSoundOn(true),
      m_bFirstRun(true),
      m_szLanguage{},
      m_fGameSpeed(1.0f),
      m_bAutosaved(true),
      m_nTextureDetail(0),
      m_nWorldDetail(0),
      m_nShadowDetail(0),
      m_nMeshDetail(0),
      m_bVideo(true),
      m_bSmoothImage(false),
      m_bVerbose(true),
      m_bEditorHelp(true) {}

void SystemOptions::SetLanguage(std::u16string_view name) {
    platform::CopyTruncated(m_szLanguage, kLanguageLength, name);
}

// The value names must match those in Load letter for letter, including the spelling "Volumn";
// renaming one on either side would cut it off from settings already stored.
void SystemOptions::WriteValues(KeyHandle key) const {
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
    // The text without its terminating null: twice its character count.
    const std::uint32_t languageBytes = static_cast<std::uint32_t>(2 * platform::StrLen(m_szLanguage));
    // The length is in bytes: "dan.lang" has 8 characters and is stored as 16 bytes. Load
    // therefore relies on the returned size, not on a terminator.
    platform::RegSetValue(key, u"Language", platform::kRegString, m_szLanguage, languageBytes);
    WriteBool(key, u"Video", m_bVideo);
    WriteBool(key, u"EditorHelp", m_bEditorHelp);
}

// With no key yet, Reset also writes FirstRun, which it does not set itself, so a newly
// constructed object stores true.
bool SystemOptions::Load() {
    KeyHandle key = nullptr;
    if (platform::RegOpenKey(kRegistryKey, false, key) != platform::kRegOk || !key) return Reset();

    ReadInt(key, u"ScrWidth", m_nScrWidth);
    ReadInt(key, u"ScrHeight", m_nScrHeight);
    ReadInt(key, u"BitDepth", m_nBitDepth);
    ReadInt(key, u"MusicVolumn", m_nMusicVolumn);
    ReadInt(key, u"SoundVolumn", m_nSoundVolumn);
    ReadBool(key, u"MusicOn", m_bMusicOn);
    ReadBool(key, u"SoundOn", m_bSoundOn);
    ReadBool(key, u"FirstRun", m_bFirstRun);
    ReadBool(key, u"Autosaved", m_bAutosaved);
    ReadFloat(key, u"GameSpeed", m_fGameSpeed);
    ReadBool(key, u"SmoothImage", m_bSmoothImage);
    ReadBool(key, u"Verbose", m_bVerbose);
    ReadInt(key, u"TextureDetail", m_nTextureDetail);
    ReadInt(key, u"WorldDetail", m_nWorldDetail);
    ReadInt(key, u"ShadowDetail", m_nShadowDetail);
    ReadInt(key, u"MeshDetail", m_nMeshDetail);
    {
        // At most 255 bytes; the text ends at the first null or at the end of the data.
        char16_t text[kLanguageReadLimit / 2 + 1] = {};
        // Goes in as the room available and comes back as the bytes stored. The array holds 128
        // characters, 256 bytes, so the limit fits.
        std::uint32_t size = kLanguageReadLimit;
        if (platform::RegQueryValue(key, u"Language", nullptr, text, &size) == platform::kRegOk) {
            // Halving drops an odd last byte: 17 bytes give 8 characters.
            const std::u16string_view stored(text, size / 2);
            // Without a null, find returns npos and substr keeps the whole text, so data stored
            // with or without a terminator reads the same.
            SetLanguage(stored.substr(0, stored.find(u'\0')));
        }
    }
    ReadBool(key, u"Video", m_bVideo);
    ReadBool(key, u"EditorHelp", m_bEditorHelp);

    platform::RegCloseKey(key);
    // Runs after the key is closed because it may end the process. A fallback chosen here changes
    // only memory until Save writes it.
    CheckLanguageFile();
    return true;
}

bool SystemOptions::Save() {
    KeyHandle key = nullptr;
    // A key removed while the program runs is made again with the settings in memory.
    if (platform::RegOpenKey(kRegistryKey, true, key) != platform::kRegOk || !key) {
        // Clears whatever the failed open left, so the test after creation judges only the new
        // handle.
        key = nullptr;
        if (platform::RegCreateKey(kRegistryKey, key) != platform::kRegOk || !key) return false;
    }
    WriteValues(key);
    platform::RegCloseKey(key);
    return true;
}

// Memory is filled before the registry is touched, which is why the defaults hold even when the
// result is false.
bool SystemOptions::Reset() {
    m_nScrWidth = 1024;
    m_nScrHeight = 768;
    m_nBitDepth = 32;
    m_nMusicVolumn = 100;
    m_nSoundVolumn = 100;
    m_bMusicOn = true;
    m_bSoundOn = true;
    SetLanguage(u"dan.lang");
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

    KeyHandle key = nullptr;
    if (platform::RegCreateKey(kRegistryKey, key) != platform::kRegOk || !key) return false;
    WriteValues(key);
    platform::RegCloseKey(key);
    // The values are already written, so if this falls back to "eng.lang" the registry still says
    // "dan.lang".
    CheckLanguageFile();
    return true;
}

// Each candidate is stored before it is tested, so on return the field holds the name that opened.
void SystemOptions::CheckLanguageFile() {
    if (LanguageFileExists(m_szLanguage)) return;
    SetLanguage(u"dan.lang");
    if (LanguageFileExists(m_szLanguage)) return;
    SetLanguage(u"eng.lang");
    if (LanguageFileExists(m_szLanguage)) return;

    platform::MessageBox(platform::GetActiveWindow(), u"No language file loaded. The game is not quitting.", u"Error",
                         platform::MB_OK | platform::MB_ICONERROR);
    std::exit(-1);
}
