// UIMessageBox: the engine's modal message box, a 500 by 240 page in the
// middle of the screen with a wrapped text and up to two buttons (OK and
// Cancel, captions from the string table), run through the UI manager's
// modal loop.
#pragma once

#include <cstdint>

#include "engine/ui/UIEvent.h"
#include "engine/ui/UIScreen.h"

class UILabel;
class UIPage;
class UITextButton;

class UIMessageBox : public UIScreen {
public:
    /// The box's size in virtual pixels.
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 240;
    /// Modal results of the two buttons.
    static constexpr int kResultOk = 0;
    static constexpr int kResultCancel = 1;

    /// The screen's defaults with text colour 0xFFF0F0F0 and hover colour white.
    UIMessageBox();
    /// The page stays with the manager, free for the next box to use.
    ~UIMessageBox() override;

    /// Builds the box: the page "sld" on layer 2, centred, with the frame
    /// "bk", the label "text" and the OK and Cancel buttons (both named
    /// "but", captions strings 2 and 3), both shown. Pages are reused: a box
    /// takes over the page of a box that is gone (put back into this first
    /// state) and builds a page only when every box page is in use by a
    /// living box; a second Create only puts the box back into the first
    /// state. Neither adds a page or a control.
    void Create() override;

    /// The label's text (throws "msg != NULL" for null); the label lays it out again.
    void SetText(const char16_t* msg);
    /// Both captions (throws "okText != NULL" / "cancelText != NULL" for null).
    void SetButtonTexts(const char16_t* okText, const char16_t* cancelText);
    /// OK at its left place and Cancel at its right place, both visible.
    void ShowBothButtons();
    /// Only OK, in the middle.
    void ShowOkOnly();
    /// Only Cancel, in the middle.
    void ShowCancelOnly();
    /// Runs the box modally; true when it ended with OK (result 0), false for
    /// Cancel (1) or a refused or quit run (-1).
    bool DoModal();

    /// The OK button's click handler: ends the modal run with 0.
    static void OnOk(const char16_t* name, UIEventArgs* args);
    /// The Cancel button's click handler: ends the modal run with 1.
    static void OnCancel(const char16_t* name, UIEventArgs* args);

    // ---- fields, in the system's order ----

    UILabel* m_lpText = nullptr;
    UITextButton* m_lpOk = nullptr;
    UITextButton* m_lpCancel = nullptr;
    std::int32_t m_nOkX = 0;       ///< OK's x with both buttons shown (page-relative)
    std::int32_t m_nCancelX = 0;   ///< Cancel's x with both buttons shown
    std::int32_t m_nCenterX = 0;   ///< x of a button shown alone
    std::int32_t m_nButtonY = 0;   ///< y of the buttons

private:
    /// Builds the page and its controls (the first box while the manager lives).
    void Build();
    /// Takes over the page and controls a box that is gone built.
    void Adopt(UIPage* page, UILabel* text, UITextButton* ok, UITextButton* cancel);
    /// Puts a box built earlier back into the state Build leaves it in.
    void Reset();
    /// Places the page in the middle of the screen.
    void CentrePage();
    /// The button places from the button picture's frame width and height.
    void PlaceButtons(int frameWidth, int pictureHeight);
    /// Throws "m_lpText != NULL" unless the box was created and its page still lives.
    void RequireCreated() const;
};
