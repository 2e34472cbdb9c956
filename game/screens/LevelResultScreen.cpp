// STUB: replaced by the screens' work.
#include "game/screens/LevelResultScreen.h"

LevelResultScreen::LevelResultScreen() = default;
void LevelResultScreen::Create() {}
void LevelResultScreen::Show(bool show) { GameScreen::Show(show); }
void LevelResultScreen::Update() {}
void LevelResultScreen::Refresh() {}
void LevelResultScreen::SetResult(bool won) { m_bPassed = won; }
void LevelResultScreen::OnOk(const char16_t*, UIEventArgs*) {}
