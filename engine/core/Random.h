// The program's one random generator: a 32-bit linear congruential sequence
// that starts at state 1 and is never reseeded, so every run draws the same
// values. Every random decision takes its value from it.
#pragma once

#include <cstdint>

/// One draw: state := state * 214013 + 2531011 (mod 2^32); returns bits 16 to
/// 30 of the new state, 0 to 32767. The first draw of a run is 41.
int RandomRaw();

/// a when a equals b (no draw); otherwise a + (draw rem (b - a)) with a
/// truncating remainder: [a, b) for a < b (never above a + 32767), and
/// [a, a + (a - b)) for a > b. Arithmetic wraps at 32 bits.
int RandomInt(int a, int b);

/// a when b - a (as a float) is 0 (no draw); otherwise a + fmod(draw, b - a),
/// rounded to a float. A whole-number width gives a plus whole numbers.
float RandomFloat(float a, float b);

/// Starts the sequence over at state 1, as at the start of a run. For tests
/// only: the game never restarts it.
void RestartRandomSequence();
