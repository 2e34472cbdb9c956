// SplashScreen: the picture sequence, its fades and its end.
#include "game/screens/SplashScreen.h"

#include "engine/core/CSingleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/ui/UIHotSpot.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "game/level/CommonSounds.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"

namespace {

// The change of the black cover per update, before ClampFrameStep. With a full step of 20, a fade
// from 0 to 255 takes 13 updates, the last one cut off at 255.
constexpr std::int32_t kFadeStep = 20;

}  // namespace

SplashScreen::SplashScreen() = default;

void SplashScreen::Create() {
    CreatePage(u"splash", -1, 0, 0, 0);
    // The result decides the starting state below: without a first picture the sequence goes
    // straight to lifting the black cover.
    const bool picture = ShowPicture(kFirstPictureText);
    m_lpBlack = AddPicture(u"black", LoadImage(u"Resource\\UI\\black.pic"), 0, 0);
    m_lpBlack->SetSize(1024, 768);
    m_lpHotSpot = AddHotSpot(u"ctrl", 0, 0, 1024, 768, -1);
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    // A mouse click and a typed character are handled alike. The hot spot is given the focus below
    // so that characters reach it.
    m_lpHotSpot->SetEventHandler(EVENT_CLICK, &SplashScreen::OnClick, self);
    m_lpHotSpot->SetEventHandler(EVENT_CHAR, &SplashScreen::OnClick, self);
    m_lpPage->SetFocus(m_lpHotSpot);
    // At 0 the black picture covers everything and at 255 it is fully clear, so a rising value
    // fades the picture in.
    m_nTransparency = 0;
    m_lpBlack->m_nTransparency = m_nTransparency;
    m_nState = picture ? kStateFadeIn : kStateUncover;
}

bool SplashScreen::ShowPicture(std::int32_t id) {
    const char16_t* name = FindText(id);
    // A missing text or an unaccepted path ends the sequence, so the number of pictures is set by
    // the string table. The background becomes -1, which Update checks before unloading.
    if (!name || !IsContentPath(name)) {
        m_lpPage->SetBackground(-1, false);
        return false;
    }
    m_lpPage->SetBackground(LoadImage(name), false);
    m_lpPage->SetSize(1024, 768);
    return true;
}

void SplashScreen::OnClick(const char16_t* /*name*/, UIEventArgs* args) {
    auto* splash = reinterpret_cast<SplashScreen*>(args->context);
    // Clicks during a fade are ignored; only the hold can be cut short, and the picture still
    // fades out in full.
    if (splash->m_nState == kStateHold) splash->m_nState = kStateFadeOut;
}

void SplashScreen::Update() {
    const std::int32_t step = ClampFrameStep(kFadeStep);
    switch (m_nState) {
        case kStateFadeIn:
            m_nTransparency += step;
            if (m_nTransparency >= 255) {
                m_nTransparency = 255;
                m_nState = kStateHold;
                // Started when the picture is fully visible, so the fade does not eat into the
                // hold time.
                m_HoldTimer.Reset();
            }
            break;
        case kStateHold:
            if (m_HoldTimer.Tick()) m_nState = kStateFadeOut;
            break;
        case kStateFadeOut:
            m_nTransparency -= step;
            if (m_nTransparency <= 0) {
                m_nTransparency = 0;
                m_nState = kStateNextPicture;
            }
            break;
        case kStateNextPicture:
            ++m_nPicture;
            // The old picture is released while the black cover is opaque, before the next one is
            // loaded.
            if (m_lpPage->m_nBackground >= 0) CSingleton::GetRenderer()->UnloadImage(m_lpPage->m_nBackground);
            m_nState = ShowPicture(kFirstPictureText + m_nPicture) ? kStateFadeIn : kStateUncover;
            break;
        // Entered with the cover at 0 and no background set, so this last fade clears the black
        // from what lies behind the page.
        case kStateUncover:
            m_nTransparency += step;
            if (m_nTransparency >= 255) {
                m_nTransparency = 255;
                m_nState = kStateDone;
            }
            break;
        case kStateDone:
            // The splash is hidden first, so it is out of the way while the name dialog runs.
            Show(false);
            // The new-profile page runs modally and returns once it is closed;
            // only then does the menu music start.
            if (PlayerProfiles::Instance()->GetCount() == 0)
                GameMenu::Instance()->GetScreen(SCREEN_NEW_PROFILE)->Show(true);
            CommonSounds::Instance()->PlayRandomMusic();
            break;
        default:
            break;
    }
    // The states change only the number; the cover takes it here once per update, whichever state
    // ran.
    m_lpBlack->m_nTransparency = m_nTransparency;
}
