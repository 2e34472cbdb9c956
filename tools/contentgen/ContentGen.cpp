// The demo content generator: writes the game's whole content set, in the
// game's own formats, into the folder given on its command line (the folder
// of the built programs).
#include <cstdio>
#include <exception>
#include <string>

#include "tools/contentgen/Campaign.h"
#include "tools/contentgen/CursorFiles.h"
#include "tools/contentgen/FontFiles.h"
#include "tools/contentgen/GlyphLists.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/LevelPictures.h"
#include "tools/contentgen/MenuPictures.h"
#include "tools/contentgen/MusicFiles.h"
#include "tools/contentgen/PictureChecks.h"
#include "tools/contentgen/ScreenPictures.h"
#include "tools/contentgen/ShopChecks.h"
#include "tools/contentgen/ShopFiles.h"
#include "tools/contentgen/SoundFiles.h"
#include "tools/contentgen/SplashPictures.h"
#include "tools/contentgen/SymbolBoards.h"
#include "tools/contentgen/TextChecks.h"
#include "tools/contentgen/Tutorial.h"
#include "tools/contentgen/UiFiles.h"

// Runs the content writers one after the other on a single output folder, then the checks, and
// turns the outcome into the exit code: 0 for success, 1 for a failure, 2 for a wrong argument
// count. All steps share one flag, which a failure clears and nothing sets again. The checks
// follow the writers because those given the folder judge the content set below it. Problems go to
// the error stream.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;
    try {
        // The call stands to the left of && so that it runs even when an earlier writer has
        // returned false. With the operands swapped, the first failure would skip every later
        // writer.
        ok = contentgen::WriteLanguageFiles(root) && ok;
        ok = contentgen::WriteGlyphLists(root) && ok;
        ok = contentgen::WriteFontFiles(root) && ok;
        ok = contentgen::WriteCursorFiles(root) && ok;
        ok = contentgen::WriteUiFiles(root) && ok;
        ok = contentgen::WriteMenuPictures(root) && ok;
        ok = contentgen::WriteSplashPictures(root) && ok;
        ok = contentgen::WriteSoundFiles(root) && ok;
        ok = contentgen::WriteMusicFiles(root) && ok;
        ok = contentgen::WriteShopFiles(root) && ok;
        ok = contentgen::WriteLevelPictures(root) && ok;
        ok = contentgen::campaign::WriteLevelFiles(root) && ok;
        ok = contentgen::tutorial::WriteTutorialFiles(root) && ok;
        ok = contentgen::boards::WriteBoardFiles(root) && ok;
        ok = contentgen::WriteScreenPictures(root) && ok;

        // What the files must satisfy for the game to show them well.
        for (const std::string& problem : contentgen::CheckMenuPictures(root)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            // A problem clears the flag but does not leave the loop, so one run lists them all and
            // still goes on to the next check.
            ok = false;
        }
        for (const std::string& problem : contentgen::CheckShopContent(root)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            ok = false;
        }
        for (const std::string& problem : contentgen::CheckLevelPictures(root)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            ok = false;
        }
        for (const std::string& problem : contentgen::campaign::CheckCampaign(root)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            ok = false;
        }
        // MeasureFonts renders the fonts anew instead of reading the written files, and fills the
        // widths that CheckTexts needs. When it fails there is nothing to measure the texts with,
        // so their check is skipped.
        contentgen::FontSet fonts;
        if (!contentgen::MeasureFonts(fonts)) {
            ok = false;
        } else {
            for (const std::string& problem : contentgen::CheckTexts(fonts)) {
                std::fprintf(stderr, "%s\n", problem.c_str());
                ok = false;
            }
        }
    } catch (const std::exception& e) {
        // Unlike a false return, an exception ends the whole sequence: the writers and checks
        // after it do not run, while files already written stay in the folder.
        std::fprintf(stderr, "%s\n", e.what());
        ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "content generation into %s failed\n", root.c_str());
        return 1;
    }
    return 0;
}
