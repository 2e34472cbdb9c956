// The program entry: the program's folder becomes the current directory, the
// application runs, and an exception that escapes it is written to the error
// log.
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "game/app/MainApp.h"
#include "game/app/Resources.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"

int wWinMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
             const char16_t* commandLine, int /*showCommand*/) {
    RegisterGameResources();
    platform::SetCurrentDirectory(platform::FolderOf(platform::GetProgramPath()));
    try {
        Singleton<CGameApp>::Instance()->Run(instance, previousInstance, commandLine);
    } catch (Exception* e) {
        WriteErrorLog(e);
        delete e;
        return 1;
    } catch (const std::exception& e) {
        const std::u16string description = platform::FromUtf8(e.what());
        const std::u16string source = TypeNameOf(typeid(e).name());
        Exception wrapped(description.c_str(), source.c_str(), nullptr, 0, nullptr);
        WriteErrorLog(&wrapped);
        return 1;
    }
    return 0;
}
