// Text for the skin's pictures, rendered from a TrueType font with FreeType
// and painted into a drawing glyph by glyph.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/draw/Colour.h"

namespace draw {
class Drawing;
}

namespace launchergen {

class SkinFont {
public:
    /// Opens the font file at pixelSize; throws std::runtime_error when it cannot.
    SkinFont(const std::string& path, int pixelSize);
    ~SkinFont();
    SkinFont(const SkinFont&) = delete;
    SkinFont& operator=(const SkinFont&) = delete;

    /// Width in pixels of a UTF-8 text.
    int Measure(std::string_view utf8) const;
    /// The distance from the top of a line to its baseline.
    int Ascent() const;
    /// Height of a line.
    int LineHeight() const;
    /// Draws a UTF-8 text with its line's top-left corner at (x, y).
    void Draw(draw::Drawing& drawing, std::string_view utf8, int x, int y, const draw::Colour& colour) const;
    /// Draws a UTF-8 text centred horizontally on cx and vertically on cy
    /// (by the height of its capitals).
    void DrawCentred(draw::Drawing& drawing, std::string_view utf8, double cx, double cy,
                     const draw::Colour& colour) const;

private:
    struct Library;
    std::unique_ptr<Library> m_lpLibrary;
};

}  // namespace launchergen
