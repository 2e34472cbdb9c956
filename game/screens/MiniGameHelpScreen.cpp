// MiniGameHelpScreen: the help page's layout and its modal run.
#include "game/screens/MiniGameHelpScreen.h"

#include "engine/core/StringTable.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "engine/ui/UITextButton.h"

MiniGameHelpScreen::MiniGameHelpScreen() = default;

void MiniGameHelpScreen::Create() {
    CreatePage(u"option", -1, 0, 0, 0);
    // The size must be known before the page is centred.
    m_lpPage->SetSize(550, 660);
    CentrePage(m_lpPage);
    AddFrame(u"bk", LoadImage(u"Resource\\UI\\PageBk.pic"), 0, 0, 0, 0, 55, 55, true);
    const StringTable* strings = GetStringTable();

    m_lpClose = AddTextButton(u"but", LoadImage(u"Resource\\UI\\button.pic"), strings->GetString(100), 200, 600, 0, -1);
    // Escape acts as a click on the button. Its callback closes the dialog and so ends the modal
    // run that Show is waiting in.
    m_lpClose->m_nDefaultKey = UIControl::kDefaultKeyEscape;
    m_lpClose->SetEventHandler(EVENT_CLICK, &CloseDialogCallback, 0);

    // Labels and pictures share one table. A label uses width and text and has no file; a picture
    // uses file and leaves width and text at 0.
    struct Item {
        bool picture;
        int x;
        int y;
        int width;
        int text;             ///< a label's string id
        const char16_t* file; ///< a picture's file
    };
    const Item items[] = {
        {false, 50, 30, 500, 650, nullptr},  {true, 50, 70, 0, 0, u"Resource\\help1.pic"},
        {false, 200, 80, 310, 651, nullptr}, {true, 380, 180, 0, 0, u"Resource\\help2.pic"},
        {false, 50, 200, 320, 652, nullptr}, {true, 50, 330, 0, 0, u"Resource\\help3.pic"},
        {false, 200, 340, 310, 653, nullptr}, {true, 380, 440, 0, 0, u"Resource\\help4.pic"},
        {false, 50, 460, 320, 654, nullptr},
    };
    // The image is loaded only in the picture branch, since a label's file is null.
    for (const Item& item : items) {
        if (item.picture)
            AddPicture(u"pic", LoadImage(item.file), item.x, item.y);
        else
            AddLabel(u"lbl", item.x, item.y, item.width, strings->GetString(item.text), true);
    }
}

// The base class's Show is left out: DoModal runs the page itself. As the call blocks until the
// page closes, a caller must finish whatever should be visible behind it beforehand, as
// MiniGameScreen::Show does with its counters.
void MiniGameHelpScreen::Show(bool show) {
    if (!show) return;
    UIManager::Instance()->DoModal(m_lpPage);
}
