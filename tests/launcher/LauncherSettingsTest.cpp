// The launcher's settings writer: the nineteen values with their types, bytes
// and order exactly as stored, the writes of a language selection, the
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

/// Builds the bytes of a key file: the store's magic, the value count and
/// each value (name length, UTF-16 name, type, size, data).
class KeyFileBytes {
public:
    KeyFileBytes& Dword(const std::u16string& name, std::uint32_t value) {
        std::vector<std::uint8_t> data;
        Put(data, value);
        return Value(name, platform::kRegDword, data);
    }
    KeyFileBytes& String(const std::u16string& name, const std::u16string& text) {
        std::vector<std::uint8_t> data;
        for (char16_t c : text) {
            data.push_back(static_cast<std::uint8_t>(c & 0xFF));
            data.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        return Value(name, platform::kRegString, data);
    }
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = {'B', 'V', 'R', 'K'};
        Put(out, m_nCount);
        out.insert(out.end(), m_Body.begin(), m_Body.end());
        return out;
    }

private:
    static void Put(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    KeyFileBytes& Value(const std::u16string& name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
        Put(m_Body, static_cast<std::uint32_t>(name.size()));
        for (char16_t c : name) {
            m_Body.push_back(static_cast<std::uint8_t>(c & 0xFF));
            m_Body.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        Put(m_Body, type);
        Put(m_Body, static_cast<std::uint32_t>(data.size()));
        m_Body.insert(m_Body.end(), data.begin(), data.end());
        ++m_nCount;
        return *this;
    }

    std::uint32_t m_nCount = 0;
    std::vector<std::uint8_t> m_Body;
};

/// The launcher's nineteen defaults in the registry order, with the given language.
std::vector<std::uint8_t> DefaultKeyFile(const std::u16string& language) {
    KeyFileBytes file;
    file.Dword(u"ScrWidth", 1024)
        .Dword(u"ScrHeight", 768)
        .Dword(u"BitDepth", 32)
        .Dword(u"MusicVolumn", 70)
        .Dword(u"SoundVolumn", 100)
        .Dword(u"MusicOn", 1)
        .Dword(u"SoundOn", 1)
        .Dword(u"FirstRun", 1)
        .Dword(u"Autosaved", 1)
        .Dword(u"GameSpeed", 0x3F800000u)
        .Dword(u"SmoothImage", 1)
        .Dword(u"Verbose", 1)
        .Dword(u"TextureDetail", 0)
        .Dword(u"WorldDetail", 0)
        .Dword(u"ShadowDetail", 0)
        .Dword(u"MeshDetail", 0)
        .String(u"Language", language)
        .Dword(u"Video", 1)
        .Dword(u"EditorHelp", 1);
    return file.Bytes();
}

std::vector<std::uint8_t> StoredKeyFile(const std::u16string& keyPath) {
    return bvtest::ReadBytes(platform::RegistryFileFor(keyPath));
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
    EXPECT_EQ(StoredKeyFile(kKey), KeyFileBytes().Dword(u"MusicVolumn", 40).String(u"Language", u"eng.lang").Bytes());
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
