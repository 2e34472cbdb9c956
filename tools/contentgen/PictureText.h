// Lettering for the generated pictures: a line of text in one TrueType face,
// measured and painted glyph by glyph into a drawing, with extra room
// between letters when asked.
#pragma once

#include <string>
#include <string_view>

#include "tools/contentgen/FontRenderer.h"
#include "tools/draw/Drawing.h"

namespace contentgen {

class PictureText {
public:
    /// Opens a face of the system's DejaVu fonts (a file name such as
    /// "DejaVuSerif-Bold.ttf") at a pixel size; false with a message on
    /// standard error when it cannot be used.
    bool Open(const std::string& faceFile, int pixelSize);

    /// The width of a line of ASCII text, with tracking pixels between letters.
    int Width(std::string_view text, int tracking = 0) const;
    /// Pixels from the top of a line to its baseline.
    int Baseline() const { return m_Font.Baseline(); }

    /// Paints a line with its pen starting at x on the baseline.
    void Draw(draw::Drawing& drawing, std::string_view text, double x, double baseline, const draw::Colour& colour,
              int tracking = 0) const;
    /// Paints a line centred on cx.
    void DrawCentred(draw::Drawing& drawing, std::string_view text, double cx, double baseline,
                     const draw::Colour& colour, int tracking = 0) const;

private:
    FontRenderer m_Font;
};

}  // namespace contentgen
