// Tests of the menu picture checks: a complete set of pictures of the laid
// out sizes passes, and so do the pictures the generator draws; a missing
// picture, a file that is no picture, a check box with four frames and
// thumbs as long as their tracks are each reported.
#include "tools/contentgen/PictureChecks.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/MenuPictures.h"
#include "tools/contentgen/SplashPictures.h"
#include "tools/contentgen/UiFiles.h"

namespace {

struct Picture {
    std::string file;
    int width;
    int height;
};

// The pictures the menus load, at the sizes their controls are laid out for.
std::vector<Picture> GoodSet() {
    std::vector<Picture> set = {
        {"Resource/UI/MainBk.pic", 1024, 768},     {"Resource/UI/black.pic", 1024, 768},
        {"Resource/UI/big_button.pic", 1024, 64},  {"Resource/UI/LeftArrow.pic", 176, 44},
        {"Resource/UI/RightArrow.pic", 176, 44},   {"Resource/UI/check.pic", 140, 28},
        {"Resource/UI/hbig_scrollbk.pic", 320, 24}, {"Resource/UI/hbig_scroll.pic", 28, 48},
        {"Resource/UI/hScrollArrow.pic", 96, 48},  {"Resource/UI/textbox.pic", 240, 36},
        {"Resource/UI/ListBox.pic", 280, 270},     {"Resource/UI/sml_scrollbk.pic", 24, 240},
        {"Resource/UI/sml_scroll.pic", 48, 32},    {"Resource/UI/ScrollArrow.pic", 96, 48},
        {"Resource/UI/PageBk.pic", 128, 128},      {"Resource/UI/button.pic", 576, 40},
    };
    for (std::string splash : contentgen::SplashPictures()) {
        std::replace(splash.begin(), splash.end(), '\\', '/');
        set.push_back({splash, 1024, 768});
    }
    return set;
}

void Write(const std::string& root, const Picture& p) {
    ASSERT_TRUE(contentgen::WriteContentFile(root, p.file, contentgen::EncodePng(contentgen::MakeRgbaImage(p.width, p.height))));
}

struct Fault {
    const char* name;
    Picture replacement;  // width 0: the file is removed; -1: not a picture
    const char* reported; // a word of the message
};

const Fault kFaults[] = {
    {"missing", {"Resource/UI/ListBox.pic", 0, 0}, "ListBox.pic is missing"},
    {"no picture", {"Resource/UI/textbox.pic", -1, 0}, "textbox.pic is missing or no picture"},
    {"four check frames", {"Resource/UI/check.pic", 112, 28}, "check.pic is 112 by 28"},
    {"long volume thumb", {"Resource/UI/hbig_scroll.pic", 320, 48}, "thumb is not shorter"},
    {"long list thumb", {"Resource/UI/sml_scroll.pic", 48, 240}, "thumb is not shorter"},
    {"small cover", {"Resource/UI/black.pic", 8, 8}, "black.pic is 8 by 8"},
};

TEST(PictureChecks, AGoodSetPasses) {
    bvtest::TempDir dir;
    for (const Picture& p : GoodSet()) Write(dir.path(), p);
    EXPECT_TRUE(contentgen::CheckMenuPictures(dir.path()).empty());
}

TEST(PictureChecks, TheDrawnPicturesPass) {
    bvtest::TempDir dir;
    ASSERT_TRUE(contentgen::WriteUiFiles(dir.path()));
    ASSERT_TRUE(contentgen::WriteMenuPictures(dir.path()));
    ASSERT_TRUE(contentgen::WriteSplashPictures(dir.path()));
    const std::vector<std::string> problems = contentgen::CheckMenuPictures(dir.path());
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST(PictureChecks, EachFaultIsReported) {
    for (const Fault& f : kFaults) {
        bvtest::TempDir dir;
        for (const Picture& p : GoodSet()) Write(dir.path(), p);
        if (f.replacement.width == 0) {
            std::filesystem::remove(dir.file(f.replacement.file));
        } else if (f.replacement.width < 0) {
            bvtest::WriteBytes(dir.file(f.replacement.file), {1, 2, 3});
        } else {
            Write(dir.path(), f.replacement);
        }
        const std::vector<std::string> problems = contentgen::CheckMenuPictures(dir.path());
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& m) { return m.find(f.reported) != std::string::npos; });
        EXPECT_TRUE(found) << f.name;
    }
}

}  // namespace
