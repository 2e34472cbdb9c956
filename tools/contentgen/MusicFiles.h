// The game's three music tracks, "Sound\music1.mp3" to "Sound\music3.mp3":
// original tunes synthesized here (melody, bass, chords and drums, each tune
// in its own key, tempo and metre), a whole number of bars long so that a
// track loops without a seam, and encoded with LAME.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/contentgen/Synth.h"

namespace contentgen {

/// A tune rendered in stereo: the two channels, equally long.
struct StereoTune {
    synth::Signal left;
    synth::Signal right;
};

/// The tracks' game paths, in order.
std::span<const char* const> MusicFiles();

/// Track index 0 to 2, rendered; its length is a whole number of bars.
StereoTune SynthesizeTune(int index);

/// The 64-bit fingerprint of a track's synthesis parameters, the
/// synthesizer's version and the encoder's settings; a written track carries
/// it, so an unchanged track is neither synthesized nor encoded again.
std::uint64_t TuneFingerprint(int index);

/// The fingerprint a written track carries, 0 when it carries none.
std::uint64_t ReadFingerprint(const Bytes& mp3);

/// Encodes a tune: an ID3v2 tag holding a fingerprint, then the MP3 frames
/// with the encoder's delay and padding recorded in their first frame (so
/// gapless players trim them); empty on failure.
Bytes EncodeTune(const StereoTune& tune, std::uint64_t fingerprint);

/// The samples a gapless decoder gives for an encoded track (from the
/// record in its first frame), or -1 when it has none.
long DecodedLength(const Bytes& mp3);

/// Writes the three tracks into root, encoding only those whose file is
/// missing or carries another fingerprint; false on failure.
bool WriteMusicFiles(const std::string& root);

}  // namespace contentgen
