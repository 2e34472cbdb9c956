// List boxes: items and their data, the visible lines, the linked bar's
// range and enabled state, selection by program, mouse and keys through the
// page's real dispatch (also while disabled), the walk of the bar that
// brings a selection into view and always ends, the item hit test (edges,
// margins, below the last item), double clicks, sounds, and the drawn lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/UIListBox.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIScrollBar.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::SoundLogged;

namespace {

using LoggedList = SoundLogged<UIListBox>;

class UIListBoxTest : public uictl::ControlsFixture {
protected:
    /// A shown page at (100, 50); the line height of font 0.
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        m_page = ShowPage(u"page", Rect{100, 50, 600, 550});
        m_line = Measure(u"gH").cy;
        ASSERT_GT(m_line, 4);
    }

    /// A list at (20, 30), 200 wide, with room for `lines` whole lines and
    /// half of one more (margins 3), font 0, listened to.
    LoggedList* AddList(int lines = 4) {
        auto list = std::make_unique<LoggedList>(u"list");
        list->SetFont(0);
        list->m_Rect = Rect{20, 30, 220, 30 + 6 + lines * m_line + m_line / 2};
        uictl::ListenToAll(*list);
        return m_page->AddControl(std::move(list));
    }

    /// A bar on the page (no pictures), listened to.
    UIScrollBar* AddBar() {
        auto bar = std::make_unique<UIScrollBar>(u"bar");
        bar->m_Rect = Rect{230, 30, 246, 200};
        uictl::ListenToAll(*bar);
        return m_page->AddControl(std::move(bar));
    }

    static void Fill(UIListBox* list, int count) {
        for (int i = 0; i < count; ++i) {
            const std::u16string text = u"item " + FromUtf8(std::to_string(i));
            list->AddItem(text.c_str(), 100 + i);
        }
    }

    /// The (control name, event value) of the value-changed events received.
    static std::vector<std::pair<std::u16string, int>> Changes() {
        std::vector<std::pair<std::u16string, int>> out;
        for (const auto& e : Fired())
            if (e.type == EVENT_VALUE_CHANGED) out.emplace_back(e.name, e.args.value);
        return out;
    }

    /// The device point in the middle of line `line` of the list (page at (100, 50)).
    Point LinePoint(const UIListBox* list, int line) const {
        return Point{100 + list->m_Rect.left + 50, 50 + list->m_Rect.top + 3 + line * m_line + m_line / 2};
    }
    void ClickLine(const UIListBox* list, int line) {
        const Point p = LinePoint(list, line);
        Click(p.x, p.y);
    }

    UIPage* m_page = nullptr;
    int m_line = 0;
};

using Changed = std::vector<std::pair<std::u16string, int>>;

TEST_F(UIListBoxTest, StartsEmptyWithItsDefaults) {
    UIListBox list(u"l");
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_EQ(list.m_nSelectedColor, 0xFF323232u);
    EXPECT_EQ(list.m_lpScrollBar, nullptr);
    EXPECT_EQ(list.m_nLineHeight, 0);
    EXPECT_EQ(list.m_nMarginX, 3);
    EXPECT_EQ(list.m_nMarginY, 3);
    list.SetFont(1);
    EXPECT_EQ(list.m_nFont, 1);
    EXPECT_EQ(list.m_nLineHeight, Measure(u"gH", 1).cy);
    list.SetSelectedColor(0xFF102030u);
    EXPECT_EQ(list.m_nSelectedColor, 0xFF102030u);
    list.UnusedSlot37(5);
}

TEST_F(UIListBoxTest, ItemsKeepTheirTextAndDataInInsertionOrder) {
    LoggedList* list = AddList();
    Fill(list, 3);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->m_Items[2], u"item 2");
    EXPECT_EQ(list->GetItemData(0), 100);
    EXPECT_EQ(list->GetItemData(2), 102);
    for (int bad : {-1, 3, 1000}) EXPECT_EQ(list->GetItemData(bad), 0) << bad;
    list->SetItemData(1, -7);
    list->SetItemData(3, 55);  // out of range: nothing
    list->SetItemData(-1, 55);
    EXPECT_EQ(list->GetItemData(1), -7);
    EXPECT_EQ(list->m_ItemData, (std::vector<std::int32_t>{100, -7, 102}));

    // The text is copied.
    std::u16string text = u"temporary";
    list->AddItem(text.c_str(), 9);
    text = u"changed";
    EXPECT_EQ(list->m_Items[3], u"temporary");

    EXPECT_EQ(uitest::AssertedCondition([&] { list->AddItem(nullptr, 0); }), u"item != NULL");
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_TRUE(Fired().empty()) << "adding fires nothing";
}

TEST_F(UIListBoxTest, RemovingAndClearingKeepTheSelectedIndex) {
    LoggedList* list = AddList();
    Fill(list, 5);
    list->SetSelected(4);
    list->RemoveItem(1);
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->m_Items, (std::vector<std::u16string>{u"item 0", u"item 2", u"item 3", u"item 4"}));
    EXPECT_EQ(list->m_ItemData, (std::vector<std::int32_t>{100, 102, 103, 104}));
    EXPECT_EQ(list->GetSelected(), 4);
    for (int bad : {-1, 4, 99}) list->RemoveItem(bad);
    EXPECT_EQ(list->GetCount(), 4);
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(list->m_Items.empty());
    EXPECT_TRUE(list->m_ItemData.empty());
    EXPECT_EQ(list->GetSelected(), 4);
}

TEST_F(UIListBoxTest, VisibleLinesAreTheWholeLinesBetweenTheMarginsAtMostTheCount) {
    UIListBox list(u"l");
    list.SetFont(0);
    Fill(&list, 10);
    struct Case {
        int height, expected;
    };
    const int L = m_line;
    const Case cases[] = {{6 + 4 * L, 4}, {6 + 4 * L - 1, 3}, {6 + 4 * L + L - 1, 4}, {6 + L - 1, 0},
                          {6, 0},         {0, 0},             {6 + 20 * L, 10}};
    for (const Case& c : cases) {
        list.m_Rect = Rect{0, 40, 100, 40 + c.height};
        EXPECT_EQ(list.GetVisibleLineCount(), c.expected) << c.height;
    }
    list.m_nLineHeight = 0;  // no font: every item "fits", and the count still ends
    EXPECT_EQ(list.GetVisibleLineCount(), 10);
}

TEST_F(UIListBoxTest, TenItemsWithRoomForFourGiveTheBarTheRangeZeroToSix) {
    LoggedList* list = AddList(4);
    UIScrollBar* bar = AddBar();
    list->SetScrollBar(bar);
    EXPECT_FALSE(bar->m_bEnabled) << "an empty list disables its bar";
    Fill(list, 10);
    EXPECT_TRUE(bar->m_bEnabled);
    EXPECT_EQ(bar->m_nMin, 0);
    EXPECT_EQ(bar->m_nMax, 6);
    EXPECT_EQ(bar->m_nStep, 1);
    EXPECT_EQ(list->GetVisibleLineCount(), 4);

    // Selecting the last item walks the bar down one step (and one event) at a time.
    list->SetSelected(9);
    EXPECT_EQ(bar->GetPos(), 6);
    EXPECT_EQ(Changes(), (Changed{{u"bar", 1}, {u"bar", 2}, {u"bar", 3}, {u"bar", 4}, {u"bar", 5}, {u"bar", 6},
                                  {u"list", 9}}));
    Fired().clear();
    list->SetSelected(7);  // already in view
    EXPECT_EQ(Changes(), (Changed{{u"list", 7}}));
    Fired().clear();
    list->SetSelected(1);
    EXPECT_EQ(bar->GetPos(), 1);
    EXPECT_EQ(Changes(), (Changed{{u"bar", 5}, {u"bar", 4}, {u"bar", 3}, {u"bar", 2}, {u"bar", 1}, {u"list", 1}}));

    // Removing an item only narrows the range (the position follows it).
    bar->m_nPos = 6;
    list->RemoveItem(0);
    EXPECT_EQ(bar->m_nMax, 5);
    EXPECT_EQ(bar->GetPos(), 5);
}

TEST_F(UIListBoxTest, ClearingDisablesTheBarAndTheFirstItemEnablesItAgain) {
    LoggedList* list = AddList(4);
    UIScrollBar* bar = AddBar();
    Fill(list, 3);
    list->SetScrollBar(bar);
    EXPECT_TRUE(bar->m_bEnabled);
    EXPECT_EQ(bar->m_nMax, 0);  // everything in view
    list->Clear();
    EXPECT_FALSE(bar->m_bEnabled);
    list->AddItem(u"one", 1);
    EXPECT_TRUE(bar->m_bEnabled);

    // Removing keeps a disabled bar disabled while items remain, and the
    // last removal disables it.
    list->AddItem(u"two", 2);
    bar->SetEnabled(false);
    list->RemoveItem(0);
    EXPECT_FALSE(bar->m_bEnabled);
    bar->SetEnabled(true);
    list->RemoveItem(0);
    EXPECT_FALSE(bar->m_bEnabled);

    // Unlinking: nothing touches the old bar any more.
    list->SetScrollBar(nullptr);
    bar->SetEnabled(true);
    list->Clear();
    Fill(list, 2);
    list->RemoveItem(0);
    EXPECT_TRUE(bar->m_bEnabled);
}

TEST_F(UIListBoxTest, SetSelectedOutsideTheListDoesNothing) {
    LoggedList* list = AddList();
    UIScrollBar* bar = AddBar();
    list->SetScrollBar(bar);
    Fill(list, 10);
    for (int bad : {-1, 10, 500}) list->SetSelected(bad);
    EXPECT_EQ(list->GetSelected(), 0);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_TRUE(Fired().empty());

    // The up key on item 0 therefore only plays the select sound.
    SendKey(WM_KEYDOWN, VK_UP);
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(list->m_Sounds, (std::vector<int>{UIControl::kSoundListSelect}));
}

TEST_F(UIListBoxTest, TheWalkOfTheBarEndsWhenNoLineShowsOrTheBarCannotReach) {
    // No whole line: nothing can come into view, so the bar is left alone.
    LoggedList* list = AddList(0);
    UIScrollBar* bar = AddBar();
    list->SetScrollBar(bar);
    Fill(list, 10);
    EXPECT_EQ(list->GetVisibleLineCount(), 0);
    list->SetSelected(9);
    EXPECT_EQ(list->GetSelected(), 9);
    EXPECT_EQ(Changes(), (Changed{{u"list", 9}}));

    // A range narrowed by someone else: the walk stops at its end.
    list->m_Rect.bottom = list->m_Rect.top + 6 + 4 * m_line;
    bar->SetRange(0, 2, 1);
    Fired().clear();
    list->SetSelected(9);
    EXPECT_EQ(bar->GetPos(), 2);
    EXPECT_EQ(Changes(), (Changed{{u"bar", 1}, {u"bar", 2}, {u"list", 9}}));
    bar->SetRange(1, 2, 1);
    Fired().clear();
    list->SetSelected(0);
    EXPECT_EQ(bar->GetPos(), 1);
    EXPECT_EQ(Changes(), (Changed{{u"bar", 1}, {u"list", 0}}));
    // An empty range (minimum above maximum) cannot move at all.
    bar->SetRange(5, 3, 1);
    Fired().clear();
    list->SetSelected(0);
    list->SetSelected(9);
    EXPECT_EQ(Changes(), (Changed{{u"list", 0}, {u"list", 9}}));
}

TEST_F(UIListBoxTest, ItemAtFindsTheLineStrictlyInsideTheMarginsAndNothingBelowTheLastItem) {
    LoggedList* list = AddList(4);  // device: left 123..317, lines from y 83
    Fill(list, 3);
    const int L = m_line;
    const int top = 50 + 30 + 3;
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {200, top + 1, 0},          {200, top, -1},              // the line's top edge is outside
        {200, top + L - 1, 0},      {200, top + L, -1},          // the edge between two lines belongs to neither
        {200, top + L + 1, 1},      {200, top + 2 * L + 1, 2},
        {124, top + 1, 0},          {123, top + 1, -1},          // the left margin
        {316, top + 1, 0},          {317, top + 1, -1},          // the right margin
        {200, top + 3 * L + 1, -1},                              // below the last item, inside the box
        {200, top - 2, -1},         {50, 50, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(list->ItemAt(c.x, c.y), c.expected) << c.x << "," << c.y;

    // With a bar, the first line holds the item at its position.
    UIScrollBar* bar = AddBar();
    Fill(list, 7);
    list->SetScrollBar(bar);
    bar->m_nPos = 3;
    EXPECT_EQ(list->ItemAt(200, top + 1), 3);
    EXPECT_EQ(list->ItemAt(200, top + 3 * L + 1), 6);
    // The half line at the bottom is a line too (its top lies above the bottom margin).
    EXPECT_EQ(list->ItemAt(200, top + 4 * L + 1), 7);
    // The page's origin moves the lines.
    m_page->SetPosition(0, 0);
    EXPECT_EQ(list->ItemAt(100, 30 + 3 + 1), 3);
}

TEST_F(UIListBoxTest, AClickSelectsTheItemUnderTheMouseAndAlwaysPlaysTheSelectSound) {
    LoggedList* list = AddList(4);
    Fill(list, 2);
    ClickLine(list, 1);
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(Changes(), (Changed{{u"list", 1}}));
    EXPECT_EQ(list->m_Sounds, (std::vector<int>{UIControl::kSoundListSelect}));
    EXPECT_EQ(FiredTypes(), (std::vector<int>{EVENT_VALUE_CHANGED})) << "no click on release";

    // Empty space inside the box (below the last item, and in a margin).
    Fired().clear();
    list->m_Sounds.clear();
    ClickLine(list, 3);
    const Point margin = LinePoint(list, 0);
    Click(100 + list->m_Rect.left + 2, margin.y);
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(list->m_Sounds, (std::vector<int>{UIControl::kSoundListSelect, UIControl::kSoundListSelect}));

    // The right button selects as well.
    const Point p = LinePoint(list, 0);
    Send(WM_RBUTTONDOWN, p.x, p.y);
    EXPECT_EQ(list->GetSelected(), 0);
}

TEST_F(UIListBoxTest, TheArrowKeysMoveTheSelectionWhileTheListHasTheFocus) {
    LoggedList* list = AddList(4);
    UIScrollBar* bar = AddBar();
    list->SetScrollBar(bar);
    Fill(list, 10);
    ASSERT_EQ(m_page->m_lpFocus, list);
    for (int i = 0; i < 5; ++i) SendKey(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(list->GetSelected(), 5);
    EXPECT_EQ(bar->GetPos(), 2);
    SendKey(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(list->GetSelected(), 4);
    EXPECT_EQ(list->m_Sounds, std::vector<int>(6, UIControl::kSoundListSelect));
    list->m_Sounds.clear();
    SendKey(WM_KEYDOWN, VK_LEFT);
    SendKey(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(list->GetSelected(), 4);
    EXPECT_TRUE(list->m_Sounds.empty());
    for (int i = 0; i < 8; ++i) SendKey(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(list->GetSelected(), 9);
    EXPECT_EQ(bar->GetPos(), 6);

    // Without the focus the keys go elsewhere.
    m_page->SetFocus(bar);
    SendKey(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(list->GetSelected(), 9);
}

TEST_F(UIListBoxTest, ADoubleClickOnAnItemReportsItsIndexAndPlaysThePressSoundTwice) {
    LoggedList* list = AddList(4);
    Fill(list, 3);
    const Point p = LinePoint(list, 2);
    Send(WM_LBUTTONDBLCLK, p.x, p.y);
    ASSERT_EQ(FiredTypes(), (std::vector<int>{EVENT_CLICK}));
    EXPECT_EQ(Fired()[0].args.value, 2);
    EXPECT_EQ(list->m_Sounds, (std::vector<int>{UIControl::kSoundPress, UIControl::kSoundPress}));

    // Between items: the sounds only.
    Fired().clear();
    list->m_Sounds.clear();
    Send(WM_LBUTTONDBLCLK, p.x, 50 + 30 + 3 + m_line);  // the edge between lines 0 and 1
    const Point below = LinePoint(list, 3);
    Send(WM_RBUTTONDBLCLK, below.x, below.y);
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(list->m_Sounds, std::vector<int>(4, UIControl::kSoundPress));
}

TEST_F(UIListBoxTest, ADisabledListStillSelectsAndReportsDoubleClicks) {
    LoggedList* list = AddList(4);
    Fill(list, 3);
    list->SetEnabled(false);
    ClickLine(list, 2);
    EXPECT_EQ(list->GetSelected(), 2);
    SendKey(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(list->GetSelected(), 1);
    const Point p = LinePoint(list, 0);
    Send(WM_LBUTTONDBLCLK, p.x, p.y);
    EXPECT_EQ(FiredTypes(), (std::vector<int>{EVENT_VALUE_CHANGED, EVENT_VALUE_CHANGED, EVENT_CLICK}));
    EXPECT_EQ(Fired()[2].args.value, 0);
}

TEST_F(UIListBoxTest, DrawsTheItemsFromTheBarsPositionClippedInsideTheMargins) {
    const int img = MakeImage("listbk.png", 200, 6 + 4 * m_line + m_line / 2);
    auto owned = std::make_unique<UIListBox>(u"list");
    owned->SetImage(img);
    owned->SetPosition(20, 30);
    owned->SetFont(0);
    owned->SetTextColor(0xFF00FF00u);
    owned->SetSelectedColor(0xFFFF0000u);
    UIListBox* list = m_page->AddControl(std::move(owned));
    UIScrollBar* bar = AddBar();
    Fill(list, 10);
    list->SetScrollBar(bar);
    bar->m_nPos = 2;
    list->m_nSelected = 4;
    m_page->SetFadeAlpha(100);  // the background fades, the texts do not

    ClearDraws();
    list->Render(100, 50, 100);
    const std::vector<Quad> quads = Quads(img);
    ASSERT_GT(quads.size(), 1u);
    EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{120, 80, 320, 80 + list->GetHeight()}));
    EXPECT_EQ(quads[0].color >> 24, 155u);

    // The clip: the rectangle moved by the page and shrunk by the margins
    // (right and bottom inclusive), then the whole picture again.
    const std::vector<Rect> viewports = Viewports();
    ASSERT_GE(viewports.size(), 2u);
    const Rect clip{123, 83, 317, 80 + list->GetHeight() - 3};
    EXPECT_TRUE(uictl::SameRect(viewports.front(), Rect{clip.left, clip.top, clip.right - clip.left + 1,
                                                        clip.bottom - clip.top + 1}))
        << uictl::RectText(viewports.front());
    EXPECT_TRUE(uictl::SameRect(viewports.back(), Rect{0, 0, 1024, 768}));

    // Five lines (four whole and the half one), items 2 to 6, one line height
    // apart from the clip's top; the selected item 4 in the selection colour.
    std::set<int> greenLines, redLines;
    for (std::size_t i = 1; i < quads.size(); ++i) {
        const int line = (quads[i].dest.top - clip.top) / m_line;
        EXPECT_GE(quads[i].dest.left, clip.left);
        EXPECT_GE(quads[i].dest.top, clip.top);
        if (quads[i].color == 0xFF00FF00u) greenLines.insert(line);
        else if (quads[i].color == 0xFFFF0000u) redLines.insert(line);
        else ADD_FAILURE() << std::hex << quads[i].color;
    }
    EXPECT_EQ(greenLines, (std::set<int>{0, 1, 3, 4}));
    EXPECT_EQ(redLines, (std::set<int>{2}));

    // Without a bar every item from the first is drawn while lines fit.
    list->SetScrollBar(nullptr);
    list->m_nSelected = 0;
    ClearDraws();
    list->Render(100, 50, 0);
    redLines.clear();
    for (const Quad& q : Quads(img))
        if (q.color == 0xFFFF0000u) redLines.insert((q.dest.top - clip.top) / m_line);
    EXPECT_EQ(redLines, (std::set<int>{0}));
}

}  // namespace
