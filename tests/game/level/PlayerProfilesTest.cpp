// The profile list and the high-score table: adding and removing profiles
// (ids never reused, names cut at 511), the spare record for bad indices and
// its default name, the order of equal scores, scores that get no place, and
// row indices out of range.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/StringTable.h"
#include "game/level/PlayerProfiles.h"
#include "tests/game/level/ProfileFileFixture.h"
#include "tests/support/EngineTestSupport.h"

using namespace profiletest;

namespace {

// Exercises a PlayerProfiles object in memory and compares what it saves with bytes built
// independently by the fixture's helpers. Each test starts with a new, empty object and a private
// data folder, then adds profiles or fills score rows directly before calling the method under
// test. Whether the data file exists afterwards shows which calls save: AddHighScore does when the
// score gets a place, while AddProfile and RemoveProfile do not. This helper copies a name into a
// string so that comparisons look at characters, not pointers.
std::u16string Name(const char16_t* text) { return std::u16string(text); }

// The base class is built first, so the temporary folder exists before m_profiles and outlives it.
// m_profiles itself is constructed before SetUp prepares the data folders.
class Profiles : public ProfileFolder {
protected:
    /// Sets row i of the table.
    void SetRow(int i, const char16_t* name, std::int32_t score, std::int32_t level = 0) {
        // Writing the row directly bypasses the ordering and saving of AddHighScore, so callers
        // must fill rows from the highest score down.
        m_profiles.m_HighScore[i] = {};
        platform::CopyTruncated(m_profiles.m_HighScore[i].m_szName, 512, name);
        m_profiles.m_HighScore[i].m_nScore = score;
        m_profiles.m_HighScore[i].m_nLevel = level;
    }
    // Reads through GetHighScore, so a bad index throws here too, and returns a copy that later
    // table changes do not affect.
    HighScoreEntry Row(int i) const {
        HighScoreEntry entry;
        m_profiles.GetHighScore(i, &entry);
        return entry;
    }

    PlayerProfiles m_profiles;
};

TEST_F(Profiles, StartsEmptyWithTenDashedRows) {
    EXPECT_EQ(Singleton<PlayerProfiles>::Instance(), &m_profiles);
    EXPECT_EQ(m_profiles.GetCount(), 0);
    EXPECT_EQ(m_profiles.m_nCurrentProfile, 0);
    EXPECT_EQ(m_profiles.m_nNextProfileId, 0);
    for (int i = 0; i < MAX_HIGH_SCORE; ++i) {
        EXPECT_EQ(Name(Row(i).m_szName), u"------");
        EXPECT_EQ(Row(i).m_nScore, 0);
        EXPECT_EQ(Row(i).m_nLevel, 0);
    }
    // In an empty list even index 0 is out of range and yields the spare record.
    const PlayerProfile& spare = *m_profiles.GetProfile(0);
    EXPECT_EQ(spare.m_nId, 9999);
    EXPECT_TRUE(spare.m_bShowMiniGameHelp);
}

TEST_F(Profiles, TheSpareRecordIsNamedOnceTheStringTableIsLoaded) {
    // Built before the table is loaded, it must not take the placeholder.
    EXPECT_NE(Name(m_profiles.GetProfile(-1)->m_szName), u"<string not loaded>");
    // Entry 38 supplies the spare name; the different text at 37 would expose a lookup that is off
    // by one.
    GetStringTable()->LoadFromText(u"37 \"x\" 38 \"Player\"");
    m_profiles.NameSpareProfile();
    m_profiles.AddProfile(u"Ann");
    for (std::int32_t index : {-1, 1, 5, -100}) {
        PlayerProfile* p = m_profiles.GetProfile(index);
        // Comparing addresses proves that all bad indices share one record, so a change made
        // through one is seen through the others.
        EXPECT_EQ(p, &m_profiles.m_SpareProfile) << index;
        EXPECT_EQ(Name(p->m_szName), u"Player") << index;
    }
    EXPECT_EQ(Name(m_profiles.GetProfile(0)->m_szName), u"Ann");

    // Changes to the spare record are never saved.
    m_profiles.GetProfile(-1)->m_nMoney = 5000;
    // With Ann gone the expected file has no records, but its next id stays 1 because her id 0 is
    // not given out again.
    m_profiles.RemoveProfile(0);
    m_profiles.Save();
    EXPECT_EQ(bvtest::ReadBytes(DataFile()), FileBytes(1, {}));
}

TEST_F(Profiles, IdsKeepCountingAfterARemoval) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m_profiles.AddProfile(std::u16string(1, u'A' + i)), i);
    m_profiles.m_nCurrentProfile = 4;
    // Removing "D" moves "E" from index 4 to 3. The current index stays 4, which is past the end
    // of the four remaining profiles until "F" is added.
    m_profiles.RemoveProfile(3);
    EXPECT_EQ(m_profiles.GetCount(), 4);
    EXPECT_EQ(m_profiles.m_nCurrentProfile, 4);  // not touched
    EXPECT_EQ(Name(m_profiles.GetProfile(3)->m_szName), u"E");
    EXPECT_EQ(m_profiles.AddProfile(u"F"), 4);
    // Index and id part here: "F" sits at index 4 but gets id 5, since ids 0 to 4 were used.
    EXPECT_EQ(m_profiles.GetProfile(4)->m_nId, 5);
    EXPECT_FALSE(bvtest::Exists(DataFile()));  // neither adding nor removing saves
}

TEST_F(Profiles, RemovingAnIndexOutsideTheListDoesNothing) {
    m_profiles.AddProfile(u"A");
    m_profiles.AddProfile(u"B");
    // Index 2 is the first one past the end. The last value is the smallest 32-bit integer,
    // written as a subtraction because 2147483648 does not fit an int.
    for (std::int32_t index : {-1, 2, 3, -2147483647 - 1}) {
        m_profiles.RemoveProfile(index);
        EXPECT_EQ(m_profiles.GetCount(), 2) << index;
    }
}

TEST_F(Profiles, NamesAreCutAt511Characters) {
    m_profiles.AddProfile(std::u16string(600, u'n'));
    // 511 characters and the terminator fill the 512-unit name buffer. The loader treats a stored
    // 512-unit name as damage, so the cut also keeps the saved file readable.
    EXPECT_EQ(Name(m_profiles.GetProfile(0)->m_szName), std::u16string(511, u'n'));
    m_profiles.Save();
    m_profiles.Load();
    EXPECT_EQ(Name(m_profiles.GetProfile(0)->m_szName), std::u16string(511, u'n'));
}

TEST_F(Profiles, AnEqualScoreGoesBelowTheExistingOnes) {
    SetRow(0, u"A", 500);
    SetRow(1, u"B", 400);
    SetRow(2, u"C", 400);
    SetRow(3, u"D", 300);
    m_profiles.AddProfile(u"Ann");
    // The new row takes its name and level from the current profile, which is index 0 by default.
    m_profiles.GetProfile(0)->m_nLevel = 6;
    m_profiles.AddHighScore(400);

    // 400 passes over both existing 400s and lands in row 3; "D" moves from row 3 to 4, and row 5
    // keeps its dashes.
    const char16_t* names[] = {u"A", u"B", u"C", u"Ann", u"D", u"------"};
    const std::int32_t scores[] = {500, 400, 400, 400, 300, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Name(Row(i).m_szName), names[i]) << i;
        EXPECT_EQ(Row(i).m_nScore, scores[i]) << i;
    }
    EXPECT_EQ(Row(3).m_nLevel, 6);

    // The table was saved with the new row.
    Record ann;
    ann.name = u"Ann";
    ann.level = 6;
    EXPECT_EQ(bvtest::ReadBytes(DataFile()),
              FileBytes(1, {ann}, {{u"A", 500}, {u"B", 400}, {u"C", 400}, {u"Ann", 400, 6}, {u"D", 300}}));
}

TEST_F(Profiles, AScoreThatEqualsTheTenthGetsNoPlaceAndNothingIsWritten) {
    // All ten rows are taken, so a new score must beat the last one, 1000 - 100 * 9 = 100.
    for (int i = 0; i < MAX_HIGH_SCORE; ++i) SetRow(i, u"R", 1000 - 100 * i);  // 1000 down to 100
    m_profiles.AddProfile(u"Ann");
    m_profiles.AddHighScore(100);
    m_profiles.AddHighScore(-5);
    EXPECT_FALSE(bvtest::Exists(DataFile()));
    EXPECT_EQ(Name(Row(9).m_szName), u"R");

    // One more point takes the tenth place and drops the old tenth row.
    m_profiles.AddHighScore(101);
    EXPECT_EQ(Name(Row(9).m_szName), u"Ann");
    EXPECT_EQ(Row(9).m_nScore, 101);
    EXPECT_EQ(Row(8).m_nScore, 200);
    EXPECT_TRUE(bvtest::Exists(DataFile()));

    // A new best score moves every row down by one.
    m_profiles.AddHighScore(5000);
    EXPECT_EQ(Row(0).m_nScore, 5000);
    EXPECT_EQ(Row(1).m_nScore, 1000);
    // The 101 entered before has dropped off the end, and 200 has moved from row 8 to row 9.
    EXPECT_EQ(Row(9).m_nScore, 200);
}

TEST_F(Profiles, WithoutAProfileTheSpareRecordsNameIsEntered) {
    GetStringTable()->LoadFromText(u"38 \"Player\"");
    m_profiles.NameSpareProfile();
    // No profile exists, so index 3 resolves to the spare record; a score of 10 beats the empty
    // row's 0 and takes row 0.
    m_profiles.m_nCurrentProfile = 3;
    m_profiles.AddHighScore(10);
    EXPECT_EQ(Name(Row(0).m_szName), u"Player");
}

TEST_F(Profiles, RowIndicesOutsideTheTableFailTheAssertion) {
    HighScoreEntry entry;
    EXPECT_NE(bvtest::ThrownText([&] { m_profiles.GetHighScore(10, &entry); }).find("index < MAX_HIGH_SCORE"),
              std::string::npos);
    EXPECT_NE(bvtest::ThrownText([&] { m_profiles.GetHighScore(-1, &entry); }).find("index >= 0"),
              std::string::npos);
    // Index 9 is the last valid row, which pins the limit exactly between 9 and 10.
    EXPECT_EQ(bvtest::ThrownText([&] { m_profiles.GetHighScore(9, &entry); }), "<nothing thrown>");
}

}  // namespace
