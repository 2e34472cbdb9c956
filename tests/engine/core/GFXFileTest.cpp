// The tagged binary data file: the exact byte format, header rules, field tag
// checks, damaged string counts, the error messages and their sources, and the
// rule that a failed save never destroys the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/CGFXFileLoader.h"
#include "engine/core/CGFXFileWriter.h"
#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"
#include "platform/system/Resources.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The data folder takes its last component from this text, so the path put together in SetUp has
// to match it.
const platform::StringResource kResources[] = {{105, u"BrevanaVendaroJQX"}};

// Result of Catch. The flag separates "nothing was thrown" from an exception whose texts happen to
// be empty.
struct Thrown {
    std::u16string description;
    std::u16string source;
    bool thrown = false;
};

/// Runs action and reports the Exception it throws by pointer (deleting it).
Thrown Catch(const std::function<void()>& action) {
    Thrown out;
    // Only exceptions thrown as Exception pointers are caught. Anything else passes through and
    // fails the test.
    try {
        action();
    } catch (Exception* e) {
        // Takes ownership first, so the object is deleted even if copying a text fails. The texts
        // are copied into out before that happens.
        std::unique_ptr<Exception> owned(e);
        out.description = e->GetDescription();
        out.source = e->GetSource();
        out.thrown = true;
    }
    return out;
}

// Takes over an array returned by ReadString, which the caller must release with delete[], and
// copies it up to its terminator. The pointer must not be null or be used afterwards.
std::u16string TakeString(char16_t* text) {
    std::unique_ptr<char16_t[]> owned(text);
    return std::u16string(owned.get());
}

// The little-endian bytes a field holds on disk. Going through unsigned keeps the shifts well
// defined for negative values: -1 becomes FF FF FF FF on any host.
Bytes Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Three magic bytes followed by a type of five, eight in all. Tests pass only the type, "PLYPF",
// to Create and Open.
const Bytes kHeader = {'G', 'F', 'X', 'P', 'L', 'Y', 'P', 'F'};

class GFXFile : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetStringResources(kResources);
        InitDataFolders();
        m_data = dir.file("data/Orvanel/BrevanaVendaroJQX");
    }
    std::string DataFile(const std::string& name) const { return m_data + "/" + name; }
    /// Files in the data folder other than the named ones (temporary leftovers).
    std::vector<std::string> DataFolderEntries() const {
        std::vector<std::string> names;
        // Nothing is filtered out, so expected files are listed too. The iteration order is
        // unspecified, so a direct comparison is reliable only for lists of at most one name.
        for (const auto& entry : fs::directory_iterator(m_data)) names.push_back(entry.path().filename().string());
        return names;
    }

    bvtest::TempDir dir;
    std::string m_data;
};

// The sum is 8 bytes of header, 8 for the integer (tag and value) and 14 for the text: tag, count
// and three two-byte units. The count is in units, not bytes, and no terminator is stored.
TEST_F(GFXFile, WorkedExampleIsExactlyThirtyBytes) {
    {
        CGFXFileWriter writer;
        EXPECT_TRUE(writer.Create(u"profile.dat", "PLYPF", false));
        writer.WriteInt(3);
        writer.WriteString(u"Ann");
        EXPECT_TRUE(writer.Close());
    }
    const Bytes expected = {0x47, 0x46, 0x58, 0x50, 0x4C, 0x59, 0x50, 0x46, 0x6E, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00,
                            0x00, 0x73, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x41, 0x00, 0x6E, 0x00, 0x6E, 0x00};
    EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat")), expected);
    // A new file belongs in the data folder, so nothing may appear in the program folder.
    EXPECT_FALSE(bvtest::Exists(dir.file("profile.dat")));
}

TEST_F(GFXFile, FieldsRoundTripInOrder) {
    {
        CGFXFileWriter writer;
        writer.Create(u"profile.dat", "PLYPF", false);
        writer.WriteString(u"Bj\u00F8rk \u00E6\u00E5");
        writer.WriteInt(-7);
        writer.WriteFloat(2.5f);
        writer.WriteString(u"");
        writer.WriteInt(2147483647);
        // The destructor commits a complete file.
    }
    // The first text has 8 units, so it takes 8 + 16 = 24 bytes. With the header and four fields
    // of 8 bytes the file has 64.
    EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat")).size(), 8u + (8 + 2 * 8) + 8 + 8 + 8 + 8);

    CGFXFileLoader loader;
    EXPECT_TRUE(loader.Open(u"profile.dat", "PLYPF", false));
    EXPECT_EQ(TakeString(loader.ReadString()), u"Bj\u00F8rk \u00E6\u00E5");
    EXPECT_EQ(loader.ReadInt(), -7);
    // 2.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(loader.ReadFloat(), 2.5f);
    EXPECT_EQ(TakeString(loader.ReadString()), u"");
    EXPECT_EQ(loader.ReadInt(), 2147483647);
    EXPECT_TRUE(loader.Close());
    // The first Close released the file; a second one finds nothing open and reports false.
    EXPECT_FALSE(loader.Close());
}

TEST_F(GFXFile, EmptyTextIsTagAndZeroCount) {
    {
        CGFXFileWriter writer;
        writer.Create(u"e.dat", "PLYPF", false);
        writer.WriteString(u"");
    }
    EXPECT_EQ(bvtest::ReadBytes(DataFile("e.dat")), Concat({kHeader, Int32(0x73), Int32(0)}));
}

TEST_F(GFXFile, HeaderIsComparedIgnoringCase) {
    // Written by hand so that the magic is in lower case as well as the type; the comparison must
    // ignore case in both.
    bvtest::WriteBytes(DataFile("lower.dat"), Concat({{'g', 'f', 'x', 'p', 'l', 'y', 'p', 'f'}, Int32(0x6E), Int32(9)}));
    CGFXFileLoader loader;
    EXPECT_TRUE(loader.Open(u"lower.dat", "PLYPF", false));
    EXPECT_EQ(loader.ReadInt(), 9);
}

struct BadHeaderCase {
    const char* name;
    Bytes bytes;
};

// Found by googletest through the argument's namespace; it prints the case name on failure instead
// of a byte dump.
void PrintTo(const BadHeaderCase& c, std::ostream* os) { *os << c.name; }

class GFXBadHeader : public GFXFile, public ::testing::WithParamInterface<BadHeaderCase> {};

// A wrong header and one cut short at 7, 3 or 0 bytes end in the same message. Even an empty file
// counts as the wrong type, not as one that cannot be opened.
TEST_P(GFXBadHeader, FailsWithTheTypeMessage) {
    bvtest::WriteBytes(DataFile("bad.dat"), GetParam().bytes);
    CGFXFileLoader loader;
    const Thrown t = Catch([&] { loader.Open(u"bad.dat", "PLYPF", false); });
    ASSERT_TRUE(t.thrown);
    EXPECT_EQ(t.description, u"Current opened file is not the required file type");
    EXPECT_EQ(t.source, u"CGFXFileHandle");
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    GFXFile, GFXBadHeader,
    ::testing::Values(BadHeaderCase{"OtherType", {'G', 'F', 'X', 'S', 'A', 'V', 'E', 'S'}},
                      BadHeaderCase{"OtherMagic", {'G', 'F', 'Y', 'P', 'L', 'Y', 'P', 'F'}},
                      BadHeaderCase{"ShortTag", {'G', 'F', 'X', 'P', 'L', 'Y', 'P'}},
                      BadHeaderCase{"MagicOnly", {'G', 'F', 'X'}},
                      BadHeaderCase{"Empty", {}}),
    [](const ::testing::TestParamInfo<BadHeaderCase>& param) { return std::string(param.param.name); });

TEST_F(GFXFile, ReadingPastTheEndOrTheWrongFieldFails) {
    bvtest::WriteBytes(DataFile("p.dat"), Concat({kHeader, Int32(0x6E), Int32(3), Int32(0x73), Int32(0)}));
    const std::u16string message = u"Field type read from disk is different from field type requested";
    {
        CGFXFileLoader loader;
        loader.Open(u"p.dat", "PLYPF", false);
        EXPECT_EQ(loader.ReadInt(), 3);
        EXPECT_EQ(TakeString(loader.ReadString()), u"");
        // Both fields are used up, so no tag is left to read. The end of the file is reported with
        // the same message as a wrong tag.
        const Thrown t = Catch([&] { loader.ReadInt(); });
        EXPECT_EQ(t.description, message);
        EXPECT_EQ(t.source, u"CGFXFileLoader");
    }
    {
        // A new loader starts again at the first field, so whatever the failed read above consumed
        // cannot influence this check.
        CGFXFileLoader loader;
        loader.Open(u"p.dat", "PLYPF", false);
        // The delete[] matters only if the read wrongly succeeds; the array is then freed while
        // the comparison fails.
        EXPECT_EQ(Catch([&] { delete[] loader.ReadString(); }).description, message);
    }
    {
        CGFXFileLoader loader;
        loader.Open(u"p.dat", "PLYPF", false);
        EXPECT_EQ(Catch([&] { loader.ReadFloat(); }).description, message);
    }
}

TEST_F(GFXFile, DamagedStringCountsThrowInsteadOfReadingOn) {
    // Bodies whose count does not fit the bytes behind it. "One unit too many" claims 3 units, or
    // 6 bytes, and has 4. For "most negative" the doubled count wraps to 0 in 32 bits, so a check
    // made only after a 32-bit multiplication would let it through. "Half a unit left" needs 2
    // bytes and has 1.
    const struct {
        const char* name;
        Bytes body;
    } cases[] = {
        {"negative", Concat({Int32(0x73), Int32(-1), {0x41, 0x00}})},
        {"most negative", Concat({Int32(0x73), Int32(INT32_MIN)})},
        {"one unit too many", Concat({Int32(0x73), Int32(3), {0x41, 0x00, 0x42, 0x00}})},
        {"huge", Concat({Int32(0x73), Int32(0x7FFFFFFF), {0x41, 0x00}})},
        {"half a unit left", Concat({Int32(0x73), Int32(1), {0x41}})},
    };
    for (const auto& c : cases) {
        bvtest::WriteBytes(DataFile("d.dat"), Concat({kHeader, c.body}));
        CGFXFileLoader loader;
        loader.Open(u"d.dat", "PLYPF", false);
        const Thrown t = Catch([&] { delete[] loader.ReadString(); });
        EXPECT_TRUE(t.thrown) << c.name;
        // The wording is left open here; only the source is fixed, and some description must be
        // there.
        EXPECT_FALSE(t.description.empty()) << c.name;
        EXPECT_EQ(t.source, u"CGFXFileLoader") << c.name;
    }
    // A count that exactly fills the rest of the file is fine.
    bvtest::WriteBytes(DataFile("d.dat"), Concat({kHeader, Int32(0x73), Int32(2), {0x41, 0x00, 0x42, 0x00}}));
    CGFXFileLoader loader;
    loader.Open(u"d.dat", "PLYPF", false);
    EXPECT_EQ(TakeString(loader.ReadString()), u"AB");
}

// A file that ends inside a value is cut short: the value is refused, never
// made up from the bytes that are there.
TEST_F(GFXFile, ValuesCutShortByTheEndOfTheFileThrow) {
    // The tag is complete in each case, so the type check passes and the failure has to come from
    // the value behind it, which has fewer than the four bytes it needs.
    const struct {
        const char* name;
        Bytes body;
        std::function<void(CGFXFileLoader&)> read;
    } cases[] = {
        {"int with two bytes", Concat({Int32(0x6E), {0x01, 0x02}}), [](CGFXFileLoader& l) { l.ReadInt(); }},
        {"int with no bytes", Int32(0x6E), [](CGFXFileLoader& l) { l.ReadInt(); }},
        {"float with three bytes", Concat({Int32(0x66), {0x00, 0x00, 0x80}}), [](CGFXFileLoader& l) { l.ReadFloat(); }},
        {"text count with one byte", Concat({Int32(0x73), {0x00}}), [](CGFXFileLoader& l) { delete[] l.ReadString(); }},
    };
    for (const auto& c : cases) {
        bvtest::WriteBytes(DataFile("c.dat"), Concat({kHeader, c.body}));
        CGFXFileLoader loader;
        loader.Open(u"c.dat", "PLYPF", false);
        const Thrown t = Catch([&] { c.read(loader); });
        EXPECT_TRUE(t.thrown) << c.name;
        EXPECT_EQ(t.source, u"CGFXFileLoader") << c.name;
    }
}

// A record count is checked against the rest of the file before a reader
// loops over it: no more records than the bytes left can hold.
TEST_F(GFXFile, RecordCountsAreCheckedAgainstTheRestOfTheFile) {
    // A count passes if count times recordBytes fits in bytesAfter: 2 records of 16 fill 32 bytes,
    // while 3 would need 48. A record size of zero is treated as one byte, so 4 records fit in 4
    // bytes and no division by zero can arise.
    const struct {
        const char* name;
        std::int32_t count;
        std::uint32_t recordBytes;
        std::size_t bytesAfter;
        bool accepted;
    } cases[] = {
        {"zero", 0, 16, 0, true},
        {"exactly fills", 2, 16, 32, true},
        {"one record too many", 3, 16, 32, false},
        {"negative", -1, 16, 32, false},
        {"huge", 0x7FFFFFFF, 8, 64, false},
        {"record size zero counts bytes", 4, 0, 4, true},
    };
    for (const auto& c : cases) {
        // The count is stored as an ordinary integer field, with zero bytes standing in for the
        // records.
        bvtest::WriteBytes(DataFile("n.dat"), Concat({kHeader, Int32(0x6E), Int32(c.count), Bytes(c.bytesAfter, 0)}));
        CGFXFileLoader loader;
        loader.Open(u"n.dat", "PLYPF", false);
        // A start value that no case uses, so a ReadCount that returned nothing useful would not
        // pass by chance.
        std::int32_t read = -2;
        const Thrown t = Catch([&] { read = loader.ReadCount(c.recordBytes); });
        EXPECT_EQ(t.thrown, !c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(read, c.count) << c.name;
            // Only the count itself has been consumed; the records are still there to be read.
            EXPECT_EQ(loader.BytesLeft(), c.bytesAfter) << c.name;
        } else {
            EXPECT_EQ(t.source, u"CGFXFileLoader") << c.name;
        }
    }
    CGFXFileLoader closed;
    // Without an open file there is nothing left to read, and the answer is zero, not an
    // exception.
    EXPECT_EQ(closed.BytesLeft(), 0u);
}

TEST_F(GFXFile, MissingFileAndUncreatableFileThrow) {
    CGFXFileLoader loader;
    Thrown t = Catch([&] { loader.Open(u"missing.dat", "PLYPF", false); });
    EXPECT_EQ(t.description, u"Cannot open a specific file");
    EXPECT_EQ(t.source, u"CGFXFileHandle");

    // Create does not bring the data folder back, so removing it is a simple way to make creation
    // fail.
    fs::remove_all(m_data);
    CGFXFileWriter writer;
    t = Catch([&] { writer.Create(u"profile.dat", "PLYPF", false); });
    EXPECT_EQ(t.description, u"Cannot create a specific file");
    EXPECT_EQ(t.source, u"CGFXFileHandle");
}

TEST_F(GFXFile, OpenLooksInProgramFolderFirst) {
    // The stored values 1 and 2 tell the copies apart. With false as the last argument the program
    // folder wins; with true only the data folder is searched.
    bvtest::WriteBytes(dir.file("profile.dat"), Concat({kHeader, Int32(0x6E), Int32(1)}));
    bvtest::WriteBytes(DataFile("profile.dat"), Concat({kHeader, Int32(0x6E), Int32(2)}));
    {
        CGFXFileLoader loader;
        loader.Open(u"profile.dat", "PLYPF", false);
        EXPECT_EQ(loader.ReadInt(), 1);
    }
    CGFXFileLoader loader;
    loader.Open(u"profile.dat", "PLYPF", true);
    EXPECT_EQ(loader.ReadInt(), 2);
}

TEST_F(GFXFile, CreateReplacesAnExistingFileFromItsFirstByte) {
    // The old file is longer than the 16 bytes that replace it, so any leftover would show as
    // trailing AA bytes.
    bvtest::WriteBytes(DataFile("profile.dat"), Bytes(100, 0xAA));
    {
        CGFXFileWriter writer;
        writer.Create(u"profile.dat", "PLYPF", false);
        writer.WriteInt(1);
    }
    EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat")), Concat({kHeader, Int32(0x6E), Int32(1)}));
}

TEST_F(GFXFile, FailedSaveLeavesTheOldFileIntact) {
    {
        CGFXFileWriter writer;
        writer.Create(u"profile.dat", "PLYPF", false);
        // Leaving this block normally commits the file: 8 bytes of header and 8 for the integer
        // make the 16 checked below.
        writer.WriteInt(42);
    }
    const Bytes old = bvtest::ReadBytes(DataFile("profile.dat"));
    ASSERT_EQ(old.size(), 16u);

    const Thrown t = Catch([] {
        CGFXFileWriter writer;
        writer.Create(u"profile.dat", "PLYPF", false);
        writer.WriteInt(7);
        writer.WriteString(u"half");
        // The exception leaves while the writer is still open, so its destructor runs during stack
        // unwinding. There it must discard the new file, although the same destructor commits on a
        // normal exit from the scope.
        BV_THROW(u"the owner gave up", u"test");
    });
    ASSERT_TRUE(t.thrown);
    EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat")), old);
    EXPECT_EQ(DataFolderEntries(), std::vector<std::string>{"profile.dat"});  // no temporary file left
}

TEST_F(GFXFile, FailedFirstSaveLeavesNoFile) {
    Catch([] {
        CGFXFileWriter writer;
        writer.Create(u"fresh.dat", "PLYPF", false);
        BV_THROW(u"the owner gave up", u"test");
    });
    // With no earlier file to fall back on, neither the target nor a temporary file may remain.
    EXPECT_TRUE(DataFolderEntries().empty());
}

TEST_F(GFXFile, WriterThatWasOpenedForReadingRefusesTheHeader) {
    bvtest::WriteBytes(DataFile("profile.dat"), Concat({kHeader, Int32(0x6E), Int32(1)}));
    CGFXFileWriter writer;
    // The header on disk is correct, but a writer tries to write its header where a loader would
    // compare it, and this handle is open for reading.
    const Thrown t = Catch([&] { writer.Open(u"profile.dat", "PLYPF", false); });
    EXPECT_EQ(t.description, u"Current opened file is not the required file type");
    EXPECT_EQ(writer.WriteHeader("PLYPF"), false);
    // True shows that the refused Open left the file open and that this call is what closes it.
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat")).size(), 16u);
}

TEST_F(GFXFile, RefusedHeaderNeverReplacesTheOldFile) {
    const Bytes old = Concat({kHeader, Int32(0x6E), Int32(5)});
    bvtest::WriteBytes(DataFile("profile.dat"), old);
    // The mirror image of the test above: Create starts a replacement, the loader cannot supply a
    // header, and the replacement has to be dropped.
    CGFXFileLoader loader;  // a loader cannot write the header it is asked to check
    const Thrown t = Catch([&] { loader.Create(u"profile.dat", "PLYPF", false); });
    EXPECT_EQ(t.description, u"Current opened file is not the required file type");
    // Unlike the refused Open of a writer, the failed Create has already given up its file, so
    // nothing is left to close. A handle still open here could commit an empty replacement over
    // the old file.
    EXPECT_FALSE(loader.Close());
    EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat")), old);
    EXPECT_EQ(DataFolderEntries(), std::vector<std::string>{"profile.dat"});
}

// Field calls report a missing file by throwing, whereas Close and CheckHeader answer false.
TEST_F(GFXFile, FieldCallsWithoutAnOpenFileThrow) {
    CGFXFileWriter writer;
    Thrown t = Catch([&] { writer.WriteInt(1); });
    EXPECT_EQ(t.description, u"File is not create yet to perform write operation");
    EXPECT_EQ(t.source, u"CGFXFileWriter");
    EXPECT_FALSE(writer.Close());

    CGFXFileLoader loader;
    t = Catch([&] { loader.ReadInt(); });
    EXPECT_TRUE(t.thrown);
    EXPECT_FALSE(t.description.empty());
    EXPECT_EQ(t.source, u"CGFXFileLoader");
    EXPECT_FALSE(loader.CheckHeader("PLYPF"));
    EXPECT_FALSE(loader.Close());
}

TEST_F(GFXFile, ObjectsCanBeReusedAndCommitOnReuse) {
    CGFXFileWriter writer;
    writer.Create(u"a.dat", "PLYPF", false);
    writer.WriteInt(1);
    writer.Create(u"b.dat", "PLYPF", false);  // closes (and commits) a.dat first
    writer.WriteInt(2);
    EXPECT_TRUE(writer.Close());

    CGFXFileLoader loader;
    // The type passed by the caller is compared without regard to case as well, and the second
    // Open switches files without a Close in between.
    loader.Open(u"a.dat", "plypf", false);
    EXPECT_EQ(loader.ReadInt(), 1);
    loader.Open(u"b.dat", "PLYPF", false);
    EXPECT_EQ(loader.ReadInt(), 2);
}

// The type takes up five bytes whatever its length, so "AB" gets three zeros and the fields still
// start at offset 8.
TEST_F(GFXFile, ShortTypeIsPaddedWithZeros) {
    {
        CGFXFileWriter writer;
        // No field follows, so a header on its own counts as a complete file and is committed.
        writer.Create(u"t.dat", "AB", false);
    }
    EXPECT_EQ(bvtest::ReadBytes(DataFile("t.dat")), (Bytes{'G', 'F', 'X', 'A', 'B', 0, 0, 0}));
    CGFXFileLoader loader;
    EXPECT_TRUE(loader.Open(u"t.dat", "ab", false));
}

}  // namespace
