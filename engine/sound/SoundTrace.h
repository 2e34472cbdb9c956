// The debug trace of the sound helpers: one line naming the failing
// operation and its result code, written under the source name "dsutil".
#pragma once

#include "platform/audio/Audio.h"

/// Traces a failed operation (its name as a string literal) with result hr
/// and yields hr.
#define BV_SOUND_TRACE(operation, hr) ::platform::TraceAudioError(u"dsutil", __LINE__, (hr), u##operation, false)
