// STUB: replaced by the screens' work.
#include "game/screens/HighScoreScreen.h"

HighScoreScreen::HighScoreScreen() = default;
void HighScoreScreen::Create() {}
void HighScoreScreen::Show(bool show) { GameScreen::Show(show); }
void HighScoreScreen::Update() {}
void HighScoreScreen::OnClick(const char16_t*, UIEventArgs*) {}
