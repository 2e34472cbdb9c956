// The game's language files: UTF-16LE with a byte-order mark, one entry per
// line: the number, a space, and the text in double quotes (texts hold no
// double quote).
#include "tools/contentgen/LanguageFiles.h"

#include <string>

#include "tools/contentgen/ContentWriter.h"

namespace contentgen {
namespace {

struct Text {
    int id;
    const char* english;
    const char* danish;
};

// Every text the program shows, by number.
const Text kTexts[] = {
    {2, "OK", "OK"},
    {3, "Cancel", "Annuller"},
    {38, "Shopkeeper", "Butiksejer"},
};

std::string LanguageFile(bool danish) {
    std::string text;
    for (const Text& t : kTexts) {
        text += std::to_string(t.id);
        text += " \"";
        text += danish ? t.danish : t.english;
        text += "\"\r\n";
    }
    return text;
}

}  // namespace

bool WriteLanguageFiles(const std::string& root) {
    return WriteContentFile(root, "eng.lang", Utf16LeBytes(LanguageFile(false), true)) &&
           WriteContentFile(root, "dan.lang", Utf16LeBytes(LanguageFile(true), true));
}

}  // namespace contentgen
