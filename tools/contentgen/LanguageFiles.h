// The game's language files: numbered texts in English and Danish.
#pragma once

#include <string>

namespace contentgen {

/// Writes "eng.lang" and "dan.lang" into root; false on failure.
bool WriteLanguageFiles(const std::string& root);

}  // namespace contentgen
