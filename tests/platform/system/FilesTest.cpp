// Tests of files and folders: case-insensitive path resolution, program and
// current folders, the XDG user folders, binary file access and atomic
// replacement.
#include "platform/system/Files.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/system/Text.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

// Runs the file functions on a real temporary folder and checks both their results and what is
// left on disk. Tests that create files first make a TempDir, which becomes the current folder, so
// relative names resolve inside it. It holds two entries of its own, config and data, so three
// entries mean that one file was added and no temporary file remains. The current folder,
// environment, umask and file size limit belong to the whole process, so tests that change them
// must put them back.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(dir);
    }
    return names;
}

std::u16string U16(const std::string& s) { return FromUtf8(s); }

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_szName(name) {
        // The value is copied because later setenv calls may invalidate the pointer from getenv.
        // The flag tells a variable that was set but empty from one that was not set.
        if (const char* v = std::getenv(name)) { m_bHad = true; m_szValue = v; }
    }
    ~EnvGuard() {
        // A variable that did not exist before is removed again, not left behind as an empty one.
        if (m_bHad) setenv(m_szName.c_str(), m_szValue.c_str(), 1); else unsetenv(m_szName.c_str());
    }

private:
    std::string m_szName, m_szValue;
    bool m_bHad = false;
};

std::string ReadAllOf(const std::u16string& path) {
    FileHandle f = OpenFile(path, kFileRead, FileDisposition::OpenExisting);
    // A marker instead of an empty string, so a missing file cannot pass for an empty one.
    if (!f) return "<missing>";
    std::string out(static_cast<std::size_t>(FileSize(f)), '\0');
    // Cut to the number of bytes really read, so a short read shows up as a shorter text instead
    // of trailing zeros.
    out.resize(ReadFile(f, out.data(), out.size()));
    CloseFile(f);
    return out;
}

// A short write counts as failure, since WriteFile returns how many bytes it took.
bool WriteAll(FileHandle f, const std::string& text) { return WriteFile(f, text.data(), text.size()) == text.size(); }

}  // namespace

TEST(FilesResolve, MatchesExistingComponentsIgnoringCase) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("sound/Music1.mp3"), "x");
    bvtest::MakeDirs(tmp.file("Æble/Sub"));
    struct Case { const char16_t* in; const char* out; };
    // In "sound\.\..\SOUND\\music1.MP3" the "." is dropped, ".." cancels the first folder and the
    // doubled separator counts as one. Leading ".." parts of a relative path have nothing to
    // cancel, so they stay.
    const Case cases[] = {
        {u"Sound\\music1.mp3", "sound/Music1.mp3"},
        {u"SOUND/MUSIC1.MP3", "sound/Music1.mp3"},
        {u"sound\\Music1.mp3", "sound/Music1.mp3"},
        {u"Sound\\New\\File.TXT", "sound/New/File.TXT"},         // missing tail kept as given
        {u"Nope\\Sound\\music1.mp3", "Nope/Sound/music1.mp3"},   // nothing below a missing folder is looked up
        {u"sound\\.\\..\\SOUND\\\\music1.MP3", "sound/Music1.mp3"},
        {u"nope\\..\\SOUND", "sound"},                           // ".." leads back to folders that exist
        {u"sound\\", "sound"},
        {u"æBLE\\sub", "Æble/Sub"},                              // letters beyond ASCII
        {u".", "."},
        {u"", ""},
        {u"..\\..\\", "../.."},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.in), c.out) << ToUtf8(c.in);
}

TEST(FilesResolve, AbsolutePathsAndRoot) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("Data/File.bin"), "x");
    // The separators come out as "/", whichever kind went in, and the parts that exist take their
    // spelling from the disk.
    EXPECT_EQ(ResolvePath(U16(tmp.path()) + u"\\DATA\\file.BIN"), tmp.path() + "/Data/File.bin");
    EXPECT_EQ(ResolvePath(u"/"), "/");
    // There is nothing above the root, so extra ".." parts are dropped.
    EXPECT_EQ(ResolvePath(u"\\..\\.."), "/");
    // Only the spelling is corrected: the link /proc/self is returned by name, not replaced by the
    // folder it points to.
    EXPECT_EQ(ResolvePath(u"/PROC/Self"), "/proc/self");
}

// Needs a file system that tells upper and lower case apart, as the names below differ in nothing
// else.
TEST(FilesResolve, ExactSpellingWinsOverOtherCases) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("dir/data.txt"), "lower");
    bvtest::WriteText(tmp.file("dir/Data.txt"), "upper");
    bvtest::WriteText(tmp.file("Dir/data.txt"), "other folder");
    EXPECT_EQ(ResolvePath(u"dir/data.txt"), "dir/data.txt");
    EXPECT_EQ(ResolvePath(u"dir\\Data.txt"), "dir/Data.txt");
    EXPECT_EQ(ResolvePath(u"Dir\\data.txt"), "Dir/data.txt");
    // No exact match: always the same one of the two, whatever the folder's order.
    EXPECT_EQ(ResolvePath(u"dir\\DATA.TXT"), "dir/Data.txt");
    // Both "Dir" and "dir" match, and the one that sorts first by byte value is taken ("D" is
    // 0x44, "d" is 0x64). The search then goes on inside that folder alone, where the only match
    // is data.txt.
    EXPECT_EQ(ResolvePath(u"DIR\\DATA.TXT"), "Dir/data.txt");
    // Opening a file follows the same rule: the exact spelling reaches "upper", not its neighbour
    // "lower".
    EXPECT_EQ(ReadAllOf(u"dir/Data.txt"), "upper");
}

TEST(FilesFolders, ProgramAndCurrentFolders) {
    bvtest::TempDir tmp;
    const std::u16string program = GetProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program[0], u'/');
    EXPECT_TRUE(FileExists(program));
    EXPECT_TRUE(DirectoryExists(FolderOf(program)));

    bvtest::MakeDirs(tmp.file("Sub"));
    EXPECT_EQ(GetCurrentDirectory(), U16(tmp.path()));
    EXPECT_TRUE(SetCurrentDirectory(u"SUB"));
    // The folder is reported as spelled on disk, not as it was asked for.
    EXPECT_EQ(GetCurrentDirectory(), U16(tmp.path() + "/Sub"));
    EXPECT_FALSE(SetCurrentDirectory(u"missing"));
    // A failed change leaves the current folder as it was.
    EXPECT_EQ(GetCurrentDirectory(), U16(tmp.path() + "/Sub"));
}

TEST(FilesFolders, FolderOf) {
    struct Case { const char16_t* in; const char16_t* out; };
    // None of these paths has to exist, as the work is done on the text alone. Separators inside
    // the result are kept as given, and a file directly under the root yields "/" rather than an
    // empty string.
    const Case cases[] = {
        {u"a\\b\\c.txt", u"a\\b"}, {u"a/b/c.txt", u"a/b"}, {u"a/b\\c", u"a/b"}, {u"c.txt", u""},
        {u"/prog", u"/"}, {u"a\\", u"a"}, {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOf(c.in), c.out) << ToUtf8(c.in);
}

TEST(FilesFolders, CreateExistsDelete) {
    bvtest::TempDir tmp;
    EXPECT_TRUE(CreateDirectory(u"Saves"));
    EXPECT_FALSE(CreateDirectory(u"SAVES"));  // exists already (found ignoring case)
    EXPECT_FALSE(CreateDirectory(u"a\\b"));   // the folder above is missing
    EXPECT_TRUE(DirectoryExists(u"saves"));
    // FileExists and DirectoryExists exclude each other: a folder is not a file, and the other way
    // round below.
    EXPECT_FALSE(FileExists(u"saves"));
    bvtest::WriteText(tmp.file("Saves/One.dat"), "1");
    EXPECT_TRUE(FileExists(u"SAVES\\one.DAT"));
    EXPECT_FALSE(DirectoryExists(u"SAVES\\one.DAT"));
    EXPECT_FALSE(DeleteFile(u"Saves"));  // not for folders
    EXPECT_TRUE(DeleteFile(u"saves\\ONE.dat"));
    EXPECT_FALSE(FileExists(u"saves\\one.dat"));
    // Deleting a file that is already gone reports failure.
    EXPECT_FALSE(DeleteFile(u"saves\\one.dat"));
}

TEST(FilesFolders, UserFoldersFollowXdgAndHome) {
    bvtest::TempDir tmp;
    // Declared after tmp, so the variables are restored before the temporary folder is destroyed.
    EnvGuard home("HOME"), data("XDG_DATA_HOME"), config("XDG_CONFIG_HOME");
    std::u16string out;

    setenv("XDG_DATA_HOME", tmp.file("xdgdata/deep").c_str(), 1);
    // The trailing slash must not appear in the returned path.
    setenv("XDG_CONFIG_HOME", (tmp.file("xdgconfig") + "/").c_str(), 1);
    ASSERT_TRUE(GetUserDataFolder(out));
    EXPECT_EQ(out, U16(tmp.file("xdgdata/deep")));
    EXPECT_TRUE(bvtest::Exists(tmp.file("xdgdata/deep")));  // created with the folders above
    ASSERT_TRUE(GetUserConfigFolder(out));
    EXPECT_EQ(out, U16(tmp.file("xdgconfig")));

    // Relative or empty values are ignored, as the XDG rules say.
    setenv("HOME", tmp.file("home").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/data", 1);
    setenv("XDG_CONFIG_HOME", "", 1);
    ASSERT_TRUE(GetUserDataFolder(out));
    EXPECT_EQ(out, U16(tmp.file("home/.local/share")));
    ASSERT_TRUE(GetUserConfigFolder(out));
    EXPECT_EQ(out, U16(tmp.file("home/.config")));
    // An ignored relative value must not create a folder under the current one either.
    EXPECT_FALSE(bvtest::Exists(tmp.file("relative")));

    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable set there is no path to build, and the call fails.
    EXPECT_FALSE(GetUserDataFolder(out));
}

TEST(FilesFolders, UserFolderHasDefaultPermissions) {
    bvtest::TempDir tmp;
    EnvGuard data("XDG_DATA_HOME");
    // A fixed umask makes the result independent of the one the tests are run with: 0777 without
    // 022 is 0755.
    const mode_t old = umask(022);
    setenv("XDG_DATA_HOME", tmp.file("perm/data").c_str(), 1);
    std::u16string out;
    ASSERT_TRUE(GetUserDataFolder(out));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(tmp.file("perm/data").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // The folder above was created by the same call and must have the same permissions.
    ASSERT_EQ(stat(tmp.file("perm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(FilesAccess, WriteReadSeekAndSize) {
    bvtest::TempDir tmp;
    // The length is given because of the zero byte inside, where a plain C string would end. The
    // line end and the 0xFF byte show that nothing is translated on the way to the disk or back.
    const std::string bytes("a\0b\r\n\xFF", 6);
    FileHandle f = OpenFile(u"Out.bin", kFileWrite, FileDisposition::CreateAlways);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(WriteFile(f, bytes.data(), bytes.size()), 6u);
    // Asking for no bytes is allowed with a null buffer.
    EXPECT_EQ(ReadFile(f, nullptr, 0), 0u);
    char c;
    EXPECT_EQ(ReadFile(f, &c, 1), 0u);  // no read access
    EXPECT_TRUE(CloseFile(f));
    EXPECT_EQ(bvtest::ReadBytes(tmp.file("Out.bin")).size(), 6u);

    f = OpenFile(u"OUT.BIN", kFileRead, FileDisposition::OpenExisting);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileSize(f), 6u);
    char buf[16] = {};
    EXPECT_EQ(ReadFile(f, buf, sizeof buf), 6u);  // short read at the end
    EXPECT_EQ(std::string(buf, 6), bytes);
    EXPECT_EQ(ReadFile(f, buf, sizeof buf), 0u);
    // The offset counts from the start of the file: skipping "a" and the zero byte leaves "b\r" as
    // the next two bytes.
    EXPECT_TRUE(SeekFile(f, 2));
    EXPECT_EQ(ReadFile(f, buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "b\r");
    EXPECT_EQ(WriteFile(f, "x", 1), 0u);  // no write access
    EXPECT_TRUE(CloseFile(f));

    // CreateAlways truncates an existing file.
    f = OpenFile(u"out.bin", kFileRead | kFileWrite, FileDisposition::CreateAlways);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileSize(f), 0u);
    EXPECT_TRUE(WriteAll(f, "new"));
    // The write left the position at the end, so without this seek the read would return nothing.
    EXPECT_TRUE(SeekFile(f, 0));
    EXPECT_EQ(ReadFile(f, buf, sizeof buf), 3u);
    EXPECT_TRUE(CloseFile(f));
    // Three spellings of the name were opened and still there is a single file.
    EXPECT_EQ(FolderEntries(tmp.path()).size(), 3u);  // config, data, Out.bin
}

TEST(FilesAccess, OpenFailures) {
    bvtest::TempDir tmp;
    bvtest::MakeDirs(tmp.file("folder"));
    EXPECT_EQ(OpenFile(u"missing.bin", kFileRead, FileDisposition::OpenExisting), nullptr);
    EXPECT_EQ(OpenFile(u"folder", kFileRead, FileDisposition::OpenExisting), nullptr);
    EXPECT_EQ(OpenFile(u"no\\such\\folder.bin", kFileWrite, FileDisposition::CreateAlways), nullptr);
    // No access at all is refused, and the check at the end shows that the file was not created
    // first.
    EXPECT_EQ(OpenFile(u"x.bin", 0, FileDisposition::CreateAlways), nullptr);
    // A replacement exists to be written, so read access alone is refused.
    EXPECT_EQ(OpenFile(u"x.bin", kFileRead, FileDisposition::ReplaceAtomically), nullptr);
    EXPECT_EQ(OpenFile(u"folder", kFileWrite, FileDisposition::ReplaceAtomically), nullptr);
    // Null is accepted by both closing functions: CloseFile reports failure and AbandonFile does
    // nothing.
    EXPECT_FALSE(CloseFile(nullptr));
    AbandonFile(nullptr);
    EXPECT_EQ(FolderEntries(tmp.file("folder")).size(), 0u);
    EXPECT_FALSE(bvtest::Exists(tmp.file("x.bin")));
}

// A path from a damaged content file may name a device or a FIFO: opening it
// must neither hang (a FIFO with no writer) nor hand out an endless stream.
TEST(FilesAccess, OnlyRegularFilesOpen) {
    bvtest::TempDir tmp;
    // Opening a FIFO normally waits for the other end, so a wrong answer here would show as a test
    // that hangs.
    ASSERT_EQ(::mkfifo(tmp.file("pipe").c_str(), 0600), 0);
    // Covers a link that leads to a device, whose own name gives no hint of it.
    ASSERT_EQ(::symlink("/dev/zero", tmp.file("zero").c_str()), 0);
    bvtest::WriteText(tmp.file("real.txt"), "ok");
    ASSERT_EQ(::symlink(tmp.file("real.txt").c_str(), tmp.file("link.txt").c_str()), 0);
    for (const char16_t* path : {u"pipe", u"zero", u"/dev/zero", u"/dev/null"}) {
        EXPECT_EQ(OpenFile(path, kFileRead, FileDisposition::OpenExisting), nullptr);
    }
    // Writing is refused too, even with a disposition that would otherwise accept an existing
    // path.
    EXPECT_EQ(OpenFile(u"pipe", kFileWrite, FileDisposition::CreateAlways), nullptr);
    // A link to a regular file is that file, and reads block again once open.
    FileHandle f = OpenFile(u"link.txt", kFileRead, FileDisposition::OpenExisting);
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    EXPECT_EQ(ReadFile(f, buf, sizeof buf), 2u);
    EXPECT_TRUE(CloseFile(f));
}

TEST(FilesAccess, DeleteOnClose) {
    bvtest::TempDir tmp;
    // The last argument asks for the file to be deleted when the handle is closed. Until then it
    // is visible under its name.
    FileHandle f = OpenFile(u"scratch.tmp", kFileWrite, FileDisposition::CreateAlways, true);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteAll(f, "temporary"));
    EXPECT_TRUE(bvtest::Exists(tmp.file("scratch.tmp")));
    EXPECT_TRUE(CloseFile(f));
    EXPECT_FALSE(bvtest::Exists(tmp.file("scratch.tmp")));

    bvtest::WriteText(tmp.file("keep.dat"), "old");
    // Deletion on close also applies to a file that existed before and was opened just for
    // reading.
    f = OpenFile(u"keep.dat", kFileRead, FileDisposition::OpenExisting, true);
    ASSERT_NE(f, nullptr);
    // Abandoning the handle deletes the file just as closing it does.
    AbandonFile(f);
    EXPECT_FALSE(bvtest::Exists(tmp.file("keep.dat")));
}

TEST(FilesAtomic, ReplacedOnCloseOnly) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("Profile.dat"), "old content");
    // The name differs in case from the file on disk. The replacement must land on the existing
    // Profile.dat, or the folder would end up with a fourth entry.
    FileHandle f = OpenFile(u"profile.DAT", kFileWrite, FileDisposition::ReplaceAtomically);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteAll(f, "new"));
    EXPECT_TRUE(WriteAll(f, " content!"));
    EXPECT_EQ(ReadAllOf(u"Profile.dat"), "old content");  // readers see the old file until the close
    EXPECT_TRUE(CloseFile(f));
    EXPECT_EQ(ReadAllOf(u"Profile.dat"), "new content!");
    EXPECT_EQ(FolderEntries(tmp.path()).size(), 3u);  // no temporary file left behind
}

TEST(FilesAtomic, CreatesAMissingFile) {
    bvtest::TempDir tmp;
    FileHandle f = OpenFile(u"Fresh.dat", kFileWrite | kFileRead, FileDisposition::ReplaceAtomically);
    ASSERT_NE(f, nullptr);
    // Until the close there is nothing under the final name, not even an empty file.
    EXPECT_FALSE(bvtest::Exists(tmp.file("Fresh.dat")));
    EXPECT_TRUE(WriteAll(f, "abc"));
    EXPECT_TRUE(SeekFile(f, 1));
    char buf[4] = {};
    // After the seek to 1, two of the three bytes are left. The buffer starts zeroed, so it can be
    // read as a C string below.
    EXPECT_EQ(ReadFile(f, buf, 4), 2u);
    EXPECT_EQ(std::string(buf), "bc");
    EXPECT_TRUE(CloseFile(f));
    EXPECT_EQ(ReadAllOf(u"Fresh.dat"), "abc");
}

TEST(FilesAtomic, OldContentSurvivesAbandon) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("Profile.dat"), "old content");
    FileHandle f = OpenFile(u"Profile.dat", kFileWrite, FileDisposition::ReplaceAtomically);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteAll(f, "half"));
    // Unlike CloseFile, this drops what was written and leaves the target alone.
    AbandonFile(f);
    EXPECT_EQ(ReadAllOf(u"Profile.dat"), "old content");
    EXPECT_EQ(FolderEntries(tmp.path()).size(), 3u);

    // Asking for deletion on close throws the replacement away too.
    f = OpenFile(u"Profile.dat", kFileWrite, FileDisposition::ReplaceAtomically, true);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteAll(f, "gone"));
    // The close reports failure because the new content was not put in place.
    EXPECT_FALSE(CloseFile(f));
    EXPECT_EQ(ReadAllOf(u"Profile.dat"), "old content");
    EXPECT_EQ(FolderEntries(tmp.path()).size(), 3u);
}

TEST(FilesAtomic, OldContentSurvivesAFailedWrite) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("Profile.dat"), "old content");
    FileHandle f = OpenFile(u"Profile.dat", kFileWrite, FileDisposition::ReplaceAtomically);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteAll(f, "1234"));

    // A file size limit makes the next write fall short, as a full disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Four bytes are already written, so at most 12 of the next 100 fit below 16. Just the soft
    // limit is lowered, which is why it can be raised again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100, 'x');
    const std::size_t written = WriteFile(f, big.data(), big.size());
    // Put back before the next check, since the limit holds for the whole process, including the
    // test's own output files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_LT(written, big.size());

    // The handle remembers the failure. A later write that succeeds must not make it look
    // complete, because the bytes that fell short are still missing.
    EXPECT_TRUE(WriteAll(f, "later writes succeed, but the file stays failed"));
    EXPECT_FALSE(CloseFile(f));
    EXPECT_EQ(ReadAllOf(u"Profile.dat"), "old content");
    EXPECT_EQ(FolderEntries(tmp.path()).size(), 3u);
}

TEST(FilesAtomic, KeepsPermissionsOfTheReplacedFile) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("private.dat"), "old");
    // Narrower than a new file would usually get, so the check below fails if the replacement
    // takes default permissions instead of the old file's.
    ASSERT_EQ(chmod(tmp.file("private.dat").c_str(), 0600), 0);
    FileHandle f = OpenFile(u"private.dat", kFileWrite, FileDisposition::ReplaceAtomically);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteAll(f, "new"));
    EXPECT_TRUE(CloseFile(f));
    struct stat st;
    ASSERT_EQ(stat(tmp.file("private.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const mode_t oldMask = umask(022);
    f = OpenFile(u"public.dat", kFileWrite, FileDisposition::ReplaceAtomically);
    // Restored before the close, so the mode has to be settled when the file is opened. With no
    // old file to copy from, it is 0666 without 022, which is 0644.
    umask(oldMask);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(CloseFile(f));
    ASSERT_EQ(stat(tmp.file("public.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(FilesAtomic, CloseWorksAfterTheCurrentDirectoryChanged) {
    bvtest::TempDir tmp;
    bvtest::MakeDirs(tmp.file("data"));
    bvtest::MakeDirs(tmp.file("program"));
    bvtest::WriteText(tmp.file("data/profile.dat"), "old");
    // The files are opened by bare names relative to this folder, which will no longer be the
    // current one when they are closed.
    ASSERT_TRUE(SetCurrentDirectory(U16(tmp.file("data"))));
    FileHandle replace = OpenFile(u"profile.dat", kFileWrite, FileDisposition::ReplaceAtomically);
    FileHandle scratch = OpenFile(u"scratch.dat", kFileWrite, FileDisposition::CreateAlways, true);
    ASSERT_NE(replace, nullptr);
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(WriteAll(replace, "newer"));
    // Both handles must remember where their files are. Names resolved again at the close would be
    // looked up in "program".
    ASSERT_TRUE(SetCurrentDirectory(U16(tmp.file("program"))));
    EXPECT_TRUE(CloseFile(replace));
    EXPECT_TRUE(CloseFile(scratch));
    EXPECT_EQ(ReadAllOf(U16(tmp.file("data/profile.dat"))), "newer");
    EXPECT_FALSE(bvtest::Exists(tmp.file("data/scratch.dat")));
    // Only profile.dat is left: the scratch file is deleted and the replacement's temporary file
    // is gone.
    EXPECT_EQ(FolderEntries(tmp.file("data")).size(), 1u);
    // Nothing may have been written to the folder that was current at the close.
    EXPECT_EQ(FolderEntries(tmp.file("program")).size(), 0u);
}

TEST(FilesAtomic, LeftoversOfEndedProcessesAreRemovedAndOthersKept) {
    bvtest::TempDir tmp;
    bvtest::WriteText(tmp.file("profile.dat"), "saved");
    // A process that has ended: its id has no /proc entry any more.
    const pid_t child = fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers it shares a copy of with the test program.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Waiting also reaps the child. Until then it would remain as a zombie and keep its /proc
    // entry.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string ended = std::to_string(child);
    // The parent process stands in for another program that is still busy with its replacement.
    const std::string running = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // A leftover is named after the target, then ".tmp", the writer's process id, "-" and a
    // number. With id 1234, "profile.dat.tmp1234-27" is removed, while a missing or empty number,
    // or more text after it, makes it some other file that must stay.
    const std::vector<Case> cases = {
        {"profile.dat.tmp" + ended + "-1", true},
        {"profile.dat.tmp" + ended + "-27", true},
        {"profile.dat.tmp" + running + "-1", false},  // its writer still runs
        {"profile.dat.tmp" + self + "-3", false},     // this process's own
        {"profile.dat.tmp" + ended, false},           // not a replacement's name
        {"profile.dat.tmp" + ended + "-", false},
        {"profile.dat.tmp-" + ended, false},
        {"profile.dat.tmp" + ended + "-1-2", false},
        {"profile.dat.tmpx" + ended + "-1", false},
        {"keys.dat.tmp" + ended + "-1", false},       // another file's
        {"profile.dat.bad", false},
    };
    for (const Case& c : cases) bvtest::WriteText(tmp.file(c.name), "partial");
    // Returns how many files were removed, here the first two of the table.
    EXPECT_EQ(RemoveAbandonedReplacements(U16(tmp.file("profile.dat"))), 2);
    for (const Case& c : cases) EXPECT_EQ(bvtest::Exists(tmp.file(c.name)), !c.removed) << c.name;
    EXPECT_EQ(ReadAllOf(U16(tmp.file("profile.dat"))), "saved");
    // A folder that does not exist holds no leftovers, so the count is 0.
    EXPECT_EQ(RemoveAbandonedReplacements(U16(tmp.file("missing/profile.dat"))), 0);
}
