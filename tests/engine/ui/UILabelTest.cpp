// Labels: the one-line layout (as wide as the text), the word-wrapped layout
// (breaks, spaces kept, tabs, line feeds, words wider than the label), the
// height of the laid-out text, the operations that lay the text out again,
// the label's own text passed back in, the hover highlight and click
// through the page's real dispatch (and what a disabled label does), and
// the drawn colour, background and alpha.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIPage.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::SoundLogged;
using uitest::CatchException;

namespace {

using LoggedLabel = SoundLogged<UILabel>;

class UILabelTest : public uictl::ControlsFixture {
protected:
    int W(const std::u16string& text) const { return Measure(text).cx; }

    /// The wrapped layout of text in a label of width.
    std::u16string Wrapped(const std::u16string& text, int width) {
        UILabel label(u"l");
        label.SetPosition(10, 10);
        label.SetSize(width, 100);
        label.SetWordWrap(true);
        label.SetText(text.c_str());
        EXPECT_EQ(label.GetWidth(), width) << "a wrapped label keeps its width";
        return label.GetLayoutText();
    }
};

TEST_F(UILabelTest, AnUnwrappedLabelIsExactlyAsWideAndAsTallAsItsText) {
    for (const std::u16string text : {u"Money", u"Two\nlines", u"Gold \\c255x200x0xcoins\\c"}) {
        SCOPED_TRACE(platform::ToUtf8(text));
        UILabel label(u"l");
        label.SetPosition(40, 30);
        label.SetSize(500, 100);
        label.SetText(text.c_str());
        EXPECT_EQ(label.GetLayoutText(), text);
        EXPECT_EQ(label.m_Rect.right, 40 + Measure(text).cx);
        EXPECT_EQ(label.m_nTextHeight, Measure(text).cy);
        EXPECT_EQ(label.m_Rect.bottom, 30 + Measure(text).cy);
    }
    EXPECT_GT(Measure(u"Two\nlines").cy, Measure(u"Two").cy);
}

TEST_F(UILabelTest, WithoutATextNothingIsLaidOut) {
    UILabel label(u"l");
    label.SetPosition(5, 5);
    label.SetSize(200, 100);
    label.SetWordWrap(true);
    label.SetFont(1);
    EXPECT_EQ(label.GetText(), nullptr);
    EXPECT_TRUE(label.GetLayoutText().empty());
    EXPECT_EQ(label.m_Rect.right, 205);
    EXPECT_EQ(label.m_Rect.bottom, 105);
    ClearDraws();
    label.Render(0, 0, 0);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(UILabelTest, WrappingBreaksWhereTheNextWordReachesTheWidth) {
    const int aa = W(u"aa"), bb = W(u"bb"), cc = W(u"cc"), space = W(u" ");
    ASSERT_GT(space, 0);
    struct Case {
        const char* what;
        std::u16string text;
        int width;
        std::u16string laidOut;
    };
    const Case cases[] = {
        // The line width counts one space per word, checked before the space is added.
        {"reaches", u"aa bb cc", aa + space + bb + cc, u"aa bb\ncc"},
        {"fits", u"aa bb cc", aa + space + bb + cc + 1, u"aa bb cc"},
        {"every word", u"aa bb cc", aa + 1, u"aa\nbb\ncc"},
        // A first word at least as wide as the label starts with an empty line.
        {"first word as wide", u"aa bb", aa, u"\naa\nbb"},
        // A word wider than the label is never split.
        {"wider word", u"extraordinary aa", 10, u"\nextraordinary\naa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Wrapped(c.text, c.width), c.laidOut);
    }
}

TEST_F(UILabelTest, WrappingKeepsTheSpacesBetweenWordsButNotTabsOrLeadingSpaces) {
    struct Case {
        std::u16string text;
        std::u16string laidOut;
    };
    const Case cases[] = {
        {u"aa  bb", u"aa  bb"},     // both spaces
        {u"aa   bb", u"aa   bb"},   // all three
        {u"aa\tbb", u"aa bb"},      // a tab gives one space
        {u"aa \tbb", u"aa bb"},     // the tab ends the run of spaces
        {u"aa\t bb", u"aa  bb"},    // a space after the separator counts
        {u"aa\rbb", u"aa bb"},      // a carriage return separates too
        {u"  aa bb", u"aa bb"},     // leading spaces go
        {u"aa bb  ", u"aa bb  "},   // one space for every space that ends the text
        {u"   ", u"   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.text));
        EXPECT_EQ(Wrapped(c.text, 1000), c.laidOut);
    }
}

TEST_F(UILabelTest, LineFeedsStayAndTheWidthAfterAWordsLastLineFeedDecidesTheNextBreak) {
    const int longWord = W(u"longlonglong"), b = W(u"b"), cc = W(u"cc");
    ASSERT_LT(b + W(u" ") + cc, longWord);
    const int width = longWord + 1;
    // After "longlonglong\nb" the line is only as wide as "b", so "cc" fits.
    EXPECT_EQ(Wrapped(u"longlonglong\nb cc", width), u"longlonglong\nb cc");
    // A word that begins with a line feed starts the line afresh, without a space.
    EXPECT_EQ(Wrapped(u"aa \nbb", 1000), u"aa\nbb");
    EXPECT_EQ(Wrapped(u"aa\r\nbb cc", 1000), u"aa\nbb cc");
}

TEST_F(UILabelTest, AWrappedLabelTakesTheHeightOfItsLines) {
    UILabel label(u"l");
    label.SetPosition(0, 20);
    label.SetSize(W(u"aa") + 1, 100);
    label.SetWordWrap(true);
    label.SetText(u"aa bb cc");
    ASSERT_EQ(label.GetLayoutText(), u"aa\nbb\ncc");
    EXPECT_EQ(label.m_nTextHeight, Measure(u"aa\nbb\ncc").cy);
    EXPECT_EQ(label.m_Rect.bottom, 20 + label.m_nTextHeight);
    EXPECT_GT(label.m_nTextHeight, Measure(u"aa").cy * 2);
}

TEST_F(UILabelTest, SizeFontAndWrapFlagLayTheTextOutAgain) {
    UILabel label(u"l");
    label.SetText(u"aa bb");
    EXPECT_EQ(label.GetWidth(), W(u"aa bb"));
    // Wrapping within the current (text) width.
    label.SetSize(W(u"aa") + 1, 10);
    EXPECT_EQ(label.GetWidth(), W(u"aa bb")) << "unwrapped, the size gives way to the text";
    label.SetWordWrap(true);
    label.SetSize(W(u"aa") + 1, 10);
    EXPECT_EQ(label.GetLayoutText(), u"aa\nbb");
    label.SetSize(1000, 10);
    EXPECT_EQ(label.GetLayoutText(), u"aa bb");
    EXPECT_EQ(label.m_nTextHeight, Measure(u"aa bb").cy);
    label.SetFont(1);
    EXPECT_EQ(label.m_nTextHeight, Measure(u"aa bb", 1).cy);
    label.SetWordWrap(false);
    EXPECT_EQ(label.GetWidth(), Measure(u"aa bb", 1).cx);
}

TEST_F(UILabelTest, TheLabelsOwnTextCanBeSetAgainAndNullIsRefused) {
    UILabel label(u"l");
    label.SetText(u"Level 12");
    label.SetText(label.GetText());
    EXPECT_EQ(std::u16string(label.GetText()), u"Level 12");
    EXPECT_EQ(label.GetLayoutText(), u"Level 12");
    label.SetText(label.GetText() + 6);  // a part of its own text
    EXPECT_EQ(std::u16string(label.GetText()), u"12");
    EXPECT_EQ(label.GetLayoutText(), u"12");

    auto e = CatchException([&] { label.SetText(nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"\"text != NULL\""), std::u16string::npos);
}

TEST_F(UILabelTest, TheHighlightFollowsTheMouseAndAClickFiresOnRelease) {
    UIPage* page = ShowPage(u"page", Rect{0, 0, 1024, 768});
    auto* label = page->AddControl(std::make_unique<LoggedLabel>(u"link"));
    label->SetPosition(100, 100);
    label->SetText(u"Click here");  // about (100, 100) to (100 + width, 100 + height)
    uictl::ListenToAll(*label);
    const int inX = 102, inY = 100 + label->GetHeight() / 2;

    struct Case {
        bool highlight;
        bool enabled;
        bool hovered;              ///< while over it
        std::vector<int> sounds;   ///< enter, click and leave
        std::vector<int> events;
    };
    const Case cases[] = {
        {true, true, true, {UIControl::kSoundHover, UIControl::kSoundPress}, {EVENT_CLICK}},
        {false, true, false, {UIControl::kSoundHover, UIControl::kSoundPress}, {EVENT_CLICK}},
        // A disabled label neither lights up nor clicks nor plays its hover sound.
        {true, false, false, {UIControl::kSoundPress}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highlight << c.enabled);
        label->SetHoverColor(c.highlight, 0xFFFF8A00u);
        label->SetEnabled(c.enabled);
        label->m_Sounds.clear();
        Fired().clear();
        Move(inX, inY);
        EXPECT_EQ(label->m_bHovered, c.hovered);
        Click(inX, inY);
        Move(600, 600);
        EXPECT_FALSE(label->m_bHovered);
        EXPECT_EQ(label->m_Sounds, c.sounds) << "the press keeps the base's press sound; leaving is silent";
        EXPECT_EQ(FiredTypes(), c.events);
    }

    // Leaving clears the highlight also while disabled.
    label->SetEnabled(true);
    label->SetHoverColor(true, 0xFFFF8A00u);
    Move(inX, inY);
    ASSERT_TRUE(label->m_bHovered);
    label->SetEnabled(false);
    Move(600, 600);
    EXPECT_FALSE(label->m_bHovered);
}

TEST_F(UILabelTest, DrawsTheBackgroundAndTheTextAtItsCornerInTheColourOfTheMomentWithTheDrawnAlpha) {
    const int back = MakeImage("back.png", 32, 16);
    UILabel label(u"l");
    label.SetPosition(30, 40);
    label.SetText(u"Hi");
    label.SetTextColor(0xFF112233u);
    label.SetHoverColor(true, 0xFF445566u);
    label.m_nImage = back;
    struct Case {
        bool hovered;
        int transparency, fade;
        std::uint32_t color;
    };
    const Case cases[] = {
        {false, 0, 0, 0xFF112233u},
        {true, 0, 0, 0xFF445566u},
        {false, 15, 40, 0xC8112233u},
        {true, 300, 0, 0x00445566u},   // held at 0
        {false, -20, -20, 0xFF112233u},  // held at 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hovered << " " << c.transparency << "/" << c.fade);
        label.m_bHovered = c.hovered;
        label.m_nTransparency = c.transparency;
        ClearDraws();
        label.Render(100, 50, c.fade);
        const std::vector<Quad> quads = Quads();
        ASSERT_GT(quads.size(), 1u);
        // The background unscaled at (left + x, top + y), then the glyphs from there.
        EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{130, 90, 162, 106})) << uictl::RectText(quads[0].dest);
        EXPECT_EQ(quads[0].color >> 24, c.color >> 24);
        EXPECT_EQ(quads[1].dest.left, 130);
        EXPECT_EQ(quads[1].dest.top, 90);
        for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_EQ(quads[i].color, c.color);
    }
}

}  // namespace
