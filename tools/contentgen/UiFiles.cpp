// The shared dialog pictures, drawn with the drawing helper.
//
// The dialogs draw their captions and texts in near-white, so the panel and
// the button faces are deep warm tones (wine, berry and rose, trimmed with
// gold) on which light text reads well.
//
// The panel is cut into nine pieces with 55-pixel corners: the corners are
// drawn as they are, the edges and the centre are stretched. All its
// curvature and ornament lies inside the corners; along each edge the picture
// is the same in every row or column, and the centre is one flat colour, so
// stretching shows no seam at any page size.
//
// The button holds its frames side by side, each a quarter of the picture's
// width: normal, hover, pressed, disabled. Every frame keeps a clear column
// on both sides, so a frame never shows a sliver of its neighbour.
#include "tools/contentgen/UiFiles.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/Shapes.h"
#include "tools/draw/Drawing.h"

namespace contentgen {
namespace {

// --- Colours -------------------------------------------------------------

constexpr Colour kBlack{0.0, 0.0, 0.0, 1.0};

// A gradient running down from colour top at row y0 to colour bottom at row y1.
draw::Gradient Downwards(const Colour& top, const Colour& bottom, double y0, double y1) {
    return draw::Gradient::Linear(0.0, y0, 0.0, y1).AddStop(0.0, top).AddStop(1.0, bottom);
}

// --- The dialog panel ----------------------------------------------------

constexpr int kPanelSize = 128;        // two 55-pixel corners and an 18-pixel middle
constexpr double kPanelMargin = 3.0;   // room for the drop shadow
constexpr double kPanelRadius = 22.0;
constexpr double kTrimInset = 14.0;

// The panel of kPanelSize wide and `height` high. With a header (the result
// page's, whose corners are 125 high), a lighter band runs across the top
// within the corners' rows, above a gold rule, so the stretched edges stay
// the same in every row.
RgbaImage DrawPanel(int height = kPanelSize, bool header = false) {
    constexpr double c = kPanelSize * 0.5;
    const double cy = height * 0.5;
    constexpr double half = c - kPanelMargin;
    const double halfHeight = cy - kPanelMargin;
    // The panel's body shrunk by inset pixels all round (moved down by dy).
    const auto body = [&](draw::Drawing& d, double inset, double dy = 0.0) {
        RoundedBox(d, c, cy + dy, half - inset, halfHeight - inset, std::max(kPanelRadius - inset, 0.0));
    };

    const Colour outline{0.22, 0.06, 0.13, 1.0};
    const Colour goldLight{0.97, 0.84, 0.58, 1.0};
    const Colour goldMid{0.88, 0.69, 0.43, 1.0};
    const Colour goldDeep{0.74, 0.51, 0.27, 1.0};
    const Colour rim{0.30, 0.09, 0.19, 1.0};
    const Colour fill{0.42, 0.15, 0.27, 1.0};
    const Colour trim{0.88, 0.68, 0.42, 1.0};
    constexpr double trimOpacity = 0.75;

    draw::Drawing d(kPanelSize, height);
    PaintLayer(d, 0.45, 3.0, [&](draw::Drawing& layer) {
        body(layer, 0.0, 1.5);
        layer.Fill(kBlack);
    });
    body(d, 0.0);
    d.Fill(outline);
    // The gold border is lit from above: lighter along the top, deeper along
    // the bottom, even down the sides; the shading turns within the corners.
    constexpr double turn = kPanelMargin + kPanelRadius + 4.0;
    body(d, 1.5);
    d.FillPreserve(Downwards(goldLight, goldMid, kPanelMargin, turn));
    d.Fill(Downwards(goldDeep.WithAlpha(0.0), goldDeep, height - turn, height - kPanelMargin));
    body(d, 2.2);  // a bright bevel on the gold
    d.Stroke(Colour{1.0, 0.95, 0.82, 0.55}, draw::Pen{0.9});
    body(d, 5.0);
    d.Fill(rim);
    // The darker rim fades softly into the flat fill.
    PaintLayer(d, 1.0, 8.0, [&](draw::Drawing& layer) {
        body(layer, 8.0);
        layer.Fill(fill);
    });
    if (header) {
        // The header band, from below the gold border to 12 above the
        // corners' end, and its rule.
        PaintLayer(d, 1.0, 6.0, [&](draw::Drawing& layer) {
            RoundedBox(layer, c, (16.0 + 110.0) * 0.5, half - 9.0, (110.0 - 16.0) * 0.5, 12.0);
            layer.Fill(Colour{0.55, 0.22, 0.37, 1.0});
        });
        d.Rectangle(kPanelMargin + 12.0, 112.0, 2.0 * (half - 12.0), 1.5);
        d.Fill(trim.WithAlpha(trimOpacity));
    }

    // A fine gold line round the inside, with a small diamond where it turns
    // each corner, on a faint dark outline.
    constexpr double arcCentre = kPanelMargin + kPanelRadius;
    constexpr double arcRadius = kPanelRadius - kTrimInset;
    constexpr double onArc = arcCentre - arcRadius * 0.70710678;
    constexpr double line = 1.2;
    constexpr double edge = 0.7;
    const auto diamonds = [&](draw::Drawing& layer) {
        for (const double x : {onArc, kPanelSize - onArc})
            for (const double y : {onArc, height - onArc}) Diamond(layer, x, y, 4.2);
    };
    PaintLayer(d, 0.5, 1.0, [&](draw::Drawing& layer) {
        body(layer, kTrimInset);
        layer.Stroke(outline, draw::Pen{line + 2.0 * edge});
        diamonds(layer);
        FillGrown(layer, outline, edge);
    });
    PaintLayer(d, trimOpacity, 1.0, [&](draw::Drawing& layer) {
        body(layer, kTrimInset);
        layer.Stroke(trim, draw::Pen{line});
        diamonds(layer);
        layer.Fill(trim);
    });
    return ToRgbaImage(d);
}

// --- The dialog button ---------------------------------------------------

// A frame of 144 by 40: the screens place their buttons for this width (the
// comics page centres one at 440 on the 1024-pixel screen, the mini-game keeps
// its outer buttons 40 pixels from either side), and at y 725 it still ends
// on the 768-line screen.
constexpr int kButtonFrames = 4;  // normal, hover, pressed, disabled
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 40;

struct ButtonLook {
    Colour faceTop;
    Colour faceBottom;
    Colour borderTop;
    Colour borderBottom;
    Colour outline;
    Colour bevel;       // the thin line along the inside of the border
    double bevelShift;  // positive: lit from above; negative: sunk in
    double drop;        // how far the face sits down from its resting place
    double shadow;      // the drop shadow's strength
};

const ButtonLook kButtonLooks[kButtonFrames] = {
    // normal: berry, gold border, lit from above
    {{0.71, 0.25, 0.45, 1.0}, {0.49, 0.12, 0.30, 1.0}, {0.98, 0.85, 0.58, 1.0},
     {0.76, 0.54, 0.30, 1.0}, {0.24, 0.06, 0.14, 1.0}, {1.0, 0.80, 0.88, 0.55}, 1.2, 0.0, 0.45},
    // hover: a brighter rose, a lighter border
    {{0.80, 0.33, 0.53, 1.0}, {0.58, 0.18, 0.37, 1.0}, {1.0, 0.92, 0.68, 1.0},
     {0.86, 0.64, 0.36, 1.0}, {0.26, 0.07, 0.15, 1.0}, {1.0, 0.86, 0.92, 0.65}, 1.2, 0.0, 0.50},
    // pressed: a darker face shaded the other way, sunk in and pushed down
    {{0.40, 0.10, 0.25, 1.0}, {0.58, 0.19, 0.38, 1.0}, {0.76, 0.55, 0.32, 1.0},
     {0.90, 0.72, 0.46, 1.0}, {0.20, 0.05, 0.11, 1.0}, {0.18, 0.03, 0.09, 0.60}, -1.4, 1.5, 0.20},
    // disabled: greyed mauve, flat
    {{0.56, 0.50, 0.53, 1.0}, {0.43, 0.38, 0.41, 1.0}, {0.72, 0.69, 0.68, 1.0},
     {0.58, 0.55, 0.55, 1.0}, {0.27, 0.24, 0.26, 1.0}, {0.80, 0.76, 0.78, 0.30}, 1.0, 0.0, 0.25},
};

draw::Drawing DrawButtonFrame(const ButtonLook& look) {
    constexpr double cx = kButtonWidth * 0.5;
    constexpr double cy = 19.0;
    // One clear column on each side; room below for the shadow. The body
    // grown (positive) or shrunk (negative) by `grow`, moved down by dy.
    const auto body = [&](draw::Drawing& d, double grow, double dy) {
        RoundedBox(d, cx, cy + dy, cx - 2.0 + grow, 17.0 + grow, 11.0 + grow);
    };
    const double top = cy - 17.0 + look.drop;
    const double bottom = cy + 17.0 + look.drop;

    draw::Drawing d(kButtonWidth, kButtonHeight);
    PaintLayer(d, look.shadow, 3.0, [&](draw::Drawing& layer) {
        body(layer, 0.0, 1.5);
        layer.Fill(kBlack);
    });
    body(d, 1.0, look.drop);
    d.Fill(look.outline);
    body(d, 0.0, look.drop);
    d.Fill(Downwards(look.borderTop, look.borderBottom, top, bottom));
    body(d, -2.0, look.drop);
    d.Fill(look.bevel);
    body(d, -2.5, look.drop + look.bevelShift);
    d.Fill(Downwards(look.faceTop, look.faceBottom, top + 2.0, bottom - 2.0));
    return d;
}

RgbaImage DrawButton() {
    draw::Drawing sheet(kButtonWidth * kButtonFrames, kButtonHeight);
    for (int f = 0; f < kButtonFrames; ++f) sheet.Composite(DrawButtonFrame(kButtonLooks[f]), f * kButtonWidth, 0);
    return ToRgbaImage(sheet);
}

// --- Files ---------------------------------------------------------------

// The files as the game names them: program-folder relative, backslashes.
constexpr const char* kPanelFile = "Resource\\UI\\PageBk.pic";
constexpr const char* kButtonFile = "Resource\\UI\\button.pic";
// The result page's frame: 55-wide and 125-high corners and 18 rows between.
constexpr const char* kTallPanelFile = "Resource\\UI\\PageBk2.pic";
constexpr int kTallPanelHeight = 2 * 125 + 18;


}  // namespace

bool WriteUiFiles(const std::string& root) {
    bool ok = WritePicture(root, kPanelFile, DrawPanel());
    ok = WritePicture(root, kTallPanelFile, DrawPanel(kTallPanelHeight, true)) && ok;
    return WritePicture(root, kButtonFile, DrawButton()) && ok;
}

}  // namespace contentgen
