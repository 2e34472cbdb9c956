// FixtureUpgradeScreen: screen 14, the modal dialog of the upgrade mode that
// pages through the upgrades a fixture offers, with picture, name,
// description and price, and buys the one shown for the player's money. The
// bought fixture takes the old one's place in the shop.
#pragma once

#include <cstdint>

#include "game/screens/GameScreen.h"

class GameObject;
class InteractiveObject;
class UIButton;
class UILabel;
class UISprite;
class UITextButton;

class FixtureUpgradeScreen : public GameScreen {
public:
    FixtureUpgradeScreen();

    /// The page "sld" (500 × 450 on the note-pad picture, centred) with its
    /// buttons, labels, picture and arrows.
    void Create() override;

    /// Runs the dialog for fixture and returns when it closes. A fixture
    /// that is not an upgradable interactive object with at least one
    /// upgrade has nothing to show: no dialog then. The fixture is not kept
    /// once the dialog has closed.
    void Open(GameObject* fixture);
    /// Shows the fixture's upgrade of its current choice.
    void Refresh() override;
    /// The next upgrade (after the last: the first), then Refresh.
    void OnNext();
    /// The previous upgrade (before the first: the last), then Refresh.
    void OnPrevious();
    /// Buys the upgrade shown: the new fixture stands where the old one
    /// stood, its cost is paid from the profile's money, and the dialog ends
    /// with 0.
    void OnConfirm();

    /// The fixture being upgraded; set only while the dialog runs.
    InteractiveObject* GetFixture() const { return m_lpFixture; }

    UITextButton* m_lpCancel = nullptr;
    UITextButton* m_lpBuy = nullptr;
    UILabel* m_lpCaption = nullptr;
    UILabel* m_lpDescription = nullptr;
    UILabel* m_lpPrice = nullptr;
    UIButton* m_lpNext = nullptr;
    UIButton* m_lpPrevious = nullptr;
    UISprite* m_lpPicture = nullptr;

private:
    /// The upgrade the fixture's choice shows, the choice first brought back
    /// into range; null without a fixture or upgrades.
    GameObject* ShownUpgrade() const;

    InteractiveObject* m_lpFixture = nullptr;  ///< not owned
};
