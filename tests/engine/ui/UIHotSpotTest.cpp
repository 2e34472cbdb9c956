// Hot spots: invisible, silent, clicking with the mouse button whether
// enabled or not, never under the mouse while hidden, and reporting every
// character typed while they hold the page's focus; through the page's real
// dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UIPage.h"
#include "tests/engine/ui/UIControlsTestSupport.h"

using namespace platform;
using uictl::Fired;
using uictl::FiredTypes;
using uictl::SoundLogged;

namespace {

using LoggedHotSpot = SoundLogged<UIHotSpot>;

class UIHotSpotTest : public uictl::ControlsFixture {
protected:
    void SetUp() override {
        uictl::ControlsFixture::SetUp();
        m_page = ShowPage(u"page", Rect{0, 0, 1024, 768});
        auto spot = std::make_unique<LoggedHotSpot>(u"spot");
        spot->SetPosition(100, 100);
        spot->SetSize(200, 100);
        spot->SetSound(UIControl::kSoundPress, 3);  // as the factory sets it; never played
        uictl::ListenToAll(*spot);
        m_spot = m_page->AddControl(std::move(spot));
    }

    UIPage* m_page = nullptr;
    LoggedHotSpot* m_spot = nullptr;
};

TEST_F(UIHotSpotTest, ClicksCarryTheMouseButtonEvenWhileDisabled) {
    Click(150, 150);
    Send(WM_RBUTTONDOWN, 150, 150);
    Send(WM_RBUTTONUP, 150, 150);
    m_spot->SetEnabled(false);
    Click(299, 199);
    ASSERT_EQ(FiredTypes(), (std::vector<int>{EVENT_CLICK, EVENT_CLICK, EVENT_CLICK}));
    EXPECT_EQ(Fired()[0].args.mouseButton, UI_BUTTON_LEFT);
    EXPECT_EQ(Fired()[1].args.mouseButton, UI_BUTTON_RIGHT);
    EXPECT_EQ(Fired()[2].args.mouseButton, UI_BUTTON_LEFT);
    Fired().clear();
    Click(300, 150);  // the edge is outside
    EXPECT_TRUE(Fired().empty());
}

TEST_F(UIHotSpotTest, AHiddenHotSpotIsNeverUnderTheMouse) {
    m_spot->SetVisible(false);
    EXPECT_EQ(m_page->ControlAt(150, 150), nullptr);
    Click(150, 150);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(UIHotSpotTest, ReportsEveryTypedCharacterWhileItHasTheFocus) {
    ASSERT_EQ(m_page->m_lpFocus, m_spot);
    for (char16_t c : {u'a', u' ', char16_t(27), char16_t(13), u'\u00e9'}) Type(c);
    ASSERT_EQ(FiredTypes(), std::vector<int>(5, EVENT_CHAR));
    EXPECT_EQ(Fired()[0].args.character, u'a');
    EXPECT_EQ(Fired()[1].args.character, u' ');
    EXPECT_EQ(Fired()[2].args.character, 27);
    EXPECT_EQ(Fired()[4].args.character, u'\u00e9');
    EXPECT_EQ(Fired()[0].args.mouseButton, 0);

    // A press beside it takes the focus away: no more characters.
    Fired().clear();
    Click(600, 600);
    EXPECT_EQ(m_page->m_lpFocus, nullptr);
    Type(u'b');
    EXPECT_TRUE(Fired().empty());
}

TEST_F(UIHotSpotTest, PlaysNoSoundAndDrawsNothing) {
    Click(150, 150);      // press and release
    Click(600, 600);      // focus lost
    Click(150, 150);      // focus got
    Type(u'x');
    EXPECT_TRUE(m_spot->m_Sounds.empty());
    ClearDraws();
    m_manager->Render(0);
    EXPECT_TRUE(Device()->CallsNamed("DrawPrimitiveUP").empty());
}

}  // namespace
