// Test support for the game program's folder: the menu and splash pictures
// the content set does not hold yet, written as plain pictures of the sizes the menus
// expect, only where no such file exists.
#pragma once

#include <string>

#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace apptest {

/// Writes each missing menu picture into folder's Resource/UI.
inline void WriteMissingMenuPictures(const std::string& folder) {
    struct Pic {
        const char* name;
        int width;
        int height;
    };
    const Pic pictures[] = {
        {"black.pic", 8, 8},          {"PageBk.pic", 128, 128},     {"button.pic", 576, 40},
        {"big_button.pic", 1200, 70}, {"MainBk.pic", 1024, 768},    {"check.pic", 150, 30},
        {"LeftArrow.pic", 160, 40},   {"RightArrow.pic", 160, 40},  {"hbig_scrollbk.pic", 300, 20},
        {"hbig_scroll.pic", 40, 20},  {"hScrollArrow.pic", 64, 32}, {"textbox.pic", 240, 40},
        {"ListBox.pic", 280, 270},    {"sml_scrollbk.pic", 20, 240}, {"sml_scroll.pic", 40, 20},
        {"ScrollArrow.pic", 64, 32},
    };
    bvtest::MakeDirs(folder + "/Resource/UI");
    for (const Pic& p : pictures) {
        const std::string path = folder + "/Resource/UI/" + p.name;
        if (!bvtest::Exists(path)) bvtest::WriteSolidPng(path, p.width, p.height, 0xFF704050u);
    }
    // The splash pictures the language files name.
    bvtest::MakeDirs(folder + "/Resource/Splash");
    for (const char* name : {"Studio.pic", "Title.pic"}) {
        const std::string path = folder + "/Resource/Splash/" + name;
        if (!bvtest::Exists(path)) bvtest::WriteSolidPng(path, 1024, 768, 0xFF203040u);
    }
}

}  // namespace apptest
