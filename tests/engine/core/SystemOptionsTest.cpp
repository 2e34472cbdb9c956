// The settings record over the registry: first start, the stored form and
// order of every value, the Language value's size rules and fall-backs,
// Save after the key was removed, Reset, and the end of the process when no
// language file exists.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/SystemOptions.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::KeyHandle;

// The helpers and tests below reach the registry through this one path. Values stored here are the
// ones Load picks up, so it has to be the same key SystemOptions uses.
const char16_t* const kKey = u"SOFTWARE\\BrevanaVendaro";

// One registry value as raw bytes. Comparing type and bytes, not a converted number, also catches
// a wrong width, a wrong type or an added terminating null.
struct StoredValue {
    std::u16string name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

/// The values of the settings key in their stored order, through the
/// registry's own value queries for type and data (the order from its text
/// file, one "name=..." line per value).
std::vector<StoredValue> StoredValues() {
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(platform::RegistryFileFor(kKey));
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::u16string> names;
    // Splits the text at line feeds. A last line without one runs to the end of the text, and then
    // at becomes size + 1, which ends the loop.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // The name is the text before the first '='. Lines without one, such as blank lines, name
        // no value and are skipped.
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            names.push_back(platform::FromUtf8(line.substr(0, eq)));
        at = end + 1;
    }
    std::vector<StoredValue> values;
    KeyHandle key = nullptr;
    // A key that cannot be opened gives an empty list, so callers assert the size before they
    // index into the result.
    if (platform::RegOpenKey(kKey, false, key) != platform::kRegOk) return values;
    for (const std::u16string& name : names) {
        StoredValue value{name, 0, {}};
        std::uint32_t size = 0;
        // Two queries per value: the first passes no buffer and fetches the type and the byte
        // count, the second fills a buffer of exactly that size. The size variable carries the
        // count from one to the other.
        platform::RegQueryValue(key, name, &value.type, nullptr, &size);
        value.data.resize(size);
        platform::RegQueryValue(key, name, nullptr, value.data.data(), &size);
        values.push_back(value);
    }
    platform::RegCloseKey(key);
    return values;
}

// Lowest byte first, as a number is stored: 1024 is 0x400 and gives 00 04 00 00.
std::vector<std::uint8_t> Dword(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

// Two bytes per unit, low byte first, with no null added: "eng" gives 65 00 6E 00 67 00. Tests
// that want a terminator append it themselves.
std::vector<std::uint8_t> Utf16(const std::u16string& text) {
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// Plants a value without going through SystemOptions, creating the key if needed. The ASSERT
// leaves only this helper, not the calling test, and it requires the void return type.
void StoreRaw(const std::u16string& name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
    KeyHandle key = nullptr;
    ASSERT_EQ(platform::RegCreateKey(kKey, key), platform::kRegOk);
    platform::RegSetValue(key, name, type, data.data(), static_cast<std::uint32_t>(data.size()));
    platform::RegCloseKey(key);
}
void StoreDword(const std::u16string& name, std::uint32_t v) { StoreRaw(name, platform::kRegDword, Dword(v)); }
void StoreText(const std::u16string& name, const std::u16string& text) {
    StoreRaw(name, platform::kRegString, Utf16(text));
}

/// A temporary program folder (the current directory) with its own registry.
class Settings : public ::testing::Test {
protected:
    // The tests depend on the file's name and presence. Its content is just one small entry in
    // UTF-16 with a byte-order mark.
    void WriteLanguage(const std::string& name) { bvtest::WriteBytes(dir.file(name), bvtest::Utf16Le("1 \"x\"", true)); }
    // Copies up to the first null, so that comparisons look at the text and not at the address of
    // the array.
    std::u16string Language() const { return m_options.m_szLanguage; }

    // Declared before the options on purpose: members are built in order and destroyed in reverse,
    // so the folder and its registry exist for the whole life of m_options.
    bvtest::TempDir dir;
    SystemOptions m_options;
};

// Load has not run here, so these are the bare constructor values. They differ from the
// first-start defaults: 800 x 600 and volume 0 here, 1024 x 768 and volume 100 there.
TEST_F(Settings, ConstructorValues) {
    EXPECT_EQ(Singleton<SystemOptions>::Instance(), &m_options);
    EXPECT_EQ(m_options.m_nScrWidth, 800);
    EXPECT_EQ(m_options.m_nScrHeight, 600);
    EXPECT_EQ(m_options.m_nBitDepth, 32);
    EXPECT_EQ(m_options.m_nMusicVolumn, 0);
    EXPECT_EQ(m_options.m_nSoundVolumn, 0);
    EXPECT_TRUE(m_options.m_bMusicOn);
    EXPECT_TRUE(m_options.m_bSoundOn);
    EXPECT_TRUE(m_options.m_bFirstRun);
    EXPECT_EQ(Language(), u"");
    EXPECT_EQ(m_options.m_fGameSpeed, 1.0f);
    EXPECT_TRUE(m_options.m_bAutosaved);
    EXPECT_EQ(m_options.m_nTextureDetail, 0);
    EXPECT_EQ(m_options.m_nWorldDetail, 0);
    EXPECT_EQ(m_options.m_nShadowDetail, 0);
    EXPECT_EQ(m_options.m_nMeshDetail, 0);
    EXPECT_TRUE(m_options.m_bVideo);
    EXPECT_FALSE(m_options.m_bSmoothImage);
    EXPECT_TRUE(m_options.m_bVerbose);
    EXPECT_TRUE(m_options.m_bEditorHelp);
}

// The exception is thrown as a pointer, so the handler must delete it. The failed construction
// must also leave the first object registered as the instance.
TEST_F(Settings, SecondSettingsObjectFails) {
    try {
        SystemOptions second;
        FAIL() << "no exception";
    } catch (Exception* e) {
        delete e;
    }
    EXPECT_EQ(Singleton<SystemOptions>::Instance(), &m_options);
}

TEST_F(Settings, FirstStartCreatesTheKeyWithDefaultsInOrder) {
    WriteLanguage("dan.lang");
    EXPECT_TRUE(m_options.Load());

    // The order is part of the check, and later tests index into it: 0 ScrWidth, 1 ScrHeight, 3
    // MusicVolumn, 4 SoundVolumn, 7 FirstRun, 10 SmoothImage, 16 Language. A value added in the
    // middle shifts those numbers.
    const std::vector<StoredValue> expected = {
        {u"ScrWidth", platform::kRegDword, Dword(1024)},
        {u"ScrHeight", platform::kRegDword, Dword(768)},
        {u"BitDepth", platform::kRegDword, Dword(32)},
        {u"MusicVolumn", platform::kRegDword, Dword(100)},
        {u"SoundVolumn", platform::kRegDword, Dword(100)},
        {u"MusicOn", platform::kRegDword, Dword(1)},
        {u"SoundOn", platform::kRegDword, Dword(1)},
        {u"FirstRun", platform::kRegDword, Dword(1)},
        {u"Autosaved", platform::kRegDword, Dword(1)},
        {u"GameSpeed", platform::kRegDword, Dword(0x3F800000)},
        {u"SmoothImage", platform::kRegDword, Dword(1)},
        {u"Verbose", platform::kRegDword, Dword(1)},
        {u"TextureDetail", platform::kRegDword, Dword(0)},
        {u"WorldDetail", platform::kRegDword, Dword(0)},
        {u"ShadowDetail", platform::kRegDword, Dword(0)},
        {u"MeshDetail", platform::kRegDword, Dword(0)},
        {u"Language", platform::kRegString, Utf16(u"dan.lang")},  // 16 bytes, no terminating null
        {u"Video", platform::kRegDword, Dword(1)},
        {u"EditorHelp", platform::kRegDword, Dword(1)},
    };
    const std::vector<StoredValue> stored = StoredValues();
    // Must be an ASSERT: with fewer stored values the loop below would read past the end.
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(platform::ToUtf8(stored[i].name), platform::ToUtf8(expected[i].name)) << i;
        EXPECT_EQ(stored[i].type, expected[i].type) << platform::ToUtf8(expected[i].name);
        EXPECT_EQ(stored[i].data, expected[i].data) << platform::ToUtf8(expected[i].name);
    }
    EXPECT_EQ(m_options.m_nScrWidth, 1024);
    EXPECT_EQ(m_options.m_nScrHeight, 768);
    EXPECT_EQ(m_options.m_nMusicVolumn, 100);
    EXPECT_TRUE(m_options.m_bSmoothImage);
    EXPECT_EQ(Language(), u"dan.lang");
}

TEST_F(Settings, LoadReadsEveryStoredValue) {
    WriteLanguage("eng.lang");
    const struct {
        const char16_t* name;
        std::uint32_t value;
    } values[] = {{u"ScrWidth", 1280},  {u"ScrHeight", 800},     {u"BitDepth", 16},     {u"MusicVolumn", 35},
                  {u"SoundVolumn", 70}, {u"MusicOn", 0},         {u"SoundOn", 7},       {u"FirstRun", 0},
                  {u"Autosaved", 0},    {u"GameSpeed", 0x40000000}, {u"SmoothImage", 2}, {u"Verbose", 0},
                  {u"TextureDetail", 1}, {u"WorldDetail", 2},     {u"ShadowDetail", 3}, {u"MeshDetail", 0xFFFFFFFF},
                  {u"Video", 0},        {u"EditorHelp", 0}};
    // Apart from SoundOn, each number gives a field value different from the constructor's, so a
    // field that Load forgets shows up. SoundOn is 7 to show that a flag need not be exactly 1.
    for (const auto& v : values) StoreDword(v.name, v.value);
    StoreText(u"Language", u"eng.lang");

    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(m_options.m_nScrWidth, 1280);
    EXPECT_EQ(m_options.m_nScrHeight, 800);
    EXPECT_EQ(m_options.m_nBitDepth, 16);
    EXPECT_EQ(m_options.m_nMusicVolumn, 35);
    EXPECT_EQ(m_options.m_nSoundVolumn, 70);
    EXPECT_FALSE(m_options.m_bMusicOn);
    EXPECT_TRUE(m_options.m_bSoundOn);  // any non-zero number
    EXPECT_FALSE(m_options.m_bFirstRun);
    EXPECT_FALSE(m_options.m_bAutosaved);
    // The stored number is the bit pattern of the float: 0x40000000 is 2.0f. Converting it as an
    // integer would give 1073741824.
    EXPECT_EQ(m_options.m_fGameSpeed, 2.0f);
    EXPECT_TRUE(m_options.m_bSmoothImage);
    EXPECT_FALSE(m_options.m_bVerbose);
    EXPECT_EQ(m_options.m_nTextureDetail, 1);
    EXPECT_EQ(m_options.m_nWorldDetail, 2);
    EXPECT_EQ(m_options.m_nShadowDetail, 3);
    // The unsigned 0xFFFFFFFF comes back as a signed field, hence -1.
    EXPECT_EQ(m_options.m_nMeshDetail, -1);
    EXPECT_FALSE(m_options.m_bVideo);
    EXPECT_FALSE(m_options.m_bEditorHelp);
    EXPECT_EQ(Language(), u"eng.lang");
}

TEST_F(Settings, GameSpeedStoredAsTheNumber1065353216IsOne) {
    WriteLanguage("dan.lang");
    StoreDword(u"GameSpeed", 1065353216u);
    // The constructor already sets 1.0f, so the field is cleared first. Otherwise the test would
    // pass even if the value were not read.
    m_options.m_fGameSpeed = 0.0f;
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(m_options.m_fGameSpeed, 1.0f);
}

TEST_F(Settings, MissingOrOversizedValuesLeaveTheirFields) {
    WriteLanguage("dan.lang");
    StoreDword(u"ScrWidth", 1024);
    StoreRaw(u"ScrHeight", platform::kRegBinary, std::vector<std::uint8_t>(8, 1));  // too large
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(m_options.m_nScrWidth, 1024);
    // Eight bytes do not fit a four-byte number, and nothing of them is kept. Taking the first
    // four would have given 0x01010101, which is 16843009.
    EXPECT_EQ(m_options.m_nScrHeight, 600);
    // Still the constructor's 0, not the first-start 100: defaults are not filled in for values
    // missing from a key that exists.
    EXPECT_EQ(m_options.m_nMusicVolumn, 0);
    EXPECT_TRUE(m_options.m_bVerbose);
    EXPECT_EQ(Language(), u"dan.lang");  // empty, so the fall-back
    // Loading changes nothing in the registry.
    EXPECT_EQ(StoredValues().size(), 2u);
}

TEST_F(Settings, LanguageWithOrWithoutTerminatingNullReadsTheSame) {
    WriteLanguage("eng.lang");
    // With the first fall-back present too, a misread name would end as dan.lang and fail the
    // check.
    WriteLanguage("dan.lang");
    for (bool withNull : {false, true}) {
        std::vector<std::uint8_t> data = Utf16(u"eng.lang");
        if (withNull) data.insert(data.end(), {0, 0});
        StoreRaw(u"Language", platform::kRegString, data);
        // Longer old text exposes a missing terminator: eight units written over it without a null
        // would read "eng.langg.longer.lang".
        platform::CopyTruncated(m_options.m_szLanguage, SystemOptions::kLanguageLength, u"something.longer.lang");
        EXPECT_TRUE(m_options.Load());
        EXPECT_EQ(Language(), u"eng.lang") << withNull;
    }
}

TEST_F(Settings, LanguageEndsAtFirstNullInsideTheData) {
    WriteLanguage("eng.lang");
    std::vector<std::uint8_t> data = Utf16(u"eng.lang");
    // Adds two units, a null and an 'x'. The text must stop at the null even though the stored
    // size goes further.
    data.insert(data.end(), {0, 0, 'x', 0});
    StoreRaw(u"Language", platform::kRegString, data);
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(Language(), u"eng.lang");
}

TEST_F(Settings, LanguageOverTheReadLimitKeepsTheOldTextAndFallsBack) {
    WriteLanguage("dan.lang");
    // 254 bytes fit; 256 bytes are too large for the 255-byte read.
    const std::u16string fits = std::u16string(122, u'a') + u".lang";  // 127 units = 254 bytes
    bvtest::WriteBytes(dir.file(platform::ToUtf8(fits)), bvtest::Utf16Le("1 \"x\"", true));
    StoreText(u"Language", fits);
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(Language(), fits);

    const std::u16string tooLong = std::u16string(123, u'a') + u".lang";  // 256 bytes
    // The file exists, so only the size of the value can be the reason for the fall-back.
    bvtest::WriteBytes(dir.file(platform::ToUtf8(tooLong)), bvtest::Utf16Le("1 \"x\"", true));
    StoreText(u"Language", tooLong);
    // A failed read leaves the field alone, and it still holds the valid name from the first Load.
    // Without clearing it, that name would be accepted again and no fall-back would happen.
    m_options.m_szLanguage[0] = 0;
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(Language(), u"dan.lang");
}

TEST_F(Settings, MissingLanguageFileFallsBackInMemoryOnly) {
    WriteLanguage("dan.lang");
    StoreText(u"Language", u"fra.lang");
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(Language(), u"dan.lang");
    // The registry keeps the missing name until the options are next saved.
    KeyHandle key = nullptr;
    ASSERT_EQ(platform::RegOpenKey(kKey, false, key), platform::kRegOk);
    char16_t text[64] = {};
    // The size is in bytes, both for the room offered and for the count returned. The stored text
    // has no null, so the string below is built from size / 2 units.
    std::uint32_t size = sizeof(text);
    EXPECT_EQ(platform::RegQueryValue(key, u"Language", nullptr, text, &size), platform::kRegOk);
    platform::RegCloseKey(key);
    EXPECT_EQ(std::u16string(text, size / 2), u"fra.lang");

    EXPECT_TRUE(m_options.Save());
    const std::vector<StoredValue> stored = StoredValues();
    bool found = false;
    // Searched by name, because Language was already in the key before Save wrote the rest, so its
    // usual index cannot be assumed. The found flag keeps the test from passing when nothing was
    // compared.
    for (const StoredValue& v : stored) {
        if (v.name != u"Language") continue;
        found = true;
        EXPECT_EQ(v.data, Utf16(u"dan.lang"));
    }
    EXPECT_TRUE(found);
}

// With dan.lang absent, the search moves on to eng.lang. The test for a missing language file
// covers the first choice.
TEST_F(Settings, SecondFallBackIsEnglish) {
    WriteLanguage("eng.lang");
    StoreText(u"Language", u"fra.lang");
    EXPECT_TRUE(m_options.Load());
    EXPECT_EQ(Language(), u"eng.lang");
}

TEST_F(Settings, LanguageMustBeABareFileName) {
    WriteLanguage("dan.lang");
    bvtest::WriteBytes(dir.file("sub/eng.lang"), bvtest::Utf16Le("1 \"x\"", true));
    bvtest::WriteBytes(dir.file("x..lang"), bvtest::Utf16Le("1 \"x\"", true));
    // The last part of the folder's path, "ab" for "/tmp/ab". It lets the "../" name below climb
    // out and come back to a dan.lang that really exists, so the name is refused for its form and
    // not for a missing file.
    const std::string programFolderName = dir.path().substr(dir.path().rfind('/') + 1);
    for (const std::u16string& name :
         {std::u16string(u"sub/eng.lang"), std::u16string(u"sub\\eng.lang"),
          u"../" + platform::FromUtf8(programFolderName) + u"/dan.lang", std::u16string(u"x..lang"),
          platform::FromUtf8(dir.file("sub/eng.lang")), std::u16string(u"")}) {
        StoreText(u"Language", name);
        EXPECT_TRUE(m_options.Load());
        EXPECT_EQ(Language(), u"dan.lang") << platform::ToUtf8(name);
    }
}

TEST_F(Settings, LanguageFileIsFoundIgnoringCase) {
    WriteLanguage("ENG.LANG");
    StoreText(u"Language", u"eng.lang");
    EXPECT_TRUE(m_options.Load());
    // The field keeps the spelling from the registry, not that of the file on disk.
    EXPECT_EQ(Language(), u"eng.lang");
}

TEST_F(Settings, SaveWritesCurrentValues) {
    WriteLanguage("dan.lang");
    ASSERT_TRUE(m_options.Load());
    m_options.m_nMusicVolumn = 40;
    m_options.m_bSmoothImage = false;
    m_options.m_nScrWidth = 800;
    platform::CopyTruncated(m_options.m_szLanguage, SystemOptions::kLanguageLength, u"eng.lang");
    EXPECT_TRUE(m_options.Save());
    EXPECT_EQ(Language(), u"eng.lang");  // Save does not check the language file

    const std::vector<StoredValue> stored = StoredValues();
    // Still 19 values: saving over an existing key replaces them in place and adds none.
    ASSERT_EQ(stored.size(), 19u);
    EXPECT_EQ(stored[0].data, Dword(800));
    EXPECT_EQ(stored[3].data, Dword(40));
    EXPECT_EQ(stored[10].data, Dword(0));
    EXPECT_EQ(stored[16].data, Utf16(u"eng.lang"));
}

TEST_F(Settings, SaveAfterTheKeyWasDeletedWritesTheCurrentValues) {
    WriteLanguage("dan.lang");
    ASSERT_TRUE(m_options.Load());
    // These values differ from the first-start defaults, so a Save that recreated the key with
    // defaults would be noticed, for example as 1024 in place of 800.
    m_options.m_nScrWidth = 800;
    m_options.m_nScrHeight = 600;
    m_options.m_nSoundVolumn = 15;
    m_options.m_bFirstRun = false;
    ASSERT_EQ(platform::RegDeleteKey(kKey), platform::kRegOk);

    EXPECT_TRUE(m_options.Save());
    EXPECT_EQ(m_options.m_nScrWidth, 800);  // the accepted settings stay
    EXPECT_EQ(m_options.m_nSoundVolumn, 15);
    const std::vector<StoredValue> stored = StoredValues();
    ASSERT_EQ(stored.size(), 19u);
    EXPECT_EQ(stored[0].data, Dword(800));
    EXPECT_EQ(stored[1].data, Dword(600));
    EXPECT_EQ(stored[4].data, Dword(15));
    EXPECT_EQ(stored[7].data, Dword(0));
}

TEST_F(Settings, ResetKeepsFirstRunAndWritesDefaults) {
    WriteLanguage("dan.lang");
    m_options.m_bFirstRun = false;
    m_options.m_nMusicVolumn = 3;
    m_options.m_nScrWidth = 640;
    // Runs without an earlier Load, so Reset itself has to create the key. FirstRun starts as
    // false because its default is 1, and only a kept value is stored as 0.
    EXPECT_TRUE(m_options.Reset());
    EXPECT_FALSE(m_options.m_bFirstRun);
    EXPECT_EQ(m_options.m_nMusicVolumn, 100);
    EXPECT_EQ(m_options.m_nScrWidth, 1024);
    const std::vector<StoredValue> stored = StoredValues();
    ASSERT_EQ(stored.size(), 19u);
    EXPECT_EQ(stored[7].data, Dword(0));
}

TEST_F(Settings, ResetThatCannotCreateTheKeyKeepsDefaultsAndSkipsTheCheck) {
    // No language file at all: a check would end the process.
    bvtest::WriteText(dir.file("notafolder"), "x");
    // The configuration folder now points at a plain file, below which no folder can be made, so
    // creating the key fails.
    setenv("XDG_CONFIG_HOME", dir.file("notafolder").c_str(), 1);
    EXPECT_FALSE(m_options.Reset());
    EXPECT_EQ(m_options.m_nScrWidth, 1024);
    // The default name is set in memory although no such file exists, which shows that the
    // language check was not reached.
    EXPECT_EQ(Language(), u"dan.lang");
    EXPECT_FALSE(m_options.Save());
}

TEST_F(Settings, NoLanguageFileShowsTheMessageAndExits) {
    // This style starts the test program again for the child process instead of only forking, and
    // the child runs this test from its beginning, with its own fixture.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StoreText(u"Language", u"fra.lang");
    // Neither fra.lang nor a fall-back exists. Load ends the child process only, and the last
    // argument is a pattern searched for in the child's error output.
    EXPECT_EXIT(m_options.Load(), ::testing::ExitedWithCode(255), "No language file loaded. The game is not quitting.");
}

}  // namespace
