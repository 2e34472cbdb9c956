// Reading back the generated token files the way the game's tokenizer does.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

/// The tokens of a text in the game's token syntax: separators blank, TAB,
/// CR, LF, ',' and ';'; '/' opens a comment up to the next '/'; a quoted
/// token runs to the next quote.
std::vector<std::string> GameTokens(const std::string& text);

/// A whole decimal integer, or false.
bool ReadWholeInt(const std::string& token, int& value);

}  // namespace contentgen
