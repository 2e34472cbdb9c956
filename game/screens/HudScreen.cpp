// STUB: replaced by the screens' work.
#include "game/screens/HudScreen.h"

HudScreen::HudScreen() = default;
void HudScreen::Create() {}
void HudScreen::Refresh() {}
void HudScreen::SetBackground(int) {}
void HudScreen::SetClockMax(std::int32_t) {}
void HudScreen::SetClockValue(std::int32_t) {}
void HudScreen::OnPause(const char16_t*, UIEventArgs*) {}
