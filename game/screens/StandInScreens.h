// The screens of the mini-game, the upgrade mode and the fairy notes hold
// their places here with the calls the level and the result page make of
// them; until they are built each shows the black stand-in page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/screens/StandInScreen.h"

class GameObject;

/// Screen 13: the symbol-board mini-game.
class MiniGameScreen : public StandInScreen {
public:
    MiniGameScreen();
    /// Keeps the board file to play.
    void LoadBoard(std::u16string_view file);
    const std::u16string& GetBoardFile() const { return m_BoardFile; }

private:
    std::u16string m_BoardFile;
};

/// Screen 17: a fairy note at the start of a level.
class FairyNoteScreen : public StandInScreen {
public:
    FairyNoteScreen();
    /// The note's text and picture (-1: none).
    void SetMessage(std::int32_t stringId, std::int32_t image);
    std::int32_t m_nStringId = 0;
    std::int32_t m_nImage = -1;
};
