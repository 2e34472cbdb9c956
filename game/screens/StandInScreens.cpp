// The stand-ins of screens 13, 14, 15 and 17.
#include "game/screens/StandInScreens.h"

#include "game/screens/GameMenu.h"

MiniGameScreen::MiniGameScreen() : StandInScreen(SCREEN_MINI_GAME) {}

void MiniGameScreen::LoadBoard(std::u16string_view file) { m_BoardFile.assign(file); }

FairyNoteScreen::FairyNoteScreen() : StandInScreen(SCREEN_FAIRY_NOTE) {}

void FairyNoteScreen::SetMessage(std::int32_t stringId, std::int32_t image) {
    m_nStringId = stringId;
    m_nImage = image;
}
