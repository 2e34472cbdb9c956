// HelpScreen: its empty page.
#include "game/screens/HelpScreen.h"

void HelpScreen::Create() { CreatePage(u"help", -1, 0, 0, 0); }
