// The shared dialog pictures, painted from distance-field shapes.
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
#include <cmath>
#include <cstdio>
#include <string_view>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {
namespace {

// --- Colours -------------------------------------------------------------

Colour Mix(const Colour& a, const Colour& b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints a shape with a colour running from top (at row y0) to bottom (at
// row y1), one pixel row at a time; each row keeps the shape's smooth edge.
void PaintGradient(Canvas& canvas, const Shape& shape, const Colour& top, const Colour& bottom, float y0,
                   float y1) {
    for (int row = 0; row < canvas.Height(); ++row) {
        const float from = static_cast<float>(row);
        const float t = std::clamp((from + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
        canvas.Paint([=](float x, float y) { return std::max(shape(x, y), std::max(from - y, y - from - 1.0f)); },
                     Mix(top, bottom, t));
    }
}

// --- The black cover -----------------------------------------------------

constexpr int kBlackSize = 8;

RgbaImage DrawBlack() {
    RgbaImage image = MakeRgbaImage(kBlackSize, kBlackSize);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

// --- The dialog panel ----------------------------------------------------

constexpr int kPanelSize = 128;       // two 55-pixel corners and an 18-pixel middle
constexpr float kPanelMargin = 3.0f;  // room for the drop shadow
constexpr float kPanelRadius = 22.0f;
constexpr float kTrimInset = 14.0f;

RgbaImage DrawPanel() {
    constexpr float c = kPanelSize * 0.5f;
    constexpr float half = c - kPanelMargin;
    const Shape body = RoundedBox(c, c, half, half, kPanelRadius);

    const Colour outline{0.22f, 0.06f, 0.13f, 1.0f};
    const Colour goldLight{0.97f, 0.84f, 0.58f, 1.0f};
    const Colour goldMid{0.88f, 0.69f, 0.43f, 1.0f};
    const Colour goldDeep{0.74f, 0.51f, 0.27f, 1.0f};
    const Colour rim{0.30f, 0.09f, 0.19f, 1.0f};
    const Colour fill{0.42f, 0.15f, 0.27f, 1.0f};
    const Colour trim{0.88f, 0.68f, 0.42f, 0.75f};

    Canvas canvas(kPanelSize, kPanelSize);
    canvas.Paint(Move(body, 0.0f, 1.5f), Colour{0.0f, 0.0f, 0.0f, 0.45f}, 3.0f);
    canvas.Paint(body, outline);
    // The gold border is lit from above: lighter along the top, deeper along
    // the bottom, even down the sides; the shading turns within the corners.
    const Shape border = Grow(body, -1.5f);
    constexpr float turn = kPanelMargin + kPanelRadius + 4.0f;
    PaintGradient(canvas, border, goldLight, goldMid, kPanelMargin, turn);
    PaintGradient(canvas, border, Colour{goldDeep.r, goldDeep.g, goldDeep.b, 0.0f}, goldDeep, kPanelSize - turn,
                  kPanelSize - kPanelMargin);
    canvas.Paint(InsetLine(body, 2.2f, 0.45f), Colour{1.0f, 0.95f, 0.82f, 0.55f});  // a bright bevel on the gold
    canvas.Paint(Grow(body, -5.0f), rim);
    canvas.Paint(Grow(body, -8.0f), fill, 8.0f);  // the darker rim fades softly into the flat fill

    // A fine gold line round the inside, with a small diamond where it turns
    // each corner.
    Shape ornament = InsetLine(body, kTrimInset, 0.6f);
    constexpr float arcCentre = kPanelMargin + kPanelRadius;
    constexpr float arcRadius = kPanelRadius - kTrimInset;
    constexpr float onArc = arcCentre - arcRadius * 0.70710678f;
    for (const float x : {onArc, kPanelSize - onArc})
        for (const float y : {onArc, kPanelSize - onArc}) ornament = Union({ornament, Diamond(x, y, 4.2f)});
    canvas.Paint(Grow(ornament, 0.7f), Colour{outline.r, outline.g, outline.b, 0.5f});
    canvas.Paint(ornament, trim);
    return canvas.ToImage();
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
    Colour bevel;      // the thin line along the inside of the border
    float bevelShift;  // positive: lit from above; negative: sunk in
    float drop;        // how far the face sits down from its resting place
    float shadow;      // the drop shadow's strength
};

const ButtonLook kButtonLooks[kButtonFrames] = {
    // normal: berry, gold border, lit from above
    {{0.71f, 0.25f, 0.45f, 1.0f}, {0.49f, 0.12f, 0.30f, 1.0f}, {0.98f, 0.85f, 0.58f, 1.0f},
     {0.76f, 0.54f, 0.30f, 1.0f}, {0.24f, 0.06f, 0.14f, 1.0f}, {1.0f, 0.80f, 0.88f, 0.55f}, 1.2f, 0.0f, 0.45f},
    // hover: a brighter rose, a lighter border
    {{0.80f, 0.33f, 0.53f, 1.0f}, {0.58f, 0.18f, 0.37f, 1.0f}, {1.0f, 0.92f, 0.68f, 1.0f},
     {0.86f, 0.64f, 0.36f, 1.0f}, {0.26f, 0.07f, 0.15f, 1.0f}, {1.0f, 0.86f, 0.92f, 0.65f}, 1.2f, 0.0f, 0.50f},
    // pressed: a darker face shaded the other way, sunk in and pushed down
    {{0.40f, 0.10f, 0.25f, 1.0f}, {0.58f, 0.19f, 0.38f, 1.0f}, {0.76f, 0.55f, 0.32f, 1.0f},
     {0.90f, 0.72f, 0.46f, 1.0f}, {0.20f, 0.05f, 0.11f, 1.0f}, {0.18f, 0.03f, 0.09f, 0.60f}, -1.4f, 1.5f, 0.20f},
    // disabled: greyed mauve, flat
    {{0.56f, 0.50f, 0.53f, 1.0f}, {0.43f, 0.38f, 0.41f, 1.0f}, {0.72f, 0.69f, 0.68f, 1.0f},
     {0.58f, 0.55f, 0.55f, 1.0f}, {0.27f, 0.24f, 0.26f, 1.0f}, {0.80f, 0.76f, 0.78f, 0.30f}, 1.0f, 0.0f, 0.25f},
};

RgbaImage DrawButtonFrame(const ButtonLook& look) {
    constexpr float cx = kButtonWidth * 0.5f;
    constexpr float cy = 19.0f;
    // One clear column on each side; room below for the shadow.
    const Shape rest = RoundedBox(cx, cy, cx - 2.0f, 17.0f, 11.0f);
    const Shape body = Move(rest, 0.0f, look.drop);
    const float top = cy - 17.0f + look.drop;
    const float bottom = cy + 17.0f + look.drop;

    Canvas canvas(kButtonWidth, kButtonHeight);
    canvas.Paint(Move(rest, 0.0f, 1.5f), Colour{0.0f, 0.0f, 0.0f, look.shadow}, 3.0f);
    canvas.Paint(Grow(body, 1.0f), look.outline);
    PaintGradient(canvas, body, look.borderTop, look.borderBottom, top, bottom);
    const Shape face = Grow(body, -2.0f);
    canvas.Paint(face, look.bevel);
    PaintGradient(canvas, Move(Grow(face, -0.5f), 0.0f, look.bevelShift), look.faceTop, look.faceBottom, top + 2.0f,
                  bottom - 2.0f);
    return canvas.ToImage();
}

RgbaImage DrawButton() {
    RgbaImage sheet = MakeRgbaImage(kButtonWidth * kButtonFrames, kButtonHeight);
    for (int f = 0; f < kButtonFrames; ++f) CopyInto(sheet, DrawButtonFrame(kButtonLooks[f]), f * kButtonWidth, 0);
    return sheet;
}

// --- Files ---------------------------------------------------------------

// The files as the game names them: program-folder relative, backslashes.
constexpr const char* kBlackFile = "Resource\\UI\\black.pic";
constexpr const char* kPanelFile = "Resource\\UI\\PageBk.pic";
constexpr const char* kButtonFile = "Resource\\UI\\button.pic";

std::string DiskPath(std::string_view gamePath) {
    std::string path(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool WritePicture(const std::string& root, const char* gamePath, const RgbaImage& image) {
    const Bytes png = EncodePng(image);
    if (png.empty()) {
        std::fprintf(stderr, "cannot encode %s\n", gamePath);
        return false;
    }
    return WriteContentFile(root, DiskPath(gamePath), png);
}

}  // namespace

bool WriteUiFiles(const std::string& root) {
    bool ok = WritePicture(root, kBlackFile, DrawBlack());
    ok = WritePicture(root, kPanelFile, DrawPanel()) && ok;
    return WritePicture(root, kButtonFile, DrawButton()) && ok;
}

}  // namespace contentgen
