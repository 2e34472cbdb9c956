// Screens: the style defaults, the page made once, showing and hiding (with
// the textures released only for screens that do not keep their pictures),
// the remembered pictures, and every control factory: what each sets up, in
// the screen's style as it is at the call, and that the made controls work
// on a shown page under the real message dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/CSprite.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICheckBox.h"
#include "engine/ui/UIEditBox.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIHScrollBar.h"
#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIListBox.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UIRadioButton.h"
#include "engine/ui/UIRadioGroup.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UIScrollButton.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"
#include "tests/engine/ui/ScreenTestFixture.h"

using namespace platform;
using screentest::Edges;
using uitest::CatchException;

namespace {

/// A screen whose page lies at (100, 50), 600 by 500, on layer 0.
class TestScreen : public UIScreen {
public:
    void Create() override {
        CreatePage(u"test", -1, 100, 50, 0);
        // Without a background picture CreatePage leaves the page with no width or height, so the
        // size is set here. A screen point (x, y) falls on the page at (x - 100, y - 50).
        m_lpPage->SetSize(600, 500);
    }
};

// Global because RecordClick is a plain function with no object to write to. SetUp empties it, so
// clicks from one test do not count in the next.
std::vector<std::u16string> g_clicks;
// Stores a copy of the name, so the record can be compared without going back to the control.
void RecordClick(const char16_t* name, UIEventArgs*) { g_clicks.emplace_back(name); }

/// The parameters text of an exception.
std::u16string ParametersOf(const Exception& e) {
    // Both the parameters object and its text are checked for null. Either one missing gives an
    // empty string, so a search in the result fails as a normal expectation instead of reading a
    // null pointer.
    return e.GetParameters() && e.GetParameters()->Get() ? std::u16string(e.GetParameters()->Get()) : u"";
}

// Gives each test a fresh screen and one registered picture per kind of control. The picture sizes
// matter: the tests derive their expected rectangles from them.
class UIScreenTest : public screentest::ScreenFixture {
protected:
    // The base set-up has to come first, since the pictures below are loaded through m_renderer.
    void SetUp() override {
        ScreenFixture::SetUp();
        g_clicks.clear();
        // Holds four button frames side by side: 400 / 4 gives the frame width of 100 that the
        // button tests expect.
        m_button = m_renderer->LoadImage(Picture("button4.pic", 400, 30), true);
        // Holds five frames, 100 / 5 = 20 wide, so check boxes and radio buttons come out as 20 by
        // 20 squares.
        m_box = m_renderer->LoadImage(Picture("box5.pic", 100, 20), true);
        m_edit = m_renderer->LoadImage(Picture("edit.pic", 200, 24), true);
        m_track = m_renderer->LoadImage(Picture("track.pic", 20, 200), true);
        m_thumb = m_renderer->LoadImage(Picture("thumb.pic", 40, 30), true);
        m_hthumb = m_renderer->LoadImage(Picture("hthumb.pic", 30, 40), true);
        m_htrack = m_renderer->LoadImage(Picture("htrack.pic", 200, 20), true);
        m_arrows = m_renderer->LoadImage(Picture("arrows.pic", 80, 40), true);
        m_list = m_renderer->LoadImage(Picture("list.pic", 300, 200), true);
    }

    /// The screen with its page made.
    TestScreen& Screen() {
        // The page is made on the first call and later calls return the same screen. Tests that
        // need a screen without a page declare their own TestScreen instead.
        if (!m_screen.m_lpPage) m_screen.Create();
        return m_screen;
    }

    TestScreen m_screen;
    // -1 is also the index that the factories and pages take as "no image", so a picture that was
    // not loaded cannot pass for picture 0.
    int m_button = -1, m_box = -1, m_edit = -1, m_track = -1, m_thumb = -1, m_hthumb = -1, m_htrack = -1,
        m_arrows = -1, m_list = -1;
};

// ---- the screen itself ----

TEST_F(UIScreenTest, StartsWithTheStyleDefaults) {
    // Create is not called, so the values below come from the constructor alone.
    TestScreen s;
    EXPECT_FALSE(s.m_bShown);
    EXPECT_TRUE(s.m_bKeepImages);
    EXPECT_EQ(s.m_lpPage, nullptr);
    EXPECT_EQ(s.m_nTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.m_nHoverColor, 0xFFFF8A00u);
    EXPECT_EQ(s.m_nFont, 0);
    EXPECT_EQ(s.m_nEditMarginX, 8);
    EXPECT_EQ(s.m_nEditMarginY, 2);
    EXPECT_EQ(s.m_nListMarginX, 10);
    EXPECT_EQ(s.m_nListMarginY, 8);
    EXPECT_EQ(s.m_lpRadioGroup, nullptr);
    EXPECT_TRUE(s.m_ImageList.empty());
}

TEST_F(UIScreenTest, CreatePageMakesThePageOnceAndLeavesItHidden) {
    TestScreen s;
    s.CreatePage(u"first", -1, 30, 40, 2);
    UIPage* page = s.m_lpPage;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::u16string(page->GetName()), u"first");
    // With no background and no SetSize the rectangle is empty: right equals left and bottom
    // equals top.
    EXPECT_EQ(Edges(page->m_Rect), Edges(Rect{30, 40, 30, 40}));
    EXPECT_EQ(page->m_nLayer, 2);
    EXPECT_EQ(page->m_nBackground, -1);
    // Making a page only registers it with the manager, which already counts it. It takes
    // Show(true) to bring it up.
    EXPECT_FALSE(m_manager->IsShown(page));

    // Every argument differs from the first call. The same pointer, a page count of 1 and the old
    // name show that the call neither made a second page nor renamed the first.
    s.CreatePage(u"second", -1, 0, 0, 0);
    EXPECT_EQ(s.m_lpPage, page);
    EXPECT_EQ(m_manager->GetPageCount(), 1);
    EXPECT_EQ(std::u16string(page->GetName()), u"first");
}

TEST_F(UIScreenTest, ABackgroundSizesThePageToThePicture) {
    TestScreen s;
    // LoadImage works before the page exists, which it must, because CreatePage takes the
    // background's index.
    const int background = s.LoadImage(Picture("bk.pic", 300, 200));
    s.CreatePage(u"bk", background, 10, 20, 0);
    EXPECT_EQ(s.m_lpPage->m_nBackground, background);
    EXPECT_FALSE(s.m_lpPage->m_bStretchBackground);
    // The position is kept and the picture gives the size: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(Edges(s.m_lpPage->m_Rect), Edges(Rect{10, 20, 310, 220}));
}

TEST_F(UIScreenTest, ShowAndHideTwiceChangeNothingTheSecondTime) {
    TestScreen& s = Screen();
    // A second page is shown first, so there is something below the tested page in the order and a
    // wrongly removed or doubled node can be seen.
    TestScreen other;
    other.Create();
    other.Show(true);
    s.Show(true);
    s.Show(true);
    EXPECT_TRUE(s.m_bShown);
    EXPECT_TRUE(m_manager->IsShown(s.m_lpPage));
    ASSERT_NE(m_manager->GetZOrderTop(), nullptr);
    // The order is walked downwards from the top through lpPrev: the tested page, then the other,
    // then null. A second node from the repeated Show(true) would make this chain longer.
    EXPECT_EQ(m_manager->GetZOrderTop()->lpPage, s.m_lpPage);
    EXPECT_EQ(m_manager->GetZOrderTop()->lpPrev->lpPage, other.m_lpPage);
    EXPECT_EQ(m_manager->GetZOrderTop()->lpPrev->lpPrev, nullptr) << "one node per page";

    s.Show(false);
    // The second hide finds the screen already hidden. It must not touch the order again, so the
    // other page has to remain shown.
    s.Show(false);
    EXPECT_FALSE(s.m_bShown);
    EXPECT_FALSE(m_manager->IsShown(s.m_lpPage));
    EXPECT_TRUE(m_manager->IsShown(other.m_lpPage));
    // Shown again, the page goes back on top.
    s.Show(true);
    EXPECT_EQ(m_manager->GetZOrderTop()->lpPage, s.m_lpPage);
}

TEST_F(UIScreenTest, LoadImageRemembersEveryIndexInLoadingOrder) {
    TestScreen s;
    const int a = s.LoadImage(Picture("a.pic", 8, 8));
    const int b = s.LoadImage(Picture("b.pic", 8, 8));
    // The renderer knows the name and returns the old index, but the screen's list still gets a
    // new entry. Code that walks m_ImageList must therefore cope with the same index appearing
    // twice.
    const int again = s.LoadImage(u"a.pic");
    EXPECT_EQ(again, a);
    EXPECT_EQ(s.m_ImageList, (std::vector<std::int32_t>{a, b, a}));
}

TEST_F(UIScreenTest, APictureOfAKeepingScreenLoadsAtOnceAndHidingReleasesNothing) {
    TestScreen& s = Screen();
    // The counts are compared with this starting value because other pictures may have created
    // textures before the test body.
    const std::size_t before = TexturesCreated();
    const int image = s.LoadImage(Picture("kept.pic", 16, 16));
    EXPECT_EQ(TexturesCreated(), before + 1) << "loaded at once";
    s.Show(true);
    s.Show(false);
    // GetImage creates a texture again if it was released, as the next test shows, so an unchanged
    // count proves that hiding left it in place.
    m_renderer->GetImage(image);
    EXPECT_EQ(TexturesCreated(), before + 1) << "the texture stayed";
}

TEST_F(UIScreenTest, HidingAScreenThatDoesNotKeepItsPicturesReleasesTheirTextures) {
    TestScreen& s = Screen();
    // Must be cleared before the pictures are loaded, because the flag acts twice: LoadImage puts
    // off creating the texture, and Show(false) later releases it.
    s.m_bKeepImages = false;
    const std::size_t before = TexturesCreated();
    const int first = s.LoadImage(Picture("lazy1.pic", 16, 16));
    const int second = s.LoadImage(Picture("lazy2.pic", 16, 16));
    EXPECT_EQ(TexturesCreated(), before) << "loaded on first use";
    // GetImage is the first use that makes the renderer create the texture, so two pictures raise
    // the count by 2.
    m_renderer->GetImage(first);
    m_renderer->GetImage(second);
    EXPECT_EQ(TexturesCreated(), before + 2);

    s.Show(true);
    m_renderer->GetImage(first);
    EXPECT_EQ(TexturesCreated(), before + 2) << "showing releases nothing";
    s.Show(false);
    EXPECT_GT(m_renderer->GetImageCount(), second) << "still registered";
    // Only the texture goes; the name and index stay registered. Controls that hold the index can
    // therefore go on using it after the screen was hidden.
    EXPECT_EQ(m_renderer->FindImage(u"lazy1.pic"), first);
    m_renderer->GetImage(first);
    m_renderer->GetImage(second);
    EXPECT_EQ(TexturesCreated(), before + 4) << "both load again on their next use";

    // Hiding a hidden screen releases nothing again.
    s.Show(false);
    // Both textures were just loaded again. Had the second hide released them, this call would
    // raise the count from before + 4 to before + 5.
    m_renderer->GetImage(first);
    EXPECT_EQ(TexturesCreated(), before + 4);
}

TEST_F(UIScreenTest, EveryFactoryNeedsThePage) {
    // Create is left out on purpose, so m_lpPage is null for every call below.
    TestScreen s;
    // The lambdas hold s by reference and run only in the loop below, while s still exists. A new
    // factory that needs the page belongs in this table.
    const std::vector<std::pair<const char*, std::function<void()>>> factories = {
        {"AddButton", [&] { s.AddButton(u"b", m_button, 0, 0, -1, -1); }},
        {"AddTextButton", [&] { s.AddTextButton(u"t", m_button, u"x", 0, 0, -1, -1); }},
        {"AddPicture", [&] { s.AddPicture(u"p", m_button, 0, 0); }},
        {"AddFrame", [&] { s.AddFrame(u"f", m_button, 0, 0, 10, 10, 2, 2, false); }},
        {"AddCheckBox", [&] { s.AddCheckBox(u"c", m_box, 0, 0, u"x", -1); }},
        {"AddLabel", [&] { s.AddLabel(u"l", 0, 0, 100, u"x", false); }},
        {"AddEditBox", [&] { s.AddEditBox(u"e", m_edit, 0, 0, nullptr, -1); }},
        {"AddScrollBar", [&] { s.AddScrollBar(u"s", m_track, m_thumb, -1, 0, 0, 0, 10, 1, true); }},
        {"AddListBox", [&] { s.AddListBox(u"lb", m_list, 0, 0, nullptr, -1); }},
        {"AddHotSpot", [&] { s.AddHotSpot(u"h", 0, 0, 10, 10, -1); }},
        {"AddSprite", [&] { s.AddSprite(u"sp", 0, 0, nullptr, nullptr); }},
        {"AddRadioButton", [&] { s.AddRadioButton(u"r", m_box, 0, 0, u"x", false, -1); }},
    };
    // A factory that does not throw ends the whole test at the ASSERT, since the exception is
    // dereferenced right after it. A wrong message is only noted, and the loop goes on.
    for (const auto& [name, call] : factories) {
        auto e = CatchException(call);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_NE(ParametersOf(*e).find(u"m_lpPage != NULL"), std::u16string::npos) << name;
    }
    // AddRadioButton has to check the page before it makes a group. Otherwise the failed call
    // would leave behind a group that the next radio button would join.
    EXPECT_EQ(s.m_lpRadioGroup, nullptr);
}

// ---- buttons, text buttons, check boxes, radio buttons ----

TEST_F(UIScreenTest, AddButtonSetsImagePositionAndItsTwoSounds) {
    TestScreen& s = Screen();
    UIButton* b = s.AddButton(u"play", m_button, 40, 60, 7, 9);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::u16string(b->GetName()), u"play");
    EXPECT_EQ(b->m_lpParent, s.m_lpPage);
    EXPECT_EQ(s.m_lpPage->GetControl(0), b);
    EXPECT_EQ(b->m_nImage, m_button);
    EXPECT_EQ(b->m_nFrameWidth, 100);
    // The width is that of one frame, not of the whole picture: 40 + 100 = 140, and 60 + 30 = 90.
    EXPECT_EQ(Edges(b->m_Rect), Edges(Rect{40, 60, 140, 90})) << "one frame at (x, y)";
    EXPECT_EQ(b->GetFrame(), UIButton::kFrameNormal);
    // The first sound index lands in slot 1 and the second in slot 6. All eight slots are
    // compared, so a sound written to a wrong slot shows as well.
    const std::int32_t sounds[8] = {-1, 7, -1, -1, -1, -1, 9, -1};
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(b->m_nSounds[slot], sounds[slot]) << "slot " << slot;

    UIButton* second = s.AddButton(u"a name longer than nineteen", m_button, 0, 0, -1, -1);
    EXPECT_EQ(second->m_nIndex, 1);
    // Names are cut to 19 characters, and here the nineteenth is the blank after "than". Two long
    // names that differ only later would become equal.
    EXPECT_EQ(std::u16string(second->GetName()), u"a name longer than ");
}

TEST_F(UIScreenTest, AddTextButtonTakesTheScreensFontAndColours) {
    TestScreen& s = Screen();
    s.m_nFont = 1;
    s.m_nTextColor = 0xFF112233u;
    s.m_nHoverColor = 0xFF445566u;
    UITextButton* b = s.AddTextButton(u"ok", m_button, u"Two\r\nlines", 10, 20, 3, 4);
    EXPECT_EQ(b->m_nImage, m_button);
    EXPECT_EQ(Edges(b->m_Rect), Edges(Rect{10, 20, 110, 50}));
    EXPECT_EQ(b->m_nFont, 1);
    EXPECT_EQ(b->m_nNormalColor, 0xFF112233u);
    EXPECT_EQ(b->m_nHoverColor, 0xFF445566u);
    // m_nTextColor is the colour in use at the moment. It starts as the normal colour and changes
    // to the hover colour while the mouse is over the button.
    EXPECT_EQ(b->m_nTextColor, 0xFF112233u);
    // The pair \r\n counts as one break and leaves no character of its own in either line.
    EXPECT_EQ(b->GetLines(), (std::vector<std::u16string>{u"Two", u"lines"}));
    EXPECT_EQ(b->GetText(), nullptr) << "the caption is not the control's text";
    // The caption was measured before the screen's font was given.
    EXPECT_EQ(b->m_nTotalHeight, Measure(0, u"Two").cy + Measure(0, u"lines").cy);
    EXPECT_EQ(b->m_nSounds[UIControl::kSoundPress], 3);
    EXPECT_EQ(b->m_nSounds[UIControl::kSoundHover], 4);

    // The style is read at each call: a later change leaves this button alone.
    s.m_nFont = 0;
    s.m_nTextColor = 0xFFFFFFFFu;
    UITextButton* later = s.AddTextButton(u"later", m_button, u"x", 0, 0, -1, -1);
    EXPECT_EQ(later->m_nFont, 0);
    EXPECT_EQ(b->m_nFont, 1);
    EXPECT_EQ(b->m_nNormalColor, 0xFF112233u);
}

TEST_F(UIScreenTest, AddCheckBoxSetsFontColourCaptionAndPressSound) {
    TestScreen& s = Screen();
    s.m_nFont = 1;
    s.m_nTextColor = 0xFF00FF00u;
    UICheckBox* c = s.AddCheckBox(u"music", m_box, 70, 80, u"Music", 5);
    EXPECT_EQ(c->m_nImage, m_box);
    // Only the box picture counts, one frame of 20 by 20; the caption does not widen the
    // rectangle.
    EXPECT_EQ(Edges(c->m_Rect), Edges(Rect{70, 80, 90, 100}));
    EXPECT_EQ(c->m_nFont, 1);
    // The height comes from the sample "gH", which has both a descender and a capital, in the font
    // given by the screen. It does not depend on the caption's own letters.
    EXPECT_EQ(c->m_nCaptionHeight, Measure(1, u"gH").cy);
    EXPECT_EQ(c->m_nTextColor, 0xFF00FF00u);
    ASSERT_NE(c->GetText(), nullptr);
    EXPECT_EQ(std::u16string(c->GetText()), u"Music");
    EXPECT_FALSE(c->IsChecked());
    EXPECT_EQ(c->m_nSounds[UIControl::kSoundPress], 5);
    EXPECT_EQ(c->m_nSounds[UIControl::kSoundHover], -1);
}

TEST_F(UIScreenTest, RadioButtonsShareTheCurrentGroupUntilANewOneIsAskedFor) {
    TestScreen& s = Screen();
    // No group exists yet, so one is made even though the call passes false for a new group.
    UIRadioButton* a = s.AddRadioButton(u"a", m_box, 0, 0, u"A", false, 2);
    UIRadioGroup* first = s.m_lpRadioGroup;
    ASSERT_NE(first, nullptr);
    UIRadioButton* b = s.AddRadioButton(u"b", m_box, 0, 30, u"B", false, -1);
    EXPECT_EQ(s.m_lpRadioGroup, first);
    EXPECT_EQ(a->m_lpRadioGroup, first);
    EXPECT_EQ(b->m_lpRadioGroup, first);
    // The button that caused the group to be made becomes its owner; later members only join the
    // list, in the order they were added.
    EXPECT_EQ(first->m_lpOwner, a);
    EXPECT_EQ(first->m_Members, (std::vector<UIRadioButton*>{a, b}));
    EXPECT_TRUE(a->IsChecked()) << "the first member is checked";
    EXPECT_FALSE(b->IsChecked());

    // Passing true starts a new group while the first still exists. From here on the screen's
    // current group is the new one, and c is checked as its first member.
    UIRadioButton* c = s.AddRadioButton(u"c", m_box, 0, 60, u"C", true, -1);
    UIRadioGroup* second = s.m_lpRadioGroup;
    EXPECT_NE(second, first);
    EXPECT_EQ(c->m_lpRadioGroup, second);
    EXPECT_EQ(second->m_lpOwner, c);
    EXPECT_TRUE(c->IsChecked());
    EXPECT_TRUE(a->IsChecked()) << "the first group keeps its choice";
    EXPECT_EQ(first->m_Members.size(), 2u);

    // The set-up of each button.
    EXPECT_EQ(Edges(a->m_Rect), Edges(Rect{0, 0, 20, 20}));
    EXPECT_EQ(Edges(b->m_Rect), Edges(Rect{0, 30, 20, 50}));
    EXPECT_EQ(std::u16string(b->GetText()), u"B");
    EXPECT_EQ(a->m_nSounds[UIControl::kSoundPress], 2);
    EXPECT_EQ(a->m_nTextColor, s.m_nTextColor);
}

TEST_F(UIScreenTest, PressingTheSecondRadioButtonOfAGroupMovesTheCheck) {
    TestScreen& s = Screen();
    UIRadioButton* a = s.AddRadioButton(u"a", m_box, 10, 10, u"A", false, -1);
    UIRadioButton* b = s.AddRadioButton(u"b", m_box, 10, 50, u"B", false, -1);
    s.Show(true);
    // Page (100, 50): b lies at (110, 100)-(130, 120).
    Send(WM_LBUTTONDOWN, 120, 110, MK_LBUTTON);
    Send(WM_LBUTTONUP, 120, 110);
    EXPECT_TRUE(b->IsChecked());
    // a was checked when it joined as the first member, so this shows that the press went through
    // the group and cleared the former choice.
    EXPECT_FALSE(a->IsChecked());
}

// ---- pictures, frames, labels, edit boxes ----

TEST_F(UIScreenTest, AddPictureAndAddFrameMakeStaticControls) {
    TestScreen& s = Screen();
    UIPicture* p = s.AddPicture(u"pic", m_list, 5, 6);
    EXPECT_TRUE(p->m_bStatic);
    EXPECT_EQ(p->m_nImage, m_list);
    EXPECT_EQ(Edges(p->m_Rect), Edges(Rect{5, 6, 305, 206}));
    // The source rectangle is in the picture's own coordinates and covers all of it, while m_Rect
    // is placed on the page.
    EXPECT_EQ(Edges(p->m_SrcRect), Edges(Rect{0, 0, 300, 200}));

    UIFrame* f = s.AddFrame(u"bk", m_list, 7, 8, 420, 240, 55, 44, true);
    EXPECT_TRUE(f->m_bStatic);
    EXPECT_EQ(f->m_nImage, m_list);
    // The size is added to the position: 7 + 420 = 427 and 8 + 240 = 248.
    EXPECT_EQ(Edges(f->m_Rect), Edges(Rect{7, 8, 427, 248})) << "the given size, not the picture's";
    EXPECT_EQ(f->m_nCornerWidth, 55);
    EXPECT_EQ(f->m_nCornerHeight, 44);
    EXPECT_TRUE(f->m_bFillPage);

    UIFrame* plain = s.AddFrame(u"plain", m_list, 0, 0, 50, 60, 10, 10, false);
    EXPECT_FALSE(plain->m_bFillPage);
}

TEST_F(UIScreenTest, AddLabelLaysOutOnOneLineOrWrapped) {
    TestScreen& s = Screen();
    s.m_nTextColor = 0xFF0000FFu;
    const char16_t* text = u"A few words that need more than one line here";
    // The width of 100 has no effect without wrapping: the label takes the measured size of its
    // text.
    UILabel* single = s.AddLabel(u"one", 20, 30, 100, text, false);
    EXPECT_EQ(single->m_Rect.left, 20);
    EXPECT_EQ(single->m_Rect.top, 30);
    EXPECT_EQ(single->GetWidth(), Measure(0, text).cx) << "as wide as its text";
    EXPECT_EQ(single->GetHeight(), Measure(0, text).cy);
    EXPECT_FALSE(single->m_bWordWrap);
    EXPECT_EQ(single->m_nTextColor, 0xFF0000FFu);
    EXPECT_EQ(single->GetLayoutText(), text);

    UILabel* wrapped = s.AddLabel(u"wrap", 20, 80, 120, text, true);
    EXPECT_TRUE(wrapped->m_bWordWrap);
    EXPECT_EQ(wrapped->GetWidth(), 120) << "keeps its width";
    // Wrapping puts line breaks into the layout text. The height must therefore be measured from
    // that text, as below, and not from the string that was passed in.
    EXPECT_NE(wrapped->GetLayoutText().find(u'\n'), std::u16string::npos);
    EXPECT_EQ(wrapped->GetHeight(), Measure(0, wrapped->GetLayoutText().c_str()).cy);
    EXPECT_GT(wrapped->GetHeight(), single->GetHeight());
}

TEST_F(UIScreenTest, EachControlKeepsTheFontThatWasCurrentWhenItWasMade) {
    TestScreen& s = Screen();
    s.m_nFont = 1;
    UITextButton* big = s.AddTextButton(u"big", m_button, u"Go", 0, 0, -1, -1);
    s.m_nFont = 0;
    UILabel* normal = s.AddLabel(u"normal", 0, 50, 200, u"Words", false);
    EXPECT_EQ(big->m_nFont, 1);
    EXPECT_EQ(normal->m_nFont, 0);
    // Neither the 200 passed in nor the font 1 used for the button decides this width; the label
    // was measured in font 0.
    EXPECT_EQ(normal->GetWidth(), Measure(0, u"Words").cx);
}

TEST_F(UIScreenTest, AddEditBoxTakesTheEditMarginsAndATextOnlyWhenGiven) {
    TestScreen& s = Screen();
    s.m_nEditMarginX = 11;
    s.m_nEditMarginY = 4;
    s.m_nFont = 1;
    s.m_nTextColor = 0xFF336699u;
    UIEditBox* empty = s.AddEditBox(u"name", m_edit, 30, 40, nullptr, 6);
    EXPECT_EQ(empty->m_nImage, m_edit);
    // The whole picture is the box: 30 + 200 = 230 and 40 + 24 = 64.
    EXPECT_EQ(Edges(empty->m_Rect), Edges(Rect{30, 40, 230, 64}));
    EXPECT_EQ(empty->m_nMarginX, 11);
    EXPECT_EQ(empty->m_nMarginY, 4);
    EXPECT_EQ(empty->m_nFont, 1);
    EXPECT_EQ(empty->m_nTextColor, 0xFF336699u);
    // A null text still gives an empty string, not a null pointer. The check has to stop the test,
    // because the next line builds a string from the pointer.
    ASSERT_NE(empty->GetText(), nullptr);
    EXPECT_EQ(std::u16string(empty->GetText()), u"");
    // The edit box's one sound goes to the typing slot; unlike the buttons and check boxes it gets
    // no press sound.
    EXPECT_EQ(empty->m_nSounds[UIControl::kSoundTyping], 6);
    EXPECT_EQ(empty->m_nSounds[UIControl::kSoundPress], -1);

    UIEditBox* filled = s.AddEditBox(u"name2", m_edit, 30, 80, u"Shopkeeper", -1);
    EXPECT_EQ(std::u16string(filled->GetText()), u"Shopkeeper");
}

TEST_F(UIScreenTest, AnEditBoxMadeByTheFactoryTakesTypedCharacters) {
    TestScreen& s = Screen();
    UIEditBox* edit = s.AddEditBox(u"name", m_edit, 30, 40, u"Ab", -1);
    s.Show(true);
    Click(150, 100);  // inside the box at (130, 90)-(330, 114): the box takes the focus
    // Typed characters go to the page's focused control, so the click has to come before Type.
    EXPECT_EQ(s.m_lpPage->m_lpFocus, edit);
    Type(u'c');
    // 8 is the backspace character. The text goes from "Ab" to "Abc", back to "Ab", and then to
    // "Abd".
    Type(8);
    Type(u'd');
    EXPECT_EQ(std::u16string(edit->GetText()), u"Abd");
}

// ---- scroll bars and list boxes ----

TEST_F(UIScreenTest, AddScrollBarMakesAVerticalBarWithArrowsAndRange) {
    TestScreen& s = Screen();
    UIScrollBar* bar = s.AddScrollBar(u"bar", m_track, m_thumb, m_arrows, 300, 20, 0, 10, 2, true);
    EXPECT_FALSE(bar->IsHorizontal());
    // The horizontal bar is a class derived from UIScrollBar, so the returned base pointer alone
    // does not tell the kinds apart.
    EXPECT_EQ(dynamic_cast<UIHScrollBar*>(bar), nullptr);
    EXPECT_EQ(bar->m_lpParent, s.m_lpPage);
    EXPECT_EQ(bar->m_nImage, m_track);
    EXPECT_EQ(bar->m_nThumbImage, m_thumb);
    // The arrows (half of 40 each) sit at both ends: the bar grows by 40.
    EXPECT_EQ(Edges(bar->m_Rect), Edges(Rect{300, 20, 320, 260}));
    // The track begins below the upper arrow: 20 + 40 / 2 = 40.
    EXPECT_EQ(bar->m_TrackRect.top, 40);
    ASSERT_NE(bar->m_lpScrollButton, nullptr);
    // The pair was made on a bar that was already on the page.
    EXPECT_EQ(bar->m_lpScrollButton->m_lpParent, s.m_lpPage);
    EXPECT_EQ(bar->m_nMin, 0);
    EXPECT_EQ(bar->m_nMax, 10);
    EXPECT_EQ(bar->m_nStep, 2);
    // The arrow pair keeps its own copy of the range, so the factory's range has to reach it as
    // well as the bar.
    EXPECT_EQ(bar->m_lpScrollButton->m_nMax, 10);
    // The pair's step is the bar's step with the sign turned, here 2 to -2.
    EXPECT_EQ(bar->m_lpScrollButton->m_nClickStep, -2);
    EXPECT_EQ(bar->GetPos(), 0);
}

TEST_F(UIScreenTest, AddScrollBarMakesAHorizontalBarAndNoArrowsForANegativeImage) {
    TestScreen& s = Screen();
    UIScrollBar* bar = s.AddScrollBar(u"volume", m_htrack, m_hthumb, -1, 50, 60, 0, 100, 5, false);
    EXPECT_TRUE(bar->IsHorizontal());
    EXPECT_NE(dynamic_cast<UIHScrollBar*>(bar), nullptr);
    EXPECT_EQ(bar->m_lpScrollButton, nullptr);
    EXPECT_EQ(Edges(bar->m_Rect), Edges(Rect{50, 60, 250, 80}));
    // With no arrows to make room for, the track takes up the whole bar.
    EXPECT_EQ(Edges(bar->m_TrackRect), Edges(bar->m_Rect));
    EXPECT_EQ(bar->m_ThumbRect.left, 50);
    // At position 0 the thumb starts at the left end of the track and is as long as its picture is
    // wide: 50 + 30 = 80.
    EXPECT_EQ(bar->m_ThumbRect.right, 80);
    EXPECT_EQ(bar->m_nMax, 100);
    EXPECT_EQ(bar->m_nStep, 5);
}

TEST_F(UIScreenTest, AScrollBarWhoseMinimumLiesAboveItsMaximumHoldsTheMinimum) {
    TestScreen& s = Screen();
    UIScrollBar* bar = s.AddScrollBar(u"odd", m_track, m_thumb, -1, 0, 0, 8, 3, 1, true);
    // The limits are not swapped: with 8 and 3 the minimum wins, so the position is 8.
    EXPECT_EQ(bar->GetPos(), 8);
}

TEST_F(UIScreenTest, AddListBoxTakesTheListStyleAndLinksItsBar) {
    TestScreen& s = Screen();
    s.m_nFont = 1;
    s.m_nTextColor = 0xFF010203u;
    s.m_nHoverColor = 0xFF040506u;
    s.m_nListMarginX = 12;
    s.m_nListMarginY = 9;
    // The bar must exist before the list, because AddListBox takes a pointer to it and links the
    // two.
    UIScrollBar* bar = s.AddScrollBar(u"bar", m_track, m_thumb, -1, 400, 0, 0, 0, 1, true);
    UIListBox* list = s.AddListBox(u"profiles", m_list, 20, 30, bar, 8);
    EXPECT_EQ(list->m_nImage, m_list);
    EXPECT_EQ(Edges(list->m_Rect), Edges(Rect{20, 30, 320, 230}));
    EXPECT_EQ(list->m_nFont, 1);
    EXPECT_EQ(list->m_nLineHeight, Measure(1, u"gH").cy);
    EXPECT_EQ(list->m_nTextColor, 0xFF010203u);
    // The screen has no separate colour for a selected line; the list uses the hover colour for
    // it.
    EXPECT_EQ(list->m_nSelectedColor, 0xFF040506u);
    EXPECT_EQ(list->m_nMarginX, 12);
    EXPECT_EQ(list->m_nMarginY, 9);
    EXPECT_EQ(list->m_nSounds[UIControl::kSoundListSelect], 8);
    EXPECT_EQ(list->m_lpScrollBar, bar);
    EXPECT_FALSE(bar->m_bEnabled) << "an empty list disables its bar";
    EXPECT_EQ(list->m_lpParent, s.m_lpPage);

    UIListBox* alone = s.AddListBox(u"alone", m_list, 0, 0, nullptr, -1);
    EXPECT_EQ(alone->m_lpScrollBar, nullptr);
}

TEST_F(UIScreenTest, AListBoxMadeByTheFactorySelectsOnAClick) {
    TestScreen& s = Screen();
    UIListBox* list = s.AddListBox(u"list", m_list, 0, 0, nullptr, -1);
    list->AddItem(u"first", 10);
    list->AddItem(u"second", 20);
    s.Show(true);
    // Page origin (100, 50); lines start at margin y 8, one line height each.
    const int y = 50 + 8 + list->m_nLineHeight + list->m_nLineHeight / 2;
    // With a line height of 16, y is 50 + 8 + 16 + 8 = 82, the middle of the second line, which
    // runs from 74 to 90.
    Click(150, y);
    // The selection is the line's position counted from 0, not the number 20 passed with the item.
    EXPECT_EQ(list->GetSelected(), 1);
}

// ---- hot spots and sprites ----

TEST_F(UIScreenTest, AddHotSpotMakesAnInvisibleClickableRectangle) {
    TestScreen& s = Screen();
    UIHotSpot* h = s.AddHotSpot(u"skip", 0, 0, 600, 500, 4);
    EXPECT_EQ(Edges(h->m_Rect), Edges(Rect{0, 0, 600, 500}));
    // Pictures and frames are made static, but a hot spot is not, since it has to take clicks.
    EXPECT_FALSE(h->m_bStatic);
    EXPECT_EQ(h->m_nSounds[UIControl::kSoundPress], 4);
    h->SetEventHandler(EVENT_CLICK, &RecordClick, 0);
    s.Show(true);
    // On the page this is (300, 250), well inside the 600 by 500 rectangle. The comparison below
    // also fails if the handler runs twice.
    Click(400, 300);
    EXPECT_EQ(g_clicks, (std::vector<std::u16string>{u"skip"}));
}

TEST_F(UIScreenTest, AddSpriteLoadsTheTableAndSelectsTheNamedAnimation) {
    TestScreen& s = Screen();
    UISprite* empty = s.AddSprite(u"none", 5, 6, nullptr, nullptr);
    EXPECT_EQ(empty->m_lpSprite, nullptr);
    EXPECT_EQ(Edges(empty->m_Rect), Edges(Rect{5, 6, 5, 6}));
    // An empty file name counts as none, just like null, and the animation name is then ignored.
    EXPECT_EQ(s.AddSprite(u"none2", 0, 0, u"", u"default")->m_lpSprite, nullptr);

    UISprite* plain = s.AddSprite(u"wait", 10, 20, u"Resource\\Cursor\\wait.spt", u"");
    ASSERT_NE(plain->m_lpSprite, nullptr);
    const int def = plain->m_lpSprite->FindAnimation(u"default");
    // This has to hold before going on: a missing animation is reported as -1, and comparing -1
    // with -1 below would prove nothing.
    ASSERT_GE(def, 0);
    EXPECT_EQ(plain->m_lpSprite->m_nCurAnimIndex, def) << "an empty name keeps \"default\"";
    EXPECT_EQ(plain->m_Rect.left, 10);
    EXPECT_EQ(plain->m_Rect.top, 20);
    // The factory gets no size, so the control takes that of one sprite frame.
    EXPECT_EQ(plain->GetWidth(), plain->m_lpSprite->m_nFrameWidth);
    EXPECT_EQ(plain->GetHeight(), plain->m_lpSprite->m_nFrameHeight);
    EXPECT_EQ(plain->m_lpParent, s.m_lpPage);

    UISprite* named = s.AddSprite(u"named", 0, 0, u"Resource\\Cursor\\wait.spt", u"DEFAULT");
    EXPECT_EQ(named->m_lpSprite->m_nCurAnimIndex, def) << "found ignoring case";

    UISprite* missing = s.AddSprite(u"missing", 0, 0, u"Resource\\Cursor\\wait.spt", u"no such animation");
    // An unknown name does not fall back to "default". The sprite is loaded but its current
    // animation is -1, so code that uses the index has to allow for that.
    EXPECT_EQ(missing->m_lpSprite->m_nCurAnimIndex, -1) << "left without animation";
}

// ---- factory-made controls on a shown page ----

TEST_F(UIScreenTest, AButtonMadeByTheFactoryFiresItsHandlerThroughThePage) {
    TestScreen& s = Screen();
    UITextButton* b = s.AddTextButton(u"go", m_button, u"Go", 50, 50, -1, -1);
    b->SetEventHandler(EVENT_CLICK, &RecordClick, 0);
    s.Show(true);
    // The button lies at (150, 100)-(250, 130) on the screen.
    Move(200, 115);
    // The colour changes through the mouse message alone, before any click.
    EXPECT_EQ(b->m_nTextColor, s.m_nHoverColor);
    Click(200, 115);
    EXPECT_EQ(g_clicks, (std::vector<std::u16string>{u"go"}));
    // The button learns that the mouse has left only from another move, so one is sent before the
    // colour is checked.
    Move(400, 400);  // inside the page, off the button
    EXPECT_EQ(b->m_nTextColor, s.m_nTextColor);

    // Hidden, the page gets no more messages.
    s.Show(false);
    Click(200, 115);
    // The same point fired the handler while the page was shown, so a count still at 1 is due to
    // the hiding and not to a missed position.
    EXPECT_EQ(g_clicks.size(), 1u);
}

}  // namespace
