// MissionMapScreen: screen 11, the map of the 45 missions with the player's
// figure on the current one; it starts that mission or goes back to the menu.
#pragma once

#include "game/screens/GameScreen.h"

class UILabel;
class UIPicture;
class UISprite;

class MissionMapScreen : public GameScreen {
public:
    static constexpr int kMissionCount = 45;

    MissionMapScreen();

    void Create() override;
    /// Showing lays out the markers and the figure from the mission file.
    void Show(bool show) override;

    /// The start label's click: the current mission through the black fade.
    static void OnStart(const char16_t* name, UIEventArgs* args);
    /// The back label's click: the main menu.
    static void OnBack(const char16_t* name, UIEventArgs* args);

    UILabel* m_lpStart = nullptr;
    UILabel* m_lpBack = nullptr;
    UISprite* m_lpPlayer = nullptr;
    UIPicture* m_lpMarkers[kMissionCount] = {};
    /// The markers' pictures: point1 (played or current), point2 (to come),
    /// point4 (missions 0, 15 and 30); -1 until the map is first shown.
    int m_nPointImages[3] = {-1, -1, -1};
};
