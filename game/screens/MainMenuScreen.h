// MainMenuScreen: screen 0, the page between games: play, high scores,
// options, credits and quit, a welcome line with the current profile's name
// and two links to the profile pages.
#pragma once

#include "game/screens/GameScreen.h"

class UILabel;
class UITextButton;

class MainMenuScreen : public GameScreen {
public:
    /// The hover colour of the buttons and the links.
    static constexpr std::uint32_t kHoverColor = 0xFFF994D8u;

    /// The game's style with the big font.
    MainMenuScreen();

    /// The page "main" on layer 0 over "Resource\UI\MainBk.pic" with its
    /// buttons, welcome line and links.
    void Create() override;
    /// Shows or hides the page; showing refreshes the welcome line.
    void Show(bool show) override;

    /// The welcome line: text 34 filled with the current profile's name ("..."
    /// without a profile), at most 511 characters, centred in the 300 pixels
    /// from x 40, at y 650.
    void UpdateWelcome();

    static void OnPlay(const char16_t* name, UIEventArgs* args);
    static void OnHighScores(const char16_t* name, UIEventArgs* args);
    static void OnOptions(const char16_t* name, UIEventArgs* args);
    static void OnCredits(const char16_t* name, UIEventArgs* args);
    static void OnQuit(const char16_t* name, UIEventArgs* args);
    static void OnNewProfile(const char16_t* name, UIEventArgs* args);
    static void OnSelectProfile(const char16_t* name, UIEventArgs* args);

    UITextButton* m_lpPlay = nullptr;
    UITextButton* m_lpHighScores = nullptr;
    UITextButton* m_lpOptions = nullptr;
    UITextButton* m_lpCredits = nullptr;
    UITextButton* m_lpQuit = nullptr;
    UILabel* m_lpWelcome = nullptr;
    UILabel* m_lpNewProfile = nullptr;
    UILabel* m_lpSelectProfile = nullptr;
};
