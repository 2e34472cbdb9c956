// The script runner and the aiming helpers of the scripted game programs.
#include "tests/game/app/driver/ScriptRunner.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIManager.h"
#include "game/app/MainApp.h"
#include "game/screens/GameMenu.h"
#include "game/screens/GameScreen.h"

namespace scripted {
namespace {

// Plays a script from inside the running game: Run installs the script's clock and an idle hook,
// and each idle pass then advances that clock and lets at most one step act. The Script object
// carries all progress between passes. The lookups go through the game's singletons and give null
// or false until those exist, so a step can poll them from the first pass on.
std::string g_FrameFolder = ".";

void OnIdle(void* context) {
    auto* script = static_cast<Script*>(context);
    const int pass = script->passes++;
    // With frameMs 0, passes 0, 1 and 2 advance 17, 17 and 16 ms, 50 ms per three frames. The
    // clock moves before any early return, so game time goes on after the last step.
    script->clock.Advance(static_cast<std::uint32_t>(script->frameMs > 0 ? script->frameMs : (pass % 3 == 2 ? 16 : 17)));
    if (script->next >= script->steps.size()) return;
    Step& step = script->steps[script->next];
    if (!step.ready()) {
        // With a patience of 1500, the 1501st unready pass in a row gives up.
        if (++script->waited > step.patience) {
            std::printf("stuck at %s; shown:", step.name);
            for (int i = 0; i < SCREEN_COUNT; ++i)
                if (ScreenOf(i) && ScreenOf(i)->m_bShown) std::printf(" %d", i);
            std::printf(", modal %s\n", Modal() ? "yes" : "no");
            std::fflush(stdout);
            // Moving past the last step keeps later idle passes from testing or acting again while
            // the quit message is handled.
            script->next = script->steps.size();
            platform::PostQuitMessage(0);
            return;
        }
        if (step.meanwhile) step.meanwhile();
        return;
    }
    std::printf("step %s after %d passes\n", step.name, script->passes);
    std::fflush(stdout);
    script->waited = 0;
    step.act();
    ++script->next;
}

}  // namespace

// The clock source and the hook both point into script, so it must outlive the entry call; both
// are cleared before returning.
int Run(Script& script) {
    platform::SetClockSource(&script.clock);
    platform::synthetic::SetIdleHook(&OnIdle, &script);
    const int result = wWinMain(nullptr, nullptr, u"", 0);
    platform::synthetic::SetIdleHook(nullptr, nullptr);
    platform::SetClockSource(nullptr);
    return result;
}

void ClickAt(const platform::Rect& r) {
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    // The move comes first because pages read the cursor position when they handle a button.
    platform::synthetic::MouseMove(x, y);
    platform::synthetic::MouseButton(1, true, x, y);
    platform::synthetic::MouseButton(1, false, x, y);
}

void Click(const UIControl* control) { ClickAt(control->GetDeviceRect()); }

void ClickVirtual(int x, int y) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    VirtualToDevicePoint(fx, fy);
    const int dx = static_cast<int>(fx);
    const int dy = static_cast<int>(fy);
    // A rectangle of no size has its middle at (dx, dy) itself.
    ClickAt(platform::Rect{dx, dy, dx, dy});
}

void PressKey(std::uint32_t key) {
    platform::synthetic::Key(key, true);
    platform::synthetic::Key(key, false);
}

GameScreen* ScreenOf(int index) { return GameMenu::Exists() ? GameMenu::Instance()->GetScreen(index) : nullptr; }

UIPage* Modal() { return UIManager::Exists() ? UIManager::Instance()->GetModalPage() : nullptr; }

// False while the transition screen does not exist, so conditions that test Quiet first do not
// reach a null screen.
bool Quiet() {
    GameScreen* t = ScreenOf(SCREEN_TRANSITION);
    return t && !t->m_bShown && !Modal();
}

void CopyAside(const std::string& from, const std::string& to) {
    std::error_code error;
    // The error_code overload reports a failed copy instead of throwing, so the script goes on.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    std::printf("copied %s to %s: %s\n", from.c_str(), to.c_str(), error ? error.message().c_str() : "ok");
}

void Check(const std::string& name, bool ok, const std::string& detail) {
    std::printf("check %s: %s%s%s\n", name.c_str(), ok ? "ok" : "FAILED", detail.empty() ? "" : " ", detail.c_str());
    std::fflush(stdout);
}

void SetFrameFolder(const std::string& folder) { g_FrameFolder = folder; }

bvtest::Pixels Frame(const std::string& name) {
    bvtest::Pixels pixels = bvtest::ReadBackBuffer(CSingleton::GetDevice()->GetD3DDevice());
    bvtest::SavePixelsPng(pixels, g_FrameFolder + "/" + name + ".png");
    return pixels;
}

std::string Hex(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

}  // namespace scripted
