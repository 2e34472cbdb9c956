// The game's eighteen common sound effects, "sound\*.wav", synthesized: two
// clicks, the shop bell, the till, the fitting-room door, four male and four
// female greetings, a sparkle, a right and a wrong tone, a cloth rustle and
// a fanfare.
#pragma once

#include <span>
#include <string>

#include "tools/contentgen/Synth.h"

namespace contentgen {

/// The effects' game paths in the game's id order.
std::span<const char* const> SoundEffectFiles();

/// The effect of an id (0 to 17), normalised, as written.
synth::Signal SynthesizeEffect(int id);

/// Writes the eighteen WAV files into root; false on failure.
bool WriteSoundFiles(const std::string& root);

}  // namespace contentgen
