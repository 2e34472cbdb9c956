// Tests of the file-backed registry: key files and their letter case, value
// order and the size rules of queries, reopening from disk and from another
// process, damaged files, deletion and rejected paths.
#include "platform/system/Registry.h"

#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

const char16_t* const kKey = u"SOFTWARE\\BrevanaVendaro";

std::int32_t SetDword(KeyHandle key, std::u16string_view name, std::uint32_t v) {
    return RegSetValue(key, name, kRegDword, &v, sizeof v);
}

std::int32_t SetText(KeyHandle key, std::u16string_view name, const std::u16string& text) {
    return RegSetValue(key, name, kRegString, text.data(), static_cast<std::uint32_t>(text.size() * 2));
}

std::uint32_t GetDword(KeyHandle key, std::u16string_view name, std::int32_t* rc = nullptr) {
    std::uint32_t v = 0xCCCCCCCC, size = sizeof v, type = kRegNone;
    const std::int32_t r = RegQueryValue(key, name, &type, &v, &size);
    if (rc) *rc = r;
    return v;
}

// Names of the values in the key's file, in file order.
std::vector<std::u16string> NamesOnDisk(const std::string& file) {
    const std::vector<std::uint8_t> b = bvtest::ReadBytes(file);
    std::vector<std::u16string> names;
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
               std::uint32_t(b[at + 3]) << 24;
    };
    if (b.size() < 8 || std::memcmp(b.data(), "BVRK", 4) != 0) return names;
    std::size_t at = 8;
    for (std::uint32_t k = 0; k < u32(4); ++k) {
        const std::uint32_t units = u32(at);
        at += 4;
        std::u16string name;
        for (std::uint32_t u = 0; u < units; ++u) name.push_back(char16_t(b[at + 2 * u] | b[at + 2 * u + 1] << 8));
        at += units * 2;
        at += 4;  // type
        at += 4 + u32(at);
        names.push_back(name);
    }
    return names;
}

std::size_t CountEntries(const std::string& folder) {
    std::size_t n = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) n += std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..");
        closedir(dir);
    }
    return n;
}

}  // namespace

TEST(RegistryKeys, FileLivesUnderTheConfigFolderInLowerCase) {
    bvtest::TempDir tmp;
    const std::string root = tmp.path() + "/config/Orvanel/registry/hkcu/";
    EXPECT_EQ(RegistryFileFor(kKey), root + "software/brevanavendaro.key");
    EXPECT_EQ(RegistryFileFor(u"software/BREVANAVENDARO"), root + "software/brevanavendaro.key");
    EXPECT_EQ(RegistryFileFor(u"ÆBLE"), root + "æble.key");
    // Dots and '%' are encoded so that no name can reach another key's file or folder.
    EXPECT_EQ(RegistryFileFor(u"Game\\v1.0"), root + "game/v1%2E0.key");
    EXPECT_EQ(RegistryFileFor(u"x.key"), root + "x%2Ekey.key");
    EXPECT_EQ(RegistryFileFor(u"100%"), root + "100%25.key");

    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(bvtest::Exists(root + "software/brevanavendaro.key"));
    EXPECT_TRUE(bvtest::Exists(root + "software.key"));  // the key above is created too
    EXPECT_EQ(RegCloseKey(key), kRegOk);

    KeyHandle other = nullptr;
    EXPECT_EQ(RegOpenKey(u"software\\BREVANAVENDARO", false, other), kRegOk);
    EXPECT_EQ(RegCloseKey(other), kRegOk);
    EXPECT_EQ(RegOpenKey(u"Software", false, other), kRegOk);
    EXPECT_EQ(RegCloseKey(other), kRegOk);
}

TEST(RegistryKeys, MissingKeyAndValue) {
    bvtest::TempDir tmp;
    KeyHandle key = reinterpret_cast<KeyHandle>(1);
    EXPECT_EQ(RegOpenKey(kKey, true, key), kRegNotFound);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegDeleteKey(kKey), kRegNotFound);
    EXPECT_FALSE(bvtest::Exists(RegistryFileFor(kKey)));  // opening creates nothing

    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    std::uint32_t type = 77, size = 4, v = 5;
    EXPECT_EQ(RegQueryValue(key, u"Nothing", &type, &v, &size), kRegNotFound);
    EXPECT_EQ(RegQueryValue(key, u"Nothing", nullptr, nullptr, nullptr), kRegNotFound);
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(RegCloseKey(key), kRegOk);
    EXPECT_EQ(RegCloseKey(nullptr), kRegInvalidParameter);
}

TEST(RegistryKeys, CreateKeepsAnExistingKey) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    EXPECT_EQ(SetDword(key, u"ScrWidth", 1024), kRegOk);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKey(u"software\\brevanavendaro", key), kRegOk);
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1024u);
    RegCloseKey(key);
}

TEST(RegistryKeys, RejectsPathsThatLeaveTheRegistry) {
    bvtest::TempDir tmp;
    const char16_t* const bad[] = {
        u"", u"\\SOFTWARE", u"/SOFTWARE", u"..", u".", u"..\\..\\escape", u"SOFTWARE\\..\\..\\escape",
        u"SOFTWARE\\.\\X", u"SOFTWARE\\\\X", u"SOFTWARE\\", u"a/../../b",
    };
    for (const char16_t* path : bad) {
        KeyHandle key = reinterpret_cast<KeyHandle>(1);
        EXPECT_EQ(RegCreateKey(path, key), kRegInvalidParameter) << ToUtf8(path);
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(RegOpenKey(path, true, key), kRegInvalidParameter) << ToUtf8(path);
        EXPECT_EQ(RegDeleteKey(path), kRegInvalidParameter) << ToUtf8(path);
        EXPECT_EQ(RegistryFileFor(path), "") << ToUtf8(path);
    }
    EXPECT_FALSE(bvtest::Exists(tmp.file("config/Orvanel/registry")));
    EXPECT_EQ(CountEntries(tmp.path()), 2u);  // config and data only
}

TEST(RegistryValues, KeepTheOrderOfFirstWriting) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    EXPECT_EQ(SetDword(key, u"ScrWidth", 800), kRegOk);
    EXPECT_EQ(SetDword(key, u"ScrHeight", 600), kRegOk);
    EXPECT_EQ(SetText(key, u"Language", u"dan.lang"), kRegOk);
    EXPECT_EQ(SetDword(key, u"BitDepth", 32), kRegOk);
    const std::string file = RegistryFileFor(kKey);
    const std::vector<std::u16string> order = {u"ScrWidth", u"ScrHeight", u"Language", u"BitDepth"};
    EXPECT_EQ(NamesOnDisk(file), order);

    // Rewriting a value (in any letter case) keeps its place and first spelling.
    EXPECT_EQ(SetDword(key, u"SCRWIDTH", 1024), kRegOk);
    EXPECT_EQ(SetText(key, u"language", u"eng.lang"), kRegOk);
    EXPECT_EQ(NamesOnDisk(file), order);
    EXPECT_EQ(GetDword(key, u"scrwidth"), 1024u);

    // A value may change its type and size.
    const std::uint8_t blob[3] = {1, 2, 3};
    EXPECT_EQ(RegSetValue(key, u"ScrHeight", kRegBinary, blob, 3), kRegOk);
    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(RegQueryValue(key, u"ScrHeight", &type, nullptr, &size), kRegOk);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(NamesOnDisk(file), order);
    EXPECT_EQ(RegCloseKey(key), kRegOk);
}

TEST(RegistryValues, FileIsExactlyTheDocumentedFormat) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(u"K", key), kRegOk);
    EXPECT_EQ(bvtest::ReadBytes(RegistryFileFor(u"K")), (std::vector<std::uint8_t>{'B', 'V', 'R', 'K', 0, 0, 0, 0}));
    EXPECT_EQ(SetDword(key, u"Ab", 0x3F800000), kRegOk);
    EXPECT_EQ(RegSetValue(key, u"", kRegString, nullptr, 0), kRegOk);
    const std::vector<std::uint8_t> expected = {
        'B', 'V', 'R', 'K', 2, 0, 0, 0,
        2, 0, 0, 0, 'A', 0, 'b', 0, 4, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F,
        0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(bvtest::ReadBytes(RegistryFileFor(u"K")), expected);
    EXPECT_EQ(CountEntries(tmp.path() + "/config/Orvanel/registry/hkcu"), 1u);  // no temporary files left
    RegCloseKey(key);
}

TEST(RegistryValues, QueryFollowsTheSizeRules) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    const std::u16string text = u"dan.lang";  // 16 bytes, no terminator
    ASSERT_EQ(SetText(key, u"Language", text), kRegOk);

    std::uint32_t type = 0, size = 0;
    // Null data: type and size only, whatever size said on entry.
    size = 3;
    EXPECT_EQ(RegQueryValue(key, u"Language", &type, nullptr, &size), kRegOk);
    EXPECT_EQ(type, kRegString);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(RegQueryValue(key, u"Language", nullptr, nullptr, nullptr), kRegOk);

    // Too small: more data, the size needed, the buffer untouched.
    char16_t buf[16];
    for (char16_t& c : buf) c = u'#';
    size = 15;
    type = 0;
    EXPECT_EQ(RegQueryValue(key, u"Language", &type, buf, &size), kRegMoreData);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(type, kRegString);
    for (char16_t c : buf) EXPECT_EQ(c, u'#');

    // Exact and larger buffers: the data and its size.
    size = 16;
    EXPECT_EQ(RegQueryValue(key, u"Language", nullptr, buf, &size), kRegOk);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(std::u16string(buf, 8), text);
    EXPECT_EQ(buf[8], u'#');
    size = sizeof buf;
    EXPECT_EQ(RegQueryValue(key, u"Language", nullptr, buf, &size), kRegOk);
    EXPECT_EQ(size, 16u);

    // A buffer without a size is a caller's mistake.
    EXPECT_EQ(RegQueryValue(key, u"Language", nullptr, buf, nullptr), kRegInvalidParameter);
    EXPECT_EQ(RegQueryValue(nullptr, u"Language", nullptr, nullptr, &size), kRegInvalidParameter);
    // Data without bytes is only accepted when the size is 0.
    EXPECT_EQ(RegSetValue(key, u"Bad", kRegBinary, nullptr, 4), kRegInvalidParameter);
    RegCloseKey(key);
}

TEST(RegistryValues, ReadOnlyHandleCannotWrite) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    EXPECT_EQ(SetDword(key, u"ScrWidth", 1), kRegAccessDenied);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(SetDword(key, u"ScrWidth", 1), kRegOk);
    RegCloseKey(key);
}

TEST(RegistryValues, SurviveReopeningAndAnotherProcess) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1280), kRegOk);
    ASSERT_EQ(SetText(key, u"Language", u"Blåbær.lang"), kRegOk);
    ASSERT_EQ(RegCloseKey(key), kRegOk);

    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1280u);
    char16_t text[32] = {};
    std::uint32_t size = sizeof text;
    EXPECT_EQ(RegQueryValue(key, u"Language", nullptr, text, &size), kRegOk);
    EXPECT_EQ(std::u16string(text, size / 2), u"Blåbær.lang");
    RegCloseKey(key);

    // Another process writes a value; this one reads it through a handle opened before.
    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyHandle k = nullptr;
        bool ok = RegOpenKey(u"software\\brevanavendaro", true, k) == kRegOk && GetDword(k, u"ScrWidth") == 1280u &&
                  SetDword(k, u"ScrHeight", 720) == kRegOk;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(GetDword(key, u"ScrHeight"), 720u);
    RegCloseKey(key);
}

TEST(RegistryValues, DamagedFilesReadAsAnEmptyKey) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1024), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrHeight", 768), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    const std::vector<std::uint8_t> good = bvtest::ReadBytes(file);
    ASSERT_EQ(good.size(), 8u + 2 * (4 + 16 + 4 + 4 + 4) + 2u);  // "ScrHeight" is one unit longer

    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t k = 0; k < bytes.size(); ++k) b[at + k] = bytes[k];
        return b;
    };
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},                                                         // empty file
        {'B', 'V'},                                                 // cut inside the magic
        std::vector<std::uint8_t>(good.begin(), good.begin() + 8),  // count says 2, no values follow
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),    // last value cut short
        with(0, {'X'}),                                             // wrong magic
        with(4, {0xFF, 0xFF, 0xFF, 0xFF}),                          // huge count
        with(8, {0xFF, 0xFF, 0, 0}),                                // name longer than allowed
        with(8 + 4 + 16 + 4, {0xF0, 0xFF, 0xFF, 0xFF}),             // data size past the end
        with(4, {1}),                                               // fewer values than the file holds
    };
    for (std::size_t n = 0; n < damaged.size(); ++n) {
        bvtest::WriteBytes(file, damaged[n]);
        ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk) << n;
        std::uint32_t size = 0;
        EXPECT_EQ(RegQueryValue(key, u"ScrWidth", nullptr, nullptr, &size), kRegNotFound) << n;
        // The next change writes a sound file with just that value.
        EXPECT_EQ(SetDword(key, u"MusicVolumn", 100), kRegOk) << n;
        EXPECT_EQ(GetDword(key, u"MusicVolumn"), 100u) << n;
        EXPECT_EQ(NamesOnDisk(file), std::vector<std::u16string>{u"MusicVolumn"}) << n;
        RegCloseKey(key);
    }
    // Trailing bytes after the last value are damage too.
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    bvtest::WriteBytes(file, longer);
    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    std::int32_t rc = 0;
    GetDword(key, u"ScrWidth", &rc);
    EXPECT_EQ(rc, kRegNotFound);
    RegCloseKey(key);
    // And the undamaged file reads back in full.
    bvtest::WriteBytes(file, good);
    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"ScrHeight"), 768u);
    RegCloseKey(key);
}

TEST(RegistryKeys, DeleteRemovesSubkeysAndInvalidatesHandles) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr, sub = nullptr, other = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_EQ(RegCreateKey(u"SOFTWARE\\BrevanaVendaro\\Sub\\Deeper", sub), kRegOk);
    ASSERT_EQ(RegCreateKey(u"SOFTWARE\\Other", other), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1), kRegOk);
    ASSERT_EQ(SetDword(other, u"Kept", 7), kRegOk);

    EXPECT_EQ(RegDeleteKey(u"software\\brevanavendaro"), kRegOk);
    EXPECT_FALSE(bvtest::Exists(RegistryFileFor(kKey)));
    EXPECT_FALSE(bvtest::Exists(RegistryFileFor(u"SOFTWARE\\BrevanaVendaro\\Sub\\Deeper")));
    KeyHandle probe = nullptr;
    EXPECT_EQ(RegOpenKey(u"SOFTWARE\\BrevanaVendaro\\Sub", false, probe), kRegNotFound);

    std::int32_t rc = 0;
    GetDword(key, u"ScrWidth", &rc);
    EXPECT_EQ(rc, kRegNotFound);
    EXPECT_EQ(SetDword(key, u"ScrWidth", 2), kRegNotFound);
    EXPECT_EQ(SetDword(sub, u"X", 2), kRegNotFound);
    EXPECT_FALSE(bvtest::Exists(RegistryFileFor(kKey)));  // a set through the old handle recreates nothing

    // A new key of the same name is a different key for the old handle.
    KeyHandle fresh = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, fresh), kRegOk);
    EXPECT_EQ(SetDword(fresh, u"ScrWidth", 3), kRegOk);
    EXPECT_EQ(SetDword(key, u"ScrWidth", 4), kRegNotFound);
    EXPECT_EQ(GetDword(fresh, u"ScrWidth"), 3u);

    EXPECT_EQ(GetDword(other, u"Kept"), 7u);  // a sibling is untouched
    for (KeyHandle k : {key, sub, other, fresh}) EXPECT_EQ(RegCloseKey(k), kRegOk);
}
