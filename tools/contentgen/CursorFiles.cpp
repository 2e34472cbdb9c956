// The game's mouse cursors. "Cursors.cif" is a sequence of 280-byte records
// (file name 260 bytes, hot spot x and y, reserved, animated flag, reserved);
// a record's position is the cursor's number, 0 being the ordinary pointer.
// Every picture is 32 by 32 with alpha, drawn with the drawing helper: a
// white fill, a dark outline and a soft drop shadow.
#include "tools/contentgen/CursorFiles.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string_view>
#include <vector>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/Shapes.h"
#include "tools/draw/Drawing.h"

namespace contentgen {
namespace {

constexpr int kCursorSize = 32;
constexpr int kNameBytes = 260;

// The hourglass turns over in its last frames: the first kFlowFrames show the
// sand running down, the rest the glass turning by kTurnStep degrees each.
constexpr int kFlowFrames = 7;
constexpr int kTurnFrames = 3;
constexpr int kWaitFrames = kFlowFrames + kTurnFrames;
constexpr int kWaitFrameMs = 110;

// --- Colours and layering ------------------------------------------------

constexpr Colour kWhite{1.0, 1.0, 1.0, 1.0};
constexpr Colour kInk{0.06, 0.06, 0.09, 1.0};
constexpr Colour kShadowColour{0.0, 0.0, 0.0, 1.0};
constexpr double kShadowOpacity = 0.38;
constexpr double kShadowSoftness = 2.6;
constexpr double kOutline = 1.15;

// Adds a shape's sub-paths to a drawing.
using Path = std::function<void(draw::Drawing&)>;

// The silhouette grown by the outline, moved down to the right, softened.
void PaintShadow(draw::Drawing& drawing, const Path& silhouette) {
    PaintLayer(drawing, kShadowOpacity, kShadowSoftness, [&](draw::Drawing& layer) {
        layer.Translate(1.4, 1.9);
        silhouette(layer);
        FillGrown(layer, kShadowColour, kOutline);
    });
}

void PaintOutlined(draw::Drawing& drawing, const Path& shape, const Colour& fill) {
    shape(drawing);
    FillGrown(drawing, kInk, kOutline);
    shape(drawing);
    drawing.Fill(fill);
}

// --- The pictures --------------------------------------------------------

// The ordinary pointer: its tip is the centre of pixel (1, 1).
RgbaImage DrawArrow() {
    constexpr double scale = 1.2;
    const Point outline[] = {{0.0, 0.0},  {0.0, 16.0}, {3.8, 12.4}, {6.5, 18.4},
                             {9.0, 17.3}, {6.4, 11.6}, {11.4, 11.4}};
    std::vector<Point> points;
    for (const Point& p : outline) points.push_back({1.5 + p.x * scale, 1.5 + p.y * scale});
    const Path arrow = [&](draw::Drawing& d) { d.Polygon(points); };
    draw::Drawing drawing(kCursorSize, kCursorSize);
    PaintShadow(drawing, arrow);
    PaintOutlined(drawing, arrow, kWhite);
    return ToRgbaImage(drawing);
}

// A pointing hand, the index finger up; its tip marks the mouse position.
RgbaImage DrawHand() {
    const Path hand = [](draw::Drawing& d) {
        RoundedBox(d, 11.5, 9.8, 2.6, 7.8, 2.6);         // index finger
        RoundedBox(d, 16.9, 15.6, 2.4, 5.0, 2.4);        // middle finger
        RoundedBox(d, 21.6, 16.3, 2.3, 4.4, 2.3);        // ring finger
        RoundedBox(d, 25.6, 17.4, 2.1, 3.6, 2.1);        // little finger
        RoundedBox(d, 18.0, 22.6, 9.4, 6.4, 4.2);        // palm
        Capsule(d, {10.6, 22.8}, {5.0, 16.8}, 2.7);      // thumb
    };
    draw::Drawing drawing(kCursorSize, kCursorSize);
    PaintShadow(drawing, hand);
    PaintOutlined(drawing, hand, kWhite);
    // The creases between the fingers, kept inside the hand.
    drawing.Save();
    hand(drawing);
    drawing.Clip();
    struct Crease {
        double x, top, bottom;
    };
    for (const Crease& crease : {Crease{14.5, 10.5, 18.0}, Crease{19.5, 11.5, 18.4}, Crease{23.5, 13.5, 18.8}}) {
        drawing.MoveTo(crease.x, crease.top);
        drawing.LineTo(crease.x, crease.bottom);
    }
    drawing.Stroke(kInk.WithAlpha(0.8), draw::Pen{0.9, draw::Cap::Round, draw::Join::Round});
    drawing.Restore();
    return ToRgbaImage(drawing);
}

// One frame of the hourglass: sand is the share that has run down (0 to 1),
// turn the angle of the whole glass in degrees, clockwise.
draw::Drawing DrawHourglassFrame(double sand, double turn, bool running) {
    constexpr double c = 16.0;
    const Point glass[] = {{c - 6.0, c - 10.4}, {c + 6.0, c - 10.4}, {c + 6.0, c - 7.2}, {c + 1.1, c - 0.9},
                           {c + 1.1, c + 0.9},  {c + 6.0, c + 7.2},  {c + 6.0, c + 10.4}, {c - 6.0, c + 10.4},
                           {c - 6.0, c + 7.2},  {c - 1.1, c + 0.9},  {c - 1.1, c - 0.9}, {c - 6.0, c - 7.2}};
    const std::vector<Point> inside = InsetPolygon(glass, 0.9);
    const auto frame = [](draw::Drawing& d) {
        RoundedBox(d, c, c - 12.0, 8.6, 1.7, 1.0);
        RoundedBox(d, c, c + 12.0, 8.6, 1.7, 1.0);
        RoundedBox(d, c - 7.4, c, 0.9, 11.0, 0.5);
        RoundedBox(d, c + 7.4, c, 0.9, 11.0, 0.5);
    };
    // Drawn a little smaller than designed, so that it fits the cell while
    // it turns. The shape is built in place; outlines are then drawn in
    // whole pixels of the cell.
    const auto placed = [=](const Path& shape) {
        return [=](draw::Drawing& d) {
            d.Save();
            d.Translate(c, c);
            d.Rotate(turn * std::numbers::pi / 180.0);
            d.Scale(0.86, 0.86);
            d.Translate(-c, -c);
            shape(d);
            d.Restore();
        };
    };
    const Path glassPath = placed([&](draw::Drawing& d) { d.Polygon(glass); });
    const Path framePath = placed(frame);

    draw::Drawing drawing(kCursorSize, kCursorSize);
    PaintShadow(drawing, [&](draw::Drawing& d) {
        glassPath(d);
        framePath(d);
    });
    glassPath(drawing);
    FillGrown(drawing, kInk, kOutline);
    glassPath(drawing);
    drawing.Fill(Colour{0.80, 0.90, 1.0, 0.85});

    // The top heap sinks from just under the top to the neck; the bottom heap
    // rises as a mound from the floor.
    const double topLevel = c - 7.6 + sand * 6.8;
    const double bottomLevel = c + 9.6 - sand * 6.2;
    constexpr double reach = 8.0;  // past the glass on either side
    placed([&](draw::Drawing& d) {
        d.Polygon(inside);
        d.Clip();
        if (sand < 1.0) d.Rectangle(c - reach, topLevel, 2.0 * reach, c - topLevel);
        const Point mound[] = {{c - reach, bottomLevel - 1.0 + reach * 0.35}, {c, bottomLevel - 1.0},
                               {c + reach, bottomLevel - 1.0 + reach * 0.35}, {c + reach, c + 2.0 * reach},
                               {c - reach, c + 2.0 * reach}};
        d.Polygon(mound);
        if (running) RoundedBox(d, c, c + 4.6, 0.5, 5.6, 0.2);
        d.Fill(Colour{0.94, 0.72, 0.26, 1.0});
    })(drawing);
    PaintOutlined(drawing, framePath, Colour{0.55, 0.33, 0.16, 1.0});
    return drawing;
}

// The hourglass sheet: one row, one 32-pixel cell per frame.
RgbaImage DrawHourglassSheet() {
    draw::Drawing sheet(kCursorSize * kWaitFrames, kCursorSize);
    for (int f = 0; f < kWaitFrames; ++f) {
        if (f < kFlowFrames) {
            const double sand = static_cast<double>(f) / static_cast<double>(kFlowFrames - 1);
            sheet.Composite(DrawHourglassFrame(sand, 0.0, f > 0 && f < kFlowFrames - 1), f * kCursorSize, 0);
        } else {
            const double turn = 180.0 * static_cast<double>(f - kFlowFrames + 1) / static_cast<double>(kTurnFrames + 1);
            sheet.Composite(DrawHourglassFrame(1.0, turn, false), f * kCursorSize, 0);
        }
    }
    return ToRgbaImage(sheet);
}

// A red ring crossed from top left to bottom right over a pale disc.
RgbaImage DrawForbidden() {
    constexpr double c = 16.0;
    constexpr double ringRadius = 10.6;
    constexpr double stroke = 1.9;  // half the ring's width
    // The ring (an outer circle and an inner one running the other way) and
    // the bar, whose ends lie within the ring.
    const Path sign = [](draw::Drawing& d) {
        d.Ellipse(c, c, ringRadius + stroke, ringRadius + stroke);
        d.MoveTo(c + ringRadius - stroke, c);
        d.ArcNegative(c, c, ringRadius - stroke, 0.0, -2.0 * std::numbers::pi);
        d.ClosePath();
        d.Save();
        d.Translate(c, c);
        d.Rotate(std::numbers::pi / 4.0);
        d.Rectangle(-ringRadius, -stroke, 2.0 * ringRadius, 2.0 * stroke);
        d.Restore();
    };
    draw::Drawing drawing(kCursorSize, kCursorSize);
    PaintShadow(drawing, sign);
    drawing.Ellipse(c, c, ringRadius, ringRadius);
    drawing.Fill(Colour{1.0, 1.0, 1.0, 0.5});
    sign(drawing);
    FillGrown(drawing, Colour{0.30, 0.02, 0.02, 1.0}, kOutline * 0.8);
    sign(drawing);
    drawing.Fill(Colour{0.88, 0.11, 0.10, 1.0});
    return ToRgbaImage(drawing);
}

// --- Files ---------------------------------------------------------------

// The files as the game names them: program-folder relative, backslashes.
constexpr const char* kArrowFile = "Resource\\Cursor\\arrow.pic";
constexpr const char* kHandFile = "Resource\\Cursor\\hand.pic";
constexpr const char* kWaitTable = "Resource\\Cursor\\wait.spt";
constexpr const char* kWaitSheet = "Resource\\Cursor\\wait.pic";  // the table's name ending in "pic"
constexpr const char* kForbiddenFile = "Resource\\Cursor\\forbidden.pic";
constexpr const char* kForbiddenAlpha = "Resource\\Cursor\\forbidden.pica";  // the picture's name + "a"

struct CursorSpec {
    const char* file;
    int hotX;
    int hotY;
    bool animated;
};

// By cursor number: 0 pointer, 1 hand, 2 wait (animated), 3 forbidden.
constexpr CursorSpec kCursors[] = {
    {kArrowFile, 1, 1, false},
    {kHandFile, 11, 2, false},
    {kWaitTable, 16, 16, true},
    {kForbiddenFile, 16, 16, false},
};

Bytes CursorList() {
    Bytes out;
    for (const CursorSpec& cursor : kCursors) {
        const std::string_view name = cursor.file;
        Bytes field(kNameBytes, 0);
        std::copy(name.begin(), name.end(), field.begin());
        out.insert(out.end(), field.begin(), field.end());
        PutI32(out, cursor.hotX);
        PutI32(out, cursor.hotY);
        PutI32(out, 0);
        PutI32(out, cursor.animated ? 1 : 0);
        PutI32(out, 0);
    }
    return out;
}

}  // namespace

bool WriteCursorFiles(const std::string& root) {
    bool ok = WritePicture(root, kArrowFile, EncodePng(DrawArrow()));
    ok = WritePicture(root, kHandFile, EncodePng(DrawHand())) && ok;

    // The sheet's single row is the animation "default", looping.
    ok = WritePicture(root, kWaitSheet, EncodePng(DrawHourglassSheet())) && ok;
    const std::string table = "default," + std::to_string(kWaitFrames) + "," + std::to_string(kWaitFrameMs) + ",0\r\n";
    ok = WriteContentFile(root, DiskPath(kWaitTable), Bytes(table.begin(), table.end())) && ok;

    // A palette picture; the game takes its alpha from the grey companion.
    const RgbaImage forbidden = DrawForbidden();
    ok = WritePicture(root, kForbiddenFile, EncodePalettePng(ToPaletteImage(forbidden))) && ok;
    ok = WritePicture(root, kForbiddenAlpha, EncodePng(AlphaAsGrey(forbidden))) && ok;

    return WriteContentFile(root, "Cursors.cif", CursorList()) && ok;
}

}  // namespace contentgen
