// The launcher's settings writer: the nineteen values with their types, data
// and order exactly as stored (the key file's text), the writes of a language selection, the
// fall-back that still stores the language asked for, and the checks of key
// paths and language names.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/LauncherSettings.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"
#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using launchertest::QueryDword;
using launchertest::QueryString;

constexpr char16_t kKey[] = u"SOFTWARE\\BrevanaVendaro";

/// Builds the text of a key file: one line per value, "name=dword:N" or
/// name="text" (names and texts here need no quoting or escapes).
class KeyFileText {
public:
    KeyFileText& Dword(const std::string& name, std::uint32_t value) {
        m_szText += name + "=dword:" + std::to_string(value) + "\n";
        return *this;
    }
    KeyFileText& String(const std::string& name, const std::u16string& text) {
        m_szText += name + "=\"" + platform::ToUtf8(text) + "\"\n";
        return *this;
    }
    const std::string& Text() const { return m_szText; }

private:
    std::string m_szText;
};

/// The launcher's nineteen defaults in the registry order, with the given language.
std::string DefaultKeyFile(const std::u16string& language) {
    KeyFileText file;
    file.Dword("ScrWidth", 1024)
        .Dword("ScrHeight", 768)
        .Dword("BitDepth", 32)
        .Dword("MusicVolumn", 70)
        .Dword("SoundVolumn", 100)
        .Dword("MusicOn", 1)
        .Dword("SoundOn", 1)
        .Dword("FirstRun", 1)
        .Dword("Autosaved", 1)
        .Dword("GameSpeed", 0x3F800000u)
        .Dword("SmoothImage", 1)
        .Dword("Verbose", 1)
        .Dword("TextureDetail", 0)
        .Dword("WorldDetail", 0)
        .Dword("ShadowDetail", 0)
        .Dword("MeshDetail", 0)
        .String("Language", language)
        .Dword("Video", 1)
        .Dword("EditorHelp", 1);
    return file.Text();
}

std::string StoredKeyFile(const std::u16string& keyPath) {
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(platform::RegistryFileFor(keyPath));
    return std::string(bytes.begin(), bytes.end());
}

/// The sequence of one language selection (as the launcher runs it).
bool SelectionWrites(const std::u16string& keyPath, const std::u16string& languageFile) {
    CLauncherSettings settings;
    settings.LoadLanguage(keyPath);
    settings.SetLanguage(languageFile);
    return settings.SaveLanguage(keyPath);
}

TEST(LauncherSettings, ResetWritesTheNineteenDefaultsInOrder) {
    bvtest::TempDir dir;
    CLauncherSettings settings;
    EXPECT_EQ(settings.m_szLanguage[0], u'\0');
    ASSERT_TRUE(settings.Reset(kKey));
    EXPECT_EQ(StoredKeyFile(kKey), DefaultKeyFile(u"eng.lang"));
    EXPECT_EQ(settings.m_nMusicVolumn, 70);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.m_fGameSpeed), 0x3F800000u);
}

TEST(LauncherSettings, FirstSelectionCreatesTheKeyThenWritesTheLanguage) {
    bvtest::TempDir dir;
    ASSERT_TRUE(SelectionWrites(kKey, u"dan.lang"));
    // The value keeps its place in the order; only its text changes.
    EXPECT_EQ(StoredKeyFile(kKey), DefaultKeyFile(u"dan.lang"));
}

TEST(LauncherSettings, ExistingKeyGetsOnlyTheLanguage) {
    bvtest::TempDir dir;
    platform::KeyHandle key = nullptr;
    ASSERT_EQ(platform::RegCreateKey(kKey, key), platform::kRegOk);
    const std::uint32_t forty = 40;
    platform::RegSetValue(key, u"MusicVolumn", platform::kRegDword, &forty, 4);
    platform::RegSetValue(key, u"Language", platform::kRegString, u"dan.lang", 16);
    platform::RegCloseKey(key);

    ASSERT_TRUE(SelectionWrites(kKey, u"eng.lang"));
    EXPECT_EQ(StoredKeyFile(kKey), KeyFileText().Dword("MusicVolumn", 40).String("Language", u"eng.lang").Text());
    // Twice the same choice writes the same value again.
    ASSERT_TRUE(SelectionWrites(kKey, u"eng.lang"));
    EXPECT_EQ(QueryString(kKey, u"Language"), u"eng.lang");
    EXPECT_EQ(QueryDword(kKey, u"MusicVolumn"), 40u);
}

TEST(LauncherSettings, SaveLanguageFallBackStoresTheLanguageAskedFor) {
    bvtest::TempDir dir;
    CLauncherSettings settings;
    settings.SetLanguage(u"dan.lang");
    // No key yet: SaveLanguage creates it with every default, then writes
    // the language it was asked to store, not the default "eng.lang".
    ASSERT_TRUE(settings.SaveLanguage(kKey));
    EXPECT_EQ(StoredKeyFile(kKey), DefaultKeyFile(u"dan.lang"));
    EXPECT_EQ(std::u16string(settings.m_szLanguage), u"dan.lang");
    EXPECT_EQ(settings.m_nMusicVolumn, 70);
}

TEST(LauncherSettings, KeyThatCannotBeCreatedWritesNothing) {
    bvtest::TempDir dir;
    CLauncherSettings settings;
    settings.SetLanguage(u"eng.lang");
    EXPECT_FALSE(settings.Reset(u"..\\outside"));
    EXPECT_FALSE(settings.LoadLanguage(u"\\absolute"));
    EXPECT_FALSE(settings.SaveLanguage(u""));
}

TEST(LauncherSettings, LongestNameFitsTheFieldAndTheGamesLimit) {
    bvtest::TempDir dir;
    const std::u16string name(CLauncherSettings::kMaxLanguageNameLength, u'n');
    ASSERT_TRUE(CLauncherSettings::IsValidLanguageName(name));
    EXPECT_FALSE(CLauncherSettings::IsValidLanguageName(name + u"n"));
    ASSERT_TRUE(SelectionWrites(kKey, name + u".lang"));
    const launchertest::StoredValue value = launchertest::QueryValue(kKey, u"Language");
    EXPECT_EQ(value.type, platform::kRegString);
    EXPECT_EQ(value.data.size(), 98u);  // 49 characters, no terminator
    EXPECT_EQ(QueryString(kKey, u"Language"), name + u".lang");
}

TEST(LauncherSettings, SetLanguageIsCutToTheField) {
    CLauncherSettings settings;
    settings.SetLanguage(std::u16string(80, u'x'));
    EXPECT_EQ(platform::StrLen(settings.m_szLanguage), CLauncherSettings::kLanguageLength - 1);
}

struct NameCase {
    const char16_t* name;
    bool valid;
};

TEST(LauncherSettings, LanguageNamesThatMayBecomeFileNames) {
    const NameCase cases[] = {
        {u"eng", true},       {u"Dan", true},       {u"pt-BR", true},     {u"my_lang2", true},
        {u"", false},         {u"../eng", false},   {u"a/b", false},      {u"a\\b", false},
        {u"eng lang", false}, {u"eng.x", false},    {u"\u00E6bl", false}, {u"-", true},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(CLauncherSettings::IsValidLanguageName(c.name), c.valid) << platform::ToUtf8(c.name);
    }
}

TEST(LauncherSettings, KeyPathsMustBeRelativeKeys) {
    const NameCase cases[] = {
        {u"SOFTWARE\\BrevanaVendaro", true},
        {u"SOFTWARE/BrevanaVendaro", true},
        {u"Software", true},
        {u"", false},
        {u"\\SOFTWARE\\X", false},
        {u"/SOFTWARE/X", false},
        {u"SOFTWARE\\..\\X", false},
        {u"..", false},
        {u"SOFTWARE\\.\\X", false},
        {u"SOFTWARE\\\\X", false},
        {u"SOFTWARE\\X\\", false},
        {u"C:\\SOFTWARE", false},
        {u"SOFTWARE\\X\ty", false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(CLauncherSettings::IsValidKeyPath(c.name), c.valid) << platform::ToUtf8(c.name);
    }
}

}  // namespace
