// Scroll arrows and scroll bars: the arrow pairs' layout, stepping, clicks,
// frames, sounds and auto-repeat; the bars' track, thumb and arrow layout in
// the factory's set-up order, range and Scroll, the arrows stepping the
// position, the thumb drag through the page's real dispatch (capture held
// outside the page, a drag ended while disabled, device pixels compared with
// device pixels, a travel of 0) and the drawn arrows, track and thumb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIHScrollBar.h"
#include "engine/ui/UIHScrollButton.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIScrollButton.h"
#include "platform/system/Clock.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::RectText;
using uictl::SameRect;
using uictl::SoundLogged;

namespace {

using LoggedArrows = SoundLogged<UIScrollButton>;
using LoggedHArrows = SoundLogged<UIHScrollButton>;

#define EXPECT_RECT(actual, ...) EXPECT_TRUE(SameRect((actual), Rect{__VA_ARGS__})) << RectText(actual)

class UIScrollBarTest : public uictl::ControlsFixture {
protected:
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        SetClockSource(&m_clock);
        MakeImages();
        m_page = ShowPage(u"page", Rect{100, 100, 500, 500});
    }
    void TearDown() override {
        uictl::ControlsFixture::TearDown();
        SetClockSource(nullptr);
    }

    /// The pictures: a vertical track 16 by 200, a thumb of two 16 by 20
    /// frames side by side, a horizontal track 200 by 16, a thumb of two 20
    /// by 16 frames one above the other, and arrows of four 16 by 32 frames.
    void MakeImages() {
        m_track = MakeImage("track.png", 16, 200);
        m_thumb = MakeImage("thumb.png", 32, 20);
        m_htrack = MakeImage("htrack.png", 200, 16);
        m_hthumb = MakeImage("hthumb.png", 20, 32);
        m_arrows = MakeImage("arrows.png", 64, 32);
    }

    /// A bar made as the screen factory makes it: added, placed, track,
    /// thumb, arrows (when wanted), range.
    template <class Bar = UIScrollBar>
    Bar* AddBar(int x, int y, int minimum, int maximum, int step, bool arrows = true) {
        const bool horizontal = std::is_same_v<Bar, UIHScrollBar>;
        Bar* bar = m_page->AddControl(std::make_unique<Bar>(u"bar"));
        bar->SetPosition(x, y);
        bar->SetImage(horizontal ? m_htrack : m_track);
        bar->SetThumbImage(horizontal ? m_hthumb : m_thumb);
        if (arrows) bar->CreateArrows(m_arrows);
        bar->SetRange(minimum, maximum, step);
        uictl::ListenToAll(*bar);
        return bar;
    }

    /// An arrow pair on the page at (x, y), spacing applied after the image.
    template <class T = LoggedArrows>
    T* AddArrows(int x, int y, int spacing) {
        auto arrows = std::make_unique<T>(u"arrows");
        arrows->SetImage(m_arrows);
        arrows->SetPosition(x, y);
        arrows->SetArrowSpacing(spacing);
        uictl::ListenToAll(*arrows);
        return m_page->AddControl(std::move(arrows));
    }

    /// The values of the value-changed events received.
    static std::vector<int> ChangedValues() {
        std::vector<int> values;
        for (const auto& e : Fired())
            if (e.type == EVENT_VALUE_CHANGED) values.push_back(e.args.value);
        return values;
    }

    void Press(int x, int y) { Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
    void Release(int x, int y) { Send(WM_LBUTTONUP, x, y); }

    /// One frame's update of the shown pages, the clock moved on by ms first.
    void Frame(std::uint32_t ms) {
        m_clock.Advance(ms);
        m_manager->Update();
    }

    ManualClock m_clock{1000};
    UIPage* m_page = nullptr;
    int m_track = -1, m_thumb = -1, m_htrack = -1, m_hthumb = -1, m_arrows = -1;
};

// ---- arrow pairs ----

TEST_F(UIScrollBarTest, AVerticalPairIsOneFrameWideAndTheImageHeightPlusTheSpacingTall) {
    LoggedArrows* arrows = AddArrows(10, 20, 0);
    EXPECT_RECT(arrows->m_Rect, 10, 20, 26, 52);
    EXPECT_RECT(arrows->m_FirstSrc, 0, 0, 16, 16);
    EXPECT_RECT(arrows->m_SecondSrc, 0, 16, 16, 32);

    arrows->SetArrowSpacing(100);
    EXPECT_RECT(arrows->m_Rect, 10, 20, 26, 152);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowFirst), 10, 20, 26, 36);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowSecond), 10, 136, 26, 152);
    arrows->SetSize(500, 500);  // ignored
    EXPECT_RECT(arrows->m_Rect, 10, 20, 26, 152);
    arrows->SetArrowSpacing(-30);  // held at 0
    EXPECT_EQ(arrows->m_nSpacing, 0);
    EXPECT_RECT(arrows->m_Rect, 10, 20, 26, 52);

    // A spacing given before the image is counted into the height.
    auto early = std::make_unique<UIScrollButton>(u"early");
    early->SetArrowSpacing(40);
    early->SetImage(m_arrows);
    EXPECT_RECT(early->m_Rect, 0, 0, 16, 72);
}

TEST_F(UIScrollBarTest, AHorizontalPairIsHalfTheImageTallAndTwoFramesPlusTheSpacingWide) {
    LoggedHArrows* arrows = AddArrows<LoggedHArrows>(10, 20, 0);
    EXPECT_RECT(arrows->m_Rect, 10, 20, 42, 36);
    EXPECT_RECT(arrows->m_FirstSrc, 0, 0, 16, 16);
    EXPECT_RECT(arrows->m_SecondSrc, 0, 16, 16, 32);
    arrows->SetArrowSpacing(100);
    EXPECT_RECT(arrows->m_Rect, 10, 20, 142, 36);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowFirst), 10, 20, 26, 36);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowSecond), 126, 20, 142, 36);
    arrows->SetArrowSpacing(60);
    EXPECT_RECT(arrows->m_Rect, 10, 20, 102, 36);
}

TEST_F(UIScrollBarTest, StepMovesTheLinkedValueByTheRepeatUnitWithinTheRange) {
    UIScrollButton arrows(u"a");
    arrows.Step(5);  // nothing linked: nothing happens
    struct Case {
        int value, unit, n, minimum, maximum, expected;
    };
    const Case cases[] = {
        {50, 1, 3, 0, 100, 53},   {50, -1, 3, 0, 100, 47},  {98, 1, 5, 0, 100, 100}, {2, 1, -5, 0, 100, 0},
        {7, -1, 0, 0, 5, 5},      {7, 1, 0, 10, 20, 10},    {3, 1, 0, 9, 4, 9},  // an empty range holds the minimum
        {0, 2, 1 << 30, -5, 1000, 1000},                                         // no overflow on the way
    };
    for (const Case& c : cases) {
        int value = c.value;
        arrows.m_lpValue = &value;
        arrows.m_nRepeatUnit = c.unit;
        arrows.m_nMin = c.minimum;
        arrows.m_nMax = c.maximum;
        arrows.Step(c.n);
        EXPECT_EQ(value, c.expected) << c.value << " " << c.unit << "*" << c.n;
    }
}

TEST_F(UIScrollBarTest, AVerticalArrowStepsOnReleaseAndFiresTwoClicks) {
    LoggedArrows* arrows = AddArrows(10, 20, 100);  // device: first 110..126 x 120..136, second 236..252
    int value = 50;
    arrows->m_lpValue = &value;
    arrows->m_nClickStep = 5;

    Press(118, 128);
    EXPECT_EQ(value, 50) << "the press does not step";
    EXPECT_EQ(arrows->m_nRepeatDir, 1);
    EXPECT_TRUE(arrows->m_bRepeatDelay);
    EXPECT_EQ(arrows->m_FirstSrc.left, 32);  // frame 2
    EXPECT_EQ(arrows->m_SecondSrc.left, 0);
    EXPECT_TRUE(Fired().empty());
    Release(118, 128);
    EXPECT_EQ(value, 45);
    EXPECT_EQ(arrows->m_nRepeatDir, 0);
    EXPECT_EQ(arrows->m_FirstSrc.left, 16);  // frame 1
    ASSERT_EQ(FiredTypes(), (std::vector<int>{EVENT_CLICK, EVENT_CLICK}));
    EXPECT_EQ(Fired()[0].args.value, -1);
    EXPECT_EQ(Fired()[1].args.value, 0);

    Fired().clear();
    Press(118, 244);
    EXPECT_EQ(arrows->m_nRepeatDir, -1);
    EXPECT_EQ(arrows->m_SecondSrc.left, 32);
    Release(118, 244);
    EXPECT_EQ(value, 50);
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_EQ(Fired()[0].args.value, 1);

    // Between the arrows: no step, clicks with value 0; the press sound in any case.
    Fired().clear();
    arrows->m_Sounds.clear();
    Press(118, 180);
    EXPECT_EQ(arrows->m_nRepeatDir, 0);
    Release(118, 180);
    EXPECT_EQ(value, 50);
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_EQ(Fired()[0].args.value, 0);
    EXPECT_EQ(arrows->m_Sounds, (std::vector<int>{UIControl::kSoundPress}));
}

TEST_F(UIScrollBarTest, AHorizontalArrowStepsOnPressAndItsReleaseOnlyClicks) {
    LoggedHArrows* arrows = AddArrows<LoggedHArrows>(10, 20, 100);  // device: left 110..126, right 226..242
    int value = 50;
    arrows->m_lpValue = &value;
    arrows->m_nClickStep = 5;
    Press(118, 128);
    EXPECT_EQ(value, 45);
    EXPECT_EQ(arrows->m_nRepeatDir, 1);
    EXPECT_EQ(arrows->m_FirstSrc.left, 32);
    EXPECT_TRUE(Fired().empty());
    Release(118, 128);
    EXPECT_EQ(value, 45);
    EXPECT_EQ(arrows->m_FirstSrc.left, 16);
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_EQ(Fired()[0].args.value, -1);
    EXPECT_EQ(Fired()[1].args.value, 0);

    Fired().clear();
    Press(234, 128);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(arrows->m_nRepeatDir, -1);
    Release(234, 128);
    EXPECT_EQ(value, 50);
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_EQ(Fired()[0].args.value, 1);
}

TEST_F(UIScrollBarTest, ADisabledPairShowsFrameThreeAndIgnoresTheMouse) {
    LoggedArrows* arrows = AddArrows(10, 20, 100);
    int value = 50;
    arrows->m_lpValue = &value;
    arrows->SetEnabled(false);
    EXPECT_EQ(arrows->m_FirstSrc.left, 48);
    EXPECT_EQ(arrows->m_SecondSrc.left, 48);
    Move(118, 128);
    Press(118, 128);
    Release(118, 128);
    arrows->OnMouseLeave();
    EXPECT_EQ(value, 50);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(arrows->m_Sounds.empty());
    EXPECT_EQ(arrows->m_FirstSrc.left, 48);
    arrows->SetEnabled(true);
    EXPECT_EQ(arrows->m_FirstSrc.left, 0);
    EXPECT_EQ(arrows->m_SecondSrc.left, 0);
}

TEST_F(UIScrollBarTest, EnteringLightsTheArrowUnderTheCursorAfterTheLeaveReaction) {
    LoggedArrows* arrows = AddArrows(10, 20, 100);
    Move(118, 244);
    EXPECT_EQ(arrows->m_FirstSrc.left, 0);
    EXPECT_EQ(arrows->m_SecondSrc.left, 16);
    // Enter (leave, then hover), then the move runs enter once more.
    EXPECT_EQ(arrows->m_Sounds,
              (std::vector<int>{UIControl::kSoundLeave, UIControl::kSoundHover, UIControl::kSoundLeave,
                                UIControl::kSoundHover}));
    Move(118, 128);
    EXPECT_EQ(arrows->m_FirstSrc.left, 16);
    EXPECT_EQ(arrows->m_SecondSrc.left, 0);
    arrows->m_Sounds.clear();
    Move(300, 300);  // off the pair
    EXPECT_EQ(arrows->m_FirstSrc.left, 0);
    EXPECT_EQ(arrows->m_SecondSrc.left, 0);
    EXPECT_EQ(arrows->m_Sounds, (std::vector<int>{UIControl::kSoundLeave}));
}

TEST_F(UIScrollBarTest, AHeldArrowRepeatsOneUnitPerFrameAfterTheDelayUntilTheMouseMoves) {
    LoggedArrows* arrows = AddArrows(10, 20, 100);
    int value = 50;
    arrows->m_lpValue = &value;
    // The second arrow: direction -1, so with the repeat unit 1 each frame
    // steps by -1 (a bar's pair has the unit -1 and goes the other way).
    Press(118, 244);
    for (int i = 0; i < 4; ++i) {
        Frame(100);  // 100 .. 400 ms: the delay runs out on the fourth
        EXPECT_EQ(value, 50) << i;
    }
    EXPECT_FALSE(arrows->m_bRepeatDelay);
    Frame(16);
    Frame(16);
    Frame(16);
    EXPECT_EQ(value, 47);
    Move(118, 244);  // the same point: a move still stops it
    Frame(16);
    EXPECT_EQ(value, 47);
    EXPECT_EQ(arrows->m_nRepeatDir, 0);

    // Held on the first arrow, then released: the release stops it too.
    Press(118, 128);
    for (int i = 0; i < 6; ++i) Frame(100);
    EXPECT_EQ(value, 49);
    Release(118, 128);
    EXPECT_EQ(value, 48);  // the release's own click step
    Frame(100);
    EXPECT_EQ(value, 48);
}

// ---- scroll bars ----

TEST_F(UIScrollBarTest, AVerticalBarPlacesTrackThumbAndArrowsInTheFactoryOrder) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 2);
    EXPECT_RECT(bar->m_Rect, 50, 20, 66, 252);  // grown by two arrows of 16
    EXPECT_RECT(bar->m_TrackRect, 50, 36, 66, 236);
    EXPECT_RECT(bar->m_ThumbRect, 50, 36, 66, 56);
    EXPECT_EQ(bar->Travel(), 180);
    ASSERT_NE(bar->m_lpScrollButton, nullptr);
    UIScrollButton* arrows = bar->m_lpScrollButton.get();
    EXPECT_EQ(std::u16string(arrows->GetName()), u"scroll_button");
    EXPECT_EQ(arrows->m_lpParent, m_page);
    EXPECT_EQ(arrows->m_lpValue, &bar->m_nPos);
    EXPECT_EQ(arrows->m_nMin, 0);
    EXPECT_EQ(arrows->m_nMax, 10);
    EXPECT_EQ(arrows->m_nClickStep, -2);
    EXPECT_EQ(arrows->m_nRepeatUnit, -1);
    EXPECT_EQ(arrows->m_nSpacing, 200);
    EXPECT_RECT(arrows->m_Rect, 50, 20, 66, 252);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowFirst), 50, 20, 66, 36);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowSecond), 50, 236, 66, 252);
    EXPECT_EQ(m_page->GetControlCount(), 1) << "the pair is not a control of the page";

    // A thumb narrower than the track is centred across it.
    auto narrow = std::make_unique<UIScrollBar>(u"narrow");
    narrow->SetImage(m_htrack);  // 200 wide, 16 tall
    narrow->SetThumbImage(m_thumb);
    EXPECT_RECT(narrow->m_ThumbRect, 92, 0, 108, 20);
}

TEST_F(UIScrollBarTest, AHorizontalBarWorksAlongX) {
    UIHScrollBar* bar = AddBar<UIHScrollBar>(50, 20, 0, 10, 2);
    EXPECT_RECT(bar->m_Rect, 50, 20, 282, 36);
    EXPECT_RECT(bar->m_TrackRect, 66, 20, 266, 36);
    EXPECT_RECT(bar->m_ThumbRect, 66, 20, 86, 36);
    EXPECT_EQ(bar->Travel(), 180);
    UIScrollButton* arrows = bar->m_lpScrollButton.get();
    ASSERT_NE(dynamic_cast<UIHScrollButton*>(arrows), nullptr);
    EXPECT_RECT(arrows->m_Rect, 50, 20, 282, 36);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowFirst), 50, 20, 66, 36);
    EXPECT_RECT(arrows->GetArrowRect(UIScrollButton::kArrowSecond), 266, 20, 282, 36);

    // The left arrow decreases the position on its press.
    bar->m_nPos = 6;
    Press(158, 128);
    EXPECT_EQ(bar->m_nPos, 4);
    Release(158, 128);
    EXPECT_EQ(bar->m_nPos, 4);
    Press(374, 128);
    EXPECT_EQ(bar->m_nPos, 6);
    Release(374, 128);

    // A drag follows x: 18 device pixels are one unit of 0..10 over 180.
    bar->m_nPos = 0;
    Press(170, 128);
    ASSERT_TRUE(bar->m_bDragging);
    EXPECT_EQ(bar->m_nDragAnchor, 170);
    Move(206, 300);
    EXPECT_EQ(bar->m_nPos, 2);
    Release(206, 300);
    EXPECT_FALSE(bar->m_bDragging);
}

TEST_F(UIScrollBarTest, CreateArrowsWithANegativeImageRemovesThePair) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 2);
    bar->CreateArrows(-1);
    EXPECT_EQ(bar->m_lpScrollButton, nullptr);
    bar->SetEnabled(false);
    bar->Update();
    bar->OnMouseEnter();
    bar->OnMouseLeave();
    ClearDraws();
    bar->Render(100, 100, 0);
    EXPECT_EQ(Quads().size(), 2u);  // track and thumb
}

TEST_F(UIScrollBarTest, SetRangeHoldsThePositionWithoutAnEvent) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 2);
    struct Case {
        int position, minimum, maximum, expected;
    };
    const Case cases[] = {{5, 0, 10, 5}, {15, 0, 10, 10}, {-3, 0, 10, 0}, {5, 8, 12, 8}, {5, 9, 3, 9}, {7, 0, 0, 0}};
    for (const Case& c : cases) {
        bar->m_nPos = c.position;
        bar->SetRange(c.minimum, c.maximum, 3);
        EXPECT_EQ(bar->GetPos(), c.expected) << c.position << " in " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(bar->m_lpScrollButton->m_nMin, c.minimum);
        EXPECT_EQ(bar->m_lpScrollButton->m_nMax, c.maximum);
        EXPECT_EQ(bar->m_lpScrollButton->m_nClickStep, -3);
    }
    EXPECT_EQ(bar->m_nStep, 3);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(UIScrollBarTest, ScrollHoldsThePositionInTheRangeAndAlwaysFires) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 2);
    bar->Scroll(4);
    bar->Scroll(-1);
    bar->Scroll(100);
    bar->Scroll(0);
    bar->Scroll(-2000000000);
    bar->Scroll(-1);
    EXPECT_EQ(ChangedValues(), (std::vector<int>{4, 3, 10, 10, 0, 0}));
    bar->SetRange(6, 2, 1);  // minimum above maximum: the minimum holds
    bar->Scroll(-3);
    EXPECT_EQ(bar->GetPos(), 6);
}

TEST_F(UIScrollBarTest, TheBarsArrowsStepThePositionByTheStepWithoutABarEvent) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 2);  // device: top arrow y 120..136, bottom 336..352
    bar->m_nPos = 5;
    Click(158, 128);
    EXPECT_EQ(bar->GetPos(), 3);
    Click(158, 128);
    Click(158, 128);
    EXPECT_EQ(bar->GetPos(), 0);
    Click(158, 344);
    EXPECT_EQ(bar->GetPos(), 2);
    EXPECT_TRUE(Fired().empty()) << "the arrows change the position silently";
    EXPECT_EQ(m_page->m_lpFocus, bar);

    // Holding the bottom arrow adds one per frame after the delay.
    Press(158, 344);
    for (int i = 0; i < 4; ++i) Frame(100);
    Frame(16);
    Frame(16);
    EXPECT_EQ(bar->GetPos(), 4);
    Release(158, 344);
    EXPECT_EQ(bar->GetPos(), 6);

    // Disabled: the arrows do nothing.
    bar->SetEnabled(false);
    EXPECT_FALSE(bar->m_lpScrollButton->m_bEnabled);
    Click(158, 344);
    EXPECT_EQ(bar->GetPos(), 6);
}

TEST_F(UIScrollBarTest, DraggingTheThumbTakesTheCaptureAndFiresOnEveryMove) {
    UIScrollBar* bar = AddBar(50, 20, 0, 180, 1);  // travel 180 = range: one unit per pixel
    Press(158, 140);  // the thumb: device y 136..156
    ASSERT_TRUE(bar->m_bDragging);
    EXPECT_EQ(bar->m_nDragAnchor, 140);
    EXPECT_EQ(m_page->m_lpCapture, bar);
    EXPECT_TRUE(Fired().empty());
    Move(158, 150);
    Move(158, 150);
    Move(300, 100);   // off the bar, up: back to the minimum
    Move(158, 700);   // below the page: the capture still gets it
    EXPECT_EQ(ChangedValues(), (std::vector<int>{10, 10, 0, 180}));
    EXPECT_EQ(bar->m_nDragAnchor, 700);

    // Released outside the page: the drag ends and the capture goes.
    Release(700, 700);
    EXPECT_FALSE(bar->m_bDragging);
    EXPECT_EQ(m_page->m_lpCapture, nullptr);
    Fired().clear();
    Move(158, 300);
    EXPECT_TRUE(ChangedValues().empty());

    // A press on the track beside the thumb (now at the bottom, y 316..336) starts no drag.
    Press(158, 200);
    EXPECT_FALSE(bar->m_bDragging);
    EXPECT_EQ(m_page->m_lpCapture, nullptr);
    Release(158, 200);
}

TEST_F(UIScrollBarTest, ASmallRangeAccumulatesTheMovementUntilAWholeStep) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 1);  // 18 device pixels per unit
    Press(158, 140);
    Move(158, 141);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_EQ(bar->m_nDragAnchor, 140) << "no step: the anchor stays";
    Move(158, 157);
    EXPECT_EQ(bar->GetPos(), 0);
    Move(158, 158);
    EXPECT_EQ(bar->GetPos(), 1);
    EXPECT_EQ(bar->m_nDragAnchor, 158);
    Move(158, 150);  // 8 pixels back: -80 / 180 rounds toward zero
    EXPECT_EQ(bar->GetPos(), 1);
    EXPECT_EQ(ChangedValues(), (std::vector<int>{0, 0, 1, 1}));
    Release(158, 150);
}

TEST_F(UIScrollBarTest, ABarDisabledMidDragStillEndsTheDragOnRelease) {
    UIScrollBar* bar = AddBar(50, 20, 0, 180, 1);
    Press(158, 140);
    ASSERT_EQ(m_page->m_lpCapture, bar);
    bar->SetEnabled(false);
    Move(158, 170);
    EXPECT_EQ(bar->GetPos(), 0) << "a disabled bar does not follow";
    Release(600, 20);  // outside the page
    EXPECT_FALSE(bar->m_bDragging);
    EXPECT_EQ(m_page->m_lpCapture, nullptr);
    bar->SetEnabled(true);
    Move(158, 200);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_TRUE(ChangedValues().empty());
}

TEST_F(UIScrollBarTest, ADragLostWithTheCaptureDoesNotResume) {
    UIScrollBar* bar = AddBar(50, 20, 0, 180, 1);
    Press(158, 140);
    bar->m_bVisible = false;
    Move(158, 150);  // the page drops the hidden bar's capture
    EXPECT_EQ(m_page->m_lpCapture, nullptr);
    bar->m_bVisible = true;
    Move(158, 160);
    EXPECT_FALSE(bar->m_bDragging);
    EXPECT_EQ(bar->GetPos(), 0);
}

TEST_F(UIScrollBarTest, TheDragComparesDevicePixelsWithDevicePixels) {
    m_manager.reset();  // the old pages go before their renderer
    m_manager = std::make_unique<UIManager>();
    m_renderer->Shutdown();
    InitRenderer(800, 600);
    MakeImages();
    m_page = ShowPage(u"page", Rect{0, 0, 1024, 768});
    UIScrollBar* bar = AddBar(512, 100, 0, 100, 1, false);
    // Virtual thumb (512,100)-(528,120) is device (400,78)-(412,93); the
    // travel of 180 virtual pixels is 140 device pixels.
    Press(406, 85);
    ASSERT_TRUE(bar->m_bDragging);
    Move(406, 85 + 70);
    EXPECT_EQ(bar->GetPos(), 50);
    Move(406, 85 + 140);
    EXPECT_EQ(bar->GetPos(), 100);
    Release(406, 85 + 140);
}

TEST_F(UIScrollBarTest, AThumbTravelOfZeroMovesNothing) {
    const int tall = MakeImage("tall.png", 32, 200);  // the thumb fills the track
    UIScrollBar* bar = m_page->AddControl(std::make_unique<UIScrollBar>(u"bar"));
    bar->SetPosition(50, 20);
    bar->SetImage(m_track);
    bar->SetThumbImage(tall);
    bar->SetRange(0, 10, 1);
    uictl::ListenToAll(*bar);
    EXPECT_EQ(bar->Travel(), 0);
    Press(158, 200);
    ASSERT_TRUE(bar->m_bDragging);
    Move(158, 260);
    Move(158, 100);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_EQ(ChangedValues(), (std::vector<int>{0, 0}));
    Release(158, 100);
    bar->m_nPos = 7;
    EXPECT_EQ(bar->ThumbOffset(7), 0);
}

TEST_F(UIScrollBarTest, DrawsArrowsTrackAndThumbWithThePagesFadeOnly) {
    UIScrollBar* bar = AddBar(50, 20, 0, 10, 2);
    bar->m_nPos = 5;                  // offset 5 * 180 / 10 = 90
    bar->m_nTransparency = 100;       // not applied
    m_page->SetFadeAlpha(55);
    ClearDraws();
    m_manager->Render(0);
    std::vector<GfxCall> draws = Device()->CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 4u);
    const auto quad = [&](std::size_t i, int img) {
        return uictl::QuadsOf({draws[i]}, m_renderer->GetImage(img)).at(0);
    };
    const Quad first = quad(0, m_arrows), second = quad(1, m_arrows), track = quad(2, m_track),
               thumb = quad(3, m_thumb);
    EXPECT_RECT(first.dest, 150, 120, 166, 136);
    EXPECT_RECT(first.source, 0, 0, 16, 16);
    EXPECT_RECT(second.dest, 150, 336, 166, 352);
    EXPECT_RECT(second.source, 0, 16, 16, 32);
    EXPECT_RECT(track.dest, 150, 136, 166, 336);
    EXPECT_RECT(thumb.dest, 150, 226, 166, 246);
    EXPECT_RECT(thumb.source, 0, 0, 16, 20);
    for (const Quad& q : {first, second, track, thumb}) EXPECT_EQ(q.color >> 24, 200u);

    // Disabled: the thumb's second frame at the minimum, the arrows' frame 3.
    bar->SetEnabled(false);
    ClearDraws();
    m_manager->Render(0);
    draws = Device()->CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_RECT(quad(0, m_arrows).source, 48, 0, 64, 16);
    EXPECT_RECT(quad(1, m_arrows).source, 48, 16, 64, 32);
    EXPECT_RECT(quad(3, m_thumb).dest, 150, 136, 166, 156);
    EXPECT_RECT(quad(3, m_thumb).source, 16, 0, 32, 20);
}

TEST_F(UIScrollBarTest, AHorizontalThumbDrawsItsFramesOneAboveTheOther) {
    UIHScrollBar* bar = AddBar<UIHScrollBar>(50, 20, 0, 10, 2);
    bar->m_nPos = 10;  // offset 180
    ClearDraws();
    bar->Render(100, 100, 0);
    std::vector<GfxCall> draws = Device()->CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 4u);
    Quad thumb = uictl::QuadsOf({draws[3]}, m_renderer->GetImage(m_hthumb)).at(0);
    EXPECT_RECT(thumb.dest, 346, 120, 366, 136);
    EXPECT_RECT(thumb.source, 0, 0, 20, 16);
    bar->SetEnabled(false);
    ClearDraws();
    bar->Render(100, 100, 0);
    draws = Device()->CallsNamed("DrawPrimitiveUP");
    thumb = uictl::QuadsOf({draws[3]}, m_renderer->GetImage(m_hthumb)).at(0);
    EXPECT_RECT(thumb.dest, 166, 120, 186, 136);
    EXPECT_RECT(thumb.source, 0, 16, 20, 32);
}

TEST_F(UIScrollBarTest, AnUnregisteredThumbImageIsRefused) {
    UIScrollBar bar(u"bar");
    EXPECT_EQ(uitest::AssertedCondition([&] { bar.SetThumbImage(999); }), u"lpImgInfo != NULL");
    bar.SetThumbImage(-1);
    EXPECT_EQ(bar.m_nThumbImage, -1);
}

}  // namespace
