// The game program played by a script on the virtual clock: the steps of a
// script, each waiting for its moment and then acting through the platform's
// synthetic mouse and keys as a player would; and the helpers the scripts
// share to aim (screens, controls, the modal page, shop objects).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "tests/support/GfxTestSupport.h"

class GameObject;
class GameScreen;
class UIControl;
class UIPage;

namespace scripted {

struct Step {
    Step(const char* stepName, std::function<bool()> isReady, std::function<void()> action, int waitPasses = 1500,
         std::function<void()> during = {})
        : name(stepName),
          ready(std::move(isReady)),
          act(std::move(action)),
          patience(waitPasses),
          meanwhile(std::move(during)) {}

    const char* name;
    /// Whether the step may act now; asked once per idle pass.
    std::function<bool()> ready;
    /// What the step does, once ready.
    std::function<void()> act;
    /// Idle passes the step may wait before the script gives up.
    int patience = 1500;
    /// Asked on every idle pass while the step waits (a player's running
    /// play between two script steps); may be empty.
    std::function<void()> meanwhile;
};

struct Script {
    platform::ManualClock clock{1000};
    /// The clock's step per idle pass; 0 alternates 17, 17 and 16 ms (60 a second).
    int frameMs = 0;
    std::vector<Step> steps;
    std::size_t next = 0;
    int passes = 0;
    int waited = 0;
};

/// Runs the game's entry with the script driving it from the idle hook; a
/// step that waits past its patience prints "stuck at <name>" with the shown
/// screens and quits. Returns the entry's result.
int Run(Script& script);

/// A left click at the middle of a device rectangle.
void ClickAt(const platform::Rect& r);
/// A left click at the middle of a control.
void Click(const UIControl* control);
/// A left click at a point of the 1024 by 768 virtual screen.
void ClickVirtual(int x, int y);
/// A key pressed and released.
void PressKey(std::uint32_t key);

GameScreen* ScreenOf(int index);
template <class T>
T* As(int index) {
    return static_cast<T*>(ScreenOf(index));
}
/// The modal page up, or null.
UIPage* Modal();
/// No fade running and no modal page up.
bool Quiet();
/// Copies a file aside and says so.
void CopyAside(const std::string& from, const std::string& to);

/// Prints "check <name>: ok" or "check <name>: FAILED", then the detail.
void Check(const std::string& name, bool ok, const std::string& detail = "");
/// The folder the frames are saved in ("." until set).
void SetFrameFolder(const std::string& folder);
/// The frame last drawn, in virtual-screen pixels when the back buffer has
/// the virtual screen's size (a first run's settings make it so); saved as
/// <folder>/<name>.png.
bvtest::Pixels Frame(const std::string& name);
/// A colour as eight hexadecimal digits.
std::string Hex(std::uint32_t argb);

}  // namespace scripted
