// STUB: replaced by the screens' work.
#include "game/screens/UIClock.h"

UIClock::UIClock(const char16_t* name) : UIControl(name) {}
UIClock::~UIClock() = default;
void UIClock::Render(int, int, int) {}
void UIClock::Update() {}
float UIClock::GetAngle() const { return 0.0f; }
