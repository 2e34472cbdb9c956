// Credits rolls: construction, the line mark-up (heading, normal, blank and
// other lines, the first character dropped, centring, an empty text as a
// blank line, slots outside 0 to 254 refused), scrolling and the restart
// from below, the drawing up to the first empty slot clipped to the roll's
// own rectangle, and the click on the press as well as the release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UICredits.h"
#include "engine/ui/UIPage.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;

namespace {

class UICreditsTest : public uictl::ControlsFixture {
protected:
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        m_page = ShowPage(u"page", Rect{0, 0, 1024, 768});
        auto roll = std::make_unique<UICredits>(u"credits");
        uictl::ListenToAll(*roll);
        m_roll = m_page->AddControl(std::move(roll));
    }

    /// The distinct tops of the quads drawn in colour since the last ClearDraws.
    std::vector<int> LineTops(std::uint32_t color) const {
        std::vector<int> tops;
        for (const Quad& q : Quads())
            if (q.color == color && (tops.empty() || tops.back() != q.dest.top)) tops.push_back(q.dest.top);
        return tops;
    }

    UIPage* m_page = nullptr;
    UICredits* m_roll = nullptr;
};

TEST_F(UICreditsTest, CoversTheScreenAndStartsBelowIt) {
    UICredits roll(u"c");
    EXPECT_TRUE(uictl::SameRect(roll.m_Rect, Rect{0, 0, 1024, 768}));
    EXPECT_EQ(roll.m_nScrollPos, 793);
    EXPECT_EQ(roll.m_nLineSpacing, 20);
    EXPECT_EQ(roll.m_nSpeed, 1);
    EXPECT_EQ(roll.m_nHeadingFont, 0);
    for (int i = 0; i < UICredits::kLineCount; ++i) EXPECT_EQ(roll.GetLine(i), nullptr) << i;
    EXPECT_EQ(roll.GetLine(-1), nullptr);
    EXPECT_EQ(roll.GetLine(255), nullptr);
}

TEST_F(UICreditsTest, TheFirstCharacterChoosesTheKindAndIsDropped) {
    struct Case {
        std::u16string text;
        int headingFont, controlFont;
        bool blank;
        int font;
        std::u16string kept;
    };
    const Case cases[] = {
        {u"#Team", 1, 0, false, 1, u"Team"},       {u"#Team", 0, 1, false, 0, u"Team"},
        {u"*Anna Berg", 1, 0, false, 0, u"Anna Berg"}, {u"*Anna Berg", 0, 1, false, 1, u"Anna Berg"},
        {u"xOther", 1, 1, false, 0, u"Other"},     {u" lead", 1, 1, false, 0, u"lead"},
        {u"|ignored", 1, 1, true, 0, u""},         {u"|", 1, 1, true, 0, u""},
        {u"", 1, 1, true, 0, u""},  // an empty text is a blank line
        {u"*", 1, 1, false, 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        m_roll->m_nHeadingFont = c.headingFont;
        m_roll->SetFont(c.controlFont);
        m_roll->SetLine(c.text, 3);
        const UICreditLine* line = m_roll->GetLine(3);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_bBlank, c.blank);
        EXPECT_EQ(line->m_nFont, c.font);
        EXPECT_EQ(line->m_szText, c.kept);
        EXPECT_EQ(line->m_nColor, 0xFFFFFFFFu);
        if (c.blank) {
            EXPECT_EQ(line->m_nOffsetX, 0);
        } else {
            EXPECT_EQ(line->m_nOffsetX, (1024 - Measure(c.kept, c.font).cx) / 2);
        }
    }
    // A line of one "*" is an empty text centred at half the width.
    m_roll->SetLine(u"*", 0);
    EXPECT_EQ(m_roll->GetLine(0)->m_nOffsetX, 512);
    // The centring uses the roll's own width.
    m_roll->m_Rect = Rect{0, 0, 301, 100};
    m_roll->SetLine(u"*", 0);
    EXPECT_EQ(m_roll->GetLine(0)->m_nOffsetX, 150);
}

TEST_F(UICreditsTest, SlotsOutsideTheRollAreRefused) {
    for (int index : {-1, 255, 1000, -100000}) m_roll->SetLine(u"*Nobody", index);
    for (int i = 0; i < UICredits::kLineCount; ++i) EXPECT_EQ(m_roll->GetLine(i), nullptr);
    m_roll->SetLine(u"*Last", 254);
    ASSERT_NE(m_roll->GetLine(254), nullptr);
    EXPECT_EQ(m_roll->GetLine(254)->m_szText, u"Last");
    // Setting a slot again replaces its line.
    m_roll->GetLine(254);
    m_roll->SetLine(u"|", 254);
    EXPECT_TRUE(m_roll->GetLine(254)->m_bBlank);
    EXPECT_TRUE(m_roll->GetLine(254)->m_szText.empty());
}

TEST_F(UICreditsTest, UpdatesMoveTheRollUpByTheSpeed) {
    m_manager->Update();
    EXPECT_EQ(m_roll->m_nScrollPos, 792);
    m_roll->m_nSpeed = 3;
    m_manager->Update();
    m_manager->Update();
    EXPECT_EQ(m_roll->m_nScrollPos, 786);
}

TEST_F(UICreditsTest, DrawsTheLinesUpToTheFirstEmptySlotWithBlankLinesTakingRoom) {
    for (int i = 0; i <= 40; ++i) m_roll->SetLine(i == 1 ? u"|" : u"*Name", i);
    m_roll->SetLine(u"*Hidden", 42);  // after the empty slot 41: never drawn
    m_roll->m_Lines[42]->m_nColor = 0xFFFF0000u;
    m_roll->m_Lines[2]->m_nColor = 0xFF00FF00u;
    m_roll->m_nScrollPos = 100;
    m_roll->m_nLineSpacing = 10;  // the whole roll on the screen
    ClearDraws();
    m_manager->Render(0);
    EXPECT_TRUE(LineTops(0xFFFF0000u).empty());
    const std::vector<int> green = LineTops(0xFF00FF00u);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_NEAR(green[0], 120, 2) << "line 2 lies two spacings below the first";
    std::vector<int> white = LineTops(0xFFFFFFFFu);
    ASSERT_FALSE(white.empty());
    EXPECT_NEAR(white[0], 100, 2);
    // 40 drawn lines of the 41 (line 1 is blank, line 2 green), each a spacing further down.
    EXPECT_EQ(white.size(), 39u);
    EXPECT_NEAR(white[1], 130, 2);
    EXPECT_NEAR(white.back(), 100 + 40 * 10, 2);
    // The glyphs are centred by the line's offset.
    int left = 1024;
    for (const Quad& q : Quads())
        if (q.dest.top == white[0]) left = std::min(left, q.dest.left);
    EXPECT_NEAR(left, m_roll->GetLine(0)->m_nOffsetX, 2);
}

TEST_F(UICreditsTest, TheClipIsTheRollsOwnRectangleAndThePageOriginIsNotAdded) {
    m_page->SetPosition(100, 50);
    m_roll->m_Rect = Rect{10, 20, 500, 400};
    m_roll->SetLine(u"*Name", 0);
    m_roll->m_nScrollPos = 30;
    ClearDraws();
    m_manager->Render(0);
    const std::vector<Rect> viewports = Viewports();
    // The page's clip (background), its removal, then the roll's clip and its removal.
    ASSERT_EQ(viewports.size(), 4u);
    EXPECT_TRUE(uictl::SameRect(viewports[2], Rect{10, 20, 491, 381})) << uictl::RectText(viewports[2]);
    EXPECT_TRUE(uictl::SameRect(viewports[3], Rect{0, 0, 1024, 768}));
    const std::vector<int> tops = LineTops(0xFFFFFFFFu);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_NEAR(tops[0], 30, 2);
    int left = 1024;
    for (const Quad& q : Quads()) left = std::min(left, q.dest.left);
    EXPECT_NEAR(left, 10 + m_roll->GetLine(0)->m_nOffsetX, 2);
}

TEST_F(UICreditsTest, TheRollStartsAgainBelowOnceItsLastLineHasLeftTheTop) {
    for (int i = 0; i < 40; ++i) m_roll->SetLine(u"*Name", i);
    struct Case {
        int position, after;
    };
    for (const Case& c : {Case{-799, -799}, Case{-800, -800}, Case{-801, 793}, Case{-5000, 793}, Case{500, 500}}) {
        m_roll->m_nScrollPos = c.position;
        m_roll->Render(0, 0, 0);
        EXPECT_EQ(m_roll->m_nScrollPos, c.after) << c.position;
    }
    // An empty roll starts again as soon as its position is negative.
    UICredits empty(u"e");
    empty.m_nScrollPos = -1;
    empty.Render(0, 0, 0);
    EXPECT_EQ(empty.m_nScrollPos, 793);
}

TEST_F(UICreditsTest, AClickFiresOnThePressWithTheButtonAndOnTheReleaseWithZeros) {
    m_roll->SetSound(UIControl::kSoundPress, 2);
    Click(500, 400);
    Send(WM_RBUTTONDOWN, 500, 400);
    Send(WM_RBUTTONUP, 500, 400);
    ASSERT_EQ(FiredTypes(), std::vector<int>(4, EVENT_CLICK));
    EXPECT_EQ(Fired()[0].args.mouseButton, UI_BUTTON_LEFT);
    EXPECT_EQ(Fired()[1].args.mouseButton, 0);
    EXPECT_EQ(Fired()[2].args.mouseButton, UI_BUTTON_RIGHT);
    EXPECT_EQ(Fired()[3].args.mouseButton, 0);
}

}  // namespace
