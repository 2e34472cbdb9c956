// Reading a level file: the figures and flags it sets, the gifts it books
// into the profile, notes and tutorial, and the files it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game/screens/FairyNoteScreen.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/GameObject.h"
#include "tests/game/level/ui/LevelFixture.h"

namespace leveltest {
namespace {

// Writes level files from a LevelFile record, loads them through the level controller and checks
// the figures, profile and shop they leave behind. SetUp puts down the layout that a default
// record names, so a test changes just the tokens it is about. A test that prepares the profile
// saves it before loading, so that memory and "profile.dat" agree when the level starts. Levels
// with notes need CloseNotes first, since the load shows them modally and returns once they are
// closed. Refused files are caught as exceptions and then checked for leftovers.
class LevelFileTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteEmptyShop();
    }
    /// The level's start runs its notes modally: each of the next count
    /// notes is closed with Escape once it rests.
    void CloseNotes(int count) {
        m_nNotesLeft = count;
        // Held in a member so that the step can queue itself again. A run that finds the page not
        // yet modal, or the note not yet at rest, presses nothing and tries again; the count drops
        // only when a key was sent, and queueing ends at 0.
        m_CloseNote = [this] {
            auto* note = Screen<FairyNoteScreen>(SCREEN_FAIRY_NOTE);
            if (m_manager->GetModalPage() == note->m_lpPage && note->m_nState == FairyNoteScreen::kShown) {
                m_manager->HandleMessage(m_window.handle(), platform::WM_CHAR, 27, 0);
                --m_nNotesLeft;
            }
            if (m_nNotesLeft > 0) m_app->Then(m_CloseNote);
        };
        m_app->Then(m_CloseNote);
    }

    // Doubles as a check on the load: it is 0 afterwards only if the expected number of notes
    // really came up and was closed.
    int m_nNotesLeft = 0;
    std::function<void()> m_CloseNote;
};

TEST_F(LevelFileTest, ReadsTheFiguresAndBooksTheGifts) {
    LevelFile level;
    level.goal = 300;
    level.secondTarget = 450;
    level.dayLength = 120;
    level.maxBonus = 7;
    level.gift = 40;
    // Item i brings i + 1, so the slots differ and a mixed-up order shows. Slot 9 gets 10 on top
    // of the 2 already held, which makes 12: gifts are added, not assigned.
    for (int i = 0; i < 10; ++i) level.items[i] = i + 1;
    WriteLevel(3, level);
    Profile().m_nMoney = 500;
    Profile().m_nItemCount[9] = 2;
    SaveProfiles();

    Load(3);
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePlaying);
    EXPECT_EQ(m_lpGame->GetLevel(), 3);
    EXPECT_EQ(m_lpGame->GetGoal(), 300);
    EXPECT_EQ(m_lpGame->GetSecondTarget(), 450);
    EXPECT_EQ(m_lpGame->GetDayLength(), 120);
    EXPECT_EQ(m_lpGame->GetMaxBonusItems(), 7);
    EXPECT_EQ(m_lpGame->GetEarnings(), 0);
    ASSERT_NE(m_lpGame->GetShop(), nullptr);
    EXPECT_NE(m_lpGame->GetPlayer(), nullptr);
    EXPECT_TRUE(m_lpGame->GetFairyNotes().empty());
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
    EXPECT_EQ(Profile().m_nMoney, 540);
    EXPECT_EQ(Profile().m_nItemCount[0], 1);
    EXPECT_EQ(Profile().m_nItemCount[9], 12);
}

TEST_F(LevelFileTest, GiftsWrapAsTheFiguresDoInsteadOfOverflowing) {
    // A damaged profile or level may hold figures near the int's end.
    LevelFile level;
    level.gift = 2147483647;
    level.items[0] = 2147483647;
    // The smallest int, written as a difference because 2147483648 does not fit an int literal.
    level.items[4] = -2147483647 - 1;
    WriteLevel(0, level);
    Profile().m_nMoney = 10;
    Profile().m_nItemCount[0] = 1;
    Profile().m_nItemCount[4] = -1;
    SaveProfiles();

    Load(0);
    // 10 + 2147483647 is 2147483657; less 2^32 that is -2147483639, the smallest int plus 9.
    EXPECT_EQ(Profile().m_nMoney, -2147483647 - 1 + 9);
    EXPECT_EQ(Profile().m_nItemCount[0], -2147483647 - 1);
    // -1 plus the smallest int lies one below the range and wraps round to the largest.
    EXPECT_EQ(Profile().m_nItemCount[4], 2147483647);
}

TEST_F(LevelFileTest, ResetEmptiesTheProfileBeforeTheGift) {
    LevelFile level;
    level.gift = 120;
    level.reset = 1;
    WriteLevel(0, level);
    Profile().m_nMoney = 999;
    Profile().m_nExtra = 5;
    ProfileShopItem item;
    platform::CopyTruncated(item.m_szTemplate, ProfileShopItem::kTextLength, u"Template\\desk.obj");
    Profile().AddShopItem(item);
    SaveProfiles();

    Load(0);
    // Shows the order of the two steps: a gift booked before the reset would be lost and leave 0,
    // and no reset at all would leave 999 + 120 = 1119.
    EXPECT_EQ(Profile().m_nMoney, 120);
    EXPECT_EQ(Profile().m_nExtra, 0);
    EXPECT_TRUE(Profile().m_ShopItems.empty());
}

TEST_F(LevelFileTest, BoardsWonSetTheBonusKindsAndEndTheMiniGame) {
    struct Case {
        int boards;
        int kinds;
        bool miniGame;
    };
    // The cases sit on both sides of each step: 4 to 5 boards raises the kinds from 2 to 4, 20 to
    // 21 from 4 to 6, and 36 to 37 ends the mini-game while the kinds stay at 6. A negative count
    // gets the fewest kinds and no mini-game.
    const Case cases[] = {{4, 2, true}, {5, 4, true}, {20, 4, true}, {21, 6, true},
                          {36, 6, true}, {37, 6, false}, {-1, 2, false}};
    // The default record holds 9 for kinds and 1 for miniGame, so the differing results come from
    // the profile's board count and not from the file.
    WriteLevel(0, LevelFile{});
    for (const Case& c : cases) {
        Profile().m_nBoardIndex = c.boards;
        SaveProfiles();
        Load(0);
        EXPECT_EQ(m_lpGame->GetBonusKinds(), c.kinds) << c.boards;
        EXPECT_EQ(m_lpGame->IsMiniGameAllowed(), c.miniGame) << c.boards;
    }
}

TEST_F(LevelFileTest, LevelNumbersOutsideTheGameAreHeldToIt) {
    WriteLevel(0, LevelFile{});
    LevelFile last;
    last.goal = 44;
    // This test writes just levels 0 and 44, the two ends that -3 and 1000 must be held to; the
    // goal of 44 tells which file was read.
    WriteLevel(44, last);
    Load(-3);
    EXPECT_EQ(m_lpGame->GetLevel(), 0);
    Load(1000);
    EXPECT_EQ(m_lpGame->GetLevel(), 44);
    EXPECT_EQ(m_lpGame->GetGoal(), 44);
}

TEST_F(LevelFileTest, NotesAndTutorial) {
    LevelFile level;
    // An empty picture name gives a note without an image, index -1; a named one gives an index of
    // 0 or more.
    level.notes = {{500, ""}, {501, "Resource\\note.pic"}};
    level.hasTutorial = true;
    level.tutorial = "Level\\tutorial.txt";
    level.text = std::string(700, 'x');  // stored cut to 511 characters
    WriteLevel(0, level);
    WriteFile("Level\\tutorial.txt", "1\n0 0\n");  // one page that waits for event 0

    // Must be queued before the load, which does not return while a note is still open.
    CloseNotes(2);
    Load(0);
    EXPECT_EQ(m_nNotesLeft, 0);
    ASSERT_EQ(m_lpGame->GetFairyNotes().size(), 2u);
    EXPECT_EQ(m_lpGame->GetFairyNotes()[0].m_nStringId, 500);
    EXPECT_EQ(m_lpGame->GetFairyNotes()[0].m_nImage, -1);
    EXPECT_EQ(m_lpGame->GetFairyNotes()[1].m_nStringId, 501);
    EXPECT_GE(m_lpGame->GetFairyNotes()[1].m_nImage, 0);
    EXPECT_TRUE(m_lpGame->IsTutorialRunning());
    EXPECT_FALSE(m_lpGame->IsPaused());  // the notes pause only while shown

    // A completed game drops the tutorial but still shows the notes, so both have to be closed
    // again.
    Profile().m_nGameCompleted = 1;
    SaveProfiles();
    CloseNotes(2);
    Load(0);
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
}

TEST_F(LevelFileTest, RefusedFilesThrowAndLeaveNoLevel) {
    struct Case {
        const char* what;
        LevelFile level;
        const char16_t* description;  ///< null: any
    };
    LevelFile cut;
    cut.cutBeforeNotes = true;
    LevelFile shortNotes;
    // The file announces three notes and ends after one, so reading the second runs past its end.
    shortNotes.noteCount = 3;
    shortNotes.notes = {{500, ""}};
    LevelFile hugeCount;
    hugeCount.noteCount = 2000000000;
    LevelFile upLayout;
    upLayout.layout = "..\\shop.lay";
    LevelFile rootHud;
    rootHud.hud = "/etc/hud.pic";
    LevelFile upNote;
    // Begins inside the content and then climbs out: the first ".." leaves Resource, the second
    // the content itself. A check of the path's beginning alone would let it through.
    upNote.notes = {{500, "Resource\\..\\..\\note.pic"}};
    LevelFile upTutorial;
    upTutorial.hasTutorial = true;
    upTutorial.tutorial = "..\\tutorial.txt";
    const Case cases[] = {
        {"cut before the notes", cut, nullptr},
        {"fewer notes than counted", shortNotes, nullptr},
        {"a huge note count", hugeCount, nullptr},
        {"a layout above the content", upLayout, u"Not a content path"},
        {"a rooted HUD picture", rootHud, u"Not a content path"},
        {"a note picture above the content", upNote, u"Not a content path"},
        {"a tutorial above the content", upTutorial, u"Not a content path"},
    };
    for (const Case& c : cases) {
        LevelFile level = c.level;
        // Gives every case a gift, so that one booked before the refusal and not taken back would
        // show as 70 instead of 0.
        level.gift = 70;
        WriteLevel(5, level);
        std::unique_ptr<Exception> e = bvtest::CatchException([&] { Load(5); });
        ASSERT_NE(e, nullptr) << c.what;
        if (c.description) {
            EXPECT_EQ(e->GetDescription(), std::u16string(c.description)) << c.what;
        }
        EXPECT_EQ(m_lpGame->GetShop(), nullptr) << c.what;
        EXPECT_EQ(Profile().m_nMoney, 0) << c.what;  // no gift kept from a refused level
    }
    // A missing level file fails like any other.
    EXPECT_NE(bvtest::CatchException([&] { Load(9); }), nullptr);
}

TEST_F(LevelFileTest, ProfileFixturesOutsideTheContentAreRefused) {
    WriteLevel(0, LevelFile{});
    ProfileShopItem item;
    // This path comes from the profile rather than the level file, yet it is held to the same rule
    // and refused with the same description.
    platform::CopyTruncated(item.m_szTemplate, ProfileShopItem::kTextLength, u"..\\..\\evil.obj");
    Profile().AddShopItem(item);
    SaveProfiles();
    std::unique_ptr<Exception> e = bvtest::CatchException([&] { Load(0); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetDescription(), std::u16string(u"Not a content path"));
}

TEST_F(LevelFileTest, ProfileFixturesFarOffTheScreenAreRefused) {
    // A damaged profile may place a stored fixture anywhere a float reaches.
    struct Case {
        float x, y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1e30 is far out in x and -100001 is one unit past the limit in y. NaN compares false with
    // both limits, so it is caught only by a check that asks whether the place lies inside them.
    for (const Case c : {Case{1e30f, 10.0f}, Case{10.0f, -100001.0f}, Case{nan, 0.0f}}) {
        SCOPED_TRACE(c.x);
        WriteLevel(0, LevelFile{});
        // The profile carries over from round to round; a fixture left from the one before could
        // cause the refusal and hide the case being tried.
        Profile().ClearShopItems();
        ProfileShopItem item;
        platform::CopyTruncated(item.m_szTemplate, ProfileShopItem::kTextLength, u"Template\\desk.obj");
        item.m_fX = c.x;
        item.m_fY = c.y;
        Profile().AddShopItem(item);
        SaveProfiles();
        std::unique_ptr<Exception> e = bvtest::CatchException([&] { Load(0); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDescription(), std::u16string(u"A stored fixture's place lies outside -100000 to 100000"));
        EXPECT_EQ(m_lpGame->GetShop(), nullptr);
    }
}

TEST_F(LevelFileTest, StoredFixturesReturnToTheShop) {
    WriteLevel(0, LevelFile{});
    ProfileShopItem item;
    platform::CopyTruncated(item.m_szTemplate, ProfileShopItem::kTextLength, u"Template\\desk.obj");
    item.m_fX = 800.0f;  // where the layout's desk stands: it replaces it
    item.m_fY = 300.0f;
    item.m_nFacing = 0;
    Profile().AddShopItem(item);
    SaveProfiles();
    Load(0);
    // One desk and not two: the stored desk took the place of the layout's at (800, 300) instead
    // of standing beside it.
    EXPECT_EQ(m_lpGame->GetShop()->CountByType(GameObject::kTypeCashDesk), 1);
    EXPECT_EQ(m_lpGame->GetShop()->FindByType(GameObject::kTypeCashDesk)->m_nFacing, 0);
}

}  // namespace
}  // namespace leveltest
