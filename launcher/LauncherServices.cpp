// The launcher's outside services, the platform's by default.
#include "launcher/LauncherServices.h"

#include "platform/system/Process.h"

namespace {

// Keeps one shared, replaceable table of platform functions, filled with the defaults on first use
// and refilled by the reset.
LauncherServices PlatformServices() {
    return LauncherServices{&platform::StartDetachedProcess, &platform::OpenDocument, &platform::MessageBox};
}

}  // namespace

LauncherServices& GetLauncherServices() {
    static LauncherServices services = PlatformServices();
    return services;
}

// Assigns in place, so references already handed out see the defaults again.
void ResetLauncherServices() { GetLauncherServices() = PlatformServices(); }
