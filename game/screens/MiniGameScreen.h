// MiniGameScreen: screen 13, the symbol-board mini-game between levels. The
// board control with nine item pictures beside it, each with the count the
// profile owns; the player picks an item, which follows the mouse, and
// clicks a board cell to place it. A placement that captures spends one
// item; a solved board gives the profile the board's garment design, counts
// the board as won, saves and leads to the mission map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/screens/GameScreen.h"

class UILabel;
class UIPicture;
class UITextButton;
class UIMiniGameBoard;

class MiniGameScreen : public GameScreen {
public:
    /// The number of item kinds the player places (kinds 1 to 9 of the profile).
    static constexpr int kItemCount = 9;
    /// Capacity, in characters, of the kept board file path (terminating 0 included).
    static constexpr std::size_t kPathLength = 512;

    MiniGameScreen();

    void Create() override;
    /// Shows or hides the page. Showing drops a held item, clears the
    /// profile's help flag (saving the profiles) the first time, refreshes
    /// the counters, and in that first case runs the help page.
    void Show(bool show) override;
    /// Keeps the held item centred on the cursor (off the screen while a
    /// modal page is up).
    void Update() override;
    /// Shows the counter and picture of every item kind the profile owns,
    /// hides the others.
    void Refresh() override;

    /// Keeps file, loads it into the board control and shows the board's
    /// title, number and reward picture.
    void LoadBoard(std::u16string_view file);
    /// The board file kept by the last LoadBoard.
    std::u16string GetBoardFile() const { return m_szBoardFile; }

    /// Click handler of an item picture (context: its ItemSlot).
    static void OnSelectItem(const char16_t* name, UIEventArgs* args);
    /// Click handler of the board control: places the held item.
    static void OnBoardClick(const char16_t* name, UIEventArgs* args);
    /// The help button: the help page.
    static void OnHelp(const char16_t* name, UIEventArgs* args);
    /// The restart button: after a confirmation, the saved profiles and the
    /// board as first loaded come back.
    static void OnRestart(const char16_t* name, UIEventArgs* args);
    /// The leave button: to the mission map.
    static void OnLeave(const char16_t* name, UIEventArgs* args);

    /// What an item picture's click hands its handler: the screen and the item.
    struct ItemSlot {
        MiniGameScreen* lpScreen = nullptr;
        std::int32_t nItem = 0;  ///< 0 to 8 for items 1 to 9
    };

    UIMiniGameBoard* m_lpGameCtrl = nullptr;
    UIPicture* m_lpItems[kItemCount] = {};
    UILabel* m_lpCounts[kItemCount] = {};
    UIPicture* m_lpHeldItem = nullptr;
    UITextButton* m_lpHelp = nullptr;
    UITextButton* m_lpLeave = nullptr;
    UITextButton* m_lpRestart = nullptr;
    UILabel* m_lpTitle = nullptr;
    UILabel* m_lpNumber = nullptr;
    UIPicture* m_lpReward = nullptr;
    std::int32_t m_nPickedItem = 0;
    char16_t m_szBoardFile[kPathLength] = {};

private:
    ItemSlot m_ItemSlots[kItemCount];
};
