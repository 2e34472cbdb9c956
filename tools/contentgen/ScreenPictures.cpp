// The between-days screens' pictures, drawn with the drawing helper.
#include "tools/contentgen/ScreenPictures.h"

#include <cmath>
#include <functional>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/ShopArt.h"
#include "tools/contentgen/ShopPictures.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/SymbolBoards.h"

namespace contentgen {
namespace {

using namespace shop;

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kFairyWidth = 90, kFairyHeight = 120, kFairyFrames = 4;

RgbaImage Draw(int w, int h, const std::function<void(draw::Drawing&)>& paint) {
    draw::Drawing d(w, h);
    paint(d);
    return ToRgbaImage(d);
}

// The mini-game's page: a wooden table top with a felt panel where the
// board stands, a shelf for the items on the left and a title band.
void PaintMiniGameBk(draw::Drawing& d) {
    d.Rectangle(0, 0, kScreenW, kScreenH);
    d.Fill(draw::Gradient::Linear(0, 0, 0, kScreenH)
               .AddStop(0.0, Colour{0.55, 0.34, 0.20, 1.0})
               .AddStop(1.0, Colour{0.38, 0.22, 0.12, 1.0}));
    d.NewPath();
    for (double y = 0; y < kScreenH; y += 48.0) d.Rectangle(0, y, kScreenW, 2.0);
    d.Fill(Colour{0.30, 0.17, 0.09, 0.6});
    // Title band and the item shelf.
    d.RoundedRectangle(90, 0, 560, 140, 16);
    d.Fill(Colour{0.98, 0.94, 0.84, 0.92});
    d.RoundedRectangle(20, 85, 170, 560, 14);
    d.Fill(Colour{0.98, 0.94, 0.84, 0.85});
    // The felt where the board stands.
    d.RoundedRectangle(205, 150, 810, 555, 20);
    d.FillPreserve(Colour{0.16, 0.42, 0.26, 1.0});
    d.Stroke(Colour{0.85, 0.68, 0.30, 1.0}, draw::Pen{6.0});
    // The reward's frame at the top right.
    d.RoundedRectangle(880, 25, 120, 120, 14);
    d.FillPreserve(Colour{0.98, 0.94, 0.84, 0.92});
    d.Stroke(Colour{0.85, 0.68, 0.30, 1.0}, draw::Pen{3.0});
}

// A few board cells with symbols on them, for the help pictures: each cell
// -1 empty or a symbol, and an arrow from the cursor to one cell.
void PaintBoardSnippet(draw::Drawing& d, const std::vector<int>& cells, int columns, int hand) {
    const double scale = 0.8;
    const double size = boards::kCellSize * scale;
    const int rows = static_cast<int>(cells.size()) / columns;
    const double x0 = (d.Width() - columns * size) / 2, y0 = (d.Height() - rows * size) / 2;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        draw::Drawing cell(boards::kCellSize, boards::kCellSize);
        boards::PaintCell(cell);
        if (cells[static_cast<std::size_t>(i)] >= 0) boards::PaintItem(cell, cells[static_cast<std::size_t>(i)]);
        d.Save();
        d.Translate(x0 + (i % columns) * size, y0 + (i / columns) * size);
        d.Scale(scale, scale);
        d.Composite(cell, 0, 0);
        d.Restore();
    }
    if (hand >= 0) {
        // The pointer: a white arrow with a dark rim over the cell.
        const double cx = x0 + (hand % columns + 0.6) * size, cy = y0 + (hand / columns + 0.6) * size;
        d.Polygon(std::vector<Point>{{cx, cy}, {cx + 4, cy + 20}, {cx + 9, cy + 14}, {cx + 17, cy + 22}, {cx + 21, cy + 18}, {cx + 13, cy + 10}, {cx + 20, cy + 6}});
        d.FillPreserve(Colour{1, 1, 1, 1});
        d.Stroke(Colour{0.1, 0.1, 0.1, 1}, draw::Pen{1.5});
    }
}

void PaintHelp(draw::Drawing& d, int n) {
    d.RoundedRectangle(1, 1, d.Width() - 2, d.Height() - 2, 10);
    d.FillPreserve(Colour{0.16, 0.42, 0.26, 1.0});
    d.Stroke(Colour{0.85, 0.68, 0.30, 1.0}, draw::Pen{2.0});
    switch (n) {
        case 1:  // pick an item from the shelf
            PaintBoardSnippet(d, {1, 2, 3}, 1, 1);
            break;
        case 2:  // place it so that it closes off a target
            PaintBoardSnippet(d, {1, 0, -1}, 3, 2);
            break;
        case 3:  // the target turns into the item
            PaintBoardSnippet(d, {1, 1, 1}, 3, -1);
            break;
        default: {  // every target turned: a new design
            draw::Drawing garment(kGarmentWidth, kGarmentHeight);
            PaintGarment(garment, 2, false, 2);
            d.Save();
            d.Translate(d.Width() / 2.0 - kGarmentWidth, d.Height() / 2.0 - kGarmentHeight);
            d.Scale(2.0, 2.0);
            d.Composite(garment, 0, 0);
            d.Restore();
            break;
        }
    }
}

// The note pad: a sheet of lined paper with a rounded frame.
void PaintNotePad(draw::Drawing& d) {
    d.RoundedRectangle(4, 4, kNotePadWidth - 8, kNotePadHeight - 8, 22);
    d.FillPreserve(Colour{1.0, 0.98, 0.90, 1.0});
    d.Stroke(Colour{0.80, 0.45, 0.60, 1.0}, draw::Pen{6.0});
    d.NewPath();
    for (double y = 80; y < kNotePadHeight - 80; y += 28) d.Rectangle(40, y, kNotePadWidth - 80, 1.2);
    d.Fill(Colour{0.70, 0.80, 0.92, 1.0});
    d.Rectangle(70, 30, 1.5, kNotePadHeight - 110);
    d.Fill(Colour{0.92, 0.55, 0.55, 1.0});
}

// The fairy: a small figure with wings that flutter over the frames.
void PaintFairy(draw::Drawing& d, int frame) {
    const double cx = kFairyWidth / 2.0;
    const double flap = std::sin(frame * M_PI / 2) * 6.0;
    PaintLayer(d, 0.7, 1.0, [&](draw::Drawing& l) {
        for (const double side : {-1.0, 1.0}) {
            l.Ellipse(cx + side * 22, 48 - flap * 0.5, 18, 26 + flap);
            l.Fill(Colour{0.75, 0.90, 1.0, 1.0});
        }
    });
    d.Ellipse(cx, 30, 12, 12);  // head
    d.Fill(Colour{0.98, 0.84, 0.72, 1.0});
    d.Ellipse(cx, 22, 13, 8);  // hair
    d.Fill(Colour{0.95, 0.75, 0.20, 1.0});
    d.Polygon(std::vector<Point>{{cx - 8, 42}, {cx + 8, 42}, {cx + 18, 92}, {cx - 18, 92}});  // dress
    d.FillPreserve(Colour{0.90, 0.40, 0.70, 1.0});
    d.Stroke(Colour{0.60, 0.20, 0.45, 1.0}, draw::Pen{1.5});
    d.NewPath();  // the wand with its star
    d.MoveTo(cx + 10, 60);
    d.LineTo(cx + 30, 40);
    d.Stroke(Colour{0.45, 0.30, 0.10, 1.0}, draw::Pen{2.0});
    d.Ellipse(cx + 31, 39, 4 + (frame % 2), 4 + (frame % 2));
    d.Fill(Colour{1.0, 0.90, 0.30, 1.0});
    d.Ellipse(cx - 4, 29, 1.5, 1.5);
    d.Ellipse(cx + 4, 29, 1.5, 1.5);
    d.Fill(Colour{0.15, 0.10, 0.10, 1.0});
}

// The notes' pictures: a rail with its garments, the fitting room, the cash
// desk and a lucky find.
void PaintNote(draw::Drawing& d, int n) {
    d.RoundedRectangle(2, 2, d.Width() - 4, d.Height() - 4, 10);
    d.FillPreserve(Colour{0.96, 0.90, 0.82, 1.0});
    d.Stroke(Colour{0.80, 0.45, 0.60, 1.0}, draw::Pen{3.0});
    const auto place = [&](int w, int h, const std::function<void(draw::Drawing&)>& paint) {
        draw::Drawing pic(w, h);
        paint(pic);
        d.Composite(pic, (d.Width() - w) / 2.0, (d.Height() - h) / 2.0);
    };
    switch (n) {
        case 0: {
            const int k = 1;
            place(kRackWidth, kRackHeight, [&](draw::Drawing& p) {
                PaintRack(p, &k, 1);
                PaintUpgradeBadge(p, true);
            });
            break;
        }
        case 1: place(kRoomWidth, kRoomHeight - 40, [](draw::Drawing& p) { PaintFittingRoom(p); }); break;
        case 2: place(kBonusSize, kBonusSize, [](draw::Drawing& p) { PaintBonus(p, 1); }); break;
        default:
            place(boards::kCellSize, boards::kCellSize, [](draw::Drawing& p) { boards::PaintItem(p, 0); });
            break;
    }
}

// The tutorial's panel: a dark rounded pane for white text; the frame
// stretches it with 25-pixel corners.
void PaintPanel(draw::Drawing& d) {
    d.RoundedRectangle(2, 2, d.Width() - 4, d.Height() - 4, 18);
    d.FillPreserve(Colour{0.18, 0.12, 0.30, 0.92});
    d.Stroke(Colour{0.98, 0.80, 0.30, 1.0}, draw::Pen{3.0});
}

// The tutorial's pointer: a ring with an arrow pointing down at its centre.
void PaintTarget(draw::Drawing& d) {
    const double c = d.Width() / 2.0;
    d.Ellipse(c, c, c - 4, c - 4);
    d.Stroke(Colour{0.98, 0.80, 0.30, 1.0}, draw::Pen{4.0});
    d.Polygon(std::vector<Point>{{c, c + 6}, {c - 10, c - 8}, {c - 4, c - 8}, {c - 4, c - 20}, {c + 4, c - 20}, {c + 4, c - 8}, {c + 10, c - 8}});
    d.FillPreserve(Colour{1.0, 1.0, 1.0, 1.0});
    d.Stroke(Colour{0.30, 0.20, 0.05, 1.0}, draw::Pen{1.5});
}

// The upgrade mode's bar along the bottom of the screen.
void PaintUpgradeBar(draw::Drawing& d) {
    d.Rectangle(0, 0, d.Width(), d.Height());
    d.Fill(draw::Gradient::Linear(0, 0, 0, d.Height())
               .AddStop(0.0, Colour{0.40, 0.18, 0.30, 0.95})
               .AddStop(1.0, Colour{0.22, 0.08, 0.16, 0.95}));
    d.Rectangle(0, 0, d.Width(), 3);
    d.Fill(Colour{0.98, 0.80, 0.30, 1.0});
}

struct Pic {
    std::string path;
    int width, height;
    std::function<void(draw::Drawing&)> paint;
};

std::vector<Pic> Pictures() {
    std::vector<Pic> pics = {
        {"Resource\\MiniGameBk.pic", kScreenW, kScreenH, PaintMiniGameBk},
        {kNotePad, kNotePadWidth, kNotePadHeight, PaintNotePad},
        {"Resource\\UpgradeMenu.pic", kScreenW, kScreenH - 698, PaintUpgradeBar},
        {"Resource\\UI\\white.pic", 16, 16, [](draw::Drawing& d) { d.PaintAll(Colour{1, 1, 1, 1}); }},
        {"Resource\\UI\\tu_PanelBk.pic", 100, 100, PaintPanel},
        {"Resource\\UI\\tu_Target.pic", 48, 48, PaintTarget},
    };
    for (int n = 1; n <= 4; ++n)
        pics.push_back({"Resource\\help" + std::to_string(n) + ".pic", kHelpPictureWidth, kHelpPictureHeight,
                        [n](draw::Drawing& d) { PaintHelp(d, n); }});
    for (int n = 0; n < kNotePictures; ++n)
        pics.push_back({NotePicture(n), 220, 170, [n](draw::Drawing& d) { PaintNote(d, n); }});
    return pics;
}

}  // namespace

std::string NotePicture(int n) { return "Resource\\Note" + std::to_string(n) + ".pic"; }

std::vector<std::string> ScreenPictureFiles() {
    std::vector<std::string> files;
    for (const Pic& p : Pictures()) files.push_back(p.path);
    files.push_back(kFairySprite);
    files.push_back("Resource\\fairy.pic");
    return files;
}

bool WriteScreenPictures(const std::string& root) {
    bool ok = true;
    for (const Pic& p : Pictures()) ok = WritePicture(root, p.path, Draw(p.width, p.height, p.paint)) && ok;
    // The fairy's sprite: one looping row, "default", of fluttering frames.
    draw::Drawing sheet(kFairyWidth * kFairyFrames, kFairyHeight);
    for (int f = 0; f < kFairyFrames; ++f) {
        draw::Drawing cell(kFairyWidth, kFairyHeight);
        PaintFairy(cell, f);
        sheet.Composite(cell, f * kFairyWidth, 0);
    }
    ok = WritePicture(root, "Resource\\fairy.pic", ToRgbaImage(sheet)) && ok;
    const std::string table = "default " + std::to_string(kFairyFrames) + " 120 0 0\r\n";
    ok = WriteContentFile(root, DiskPath(kFairySprite), Bytes(table.begin(), table.end())) && ok;
    return ok;
}

}  // namespace contentgen
