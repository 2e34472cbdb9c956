// Tests of the file-backed registry: key files and their letter case, value
// order and the size rules of queries, reopening from disk and from another
// process, the text form (every type, names, hand edits, kept lines, the old
// binary form read and converted), damaged files, deletion and rejected paths.
#include "platform/system/Registry.h"

#include <algorithm>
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

// The path has two levels, so creating this key also creates its parent. Tests reach the same key
// through other spellings, such as software\brevanavendaro, because letter case does not count in
// a path.
const char16_t* const kKey = u"SOFTWARE\\BrevanaVendaro";

// Stores the bytes of v as they lie in memory. On a little-endian machine that is the order
// DwordBytes spells out, so the two can be compared.
std::int32_t SetDword(KeyHandle key, std::u16string_view name, std::uint32_t v) {
    return RegSetValue(key, name, kRegDword, &v, sizeof v);
}

// The size is in bytes, two for each unit, and no terminator is added: dan.lang is stored as 16
// bytes. A test that wants a stored terminator appends it to the text itself.
std::int32_t SetText(KeyHandle key, std::u16string_view name, const std::u16string& text) {
    return RegSetValue(key, name, kRegString, text.data(), static_cast<std::uint32_t>(text.size() * 2));
}

// Starts from 0xCCCCCCCC, so a query that writes nothing gives that pattern back instead of a
// believable 0. The type is fetched but not checked; a test that cares about it uses Query.
std::uint32_t GetDword(KeyHandle key, std::u16string_view name, std::int32_t* rc = nullptr) {
    std::uint32_t v = 0xCCCCCCCC, size = sizeof v, type = kRegNone;
    const std::int32_t r = RegQueryValue(key, name, &type, &v, &size);
    if (rc) *rc = r;
    return v;
}

// The defaulted comparison covers result code, type and bytes together, so one EXPECT_EQ against
// Found or Missing checks the whole outcome of a query.
struct Stored {
    std::int32_t rc = -1;
    std::uint32_t type = kRegNone;
    std::vector<std::uint8_t> data;
    bool operator==(const Stored&) const = default;
};

// A value's result code, type and data through the two-step query.
Stored Query(KeyHandle key, std::u16string_view name) {
    Stored v;
    std::uint32_t size = 0;
    v.rc = RegQueryValue(key, name, &v.type, nullptr, &size);
    // For an absent value the type is still kRegNone and the data empty, which is the form Missing
    // builds. This holds as long as a failed query puts no other type into v.type.
    if (v.rc != kRegOk) return v;
    // The fill of 0xCD makes bytes that the second call did not write stand out. For an empty
    // value data() may be null; the second call is then one more size query and also succeeds.
    v.data.assign(size, 0xCD);
    v.rc = RegQueryValue(key, name, nullptr, v.data.data(), &size);
    // The size from the second call counts, so a disagreement between the two calls shows up in
    // the comparison.
    v.data.resize(size);
    return v;
}

Stored Found(std::uint32_t type, std::vector<std::uint8_t> data) { return Stored{kRegOk, type, std::move(data)}; }
Stored Missing() { return Stored{kRegNotFound, kRegNone, {}}; }

// Builds UTF-16LE by shifting, independent of the machine's byte order: U+00E6 gives E6 00. NULs
// and unpaired surrogates pass through unchanged, and no terminator is added.
std::vector<std::uint8_t> Units(std::u16string_view text) {
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// Low byte first: 1024 is 0x400 and gives 00 04 00 00.
std::vector<std::uint8_t> DwordBytes(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// Accepts a type together with bytes that do not suit it, such as a kRegDword of three bytes,
// which the typed helpers cannot store.
std::int32_t SetRaw(KeyHandle key, std::u16string_view name, std::uint32_t type, const std::vector<std::uint8_t>& d) {
    return RegSetValue(key, name, type, d.data(), static_cast<std::uint32_t>(d.size()));
}

std::string ReadText(const std::string& file) {
    const std::vector<std::uint8_t> b = bvtest::ReadBytes(file);
    return std::string(b.begin(), b.end());
}

// Splits at line feeds alone, so a carriage return stays at the end of its line. Empty lines in
// between are kept, but a final line feed adds none: "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // A last line may lack its line end. Without this step, end + 1 would wrap from npos to 0
        // and the loop would start again at the beginning.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Names of the values in the key's text file, in file order: what comes
// before the '=' of each line that has one, outside comments (the names these
// tests read this way need no quotes or escapes).
std::vector<std::u16string> NamesOnDisk(const std::string& file) {
    std::vector<std::u16string> names;
    for (const std::string& line : Lines(ReadText(file))) {
        const std::size_t eq = line.find('=');
        // A line without '=' is passed over, so the stray "BV" in the damaged-file test does not
        // count as a name.
        if (line.empty() || line[0] == '#' || line[0] == ';' || eq == std::string::npos) continue;
        names.push_back(FromUtf8(line.substr(0, eq)));
    }
    return names;
}

// The bytes of a key file in the older binary form, as its writer laid them
// out: "BVRK", the value count, then each value's name length in UTF-16
// units, its UTF-16LE name, type, data size and data, little-endian.
class BvrkFile {
public:
    // Values land in the file in call order, and returning the object lets the calls be chained.
    // The lengths come from the arguments, so the result is well formed. For example, ScrWidth
    // with a number takes 4 + 16 + 4 + 4 + 4 = 32 bytes.
    BvrkFile& Value(std::u16string_view name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
        Put(m_Body, static_cast<std::uint32_t>(name.size()));
        const std::vector<std::uint8_t> units = Units(name);
        m_Body.insert(m_Body.end(), units.begin(), units.end());
        Put(m_Body, type);
        Put(m_Body, static_cast<std::uint32_t>(data.size()));
        m_Body.insert(m_Body.end(), data.begin(), data.end());
        ++m_nCount;
        return *this;
    }
    // The header is put in front only here because the count is not final before the last Value
    // call.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = {'B', 'V', 'R', 'K'};
        Put(out, m_nCount);
        out.insert(out.end(), m_Body.begin(), m_Body.end());
        return out;
    }

private:
    // Shifts out the low byte first, so a count of 2 becomes 02 00 00 00.
    static void Put(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Must equal the number of records in m_Body; Value raises it once for each record it appends.
    std::uint32_t m_nCount = 0;
    std::vector<std::uint8_t> m_Body;
};

// Counts what lies directly in the folder and does not descend. readdir also lists "." and "..",
// which are left out by name. A folder that cannot be opened counts as 0, the same as an empty
// one.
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
    // tmp has to exist before the first registry call, because the registry's files are expected
    // below its path. Each test makes its own and so starts without keys.
    bvtest::TempDir tmp;
    const std::string root = tmp.path() + "/config/Orvanel/registry/hkcu/";
    // Both separators end a level and names are lowered, also outside ASCII, so differently
    // spelled paths lead to one file. The last name gets the ending .key, while the levels above
    // it become folders.
    EXPECT_EQ(RegistryFileFor(kKey), root + "software/brevanavendaro.key");
    EXPECT_EQ(RegistryFileFor(u"software/BREVANAVENDARO"), root + "software/brevanavendaro.key");
    EXPECT_EQ(RegistryFileFor(u"ÆBLE"), root + "æble.key");
    // Dots and '%' are encoded so that no name can reach another key's file or folder.
    EXPECT_EQ(RegistryFileFor(u"Game\\v1.0"), root + "game/v1%2E0.key");
    EXPECT_EQ(RegistryFileFor(u"x.key"), root + "x%2Ekey.key");
    // '%' has to be encoded as well. Otherwise a key literally named v1%2E0 would share its file
    // with v1.0; this way it becomes v1%252E0.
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
    // This key was never created by its own name; it opens because creating the deeper key made it
    // on the way.
    EXPECT_EQ(RegOpenKey(u"Software", false, other), kRegOk);
    EXPECT_EQ(RegCloseKey(other), kRegOk);
}

TEST(RegistryKeys, MissingKeyAndValue) {
    bvtest::TempDir tmp;
    // The handle starts out non-null to show that a failed open clears it, so a caller cannot go
    // on with an old value.
    KeyHandle key = reinterpret_cast<KeyHandle>(1);
    EXPECT_EQ(RegOpenKey(kKey, true, key), kRegNotFound);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegDeleteKey(kKey), kRegNotFound);
    EXPECT_FALSE(bvtest::Exists(RegistryFileFor(kKey)));  // opening creates nothing

    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    std::uint32_t type = 77, size = 4, v = 5;
    EXPECT_EQ(RegQueryValue(key, u"Nothing", &type, &v, &size), kRegNotFound);
    // Type, data and size may all be null; the call then just tells whether the value exists.
    EXPECT_EQ(RegQueryValue(key, u"Nothing", nullptr, nullptr, nullptr), kRegNotFound);
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(RegCloseKey(key), kRegOk);
    EXPECT_EQ(RegCloseKey(nullptr), kRegInvalidParameter);
}

// Creating a key that exists opens it with its values intact. The second call spells the path in
// another letter case and must still find 1024.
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
    // These are the empty path, a separator at the start or end, an empty level in the middle, and
    // "." or ".." as a whole level, with either separator. A dot inside a longer name is allowed,
    // since it is encoded.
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
    // A bad path has to be turned away before a folder is made for it, so after all these calls
    // the registry folder still does not exist.
    EXPECT_FALSE(bvtest::Exists(tmp.file("config/Orvanel/registry")));
    EXPECT_EQ(CountEntries(tmp.path()), 2u);  // config and data only
}

// A new name goes to the end of the file, and setting an existing one replaces its line where it
// stands. The order is compared after each kind of change, because a remove-and-append would
// return the same values but move them.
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
    // A key of one level has no parent to create, which is why its folder must hold exactly one
    // entry at the end.
    ASSERT_EQ(RegCreateKey(u"K", key), kRegOk);
    EXPECT_EQ(ReadText(RegistryFileFor(u"K")), "");  // a key without values is an empty file
    EXPECT_EQ(SetDword(key, u"Ab", 0x3F800000), kRegOk);
    EXPECT_EQ(RegSetValue(key, u"", kRegString, nullptr, 0), kRegOk);
    // Numbers are written in decimal: 0x3F800000 is 1065353216. An empty name is quoted so that
    // the line does not begin with '=', a form the reader skips.
    EXPECT_EQ(ReadText(RegistryFileFor(u"K")), "Ab=dword:1065353216\n\"\"=\"\"\n");
    EXPECT_EQ(CountEntries(tmp.path() + "/config/Orvanel/registry/hkcu"), 1u);  // no temporary files left
    RegCloseKey(key);
}

// size goes in as the room in the buffer and comes out as the size of the data, both in bytes.
// That is why it is set again before each call.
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
    // One byte short of the 16 stored, the closest a buffer can come to fitting. Nothing is
    // copied, not even the part that would fit.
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
    // No terminator is written after the eight units, so a caller must find the end of a text from
    // size.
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

// Write access is settled when the handle is opened, by the second argument. A read-only handle
// opens normally, and the refusal comes at the set; the same key opened for writing then accepts
// the same call.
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
    // size counts bytes, so it is halved to get units: 22 bytes are the eleven units of
    // Blåbær.lang.
    EXPECT_EQ(std::u16string(text, size / 2), u"Blåbær.lang");
    RegCloseKey(key);

    // Another process writes a value; this one reads it through a handle opened before.
    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    // The child opens its own handle and leaves through _exit, so it neither returns into the test
    // framework nor runs the destructor of tmp, which the parent still needs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyHandle k = nullptr;
        // The checks stop at the first that fails, and the exit code carries the result, because
        // an expectation that failed in the child would not be counted in the parent.
        bool ok = RegOpenKey(u"software\\brevanavendaro", true, k) == kRegOk && GetDword(k, u"ScrWidth") == 1280u &&
                  SetDword(k, u"ScrHeight", 720) == kRegOk;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child makes sure that its write is finished before the value is read here.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // key was opened before the child wrote 720. A handle that served a copy taken at opening
    // would miss the value, so queries have to look at the current file.
    EXPECT_EQ(GetDword(key, u"ScrHeight"), 720u);
    RegCloseKey(key);
}

TEST(RegistryValues, DamagedFilesReadAsAnEmptyKey) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    // An old binary file with two values.
    const std::vector<std::uint8_t> good =
        BvrkFile().Value(u"ScrWidth", kRegDword, DwordBytes(1024)).Value(u"ScrHeight", kRegDword, DwordBytes(768)).Bytes();
    // Eight bytes of magic and count are followed by two records of 32 bytes, plus the two bytes
    // of the extra unit: 74 in total. The offsets used below depend on this layout.
    ASSERT_EQ(good.size(), 8u + 2 * (4 + 16 + 4 + 4 + 4) + 2u);  // "ScrHeight" is one unit longer

    // Returns a copy of good with the bytes from at on overwritten and the size unchanged. The
    // index is not checked, so the bytes must end within the 74 that good has.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t k = 0; k < bytes.size(); ++k) b[at + k] = bytes[k];
        return b;
    };
    // Offset 4 holds the count and offset 8 the first name's length. Its eight units take 16 bytes
    // and the type 4 more, so the first data size lies at 8 + 4 + 16 + 4 = 32.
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
        // Damage does not make opening fail. A damaged binary file is dropped as a whole, not
        // record by record: when just the last value is cut short, the intact ScrWidth before it
        // is not found either.
        ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk) << n;
        std::uint32_t size = 0;
        EXPECT_EQ(RegQueryValue(key, u"ScrWidth", nullptr, nullptr, &size), kRegNotFound) << n;
        // The next change writes a sound file, as text, with just that value
        // (a file too short to be binary, like "BV", is a text line and kept).
        EXPECT_EQ(SetDword(key, u"MusicVolumn", 100), kRegOk) << n;
        EXPECT_EQ(GetDword(key, u"MusicVolumn"), 100u) << n;
        EXPECT_EQ(NamesOnDisk(file), std::vector<std::u16string>{u"MusicVolumn"}) << n;
        // Two bytes are too few for the magic, so "BV" counts as a line of text and survives in
        // front of the new value. In the other cases the new line is the entire file.
        EXPECT_EQ(ReadText(file), std::string(n == 1 ? "BV\n" : "") + "MusicVolumn=dword:100\n") << n;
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
    // Reading both values from the same bytes without the damage shows that the losses above come
    // from the damage and not from the layout that BvrkFile writes.
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1024u);
    EXPECT_EQ(GetDword(key, u"ScrHeight"), 768u);
    RegCloseKey(key);
}

// A key file is read whole, so its size is bounded. A larger file is not one
// the store wrote: it is neither read nor rewritten (what it holds is not
// lost), and the store refuses to make a file that large itself.
TEST(RegistryValues, KeyFilesAreBoundedInSize) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);

    std::string text = "ScrWidth=dword:1024\n";
    // The 7 stands for what surrounds the filling: Pad=" takes five bytes, the closing quote and
    // line end two. The text thus comes to exactly the limit, which the next line confirms.
    text += "Pad=\"" + std::string(kRegMaxKeyFileBytes - text.size() - 7, 'x') + "\"\n";
    ASSERT_EQ(text.size(), kRegMaxKeyFileBytes);
    bvtest::WriteText(file, text);
    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1024u);  // at the limit it reads

    bvtest::WriteText(file, text + "\n");  // one byte over
    std::int32_t rc = 0;
    GetDword(key, u"ScrWidth", &rc);
    // An oversized file must not pass for an empty key, as a damaged one does, since the next set
    // would then replace it. Reading and writing both fail instead, and the file stays as it was.
    EXPECT_EQ(rc, kRegAccessDenied);
    EXPECT_EQ(SetDword(key, u"ScrHeight", 768), kRegAccessDenied);
    EXPECT_EQ(ReadText(file), text + "\n");

    // A set that would grow the file past the limit is refused; the file stays.
    bvtest::WriteText(file, "ScrWidth=dword:1024\n");
    // The limit applies to the written form. Each byte becomes two hex digits and, except for the
    // last, a comma, so a third of the limit in data already fills the file, and the name and the
    // existing line push it over.
    EXPECT_EQ(SetRaw(key, u"Blob", kRegBinary, std::vector<std::uint8_t>(kRegMaxKeyFileBytes / 3, 0xAB)),
              kRegInvalidParameter);
    EXPECT_EQ(ReadText(file), "ScrWidth=dword:1024\n");
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1024u);
    RegCloseKey(key);
}

TEST(RegistryKeys, DeleteRemovesSubkeysAndInvalidatesHandles) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr, sub = nullptr, other = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    // This also creates Sub in between, the key that the probe looks for after the deletion.
    ASSERT_EQ(RegCreateKey(u"SOFTWARE\\BrevanaVendaro\\Sub\\Deeper", sub), kRegOk);
    ASSERT_EQ(RegCreateKey(u"SOFTWARE\\Other", other), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1), kRegOk);
    ASSERT_EQ(SetDword(other, u"Kept", 7), kRegOk);

    // Deleting takes the keys below along, whatever handles are still open. Those handles stay
    // valid objects that must be closed, but reads and writes through them report that the key is
    // gone.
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
    // The path has a file again, yet the old handle must not attach itself to it. A handle that
    // remembered just its path would write 4 over the 3 set through fresh.
    EXPECT_EQ(SetDword(key, u"ScrWidth", 4), kRegNotFound);
    EXPECT_EQ(GetDword(fresh, u"ScrWidth"), 3u);

    EXPECT_EQ(GetDword(other, u"Kept"), 7u);  // a sibling is untouched
    // Handles to deleted keys close like others and give kRegOk.
    for (KeyHandle k : {key, sub, other, fresh}) EXPECT_EQ(RegCloseKey(k), kRegOk);
}

TEST(RegistryText, EveryTypeAndEdgeValueRoundTrips) {
    bvtest::TempDir tmp;
    struct Case {
        const char16_t* name;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
    };
    std::vector<std::uint8_t> allBytes;
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<std::uint8_t>(b));
    // Contains text that looks like escapes. The backslash followed by u0041 must come back as
    // those six characters and not as the letter A, so backslashes themselves have to be escaped
    // in the file.
    const std::u16string quotes = u"say \"hi\" \\ back\\slash\\\" \\u0041 \\n";
    // Written raw, these line breaks would split the value over several lines of a file that holds
    // one value per line.
    const std::u16string lines = u"one\ntwo\r\nthree\tfour\r";
    const std::u16string nonAscii = u"Blåbær grød \u4E2D\u6587 \U0001F600 \u00A0\uFFFD\uFFFF";
    const std::u16string controls = {0x01, 0x1F, 0x7F, 0x80, 0x85, 0x9F, 0x2028, 0x2029, 0xFEFF, u'x'};
    const std::u16string surrogates = {0xD800, u'a', 0xDC00, 0xDFFF, 0xD83D, 0xDE00, 0xDE00, 0xD83D, 0xDBFF};
    // Given as a list because a text built from a plain literal would end at the first NUL. The
    // two at the end must survive as well as the one in the middle.
    const std::u16string nuls = {u'a', 0, u'b', 0, 0};
    // The store has to return type and bytes as given, even where they do not suit each other: a
    // string of three bytes, or numbers of zero, three and eight. TypeTen checks the base of the
    // type number: 16 is hex(10) in hexadecimal, and a mix-up with decimal would return another
    // type.
    const std::vector<Case> cases = {
        {u"Zero", kRegDword, DwordBytes(0)},
        {u"Max", kRegDword, DwordBytes(0xFFFFFFFF)},
        {u"Width", kRegDword, DwordBytes(1024)},
        {u"Float", kRegDword, DwordBytes(0x3F800000)},
        {u"Empty", kRegString, {}},
        {u"Quotes", kRegString, Units(quotes)},
        {u"Lines", kRegString, Units(lines)},
        {u"NonAscii", kRegString, Units(nonAscii)},
        {u"Controls", kRegString, Units(controls)},
        {u"Surrogates", kRegString, Units(surrogates)},
        {u"Nuls", kRegString, Units(nuls)},
        {u"Terminated", kRegString, Units(std::u16string(u"eng.lang") + u'\0')},
        {u"OddString", kRegString, {'a', 0, 'b'}},
        {u"NoBytes", kRegBinary, {}},
        {u"AllBytes", kRegBinary, allBytes},
        {u"ShortDword", kRegDword, {1, 2, 3}},
        {u"LongDword", kRegDword, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"EmptyDword", kRegDword, {}},
        {u"None", kRegNone, {}},
        {u"NoneWithData", kRegNone, {0xAB}},
        {u"Expand", 2, Units(std::u16string(u"%HOME%\\x") + u'\0')},
        {u"Multi", 7, Units(std::u16string(u"a\0bc\0\0", 6))},
        {u"Qword", 11, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {u"HugeType", 0xFFFFFFFF, {0}},
        {u"TypeTen", 0x10, {7}},
    };
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    for (const Case& c : cases) ASSERT_EQ(SetRaw(key, c.name, c.type, c.data), kRegOk) << ToUtf8(c.name);
    RegCloseKey(key);

    const std::string text = ReadText(RegistryFileFor(kKey));
    // A NUL makes the whole file unreadable as text, so NULs inside values have to be written in
    // another form.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(ToUtf8(FromUtf8(text)), text);  // well-formed UTF-8
    // More lines than values would mean that a line break was written raw somewhere.
    EXPECT_EQ(Lines(text).size(), cases.size()) << text;  // one value a line
    EXPECT_EQ(NamesOnDisk(RegistryFileFor(kKey)).size(), cases.size());

    // Read back, then once more after the file was rewritten around them.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
        for (const Case& c : cases) {
            EXPECT_EQ(Query(key, c.name), Found(c.type, c.data)) << ToUtf8(c.name) << " pass " << pass;
        }
        // The first pass adds this value and the second replaces it. Either set writes the file
        // anew, so the second pass reads the cases after they have been loaded from text and
        // written once more.
        EXPECT_EQ(SetDword(key, u"Another", static_cast<std::uint32_t>(pass)), kRegOk);
        RegCloseKey(key);
    }
}

TEST(RegistryText, FileIsTheDocumentedTextForASmallKey) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1024), kRegOk);
    ASSERT_EQ(SetDword(key, u"GameSpeed", 0x3F800000), kRegOk);
    ASSERT_EQ(SetText(key, u"Language", u"eng.lang"), kRegOk);
    ASSERT_EQ(SetRaw(key, u"Blob", kRegBinary, {0x01, 0xFF, 0x20}), kRegOk);
    ASSERT_EQ(SetRaw(key, u"Nothing", kRegBinary, {}), kRegOk);
    ASSERT_EQ(SetDword(key, u"Max", 0xFFFFFFFF), kRegOk);
    ASSERT_EQ(SetText(key, u"Escaped", std::u16string(u"a\"b\\c\nd\re\tf\u0001\u00e6\u2028") + u'\0'), kRegOk);
    ASSERT_EQ(SetText(key, u"Lone", std::u16string{0xD800, u'-', 0xDC00}), kRegOk);
    ASSERT_EQ(SetRaw(key, u"Multi", 7, Units(std::u16string(u"a\0\0", 3))), kRegOk);
    // Three bytes are not whole UTF-16 units, so the quoted form cannot hold them. The value falls
    // back to hex with its type number, hex(1), just as the one-byte number below becomes hex(4).
    ASSERT_EQ(SetRaw(key, u"Odd", kRegString, {0x41, 0x00, 0x42}), kRegOk);
    ASSERT_EQ(SetRaw(key, u"Short", kRegDword, {0x05}), kRegOk);
    // From here on the names matter. One is quoted if it would be misread when bare: with '='
    // inside, empty, with spaces at its ends, starting like a comment, or starting with the old
    // binary magic. Inner spaces, brackets and percent signs need no quotes.
    ASSERT_EQ(SetDword(key, u"a=b", 1), kRegOk);
    ASSERT_EQ(SetDword(key, u"", 2), kRegOk);
    ASSERT_EQ(SetDword(key, u" padded ", 3), kRegOk);
    ASSERT_EQ(SetDword(key, u"#not a comment", 4), kRegOk);
    ASSERT_EQ(SetDword(key, u"BVRK", 5), kRegOk);
    ASSERT_EQ(SetDword(key, u"Music Volume [%]", 6), kRegOk);
    ASSERT_EQ(SetDword(key, u"Æble", 7), kRegOk);
    RegCloseKey(key);
    EXPECT_EQ(ReadText(RegistryFileFor(kKey)),
              "ScrWidth=dword:1024\n"
              "GameSpeed=dword:1065353216\n"
              "Language=\"eng.lang\"\n"
              "Blob=hex:01,ff,20\n"
              "Nothing=hex:\n"
              "Max=dword:4294967295\n"
              "Escaped=\"a\\\"b\\\\c\\nd\\re\\tf\\u0001\xC3\xA6\\u2028\\u0000\"\n"
              "Lone=\"\\ud800-\\udc00\"\n"
              "Multi=hex(7):61,00,00,00,00,00\n"
              "Odd=hex(1):41,00,42\n"
              "Short=hex(4):05\n"
              "\"a=b\"=dword:1\n"
              "\"\"=dword:2\n"
              "\" padded \"=dword:3\n"
              "\"#not a comment\"=dword:4\n"
              "\"BVRK\"=dword:5\n"
              "Music Volume [%]=dword:6\n"
              "\xC3\x86" "ble=dword:7\n");
}

TEST(RegistryText, AnyNameRoundTripsInAnyLetterCase) {
    bvtest::TempDir tmp;
    // Each name's place in the list is also the number stored under it, so two names confused with
    // each other show up as a wrong number. The last one has 16383 units, the greatest length
    // accepted; one unit more is refused below.
    const std::vector<std::u16string> names = {
        u"ScrWidth", u"a=b", u"==", u"\"quoted\"", u"back\\slash", u"", u" lead", u"trail ", u"\ttab", u"#hash",
        u";semi", u"BVRKfirst", u"new\nline", u"cr\r", std::u16string{0xD800}, std::u16string{u'x', 0xDFFF},
        u"Æble", u"with space", u"[section]", u"\U0001F600", std::u16string(u"nul\0in", 6), u"\u00A0nbsp",
        std::u16string(16383, u'n'),
    };
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(SetDword(key, names[i], static_cast<std::uint32_t>(i)), kRegOk) << i;
    EXPECT_EQ(SetDword(key, std::u16string(16384, u'n'), 1), kRegInvalidParameter);
    RegCloseKey(key);
    // Two of the names contain a line feed or carriage return, and the count proves that they
    // still take one line each.
    EXPECT_EQ(Lines(ReadText(RegistryFileFor(kKey))).size(), names.size());

    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(GetDword(key, names[i]), i) << i;
        // The lookup ignores case on both sides. This works as a check because no two names in the
        // list differ by case alone; otherwise one would have overwritten the other.
        EXPECT_EQ(GetDword(key, ToLower(names[i])), i) << i;
    }
    EXPECT_EQ(GetDword(key, u"SCRWIDTH"), 0u);
    // 16 is the place of Æble in the list, and the name is asked for once with a small and once
    // with a capital first letter.
    EXPECT_EQ(GetDword(key, u"æBLE"), 16u);
    EXPECT_EQ(GetDword(key, u"ÆBLE"), 16u);
    EXPECT_EQ(GetDword(key, u"[SECTION]"), 18u);
    // Writing in another letter case keeps the first spelling on disk.
    EXPECT_EQ(SetDword(key, u"scrwidth", 99), kRegOk);
    EXPECT_EQ(SetDword(key, u"ÆBLE", 98), kRegOk);
    RegCloseKey(key);
    const std::vector<std::string> lines = Lines(ReadText(RegistryFileFor(kKey)));
    // The value is still in front and keeps its capitals, although it was set as scrwidth: the
    // name on disk comes from the first write.
    EXPECT_EQ(lines.front(), "ScrWidth=dword:99");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\xC3\x86" "ble=dword:98"), lines.end());
    EXPECT_EQ(lines.size(), names.size());
}

TEST(RegistryText, HandEditsReadBack) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1024), kRegOk);
    ASSERT_EQ(SetDword(key, u"GameSpeed", 0x3F800000), kRegOk);
    ASSERT_EQ(SetText(key, u"Language", u"eng.lang"), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    ASSERT_EQ(ReadText(file), "ScrWidth=dword:1024\nGameSpeed=dword:1065353216\nLanguage=\"eng.lang\"\n");

    // A player changes a value, adds a comment and two values (in their own
    // spacing, a hex number, and the last line without its line end).
    bvtest::WriteText(file,
                      "# my settings\n"
                      "ScrWidth=dword:1280\n"
                      "GameSpeed=dword:1065353216\n"
                      "Language=\"dan.lang\"\n"
                      "  MusicVolumn = dword: 0x28  \n"
                      "Nickname=\"Søs \\\"S\\\" \\u00e6\"");
    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1280u);
    EXPECT_EQ(GetDword(key, u"GameSpeed"), 0x3F800000u);
    EXPECT_EQ(Query(key, u"Language"), Found(kRegString, Units(u"dan.lang")));
    // 0x28 is 40. Spaces before the name, around '=', after the colon and at the end of the line
    // do not count.
    EXPECT_EQ(GetDword(key, u"musicvolumn"), 40u);
    EXPECT_EQ(Query(key, u"Nickname"), Found(kRegString, Units(u"Søs \"S\" æ")));

    // The next change keeps the comment and the hand-written lines as written,
    // and adds the new value at the end.
    ASSERT_EQ(SetDword(key, u"ScrHeight", 720), kRegOk);
    // Lines of other values are written back as they were read, not formed anew, so 0x28 and its
    // spacing stay. The last line gains the line end it lacked; without it, the new value would be
    // joined to Nickname.
    EXPECT_EQ(ReadText(file),
              "# my settings\n"
              "ScrWidth=dword:1280\n"
              "GameSpeed=dword:1065353216\n"
              "Language=\"dan.lang\"\n"
              "  MusicVolumn = dword: 0x28  \n"
              "Nickname=\"Søs \\\"S\\\" \\u00e6\"\n"
              "ScrHeight=dword:720\n");
    // A value set again is written in the store's own form, in its place.
    ASSERT_EQ(SetDword(key, u"MusicVolumn", 50), kRegOk);
    // Index 4 is the fifth line, because the comment on top counts too. The spacing and the hex
    // number are gone, since this line now comes from the store.
    EXPECT_EQ(Lines(ReadText(file))[4], "MusicVolumn=dword:50");
    RegCloseKey(key);
}

TEST(RegistryText, CommentsUnknownAndMalformedLinesAreSkippedAndKept) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    // Each of these lines has its own reason for not being a value. Numbers take no sign, no
    // fraction and nothing behind them, and 4294967296 is one above the largest. Bytes need two
    // digits each with a single comma between. A nine-digit type number does not fit in 32 bits.
    const std::vector<std::string> kept = {
        "# a comment",
        "; another = dword:1",
        "   \t# an indented comment",
        "",
        "   ",
        "[Section]",
        "NoEquals",
        "=dword:1",
        "Bad1=",
        "Bad2=dword:",
        "Bad3=dword:-1",
        "Bad4=dword:+1",
        "Bad5=dword:4294967296",
        "Bad6=dword:0x100000000",
        "Bad7=dword:12 # a comment after a value",
        "Bad8=dword:1.5",
        "Bad9=dword 1",
        "Bad10=qword:5",
        "Bad11=\"unterminated",
        "Bad12=\"a bad \\q escape\"",
        "Bad13=\"short \\u12 escape\"",
        "Bad14=\"text\" and more",
        "Bad15=hex:1",
        "Bad16=hex:01,",
        "Bad17=hex:01,,02",
        "Bad18=hex:012",
        "Bad19=hex(zz):00",
        "Bad20=hex(123456789):00",
        "Bad21=hex(1:00",
        "Bad22=text",
        "Bad23\xFF=dword:1",
        "Bad24=\"\xC3\"",
        "\"Bad25=dword:1",
        "\"Bad26\" dword:1",
        "Bad27=dword:0x",
    };
    // The reader is more lenient than the writer: it accepts blanks and tabs around the parts,
    // capitals in type words and digits, and leading zeros. The number in parentheses is
    // hexadecimal, so hex(B) is type 11, and 09,00,00,00 under hex(4) reads as the number 9.
    const std::vector<std::string> good = {
        "Good1=dword:7",
        "\tGood2\t=\tdword:0XfF\t",
        "Good3 = \"spaced\" ",
        "Good4=HEX:AB, cd ,Ef",
        "Good5=hex(B):01,02",
        "Good6=DWORD:0000000042",
        "\"Good 7\" = hex:",
        "Good8=hex(3):ff",
        "Good9=hex(4):09,00,00,00",
        "Good10=\"\\/\\b\\f\"",
    };
    std::string text;
    // Good and bad lines alternate for as long as there are good ones, so a bad line that
    // swallowed its neighbour would cost a good value. Good lines at odd positions, starting with
    // Good2, end in CR LF.
    for (std::size_t i = 0; i < std::max(kept.size(), good.size()); ++i) {
        if (i < kept.size()) text += kept[i] + "\n";
        if (i < good.size()) text += good[i] + (i % 2 ? "\r\n" : "\n");  // CRLF lines too
    }
    bvtest::WriteText(file, text);

    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(Query(key, u"Good1"), Found(kRegDword, DwordBytes(7)));
    EXPECT_EQ(Query(key, u"Good2"), Found(kRegDword, DwordBytes(255)));
    EXPECT_EQ(Query(key, u"Good3"), Found(kRegString, Units(u"spaced")));
    EXPECT_EQ(Query(key, u"Good4"), Found(kRegBinary, {0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(Query(key, u"Good5"), Found(11, {1, 2}));
    EXPECT_EQ(Query(key, u"Good6"), Found(kRegDword, DwordBytes(42)));
    EXPECT_EQ(Query(key, u"Good 7"), Found(kRegBinary, {}));
    EXPECT_EQ(Query(key, u"Good8"), Found(kRegBinary, {0xFF}));
    EXPECT_EQ(Query(key, u"Good9"), Found(kRegDword, DwordBytes(9)));
    EXPECT_EQ(Query(key, u"Good10"), Found(kRegString, Units(u"/\b\f")));
    for (int n = 1; n <= 27; ++n) {
        const std::u16string name = FromUtf8("Bad" + std::to_string(n));
        EXPECT_EQ(Query(key, name), Missing()) << n;
    }
    // These are names a loose reader might have made from the bad lines: the text of a comment, a
    // section heading, or the name with the byte 0xFF turned into U+FFFD.
    for (const char16_t* name : {u"", u"NoEquals", u"[Section]", u"; another", u"another", u"Bad23\uFFFD"})
        EXPECT_EQ(Query(key, name), Missing()) << ToUtf8(name);

    // A change keeps every line in its place (the CR of a CRLF line dropped)
    // and adds the new value at the end.
    ASSERT_EQ(SetDword(key, u"Added", 1), kRegOk);
    std::string expected;
    for (std::size_t i = 0; i < std::max(kept.size(), good.size()); ++i) {
        if (i < kept.size()) expected += kept[i] + "\n";
        if (i < good.size()) expected += good[i] + "\n";
    }
    expected += "Added=dword:1\n";
    EXPECT_EQ(ReadText(file), expected);
    // The line of Good4 was kept in its loose spelling, so it has to be parsed again from the
    // rewritten file with the same result.
    EXPECT_EQ(Query(key, u"Good4"), Found(kRegBinary, {0xAB, 0xCD, 0xEF}));
    RegCloseKey(key);
}

TEST(RegistryText, TheFirstLineOfANameCountsAndAByteOrderMarkIsKept) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    // The first three bytes are the UTF-8 byte order mark. The name after it begins with the
    // letters of the old magic, but the file is text because the mark comes first. The other lines
    // spell one name in three ways.
    bvtest::WriteText(file, "\xEF\xBB\xBF" "BVRKish=dword:1\nVolume=dword:1\nvolume=dword:2\nVOLUME=\"three\"\n");
    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"BVRKish"), 1u);
    EXPECT_EQ(GetDword(key, u"VOLUME"), 1u);
    ASSERT_EQ(SetDword(key, u"volume", 5), kRegOk);
    // The set changes the first of the three lines, the one that reading uses. The later two stay
    // as written and remain without effect. Had the mark been dropped, the file would now begin
    // with BVRK.
    EXPECT_EQ(ReadText(file), "\xEF\xBB\xBF" "BVRKish=dword:1\nVolume=dword:5\nvolume=dword:2\nVOLUME=\"three\"\n");
    EXPECT_EQ(GetDword(key, u"Volume"), 5u);
    EXPECT_EQ(GetDword(key, u"BVRKish"), 1u);  // still read as text after the rewrite
    RegCloseKey(key);
}

TEST(RegistryText, OldBinaryFileReadsThenTheNextWriteIsText) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    // The set covers what the text form has to treat specially: quotes inside a string, a type
    // without a word of its own, a name with '=' and an empty name.
    const std::vector<std::uint8_t> old = BvrkFile()
                                              .Value(u"ScrWidth", kRegDword, DwordBytes(1280))
                                              .Value(u"GameSpeed", kRegDword, DwordBytes(0x3F800000))
                                              .Value(u"Language", kRegString, Units(u"Blåbær \"x\".lang"))
                                              .Value(u"Blob", kRegBinary, {0x00, 0x10})
                                              .Value(u"Multi", 7, Units(std::u16string(u"a\0\0", 3)))
                                              .Value(u"a=b", kRegDword, DwordBytes(0))
                                              .Value(u"", kRegString, {})
                                              .Bytes();
    bvtest::WriteBytes(file, old);

    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"scrwidth"), 1280u);
    EXPECT_EQ(GetDword(key, u"GameSpeed"), 0x3F800000u);
    EXPECT_EQ(Query(key, u"LANGUAGE"), Found(kRegString, Units(u"Blåbær \"x\".lang")));
    EXPECT_EQ(Query(key, u"Blob"), Found(kRegBinary, {0x00, 0x10}));
    EXPECT_EQ(Query(key, u"Multi"), Found(7, Units(std::u16string(u"a\0\0", 3))));
    EXPECT_EQ(GetDword(key, u"A=B"), 0u);
    EXPECT_EQ(Query(key, u""), Found(kRegString, {}));
    EXPECT_EQ(bvtest::ReadBytes(file), old);  // reading changes nothing

    ASSERT_EQ(SetDword(key, u"ScrHeight", 720), kRegOk);
    // One set converts the file. The seven old values are written out in their old order, in the
    // form they would have if set anew, and the new value follows.
    EXPECT_EQ(ReadText(file),
              "ScrWidth=dword:1280\n"
              "GameSpeed=dword:1065353216\n"
              "Language=\"Blåbær \\\"x\\\".lang\"\n"
              "Blob=hex:00,10\n"
              "Multi=hex(7):61,00,00,00,00,00\n"
              "\"a=b\"=dword:0\n"
              "\"\"=\"\"\n"
              "ScrHeight=dword:720\n");
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1280u);
    // The same query as before the conversion, now answered from the text line, must give the same
    // type and six bytes.
    EXPECT_EQ(Query(key, u"Multi"), Found(7, Units(std::u16string(u"a\0\0", 3))));
    RegCloseKey(key);
}

TEST(RegistryText, DamagedTextFilesKeepTheKeyReadable) {
    bvtest::TempDir tmp;
    KeyHandle key = nullptr;
    ASSERT_EQ(RegCreateKey(kKey, key), kRegOk);
    ASSERT_EQ(SetText(key, u"Language", u"eng.lang"), kRegOk);
    ASSERT_EQ(SetDword(key, u"ScrWidth", 1024), kRegOk);
    ASSERT_EQ(SetText(key, u"a=b", u"x\\y"), kRegOk);
    ASSERT_EQ(SetRaw(key, u"Blob", kRegBinary, {0xAB, 0xCD}), kRegOk);
    RegCloseKey(key);
    const std::string file = RegistryFileFor(kKey);
    const std::string good = ReadText(file);
    ASSERT_EQ(good, "Language=\"eng.lang\"\nScrWidth=dword:1024\n\"a=b\"=\"x\\\\y\"\nBlob=hex:ab,cd\n");

    // Cut short anywhere: the key still opens and a value reads exactly as it
    // was or not at all; only a number cut between digits or a byte list cut
    // between bytes (as the header says) reads as a shorter one.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        bvtest::WriteText(file, good.substr(0, cut));
        ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk) << cut;
        // A string counts only with its closing quote, so a shortened text can never appear, just
        // the full one or none.
        const Stored language = Query(key, u"Language");
        EXPECT_TRUE(language == Found(kRegString, Units(u"eng.lang")) || language == Missing()) << cut;
        const Stored quoted = Query(key, u"a=b");
        EXPECT_TRUE(quoted == Found(kRegString, Units(u"x\\y")) || quoted == Missing()) << cut;
        const Stored width = Query(key, u"ScrWidth");
        // A number has no closing mark, so a cut between digits leaves a valid shorter one: 1, 10
        // or 102 in place of 1024.
        EXPECT_TRUE(width == Found(kRegDword, DwordBytes(1024)) || width == Missing() ||
                    width == Found(kRegDword, DwordBytes(1)) || width == Found(kRegDword, DwordBytes(10)) ||
                    width == Found(kRegDword, DwordBytes(102))) << cut;
        const Stored blob = Query(key, u"Blob");
        // Cut right after the colon, the list is valid and empty; cut after the first pair, it
        // holds one byte. Cut after a single digit or after the comma, the line is malformed and
        // the value missing.
        EXPECT_TRUE(blob == Found(kRegBinary, {0xAB, 0xCD}) || blob == Missing() || blob == Found(kRegBinary, {}) ||
                    blob == Found(kRegBinary, {0xAB})) << cut;
        // The next change keeps what was there, the cut line too, and adds the value.
        ASSERT_EQ(SetDword(key, u"MusicVolumn", 100), kRegOk) << cut;
        const std::string lead = good.substr(0, cut);
        // A cut line first gets a line end, so that the new value starts on a line of its own.
        // None is added when the text is empty or already ends with one.
        EXPECT_EQ(ReadText(file), lead + (lead.empty() || lead.ends_with('\n') ? "" : "\n") + "MusicVolumn=dword:100\n")
            << cut;
        RegCloseKey(key);
    }
    // Cut inside a string, a quoted name or a hex byte: that line is skipped.
    bvtest::WriteText(file, "ScrWidth=dword:1024\nLanguage=\"eng.la");
    ASSERT_EQ(RegOpenKey(kKey, false, key), kRegOk);
    EXPECT_EQ(GetDword(key, u"ScrWidth"), 1024u);
    EXPECT_EQ(Query(key, u"Language"), Missing());
    RegCloseKey(key);

    // A NUL byte makes the file neither form: it reads as a key without
    // values, and the next change rewrites it whole.
    std::string withNul = good;
    // Index 3 lies in the name on the first line, yet the values on the later lines are lost as
    // well. A malformed line costs just itself, while a NUL discards the whole file.
    withNul[3] = '\0';
    bvtest::WriteText(file, withNul);
    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(Query(key, u"ScrWidth"), Missing());
    EXPECT_EQ(Query(key, u"Blob"), Missing());
    ASSERT_EQ(SetDword(key, u"MusicVolumn", 100), kRegOk);
    EXPECT_EQ(ReadText(file), "MusicVolumn=dword:100\n");
    RegCloseKey(key);

    // Bytes that are not text at all (but hold no NUL) read as lines that are
    // no values; the key still opens.
    std::string junk;
    // 37 is odd, so the remainders run through all 128 values before they repeat, and 300 bytes
    // cover 0x80 to 0xFF. None of these is a NUL, a line feed or '=', so the junk forms a single
    // line.
    for (int i = 0; i < 300; ++i) junk += static_cast<char>(0x80 + (i * 37) % 128);
    bvtest::WriteText(file, junk);
    ASSERT_EQ(RegOpenKey(kKey, true, key), kRegOk);
    EXPECT_EQ(Query(key, u"MusicVolumn"), Missing());
    ASSERT_EQ(SetDword(key, u"MusicVolumn", 100), kRegOk);
    // The value has to be found behind the junk line, which shows that bad bytes earlier in the
    // file do not stop the reader.
    EXPECT_EQ(GetDword(key, u"MusicVolumn"), 100u);
    RegCloseKey(key);
}
