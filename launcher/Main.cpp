// The launcher program's entry: started like any desktop program, shown normally.
#include "launcher/LauncherWindow.h"

int main() { return wWinMain(nullptr, nullptr, u"", platform::SW_SHOWNORMAL); }
