// The profile saver of the kill test: saves the profiles through the game's
// own PlayerProfiles::Save in an endless loop, each save the content of the
// next counter (see SaveContent.h), until a signal ends it. Before each save
// it prints "B <counter>", after it "E <counter>", each line with one write
// to its standard output, so that the test that kills it knows the last
// complete save and the one under way.
//
//   bv-profile-saver <first counter>
//
// The data folder is the user's data folder of the environment
// (XDG_DATA_HOME), as for the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/core/DataFolders.h"
#include "engine/core/Exception.h"
#include "platform/system/Text.h"
#include "tests/game/level/saver/SaveContent.h"

namespace {

void Say(const char* what, std::int32_t counter) {
    const std::string line = std::string(what) + " " + std::to_string(counter) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bv-profile-saver <first counter>\n");
        return 2;
    }
    platform::SetStringResources(savecontent::kResources);
    InitDataFolders();
    PlayerProfiles profiles;
    try {
        for (std::int32_t counter = std::atoi(argv[1]);; ++counter) {
            savecontent::Fill(profiles, counter);
            Say("B", counter);
            profiles.Save();
            Say("E", counter);
        }
    } catch (Exception* e) {
        std::fprintf(stderr, "save failed: %s\n", platform::ToUtf8(e->GetDescription()).c_str());
        delete e;
        return 1;
    }
}
