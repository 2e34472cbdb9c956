// OptionsScreen: screen 1, the modal dialog that edits the settings: display
// size, colour depth, image smoothing, the verbose flag and the sound and
// music volumes. Size and depth take effect at the next start, which the
// restart note says; accepting stores everything, back discards it.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class UICheckBox;
class UILabel;
class UIRadioButton;
class UIScrollBar;
class UITextButton;
class UIButton;

class OptionsScreen : public GameScreen {
public:
    /// The game's style; pictures released while hidden.
    OptionsScreen();

    /// The page "option" on layer 0, 530 by 500, centred, with its frame and
    /// controls; then the stored settings are loaded into the controls and
    /// the volumes and the filtering applied.
    void Create() override;
    /// Hides the restart note; showing loads the controls from the settings
    /// and runs the dialog modally until it is accepted or left.
    void Show(bool show) override;

    /// The controls from the settings.
    void LoadControls();
    /// Shows the restart note exactly when the chosen size or depth differs
    /// from the stored one.
    void UpdateRestartNote();
    /// The controls into the settings, which are then saved.
    void StoreOptions();

    static void OnResolutionToggle(const char16_t* name, UIEventArgs* args);
    static void OnDepthChanged(const char16_t* name, UIEventArgs* args);
    static void OnAccept(const char16_t* name, UIEventArgs* args);
    static void OnBack(const char16_t* name, UIEventArgs* args);

    UITextButton* m_lpAccept = nullptr;
    UITextButton* m_lpBack = nullptr;
    UIScrollBar* m_lpSoundVolume = nullptr;
    UIScrollBar* m_lpMusicVolume = nullptr;
    UILabel* m_lpResolution = nullptr;
    UIButton* m_lpLeftArrow = nullptr;
    UIButton* m_lpRightArrow = nullptr;
    UIRadioButton* m_lp32Bits = nullptr;
    UIRadioButton* m_lp16Bits = nullptr;
    UICheckBox* m_lpSmooth = nullptr;
    UICheckBox* m_lpVerbose = nullptr;
    UILabel* m_lpRestartNote = nullptr;
    std::int32_t m_nChosenWidth = 1024;

private:
    /// The stored volumes to the effects and the music, and the filtering.
    static void ApplySettings();
};
