// STUB: replaced by the screens' work.
#include "game/screens/PauseScreen.h"

PauseScreen::PauseScreen() = default;
void PauseScreen::Create() {}
void PauseScreen::OnButton(const char16_t*, UIEventArgs*) {}
