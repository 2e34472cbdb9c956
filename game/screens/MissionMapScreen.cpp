// STUB: replaced by the screens' work.
#include "game/screens/MissionMapScreen.h"

MissionMapScreen::MissionMapScreen() = default;
void MissionMapScreen::Create() {}
void MissionMapScreen::Show(bool show) { GameScreen::Show(show); }
void MissionMapScreen::OnStart(const char16_t*, UIEventArgs*) {}
void MissionMapScreen::OnBack(const char16_t*, UIEventArgs*) {}
