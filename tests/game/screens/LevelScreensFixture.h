// Test support for the level's screens: the texts they show and a level
// controller the test stands in any state (playing, a result state, a
// tutorial running) with its figures set by hand, without playing a level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIControl.h"
#include "engine/ui/UIPage.h"
#include "game/level/GameUI.h"
#include "tests/game/screens/ScreensFixture.h"

namespace screenstest {

/// The level controller with its state open to the test.
class TestLevel : public GameUI {
public:
    using GameUI::m_bMiniGameAllowed;
    using GameUI::m_bPaused;
    using GameUI::m_bTutorialRunning;
    using GameUI::m_nEarnings;
    using GameUI::m_nGoal;
    using GameUI::m_nSecondTarget;
    using GameUI::m_nState;
    using GameUI::m_Request;
};

class LevelScreensFixture : public ScreensFixture {
protected:
    std::string ExtraTexts() const override {
        return "29 \"Close\"\r\n39 \"Restart the day?\"\r\n74 \"Leave the day?\"\r\n75 \"Pause\"\r\n"
               "80 \"Main menu\"\r\n81 \"Options\"\r\n82 \"Resume\"\r\n83 \"Restart\"\r\n"
               "100 \"OK\"\r\n101 \"Passed!\"\r\n102 \"Failed\"\r\n103 \"Sold\"\r\n104 \"Customers\"\r\n"
               "105 \"Served\"\r\n106 \"Earnings\"\r\n107 \"Score\"\r\n108 \"Bonus\"\r\n109 \"Total\"\r\n"
               "110 \"Money\"\r\n121 \"Goal\"\r\n122 \"The goal was not reached.\"\r\n123 \"Expert!\"\r\n"
               "124 \"$%d\"\r\n125 \"%d per cent\"\r\n126 \"Back\"\r\n127 \"Start\"\r\n"
               "128 \"Money %d\"\r\n129 \"Goal %d\"\r\n130 \"Expert %d\"\r\n"
               "131 \"Name\"\r\n132 \"Level\"\r\n133 \"Score\"\r\n134 \"Best days\"\r\n";
    }
    void BeforeScreens() override { m_level = std::make_unique<TestLevel>(); }
    void TearDown() override {
        // The level goes while the screens and the manager still exist.
        m_level.reset();
        ScreensFixture::TearDown();
    }

    /// The text of a control ("" without one).
    static std::u16string Text(const UIControl* c) { return c && c->GetText() ? c->GetText() : u""; }
    /// A rectangle as left, top, right, bottom.
    static std::vector<int> Box(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
    /// Whether a control of page shows text.
    static bool PageShows(const UIPage* page, const std::u16string& text) {
        for (int i = 0; page && i < page->GetControlCount(); ++i)
            if (Text(page->GetControl(i)) == text) return true;
        return false;
    }
    /// The n-th control named "but" of page (the message box's OK is 0, Cancel 1).
    static UIControl* Button(const UIPage* page, int n) {
        int seen = 0;
        for (int i = 0; page && i < page->GetControlCount(); ++i) {
            UIControl* c = page->GetControl(i);
            if (std::u16string(c->GetName()) == u"but" && seen++ == n) return c;
        }
        return nullptr;
    }
    /// Frames until the transition has finished.
    void RunTransition() {
        GameScreen* transition = m_menu->GetScreen(SCREEN_TRANSITION);
        for (int i = 0; i < 200 && transition->m_bShown; ++i) Frames(1);
        ASSERT_FALSE(transition->m_bShown);
    }

    std::unique_ptr<TestLevel> m_level;
};

}  // namespace screenstest
