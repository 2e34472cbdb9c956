// The screens of the upgrade mode hold their places here with the calls the
// level makes of them; until they are built each shows the black stand-in
// page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/screens/StandInScreen.h"

class GameObject;

/// Screen 14: the fixture upgrade dialog.
class FixtureUpgradeScreen : public StandInScreen {
public:
    FixtureUpgradeScreen();
    /// Opens the dialog for fixture; returns when it closes.
    void Open(GameObject* fixture);
};

/// Screen 15: the upgrade-mode overlay.
class UpgradeModeScreen : public StandInScreen {
public:
    UpgradeModeScreen();
};
