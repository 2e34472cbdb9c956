// Colours of the drawing helper: straight (not premultiplied) RGBA, each
// channel from 0 to 1.
#pragma once

#include <cstdint>

namespace draw {

/// A straight (not premultiplied) colour, each channel from 0 to 1.
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    /// The colour of 8-bit channel values (0 to 255).
    static constexpr Colour FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                      std::uint8_t alpha = 255) {
        return Colour{red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
    }

    /// The same colour with another alpha.
    constexpr Colour WithAlpha(double alpha) const { return Colour{r, g, b, alpha}; }
};

}  // namespace draw
