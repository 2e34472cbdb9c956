// The profile file: its exact bytes (fresh, one profile, a record with shop
// items), reading it back, the limits applied on load, the recovery from a
// missing or damaged file (kept as "profile.dat.bad", or a numbered name when
// an earlier one is kept already), which folder is read, the temporary files
// of saves that never finished, and writes whose commit fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/CGFXFileWriter.h"
#include "engine/core/StringTable.h"
#include "game/level/PlayerProfiles.h"
#include "tests/game/level/ProfileFileFixture.h"
#include "tests/support/EngineTestSupport.h"

using namespace profiletest;

namespace {

std::u16string Name(const char16_t* text) { return std::u16string(text); }

class ProfileFile : public ProfileFolder {
protected:
    PlayerProfiles m_profiles;
};

TEST_F(ProfileFile, AMissingFileIsReplacedByAFreshFileOf392Bytes) {
    m_profiles.Load();
    const Bytes written = bvtest::ReadBytes(DataFile());
    EXPECT_EQ(written.size(), 392u);
    EXPECT_EQ(written, FileBytes(0, {}));
    EXPECT_EQ(m_profiles.GetCount(), 0);
    EXPECT_EQ(m_profiles.m_nCurrentProfile, 0);
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad")));  // nothing was damaged
    EXPECT_FALSE(bvtest::Exists(ProgramFile()));
}

TEST_F(ProfileFile, OneProfileAnnIs622Bytes) {
    EXPECT_EQ(m_profiles.AddProfile(u"Ann"), 0);
    m_profiles.Save();
    Record ann;
    ann.name = u"Ann";
    const Bytes written = bvtest::ReadBytes(DataFile());
    EXPECT_EQ(written.size(), 622u);
    EXPECT_EQ(written, FileBytes(1, {ann}));
}

// Every field of a record in its place, board index before the item counts,
// help as 0, and shop items after the nine garment slots.
Record FullRecord() {
    Record r;
    r.name = u"Bea";
    r.id = 4;
    r.level = 12;
    r.help = 0;
    r.money = 1250;
    r.completed = 1;
    r.extra = 7;
    r.board = 3;
    for (int i = 0; i < 10; ++i) r.items[i] = 10 + i;
    r.cloth[2] = u"Template\\dress.obj";
    r.cloth[8] = u"Template\\coat.obj";
    r.shop = {{u"Template\\rack2.obj", 120.5f, 300.0f, 1}, {u"Template\\room.obj", -4.0f, 0.25f, 0}};
    return r;
}

void FillFull(PlayerProfile& p) {
    const Record r = FullRecord();
    p.m_nLevel = r.level;
    p.m_bShowMiniGameHelp = false;
    p.m_nMoney = r.money;
    p.m_nGameCompleted = r.completed;
    p.m_nExtra = r.extra;
    p.m_nBoardIndex = r.board;
    for (int i = 0; i < 10; ++i) p.m_nItemCount[i] = r.items[i];
    platform::CopyTruncated(p.m_szClothTemplate[2], 512, r.cloth[2]);
    platform::CopyTruncated(p.m_szClothTemplate[8], 512, r.cloth[8]);
    for (const Item& item : r.shop) {
        ProfileShopItem stored;
        platform::CopyTruncated(stored.m_szTemplate, 512, item.name);
        stored.m_fX = item.x;
        stored.m_fY = item.y;
        stored.m_nFacing = item.facing;
        p.AddShopItem(stored);
    }
}

TEST_F(ProfileFile, ARecordWithShopItemsIsWrittenFieldByField) {
    m_profiles.m_nNextProfileId = 4;
    m_profiles.AddProfile(u"Bea");
    FillFull(*m_profiles.GetProfile(0));
    m_profiles.m_HighScore[0] = {};
    platform::CopyTruncated(m_profiles.m_HighScore[0].m_szName, 512, u"Bea");
    m_profiles.m_HighScore[0].m_nScore = 900;
    m_profiles.m_HighScore[0].m_nLevel = 12;
    m_profiles.Save();
    EXPECT_EQ(bvtest::ReadBytes(DataFile()), FileBytes(5, {FullRecord()}, {{u"Bea", 900, 12}}, 0));
}

TEST_F(ProfileFile, LoadReadsEveryFieldBack) {
    Record second;
    second.name = u"Cy";
    second.id = 9;
    second.help = 5;  // any non-zero value is true
    bvtest::WriteBytes(DataFile(), FileBytes(10, {FullRecord(), second}, {{u"Cy", 700, 3}, {u"Bea", 650, 2}}, 1));
    m_profiles.AddProfile(u"unsaved");  // discarded by the load
    m_profiles.Load();

    ASSERT_EQ(m_profiles.GetCount(), 2);
    EXPECT_EQ(m_profiles.m_nNextProfileId, 10);
    EXPECT_EQ(m_profiles.m_nCurrentProfile, 1);
    const PlayerProfile& p = *m_profiles.GetProfile(0);
    EXPECT_EQ(Name(p.m_szName), u"Bea");
    EXPECT_EQ(p.m_nId, 4);
    EXPECT_EQ(p.m_nLevel, 12);
    EXPECT_FALSE(p.m_bShowMiniGameHelp);
    EXPECT_EQ(p.m_nMoney, 1250);
    EXPECT_EQ(p.m_nGameCompleted, 1);
    EXPECT_EQ(p.m_nExtra, 7);
    EXPECT_EQ(p.m_nBoardIndex, 3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.m_nItemCount[i], 10 + i);
    EXPECT_EQ(Name(p.m_szClothTemplate[2]), u"Template\\dress.obj");
    EXPECT_EQ(Name(p.m_szClothTemplate[0]), u"");
    ASSERT_EQ(p.m_ShopItems.size(), 2u);
    EXPECT_EQ(Name(p.m_ShopItems[1].m_szTemplate), u"Template\\room.obj");
    EXPECT_EQ(p.m_ShopItems[1].m_fX, -4.0f);
    EXPECT_EQ(p.m_ShopItems[1].m_fY, 0.25f);
    EXPECT_EQ(p.m_ShopItems[0].m_nFacing, 1);

    // The working record is refilled for each record: no shop items or
    // garments carry over from the first.
    const PlayerProfile& q = *m_profiles.GetProfile(1);
    EXPECT_TRUE(q.m_bShowMiniGameHelp);
    EXPECT_TRUE(q.m_ShopItems.empty());
    EXPECT_EQ(Name(q.m_szClothTemplate[2]), u"");

    HighScoreEntry row;
    m_profiles.GetHighScore(1, &row);
    EXPECT_EQ(Name(row.m_szName), u"Bea");
    EXPECT_EQ(row.m_nScore, 650);
    EXPECT_EQ(row.m_nLevel, 2);
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad")));
}

TEST_F(ProfileFile, LoadHoldsTheLevelAndTheCurrentIndexInRange) {
    struct Case {
        std::int32_t level, expectedLevel;
        std::int32_t current, expectedCurrent;
    };
    const Case cases[] = {
        {45, 45, 1, 1}, {46, 45, 2, 0}, {-1, 0, -1, 0}, {0x7FFFFFFF, 45, 0x7FFFFFFF, 0}, {44, 44, 0, 0},
    };
    for (const Case& c : cases) {
        Record a, b;
        a.name = u"A";
        a.level = c.level;
        b.name = u"B";
        bvtest::WriteBytes(DataFile(), FileBytes(2, {a, b}, {}, c.current));
        m_profiles.Load();
        ASSERT_EQ(m_profiles.GetCount(), 2) << c.level;
        EXPECT_EQ(m_profiles.GetProfile(0)->m_nLevel, c.expectedLevel) << c.level;
        EXPECT_EQ(m_profiles.m_nCurrentProfile, c.expectedCurrent) << c.current;
    }

    // No profiles at all: only index 0 is left.
    bvtest::WriteBytes(DataFile(), FileBytes(0, {}, {}, 3));
    m_profiles.Load();
    EXPECT_EQ(m_profiles.m_nCurrentProfile, 0);
}

TEST_F(ProfileFile, TrailingBytesAreNoDamage) {
    Record ann;
    ann.name = u"Ann";
    Bytes file = FileBytes(1, {ann});
    Append(file, {1, 2, 3, 4, 5});
    bvtest::WriteBytes(DataFile(), file);
    m_profiles.Load();
    EXPECT_EQ(m_profiles.GetCount(), 1);
    EXPECT_EQ(bvtest::ReadBytes(DataFile()), file);  // not rewritten
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad")));
}

// A damaged file keeps what was read before the damage, is kept aside (as
// "profile.dat.bad.2" here: an older damaged file holds "profile.dat.bad")
// and replaced at once by a file of the state reached: the next id as read,
// the high-score table and current index as they were unless the damage lies
// after them.
TEST_F(ProfileFile, ADamagedFileIsKeptAsBadAndReplacedByWhatWasRead) {
    Record ann, bob;
    ann.name = u"Ann";
    ann.id = 0;
    bob.name = u"Bob";
    bob.id = 1;
    bob.shop = {{u"Template\\rack.obj", 1.0f, 2.0f, 0}};
    const Bytes annBytes = RecordBytes(ann);
    const Bytes bobBytes = RecordBytes(bob);

    auto withCount = [](std::int32_t nextId, std::int32_t count, const Bytes& records) {
        Bytes out = Header();
        PutInt(out, nextId);
        PutInt(out, count);
        Append(out, records);
        return out;
    };
    const Bytes good = FileBytes(7, {ann, bob}, {{u"Zed", 990, 9}}, 1);
    const Bytes tail = TableBytes({{u"Zed", 990, 9}}, 1);

    Record longName;
    longName.name = std::u16string(512, u'x');
    Bytes bobHugeShopBytes = RecordBytes(bob);
    // Rewrite Bob's shop-item count (the int just before his one item) as huge.
    const std::size_t countAt = bobHugeShopBytes.size() - (8 + 2 * 17) - 8 - 8 - 8 - 4;
    for (int i = 0; i < 4; ++i) bobHugeShopBytes[countAt + i] = i == 3 ? 0x7F : 0xFF;
    Bytes bobNegativeShop = bobHugeShopBytes;
    for (int i = 0; i < 4; ++i) bobNegativeShop[countAt + i] = 0xFF;

    Bytes wrongTag = withCount(7, 2, annBytes);
    PutInt(wrongTag, 5);  // an integer where Bob's name should be
    Append(wrongTag, tail);

    Bytes tableDamaged = withCount(7, 2, annBytes);
    Append(tableDamaged, bobBytes);
    PutText(tableDamaged, u"Zed");
    PutText(tableDamaged, u"990");  // a text where the score should be

    struct Case {
        const char* what;
        Bytes file;
        std::vector<Record> kept;
        std::int32_t nextId;
        std::vector<Row> rows;  ///< the table written back
    };
    const std::vector<Row> before = {{u"Old", 50, 1}};  // the table before the load
    const std::vector<Row> zedThenOld = {{u"Zed", 50, 1}};  // the name was read, the score was not
    const Case cases[] = {
        {"wrong type tag", [] { Bytes b = FileBytes(7, {}); b[7] = 'X'; return b; }(), {}, 0, before},
        {"wrong magic", [] { Bytes b = FileBytes(7, {}); b[0] = 'Q'; return b; }(), {}, 0, before},
        {"shorter than its header", Bytes{'G', 'F', 'X', 'P'}, {}, 0, before},
        {"empty", Bytes{}, {}, 0, before},
        {"no count", [] { Bytes b = Header(); PutInt(b, 7); return b; }(), {}, 7, before},
        {"truncated in the second record",
         [&] { Bytes b = withCount(7, 2, annBytes); b.insert(b.end(), bobBytes.begin(), bobBytes.begin() + 100); return b; }(),
         {ann}, 7, before},
        {"truncated inside a text", [&] { Bytes b = withCount(7, 1, {}); Append(b, {0x73, 0, 0, 0, 3, 0, 0, 0, 'A', 0}); return b; }(),
         {}, 7, before},
        {"negative profile count", [&] { Bytes b = withCount(7, -1, annBytes); Append(b, tail); return b; }(), {}, 7, before},
        {"huge profile count", [&] { Bytes b = withCount(7, 0x7FFFFFFF, annBytes); Append(b, tail); return b; }(),
         {ann}, 7, before},
        {"huge shop-item count", [&] { Bytes b = withCount(7, 2, annBytes); Append(b, bobHugeShopBytes); Append(b, tail); return b; }(),
         {ann}, 7, before},
        {"negative shop-item count", [&] { Bytes b = withCount(7, 2, annBytes); Append(b, bobNegativeShop); Append(b, tail); return b; }(),
         {ann}, 7, before},
        {"512-unit name", [&] { Bytes b = withCount(7, 2, annBytes); Append(b, RecordBytes(longName)); Append(b, tail); return b; }(),
         {ann}, 7, before},
        {"integer where a text belongs", wrongTag, {ann}, 7, before},
        {"damage inside the high-score table", tableDamaged, {ann, bob}, 7, zedThenOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfiles* profiles = &m_profiles;
        profiles->m_nNextProfileId = 0;
        profiles->m_nCurrentProfile = 0;
        profiles->m_HighScore[0] = {};
        platform::CopyTruncated(profiles->m_HighScore[0].m_szName, 512, u"Old");
        profiles->m_HighScore[0].m_nScore = 50;
        profiles->m_HighScore[0].m_nLevel = 1;
        for (int i = 1; i < MAX_HIGH_SCORE; ++i) {
            profiles->m_HighScore[i] = {};
            platform::CopyTruncated(profiles->m_HighScore[i].m_szName, 512, u"------");
        }
        bvtest::WriteText(DataFile("profile.dat.bad"), "an older damaged file");
        bvtest::WriteBytes(DataFile(), c.file);

        profiles->Load();

        ASSERT_EQ(profiles->GetCount(), static_cast<std::int32_t>(c.kept.size()));
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(Name(profiles->GetProfile(static_cast<std::int32_t>(i))->m_szName), c.kept[i].name);
        EXPECT_EQ(profiles->m_nNextProfileId, c.nextId);
        EXPECT_EQ(profiles->m_nCurrentProfile, 0);
        EXPECT_EQ(bvtest::ReadBytes(DataFile()), FileBytes(c.nextId, c.kept, c.rows, 0));
        EXPECT_EQ(bvtest::ReadBytes(DataFile("profile.dat.bad.2")), c.file);
        const Bytes older = bvtest::ReadBytes(DataFile("profile.dat.bad"));
        EXPECT_EQ(std::string(older.begin(), older.end()), "an older damaged file");
        std::remove(DataFile("profile.dat.bad.2").c_str());
    }
    // A good file is read whole and left alone.
    bvtest::WriteBytes(DataFile(), good);
    m_profiles.Load();
    EXPECT_EQ(m_profiles.GetCount(), 2);
    EXPECT_EQ(m_profiles.m_nCurrentProfile, 1);
    EXPECT_EQ(bvtest::ReadBytes(DataFile()), good);
}

TEST_F(ProfileFile, A511UnitNameStillFits) {
    Record r;
    r.name = std::u16string(511, u'y');
    bvtest::WriteBytes(DataFile(), FileBytes(1, {r}));
    m_profiles.Load();
    ASSERT_EQ(m_profiles.GetCount(), 1);
    EXPECT_EQ(Name(m_profiles.GetProfile(0)->m_szName), r.name);
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad")));
}

TEST_F(ProfileFile, TheDataFolderIsReadBeforeTheProgramFolder) {
    Record data, program;
    data.name = u"Dat";
    program.name = u"Prog";
    bvtest::WriteBytes(ProgramFile(), FileBytes(1, {program}));
    bvtest::WriteBytes(DataFile(), FileBytes(1, {data}));
    m_profiles.Load();
    ASSERT_EQ(m_profiles.GetCount(), 1);
    EXPECT_EQ(Name(m_profiles.GetProfile(0)->m_szName), u"Dat");

    // Without a file in the data folder the program folder's is read, and the
    // next save goes to the data folder, leaving the program folder alone.
    std::remove(DataFile().c_str());
    m_profiles.Load();
    ASSERT_EQ(m_profiles.GetCount(), 1);
    EXPECT_EQ(Name(m_profiles.GetProfile(0)->m_szName), u"Prog");
    EXPECT_FALSE(bvtest::Exists(DataFile()));
    m_profiles.AddProfile(u"New");
    m_profiles.Save();
    EXPECT_EQ(bvtest::ReadBytes(ProgramFile()), FileBytes(1, {program}));
    m_profiles.Load();
    EXPECT_EQ(m_profiles.GetCount(), 2);
}

TEST_F(ProfileFile, ADamagedDataFolderFileIsNotReplacedByTheProgramFolders) {
    Record program;
    program.name = u"Prog";
    bvtest::WriteBytes(ProgramFile(), FileBytes(1, {program}));
    bvtest::WriteText(DataFile(), "GFXPLYPF garbage");
    m_profiles.Load();
    EXPECT_EQ(m_profiles.GetCount(), 0);
    EXPECT_EQ(bvtest::ReadBytes(DataFile()), FileBytes(0, {}));
    EXPECT_TRUE(bvtest::Exists(DataFile("profile.dat.bad")));
    EXPECT_EQ(bvtest::ReadBytes(ProgramFile()), FileBytes(1, {program}));
}

// Each damaged file is kept under the first free name, never over an earlier
// one (nor over a name taken by something else), and the fresh file written
// in its place reads back whole, as does the next save.
TEST_F(ProfileFile, EachDamagedFileIsKeptUnderItsOwnName) {
    Record ann, bob;
    ann.name = u"Ann";
    bob.name = u"Bob";
    bob.id = 1;
    const Bytes good = FileBytes(2, {ann, bob});
    Bytes hugeCount = Header();
    PutInt(hugeCount, 2);
    PutInt(hugeCount, 0x40000000);
    Append(hugeCount, RecordBytes(ann));
    Bytes wrongTag = good;
    wrongTag[5] = 'Q';
    struct Case {
        const char* what;
        Bytes file;
        const char* keptAs;
    };
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), "profile.dat.bad"},
        {"huge profile count", hugeCount, "profile.dat.bad.2"},
        {"wrong type tag", wrongTag, "profile.dat.bad.4"},  // ".3" is taken
        {"empty", Bytes{}, "profile.dat.bad.5"},
    };
    bvtest::WriteText(DataFile("profile.dat.bad.3"), "not ours");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bvtest::WriteBytes(DataFile(), c.file);
        m_profiles.Load();
        EXPECT_EQ(bvtest::ReadBytes(DataFile(c.keptAs)), c.file);
        // The fresh file loads without being kept aside again.
        const Bytes fresh = bvtest::ReadBytes(DataFile());
        EXPECT_NE(fresh, c.file);
        const std::int32_t count = m_profiles.GetCount();
        m_profiles.Load();
        EXPECT_EQ(m_profiles.GetCount(), count);
        EXPECT_EQ(bvtest::ReadBytes(DataFile()), fresh);
    }
    // Every kept file still holds what it was kept with.
    for (const Case& c : cases) EXPECT_EQ(bvtest::ReadBytes(DataFile(c.keptAs)), c.file) << c.what;
    const Bytes notOurs = bvtest::ReadBytes(DataFile("profile.dat.bad.3"));
    EXPECT_EQ(std::string(notOurs.begin(), notOurs.end()), "not ours");
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad.6")));

    // The next save writes a good file.
    m_profiles.AddProfile(u"Cy");
    m_profiles.Save();
    m_profiles.Load();
    ASSERT_GE(m_profiles.GetCount(), 1);
    EXPECT_EQ(Name(m_profiles.GetProfile(m_profiles.GetCount() - 1)->m_szName), u"Cy");
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad.6")));
}

// With every name taken, the damaged file stays where it is, unwritten, and
// the load says why.
TEST_F(ProfileFile, ADamagedFileWithNoNameLeftToKeepItUnderIsNotReplaced) {
    bvtest::WriteText(DataFile("profile.dat.bad"), "kept");
    for (int i = 2; i <= PlayerProfiles::kMaxDamagedCopies; ++i)
        bvtest::WriteText(DataFile("profile.dat.bad." + std::to_string(i)), "kept");
    const Bytes damaged = {'G', 'F', 'X', 'P', 'L', 'Y', 'P', 'F', 0x6E, 0};
    bvtest::WriteBytes(DataFile(), damaged);
    EXPECT_EQ(bvtest::ThrownText([&] { m_profiles.Load(); }),
              "The damaged profile file cannot be kept aside; it was left as it is");
    EXPECT_EQ(bvtest::ReadBytes(DataFile()), damaged);
    EXPECT_FALSE(bvtest::Exists(DataFile("profile.dat.bad." + std::to_string(PlayerProfiles::kMaxDamagedCopies + 1))));
}

// The temporary file of a save whose process died before committing it is
// removed by the next load; a running process's (this one's, the first
// process's) and files of other names are left alone.
TEST_F(ProfileFile, LoadRemovesTheTemporaryFilesOfSavesThatNeverFinished) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string removed[] = {"profile.dat.tmp" + dead + "-1", "profile.dat.tmp" + dead + "-27"};
    const std::string kept[] = {"profile.dat.tmp" + std::to_string(::getpid()) + "-3", "profile.dat.tmp1-2",
                                "profile.dat.tmp",  "profile.dat.tmp" + dead,
                                "profile.dat.tmp" + dead + "-", "profile.dat.tmpx" + dead + "-1",
                                "keys.dat.tmp" + dead + "-1"};
    for (const std::string& name : removed) bvtest::WriteText(DataFile(name), "half a save");
    for (const std::string& name : kept) bvtest::WriteText(DataFile(name), "someone's");
    Record ann;
    ann.name = u"Ann";
    bvtest::WriteBytes(DataFile(), FileBytes(1, {ann}));
    m_profiles.Load();
    EXPECT_EQ(m_profiles.GetCount(), 1);
    for (const std::string& name : removed) EXPECT_FALSE(bvtest::Exists(DataFile(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(bvtest::Exists(DataFile(name))) << name;
}

// A writer whose commit fails: every write succeeds, but the file is marked
// as failed, so closing throws the new file away and answers false.
class FailingCommitWriter : public CGFXFileWriter {
public:
    bool CheckType(const char* type) override {
        const bool written = WriteHeader(type);
        m_bWriteFailed = true;
        return written;
    }
};

class PeekProfiles : public PlayerProfiles {
public:
    using PlayerProfiles::SaveWith;
};

TEST(ProfileSave, AFailedCommitThrowsAndKeepsTheOldFile) {
    bvtest::TempDir dir;
    platform::SetStringResources(kResources);
    InitDataFolders();
    PeekProfiles profiles;
    profiles.AddProfile(u"Ann");
    profiles.Save();
    const std::string file = platform::ToUtf8(GetDataFolder()) + "/profile.dat";
    const Bytes saved = bvtest::ReadBytes(file);

    profiles.AddProfile(u"Bob");
    FailingCommitWriter writer;
    EXPECT_EQ(bvtest::ThrownText([&] { profiles.SaveWith(writer); }), "File write operation is not completed");
    EXPECT_EQ(bvtest::ReadBytes(file), saved);
}

TEST(ProfileSave, AFailedWriteInsideTheRecoveryIsNotCaught) {
    bvtest::TempDir dir;
    platform::SetStringResources(kResources);
    InitDataFolders();
    // The data folder is a plain file now: nothing can be created in it.
    const std::string folder = platform::ToUtf8(GetDataFolder());
    ASSERT_TRUE(std::filesystem::remove(folder));
    bvtest::WriteText(folder, "not a folder");
    PlayerProfiles profiles;
    EXPECT_EQ(bvtest::ThrownText([&] { profiles.Load(); }), "Cannot create a specific file");
}

}  // namespace
