// The edit box: the caret text from the string table, the character filter
// (glyph list, length limit, backspace, control characters) typed through
// the page's real dispatch, Enter reaching the page's default control, the
// focus events and sounds (also while disabled), the kept click on release,
// the length limit and texts set by the program (its own text included),
// the caret's blink, and the clipped, scrolled drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/StringTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEditBox.h"
#include "engine/ui/UIPage.h"
#include "platform/system/Clock.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::SoundLogged;
using uitest::CatchException;

namespace {

using LoggedEditBox = SoundLogged<UIEditBox>;

// Drives an edit box in two ways: typed characters and mouse messages go through a page to the box
// that holds the focus, while length, blink and drawing tests mostly call a free-standing box
// directly. Each result is read from the event recorder, the box's own sound log or the recorded
// draws. These logs keep growing until cleared, so a test clears them after its preparation and
// before the action it checks. Time-dependent tests install a manual clock before building the box
// and remove it once the box is gone.
class UIEditBoxTest : public uictl::ControlsFixture {
protected:
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        // String 1 is the caret text (each test runs in its own process).
        GetStringTable()->LoadFromText(u"1 \"|\"\n2 \"OK\"");
        m_page = ShowPage(u"page", Rect{100, 50, 700, 450});
    }

    /// An edit box at page position (20, 20), 200 by 30, listening to every event.
    LoggedEditBox* AddBox() {
        // The page takes ownership, so the returned pointer is valid only while the control stays
        // in the page. On the page at (100, 50) the box covers (120, 70)-(320, 100) on the screen,
        // which is why the mouse tests press at (160, 85).
        auto box = std::make_unique<LoggedEditBox>(u"name");
        box->SetPosition(20, 20);
        box->SetSize(200, 30);
        uictl::ListenToAll(*box);
        return m_page->AddControl(std::move(box));
    }

    /// A probe beside the box (page position (20, 100), 100 by 40).
    uitest::ProbeControl* AddOther() {
        auto other = std::make_unique<uitest::ProbeControl>(u"other", &m_log);
        // The rectangle is relative to the page, so on the screen the probe covers (120,
        // 150)-(220, 190). A click at (160, 170) hits it and misses the box.
        other->m_Rect = Rect{20, 100, 120, 140};
        return m_page->AddControl(std::move(other));
    }

    // Sends the characters one at a time, so each passes the box's filter separately and a refused
    // one does not stop those after it.
    void TypeText(const std::u16string& text) {
        for (char16_t ch : text) Type(ch);
    }

    // Set by SetUp for each test and not deleted here. Tests add controls to it and reset its
    // focus when they empty it.
    UIPage* m_page = nullptr;
};

TEST_F(UIEditBoxTest, StartsEmptyWithTheCaretFromStringOneCutToTwoCharacters) {
    UIEditBox box(u"e");
    EXPECT_EQ(std::u16string(box.GetCaretText()), u"|");
    // This has to stop the test on null, because the next line builds a string from the pointer.
    ASSERT_NE(box.GetText(), nullptr) << "the buffer exists from the start";
    EXPECT_EQ(std::u16string(box.GetText()), u"");
    EXPECT_EQ(box.m_nMarginX, 3);
    EXPECT_EQ(box.m_nMarginY, 3);
    EXPECT_EQ(box.GetMaxLength(), 250);
    EXPECT_FALSE(box.IsFocused());
    EXPECT_FALSE(box.IsCaretVisible());
    EXPECT_FALSE(box.m_bStatic);
}

// A plain TEST, so the fixture's SetUp does not first load "|" as string 1. The three characters
// "_|-" must come back as "_|".
TEST(UIEditBoxCaret, CaretTextsAreCutToTwoCharacters) {
    // The first entry of a number wins, so this process's table gets its string 1 here.
    GetStringTable()->LoadFromText(u"1 \"_|-\"");
    UIEditBox box(u"e");
    EXPECT_EQ(std::u16string(box.GetCaretText()), u"_|");
}

// No table text is loaded here, so the lookup for string 1 yields a placeholder, and the same cut
// to two characters applies to it. The result depends on string 1 still being absent from the
// process's table.
TEST(UIEditBoxCaret, WithoutStringOneTheCaretIsThePlaceholdersFirstTwoCharacters) {
    UIEditBox box(u"e");
    EXPECT_EQ(std::u16string(box.GetCaretText()), u"<s");
}

TEST_F(UIEditBoxTest, SupportedCharactersAreAppendedWithAnEventAndTheTypingSound) {
    LoggedEditBox* box = AddBox();
    // No click is needed first: the box is the first control added to the page and so already
    // holds the focus.
    TypeText(u"Ann4!");
    EXPECT_EQ(std::u16string(box->GetText()), u"Ann4!");
    ASSERT_EQ(Fired().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Fired()[i].type, EVENT_VALUE_CHANGED);
        EXPECT_EQ(Fired()[i].args.character, u"Ann4!"[i]);
        EXPECT_EQ(Fired()[i].args.value, 0);
    }
    // One typing sound for each accepted character, in step with the five events.
    EXPECT_EQ(box->m_Sounds, std::vector<int>(5, UIControl::kSoundTyping));
}

TEST_F(UIEditBoxTest, UnsupportedAndControlCharactersAreIgnoredSilently) {
    LoggedEditBox* box = AddBox();
    TypeText(u"ab");
    Fired().clear();
    // The two accepted letters have already logged sounds and events. Both logs must be empty here
    // for the later checks to prove silence.
    box->m_Sounds.clear();
    // Space (not in the English glyph list), Enter, Escape, Tab, a Danish letter, DEL.
    for (char16_t ch : {u' ', char16_t(13), char16_t(27), char16_t(9), u'\u00E6', char16_t(127), char16_t(0)}) Type(ch);
    EXPECT_EQ(std::u16string(box->GetText()), u"ab");
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(box->m_Sounds.empty());

    // With the Danish glyph list the letter is accepted.
    m_charSet->Load(u"dan.lang");
    // The same box refused this letter a moment ago, so the filter follows the glyph list loaded
    // at the time of typing, not the one present when the box was built.
    Type(u'\u00E6');
    EXPECT_EQ(std::u16string(box->GetText()), u"ab\u00E6");
    EXPECT_EQ(FiredTypes(), std::vector<int>{EVENT_VALUE_CHANGED});
}

TEST_F(UIEditBoxTest, BackspaceRemovesTheLastCharacterAndStillFiresOnAnEmptyBox) {
    LoggedEditBox* box = AddBox();
    TypeText(u"ab");
    Fired().clear();
    box->m_Sounds.clear();
    // Three backspaces on two characters: "ab" becomes "a", then empty, and the third finds
    // nothing to remove. It still counts as a typed key, so three events and three sounds are
    // expected.
    for (int i = 0; i < 3; ++i) Type(8);
    EXPECT_EQ(std::u16string(box->GetText()), u"");
    ASSERT_EQ(Fired().size(), 3u);
    for (const auto& e : Fired()) {
        EXPECT_EQ(e.type, EVENT_VALUE_CHANGED);
        EXPECT_EQ(e.args.character, 8);
    }
    EXPECT_EQ(box->m_Sounds, std::vector<int>(3, UIControl::kSoundTyping));
}

TEST_F(UIEditBoxTest, AFullBoxIgnoresTheNextCharacterButTakesABackspace) {
    LoggedEditBox* box = AddBox();
    // 250 is the default limit, so this fills the box exactly and the next character is the first
    // to be refused.
    TypeText(std::u16string(250, u'w'));
    EXPECT_EQ(std::u16string(box->GetText()).size(), 250u);
    Fired().clear();
    box->m_Sounds.clear();
    Type(u'x');
    EXPECT_EQ(std::u16string(box->GetText()), std::u16string(250, u'w'));
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(box->m_Sounds.empty());
    // The backspace leaves 249 characters, which makes room for exactly one more, so the same 'x'
    // that was refused before is now accepted.
    Type(8);
    Type(u'x');
    EXPECT_EQ(std::u16string(box->GetText()), std::u16string(249, u'w') + u"x");
}

TEST_F(UIEditBoxTest, EnterChangesNothingInTheBoxAndFiresThePagesEnterControl) {
    LoggedEditBox* box = AddBox();
    const int img = MakeImage("button.png", 128, 32);
    auto ok = std::make_unique<UIButton>(u"ok");
    ok->SetImage(img);
    ok->SetPosition(300, 300);
    // Marks the button as the control the page fires on Enter. The box keeps the focus throughout,
    // so the click comes from this key and not from focus.
    ok->m_nDefaultKey = UIControl::kDefaultKeyEnter;
    uictl::ListenToAll(*ok);
    m_page->AddControl(std::move(ok));
    TypeText(u"Bo");
    Fired().clear();
    box->m_Sounds.clear();
    Type(13);
    EXPECT_EQ(std::u16string(box->GetText()), u"Bo");
    // Exactly one event in total also proves that the box fired no value change for Enter.
    ASSERT_EQ(Fired().size(), 1u);
    EXPECT_EQ(Fired()[0].name, u"ok");
    EXPECT_EQ(Fired()[0].type, EVENT_CLICK);
    EXPECT_TRUE(box->m_Sounds.empty());
}

TEST_F(UIEditBoxTest, TheFocusEventsAndSoundsFollowThePagesFocusAlsoWhileDisabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        LoggedEditBox* box = AddBox();
        AddOther();
        box->SetEnabled(enabled);
        // The first control added holds the focus without being told; move it away first.
        Click(160, 170);
        EXPECT_FALSE(box->IsFocused());
        Fired().clear();
        box->m_Sounds.clear();

        // The press alone moves the focus; the click event comes only with the release. The list
        // checked further down therefore reads got focus, click, lost focus.
        Send(WM_LBUTTONDOWN, 160, 85);
        EXPECT_TRUE(box->IsFocused());
        EXPECT_EQ(FiredTypes(), std::vector<int>{EVENT_GOT_FOCUS});
        Send(WM_LBUTTONUP, 160, 85);
        Send(WM_LBUTTONDOWN, 160, 170);
        EXPECT_FALSE(box->IsFocused());
        EXPECT_EQ(FiredTypes(), (std::vector<int>{EVENT_GOT_FOCUS, EVENT_CLICK, EVENT_LOST_FOCUS}))
            << "the release fires the base's click, whether the box is enabled or not";
        // The press sound comes before the focus sound, since both belong to the same mouse press.
        // The unfocus sound follows when the probe is pressed.
        EXPECT_EQ(box->m_Sounds, (std::vector<int>{UIControl::kSoundPress, UIControl::kSoundFocus,
                                                   UIControl::kSoundUnfocus}));
        // Ends the press on the probe, so the next press on the box starts with no button held.
        Send(WM_LBUTTONUP, 160, 170);

        // Typed characters reach a disabled box only to be ignored.
        Send(WM_LBUTTONDOWN, 160, 85);
        Send(WM_LBUTTONUP, 160, 85);
        Fired().clear();
        TypeText(u"ab");
        Type(8);
        // Enabled, "ab" and one backspace leave "a" after three events. Disabled, the box has the
        // focus but the text stays empty and nothing fires.
        EXPECT_EQ(std::u16string(box->GetText()), enabled ? u"a" : u"");
        EXPECT_EQ(Fired().size(), enabled ? 3u : 0u);

        // Focus and hover are plain pointers to controls the page owns. They are reset before the
        // controls are destroyed, or the second pass would start with pointers to deleted objects.
        // Emptying the page also makes the next box the first control again.
        m_page->m_lpFocus = nullptr;
        m_page->m_lpHover = nullptr;
        m_page->m_Controls.clear();
    }
}

TEST_F(UIEditBoxTest, TheLengthLimitCutsTheTextAndTheBoxKeepsToIt) {
    LoggedEditBox* box = AddBox();
    box->SetText(u"Scarlett");
    // Lowering the limit cuts the stored text at once, from "Scarlett" to "Scarl", and not only at
    // the next key.
    box->SetMaxLength(5);
    EXPECT_EQ(std::u16string(box->GetText()), u"Scarl");
    EXPECT_EQ(box->GetMaxLength(), 5);
    Type(u'x');
    EXPECT_EQ(std::u16string(box->GetText()), u"Scarl");
    box->SetMaxLength(8);
    // Raising the limit does not bring the cut letters back. The five kept letters plus "ett"
    // reach 8, and the "!" is refused.
    TypeText(u"ett!");
    EXPECT_EQ(std::u16string(box->GetText()), u"Scarlett");
    // A negative limit counts as 0.
    box->SetMaxLength(-4);
    EXPECT_EQ(box->GetMaxLength(), 0);
    EXPECT_EQ(std::u16string(box->GetText()), u"");
    Type(u'a');
    EXPECT_EQ(std::u16string(box->GetText()), u"");
}

TEST_F(UIEditBoxTest, ProgramTextsAreCutToTheLimitAndTheBoxsOwnTextIsSafe) {
    UIEditBox box(u"e");
    box.SetMaxLength(6);
    box.SetText(u"Madeleine");
    EXPECT_EQ(std::u16string(box.GetText()), u"Madele");
    // The argument points into the box's own buffer, so the text must survive being both source
    // and destination.
    box.SetText(box.GetText());
    EXPECT_EQ(std::u16string(box.GetText()), u"Madele");
    // Source and destination overlap here with a shift of two: "Madele" from its third character
    // on is "dele".
    box.SetText(box.GetText() + 2);
    EXPECT_EQ(std::u16string(box.GetText()), u"dele");
    box.SetText(u"");
    EXPECT_EQ(std::u16string(box.GetText()), u"");
    // An empty text is valid and clears the box, but null raises an exception whose first
    // parameter quotes the failed condition.
    auto e = CatchException([&] { box.SetText(nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"\"text != NULL\""), std::u16string::npos);
}

TEST_F(UIEditBoxTest, TheCaretFlipsEverySixHundredMillisecondsFocusedOrNot) {
    platform::ManualClock clock(5000);
    platform::SetClockSource(&clock);
    {
        // Built after the manual clock is installed, so the blink is timed from 5000.
        UIEditBox box(u"e");
        struct Step {
            std::uint32_t advance;
            bool visible;
        };
        // The flip comes at 600 ms, not at 599. The 1500 ms step spans two periods yet flips only
        // once, and the following step of 0 changes nothing, so a late update restarts the period
        // at the current time instead of catching up.
        for (const Step& s : {Step{0, false}, Step{599, false}, Step{1, true}, Step{300, true}, Step{300, false},
                              Step{1500, true}, Step{0, true}}) {
            clock.Advance(s.advance);
            box.Update();
            EXPECT_EQ(box.IsCaretVisible(), s.visible) << "after +" << s.advance;
        }
    }
    // The clock is a local object, so the source must be reset before it goes out of scope.
    platform::SetClockSource(nullptr);
}

TEST_F(UIEditBoxTest, TheTextIsDrawnInsideTheMarginsClippedAndInItsColourAsStored) {
    const int back = MakeImage("edit.png", 64, 16);
    UIEditBox box(u"e");
    box.SetImage(back);
    box.SetPosition(20, 30);
    box.SetSize(200, 40);
    box.m_nMarginX = 8;
    box.m_nMarginY = 2;
    box.SetTextColor(0xFF0000FFu);
    box.SetText(u"Lea");
    box.m_nTransparency = 50;

    ClearDraws();
    // The origin (100, 50) plus the box position (20, 30) gives (120, 80) for the background. The
    // margins 8 and 2 then put the text at (128, 82).
    box.Render(100, 50, 5);
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 4u) << "the background and three glyphs; no caret while unfocused";
    EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{120, 80, 320, 120})) << uictl::RectText(quads[0].dest);
    // The background's alpha is 255 - 50 - 5 = 200. The glyphs checked below keep the full alpha
    // of their own colour, as neither transparency nor fade is applied to them.
    EXPECT_EQ(quads[0].color >> 24, 200u);
    EXPECT_EQ(quads[1].dest.left, 128);
    EXPECT_EQ(quads[1].dest.top, 82);
    for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_EQ(quads[i].color, 0xFF0000FFu);

    // Clipped to the rectangle shrunk by the margins, then the clip removed.
    const std::vector<Rect> viewports = Viewports();
    ASSERT_GE(viewports.size(), 2u);
    // The shrunk rectangle is (128, 82)-(312, 118). The viewport includes the right and bottom
    // edges, so its width is 312 - 128 + 1 = 185 and its height 118 - 82 + 1 = 37.
    EXPECT_TRUE(uictl::SameRect(viewports[viewports.size() - 2], Rect{128, 82, 185, 37}))
        << uictl::RectText(viewports[viewports.size() - 2]);
    EXPECT_TRUE(uictl::SameRect(viewports.back(), Rect{0, 0, 1024, 768}));
}

TEST_F(UIEditBoxTest, TheCaretFollowsTheTextWhileFocusedAndALongTextScrollsLeft) {
    platform::ManualClock clock(0);
    platform::SetClockSource(&clock);
    {
        UIEditBox box(u"e");
        box.SetPosition(300, 0);  // far enough right that the scrolled text stays on the screen
        box.SetSize(100, 30);
        box.SetText(u"Ann");
        clock.Advance(600);
        box.Update();
        // The caret must be in its visible phase, or the missing caret in the first drawing would
        // prove nothing about the focus.
        ASSERT_TRUE(box.IsCaretVisible());

        const int caretWidth = Measure(u"|").cx;
        const auto glyphLefts = [&] {
            std::vector<int> lefts;
            // Keeps the drawing order: the glyphs from left to right, then the caret last. The box
            // has no image, so no background quad comes first.
            for (const Quad& q : Quads()) lefts.push_back(q.dest.left);
            return lefts;
        };
        ClearDraws();
        box.Render(0, 0, 0);
        EXPECT_EQ(glyphLefts().size(), 3u) << "an unfocused box shows no caret";

        // Called directly because this box belongs to no page that could give it the focus.
        box.OnGetFocus();
        ClearDraws();
        box.Render(0, 0, 0);
        std::vector<int> lefts = glyphLefts();
        ASSERT_EQ(lefts.size(), 4u);
        EXPECT_EQ(lefts[0], 303);
        EXPECT_EQ(lefts[3], 303 + Measure(u"Ann").cx);

        // Past the width the text moves left by the excess, so its end and the caret stay in view.
        const std::u16string longText = u"Bartholomew-Fitzgerald";
        box.SetText(longText.c_str());
        // The needed width is the text, both margins of 3 and the caret; whatever exceeds the
        // box's 100 is the shift to the left.
        const int excess = Measure(longText).cx + 2 * 3 + caretWidth - 100;
        ASSERT_GT(excess, 0);
        ClearDraws();
        box.Render(0, 0, 0);
        lefts = glyphLefts();
        // Glyphs scrolled out of the box are still drawn and left to the clip, so all 22
        // characters are counted, plus the caret.
        ASSERT_EQ(lefts.size(), longText.size() + 1);
        EXPECT_EQ(lefts.front(), 303 - excess);
        EXPECT_EQ(lefts.back(), 303 - excess + Measure(longText).cx);
        // With the shift put in, the caret's right edge comes to 303 - 6 + 100 = 397, exactly the
        // inner edge of the right margin.
        EXPECT_LE(lefts.back() + caretWidth, 400 - 3);

        // Unfocused, the long text starts at the margin again, and the hidden caret phase draws none.
        box.OnLoseFocus();
        ClearDraws();
        box.Render(0, 0, 0);
        EXPECT_EQ(glyphLefts().front(), 303);
        box.OnGetFocus();
        // A second period turns the caret to its hidden phase, so the focused box now draws only
        // its glyphs.
        clock.Advance(600);
        box.Update();
        ClearDraws();
        box.Render(0, 0, 0);
        EXPECT_EQ(glyphLefts().size(), longText.size());
    }
    platform::SetClockSource(nullptr);
}

}  // namespace
