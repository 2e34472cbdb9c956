// Image buttons and text buttons: frames cut from the picture, the frame and
// sound of each mouse reaction through the page's real dispatch, the click on
// release (wherever the press was), disabled buttons, the drawn frame and
// alpha, and the text button's caption lines, their measuring, centring,
// colours and its own text passed back in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::SoundLogged;
using uitest::CatchException;

namespace {

using LoggedButton = SoundLogged<UIButton>;
using LoggedTextButton = SoundLogged<UITextButton>;

// Buttons are placed relative to the page, while mouse messages and drawn rectangles use device
// coordinates. A button at (50, 40) on the page at (100, 50) therefore starts at (150, 90).
class UIButtonTest : public uictl::ControlsFixture {
protected:
    /// A shown page at (100, 50), 400 by 300, with a 4-frame 256 by 32 picture ready.
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        // Four frames side by side make each one 256 / 4 = 64 wide and 32 high.
        m_img = MakeImage("button.png", 256, 32);
        m_page = ShowPage(u"page", Rect{100, 50, 500, 350});
    }

    // The default type logs the sounds it is asked to play. Events of the added button arrive in
    // Fired(), which the tests read and clear.
    template <class T = LoggedButton>
    T* AddButton(const std::u16string& name, int x, int y) {
        return AddListening<T>(m_page, name, m_img, x, y);
    }

    int m_img = -1;
    UIPage* m_page = nullptr;
};

TEST_F(UIButtonTest, FramesAreAQuarterOfThePictureAndTheLastColumnsOfAnUnevenOneAreNeverShown) {
    struct Case {
        int width;
        int frameWidth;
    };
    // The division drops the remainder: 402 / 4 is 100, leaving columns 400 and 401 unused, and 7
    // / 4 is 1, leaving three columns unused.
    const Case cases[] = {{400, 100}, {402, 100}, {256, 64}, {7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int img = MakeImage("b" + std::to_string(c.width) + ".png", c.width, 20);
        UIButton button(u"b");
        button.SetPosition(10, 5);
        // Sets the right and bottom edges from the position plus one frame, so the rectangle is
        // 100 wide for a 400 wide picture, not 400.
        button.SetImage(img);
        EXPECT_EQ(button.m_nFrameWidth, c.frameWidth);
        EXPECT_EQ(button.m_Rect.left, 10);
        EXPECT_EQ(button.m_Rect.top, 5);
        EXPECT_EQ(button.m_Rect.right, 10 + c.frameWidth);
        EXPECT_EQ(button.m_Rect.bottom, 25);
        EXPECT_EQ(button.GetFrame(), 0);
        // Collects the furthest source column any reaction reaches. For the 402 wide picture it
        // must end at 400, not 402.
        int rightmost = 0;
        // Every frame the button can show, through its reactions.
        button.OnMouseEnter();
        rightmost = std::max(rightmost, button.m_SrcRect.right);
        EXPECT_EQ(button.m_SrcRect.left, c.frameWidth);
        // Called directly, without a page. Enter, press and disable lead through frames 1, 2 and 3
        // in turn, so the source rectangle moves right by one frame width each time.
        button.OnMouseDown(0, 0, 0);
        rightmost = std::max(rightmost, button.m_SrcRect.right);
        EXPECT_EQ(button.m_SrcRect.left, 2 * c.frameWidth);
        button.SetEnabled(false);
        rightmost = std::max(rightmost, button.m_SrcRect.right);
        EXPECT_EQ(button.m_SrcRect.left, 3 * c.frameWidth);
        EXPECT_EQ(button.m_SrcRect.top, 0);
        EXPECT_EQ(button.m_SrcRect.bottom, 20);
        EXPECT_EQ(rightmost, 4 * c.frameWidth);
    }
}

TEST_F(UIButtonTest, SizeFollowsTheImageAndAnUnregisteredImageIsRefused) {
    UIButton button(u"b");
    button.SetImage(m_img);
    // A button with a picture keeps its frame size, so this request has no effect.
    button.SetSize(500, 500);
    EXPECT_EQ(button.GetWidth(), 64);
    EXPECT_EQ(button.GetHeight(), 32);
    // One index below the range and one beyond the registered images.
    for (int bad : {-1, m_img + 7}) {
        auto e = CatchException([&] { button.SetImage(bad); });
        ASSERT_NE(e, nullptr) << bad;
        ASSERT_NE(e->GetParameters(), nullptr);
        // The exception carries the text of the failed check as a parameter, which tells this
        // refusal from other engine errors.
        EXPECT_NE(std::u16string(e->GetParameters()->Get()).find(u"lpImgInfo != NULL"), std::u16string::npos);
        EXPECT_EQ(button.m_nImage, m_img) << "a refused image changes nothing";
    }
}

// The whole life of a click, through the manager and the page, for either button.
TEST_F(UIButtonTest, EachMouseReactionShowsItsFrameAndPlaysItsSound) {
    LoggedButton* button = AddButton(u"ok", 50, 40);  // device (150, 90)-(214, 122)
    struct Step {
        const char* what;
        int frame;
        std::vector<int> sounds;
        std::vector<int> events;
    };
    // Both mouse buttons must go through the same frames, sounds and click.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right button" : "left button");
        const std::uint32_t down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        const std::uint32_t up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        // Starting outside makes the first step a real enter. Whatever this move logs is cleared
        // next.
        Move(300, 300);  // on the page, beside the button
        button->m_Sounds.clear();
        Fired().clear();
        // The steps depend on each other: each starts from the state the one before left. Release
        // goes back to the hover frame, because the mouse is still over the button, and plays no
        // sound.
        const Step steps[] = {
            {"enter", UIButton::kFrameHover, {UIControl::kSoundHover}, {}},
            {"down", UIButton::kFramePressed, {UIControl::kSoundPress}, {}},
            {"up", UIButton::kFrameHover, {}, {EVENT_CLICK}},
            {"leave", UIButton::kFrameNormal, {UIControl::kSoundLeave}, {}},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // Cleared for each step, so the comparison sees only what this step caused.
            button->m_Sounds.clear();
            Fired().clear();
            if (std::string(s.what) == "enter") Move(160, 100);
            if (std::string(s.what) == "down") Send(down, 160, 100);
            if (std::string(s.what) == "up") Send(up, 160, 100);
            if (std::string(s.what) == "leave") Move(300, 300);
            EXPECT_EQ(button->GetFrame(), s.frame);
            EXPECT_EQ(button->m_Sounds, s.sounds);
            EXPECT_EQ(FiredTypes(), s.events);
        }
    }
    // The click carries an all-zero record (with the context the handler was registered with).
    Click(160, 100);
    // The leave step emptied the list and fired nothing, so a single record means this click fired
    // exactly once.
    ASSERT_EQ(Fired().size(), 1u);
    EXPECT_EQ(Fired()[0].name, u"ok");
    EXPECT_EQ(Fired()[0].args.value, 0);
    EXPECT_EQ(Fired()[0].args.character, 0);
    EXPECT_EQ(Fired()[0].args.mouseButton, 0);
    EXPECT_EQ(Fired()[0].args.reserved, 0);
}

TEST_F(UIButtonTest, APressFollowedByLeavingFiresNothingAndAReleaseAfterAPressElsewhereClicks) {
    LoggedButton* button = AddButton(u"ok", 50, 40);
    Move(160, 100);
    Send(WM_LBUTTONDOWN, 160, 100);
    // Leaving drops the pressed look at once, although the mouse button is still down.
    Move(300, 300);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameNormal);
    // This release lands on the page beside the button, so the button gets no click from it.
    Send(WM_LBUTTONUP, 300, 300);
    EXPECT_TRUE(Fired().empty());

    // There is no armed state: a release over the button is a click.
    Send(WM_LBUTTONDOWN, 300, 300);
    Move(160, 100);
    Send(WM_LBUTTONUP, 160, 100);
    // Nothing had fired before, so the single entry comes from the last release.
    EXPECT_EQ(FiredTypes(), std::vector<int>{EVENT_CLICK});
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameHover);
}

TEST_F(UIButtonTest, ADisabledButtonShowsFrameThreeAndIgnoresTheMouseUntilEnabled) {
    LoggedButton* button = AddButton(u"ok", 50, 40);
    button->SetEnabled(false);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameDisabled);
    // Drops anything logged so far, leaving only sounds from the mouse actions below.
    button->m_Sounds.clear();
    Move(160, 100);
    Click(160, 100);
    Send(WM_RBUTTONDOWN, 160, 100);
    Send(WM_RBUTTONUP, 160, 100);
    // Leaving and entering again tries both reactions on the disabled button. The mouse ends over
    // it, which the enabling check below relies on.
    Move(300, 300);
    Move(160, 100);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameDisabled);
    EXPECT_TRUE(button->m_Sounds.empty());
    EXPECT_TRUE(Fired().empty()) << "a disabled button fires no click";

    // Enabling shows frame 0 even with the mouse over it.
    button->SetEnabled(true);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameNormal);
    // No new enter is needed: the mouse never left, and the button takes the click straight away.
    Click(160, 100);
    EXPECT_EQ(FiredTypes(), std::vector<int>{EVENT_CLICK});
}

TEST_F(UIButtonTest, DrawsTheShownFrameIntoItsRectangleWithTheAlphaHeldInTheByteRange) {
    UIButton* button = AddButton(u"ok", 50, 40);
    struct Case {
        int transparency, fade;
        std::uint32_t alpha;
    };
    // Alpha is 255 - transparency - fade, held between 0 and 255. So 55 and 100 give 100, 200 and
    // 100 give -45 and become 0, and -60 with 0 gives 315 and becomes 255.
    const Case cases[] = {{0, 0, 255}, {55, 100, 100}, {200, 100, 0}, {-60, 0, 255}, {0, -10, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transparency << "/" << c.fade);
        button->m_nTransparency = c.transparency;
        button->OnMouseDown(0, 0, 0);  // frame 2
        ClearDraws();
        // The first two arguments are the page's origin, added to the button's own position: 100 +
        // 50 and 50 + 40. The source starts at 2 * 64 = 128 because the pressed frame is shown.
        button->Render(100, 50, c.fade);
        const std::vector<Quad> quads = Quads(m_img);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{150, 90, 214, 122})) << uictl::RectText(quads[0].dest);
        EXPECT_TRUE(uictl::SameRect(quads[0].source, Rect{128, 0, 192, 32})) << uictl::RectText(quads[0].source);
        EXPECT_EQ(quads[0].color >> 24, c.alpha);
    }
    // An index of -1 means no picture, and Render then draws nothing instead of failing.
    button->m_nImage = -1;
    ClearDraws();
    button->Render(100, 50, 0);
    EXPECT_TRUE(Quads().empty());
}

// ---- text buttons ----

TEST_F(UIButtonTest, CaptionsSplitAtLineBreaksAndEmptyLinesVanish) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // Carriage return and line feed both end a line, in any order, and a run of them counts as one
    // break. Spaces do not split.
    const Case cases[] = {
        {u"Play", {u"Play"}},
        {u"New\r\n\r\nGame", {u"New", u"Game"}},
        {u"\n\rTop\nMiddle\r\rBottom\n", {u"Top", u"Middle", u"Bottom"}},
        {u"two words", {u"two words"}},
        {u"\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.text));
        // A new button for each case, because measures can outlive a caption, as the next test
        // shows. The last case has no lines and must measure 0 by 0.
        UITextButton button(u"t");
        button.SetText(c.text.c_str());
        EXPECT_EQ(button.GetLines(), c.lines);
        EXPECT_EQ(button.GetText(), nullptr) << "the caption is not the control's text";
        // The caption block is as wide as its widest line and as high as all its lines together.
        int widest = 0, total = 0;
        for (const std::u16string& line : c.lines) {
            widest = std::max(widest, Measure(line).cx);
            total += Measure(line).cy;
        }
        EXPECT_EQ(button.m_nMaxWidth, widest);
        EXPECT_EQ(button.m_nTotalHeight, total);
    }
}

TEST_F(UIButtonTest, AnEmptyCaptionRemovesTheLinesAndKeepsTheMeasures) {
    UITextButton button(u"t");
    button.SetText(u"Quit\nnow");
    const int widest = button.m_nMaxWidth;
    const int total = button.m_nTotalHeight;
    ASSERT_GT(widest, 0);
    button.SetText(u"");
    EXPECT_TRUE(button.GetLines().empty());
    // The measures still describe the removed caption, so they must not be used to tell whether a
    // button has one. Ask GetLines for that.
    EXPECT_EQ(button.m_nMaxWidth, widest);
    EXPECT_EQ(button.m_nTotalHeight, total);
    // Puts lines back first, so that the null text has something to remove.
    button.SetText(u"Quit\nnow");
    button.SetText(nullptr);
    EXPECT_TRUE(button.GetLines().empty());
}

TEST_F(UIButtonTest, CaptionsAreMeasuredInTheFontOfTheMomentAndKeptWhateverTheirLength) {
    UITextButton button(u"t");
    // Set before the text, because SetText takes the measures in the font selected at that time.
    button.SetFont(1);
    button.SetText(u"Big");
    EXPECT_EQ(button.m_nMaxWidth, Measure(u"Big", 1).cx);
    EXPECT_EQ(button.m_nTotalHeight, Measure(u"Big", 1).cy);
    // Guards the checks above: if both fonts gave the same width, they could not show which font
    // was used.
    ASSERT_NE(Measure(u"Big", 1).cx, Measure(u"Big", 0).cx);

    // A caption longer than any fixed buffer is kept whole.
    std::u16string longLine(700, u'x');
    longLine += u"\nend";
    button.SetText(longLine.c_str());
    ASSERT_EQ(button.GetLines().size(), 2u);
    EXPECT_EQ(button.GetLines()[0].size(), 700u);
    EXPECT_EQ(button.GetLines()[1], u"end");
}

TEST_F(UIButtonTest, ACaptionMadeFromTheButtonsOwnLineIsSafe) {
    UITextButton button(u"t");
    button.SetText(u"first\nsecond");
    // The argument points into the button's own list of lines. SetText must finish reading it
    // before it drops or changes that list, or it would read freed memory.
    button.SetText(button.GetLines()[1].c_str());
    ASSERT_EQ(button.GetLines().size(), 1u);
    EXPECT_EQ(button.GetLines()[0], u"second");
    // The tightest case: the only line is replaced by itself.
    button.SetText(button.GetLines()[0].c_str());
    EXPECT_EQ(button.GetLines(), std::vector<std::u16string>{u"second"});
}

TEST_F(UIButtonTest, TheTextColourFollowsTheMouseAlsoWhileDisabledAndTheFrameDoesNot) {
    auto* button = AddButton<LoggedTextButton>(u"tb", 50, 40);
    // The normal colour takes effect at once, since the mouse is not over the button. The hover
    // colour is only stored.
    button->SetTextColors(0xFF102030u, 0xFFFF8A00u);
    EXPECT_EQ(button->m_nTextColor, 0xFF102030u);
    EXPECT_EQ(button->m_nNormalColor, 0xFF102030u);
    EXPECT_EQ(button->m_nHoverColor, 0xFFFF8A00u);
    Move(160, 100);
    EXPECT_EQ(button->m_nTextColor, 0xFFFF8A00u);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameHover);
    EXPECT_EQ(button->m_Sounds, std::vector<int>{UIControl::kSoundHover});
    Move(300, 300);
    EXPECT_EQ(button->m_nTextColor, 0xFF102030u);

    button->SetEnabled(false);
    button->m_Sounds.clear();
    Move(160, 100);
    // Colour and frame are handled separately: the enter still changes the text colour, while the
    // frame stays disabled and no sound plays.
    EXPECT_EQ(button->m_nTextColor, 0xFFFF8A00u);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameDisabled);
    Move(300, 300);
    EXPECT_EQ(button->m_nTextColor, 0xFF102030u);
    EXPECT_EQ(button->GetFrame(), UIButton::kFrameDisabled);
    EXPECT_TRUE(button->m_Sounds.empty());
}

TEST_F(UIButtonTest, CaptionLinesAreCentredInTheButtonInTheTextColourWithTheDrawnAlpha) {
    const int wide = MakeImage("wide.png", 800, 60);  // frames of 200 by 60
    UITextButton button(u"tb");
    button.SetImage(wide);
    button.SetPosition(20, 30);
    button.SetText(u"Top\nLonger line");
    button.SetTextColors(0xFF123456u, 0xFFFFFFFFu);
    // Render subtracts this and its fade argument: 255 - 20 - 35 = 200, which is the C8 at the top
    // of the expected colours.
    button.m_nTransparency = 20;

    ClearDraws();
    button.Render(100, 50, 35);
    std::vector<Quad> quads = Quads();
    ASSERT_GT(quads.size(), 2u);
    // First the frame, then the glyphs in the text colour with alpha 255 - 20 - 35.
    EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{120, 80, 320, 140})) << uictl::RectText(quads[0].dest);
    // The picture is drawn with white, so its own colours stay unchanged and only the alpha
    // applies.
    EXPECT_EQ(quads[0].color, 0xC8FFFFFFu);
    // The map sorts by top edge, so its first entry is the upper line. This relies on all glyphs
    // of a line sharing one top.
    std::map<int, std::vector<Quad>> lines;  // glyph quads by their top
    for (std::size_t i = 1; i < quads.size(); ++i) {
        // The drawn alpha replaces the FF of the colour given to SetTextColors; red, green and
        // blue stay as they were.
        EXPECT_EQ(quads[i].color, 0xC8123456u);
        lines[quads[i].dest.top].push_back(quads[i]);
    }
    ASSERT_EQ(lines.size(), 2u);
    const TextSize top = Measure(u"Top");
    const TextSize longer = Measure(u"Longer line");
    // The button's y plus the page's y, then half of the height the two lines leave free in the 60
    // high frame. The second line follows directly below the first.
    const int firstTop = 30 + 50 + (60 - (top.cy + longer.cy)) / 2;
    EXPECT_EQ(lines.begin()->first, firstTop);
    EXPECT_EQ(std::next(lines.begin())->first, firstTop + top.cy);
    // Takes the smallest left edge, so the order in which glyphs are drawn does not matter.
    const auto leftmost = [](const std::vector<Quad>& line) {
        int left = 1 << 30;
        for (const Quad& q : line) left = std::min(left, q.dest.left);
        return left;
    };
    // Each line is centred by its own width, not by that of the widest line, so the short line
    // starts further right.
    EXPECT_EQ(leftmost(lines.begin()->second), 20 + 100 + (200 - top.cx) / 2);
    EXPECT_EQ(leftmost(std::next(lines.begin())->second), 20 + 100 + (200 - longer.cx) / 2);

    // A fade beyond the byte range draws alpha 0, never a wrapped-around value.
    ClearDraws();
    // 255 - 20 - 300 is -65. Cut down to a byte that would be 191, a clearly visible button, so
    // the value must be limited before it goes into the colour.
    button.Render(100, 50, 300);
    quads = Quads();
    ASSERT_GT(quads.size(), 1u);
    for (const Quad& q : quads) EXPECT_EQ(q.color >> 24, 0u);
}

}  // namespace
