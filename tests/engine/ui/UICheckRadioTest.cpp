// Check boxes and radio buttons: the five frames, the toggle on a press
// (either mouse button, through the page's real dispatch), the value-changed
// event and sounds, no click on release, the checked state set by the
// program, disabled boxes, the caption's place, and radio groups: ownership,
// exactly one checked member, a press on the checked member, and the group's
// life when its members go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UICheckBox.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIRadioButton.h"
#include "engine/ui/UIRadioGroup.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::Quad;
using uictl::SoundLogged;
using uitest::CatchException;

namespace {

using LoggedCheckBox = SoundLogged<UICheckBox>;
using LoggedRadio = SoundLogged<UIRadioButton>;

/// Whether the exception names the failed condition text.
bool Asserted(const std::unique_ptr<Exception>& e, const std::u16string& condition) {
    // The null checks come first because CatchException hands back null when nothing was thrown,
    // and an exception may carry no parameters. The condition is searched for with its quotation
    // marks, so a longer condition that merely contains the same words does not match.
    return e && e->GetParameters() && e->GetParameters()->Get() &&
           std::u16string(e->GetParameters()->Get()).find(u"\"" + condition + u"\"") != std::u16string::npos;
}

// Positions given to controls are relative to the page, while Move and Send take device points, so
// the page origin (100, 50) must be added. Move(130, 80) is page point (30, 30), 10 pixels inside
// a control placed at (20, 20).
class UICheckRadioTest : public uictl::ControlsFixture {
protected:
    /// A shown page at (100, 50), 600 by 400, and a five-frame 160 by 24 picture.
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        // Five frames side by side make each one 160 / 5 = 32 wide and 24 high, the size every
        // control using this picture takes.
        m_img = MakeImage("check.png", 160, 24);
        m_page = ShowPage(u"page", Rect{100, 50, 700, 450});
    }

    template <class T>
    T* Add(const std::u16string& name, int x, int y) {
        return AddListening<T>(m_page, name, m_img, x, y);
    }

    /// A press and release at the device point inside the control at page position (x, y).
    void ClickAt(int x, int y, bool right = false) {
        // The page origin plus 10 pixels lands inside a 32 by 24 frame: a control at (20, 60) is
        // hit at (130, 120).
        const int dx = 100 + x + 10, dy = 50 + y + 10;
        // No mouse move is sent before the press, so a hover frame seen after ClickAt comes from
        // handling the buttons alone.
        Send(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, dx, dy);
        Send(right ? WM_RBUTTONUP : WM_LBUTTONUP, dx, dy);
    }

    int m_img = -1;
    UIPage* m_page = nullptr;
};

TEST_F(UICheckRadioTest, FramesAreAFifthOfThePictureAndTheCheckedFlagPicksTheFirst) {
    UICheckBox box(u"cb");
    // The position is set before the image, so SetImage must keep left and top and derive the
    // rest: 4 + 32 = 36 and 6 + 24 = 30.
    box.SetPosition(4, 6);
    box.SetImage(m_img);
    EXPECT_EQ(box.m_nFrameWidth, 32);
    EXPECT_EQ(box.m_Rect.right, 36);
    EXPECT_EQ(box.m_Rect.bottom, 30);
    EXPECT_EQ(box.GetFrame(), UICheckBox::kFrameUnchecked);
    box.SetSize(300, 300);
    EXPECT_EQ(box.GetWidth(), 32) << "the size follows the image";

    UICheckBox checked(u"cb2");
    // The state is set while there is no picture yet. SetImage has to honour it and select the
    // second frame, source columns 32 to 64, instead of falling back to the unchecked one.
    checked.SetChecked(true);
    checked.SetImage(m_img);
    EXPECT_EQ(checked.GetFrame(), UICheckBox::kFrameChecked);
    EXPECT_EQ(checked.m_SrcRect.left, 32);
    EXPECT_EQ(checked.m_SrcRect.right, 64);
    EXPECT_EQ(checked.m_SrcRect.bottom, 24);

    // A check box refuses -1 as an image, unlike the plain UIControl, where -1 takes the picture
    // away.
    EXPECT_TRUE(Asserted(CatchException([&] { box.SetImage(-1); }), u"lpImgInfo != NULL"));
}

TEST_F(UICheckRadioTest, APressTogglesFiresValueChangedAndShowsTheHoverFrameWithEitherButton) {
    LoggedCheckBox* box = Add<LoggedCheckBox>(u"sound", 20, 20);
    // The box is not reset between the rounds. Two clicks bring it back to unchecked, so the right
    // button starts from the same state as the left one did.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        struct Expect {
            bool checked;
            int frame;
        };
        for (const Expect& e : {Expect{true, UICheckBox::kFrameCheckedHover},
                                Expect{false, UICheckBox::kFrameUncheckedHover}}) {
            // Both logs grow with each click, so they are emptied first to let the exact
            // comparisons below see one click only.
            Fired().clear();
            box->m_Sounds.clear();
            ClickAt(20, 20, right);
            EXPECT_EQ(box->IsChecked(), e.checked);
            EXPECT_EQ(box->GetFrame(), e.frame);
            // The press fires value changed; the release fires no click.
            ASSERT_EQ(FiredTypes(), std::vector<int>{EVENT_VALUE_CHANGED});
            // The event carries the state after the toggle: 1 for the first click, 0 for the
            // second.
            EXPECT_EQ(Fired()[0].args.value, e.checked ? 1 : 0);
            EXPECT_EQ(Fired()[0].name, u"sound");
            EXPECT_EQ(box->m_Sounds, std::vector<int>{UIControl::kSoundPress});
        }
    }
}

TEST_F(UICheckRadioTest, HoverAndLeaveShowTheFramesOfTheCheckedState) {
    LoggedCheckBox* box = Add<LoggedCheckBox>(u"cb", 20, 20);
    Move(130, 80);
    EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameUncheckedHover);
    // Device point (600, 400) is page point (500, 350), still on the page, so the leave comes from
    // moving off the control and not off the page.
    Move(600, 400);
    EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameUnchecked);
    // Changed while the mouse is elsewhere, so the next hover must choose its frame from the new
    // state, not from the one last shown.
    box->SetChecked(true);
    Move(130, 80);
    EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameCheckedHover);
    Move(600, 400);
    EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameChecked);
    // Two pairs and nothing between them: SetChecked in the middle adds no sound.
    EXPECT_EQ(box->m_Sounds, (std::vector<int>{UIControl::kSoundHover, UIControl::kSoundLeave,
                                               UIControl::kSoundHover, UIControl::kSoundLeave}));
}

TEST_F(UICheckRadioTest, CheckingByTheProgramFiresNothingAndPlaysNothing) {
    LoggedCheckBox* box = Add<LoggedCheckBox>(u"cb", 20, 20);
    // SetChecked changes state and frame but bypasses the event that a press fires, so a
    // value-changed handler may call it without setting itself off again.
    box->SetChecked(true);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameChecked);
    box->SetChecked(false);
    EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameUnchecked);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(box->m_Sounds.empty());
}

TEST_F(UICheckRadioTest, ADisabledBoxShowsFrameFourAndIgnoresTheMouse) {
    LoggedCheckBox* box = Add<LoggedCheckBox>(u"cb", 20, 20);
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        // The box is enabled at this point in both rounds, because each round ends by enabling it
        // again.
        box->SetChecked(checked);
        box->SetEnabled(false);
        // One frame serves both states, so the picture no longer tells whether the box is checked;
        // IsChecked is asked separately below.
        EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameDisabled);
        Fired().clear();
        box->m_Sounds.clear();
        Move(130, 80);
        ClickAt(20, 20);
        Move(600, 400);
        EXPECT_EQ(box->IsChecked(), checked);
        EXPECT_EQ(box->GetFrame(), UICheckBox::kFrameDisabled);
        EXPECT_TRUE(Fired().empty());
        EXPECT_TRUE(box->m_Sounds.empty());
        box->SetEnabled(true);
        // Enabling works the frame out afresh from the state kept while disabled.
        EXPECT_EQ(box->GetFrame(), checked ? UICheckBox::kFrameChecked : UICheckBox::kFrameUnchecked);
    }
}

TEST_F(UICheckRadioTest, TheCaptionHeightIsThatOfGHInTheFont) {
    UICheckBox box(u"cb");
    // Font 0 is what a control starts with, so 1 goes first to make both calls a real change; a
    // caption height left over from the previous font would show.
    for (int font : {1, 0}) {
        box.SetFont(font);
        EXPECT_EQ(box.m_nFont, font);
        EXPECT_EQ(box.m_nCaptionHeight, Measure(u"gH", font).cy);
    }
}

TEST_F(UICheckRadioTest, TheCaptionStandsRightOfTheBoxCentredInItsColourAsStored) {
    const int tall = MakeImage("tall.png", 200, 60);  // frames of 40 by 60
    UICheckBox box(u"cb");
    box.SetImage(tall);
    box.SetPosition(30, 20);
    box.SetFont(0);
    box.SetTextColor(0xFF00FF00u);
    box.SetText(u"Music");
    box.m_nTransparency = 100;

    ClearDraws();
    // Render gets the page origin and the fade. The box at (30, 20) lands at (130, 70), its 40 by
    // 60 frame ends at (170, 130), and its alpha is 255 - 100 - 50 = 105.
    box.Render(100, 50, 50);
    const std::vector<Quad> quads = Quads();
    ASSERT_GT(quads.size(), 1u);
    EXPECT_TRUE(uictl::SameRect(quads[0].dest, Rect{130, 70, 170, 130})) << uictl::RectText(quads[0].dest);
    EXPECT_EQ(quads[0].color >> 24, 105u);
    // The middle of the box is at 20 + 50 + 30 = 100, and half the height of "gH" is taken off: a
    // height of 16 would give 92. Using "gH" and not the caption itself keeps the line at the same
    // height whatever letters the text has.
    const int captionTop = 20 + 50 + 60 / 2 - Measure(u"gH").cy / 2;
    int left = 1 << 30;
    // Quad 0 is the box; the rest belong to the caption, and their smallest left edge is where the
    // text begins.
    for (std::size_t i = 1; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].color, 0xFF00FF00u) << "neither fade nor transparency changes the caption";
        EXPECT_EQ(quads[i].dest.top, captionTop);
        left = std::min(left, quads[i].dest.left);
    }
    // Control position 30 plus frame width 40 is 70, the page adds 100, and a gap of 5 follows:
    // 175, five pixels right of the box's edge at 170.
    EXPECT_EQ(left, 70 + 100 + 5);

    // Without a text only the box is drawn; a fade beyond the range draws alpha 0.
    UICheckBox bare(u"bare");
    bare.SetImage(tall);
    ClearDraws();
    // 255 - 400 is below zero and is held at 0 instead of wrapping round; the quad is still
    // issued, only invisible.
    bare.Render(0, 0, 400);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0].color >> 24, 0u);
}

// ---- radio buttons ----

TEST_F(UICheckRadioTest, TheFirstMemberOwnsTheGroupAndIsCheckedAndLaterOnesJoinUnchecked) {
    auto* group = new UIRadioGroup;  // owned by its first member from JoinGroup on
    LoggedRadio* a = Add<LoggedRadio>(u"a", 20, 20);
    LoggedRadio* b = Add<LoggedRadio>(u"b", 20, 60);
    // Joining order decides the roles: the first to join becomes owner and is checked at once, so
    // the group has a checked member from the start.
    a->JoinGroup(group);
    b->JoinGroup(group);
    EXPECT_EQ(group->m_lpOwner, a);
    EXPECT_EQ(group->m_Members, (std::vector<UIRadioButton*>{a, b}));
    EXPECT_TRUE(a->IsChecked());
    EXPECT_EQ(a->GetFrame(), UICheckBox::kFrameChecked);
    EXPECT_FALSE(b->IsChecked());
    EXPECT_EQ(b->GetFrame(), UICheckBox::kFrameUnchecked);
    EXPECT_TRUE(Fired().empty()) << "joining fires nothing";

    // A button already in a group may not join again, not even the same group, which would
    // otherwise list it twice.
    EXPECT_TRUE(Asserted(CatchException([&] { b->JoinGroup(group); }), u"m_lpRadioGroup == NULL"));
    LoggedRadio* c = Add<LoggedRadio>(u"c", 20, 100);
    EXPECT_TRUE(Asserted(CatchException([&] { c->JoinGroup(nullptr); }), u"thisGroup != NULL"));
    // The refused call leaves no link behind.
    EXPECT_EQ(c->m_lpRadioGroup, nullptr);
}

TEST_F(UICheckRadioTest, APressChecksOnlyThePressedMemberAndAPressOnTheCheckedOneKeepsIt) {
    auto* group = new UIRadioGroup;
    LoggedRadio* radios[3] = {Add<LoggedRadio>(u"r0", 20, 20), Add<LoggedRadio>(u"r1", 20, 60),
                              Add<LoggedRadio>(u"r2", 20, 100)};
    // After this loop r0 is the owner and the checked member.
    for (LoggedRadio* r : radios) r->JoinGroup(group);

    struct Step {
        int pressed;
        int checked;
    };
    // Press r2, then r2 again, then r0 with the right button, then r1.
    const Step steps[] = {{2, 2}, {2, 2}, {0, 0}, {1, 1}};
    // The mouse button alternates from step to step: r2 left, r2 right, r0 left, r1 right.
    bool right = false;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pressed);
        Fired().clear();
        radios[s.pressed]->m_Sounds.clear();
        ClickAt(20, 20 + 40 * s.pressed, right);
        right = !right;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(radios[i]->IsChecked(), i == s.checked) << i;
            // The pressed button is left out because it shows the hover frame. The others must be
            // back on a plain frame: r2 still had its hover frame when r0 is pressed, and no mouse
            // move was sent in between.
            if (i != s.pressed) {
                EXPECT_EQ(radios[i]->GetFrame(), i == s.checked ? UICheckBox::kFrameChecked
                                                                : UICheckBox::kFrameUnchecked)
                    << i;
            }
        }
        EXPECT_EQ(radios[s.pressed]->GetFrame(), UICheckBox::kFrameCheckedHover);
        // Value changed with value 1, on the pressed button only.
        ASSERT_EQ(Fired().size(), 1u);
        // Pressing r2 again fires once more with value 1, although nothing changed. The member
        // that loses its check fires nothing, so a listener must not wait for a 0.
        EXPECT_EQ(Fired()[0].name, std::u16string(radios[s.pressed]->GetName()));
        EXPECT_EQ(Fired()[0].type, EVENT_VALUE_CHANGED);
        EXPECT_EQ(Fired()[0].args.value, 1);
        // The press sound (then the focus sound when the press moved the focus).
        ASSERT_FALSE(radios[s.pressed]->m_Sounds.empty());
        EXPECT_EQ(radios[s.pressed]->m_Sounds.front(), UIControl::kSoundPress);
    }
}

TEST_F(UICheckRadioTest, UncheckingARadioButtonDoesNothingAndCheckingUnchecksTheOthers) {
    auto* group = new UIRadioGroup;
    LoggedRadio* a = Add<LoggedRadio>(u"a", 20, 20);
    LoggedRadio* b = Add<LoggedRadio>(u"b", 20, 60);
    a->JoinGroup(group);
    b->JoinGroup(group);
    // Ignored, because obeying it would leave the group with no checked member.
    a->SetChecked(false);
    EXPECT_TRUE(a->IsChecked());
    // The group does the exchange: checking b unchecks a and resets its frame, still without an
    // event.
    b->SetChecked(true);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_EQ(a->GetFrame(), UICheckBox::kFrameUnchecked);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(b->GetFrame(), UICheckBox::kFrameChecked);
    EXPECT_TRUE(Fired().empty());

    // A radio button in no group checks itself alone.
    UIRadioButton alone(u"alone");
    alone.SetImage(m_img);
    alone.SetChecked(true);
    EXPECT_TRUE(alone.IsChecked());
    // With no group there is nobody to uncheck, so the buttons of another group stay as they were.
    EXPECT_TRUE(b->IsChecked());
}

TEST_F(UICheckRadioTest, TheGroupGoesWithItsOwnerWhicheverMemberIsDestroyedFirst) {
    // Members destroyed before the owner leave the group; the owner deletes
    // it (the leak and address checkers watch both orders).
    {
        auto* group = new UIRadioGroup;
        auto owner = std::make_unique<UIRadioButton>(u"owner");
        auto member = std::make_unique<UIRadioButton>(u"member");
        owner->SetImage(m_img);
        member->SetImage(m_img);
        owner->JoinGroup(group);
        member->JoinGroup(group);
        // The dying member has to take itself off the group's list, or the next SetChecked would
        // walk over a dangling pointer.
        member.reset();
        EXPECT_EQ(group->m_Members, std::vector<UIRadioButton*>{owner.get()});
        owner->SetChecked(true);  // touches no destroyed member
        EXPECT_TRUE(owner->IsChecked());
    }
    {
        auto* group = new UIRadioGroup;
        auto owner = std::make_unique<UIRadioButton>(u"owner");
        auto member = std::make_unique<UIRadioButton>(u"member");
        owner->SetImage(m_img);
        member->SetImage(m_img);
        owner->JoinGroup(group);
        member->JoinGroup(group);
        // This deletes the group as well, so the local pointer must not be used from here on. The
        // owner has to clear the link of each remaining member, which then acts like a button in
        // no group.
        owner.reset();
        EXPECT_EQ(member->m_lpRadioGroup, nullptr) << "no link to the deleted group";
        member->SetChecked(true);
        EXPECT_TRUE(member->IsChecked());
    }
    // On a page the controls go last first, so the owner goes last.
    auto* group = new UIRadioGroup;
    // Here p0 joins first and owns the group. There is nothing to expect in the body, since the
    // destruction under test happens when the fixture takes the page down; the shared position
    // does not matter.
    for (const char16_t* name : {u"p0", u"p1", u"p2"}) Add<UIRadioButton>(name, 20, 20)->JoinGroup(group);
}

}  // namespace
