// GameScreen: the base of every page of the game, a UIScreen with the game's
// style defaults, a per-frame update and a refresh slot; and the helpers the
// screens share: the modal message box, the frame-step clamp, the handler that
// closes a dialog, centring a dialog page, and reading texts of the language
// file that may be missing.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/ui/UIEvent.h"
#include "engine/ui/UIScreen.h"

class UIPage;

class GameScreen : public UIScreen {
public:
    /// The game's style: white text and hover colour, font 0, pictures kept
    /// while hidden, edit-box margins 10 and 4.
    GameScreen();
    ~GameScreen() override;

    /// Called once per frame while the screen is shown; does nothing here.
    virtual void Update();
    /// Takes one integer and does nothing; nothing calls it.
    virtual void UnusedSlot4(std::int32_t value);
    /// Re-reads live values when game code asks; does nothing here.
    virtual void Refresh();
};

/// Runs the engine's message box modally with string-table text textId.
/// okText and cancelText caption the buttons (null: texts 2 and 3). Both flags
/// show both buttons, one flag only that button, neither leaves the box as
/// created. True when the box was closed with its first button.
bool ShowMessageBox(std::int32_t textId, bool showOk, bool showCancel, const char16_t* okText,
                    const char16_t* cancelText);

/// A per-frame step of step units at 60 frames per second scaled to the frame
/// time, truncated, and held within 1 to 3 × step.
std::int32_t ClampFrameStep(std::int32_t step);

/// Click handler that ends the running modal page with result 0.
void CloseDialogCallback(const char16_t* name, UIEventArgs* args);

/// Moves page to the middle of the renderer's screen: ((W - w) / 2, (H - h) / 2).
void CentrePage(UIPage* page);

/// The string-table text of id, or null when the language file lacks it.
const char16_t* FindText(std::int32_t id);

/// Whether name is usable as a content path taken from a text: not empty,
/// relative (no leading slash or backslash, no drive), and without a ".."
/// component.
bool IsContentPath(std::u16string_view name);
