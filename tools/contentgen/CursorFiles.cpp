// The game's mouse cursors. "Cursors.cif" is a sequence of 280-byte records
// (file name 260 bytes, hot spot x and y, reserved, animated flag, reserved);
// a record's position is the cursor's number, 0 being the ordinary pointer.
// Every picture is 32 by 32 with alpha, drawn from distance-field shapes: a
// white fill, a dark outline and a soft drop shadow.
#include "tools/contentgen/CursorFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/Shapes.h"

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

constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kInk{0.06f, 0.06f, 0.09f, 1.0f};
constexpr Colour kShadow{0.0f, 0.0f, 0.0f, 0.38f};
constexpr float kOutline = 1.15f;

void PaintShadow(Canvas& canvas, const Shape& silhouette) {
    canvas.Paint(Move(Grow(silhouette, kOutline), 1.4f, 1.9f), kShadow, 2.6f);
}

void PaintOutlined(Canvas& canvas, const Shape& shape, const Colour& fill) {
    canvas.Paint(Grow(shape, kOutline), kInk);
    canvas.Paint(shape, fill);
}

// --- The pictures --------------------------------------------------------

// The ordinary pointer: its tip is the centre of pixel (1, 1).
RgbaImage DrawArrow() {
    constexpr float scale = 1.2f;
    const Point outline[] = {{0.0f, 0.0f},   {0.0f, 16.0f}, {3.8f, 12.4f}, {6.5f, 18.4f},
                             {9.0f, 17.3f},  {6.4f, 11.6f}, {11.4f, 11.4f}};
    std::vector<Point> points;
    for (const Point& p : outline) points.push_back({1.5f + p.x * scale, 1.5f + p.y * scale});
    const Shape arrow = Polygon(points);
    Canvas canvas(kCursorSize, kCursorSize);
    PaintShadow(canvas, arrow);
    PaintOutlined(canvas, arrow, kWhite);
    return canvas.ToImage();
}

// A pointing hand, the index finger up; its tip marks the mouse position.
RgbaImage DrawHand() {
    const Shape hand = Union({
        RoundedBox(11.5f, 9.8f, 2.6f, 7.8f, 2.6f),           // index finger
        RoundedBox(16.9f, 15.6f, 2.4f, 5.0f, 2.4f),          // middle finger
        RoundedBox(21.6f, 16.3f, 2.3f, 4.4f, 2.3f),          // ring finger
        RoundedBox(25.6f, 17.4f, 2.1f, 3.6f, 2.1f),          // little finger
        RoundedBox(18.0f, 22.6f, 9.4f, 6.4f, 4.2f),          // palm
        Capsule({10.6f, 22.8f}, {5.0f, 16.8f}, 2.7f),        // thumb
    });
    const Shape creases = Intersect(
        Union({
            Capsule({14.5f, 10.5f}, {14.5f, 18.0f}, 0.45f),
            Capsule({19.5f, 11.5f}, {19.5f, 18.4f}, 0.45f),
            Capsule({23.5f, 13.5f}, {23.5f, 18.8f}, 0.45f),
        }),
        hand);
    Canvas canvas(kCursorSize, kCursorSize);
    PaintShadow(canvas, hand);
    PaintOutlined(canvas, hand, kWhite);
    canvas.Paint(creases, Colour{kInk.r, kInk.g, kInk.b, 0.8f});
    return canvas.ToImage();
}

// One frame of the hourglass: sand is the share that has run down (0 to 1),
// turn the angle of the whole glass.
RgbaImage DrawHourglassFrame(float sand, float turn, bool running) {
    constexpr float c = 16.0f;
    const Shape glass = Polygon({{c - 6.0f, c - 10.4f}, {c + 6.0f, c - 10.4f}, {c + 6.0f, c - 7.2f},
                                 {c + 1.1f, c - 0.9f},  {c + 1.1f, c + 0.9f},  {c + 6.0f, c + 7.2f},
                                 {c + 6.0f, c + 10.4f}, {c - 6.0f, c + 10.4f}, {c - 6.0f, c + 7.2f},
                                 {c - 1.1f, c + 0.9f},  {c - 1.1f, c - 0.9f},  {c - 6.0f, c - 7.2f}});
    const Shape frame = Union({
        RoundedBox(c, c - 12.0f, 8.6f, 1.7f, 1.0f),
        RoundedBox(c, c + 12.0f, 8.6f, 1.7f, 1.0f),
        RoundedBox(c - 7.4f, c, 0.9f, 11.0f, 0.5f),
        RoundedBox(c + 7.4f, c, 0.9f, 11.0f, 0.5f),
    });
    const Shape inside = Grow(glass, -0.9f);
    // The top heap sinks from just under the top to the neck; the bottom heap
    // rises as a mound from the floor.
    const float topLevel = c - 7.6f + sand * 6.8f;
    const float bottomLevel = c + 9.6f - sand * 6.2f;
    const Shape topSand = Intersect(inside, Intersect(HalfPlaneBelow(topLevel), HalfPlaneAbove(c)));
    const Shape mound = [=](float x, float y) { return bottomLevel + std::abs(x - c) * 0.35f - 1.0f - y; };
    const Shape bottomSand = Intersect(inside, mound);
    std::vector<Shape> sandParts{bottomSand};
    if (sand < 1.0f) sandParts.push_back(topSand);
    if (running) sandParts.push_back(Intersect(inside, RoundedBox(c, c + 4.6f, 0.5f, 5.6f, 0.2f)));
    const Shape silhouette = Union({glass, frame});

    // Drawn a little smaller than designed, so that it fits the cell while
    // it turns.
    const auto place = [=](Shape s) { return Turn(Scale(std::move(s), 0.86f, c, c), turn, c, c); };

    Canvas canvas(kCursorSize, kCursorSize);
    PaintShadow(canvas, place(silhouette));
    canvas.Paint(Grow(place(glass), kOutline), kInk);
    canvas.Paint(place(glass), Colour{0.80f, 0.90f, 1.0f, 0.85f});
    canvas.Paint(place(Union(sandParts)), Colour{0.94f, 0.72f, 0.26f, 1.0f});
    PaintOutlined(canvas, place(frame), Colour{0.55f, 0.33f, 0.16f, 1.0f});
    return canvas.ToImage();
}

// The hourglass sheet: one row, one 32-pixel cell per frame.
RgbaImage DrawHourglassSheet() {
    RgbaImage sheet = MakeRgbaImage(kCursorSize * kWaitFrames, kCursorSize);
    for (int f = 0; f < kWaitFrames; ++f) {
        RgbaImage cell;
        if (f < kFlowFrames) {
            const float sand = static_cast<float>(f) / static_cast<float>(kFlowFrames - 1);
            cell = DrawHourglassFrame(sand, 0.0f, f > 0 && f < kFlowFrames - 1);
        } else {
            const float turn = 180.0f * static_cast<float>(f - kFlowFrames + 1) / static_cast<float>(kTurnFrames + 1);
            cell = DrawHourglassFrame(1.0f, turn, false);
        }
        CopyInto(sheet, cell, f * kCursorSize, 0);
    }
    return sheet;
}

// A red ring crossed from top left to bottom right over a pale disc.
RgbaImage DrawForbidden() {
    constexpr float c = 16.0f;
    constexpr float ringRadius = 10.6f;
    constexpr float stroke = 1.9f;  // half the ring's width
    const Shape ring = [=](float x, float y) { return std::abs(Length(x - c, y - c) - ringRadius) - stroke; };
    const Shape bar = Intersect(Turn(RoundedBox(c, c, ringRadius, stroke, 0.0f), 45.0f, c, c),
                                Circle(c, c, ringRadius));
    const Shape sign = Union({ring, bar});
    Canvas canvas(kCursorSize, kCursorSize);
    PaintShadow(canvas, sign);
    canvas.Paint(Circle(c, c, ringRadius), Colour{1.0f, 1.0f, 1.0f, 0.5f});
    canvas.Paint(Grow(sign, kOutline * 0.8f), Colour{0.30f, 0.02f, 0.02f, 1.0f});
    canvas.Paint(sign, Colour{0.88f, 0.11f, 0.10f, 1.0f});
    return canvas.ToImage();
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

std::string DiskPath(std::string_view gamePath) {
    std::string path(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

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

bool WritePicture(const std::string& root, const char* gamePath, const Bytes& png) {
    if (png.empty()) {
        std::fprintf(stderr, "cannot encode %s\n", gamePath);
        return false;
    }
    return WriteContentFile(root, DiskPath(gamePath), png);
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
