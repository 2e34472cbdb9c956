// OptionsScreen: the dialog's controls, loading and storing the settings.
#include "game/screens/OptionsScreen.h"

#include "engine/core/CSingleton.h"
#include "engine/core/StringTable.h"
#include "engine/core/SystemOptions.h"
#include "engine/graphics/CRenderer.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICheckBox.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIRadioButton.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UITextButton.h"

namespace {

// The sound category that the effects volume is set for; the music volume goes to MusicPlayer
// instead.
constexpr int kEffectsCategory = 2;

OptionsScreen* Self(const UIEventArgs* args) { return reinterpret_cast<OptionsScreen*>(args->context); }

}  // namespace

OptionsScreen::OptionsScreen() { m_bKeepImages = false; }

void OptionsScreen::Create() {
    CreatePage(u"option", -1, 0, 0, 0);
    m_lpPage->SetSize(530, 500);
    CentrePage(m_lpPage);
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);
    const StringTable* strings = GetStringTable();
    const auto self = reinterpret_cast<std::uintptr_t>(this);

    m_nFont = 1;
    AddLabel(u"graphic", 160, 35, 500, strings->GetString(26), false);
    m_nFont = 0;
    AddLabel(u"resolution", 40, 95, 200, strings->GetString(7), false);
    m_lpLeftArrow = AddButton(u"ps", LoadImage(u"Resource\\UI\\LeftArrow.pic"), 250, 82, -1, -1);
    m_lpRightArrow = AddButton(u"rs", LoadImage(u"Resource\\UI\\RightArrow.pic"), 445, 82, -1, -1);
    // Both arrows share one handler, because with only two sizes a step to either side is the same
    // toggle.
    for (UIButton* arrow : {m_lpLeftArrow, m_lpRightArrow})
        arrow->SetEventHandler(EVENT_CLICK, &OptionsScreen::OnResolutionToggle, self);
    m_lpResolution = AddLabel(u"res", 315, 95, 200, strings->GetString(13), false);
    AddLabel(u"lbl", 40, 140, 300, strings->GetString(6), false);
    const int check = LoadImage(u"Resource\\UI\\check.pic");
    m_lp32Bits = AddRadioButton(u"bd", check, 220, 135, strings->GetString(10), true, -1);
    m_lp16Bits = AddRadioButton(u"bd", check, 350, 135, strings->GetString(9), false, -1);
    // Both depth buttons report to one handler, which looks at the state of both and so need not
    // know which of them changed.
    for (UIRadioButton* depth : {m_lp32Bits, m_lp16Bits})
        depth->SetEventHandler(EVENT_VALUE_CHANGED, &OptionsScreen::OnDepthChanged, self);
    m_lpSmooth = AddCheckBox(u"smooth", check, 75, 185, strings->GetString(8), -1);
    m_lpVerbose = AddCheckBox(u"vm", check, 305, 185, strings->GetString(25), -1);

    const int track = LoadImage(u"Resource\\UI\\hbig_scrollbk.pic");
    const int thumb = LoadImage(u"Resource\\UI\\hbig_scroll.pic");
    const int arrows = LoadImage(u"Resource\\UI\\hScrollArrow.pic");
    AddLabel(u"lbl1", 40, 240, 200, strings->GetString(23), false);
    // The bar runs from 0 to 100, the same range as the stored volume. It has no event handler, so
    // moving it changes no sound until the dialog is accepted.
    m_lpSoundVolume = AddScrollBar(u"sound", track, thumb, arrows, 70, 270, 0, 100, 1, false);
    AddLabel(u"lbl1", 40, 315, 200, strings->GetString(24), false);
    m_lpMusicVolume = AddScrollBar(u"sound", track, thumb, arrows, 70, 345, 0, 100, 1, false);

    const int button = LoadImage(u"Resource\\UI\\button.pic");
    m_lpAccept = AddTextButton(u"accept", button, strings->GetString(2), 60, 415, 0, -1);
    m_lpAccept->SetEventHandler(EVENT_CLICK, &OptionsScreen::OnAccept, self);
    m_lpBack = AddTextButton(u"back", button, strings->GetString(3), 285, 415, 0, -1);
    m_lpBack->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    m_lpBack->SetEventHandler(EVENT_CLICK, &OptionsScreen::OnBack, self);
    m_lpRestartNote = AddLabel(u"msg", 30, 388, 420, strings->GetString(14), false);
    m_lpRestartNote->SetVisible(false);

    // The stored volumes and filtering are put to use as soon as the screen is created, without
    // the dialog ever being opened. ApplySettings reads SystemOptions and not the controls.
    LoadControls();
    ApplySettings();
}

void OptionsScreen::Show(bool show) {
    // Done before the early return, so hiding clears the note as well as showing.
    m_lpRestartNote->SetVisible(false);
    if (!show) return;
    // Reloading at every opening drops the edits of an earlier run that was left with Back.
    LoadControls();
    UIManager::Instance()->DoModal(m_lpPage);
}

void OptionsScreen::LoadControls() {
    const SystemOptions* options = SystemOptions::Instance();
    // Scroll moves by an amount rather than to a position, so the bar is first pushed back by its
    // whole range, to 0, and then forward by the stored volume. For a bar at 70 and a stored 40,
    // the first call stops at 0 and the second reaches 40. Without the first call the volumes
    // would add up from one opening to the next.
    m_lpSoundVolume->Scroll(-100);
    m_lpSoundVolume->Scroll(options->m_nSoundVolumn);
    m_lpMusicVolume->Scroll(-100);
    m_lpMusicVolume->Scroll(options->m_nMusicVolumn);
    // Set before the depth buttons are touched, so that a change event raised by SetChecked would
    // compare the stored width and not an old choice.
    m_nChosenWidth = options->m_nScrWidth;
    // Text 13 stands for the 1024 size and text 12 for any other width. A stored width of 1280
    // would show text 12, and accepting it would store 800 by 600.
    m_lpResolution->SetText(GetStringTable()->GetString(m_nChosenWidth == 1024 ? 13 : 12));
    // Any stored depth other than 32 selects the 16-bit button.
    if (options->m_nBitDepth == 32)
        m_lp32Bits->SetChecked(true);
    else
        m_lp16Bits->SetChecked(true);
    m_lpSmooth->SetChecked(options->m_bSmoothImage);
    m_lpVerbose->SetChecked(options->m_bVerbose);
}

void OptionsScreen::UpdateRestartNote() {
    const SystemOptions* options = SystemOptions::Instance();
    // The comparison is with the stored options, which stay as they were until Accept, so undoing
    // a choice also hides the note: going from 1024 to 800 shows it, going back to 1024 removes
    // it.
    const bool changed = m_nChosenWidth != options->m_nScrWidth ||
                         (m_lp32Bits->IsChecked() && options->m_nBitDepth == 16) ||
                         (m_lp16Bits->IsChecked() && options->m_nBitDepth == 32);
    m_lpRestartNote->SetVisible(changed);
}

void OptionsScreen::StoreOptions() {
    SystemOptions* options = SystemOptions::Instance();
    // Width and height both follow from this one flag, so the stored pair is either 1024 by 768 or
    // 800 by 600 and never a mixture.
    const bool large = m_nChosenWidth == 1024;
    options->m_nScrWidth = large ? 1024 : 800;
    options->m_nScrHeight = large ? 768 : 600;
    options->m_nBitDepth = m_lp32Bits->IsChecked() ? 32 : 16;
    options->m_bSmoothImage = m_lpSmooth->IsChecked();
    options->m_bVerbose = m_lpVerbose->IsChecked();
    options->m_nSoundVolumn = m_lpSoundVolume->GetPos();
    options->m_nMusicVolumn = m_lpMusicVolume->GetPos();
    // Saved last, once every field holds its new value.
    options->Save();
}

void OptionsScreen::ApplySettings() {
    const SystemOptions* options = SystemOptions::Instance();
    SoundManager::Instance()->SetVolume(options->m_nSoundVolumn, kEffectsCategory);
    MusicPlayer::Instance()->SetVolume(options->m_nMusicVolumn);
    // The option asks for smoothing while the renderer takes the opposite, point filtering, hence
    // the negation.
    CSingleton::GetRenderer()->SetPointFiltering(!options->m_bSmoothImage);
}

void OptionsScreen::OnResolutionToggle(const char16_t* /*name*/, UIEventArgs* args) {
    OptionsScreen* screen = Self(args);
    // Only exactly 1024 goes to 800; any other width goes to 1024, so an unusual stored width is
    // left behind at the first press.
    const bool toSmall = screen->m_nChosenWidth == 1024;
    screen->m_nChosenWidth = toSmall ? 800 : 1024;
    screen->m_lpResolution->SetText(GetStringTable()->GetString(toSmall ? 12 : 13));
    screen->UpdateRestartNote();
}

void OptionsScreen::OnDepthChanged(const char16_t* /*name*/, UIEventArgs* args) { Self(args)->UpdateRestartNote(); }

void OptionsScreen::OnAccept(const char16_t* /*name*/, UIEventArgs* args) {
    // The controls must be stored first, because ApplySettings takes its values from
    // SystemOptions; the other way round the old volumes and filtering would be applied again.
    // Size and depth are only stored here.
    Self(args)->StoreOptions();
    ApplySettings();
    UIManager::Instance()->EndModal(0);
}

// There is nothing to undo: the edits live only in the controls and m_nChosenWidth until
// StoreOptions runs, and the next Show loads them afresh.
void OptionsScreen::OnBack(const char16_t* /*name*/, UIEventArgs* /*args*/) { UIManager::Instance()->EndModal(-1); }
