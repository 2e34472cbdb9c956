// A level's day on the manual clock: the end of the day, the banner and the
// result page, scoring and the result's confirmation, the typed codes, pause,
// the gifts booked once, the hovered fixture, and a level played by clicks.
#include <gtest/gtest.h>

#include "engine/core/Timer.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/Customer.h"
#include "game/shop/GameObject.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/Player.h"
#include "tests/game/level/ui/LevelFixture.h"

namespace leveltest {
namespace {

class LevelDayTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteEmptyShop();
    }
};

TEST_F(LevelDayTest, ScoreTable) {
    struct Case {
        int entered, served, earnings, target;
        int base, bonus, total, reward;
    };
    const Case cases[] = {
        {8, 6, 234, 100, 8600, 2300, 10900, 400}, {8, 6, 99, 100, 7900, 0, 7900, 250},
        {8, 6, 100, 100, 8000, 1000, 9000, 400},  {3, 1, 59, 60, 3500, 0, 3500, 250},
        {1, 1, 19, 0, 10000, 100, 10100, 400},    {0, 0, 0, 0, 0, 0, 0, 250},
    };
    for (const Case& c : cases) {
        m_lpGame->m_nCustomersEntered = c.entered;
        m_lpGame->m_nCustomersServed = c.served;
        m_lpGame->m_nEarnings = c.earnings;
        m_lpGame->m_nSecondTarget = c.target;
        m_lpGame->m_nGoal = 77;
        m_lpGame->ComputeScore();
        EXPECT_EQ(m_lpGame->m_nBaseScore, c.base) << c.entered << "/" << c.earnings;
        EXPECT_EQ(m_lpGame->m_nBonusScore, c.bonus) << c.entered << "/" << c.earnings;
        EXPECT_EQ(m_lpGame->m_nTotalScore, c.total) << c.entered << "/" << c.earnings;
        EXPECT_EQ(m_lpGame->m_nNewMoney, c.reward) << c.entered << "/" << c.earnings;
        EXPECT_EQ(m_lpGame->m_nResultEarnings, c.earnings);
        EXPECT_EQ(m_lpGame->m_nResultGoal, 77);
    }
}

TEST_F(LevelDayTest, EmptyShopPassesAtTheThirdTickAndConfirmsTheReward) {
    LevelFile level;
    level.goal = 0;
    level.dayLength = 3;
    WriteLevel(0, level);
    Profile().m_nMoney = 30;
    SaveProfiles();
    Load(0);
    Type("kyp");  // earnings 300, so the score gets a place in the table
    m_States = {m_lpGame->GetState()};

    ASSERT_TRUE(RunUntilState(GameUI::kStatePassed, 400));
    EXPECT_EQ(m_lpGame->GetSeconds(), 3);
    EXPECT_TRUE(m_lpGame->IsDayOver());
    ASSERT_TRUE(RunUntilState(GameUI::kStatePassedResult, 2000));
    EXPECT_EQ(m_States, (std::vector<std::int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(m_lpGame->GetBannerText()[0], 0);

    // Nothing reached the file before the confirmation.
    LevelUnderTest* game = m_lpGame.get();
    const std::vector<std::uint8_t> before = ProfileBytes();
    game->ConfirmLevelEnd(true);
    EXPECT_NE(ProfileBytes(), before);
    m_profiles->Load();
    EXPECT_EQ(Profile().m_nLevel, 1);
    EXPECT_EQ(Profile().m_nMoney, 30 + 250 + 150);  // a bonus score above 0 brings the bonus reward
    HighScoreEntry best;
    m_profiles->GetHighScore(0, &best);
    EXPECT_EQ(best.m_nLevel, 1);
    EXPECT_EQ(best.m_nScore, (300 / 20) * 100 + (300 / 10) * 100);
}

TEST_F(LevelDayTest, MissedGoalFailsAndKeepsTheFile) {
    LevelFile level;
    level.goal = 1;
    level.gift = 60;
    WriteLevel(0, level);
    Load(0);
    const std::vector<std::uint8_t> before = ProfileBytes();
    m_States = {m_lpGame->GetState()};
    ASSERT_TRUE(RunUntilState(GameUI::kStateFailedResult, 3000));
    EXPECT_EQ(m_States, (std::vector<std::int32_t>{2, 7, 8, 9}));
    m_lpGame->ConfirmLevelEnd(false);
    EXPECT_EQ(ProfileBytes(), before);
    // The gift booked at the start is gone, so a later save stores none.
    EXPECT_EQ(Profile().m_nMoney, 0);
    m_profiles->Save();
    m_profiles->Load();
    EXPECT_EQ(Profile().m_nMoney, 0);
}

TEST_F(LevelDayTest, BannerTypesHoldsFadesAndAnEmptyOneFinishesAtOnce) {
    WriteLevel(0, LevelFile{});
    Load(0);
    m_lpGame->ShowMessage(u"ab c", 100);
    // 'a' takes 10 frames; 'b' 10 more, with the blank after it at once.
    Frame(10);
    EXPECT_EQ(m_lpGame->m_nBannerShown, 1);
    Frame(10);
    EXPECT_EQ(m_lpGame->m_nBannerShown, 3);
    Frame(10);
    EXPECT_EQ(m_lpGame->m_nBannerShown, 4);
    // Drawn in the big font while shown.
    Device()->ClearCalls();
    m_lpGame->Draw(0);
    EXPECT_FALSE(Device()->CallsNamed("DrawPrimitiveUP").empty());
    for (int i = 0; i < 100 && m_lpGame->GetBannerText()[0] != 0; ++i) Frame();
    EXPECT_EQ(m_lpGame->GetBannerText()[0], 0);

    m_lpGame->ShowMessage(u"", 2000);
    Frame();
    EXPECT_EQ(m_lpGame->m_nBannerState, 4);
    // A failed level whose banner text is empty still reaches its result page.
    m_lpGame->m_nState = GameUI::kStateFailedBanner;
    m_lpGame->ShowMessage(u"", 2000);
    Frame();
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStateFailedResult);
}

TEST_F(LevelDayTest, TypedCodes) {
    LevelFile level;
    level.dayLength = 1000;
    level.gift = 10;
    WriteLevel(0, level);

    // The pass code, after 40 other keys.
    Load(0);
    Type(std::string(40, 'x') + "vuq");
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePassed);
    EXPECT_EQ(m_lpGame->m_TypedCodes.Size(), 30u);

    // The fail code.
    Load(0);
    Type("zanth");
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStateFailed);

    // The money code twice adds 2000 to the profile and writes nothing; the
    // earnings code adds 300 to the day.
    Load(0);
    const std::vector<std::uint8_t> before = ProfileBytes();
    Type("vornaquelle");
    Type("VORNAQUELLE");
    EXPECT_EQ(Profile().m_nMoney, 10 + 2000);
    EXPECT_EQ(ProfileBytes(), before);
    Type("kyp");
    EXPECT_EQ(m_lpGame->GetEarnings(), 300);
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePlaying);

    // F7 F6 F2 and the numpad keys are no letters.
    for (std::uintptr_t key : {0x76u, 0x75u, 0x71u}) m_lpGame->OnChar(key);
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePlaying);
    for (std::uintptr_t key : {0x7Au, 0x61u, 0x6Eu, 0x74u, 0x68u}) m_lpGame->OnChar(key);
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePlaying);

    // On the result page keys are not even recorded.
    Type("vuq");
    ASSERT_TRUE(RunUntilState(GameUI::kStatePassedResult, 2000));
    const std::size_t kept = m_lpGame->m_TypedCodes.Size();
    Type("zanth");
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePassedResult);
    EXPECT_EQ(m_lpGame->m_TypedCodes.Size(), kept);

    // A level cleared forgets the keys typed.
    m_lpGame->ClearLevel();
    EXPECT_EQ(m_lpGame->m_TypedCodes.Size(), 0u);
}

TEST_F(LevelDayTest, GiftsAreBookedOnce) {
    LevelFile level;
    level.gift = 100;
    level.dayLength = 1000;
    WriteLevel(0, level);
    Profile().m_nMoney = 5;
    SaveProfiles();
    const std::vector<std::uint8_t> before = ProfileBytes();

    // Passed, then the program quits on the result page.
    Load(0);
    Type("vuq");
    ASSERT_TRUE(RunUntilState(GameUI::kStatePassedResult, 2000));
    m_lpGame.reset();
    EXPECT_EQ(ProfileBytes(), before);
    m_lpGame = std::make_unique<LevelUnderTest>();

    // Replayed: the gift is there once.
    Load(0);
    EXPECT_EQ(Profile().m_nMoney, 105);
    // Restarted: still once.
    Load(0);
    EXPECT_EQ(Profile().m_nMoney, 105);
    // Left for the menu through the pause dialog: the gift is dropped.
    m_lpGame->ReleaseShopImages();
    m_lpGame->ClearLevel();
    EXPECT_EQ(Profile().m_nMoney, 5);
    EXPECT_EQ(ProfileBytes(), before);

    // Passed and confirmed: the gift and the reward reach the file together.
    Load(0);
    Type("vuq");
    ASSERT_TRUE(RunUntilState(GameUI::kStatePassedResult, 2000));
    m_lpGame->ConfirmLevelEnd(true);
    m_lpGame->ClearLevel();
    m_profiles->Load();
    EXPECT_EQ(Profile().m_nMoney, 105 + 250);
}

TEST_F(LevelDayTest, APauseCountsNothingForTheClockOrTheCustomers) {
    WriteServingShop(5000);
    LevelFile level;
    level.layout = "Level\\day.lay";
    level.spawn[0] = 100000;  // no customer comes on its own
    level.spawn[1] = 100000;
    level.dayLength = 100;
    WriteLevel(0, level);
    Load(0);
    Customer* customer = dynamic_cast<Customer*>(m_lpGame->GetShop()->SpawnCustomer());
    ASSERT_NE(customer, nullptr);
    for (int i = 0; i < 2000 && customer->m_nState != Customer::kWaitGarments; ++i) Frame();
    ASSERT_EQ(customer->m_nState, Customer::kWaitGarments);
    const std::int32_t second = m_lpGame->GetSeconds();
    for (int i = 0; i < 200 && m_lpGame->GetSeconds() == second; ++i) Frame();
    ASSERT_EQ(customer->m_nState, Customer::kWaitGarments);

    const std::int32_t seconds = m_lpGame->GetSeconds();
    const std::int32_t hearts = customer->m_nHearts;
    m_lpGame->SetPaused(true);
    for (int i = 0; i < 625; ++i) Frame();  // 10 s on the clock
    EXPECT_EQ(m_lpGame->GetSeconds(), seconds);
    m_lpGame->SetPaused(false);
    Frame();
    EXPECT_EQ(m_lpGame->GetSeconds(), seconds);
    EXPECT_EQ(customer->m_nHearts, hearts);
    EXPECT_EQ(customer->m_nState, Customer::kWaitGarments);
}

TEST_F(LevelDayTest, TheHoveredFixtureGoesWithItsObject) {
    WriteServingShop(100000, true);
    LevelFile level;
    level.layout = "Level\\day.lay";
    level.upgrade = 1;
    WriteLevel(0, level);
    Load(0);
    BrevanaShop* shop = m_lpGame->GetShop();
    GameObject* rack = shop->FindByType(GameObject::kTypeClothRack);
    ASSERT_NE(rack, nullptr);
    platform::synthetic::MouseMove(static_cast<int>(rack->m_fX), static_cast<int>(rack->m_fY) - rack->GetHeight() / 2);
    DrainMessages();
    Frame();
    ASSERT_EQ(m_lpGame->GetHovered(), rack);
    // Upgrade mode: no clock, no customers.
    Frame(200);
    EXPECT_EQ(m_lpGame->GetSeconds(), 0);

    GameObject* bought = shop->CreateFromTemplate(u"Template\\rack.obj", false);
    bought->m_fX = rack->m_fX;
    bought->m_fY = rack->m_fY;
    shop->ReplaceObjectAt(bought);
    EXPECT_EQ(m_lpGame->GetHovered(), nullptr);
    Frame();
    EXPECT_EQ(m_lpGame->GetHovered(), bought);
    m_lpGame->ClearLevel();
    EXPECT_EQ(m_lpGame->GetHovered(), nullptr);
}

TEST_F(LevelDayTest, ClicksReachTheShopOnlyInPlay) {
    WriteServingShop();
    LevelFile level;
    level.layout = "Level\\day.lay";
    level.dayLength = 1000;
    WriteLevel(0, level);
    Load(0);
    GameObject* rack = m_lpGame->GetShop()->FindByType(GameObject::kTypeClothRack);
    Player* player = m_lpGame->GetPlayer();
    const int x = static_cast<int>(rack->m_fX);
    const int y = static_cast<int>(rack->m_fY) - rack->GetHeight() / 2;
    for (int code : {0, 1, 2, 5, 6, 7, 8, 9, 10}) MouseAt(x, y, code);
    EXPECT_TRUE(player->m_ActionQueue.empty());
    MouseAt(x, y, 3);
    EXPECT_EQ(player->m_ActionQueue.size(), 1u);
    MouseAt(x, y, 4);
    EXPECT_TRUE(player->m_ActionQueue.empty());
    Type("vuq");
    MouseAt(x, y, 3);
    EXPECT_TRUE(player->m_ActionQueue.empty());
}

TEST_F(LevelDayTest, AScriptedPlayerPassesAServingDay) {
    WriteServingShop();
    LevelFile level;
    level.layout = "Level\\day.lay";
    level.spawn[0] = 3;
    level.spawn[1] = 2;
    level.spawn[2] = 2;
    level.spawn[3] = 1;
    level.goal = 180;
    level.dayLength = 40;
    WriteLevel(0, level);
    Load(0);
    std::int32_t result = 0;
    if (std::unique_ptr<Exception> e = bvtest::CatchException([&] { result = PlayLevel(); }))
        FAIL() << platform::ToUtf8(e->GetDescription()) << " " << platform::ToUtf8(bvtest::ParametersOf(*e));
    EXPECT_EQ(result, GameUI::kStatePassedResult);
    EXPECT_GE(m_lpGame->GetEarnings(), 180);
    EXPECT_GT(m_lpGame->m_nCustomersServed, 0);
    EXPECT_EQ(m_lpGame->m_nCustomersServed, m_lpGame->m_nCustomersEntered);
}

}  // namespace
}  // namespace leveltest
