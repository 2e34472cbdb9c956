// FairyNoteScreen: the note page, its message, and the modal run that slides
// it in, fades the fairy in and fades the note out.
#include "game/screens/FairyNoteScreen.h"

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITextButton.h"

namespace {

/// The y the page starts its slide from: just below the screen.
constexpr int kBelowScreen = 768;
/// The point of the page the picture is centred on.
constexpr int kPictureCentreX = 240;
constexpr int kPictureCentreY = 280;

}  // namespace

FairyNoteScreen::FairyNoteScreen() = default;

void FairyNoteScreen::Create() {
    CreatePage(u"sld", LoadImage(u"Resource\\NotePadBk.pic"), 0, 0, 0);
    CentrePage(m_lpPage);
    // Taken after centring and before Show moves the page below the screen; the slide ends at this
    // height.
    m_nRestY = m_lpPage->m_Rect.top;

    m_lpText = AddLabel(u"lbl", 60, 50, 400, u"", true);
    m_lpPicture = AddPicture(u"img", -1, 100, 100);

    m_lpOk = AddTextButton(u"but", LoadImage(u"Resource\\UI\\button.pic"), GetStringTable()->GetString(146), 167, 440,
                           0, -1);
    // OnClick is static, so the screen itself travels as the context and is cast back there.
    m_lpOk->SetEventHandler(EVENT_CLICK, &FairyNoteScreen::OnClick, reinterpret_cast<std::uintptr_t>(this));
    m_lpOk->m_nDefaultKey = UIControl::kDefaultKeyEscape;

    m_lpFairy = AddSprite(u"fairy", -60, 0, u"Resource\\fairy.spt", u"default");
}

void FairyNoteScreen::SetMessage(std::int32_t stringId, std::int32_t image) {
    m_lpText->SetText(GetStringTable()->GetString(stringId));
    if (image < 0) {
        m_lpPicture->SetVisible(false);
        return;
    }
    m_lpPicture->SetImage(image);
    // Needs the new image set first, since its size decides the corner: a 100 by 60 picture goes
    // to 240 - 50 = 190 and 280 - 30 = 250.
    m_lpPicture->SetPosition(kPictureCentreX - m_lpPicture->GetWidth() / 2,
                             kPictureCentreY - m_lpPicture->GetHeight() / 2);
    m_lpPicture->SetVisible(true);
}

// Puts position, state and both fades back to their start before the modal run, so a second
// showing plays like the first. Hiding only records the flag; the run itself is ended by Update.
void FairyNoteScreen::Show(bool show) {
    // The page never enters the page order: it only runs modally.
    m_bShown = show;
    if (!show) return;
    m_lpPage->SetPosition(m_lpPage->m_Rect.left, kBelowScreen);
    m_nState = kSlidingIn;
    m_nFade = 0;
    m_lpPage->SetFadeAlpha(m_nFade);
    m_lpFairy->m_nTransparency = 255;
    UIManager::Instance()->DoModal(m_lpPage);
}

void FairyNoteScreen::Update() {
    switch (m_nState) {
        case kSlidingIn: {
            const int top = m_lpPage->m_Rect.top - ClampFrameStep(30);
            // A step that would pass the resting height lands on it exactly: from 110 with a step
            // of 30 and a rest of 100, top is 80 and the page stops at 100.
            if (top <= m_nRestY) {
                m_lpPage->SetPosition(m_lpPage->m_Rect.left, m_nRestY);
                m_nState = kShown;
            } else {
                m_lpPage->SetPosition(m_lpPage->m_Rect.left, top);
            }
            break;
        }
        case kShown:
            if (m_lpFairy->m_nTransparency > 0) {
                m_lpFairy->m_nTransparency -= ClampFrameStep(5);
                // A step can overshoot, as in 3 - 5 = -2, so the value is held at 0.
                if (m_lpFairy->m_nTransparency < 0) m_lpFairy->m_nTransparency = 0;
            }
            break;
        case kFadingOut:
            m_nFade += ClampFrameStep(10);
            if (m_nFade >= 255) {
                m_nFade = 255;
                // Leaving kFadingOut here means EndModal is called once per run, as later updates
                // fall to the default case.
                m_nState = kDone;
                UIManager::Instance()->EndModal(1);
            }
            break;
        default:
            break;
    }
    m_lpPage->SetFadeAlpha(m_nFade);
}

void FairyNoteScreen::OnClick(const char16_t* /*name*/, UIEventArgs* args) {
    auto* self = reinterpret_cast<FairyNoteScreen*>(args->context);
    // Clicks count only once the slide is over, though the fairy may still be fading in; a further
    // click during the fade-out changes nothing.
    if (self->m_nState == kShown) self->m_nState = kFadingOut;
}
