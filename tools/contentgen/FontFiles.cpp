// The game's bitmap fonts. A ".font" file is 660 bytes: the glyph picture's
// name (relative to "Font\", 256 bytes, NUL-terminated) and 101 int32 x edges;
// glyph i spans edges[i] to edges[i + 1] (edges[0] is unused, glyph 0 starts
// at 0) over the picture's full height. The picture holds the glyphs side by
// side in one row, white with coverage as alpha, so the game can tint them;
// each cell is as wide as the glyph's advance. Glyph 12's width serves as the
// font's space width, so its cell is widened to a space when narrower. A
// language's fonts share their line height with the English ones of the same
// kind, whose glyphs they borrow for ASCII.
#include "tools/contentgen/FontFiles.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/FontRenderer.h"
#include "tools/contentgen/GlyphLists.h"
#include "tools/contentgen/ImageWriter.h"

namespace contentgen {
namespace {

constexpr int kNameBytes = 256;
constexpr int kEdgeCount = 101;
constexpr int kMaxGlyphs = kEdgeCount - 1;
constexpr int kSpaceGlyph = 12;

constexpr const char* kFaceFolder = "/usr/share/fonts/truetype/dejavu/";

// The two kinds: a normal font of an 18-pixel line for body text and a bold
// big font of a 30-pixel line for titles, both legible on a 1024 by 768 screen.
struct Face {
    const char* name;
    const char* face;
    int pixelSize;
};
constexpr Face kKinds[] = {
    {"normal", "DejaVuSans.ttf", 14},
    {"big", "DejaVuSans-Bold.ttf", 25},
};

struct Strip {
    RgbaImage image;
    std::vector<int> rightEdges;  // one per glyph
};

// The rows of a line: the face's ascender and descender, widened where a
// glyph of either language reaches beyond them (accented capitals, the low
// line), so no glyph is cut and both languages share one line height.
struct LineBox {
    int baseline = 0;
    int height = 0;
};

LineBox MeasureLine(const FontRenderer& font, const std::vector<std::u16string>& glyphSets) {
    int above = font.Baseline();
    int below = font.LineHeight() - font.Baseline();
    for (const std::u16string& glyphs : glyphSets) {
        for (char16_t c : glyphs) {
            RenderedGlyph g;
            if (!font.Render(c, g) || g.rows == 0) continue;
            above = std::max(above, g.top);
            below = std::max(below, g.rows - g.top);
        }
    }
    return LineBox{above, above + below};
}

bool RenderStrip(const FontRenderer& font, const LineBox& line, std::u16string_view glyphs, Strip& strip) {
    if (glyphs.empty() || glyphs.size() > static_cast<std::size_t>(kMaxGlyphs)) return false;
    RenderedGlyph space;
    if (!font.Render(U' ', space)) return false;

    std::vector<RenderedGlyph> rendered(glyphs.size());
    std::vector<int> cellWidths(glyphs.size());
    int width = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!font.Render(glyphs[i], rendered[i])) {
            std::fprintf(stderr, "the font has no glyph for U+%04X\n", static_cast<unsigned>(glyphs[i]));
            return false;
        }
        int cell = std::max(rendered[i].advance, 1);
        if (i == kSpaceGlyph) cell = std::max(cell, space.advance);
        cellWidths[i] = cell;
        width += cell;
    }

    const int height = line.height;
    strip.image = MakeRgbaImage(width, height);
    strip.rightEdges.clear();
    int left = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const RenderedGlyph& g = rendered[i];
        const int cell = cellWidths[i];
        // The ink stands where the pen puts it; a sliver hanging out of the
        // cell (the tail of a j, the bar of a T) is cut, so that no
        // neighbour shows it and the spacing stays the face's own.
        const int inkX = left + g.left;
        const int inkY = line.baseline - g.top;
        for (int y = 0; y < g.rows; ++y) {
            const int py = inkY + y;
            if (py < 0 || py >= height) continue;
            for (int x = 0; x < g.width; ++x) {
                if (inkX + x < left || inkX + x >= left + cell) continue;
                const std::uint8_t a = g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                                                  static_cast<std::size_t>(x)];
                if (a == 0) continue;
                std::uint8_t* p = &strip.image.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                                       static_cast<std::size_t>(inkX + x)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = a;
            }
        }
        left += cell;
        strip.rightEdges.push_back(left);
    }
    return true;
}

Bytes FontFile(const std::string& pictureName, const std::vector<int>& rightEdges) {
    Bytes out(kNameBytes, 0);
    std::copy(pictureName.begin(), pictureName.end(), out.begin());
    PutI32(out, 0);
    for (int i = 0; i < kMaxGlyphs; ++i) {
        const std::size_t n = rightEdges.size();
        PutI32(out, static_cast<std::size_t>(i) < n ? rightEdges[static_cast<std::size_t>(i)] : rightEdges.back());
    }
    return out;
}

// One rendered font: its file base name ("normal_eng") and glyph strip.
struct BuiltFont {
    std::string base;
    int kind = 0;
    bool danish = false;
    Strip strip;
};

bool BuildFonts(std::vector<BuiltFont>& built) {
    struct Language {
        const char* code;
        std::u16string glyphs;
    };
    const Language languages[] = {{"eng", EnglishGlyphs()}, {"dan", DanishGlyphs()}};
    bool ok = true;
    for (int k = 0; k < 2; ++k) {
        const Face& kind = kKinds[k];
        FontRenderer font;
        if (!font.Open(std::string(kFaceFolder) + kind.face, kind.pixelSize)) return false;
        std::vector<std::u16string> glyphSets;
        for (const Language& language : languages) glyphSets.push_back(language.glyphs);
        const LineBox line = MeasureLine(font, glyphSets);
        for (int l = 0; l < 2; ++l) {
            BuiltFont f;
            f.base = std::string(kind.name) + "_" + languages[l].code;
            f.kind = k;
            f.danish = l == 1;
            if (!RenderStrip(font, line, languages[l].glyphs, f.strip)) {
                std::fprintf(stderr, "cannot render the font %s\n", f.base.c_str());
                ok = false;
                continue;
            }
            built.push_back(std::move(f));
        }
    }
    return ok;
}

}  // namespace

int FontSet::TextWidth(FontKind kind, bool danish, std::u16string_view text) const {
    const int k = static_cast<int>(kind);
    const FontMetrics& own = fonts[k][danish ? 1 : 0];
    const FontMetrics& english = fonts[k][0];
    const std::u16string danishGlyphs = DanishGlyphs();
    int width = 0;
    for (char16_t c : text) {
        if (c == u' ') {
            width += own.spaceWidth;
        } else if (c > u' ' && c <= u'~' && c != u'\\') {
            const std::size_t glyph = static_cast<std::size_t>(c - u'!');
            if (glyph >= english.glyphWidths.size()) return -1;
            width += english.glyphWidths[glyph];
        } else if (danish && c > u'~') {
            const std::size_t glyph = danishGlyphs.find(c);
            if (glyph == std::u16string::npos || glyph >= own.glyphWidths.size()) return -1;
            width += own.glyphWidths[glyph];
        } else {
            return -1;
        }
    }
    return width;
}

bool MeasureFonts(FontSet& fonts) {
    std::vector<BuiltFont> built;
    if (!BuildFonts(built) || built.size() != 4) return false;
    for (const BuiltFont& f : built) {
        FontMetrics& m = fonts.fonts[f.kind][f.danish ? 1 : 0];
        m.glyphWidths.clear();
        int left = 0;
        for (int right : f.strip.rightEdges) {
            m.glyphWidths.push_back(right - left);
            left = right;
        }
        m.spaceWidth = m.glyphWidths.size() > static_cast<std::size_t>(kSpaceGlyph) ? m.glyphWidths[kSpaceGlyph] : 0;
        m.lineHeight = f.strip.image.height;
    }
    return true;
}

bool WriteFontFiles(const std::string& root) {
    std::vector<BuiltFont> built;
    bool ok = BuildFonts(built);
    for (const BuiltFont& f : built) {
        const Bytes png = EncodePng(f.strip.image);
        if (png.empty()) {
            ok = false;
            continue;
        }
        ok = WriteContentFile(root, "Font/" + f.base + ".pic", png) && ok;
        ok = WriteContentFile(root, "Font/" + f.base + ".font", FontFile(f.base + ".pic", f.strip.rightEdges)) && ok;
    }
    return ok;
}

}  // namespace contentgen
