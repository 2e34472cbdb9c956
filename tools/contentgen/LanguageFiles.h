// The game's language files: numbered texts in English and Danish.
#pragma once

#include <span>
#include <string>

namespace contentgen {

/// One numbered text in both languages (UTF-8 here; UTF-16 in the files).
struct LanguageText {
    int id;
    const char* english;
    const char* danish;
};

/// The numbers of the credits lines: 850 up to the end marker (a text that
/// starts with '@'); the first text after them is the delete confirmation.
constexpr int kFirstCreditLine = 850;
constexpr int kDeleteConfirmText = 902;
/// The numbers of the splash pictures' names: 50 on, up to an empty text.
constexpr int kFirstSplashText = 50;
constexpr int kWelcomeText = 34;

/// Every text the program shows, in the files' order.
std::span<const LanguageText> LanguageTexts();

/// The file names the splash texts give (game paths, backslashes), in order.
std::span<const char* const> SplashPictures();

/// Writes "eng.lang" and "dan.lang" into root; false on failure.
bool WriteLanguageFiles(const std::string& root);

}  // namespace contentgen
