// The tutorial in a level: its file, the layout of a page's panels, the wait
// for a page's event, the pause, the click areas handed to the input filter,
// and how the tutorial closes or ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Timer.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPicture.h"
#include "game/level/InputFilter.h"
#include "game/level/MessageQueue.h"
#include "game/level/TutorialScript.h"
#include "game/shop/Player.h"
#include "tests/game/level/ui/LevelFixture.h"
#include "tests/support/EngineTestSupport.h"

namespace {

using leveltest::LevelFile;

/// One step of a tutorial file; unlike the step record, it does not pause
/// unless a test asks.
struct Step {
    // Number of the text in the string table; -1 shows no panel, though the step's click area
    // still counts.
    int text = -1;
    int width = 150;
    // x and y place the panel. A target x of 0 means no pointer, a positive one a fixed target,
    // and -1 the point of the last event, from which x and y are then measured.
    float x = 0, y = 0, targetX = 0, targetY = 0;
    // A negative left gives no click area, a positive one the rectangle as written, and 0 a box of
    // right by bottom pixels centred on the event point.
    int left = -1, top = -1, right = -1, bottom = -1;
    // Any non-zero number reads as true and ends up in the input filter's spare flag.
    int filter = 0;
    // A pausing page does not move on when its event comes, so tests of the page order need 0
    // here.
    int pause = 0;
};

struct Page {
    // Id of the event that ends the page; -1 waits for none.
    int event = -1;
    std::vector<Step> steps;
    int stepCount = -1;  ///< the count written (-1: the steps' number)
};

// Writes the page count, then for each page its event id and step count, followed by twelve values
// per step. The reader takes the values by position, so their order here must match the file
// format. The words between slashes come before the count, so loading also shows that they are
// skipped.
std::string TutorialText(const std::vector<Page>& pages, int pageCount = -1) {
    std::string text = "/ a tutorial / " + std::to_string(pageCount >= 0 ? pageCount : static_cast<int>(pages.size())) + "\n";
    for (const Page& p : pages) {
        text += std::to_string(p.event) + " " +
                std::to_string(p.stepCount >= 0 ? p.stepCount : static_cast<int>(p.steps.size())) + "\n";
        for (const Step& s : p.steps) {
            for (int v : {s.text, s.width}) text += std::to_string(v) + " ";
            // std::to_string writes floats in plain decimals without an exponent, so 12.5 becomes
            // 12.500000 and even 3e38 is written out in full.
            for (float v : {s.x, s.y, s.targetX, s.targetY}) text += std::to_string(v) + " ";
            for (int v : {s.left, s.top, s.right, s.bottom, s.filter, s.pause}) text += std::to_string(v) + " ";
            text += "\n";
        }
    }
    return text;
}

constexpr int kShortText = 900;
constexpr int kLongText = 901;
// Half of it goes into the expected pointer places: a target at x 600 puts the left edge at 600 -
// 10 + 8 = 598.
constexpr int kPointerWidth = 20;
[[maybe_unused]] constexpr int kPointerHeight = 30;

class TutorialTest : public leveltest::LevelFixture {
protected:
    // Adds the two texts to those of the base fixture, so that kShortText and kLongText can be
    // looked up.
    std::string ExtraTexts() const override {
        return LevelFixture::ExtraTexts() + "900 \"Click the rack\"\r\n901 \"" + LongText() + "\"\r\n";
    }
    // Forty words of eight characters with their blanks, plus the end: 323 characters, enough to
    // wrap in a label 230 pixels wide.
    static std::string LongText() {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "garment ";
        return text + "end";
    }

    void SetUp() override {
        LevelFixture::SetUp();  // the pointer picture is kPointerWidth by kPointerHeight
        WriteEmptyShop();
    }

    /// Writes the tutorial and a level 0 that names it, then loads the level.
    void LoadTutorial(const std::string& text, int level = 0) {
        // The file has to be in place before Load, which reads the tutorial the level names.
        WriteFile("Level\\tut.txt", text);
        LevelFile file;
        file.hasTutorial = true;
        file.tutorial = "Level\\tut.txt";
        WriteLevel(level, file);
        Load(level);
    }
    void LoadTutorial(const std::vector<Page>& pages) { LoadTutorial(TutorialText(pages)); }

    TutorialScript& Tutorial() { return m_lpGame->GetTutorial(); }

    /// The event id posted by the level controller as a shop object would.
    void Post(int id, float x, float y) { m_lpGame->PostTutorialEvent(id, x, y, 0, nullptr); }

    // Constructing the queue and the filter makes them the current instances, so what the level
    // posts and which clicks it restricts can be read from these members. Every test gets fresh
    // ones.
    CMessageQueue m_queue;
    InputFilter m_filter;
};

TEST_F(TutorialTest, TheFileGivesPagesStepsAndTheirFields) {
    Page first{3, {}};
    Step a;
    a.text = kShortText;
    a.width = 300;
    a.x = 12.5f;
    a.y = 40;
    a.targetX = -1;
    a.targetY = 7;
    a.left = 1;
    a.top = 2;
    a.right = 3;
    a.bottom = 4;
    a.filter = 5;  // non-zero is true
    a.pause = 0;
    first.steps = {a, Step{}};
    // A page without any steps is valid and is kept as a page of its own.
    Page second{-1, {}};
    LoadTutorial({first, second});

    ASSERT_TRUE(m_lpGame->IsTutorialRunning());
    const auto& sections = Tutorial().GetSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->m_nEventId, 3);
    EXPECT_FLOAT_EQ(sections[0]->m_fFade, 1.0f) << "page 0 is shown at once";
    ASSERT_EQ(sections[0]->m_Steps.size(), 2u);
    const TutorialStep& s = sections[0]->m_Steps[0];
    EXPECT_EQ(s.m_nTextId, kShortText);
    EXPECT_EQ(s.m_nWidth, 300);
    EXPECT_FLOAT_EQ(s.m_fX, 12.5f);
    EXPECT_FLOAT_EQ(s.m_fY, 40.0f);
    EXPECT_FLOAT_EQ(s.m_fTargetX, -1.0f);
    EXPECT_FLOAT_EQ(s.m_fTargetY, 7.0f);
    EXPECT_EQ(s.m_nRectLeft, 1);
    EXPECT_EQ(s.m_nRectTop, 2);
    EXPECT_EQ(s.m_nRectRight, 3);
    EXPECT_EQ(s.m_nRectBottom, 4);
    EXPECT_TRUE(s.m_bFilterFlag);
    EXPECT_FALSE(s.m_bPause);
    EXPECT_EQ(sections[1]->m_nEventId, -1);
    EXPECT_TRUE(sections[1]->m_Steps.empty());
    EXPECT_EQ(Tutorial().GetCurrentPage(), 0);
    // The margin on every side of a panel's text; the layout tests see it as a label 70 pixels
    // narrower than its frame.
    EXPECT_EQ(Tutorial().GetMargin(), 35);
    EXPECT_FALSE(Tutorial().HasEnded());
}

TEST_F(TutorialTest, AStepRecordHasItsDefaults) {
    const TutorialStep step;
    EXPECT_EQ(step.m_nTextId, -1);
    EXPECT_EQ(step.m_nWidth, 150);
    EXPECT_EQ(step.m_fX, 0.0f);
    EXPECT_EQ(step.m_fTargetX, 0.0f);
    EXPECT_EQ(step.m_nRectLeft, -1);
    EXPECT_EQ(step.m_nRectBottom, -1);
    EXPECT_FALSE(step.m_bFilterFlag);
    EXPECT_TRUE(step.m_bPause);
    const TutorialScript fresh;
    // A script that has loaded nothing counts as ended, so there is nothing to update or draw.
    EXPECT_TRUE(fresh.HasEnded());
    EXPECT_FALSE(fresh.HasPanels());
    EXPECT_EQ(fresh.GetPageState(), 0);
}

TEST_F(TutorialTest, PanelsAreMadeOnceHiddenAndOnNoPage) {
    LoadTutorial({Page{0, {}}});
    ASSERT_TRUE(Tutorial().HasPanels());
    // Kept to compare after the second load: the same address shows that the panels were reused.
    UILabel* label = Tutorial().GetText(0);
    for (int i = 0; i < TutorialScript::kPanelCount; ++i) {
        EXPECT_EQ(std::u16string(Tutorial().GetText(i)->GetName()), u"TutText");
        EXPECT_EQ(std::u16string(Tutorial().GetFrame(i)->GetName()), u"TutBk");
        EXPECT_EQ(std::u16string(Tutorial().GetPointer(i)->GetName()), u"TutBk");
        EXPECT_TRUE(Tutorial().GetText(i)->m_bWordWrap);
        EXPECT_EQ(Tutorial().GetText(i)->m_nTextColor, 0xFFFFFFFFu);
        EXPECT_EQ(Tutorial().GetFrame(i)->m_nCornerWidth, 25);
        EXPECT_EQ(Tutorial().GetFrame(i)->m_nCornerHeight, 25);
        EXPECT_EQ(Tutorial().GetPointer(i)->GetWidth(), kPointerWidth);
        EXPECT_FALSE(Tutorial().GetFrame(i)->m_bVisible);
        // The panels hang on no page, so no page draws them; the tutorial does that itself.
        EXPECT_EQ(Tutorial().GetFrame(i)->m_lpParent, nullptr);
    }
    // A second level keeps the same panels.
    LoadTutorial({Page{0, {}}});
    EXPECT_EQ(Tutorial().GetText(0), label);
}

TEST_F(TutorialTest, NoPageEndsTheTutorialAtOnce) {
    // The script reports its end right after the load, while the level's own running state is
    // looked at after one frame.
    LoadTutorial(std::string("0\n"));
    EXPECT_TRUE(Tutorial().HasEnded());
    Frame();
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
}

TEST_F(TutorialTest, ShortOrOverCountedFilesFailAndLeaveNoTutorial) {
    // One complete step of twelve values; the cut-short cases below drop some of them.
    const std::string stepLine = "900 150 0 0 0 0 -1 -1 -1 -1 0 0\n";
    const std::string whole = "1\n0 1\n" + stepLine;
    // Each text promises more than it holds. A count of 2147483647 has to end in the same kind of
    // error as one missing token, although the data for the first page is complete.
    const std::string cases[] = {
        "",                                      // nothing at all
        "2\n0 0\n",                              // a page missing
        "1\n0 1\n900 150 0 0\n",                 // a step cut short
        "1\n0 1\n900 150 0 0 0 0 -1 -1 -1 -1 0",  // the last token missing
        "2147483647\n0 1\n" + stepLine,          // a huge page count
        "1\n0 2147483647\n" + stepLine,          // a huge step count
        "1\n2147483647",                         // a page without its step count
    };
    for (const std::string& text : cases) {
        // A good tutorial first, so that a failure has something to spoil.
        LoadTutorial(whole);
        ASSERT_TRUE(m_lpGame->IsTutorialRunning());
        WriteFile("Level\\tut.txt", text);
        // Exceptions are thrown by pointer and the catcher has to delete them. Starting from null
        // for every text keeps an earlier error from counting for a later one.
        Exception* error = nullptr;
        try {
            // Called on the script itself, so that its own clean-up shows: the pages of the good
            // tutorial loaded before must be gone after the failure.
            Tutorial().Load(u"Level\\tut.txt");
        } catch (Exception* e) {
            error = e;
        }
        ASSERT_NE(error, nullptr) << text;
        delete error;
        EXPECT_TRUE(Tutorial().HasEnded()) << text;
        EXPECT_TRUE(Tutorial().GetSections().empty()) << text;
    }
    // Through the level: the level is refused and no tutorial runs.
    WriteFile("Level\\tut.txt", "3\n0 0\n");
    Exception* error = nullptr;
    try {
        // Level 0 still names the same tutorial file from the loop above; just the contents
        // changed, to three promised pages with one present.
        Load(0);
    } catch (Exception* e) {
        error = e;
    }
    ASSERT_NE(error, nullptr);
    delete error;
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
    EXPECT_TRUE(Tutorial().GetSections().empty());
}

TEST_F(TutorialTest, AMissingFileFailsWithTheTokenizersError) {
    LevelFile file;
    file.hasTutorial = true;
    file.tutorial = "Level\\missing.txt";
    WriteLevel(0, file);
    // The helper hands the caught exception over in a unique_ptr, so nothing has to be deleted
    // here.
    const std::unique_ptr<Exception> error = bvtest::CatchException([&] { Load(0); });
    EXPECT_NE(error, nullptr);
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
}

TEST_F(TutorialTest, StepsPlacedOrSizedBeyondTheLimitAreRefusedAndLeaveNoTutorial) {
    // Laying such a step out would overflow the int pixels of its panel.
    struct Case {
        const char* what;
        // Changes a good step in one respect, so the refusal can come from nothing else. Lambdas
        // without a capture convert to this plain function pointer.
        void (*change)(Step&);
    };
    // Each limit is tried from outside: -100001 is one past it, others lie beyond an int's range.
    // The click area cases also set left to 0 or more, as a negative left would mean no area.
    const Case cases[] = {
        {"x far right", [](Step& s) { s.x = 6.7e9f; }},
        {"y far up", [](Step& s) { s.y = -100001.0f; }},
        {"target x far off", [](Step& s) { s.targetX = 3e38f; }},
        {"target y far off", [](Step& s) { s.targetY = 1e10f; }},
        {"a negative width", [](Step& s) { s.width = -1; }},
        {"a huge width", [](Step& s) { s.width = 2147483647; }},
        {"a click area's right at the int's end", [](Step& s) { s.left = 0, s.right = 2147483647; }},
        {"a click area's top far off", [](Step& s) { s.left = 5, s.top = -2147483647; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step good;
        good.text = kShortText;
        LoadTutorial({Page{-1, {good}}});
        ASSERT_TRUE(m_lpGame->IsTutorialRunning());
        // The bad step follows a good one, so the refusal comes after part of the page was read,
        // and that part must go too.
        Step bad = good;
        c.change(bad);
        WriteFile("Level\\tut.txt", TutorialText({Page{-1, {good, bad}}}));
        const std::string thrown = bvtest::ThrownText([&] { Tutorial().Load(u"Level\\tut.txt"); });
        // The thrown text goes on after a bar; just the message before it is compared. Without a
        // bar, find gives npos and the whole text is taken.
        EXPECT_EQ(thrown.substr(0, thrown.find(" | ")),
                  "A tutorial step's place or size lies outside -100000 to 100000");
        EXPECT_TRUE(Tutorial().HasEnded());
        EXPECT_TRUE(Tutorial().GetSections().empty());
    }
    // The limits themselves are read.
    Step edge;
    edge.text = kShortText;
    edge.x = -100000.0f;
    edge.y = 100000.0f;
    edge.width = 100000;
    edge.left = 0;
    edge.right = 100000;
    edge.bottom = -100000;
    LoadTutorial({Page{-1, {edge}}});
    ASSERT_EQ(Tutorial().GetSections().size(), 1u);
    // With no target x the step's x is an absolute place, so the limit arrives unchanged in the
    // frame.
    EXPECT_EQ(Tutorial().GetFrame(0)->m_Rect.left, -100000);
}

TEST_F(TutorialTest, OnlyTheFirstFiveStepsAreShown) {
    Page page{0, {}};
    for (int i = 0; i < 7; ++i) {
        Step s;
        s.text = kShortText;
        s.x = 10.0f + 100.0f * static_cast<float>(i);
        // Starts at 1 because a left of 0 would ask for a box round the event point instead of
        // this rectangle.
        s.left = 1 + i;
        s.top = 0;
        s.right = 2 + i;
        s.bottom = 1;
        page.steps.push_back(s);
    }
    LoadTutorial({page});
    ASSERT_EQ(Tutorial().GetSections()[0]->m_Steps.size(), 7u) << "all steps are read";
    for (int i = 0; i < TutorialScript::kPanelCount; ++i) {
        EXPECT_TRUE(Tutorial().GetFrame(i)->m_bVisible) << i;
        EXPECT_EQ(Tutorial().GetFrame(i)->m_Rect.left, 10 + 100 * i);
    }
    // The two steps beyond the panels lose their click areas as well as their frames.
    EXPECT_EQ(m_filter.GetRects().size(), 5u);
}

// ---- the layout of a page ----

/// A first page that ends on event 1 at the given point, then the page under
/// test (its steps), so that the event point is known.
class LayoutTest : public TutorialTest {
protected:
    // The tutorial must be loaded before the event, since events posted without a running one are
    // dropped. The first frame finds the event and the second shows the next page. That page waits
    // for nothing, and a further frame would set the event point to zero, so callers check the
    // layout straight after this call.
    void ShowAfterEvent(const std::vector<Step>& steps, float eventX, float eventY) {
        Step wait;
        wait.text = kShortText;
        LoadTutorial({Page{1, {wait}}, Page{-1, steps}});
        Post(1, eventX, eventY);
        Frame(2);
        ASSERT_EQ(Tutorial().GetCurrentPage(), 1);
    }
};

TEST_F(LayoutTest, PanelAndPointerFollowTheTargetRules) {
    struct Case {
        const char* name;
        float x, y;
        int width;
        float targetX, targetY;
        float eventX, eventY;
        int frameLeft, frameTop;
        bool pointer;
        int pointerLeft, pointerTop;
    };
    // With target x -1 the panel stands at the event plus the offset: 100 + 20 = 120 and 200 - 30
    // = 170. If its right end passes 1024 it flips: 900 + 20 + 300 = 1220 is too far, so left
    // becomes 900 - 20 - 300 = 580. An end at exactly 1024, from 704 + 20 + 300, stays. Fractions
    // are dropped, so a target of 600.9 counts as 600.
    const Case cases[] = {
        {"no pointer", 30, 40, 200, 0, 55, 500, 300, 30, 40, false, 0, 0},
        {"fixed target", 30, 40, 200, 600.9f, 400.2f, 500, 300, 30, 40, true, 600 - 10 + 8, 400 - 15},
        {"beside the event", 20, -30, 200, -1, 0, 100.7f, 200.2f, 120, 170, true, 100 - 10 + 8, 200 - 15},
        {"flipped to the left", 20, 10, 300, -1, 0, 900, 300, 580, 310, true, 900 - 10 + 8, 300 - 15},
        {"ending on the edge", 20, 10, 300, -1, 0, 704, 300, 724, 310, true, 704 - 10 + 8, 300 - 15},
    };
    for (const Case& c : cases) {
        Step s;
        s.text = kShortText;
        s.width = c.width;
        s.x = c.x;
        s.y = c.y;
        s.targetX = c.targetX;
        s.targetY = c.targetY;
        ShowAfterEvent({s}, c.eventX, c.eventY);
        UIFrame* frame = Tutorial().GetFrame(0);
        EXPECT_TRUE(frame->m_bVisible) << c.name;
        EXPECT_EQ(frame->m_Rect.left, c.frameLeft) << c.name;
        EXPECT_EQ(frame->m_Rect.top, c.frameTop) << c.name;
        EXPECT_EQ(frame->GetWidth(), c.width) << c.name;
        UILabel* label = Tutorial().GetText(0);
        EXPECT_EQ(label->m_Rect.left, c.frameLeft + 35) << c.name;
        EXPECT_EQ(label->m_Rect.top, c.frameTop + 35) << c.name;
        // The margin comes off both sides: a frame 200 wide leaves 130 for the text.
        EXPECT_EQ(label->GetWidth(), c.width - 70) << c.name;
        UIPicture* pointer = Tutorial().GetPointer(0);
        EXPECT_EQ(pointer->m_bVisible, c.pointer) << c.name;
        if (c.pointer) {
            EXPECT_EQ(pointer->m_Rect.left, c.pointerLeft) << c.name;
            EXPECT_EQ(pointer->m_Rect.top, c.pointerTop) << c.name;
        }
    }
}

TEST_F(LayoutTest, AnEventFarOffTheScreenIsHeldToTheLimit) {
    // A shop object may stand anywhere; the panel beside its event stays
    // within 100000 pixels of the origin (flipped left of the held point).
    Step s;
    s.text = kShortText;
    s.width = 300;
    s.x = 20;
    s.y = 10;
    s.targetX = -1;
    s.left = 0;
    s.right = 80;
    s.bottom = 60;
    // Both coordinates are beyond what an int can hold, so they have to be limited before they are
    // turned into pixels.
    ShowAfterEvent({s}, 1e30f, -4e9f);
    EXPECT_FLOAT_EQ(Tutorial().GetEventX(), 100000.0f);
    EXPECT_FLOAT_EQ(Tutorial().GetEventY(), -100000.0f);
    // The held point lies right of the screen, so the panel flips: 100000 - 20 - 300 = 99680. The
    // y offset is simply added, without any flip.
    EXPECT_EQ(Tutorial().GetFrame(0)->m_Rect.left, 100000 - 20 - 300);
    EXPECT_EQ(Tutorial().GetFrame(0)->m_Rect.top, -100000 + 10);
    EXPECT_EQ(Tutorial().GetPointer(0)->m_Rect.left, 100000 - kPointerWidth / 2 + 8);
    ASSERT_EQ(m_filter.GetRects().size(), 1u);
    // The box of 80 by 60 is centred on the held point, 40 to each side and 30 up and down. Its
    // edges therefore run from 99960 to 100040 across and reach -99970 at the bottom.
    EXPECT_EQ(m_filter.GetRects()[0].left, 100000 - 40);
    EXPECT_EQ(m_filter.GetRects()[0].bottom, -100000 + 30);
}

TEST_F(LayoutTest, APanelIsAtLeast150HighAndGrowsWithItsText) {
    Step shortStep;
    shortStep.text = kShortText;
    shortStep.width = 300;
    Step longStep = shortStep;
    longStep.text = kLongText;
    ShowAfterEvent({shortStep, longStep}, 0, 0);
    EXPECT_EQ(Tutorial().GetFrame(0)->GetHeight(), 150);
    EXPECT_EQ(std::u16string(Tutorial().GetText(0)->GetText()), u"Click the rack");
    // Taken from the label instead of written as a number, since the height depends on how the
    // font wraps the text.
    const int labelHeight = Tutorial().GetText(1)->GetHeight();
    // Checked first so that the next comparison tests the growth and not the minimum of 150.
    ASSERT_GT(labelHeight + 70, 150) << "the long text wraps to several lines";
    EXPECT_EQ(Tutorial().GetFrame(1)->GetHeight(), labelHeight + 70);
    EXPECT_EQ(Tutorial().GetFrame(1)->GetWidth(), 300);
}

TEST_F(LayoutTest, StepsWithoutTextHideTheirSlotAndUnusedSlotsStayHidden) {
    Step shown;
    shown.text = kShortText;
    shown.targetX = 10;
    Step hidden;  // text -1
    hidden.targetX = 10;
    // The step without text comes first to show that slots are not closed up: the second step uses
    // slot 1 and slot 0 stays hidden. Both have a target, so a pointer in slot 0 would mean the
    // missing text was ignored.
    ShowAfterEvent({hidden, shown}, 0, 0);
    EXPECT_FALSE(Tutorial().GetFrame(0)->m_bVisible);
    EXPECT_FALSE(Tutorial().GetText(0)->m_bVisible);
    EXPECT_FALSE(Tutorial().GetPointer(0)->m_bVisible);
    EXPECT_TRUE(Tutorial().GetFrame(1)->m_bVisible);
    EXPECT_TRUE(Tutorial().GetPointer(1)->m_bVisible);
    for (int i = 2; i < TutorialScript::kPanelCount; ++i) EXPECT_FALSE(Tutorial().GetFrame(i)->m_bVisible) << i;
}

TEST_F(LayoutTest, ClickAreasFromTheStepsOrAroundTheEvent) {
    Step fixed;  // left > 0: as given; no text, still a click area
    fixed.left = 10;
    fixed.top = 20;
    fixed.right = 30;
    fixed.bottom = 40;
    Step around;  // left 0: right by bottom round the event point
    around.text = kShortText;
    around.left = 0;
    around.top = 5;
    around.right = 80;
    around.bottom = 61;
    around.filter = 1;
    Step none;  // left negative: none
    none.text = kShortText;
    // The event point counts as (300, 200). The box is 80 by 61, and half of 61 is cut to 30,
    // which gives 260 to 340 and 170 to 230. The top of 5 plays no part when left is 0.
    ShowAfterEvent({fixed, around, none}, 300.9f, 200.4f);
    ASSERT_EQ(m_filter.GetRects().size(), 2u);
    const platform::Rect& a = m_filter.GetRects()[0];
    EXPECT_EQ((std::vector<int>{a.left, a.top, a.right, a.bottom}), (std::vector<int>{10, 20, 30, 40}));
    const platform::Rect& b = m_filter.GetRects()[1];
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{260, 170, 340, 230}));
    EXPECT_TRUE(m_filter.IsEnabled());
    // Set because one of the steps, the second, has its filter value at 1.
    EXPECT_TRUE(m_filter.GetSpareFlag());
    // Strict: the box's border is outside.
    EXPECT_TRUE(m_filter.IsOutsideAll({260, 200}));
    EXPECT_FALSE(m_filter.IsOutsideAll({261, 200}));
}

TEST_F(LayoutTest, APageWithoutClickAreasLiftsTheLastPagesOnes) {
    Step restricted;
    restricted.text = kShortText;
    restricted.left = 10;
    restricted.top = 10;
    restricted.right = 50;
    restricted.bottom = 50;
    Step free;
    free.text = kShortText;
    LoadTutorial({Page{1, {restricted}}, Page{-1, {free}}});
    // The first page's area is in force as soon as the level is loaded, before any frame.
    EXPECT_TRUE(m_filter.IsEnabled());
    Post(1, 0, 0);
    Frame(2);
    // Emptying the rectangles alone would not do: an enabled filter without any swallows every
    // button message.
    EXPECT_FALSE(m_filter.IsEnabled());
    EXPECT_TRUE(m_filter.GetRects().empty());
}

// ---- the pages' order in time ----

TEST_F(TutorialTest, APageEndsOneFrameAfterItsEventAndTheNextShowsAtItsPoint) {
    Step first;
    first.text = kShortText;
    Step beside;
    beside.text = kShortText;
    beside.x = 10;
    beside.y = 20;
    beside.targetX = -1;
    LoadTutorial({Page{2, {first}}, Page{9, {beside}}});
    Frame(3);
    EXPECT_EQ(Tutorial().GetCurrentPage(), 0) << "no event yet";
    // Other events before the awaited one are discarded by the search.
    Post(5, 1, 1);
    Post(2, 400.5f, 250.5f);
    Post(7, 2, 2);
    // The search drops 5, stops at 2 and leaves 2 and 7 queued.
    Frame();
    EXPECT_EQ(Tutorial().GetPageState(), 2);
    EXPECT_EQ(Tutorial().GetCurrentPage(), 0) << "found: the page goes next frame";
    EXPECT_FLOAT_EQ(Tutorial().GetEventX(), 400.5f);
    EXPECT_FLOAT_EQ(Tutorial().GetEventY(), 250.5f);
    ASSERT_EQ(m_queue.GetCount(), 2u) << "the match stays at the front";
    EXPECT_EQ(m_queue.GetMessages().front().m_nId, 2);
    Frame();
    EXPECT_EQ(Tutorial().GetCurrentPage(), 1);
    EXPECT_EQ(Tutorial().GetPageState(), 0);
    // The panel is laid out from the point of the event that ended the page before: 400 + 10
    // across and 250 + 20 down.
    EXPECT_EQ(Tutorial().GetFrame(0)->m_Rect.left, 410);
    EXPECT_EQ(Tutorial().GetFrame(0)->m_Rect.top, 270);
    // The last page ends on its event, and with it the tutorial.
    Post(9, 0, 0);
    Frame();
    EXPECT_TRUE(m_lpGame->IsTutorialRunning());
    // The first frame finds the event and the second ends the page. As no page follows, the level
    // stops its tutorial too.
    Frame();
    EXPECT_TRUE(Tutorial().HasEnded());
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
}

TEST_F(TutorialTest, APageThatWaitsForNothingIsFollowedTwoUpdatesLaterAtThePointZero) {
    Step a;
    a.text = kShortText;
    LoadTutorial({Page{1, {a}}, Page{-1, {a}}, Page{3, {a}}});
    Post(1, 300, 300);
    // Two frames end the first page, and the event's point is still there when the second is
    // shown.
    Frame(2);
    ASSERT_EQ(Tutorial().GetCurrentPage(), 1);
    EXPECT_FLOAT_EQ(Tutorial().GetEventX(), 300.0f);
    // The first update of a page that waits for nothing sets the event point to zero, and the
    // second moves on. A following page placed beside the event is thus laid out from (0, 0).
    Frame();
    EXPECT_EQ(Tutorial().GetCurrentPage(), 1);
    EXPECT_EQ(Tutorial().GetEventX(), 0.0f);
    EXPECT_EQ(Tutorial().GetEventY(), 0.0f);
    Frame();
    EXPECT_EQ(Tutorial().GetCurrentPage(), 2);
}

TEST_F(TutorialTest, EventsArePostedOnlyWhileTheTutorialRuns) {
    // Posted before any level with a tutorial is loaded, so it must not reach the queue.
    Post(1, 5, 5);
    EXPECT_EQ(m_queue.GetCount(), 0u) << "no tutorial";
    Step a;
    a.text = kShortText;
    LoadTutorial({Page{4, {a}}});
    // Moves the stamp on after the load, so the message has to carry the queue's present stamp and
    // not an earlier one.
    m_queue.AdvanceStamp();
    GameObject* sender = m_lpGame->GetPlayer();
    ASSERT_NE(sender, nullptr);
    m_lpGame->PostTutorialEvent(1, 5.5f, 6.5f, 0, sender);
    ASSERT_EQ(m_queue.GetCount(), 1u);
    const QueuedMessage& m = m_queue.GetMessages().front();
    EXPECT_EQ(m.m_nId, 1);
    EXPECT_FLOAT_EQ(m.m_fX, 5.5f);
    EXPECT_FLOAT_EQ(m.m_fY, 6.5f);
    EXPECT_EQ(m.m_nValue, 0);
    EXPECT_EQ(m.m_lpSender, sender);
    EXPECT_EQ(m.m_nStamp, m_queue.GetStamp());
}

TEST_F(TutorialTest, TheLastShownStepDecidesThePause) {
    struct Case {
        std::vector<std::pair<int, int>> steps;  // text, pause
        bool paused;
    };
    // The steps are gone through in order and each one with text overwrites the pause, so 1 then 0
    // leaves the game running. A page whose steps all lack text does not pause.
    const Case cases[] = {
        {{{kShortText, 1}, {kShortText, 0}}, false},
        {{{kShortText, 0}, {kShortText, 1}}, true},
        {{{kShortText, 0}, {-1, 1}}, false},  // a step without text is not shown
        {{{-1, 1}}, false},
    };
    for (const Case& c : cases) {
        Page page{0, {}};
        for (auto [text, pause] : c.steps) {
            Step s;
            s.text = text;
            s.pause = pause;
            page.steps.push_back(s);
        }
        // Loading again must also lift the pause the case before may have left: the second case
        // pauses and the third expects none.
        LoadTutorial({page});
        EXPECT_EQ(m_lpGame->IsPaused(), c.paused);
        // The level's own flag and the timer's global one have to agree, as one without the other
        // would stop just part of the game.
        EXPECT_EQ(IsGamePaused(), c.paused);
    }
}

TEST_F(TutorialTest, APausingPageStaysUntilTheTutorialIsClosed) {
    Step pausing;
    pausing.text = kShortText;
    pausing.pause = 1;
    pausing.left = 10;
    pausing.top = 10;
    pausing.right = 50;
    pausing.bottom = 50;
    LoadTutorial({Page{1, {pausing}}, Page{-1, {}}});
    ASSERT_TRUE(m_lpGame->IsPaused());
    Post(1, 0, 0);
    // Two frames would be enough for a page that does not pause, so five show that the pause holds
    // it although its event is queued.
    Frame(5);
    EXPECT_EQ(Tutorial().GetCurrentPage(), 0);
    EXPECT_TRUE(m_filter.IsEnabled());

    // Returns true when there was a tutorial to close. Closing is what gets the player out of a
    // pausing page, so it lifts the pause and the click areas together.
    EXPECT_TRUE(m_lpGame->CloseTutorial());
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
    EXPECT_TRUE(Tutorial().HasEnded());
    EXPECT_FALSE(m_lpGame->IsPaused());
    EXPECT_FALSE(IsGamePaused());
    EXPECT_FALSE(m_filter.IsEnabled());
    EXPECT_TRUE(m_filter.GetRects().empty());
    EXPECT_FALSE(m_lpGame->CloseTutorial()) << "nothing left to close";
}

// ---- the mended ends ----

TEST_F(TutorialTest, ATutorialEndingOnItsOwnLiftsItsClickAreas) {
    Step restricted;
    restricted.text = kShortText;
    restricted.left = 10;
    restricted.top = 10;
    restricted.right = 50;
    restricted.bottom = 50;
    LoadTutorial({Page{6, {restricted}}});
    ASSERT_TRUE(m_filter.IsEnabled());
    Post(6, 0, 0);
    // One frame to find the event and one to end the page, which is the last. If the filter stayed
    // enabled, button messages outside the 10 to 50 box would go on being swallowed with no
    // tutorial on screen.
    Frame(2);
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
    EXPECT_FALSE(m_filter.IsEnabled());
    EXPECT_TRUE(m_filter.GetRects().empty());
}

TEST_F(TutorialTest, ClearingTheLevelLiftsTheClickAreasAndStopsThePages) {
    Step restricted;
    restricted.text = kShortText;
    restricted.left = 10;
    restricted.top = 10;
    restricted.right = 50;
    restricted.bottom = 50;
    restricted.pause = 0;
    // Neither page waits for an event, so if the script were still updated after the clearing, the
    // second would come up by itself and set its click area again.
    LoadTutorial({Page{-1, {restricted}}, Page{-1, {restricted}}});
    ASSERT_TRUE(m_filter.IsEnabled());
    m_lpGame->ClearLevel();
    EXPECT_FALSE(m_lpGame->IsTutorialRunning());
    EXPECT_FALSE(m_filter.IsEnabled());
    EXPECT_TRUE(m_filter.GetRects().empty());
    // The next level has no tutorial: the old pages do not come back.
    LevelFile plain;
    WriteLevel(1, plain);
    Load(1);
    // More than the two updates such a page lasts, so a surviving page would have had time to
    // show.
    Frame(4);
    EXPECT_FALSE(m_filter.IsEnabled());
    EXPECT_FALSE(m_lpGame->IsPaused());
}

TEST_F(TutorialTest, ARestartForgetsTheEventsOfTheEarlierRun) {
    Step a;
    a.text = kShortText;
    Step beside;
    beside.text = kShortText;
    beside.targetX = -1;
    beside.x = 5;
    beside.y = 5;
    // The second page stands beside the event, so its layout depends on the stored point that the
    // restart has to reset.
    LoadTutorial({Page{3, {a}}, Page{-1, {beside}}});
    Post(3, 700, 500);  // from a customer of this run
    ASSERT_EQ(m_queue.GetCount(), 1u);
    Frame(2);
    ASSERT_EQ(Tutorial().GetCurrentPage(), 1);
    ASSERT_FLOAT_EQ(Tutorial().GetEventX(), 700.0f);
    // The page now shown waits for nothing and does not search the queue, so this event is still
    // there when the level is loaded again.
    Post(3, 800, 600);  // waits in the queue; its sender goes with the shop
    // The level again (its restart): the new tutorial starts clean.
    Load(0);
    EXPECT_EQ(m_queue.GetCount(), 0u);
    EXPECT_EQ(Tutorial().GetEventX(), 0.0f);
    EXPECT_EQ(Tutorial().GetEventY(), 0.0f);
    // The first page waits for event 3 again. A leftover 3 would end it within two frames, so
    // three are enough to show it is gone.
    Frame(3);
    EXPECT_EQ(Tutorial().GetCurrentPage(), 0) << "the old event does not end the page";
}

// ---- the shop's own events ----

TEST_F(TutorialTest, TheShopsObjectsDriveThePagesInAPlayedDay) {
    WriteServingShop();
    Step a;
    a.text = kShortText;
    a.targetX = -1;
    // A customer chooses (0), the player takes a garment (1), a customer pays (9).
    WriteFile("Level\\tut.txt", TutorialText({Page{0, {a}}, Page{1, {a}}, Page{9, {a}}}));
    LevelFile file;
    file.layout = "Level\\day.lay";
    file.spawn[0] = 3;
    file.spawn[1] = 2;
    file.spawn[2] = 2;
    file.spawn[3] = 1;
    file.dayLength = 40;
    file.hasTutorial = true;
    file.tutorial = "Level\\tut.txt";
    WriteLevel(2, file);
    Load(2);
    ASSERT_TRUE(m_lpGame->IsTutorialRunning());
    std::vector<int> pages;
    // The bound turns an event that does not come into a failed check below instead of an endless
    // loop.
    for (int i = 0; i < 100000 && m_lpGame->IsTutorialRunning(); ++i) {
        // The shop moves before the frame, so an event posted in this step can be found by the
        // tutorial's update in the same pass.
        PlayStep();
        Frame();
        // Records a page when it changes, also after the frame that ends the tutorial. That is why
        // the list closes with 3, one past the last of the three pages.
        if (pages.empty() || pages.back() != Tutorial().GetCurrentPage()) pages.push_back(Tutorial().GetCurrentPage());
    }
    EXPECT_FALSE(m_lpGame->IsTutorialRunning()) << "every page's event came";
    EXPECT_EQ(m_lpGame->GetState(), GameUI::kStatePlaying) << "within the day";
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
