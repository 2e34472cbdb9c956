// The message box: the layout Create builds (page, frame, wrapped text, the
// two buttons with the string table's captions), the three button layouts,
// texts and captions, one page for box after box (and a page each for boxes
// alive at once), no second set of controls from a second Create, and modal runs ended by synthetic clicks
// while the nested main loop pumps the platform's messages: OK, Cancel, a
// box with OK only, a nested box refused, and a quit during the run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UIFrame.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIMessageBox.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"
#include "tests/engine/ui/ScreenTestFixture.h"

using namespace platform;
using screentest::Edges;
using uitest::CatchException;

namespace {

using screentest::kCancelCaption;
using screentest::kOkCaption;

/// The parameters text of an exception.
std::u16string ParametersOf(const Exception& e) {
    // Either the parameters object or its string may be null. Both read as empty text, so a search
    // in it finds nothing and the calling test fails on its expectation instead of crashing.
    return e.GetParameters() && e.GetParameters()->Get() ? std::u16string(e.GetParameters()->Get()) : u"";
}

// Where the box's buttons are on the screen: the box lies at (262, 264); the
// button picture's frames are 100 by 40, so the buttons are at y 150 of the
// box (240 - 50 - 40) and at x 35 (OK), 365 (Cancel) or 200 (alone).
constexpr int kButtonY = 264 + 150 + 20;
// Page left, plus the button's left inside the page, plus half its width of 100: 262 + 35 + 50 =
// 347, the centre of OK.
constexpr int kOkX = 262 + 35 + 50;
constexpr int kCancelX = 262 + 365 + 50;
// 262 + 200 + 50 = 512, the middle of the 1024 wide screen, where a button shown alone is centred.
constexpr int kAloneX = 262 + 200 + 50;

/// One scripted click: the number of idle frames to wait first, and the point.
struct ScriptedClick {
    // Counted from the previous click, or from the start of the script for the first one; it is
    // not a running total.
    int frames;
    int x;
    int y;
};

/// Clicks points with synthetic input while the main loop runs: the idle
/// hook of the platform's queue counts the times the loop finds the queue
/// empty (once per frame) and, when a click's frames have passed, queues the
/// mouse move, the press and the release. Removes the hook when it goes.
class ClickScript {
public:
    // The hook keeps the address of this object, so the script has to stay in place and alive
    // while the loop runs.
    explicit ClickScript(std::vector<ScriptedClick> clicks) : m_Clicks(std::move(clicks)) {
        synthetic::SetIdleHook(&ClickScript::OnIdle, this);
    }
    // Clears the hook outright instead of putting an earlier one back, so two scripts must not
    // overlap: the first to go would silence the other.
    ~ClickScript() { synthetic::SetIdleHook(nullptr, nullptr); }
    // A copy would not be the object the hook points to, yet its destructor would still remove the
    // hook.
    ClickScript(const ClickScript&) = delete;
    ClickScript& operator=(const ClickScript&) = delete;

    int m_nClicks = 0;  ///< clicks queued so far

private:
    // Static because the hook takes a plain function and a context; the context is the script
    // registered by the constructor.
    static void OnIdle(void* context) {
        auto* self = static_cast<ClickScript*>(context);
        // m_nClicks is both the count of queued clicks and the index of the next one. Once it
        // reaches the size of the list the hook does nothing more, so the last click has to be the
        // one that ends the run.
        if (self->m_nClicks >= static_cast<int>(self->m_Clicks.size())) return;
        const ScriptedClick& next = self->m_Clicks[static_cast<std::size_t>(self->m_nClicks)];
        // With frames = 3 the first two calls stop here with m_nIdle at 1 and 2, and the third
        // queues the click. A value of 0 or 1 clicks on the first call.
        if (++self->m_nIdle < next.frames) return;
        self->m_nIdle = 0;
        ++self->m_nClicks;
        // The whole click is queued within one idle call, at one point and in the order a real
        // click has; the loop takes the messages out afterwards.
        synthetic::MouseMove(next.x, next.y);
        synthetic::MouseButton(1, true, next.x, next.y);
        synthetic::MouseButton(1, false, next.x, next.y);
    }

    std::vector<ScriptedClick> m_Clicks;
    // Idle calls since the last click was queued; back to 0 with each click.
    int m_nIdle = 0;
};

class UIMessageBoxTest : public screentest::ScreenFixture {
protected:
    /// The entries of the log that are clicks (presses or releases).
    std::vector<std::string> ClicksLogged() const {
        std::vector<std::string> clicks;
        // Entries have the form "name event details", such as "thumb up b0 400,100". The space in
        // front of the searched word keeps a control name that merely starts with "up" or "down"
        // from matching.
        for (const std::string& entry : m_log)
            if (entry.find(" down") != std::string::npos || entry.find(" up") != std::string::npos)
                clicks.push_back(entry);
        return clicks;
    }
};

// The constructor only sets values. The page and the control pointers stay null until Create, and
// that null is what the box's methods check before use.
TEST_F(UIMessageBoxTest, StartsWithItsOwnColours) {
    UIMessageBox box;
    EXPECT_EQ(box.m_nTextColor, 0xFFF0F0F0u);
    EXPECT_EQ(box.m_nHoverColor, 0xFFFFFFFFu);
    EXPECT_EQ(box.m_nFont, 0);
    EXPECT_TRUE(box.m_bKeepImages);
    EXPECT_EQ(box.m_lpPage, nullptr);
    EXPECT_EQ(box.m_lpText, nullptr);
    EXPECT_EQ(box.m_lpOk, nullptr);
    EXPECT_EQ(box.m_lpCancel, nullptr);
}

TEST_F(UIMessageBoxTest, CreateBuildsTheCentredBoxWithTextAndTwoButtons) {
    UIMessageBox box;
    box.Create();
    UIPage* page = box.m_lpPage;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_manager->GetPageCount(), 1);
    EXPECT_EQ(std::u16string(page->GetName()), u"sld");
    EXPECT_EQ(page->m_nLayer, 2);
    EXPECT_EQ(page->m_nBackground, -1);
    // A page of 500 by 240 centred on 1024 by 768: (1024 - 500) / 2 = 262 and (768 - 240) / 2 =
    // 264.
    EXPECT_EQ(Edges(page->m_Rect), Edges(Rect{262, 264, 762, 504}));
    EXPECT_FALSE(m_manager->IsShown(page)) << "a box runs modally, outside the z-order";
    ASSERT_EQ(page->GetControlCount(), 4);

    auto* frame = dynamic_cast<UIFrame*>(page->GetControl(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::u16string(frame->GetName()), u"bk");
    EXPECT_EQ(frame->m_nImage, m_renderer->FindImage(u"Resource\\UI\\PageBk.pic"));
    // The frame keeps an empty rectangle and is flagged to fill the page, so its size is not given
    // here.
    EXPECT_EQ(Edges(frame->m_Rect), Edges(Rect{0, 0, 0, 0}));
    EXPECT_EQ(frame->m_nCornerWidth, 55);
    EXPECT_EQ(frame->m_nCornerHeight, 55);
    EXPECT_TRUE(frame->m_bFillPage);

    ASSERT_EQ(page->GetControl(1), box.m_lpText);
    UILabel* text = box.m_lpText;
    EXPECT_EQ(std::u16string(text->GetName()), u"text");
    EXPECT_EQ(text->m_Rect.left, 30);
    EXPECT_EQ(text->m_Rect.top, 45);
    EXPECT_EQ(text->GetWidth(), 420);
    EXPECT_TRUE(text->m_bWordWrap);
    EXPECT_EQ(std::u16string(text->GetText()), u"Message box text goes here");
    EXPECT_EQ(text->m_nTextColor, 0xFFF0F0F0u);

    ASSERT_EQ(page->GetControl(2), box.m_lpOk);
    ASSERT_EQ(page->GetControl(3), box.m_lpCancel);
    const int button = m_renderer->FindImage(u"Resource\\UI\\button.pic");
    // Both buttons carry the same name, so a lookup by name could not tell them apart; m_lpOk and
    // m_lpCancel do.
    for (UITextButton* b : {box.m_lpOk, box.m_lpCancel}) {
        EXPECT_EQ(std::u16string(b->GetName()), u"but");
        EXPECT_EQ(b->m_nImage, button);
        EXPECT_TRUE(b->m_bVisible);
        EXPECT_EQ(b->m_nNormalColor, 0xFFF0F0F0u);
        EXPECT_EQ(b->m_nHoverColor, 0xFFFFFFFFu);
        for (int slot = 0; slot < UIControl::kSoundCount; ++slot) EXPECT_EQ(b->m_nSounds[slot], -1);
    }
    EXPECT_EQ(box.m_lpOk->GetLines(), (std::vector<std::u16string>{kOkCaption}));
    EXPECT_EQ(box.m_lpCancel->GetLines(), (std::vector<std::u16string>{kCancelCaption}));
    // The two buttons lie symmetrically on the 500 wide page: 35 from the left edge, and 500 - 35
    // - 100 = 365. A single one is centred at (500 - 100) / 2 = 200.
    EXPECT_EQ(box.m_nOkX, 35);
    EXPECT_EQ(box.m_nCancelX, 365);
    EXPECT_EQ(box.m_nCenterX, 200);
    EXPECT_EQ(box.m_nButtonY, 150);
    EXPECT_EQ(Edges(box.m_lpOk->m_Rect), Edges(Rect{35, 150, 135, 190}));
    EXPECT_EQ(Edges(box.m_lpCancel->m_Rect), Edges(Rect{365, 150, 465, 190}));
    // The list holds the frame's picture first, then the button's. Two buttons share one picture,
    // which gives one entry and not two.
    EXPECT_EQ(box.m_ImageList,
              (std::vector<std::int32_t>{m_renderer->FindImage(u"Resource\\UI\\PageBk.pic"), button}));
}

TEST_F(UIMessageBoxTest, TheThreeButtonLayouts) {
    UIMessageBox box;
    box.Create();
    box.ShowOkOnly();
    EXPECT_TRUE(box.m_lpOk->m_bVisible);
    EXPECT_FALSE(box.m_lpCancel->m_bVisible);
    EXPECT_EQ(Edges(box.m_lpOk->m_Rect), Edges(Rect{200, 150, 300, 190}));

    box.ShowCancelOnly();
    EXPECT_FALSE(box.m_lpOk->m_bVisible);
    EXPECT_TRUE(box.m_lpCancel->m_bVisible);
    EXPECT_EQ(Edges(box.m_lpCancel->m_Rect), Edges(Rect{200, 150, 300, 190}));

    // By now each button has been moved to the centre by its own single layout, so this shows that
    // both return to their places and not just become visible.
    box.ShowBothButtons();
    EXPECT_TRUE(box.m_lpOk->m_bVisible);
    EXPECT_TRUE(box.m_lpCancel->m_bVisible);
    EXPECT_EQ(Edges(box.m_lpOk->m_Rect), Edges(Rect{35, 150, 135, 190}));
    EXPECT_EQ(Edges(box.m_lpCancel->m_Rect), Edges(Rect{365, 150, 465, 190}));
}

TEST_F(UIMessageBoxTest, TextAndCaptionsAreSetAndLaidOutAgain) {
    UIMessageBox box;
    box.Create();
    // The default text gives the height to compare with. Only "greater" is tested below, as the
    // exact height depends on the font.
    const int oneLine = box.m_lpText->GetHeight();
    box.SetText(u"A much longer message that the box has to wrap over several lines, because it is far wider "
                u"than the four hundred and twenty pixels of its label.");
    EXPECT_GT(box.m_lpText->GetHeight(), oneLine);
    EXPECT_EQ(box.m_lpText->GetWidth(), 420);

    box.SetButtonTexts(u"Sure", u"Not now");
    EXPECT_EQ(box.m_lpOk->GetLines(), (std::vector<std::u16string>{u"Sure"}));
    EXPECT_EQ(box.m_lpCancel->GetLines(), (std::vector<std::u16string>{u"Not now"}));

    // Captions are not cut to a fixed buffer.
    const std::u16string longCaption(600, u'W');
    // The caption has no spaces or line breaks, so it must come back as one line with its 600
    // characters.
    box.SetButtonTexts(longCaption.c_str(), u"x");
    ASSERT_EQ(box.m_lpOk->GetLines().size(), 1u);
    EXPECT_EQ(box.m_lpOk->GetLines()[0], longCaption);
}

TEST_F(UIMessageBoxTest, NullTextsAreRefused) {
    UIMessageBox box;
    box.Create();
    struct Case {
        std::function<void()> call;
        const char16_t* expression;
    };
    // Each call has exactly one null argument, so the expression found in the exception tells
    // which check refused it.
    const std::vector<Case> cases = {
        {[&] { box.SetText(nullptr); }, u"msg != NULL"},
        {[&] { box.SetButtonTexts(nullptr, u"x"); }, u"okText != NULL"},
        {[&] { box.SetButtonTexts(u"x", nullptr); }, u"cancelText != NULL"},
    };
    for (const Case& c : cases) {
        auto e = CatchException(c.call);
        ASSERT_NE(e, nullptr);
        // A search and not a comparison, since the parameters text may hold more than the
        // expression.
        EXPECT_NE(ParametersOf(*e).find(c.expression), std::u16string::npos) << platform::ToUtf8(c.expression);
    }
    EXPECT_EQ(std::u16string(box.m_lpText->GetText()), u"Message box text goes here");
    // SetButtonTexts(u"x", nullptr) had a valid OK caption. That it is not shown here means both
    // arguments are checked before either caption is changed.
    EXPECT_EQ(box.m_lpOk->GetLines(), (std::vector<std::u16string>{kOkCaption}));
}

TEST_F(UIMessageBoxTest, ABoxThatWasNeverCreatedRefusesToBeUsed) {
    UIMessageBox box;
    // The calls share one guard on m_lpText, even those that do not touch the text, so the same
    // expression is expected from each.
    for (auto call : std::vector<std::function<void()>>{[&] { box.SetText(u"x"); },
                                                       [&] { box.SetButtonTexts(u"a", u"b"); },
                                                       [&] { box.ShowOkOnly(); }, [&] { box.DoModal(); }}) {
        auto e = CatchException(call);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(ParametersOf(*e).find(u"m_lpText != NULL"), std::u16string::npos);
    }
    // DoModal has to refuse before it enters the nested loop; a depth of 0 shows that it did.
    EXPECT_EQ(m_app->m_nMaxDepth, 0) << "no modal run started";
}

TEST_F(UIMessageBoxTest, ASecondCreateAddsNoControlsAndRestoresTheFirstState) {
    UIMessageBox box;
    box.Create();
    UIPage* page = box.m_lpPage;
    UITextButton* ok = box.m_lpOk;
    // Text, captions, layout and page position are all changed first, so that the second Create
    // has something to restore in each.
    box.SetText(u"Changed");
    box.SetButtonTexts(u"A", u"B");
    box.ShowCancelOnly();
    page->SetPosition(0, 0);

    box.Create();
    EXPECT_EQ(box.m_lpPage, page);
    EXPECT_EQ(m_manager->GetPageCount(), 1);
    EXPECT_EQ(page->GetControlCount(), 4);
    // The same button object is kept, so pointers taken before the second Create stay valid.
    EXPECT_EQ(box.m_lpOk, ok);
    EXPECT_EQ(Edges(page->m_Rect), Edges(Rect{262, 264, 762, 504}));
    EXPECT_EQ(std::u16string(box.m_lpText->GetText()), u"Message box text goes here");
    EXPECT_EQ(box.m_lpOk->GetLines(), (std::vector<std::u16string>{kOkCaption}));
    EXPECT_EQ(box.m_lpCancel->GetLines(), (std::vector<std::u16string>{kCancelCaption}));
    EXPECT_TRUE(box.m_lpOk->m_bVisible);
    EXPECT_TRUE(box.m_lpCancel->m_bVisible);
    EXPECT_EQ(Edges(box.m_lpOk->m_Rect), Edges(Rect{35, 150, 135, 190}));
    EXPECT_EQ(Edges(box.m_lpCancel->m_Rect), Edges(Rect{365, 150, 465, 190}));
    EXPECT_EQ(box.m_ImageList.size(), 2u) << "the pictures are remembered once";
}

TEST_F(UIMessageBoxTest, BoxAfterBoxLeavesNoPagesBehind) {
    UIPage* first = nullptr;
    for (int i = 0; i < 5; ++i) {
        UIMessageBox box;
        box.Create();
        // The box ends with each pass, but its page belongs to the manager and stays, free for the
        // next box. The pointer is therefore still good after the loop.
        if (!first) first = box.m_lpPage;
        EXPECT_EQ(box.m_lpPage, first) << "box " << i;
        // Each box starts from the state Create gives, whatever the last one did.
        EXPECT_EQ(std::u16string(box.m_lpText->GetText()), u"Message box text goes here") << "box " << i;
        EXPECT_TRUE(box.m_lpCancel->m_bVisible) << "box " << i;
        EXPECT_EQ(box.m_lpOk->m_Rect.left, 35) << "box " << i;
        EXPECT_EQ(box.m_ImageList.size(), 2u) << "box " << i;
        // Leaves a changed text and a hidden Cancel on the page, which the next pass must not see.
        box.SetText(u"Box text");
        box.ShowOkOnly();
    }
    EXPECT_EQ(m_manager->GetPageCount(), 1);
    EXPECT_EQ(first->GetControlCount(), 4);
}

TEST_F(UIMessageBoxTest, BoxesThatLiveAtTheSameTimeKeepPagesOfTheirOwn) {
    // Held by pointers so that the test can end the two boxes in an order of its choice.
    auto first = std::make_unique<UIMessageBox>();
    first->Create();
    first->SetText(u"First");
    first->ShowOkOnly();
    auto second = std::make_unique<UIMessageBox>();
    second->Create();
    EXPECT_NE(second->m_lpPage, first->m_lpPage);
    EXPECT_EQ(m_manager->GetPageCount(), 2);
    second->SetText(u"Second");
    EXPECT_EQ(std::u16string(first->m_lpText->GetText()), u"First") << "the second box changes nothing of the first";
    EXPECT_FALSE(first->m_lpCancel->m_bVisible);

    // Once both are gone, later boxes reuse those two pages.
    UIPage* secondPage = second->m_lpPage;
    // Only the second box ends here. Its page is then the one free page, which makes the page the
    // third box gets predictable.
    second.reset();
    UIMessageBox third;
    third.Create();
    EXPECT_EQ(third.m_lpPage, secondPage);
    first.reset();
    UIMessageBox fourth;
    fourth.Create();
    // Two pages exist and the third box holds one, so the fourth must have the first box's page,
    // the one left with the text "First" and Cancel hidden.
    EXPECT_NE(fourth.m_lpPage, third.m_lpPage);
    EXPECT_EQ(m_manager->GetPageCount(), 2);
    EXPECT_EQ(std::u16string(fourth.m_lpText->GetText()), u"Message box text goes here");
    EXPECT_TRUE(fourth.m_lpCancel->m_bVisible);
}

TEST_F(UIMessageBoxTest, ANewManagerGetsANewBoxPage) {
    UIMessageBox old;
    old.Create();
    // The old manager must go before the new one is made: the manager is a singleton, and
    // constructing a second one while the first exists throws.
    m_manager.reset();
    m_manager = std::make_unique<UIManager>();

    // The old box's page went with the old manager: it refuses to be used.
    auto e = CatchException([&] { old.SetText(u"x"); });
    ASSERT_NE(e, nullptr);
    EXPECT_NE(ParametersOf(*e).find(u"m_lpText != NULL"), std::u16string::npos);

    UIMessageBox box;
    box.Create();
    EXPECT_EQ(m_manager->GetPageCount(), 1);
    EXPECT_EQ(m_manager->GetPage(0), box.m_lpPage);
    EXPECT_EQ(box.m_lpPage->GetControlCount(), 4);
    box.SetText(u"Fresh");
    EXPECT_EQ(std::u16string(box.m_lpText->GetText()), u"Fresh");
}

// ---- modal runs ----

TEST_F(UIMessageBoxTest, ClickingOkOverAPageEndsTheModalRunWithTrue) {
    // The page and its probe cover the whole screen, so a click that got past the box at whatever
    // point would appear in the log.
    UIPage* below = ShowPage(u"below", Rect{0, 0, 1024, 768});
    AddProbe(below, u"probe", Rect{0, 0, 1024, 768});
    UIMessageBox box;
    box.Create();
    box.SetText(u"Really?");

    ClickScript click({{5, kOkX, kButtonY}});
    // Forgets earlier drawing, so that the calls found afterwards come from the modal run.
    Device()->ClearCalls();
    const bool result = box.DoModal();
    EXPECT_FALSE(Device()->CallsNamed("DrawPrimitiveUP").empty()) << "the box was drawn while it ran";
    EXPECT_TRUE(result);
    EXPECT_EQ(click.m_nClicks, 1);
    // The click is queued at the fifth idle call, so the loop has gone round at least four times
    // before it.
    EXPECT_GE(m_app->m_nFrames, 4) << "frames ran inside the modal loop";
    EXPECT_EQ(m_app->m_nMaxDepth, 1);
    EXPECT_EQ(m_app->m_nDepth, 0);
    EXPECT_EQ(m_manager->GetModalPage(), nullptr);
    // The result outlasts the run, unlike the modal page: 0 stands for OK, 1 for Cancel, and -1
    // for a run that ended without a button.
    EXPECT_EQ(m_manager->GetModalResult(), 0);
    EXPECT_TRUE(ClicksLogged().empty()) << "the page below never saw the click";
    EXPECT_FALSE(m_manager->IsShown(box.m_lpPage));
}

TEST_F(UIMessageBoxTest, ClickingCancelEndsTheModalRunWithFalse) {
    UIMessageBox box;
    box.Create();
    ClickScript click({{3, kCancelX, kButtonY}});
    EXPECT_FALSE(box.DoModal());
    EXPECT_EQ(m_manager->GetModalResult(), 1);
    EXPECT_EQ(m_app->m_nDepth, 0);
}

TEST_F(UIMessageBoxTest, ABoxWithOkOnlyCannotBeCancelledWithTheMouse) {
    UIMessageBox box;
    box.Create();
    box.ShowOkOnly();
    // First a click where Cancel would be, then one on the empty box, then OK.
    ClickScript click({{3, kCancelX, kButtonY}, {3, 262 + 250, 264 + 20}, {3, kAloneX, kButtonY}});
    // The first two clicks, at (677, 434) and (512, 284), must leave the box running. A true
    // result together with three queued clicks shows that only the last one ended it.
    EXPECT_TRUE(box.DoModal());
    EXPECT_EQ(click.m_nClicks, 3);
}

TEST_F(UIMessageBoxTest, ABoxOpenedWhileAnotherRunsReturnsFalseAtOnce) {
    UIMessageBox first;
    first.Create();
    first.SetText(u"Outer");
    // Starts as true, and the frame count as -1, so that the expectations below fail if the nested
    // step does not run.
    bool nestedResult = true;
    int framesInNested = -1;
    m_app->Then([&] {
        UIMessageBox second;
        second.Create();
        const int before = m_app->m_nFrames;
        nestedResult = second.DoModal();
        framesInNested = m_app->m_nFrames - before;
    });
    // Six idle frames leave time for the step above to run before the click ends the outer box.
    ClickScript click({{6, kOkX, kButtonY}});
    EXPECT_TRUE(first.DoModal());
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(framesInNested, 0);
    EXPECT_EQ(m_app->m_nMaxDepth, 1) << "the refused box did not re-enter the loop";
    EXPECT_EQ(std::u16string(first.m_lpText->GetText()), u"Outer") << "the nested box had a page of its own";
    // The outer box held its page while the nested one was created, so a second page had to be
    // made; it stays with the manager after the nested box is gone.
    EXPECT_EQ(m_manager->GetPageCount(), 2);
}

TEST_F(UIMessageBoxTest, AQuitDuringTheRunReturnsFalseAndQuitsTheOuterLoopToo) {
    UIMessageBox box;
    box.Create();
    // An empty step first, so that the quit comes from a later step and not from the first one.
    m_app->Then([] {});
    m_app->Then([] { platform::PostQuitMessage(0); });
    EXPECT_FALSE(box.DoModal());
    EXPECT_EQ(m_app->m_nQuitsTaken, 1);
    EXPECT_EQ(m_manager->GetModalResult(), -1) << "never a stale result";
    // The quit was posted again for the outer loop.
    platform::Message msg;
    // Other messages may lie before the quit, so the queue is read to its end and the quit
    // remembered.
    bool quit = false;
    while (platform::PeekMessage(msg)) quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST_F(UIMessageBoxTest, TheSameBoxCanRunAgainAfterItEnded) {
    UIMessageBox box;
    box.Create();
    {
        // The inner scope removes this script's hook before the next script installs its own.
        ClickScript click({{3, kCancelX, kButtonY}});
        EXPECT_FALSE(box.DoModal());
    }
    // Takes out what the first run left in the queue, so that the second run starts with only its
    // own click.
    DrainMessages();
    {
        ClickScript click({{3, kOkX, kButtonY}});
        EXPECT_TRUE(box.DoModal());
    }
    EXPECT_EQ(m_manager->GetPageCount(), 1);
}

}  // namespace
