// ComicsScreen: the comic page's layout.
#include "game/screens/ComicsScreen.h"

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UIPicture.h"
#include "engine/ui/UITextButton.h"

// Create makes the page first, then puts a picture and a button on it and keeps pointers to both.
ComicsScreen::ComicsScreen() = default;

void ComicsScreen::Create() {
    CreatePage(u"page", -1, 0, 0, 0);
    m_lpPage->SetSize(1024, 768);
    m_lpPicture = AddPicture(u"comics", -1, 0, 0);
    m_lpContinue = AddTextButton(u"but", LoadImage(u"Resource\\UI\\button.pic"), GetStringTable()->GetString(146),
                                 440, 725, 0, -1);
    // Ties Escape to the button, the one control here that is given a key.
    m_lpContinue->m_nDefaultKey = UIControl::kDefaultKeyEscape;
}
