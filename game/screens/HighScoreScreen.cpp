// HighScoreScreen: the table page, its rows from the profiles' high scores,
// and the modal run that slides the page in and fades it out.
#include "game/screens/HighScoreScreen.h"

#include <string>

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"
#include "game/level/HighScoreEntry.h"
#include "game/level/PlayerProfiles.h"
#include "platform/system/Format.h"

namespace {

// The y the page starts its slide from: just below the screen.
constexpr int kBelowScreen = 768;

}  // namespace

// Shows the ten best scores as a blocking modal run driven by a small state machine. Create builds
// the labels and records the resting height, so it must precede Show. Show fills the rows, resets
// the animation and stays inside DoModal; meanwhile Update, called each frame while m_bShown is
// set, slides the page up. OnClick then starts the fade, and its end in Update closes the modal
// run, which lets Show return.
HighScoreScreen::HighScoreScreen() = default;

void HighScoreScreen::Create() {
    CreatePage(u"sld", -1, 0, 0, 0);
    m_lpPage->SetSize(500, 470);
    CentrePage(m_lpPage);
    // Taken right after centring, since Show later moves the page away from this height.
    m_nRestY = m_lpPage->m_Rect.top;
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);
    const StringTable* strings = GetStringTable();

    m_lpClose = AddTextButton(u"but", LoadImage(u"Resource\\UI\\button.pic"), strings->GetString(29), 167, 390, 0, -1);
    m_lpClose->SetEventHandler(EVENT_CLICK, &HighScoreScreen::OnClick, reinterpret_cast<std::uintptr_t>(this));
    m_lpClose->m_nDefaultKey = UIControl::kDefaultKeyEscape;

    m_nFont = 0;
    AddLabel(u"name", 60, 75, 200, strings->GetString(131), false);
    AddLabel(u"lvl", 270, 75, 200, strings->GetString(132), false);
    AddLabel(u"score", 370, 75, 200, strings->GetString(133), false);
    // The texts are placeholders that Show overwrites. Rows run from y 115 to 340, clear of the
    // button at 390.
    for (int i = 0; i < 10; ++i) {
        const int y = 115 + 25 * i;
        m_lpNames[i] = AddLabel(u"name", 60, y, 200, u"Name", false);
        m_lpLevels[i] = AddLabel(u"lvl", 280, y, 200, u"2", false);
        m_lpScores[i] = AddLabel(u"score", 370, y, 200, u"1000", false);
    }
    m_nFont = 1;
    AddLabel(u"score", 130, 30, 200, strings->GetString(134), false);
}

void HighScoreScreen::Show(bool show) {
    // The page never enters the page order: it only runs modally.
    m_bShown = show;
    if (!show) return;

    const PlayerProfiles* profiles = PlayerProfiles::Instance();
    for (int i = 0; i < 10; ++i) {
        HighScoreEntry entry;
        profiles->GetHighScore(i, &entry);
        // Forces an end to the name, so SetText cannot read past the buffer if the stored text
        // fills it.
        entry.m_szName[HighScoreEntry::kTextLength - 1] = 0;
        m_lpNames[i]->SetText(entry.m_szName);
        m_lpLevels[i]->SetText(platform::Format(u"%d", entry.m_nLevel).c_str());
        m_lpScores[i]->SetText(platform::Format(u"%d", entry.m_nScore).c_str());
    }
    m_lpPage->SetPosition(m_lpPage->m_Rect.left, kBelowScreen);
    // The last run left kDone and a fade of 255. Without this reset a second showing would stay
    // invisible and Update would never end it.
    m_nState = kSlidingIn;
    m_nFade = 0;
    m_lpPage->SetFadeAlpha(m_nFade);
    UIManager::Instance()->DoModal(m_lpPage);
}

void HighScoreScreen::Update() {
    const std::int32_t slide = ClampFrameStep(30);
    const std::int32_t fade = ClampFrameStep(10);
    switch (m_nState) {
        case kSlidingIn: {
            const int top = m_lpPage->m_Rect.top - slide;
            // Snaps to the resting height instead of overshooting. With a step of 30 and a rest at
            // 149, the page goes from 768 to 168 in 20 updates; the next would give 138 and is set
            // to 149.
            if (top <= m_nRestY) {
                m_lpPage->SetPosition(m_lpPage->m_Rect.left, m_nRestY);
                m_nState = kWaiting;
            } else {
                m_lpPage->SetPosition(m_lpPage->m_Rect.left, top);
            }
            break;
        }
        case kFadingOut:
            m_nFade += fade;
            // At a step of 10 the fade reaches 250 after 25 updates, and the 26th makes 260, held
            // at 255. Moving to kDone ensures EndModal is called once per run.
            if (m_nFade > 254) {
                m_nFade = 255;
                m_nState = kDone;
                UIManager::Instance()->EndModal(1);
            }
            break;
        default:
            break;
    }
    m_lpPage->SetFadeAlpha(m_nFade);
}

void HighScoreScreen::OnClick(const char16_t* /*name*/, UIEventArgs* args) {
    auto* self = reinterpret_cast<HighScoreScreen*>(args->context);
    // Clicks during the slide are ignored, and a second one during the fade changes nothing.
    if (self->m_nState == kWaiting) self->m_nState = kFadingOut;
}
