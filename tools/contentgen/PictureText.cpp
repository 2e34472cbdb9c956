// Lettering for the generated pictures, through the glyph renderer.
#include "tools/contentgen/PictureText.h"

#include <cmath>

namespace contentgen {
namespace {

// Sets a line of text one byte at a time: each glyph is rendered from the face that Open loaded,
// and a pen moves on by its advance plus the tracking. Width sums the same advances without
// painting, which lets DrawCentred find its starting x.
constexpr const char* kFaceFolder = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

bool PictureText::Open(const std::string& faceFile, int pixelSize) {
    return m_Font.Open(std::string(kFaceFolder) + faceFile, pixelSize);
}

int PictureText::Width(std::string_view text, int tracking) const {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        RenderedGlyph glyph;
        if (m_Font.Render(static_cast<unsigned char>(text[i]), glyph)) width += glyph.advance;
        // No tracking after the last letter: three advances of 10 with tracking 2 make 34, not 36.
        if (i + 1 < text.size()) width += tracking;
    }
    return width;
}

void PictureText::Draw(draw::Drawing& drawing, std::string_view text, double x, double baseline,
                       const draw::Colour& colour, int tracking) const {
    int pen = static_cast<int>(std::lround(x));
    const int line = static_cast<int>(std::lround(baseline));
    for (const char c : text) {
        RenderedGlyph glyph;
        if (!m_Font.Render(static_cast<unsigned char>(c), glyph)) continue;
        // A glyph without pixels, such as a space, paints nothing but still moves the pen.
        if (glyph.width > 0 && glyph.rows > 0)
            drawing.PaintCoverage(glyph.coverage, glyph.width, glyph.rows, pen + glyph.left, line - glyph.top, colour);
        pen += glyph.advance + tracking;
    }
}

void PictureText::DrawCentred(draw::Drawing& drawing, std::string_view text, double cx, double baseline,
                              const draw::Colour& colour, int tracking) const {
    Draw(drawing, text, cx - Width(text, tracking) / 2.0, baseline, colour, tracking);
}

}  // namespace contentgen
