// The game program's string resources: title, loading text, data-folder name
// and window class name.
#include "game/app/Resources.h"

#include "game/app/MainApp.h"
#include "platform/system/Resources.h"

namespace {

const platform::StringResource kStrings[] = {
    {IDS_TITLE, u"Brevana Vendaro"},
    {IDS_LOADING, u"The Game is Loading. Please Wait..."},
    {IDS_DATA_FOLDER, u"BrevanaVendaroJQX"},
    {IDS_WINDOW_CLASS, u"BREVANA_VENDARO"},
};

}  // namespace

void RegisterGameResources() { platform::SetStringResources(kStrings); }
