// The stand-ins of screens 14 and 15.
#include "game/screens/StandInScreens.h"

#include "game/screens/GameMenu.h"

// Each constructor hands its screen number to the base class, which supplies the page and the way
// out.
FixtureUpgradeScreen::FixtureUpgradeScreen() : StandInScreen(SCREEN_FIXTURE_UPGRADE) {}

void FixtureUpgradeScreen::Open(GameObject* /*fixture*/) {}

UpgradeModeScreen::UpgradeModeScreen() : StandInScreen(SCREEN_UPGRADE_MODE) {}
