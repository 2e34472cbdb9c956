// The tutorial's stand-in: no pages, always ended.
#include "game/level/TutorialScript.h"

void TutorialScript::Load(std::u16string_view /*file*/) { m_bEnded = true; }

void TutorialScript::Update() {}

void TutorialScript::DrawPanels() {}

void TutorialScript::Clear() { m_bEnded = true; }
