// The one random generator and its integer and float helpers.
#include "engine/core/Random.h"

#include <cmath>

namespace {
std::uint32_t g_nRandomState = 1;
}  // namespace

int RandomRaw() {
    g_nRandomState = g_nRandomState * 214013u + 2531011u;
    return static_cast<int>((g_nRandomState >> 16) & 0x7FFFu);
}

int RandomInt(int a, int b) {
    if (a == b) return a;
    // Width and sum in 32-bit wrapping arithmetic; the width is never 0 here.
    const auto width = static_cast<std::int32_t>(static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a));
    const std::int32_t remainder = RandomRaw() % width;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(remainder));
}

float RandomFloat(float a, float b) {
    const float width = b - a;
    if (width == 0.0f) return a;
    const double remainder = std::fmod(static_cast<double>(RandomRaw()), static_cast<double>(width));
    return static_cast<float>(static_cast<double>(a) + remainder);
}

void RestartRandomSequence() { g_nRandomState = 1; }
