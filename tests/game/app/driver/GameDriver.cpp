// The game program with a scripted player: the real application object and
// entry, and an idle hook that, after the game has run a few idle passes,
// presses the key named on the command line (default F4) through the
// platform's synthetic input. Prints what it did, then the entry's result.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/app/MainApp.h"
#include "platform/window/Window.h"

namespace {

CMainApp theApp;

struct Script {
    int idlePasses = 0;
    int pressAfter = 20;
    unsigned key = platform::VK_F4;
    bool pressed = false;
};

void OnIdle(void* context) {
    auto* script = static_cast<Script*>(context);
    if (script->pressed || ++script->idlePasses < script->pressAfter) return;
    script->pressed = true;
    platform::synthetic::Key(script->key, true);
    platform::synthetic::Key(script->key, false);
    std::printf("pressed %u after %d idle passes\n", script->key, script->idlePasses);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    static Script script;
    if (argc > 1) script.key = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 0));
    platform::synthetic::SetIdleHook(&OnIdle, &script);
    const int result = wWinMain(nullptr, nullptr, u"", 0);
    std::printf("entry returned %d, initialised %d\n", result, theApp.IsInitialised() ? 1 : 0);
    return result;
}
