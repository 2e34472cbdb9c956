// Bounded copy of a wide string into a fixed buffer, used for file names
// handed to the music graph.
#pragma once

#include "platform/audio/Audio.h"

/// Copies at most count characters of source into destination and always
/// stores a terminating 0 at destination[count - 1] (positions after the end
/// of source are filled with 0). E_INVALIDARG when either pointer is null or
/// count is below 1.
platform::AudioResult CopyWideString(char16_t* destination, const char16_t* source, int count);
