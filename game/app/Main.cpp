// The game program: its one application object and its entry.
#include "game/app/MainApp.h"

namespace {

CMainApp theApp;

}  // namespace

int main() { return wWinMain(nullptr, nullptr, u"", 0); }
