// The program and data folders, the two-folder rule of OpenDataFile, folder
// creation for paths, the data-file wrappers and the security attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataFolders.h"
#include "platform/system/Files.h"
#include "platform/system/Resources.h"
#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Exercises how files are found, created and replaced across a program folder and a per-user data
// folder, then folder creation for paths and the building of security attributes. The fixture sets
// this string table, calls InitDataFolders and then opens files by relative name, so the tests
// depend on the current directory and on process-wide folder state. Different contents in the two
// folders show which copy was opened. The text here is also the last component of the data path
// expected in SetUp, so both must change together.
const platform::StringResource kResources[] = {{105, u"BrevanaVendaroJQX"}};

std::string Native(const char16_t* path) { return platform::ToUtf8(path); }
// Resolves links and dot components on both sides of a comparison, so two spellings of one folder
// compare equal. The weak form also accepts a path whose tail does not exist.
std::string Canonical(const std::string& path) { return fs::weakly_canonical(path).string(); }

/// A temporary program folder with the data folder under its XDG data home.
class DataFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts have to be in place before InitDataFolders, because the data folder it creates
        // is named after one of them.
        platform::SetStringResources(kResources);
        InitDataFolders();
        m_program = dir.path();
        m_data = dir.file("data/Orvanel/BrevanaVendaroJQX");
    }

    /// Reads a whole file opened through OpenDataFile, then closes it.
    static std::string ReadAll(platform::FileHandle file) {
        std::string text;
        char buffer[256];
        // With an element size of 1 the returned count is the number of bytes, and zero ends the
        // loop. A file of 600 bytes arrives as 256, 256 and 88. A null handle also yields zero, so
        // a failed open shows up as an empty text.
        for (std::size_t n; (n = ReadFileData(buffer, 1, sizeof(buffer), file)) > 0;) text.append(buffer, n);
        // The handle is used up here; a caller must not read from it or close it again.
        CloseFileHandle(file);
        return text;
    }

    // Called after opens that succeed and opens that fail, since neither may leave the process in
    // another current directory; later relative names would then resolve in the wrong place.
    void ExpectInProgramFolder() const {
        EXPECT_EQ(Canonical(Native(platform::GetCurrentDirectory().c_str())), Canonical(m_program));
    }

    // Constructed with the fixture and therefore before SetUp, which takes its paths from it. Each
    // test gets a new fixture, so files do not carry over.
    bvtest::TempDir dir;
    std::string m_program;
    std::string m_data;
};

TEST_F(DataFolders, InitRecordsProgramFolderAndCreatesDataFolder) {
    EXPECT_EQ(Canonical(Native(GetProgramFolder())), Canonical(m_program));
    EXPECT_EQ(Canonical(Native(GetDataFolder())), Canonical(m_data));
    const std::u16string data = GetDataFolder();
    // Stops the test here, because calling back() on an empty string is undefined.
    ASSERT_FALSE(data.empty());
    EXPECT_NE(data.back(), u'/');
    EXPECT_NE(data.back(), u'\\');
    EXPECT_TRUE(fs::is_directory(m_data));
    EXPECT_FALSE(HasPersistentAccessLists());
}

TEST_F(DataFolders, DataFoldersAreNotWritableByOthers) {
    // The parent is checked as well, because write permission on it is enough to rename or replace
    // the folder below.
    for (const std::string& folder : {dir.file("data/Orvanel"), m_data}) {
        const fs::perms perms = fs::status(folder).permissions();
        EXPECT_EQ(perms & fs::perms::others_write, fs::perms::none) << folder;
        EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none) << folder;
    }
}

TEST_F(DataFolders, InitKeepsExistingDataFolderAndItsFiles) {
    bvtest::WriteText(m_data + "/profile.dat", "old");
    // SetUp has already run this once, so the second call meets an existing folder with a file in
    // it.
    InitDataFolders();
    EXPECT_EQ(bvtest::ReadBytes(m_data + "/profile.dat").size(), 3u);
}

TEST_F(DataFolders, ReadPrefersProgramFolder) {
    bvtest::WriteText(dir.file("both.dat"), "program");
    bvtest::WriteText(m_data + "/both.dat", "data");
    platform::FileHandle file = OpenDataFile(u"both.dat", kDataFileRead, false);
    ASSERT_NE(file, nullptr);
    // Checked while the file is still open: the folder is restored by the open itself, not by the
    // close.
    ExpectInProgramFolder();
    EXPECT_EQ(ReadAll(file), "program");
}

TEST_F(DataFolders, ReadFallsBackToDataFolder) {
    bvtest::WriteText(m_data + "/only.dat", "data");
    platform::FileHandle file = OpenDataFile(u"only.dat", kDataFileRead, false);
    ASSERT_NE(file, nullptr);
    ExpectInProgramFolder();
    EXPECT_EQ(ReadAll(file), "data");
}

TEST_F(DataFolders, ReadInDataFolderLooksOnlyThere) {
    bvtest::WriteText(dir.file("both.dat"), "program");
    bvtest::WriteText(m_data + "/both.dat", "data");
    EXPECT_EQ(ReadAll(OpenDataFile(u"both.dat", kDataFileRead, true)), "data");
    // This file exists in the program folder alone, so the null result shows that a read limited
    // to the data folder has no fallback.
    bvtest::WriteText(dir.file("prog.dat"), "program");
    EXPECT_EQ(OpenDataFile(u"prog.dat", kDataFileRead, true), nullptr);
    ExpectInProgramFolder();
}

TEST_F(DataFolders, MissingFileIsNullAndRestoresFolder) {
    EXPECT_EQ(OpenDataFile(u"missing.dat", kDataFileRead, false), nullptr);
    ExpectInProgramFolder();
    EXPECT_EQ(OpenDataFile(nullptr, kDataFileRead, false), nullptr);
}

TEST_F(DataFolders, WriteAlwaysGoesToDataFolderAndTruncates) {
    // The old content is longer than the new on purpose: writing three bytes over it without
    // truncation would leave "newuch longer old content".
    bvtest::WriteText(m_data + "/profile.dat", "a much longer old content");
    platform::FileHandle file = OpenDataFile(u"profile.dat", kDataFileWrite, false);
    ASSERT_NE(file, nullptr);
    ExpectInProgramFolder();
    EXPECT_EQ(WriteFileData("new", 1, 3, file), 3u);
    EXPECT_TRUE(CloseFileHandle(file));
    EXPECT_FALSE(bvtest::Exists(dir.file("profile.dat")));
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(m_data + "/profile.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
}

TEST_F(DataFolders, WriteWithFolderPartCreatesItInDataFolder) {
    // Both separators appear in one name, and both must split it into folders. The missing folders
    // are made under the data folder, although the current directory is the program folder.
    platform::FileHandle file = OpenDataFile(u"sub\\deeper/file.dat", kDataFileWrite, false);
    ASSERT_NE(file, nullptr);
    // One element of two bytes returns 2: the wrapper counts bytes, where fwrite would count
    // elements and return 1.
    EXPECT_EQ(WriteFileData("xy", 2, 1, file), 2u);
    EXPECT_TRUE(CloseFileHandle(file));
    EXPECT_TRUE(fs::is_directory(m_data + "/sub/deeper"));
    EXPECT_TRUE(bvtest::Exists(m_data + "/sub/deeper/file.dat"));
    EXPECT_FALSE(bvtest::Exists(dir.file("sub")));
    ExpectInProgramFolder();
}

TEST_F(DataFolders, FlagsWithoutReadOrWriteOpenNothing) {
    bvtest::WriteText(dir.file("some.dat"), "x");
    EXPECT_EQ(OpenDataFile(u"some.dat", 0, false), nullptr);
    // Delete-on-close grants no access by itself, so nothing is opened and the existing file must
    // survive, as the check further down confirms.
    EXPECT_EQ(OpenDataFile(u"some.dat", kDataFileDeleteOnClose, false), nullptr);
    EXPECT_EQ(OpenDataFile(u"new.dat", 0, true), nullptr);
    EXPECT_TRUE(bvtest::Exists(dir.file("some.dat")));
    EXPECT_FALSE(bvtest::Exists(m_data + "/new.dat"));
    ExpectInProgramFolder();
}

TEST_F(DataFolders, DeleteOnCloseRemovesTheFile) {
    platform::FileHandle file = OpenDataFile(u"scratch.dat", kDataFileWrite | kDataFileDeleteOnClose, false);
    ASSERT_NE(file, nullptr);
    // The file is visible under its own name while open and vanishes on close.
    EXPECT_TRUE(bvtest::Exists(m_data + "/scratch.dat"));
    CloseFileHandle(file);
    EXPECT_FALSE(bvtest::Exists(m_data + "/scratch.dat"));
}

TEST_F(DataFolders, AtomicReplacementKeepsOldFileUntilClosed) {
    bvtest::WriteText(m_data + "/profile.dat", "old");
    platform::FileHandle file = OpenDataFile(u"profile.dat", kDataFileWrite | kDataFileReplaceAtomically, false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteFileData("newer", 1, 5, file), 5u);
    // Still the three bytes of "old": the five bytes written so far are not visible under the
    // final name until the close commits them.
    EXPECT_EQ(bvtest::ReadBytes(m_data + "/profile.dat").size(), 3u);
    EXPECT_TRUE(CloseFileHandle(file));
    EXPECT_EQ(bvtest::ReadBytes(m_data + "/profile.dat").size(), 5u);

    file = OpenDataFile(u"profile.dat", kDataFileWrite | kDataFileReplaceAtomically, false);
    ASSERT_NE(file, nullptr);
    WriteFileData("x", 1, 1, file);
    // Ends the handle without committing, so it takes the place of the close. The file keeps the
    // five bytes of "newer" instead of shrinking to the one byte just written.
    platform::AbandonFile(file);
    EXPECT_EQ(bvtest::ReadBytes(m_data + "/profile.dat").size(), 5u);
}

TEST_F(DataFolders, WriteFailsWhenDataFolderIsGone) {
    // An open neither recreates the data folder itself nor falls back to writing in the program
    // folder; it returns null.
    fs::remove_all(m_data);
    EXPECT_EQ(OpenDataFile(u"profile.dat", kDataFileWrite, false), nullptr);
    EXPECT_FALSE(bvtest::Exists(dir.file("profile.dat")));
    ExpectInProgramFolder();
}

TEST_F(DataFolders, WrappersTransferElementSizeTimesCount) {
    platform::FileHandle file = OpenDataFile(u"ints.dat", kDataFileWrite, false);
    ASSERT_NE(file, nullptr);
    const std::int32_t values[3] = {1, 2, 3};
    EXPECT_EQ(WriteFileData(values, sizeof(std::int32_t), 3, file), 12u);
    CloseFileHandle(file);

    file = OpenDataFile(u"ints.dat", kDataFileRead, false);
    ASSERT_NE(file, nullptr);
    // Four slots for three stored values: the read asks for 16 bytes and reports the 12 it got.
    // The next read is at the end and reports 0.
    std::int32_t back[4] = {};
    EXPECT_EQ(ReadFileData(back, sizeof(std::int32_t), 4, file), 12u);  // the bytes there are
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(ReadFileData(back, 4, 1, file), 0u);
    EXPECT_TRUE(CloseFileHandle(file));

    EXPECT_EQ(ReadFileData(back, 4, 1, nullptr), 0u);
    EXPECT_EQ(WriteFileData(values, 4, 1, nullptr), 0u);
    EXPECT_FALSE(CloseFileHandle(nullptr));
}

TEST(DataFoldersNoUserFolder, ProgramFolderServesAsDataFolder) {
    bvtest::TempDir dir;
    platform::SetStringResources(kResources);
    // Both variables must be gone before InitDataFolders runs, since this case is about an
    // environment that offers no user folder.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    InitDataFolders();
    // Wrapped in strings because comparing the raw pointers would compare addresses, not texts.
    EXPECT_EQ(std::u16string(GetDataFolder()), std::u16string(GetProgramFolder()));

    platform::FileHandle file = OpenDataFile(u"profile.dat", kDataFileWrite, false);
    ASSERT_NE(file, nullptr);
    CloseFileHandle(file);
    EXPECT_TRUE(bvtest::Exists(dir.file("profile.dat")));
    EXPECT_FALSE(bvtest::Exists(dir.file("data/Orvanel")));

    // A read limited to the data folder finds the file as well, because both folders are now the
    // same one.
    file = OpenDataFile(u"profile.dat", kDataFileRead, true);
    ASSERT_NE(file, nullptr);
    CloseFileHandle(file);
    EXPECT_EQ(OpenDataFile(u"missing.dat", kDataFileRead, false), nullptr);
}

TEST(CreatePathFolders, CreatesEveryFolderButTheLastComponent) {
    bvtest::TempDir dir;
    // Relative paths are created under the current directory, which is why the results are looked
    // up in the temporary folder.
    CreatePathFolders(u"a\\b/c\\file.txt");
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    EXPECT_FALSE(fs::exists(dir.file("a/b/c/file.txt")));

    CreatePathFolders(u"single.txt");
    EXPECT_FALSE(fs::exists(dir.file("single.txt")));

    // Empty components vanish; a drive component is skipped.
    CreatePathFolders(u"\\\\x//y\\\\f");
    EXPECT_TRUE(fs::is_directory(dir.file("x/y")));
    // With the drive component skipped, the rest is treated as relative, so "drive" appears in the
    // current directory. The leading separators in the case above vanish in the same way instead
    // of pointing at the root.
    CreatePathFolders(u"C:\\drive\\f");
    EXPECT_TRUE(fs::is_directory(dir.file("drive")));
    EXPECT_FALSE(fs::exists(dir.file("C:")));

    // Null and empty paths name no folder; both calls just have to return.
    CreatePathFolders(nullptr);
    CreatePathFolders(u"");
}

TEST(CreatePathFolders, ExistingFoldersStay) {
    bvtest::TempDir dir;
    bvtest::WriteText(dir.file("keep/inside.txt"), "x");
    // An existing first component must not stop the walk: "keep" stays as it is and "new" is still
    // made inside it.
    CreatePathFolders(u"keep/new/f");
    EXPECT_TRUE(bvtest::Exists(dir.file("keep/inside.txt")));
    EXPECT_TRUE(fs::is_directory(dir.file("keep/new")));
}

TEST(SecurityAttributes, NullWithoutAccessListsOrWhenNoListWanted) {
    CSecurityAttributes processDefault;
    EXPECT_EQ(processDefault.Get(false), nullptr);
    EXPECT_EQ(processDefault.Get(true), nullptr);

    // Constructed with true, the object does build attributes for Get(false), as the next test
    // shows. A null here therefore comes from the argument of Get.
    CSecurityAttributes withLists(true);
    EXPECT_EQ(withLists.Get(true), nullptr);
}

TEST(SecurityAttributes, BuildsOneEveryoneEntryOnceAndRebuildsAfterRelease) {
    CSecurityAttributes security(true);
    const SecurityAttributes* attributes = security.Get(false);
    ASSERT_NE(attributes, nullptr);
    EXPECT_FALSE(attributes->inheritHandle);
    ASSERT_NE(attributes->descriptor, nullptr);
    ASSERT_NE(attributes->descriptor->discretionaryList, nullptr);
    const AccessEntry& entry = attributes->descriptor->discretionaryList->entry;
    EXPECT_EQ(entry.accessMask, 0x101F01FFu);
    EXPECT_EQ(entry.mode, AccessEntry::Mode::Set);
    EXPECT_FALSE(entry.inherited);
    ASSERT_NE(entry.trustee, nullptr);
    const std::uint8_t world[6] = {0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(std::equal(std::begin(world), std::end(world), entry.trustee->authority));
    EXPECT_EQ(entry.trustee->subAuthorityCount, 1);
    EXPECT_EQ(entry.trustee->subAuthorities[0], 0u);

    const AccessList* firstList = attributes->descriptor->discretionaryList;
    // The same addresses on a second call show that the list is kept, not built again.
    EXPECT_EQ(security.Get(false), attributes);
    EXPECT_EQ(attributes->descriptor->discretionaryList, firstList);

    // Release invalidates attributes, entry and firstList, so the code below works only with the
    // newly returned pointer. Addresses are not compared, as an allocator may hand out the same
    // block again.
    security.Release();
    const SecurityAttributes* again = security.Get(false);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->descriptor, nullptr);
    EXPECT_EQ(again->descriptor->discretionaryList->entry.accessMask, 0x101F01FFu);
}

}  // namespace
