// The one mixer output that sound buffers and music share (internal to the
// platform layer): each user acquires it and releases it when done; the first
// acquire opens the output and the last release closes it. Defined with the
// sound device in Mixer.cpp.
#pragma once

namespace platform::mixer {

/// Opens the mixer output for one more user; false when it cannot be opened.
bool Acquire();
/// Drops one user; the last one closes the output.
void Release();

}  // namespace platform::mixer
