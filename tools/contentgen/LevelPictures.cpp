// The level's pictures and the mission map, drawn with the drawing helper.
//
// The HUD's labels are white in the big font, so the strip is a deep berry
// band with darker plates behind the three figures and the pause label. The
// clock's hand turns half a turn over the top of the dial in a day, from
// pointing left to pointing right: that upper half carries the hour ticks,
// a green start mark on the left and a red end mark on the right.
#include "tools/contentgen/LevelPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kBlack{0.0, 0.0, 0.0, 1.0};
constexpr Colour kGold{0.93, 0.76, 0.42, 1.0};
constexpr Colour kGoldDeep{0.70, 0.50, 0.24, 1.0};

constexpr const char* kHudFile = "Resource\\GameBk1.pic";
constexpr const char* kDialFile = "Resource\\ClockBk.pic";
constexpr const char* kHandFile = "Resource\\TimerHand.pic";
constexpr const char* kStarFile = "Resource\\ExpertStar.pic";
constexpr const char* kMapFile = "Resource\\MissionBk.pic";
constexpr const char* kPlayedFile = "Resource\\point1.pic";
constexpr const char* kToComeFile = "Resource\\point2.pic";
constexpr const char* kOpeningFile = "Resource\\point4.pic";
constexpr const char* kMissionFile = "Template\\missions.tpl";

constexpr int kStarSize = 64;
constexpr int kPlayedSize = 28;
constexpr int kToComeSize = 24;
constexpr int kOpeningSize = 40;
constexpr int kMapWidth = 1024;
constexpr int kMapHeight = 768;

// The HUD's label boxes (x, width): takings, pause, goal, expert target;
// the plates behind them reach from y 4 to 58.
constexpr std::array<std::pair<int, int>, 4> kHudPlates = {{{172, 210}, {392, 120}, {642, 172}, {814, 206}}};

draw::Gradient Downwards(const Colour& top, const Colour& bottom, double y0, double y1) {
    return draw::Gradient::Linear(0.0, y0, 0.0, y1).AddStop(0.0, top).AddStop(1.0, bottom);
}

RgbaImage DrawHud() {
    draw::Drawing d(kHudWidth, kHudHeight);
    d.Rectangle(0, 0, kHudWidth, kHudHeight - 4);
    d.Fill(Downwards(Colour{0.46, 0.14, 0.28, 1.0}, Colour{0.30, 0.07, 0.17, 1.0}, 0, kHudHeight - 4));
    // A gold rule along the bottom and a soft shadow below it on the shop.
    d.Rectangle(0, kHudHeight - 7, kHudWidth, 3);
    d.Fill(Downwards(kGold, kGoldDeep, kHudHeight - 7, kHudHeight - 4));
    d.Rectangle(0, kHudHeight - 4, kHudWidth, 4);
    d.Fill(Downwards(kBlack.WithAlpha(0.45), kBlack.WithAlpha(0.0), kHudHeight - 4, kHudHeight));
    // The clock's round well.
    d.Ellipse(kClockX + kClockSize / 2.0, kClockY + kClockSize / 2.0, kClockSize / 2.0 + 3, kClockSize / 2.0 + 3);
    d.Fill(Colour{0.20, 0.04, 0.11, 1.0});
    // Plates for the labels, dark and trimmed with a thin gold line.
    for (const auto& [x, w] : kHudPlates) {
        d.RoundedRectangle(x, 6, w, 46, 10);
        d.FillPreserve(Downwards(Colour{0.22, 0.05, 0.12, 1.0}, Colour{0.16, 0.03, 0.09, 1.0}, 6, 52));
        d.Stroke(kGold.WithAlpha(0.7), draw::Pen{1.2});
    }
    // Small gold diamonds between the plates.
    for (const double x : {100.0, 575.0, 628.0}) Diamond(d, x, 30, 5);
    d.Fill(kGold);
    return ToRgbaImage(d);
}

RgbaImage DrawDial() {
    constexpr double c = kClockSize / 2.0;
    draw::Drawing d(kClockSize, kClockSize);
    d.Ellipse(c, c, c - 0.5, c - 0.5);
    d.Fill(Downwards(kGold, kGoldDeep, 0, kClockSize));
    d.Ellipse(c, c, c - 3.5, c - 3.5);
    d.Fill(Colour{0.99, 0.96, 0.88, 1.0});
    // The day's half over the top: a band from green (opening) to red
    // (closing), left to right.
    const draw::Gradient band = draw::Gradient::Linear(3, 0, kClockSize - 3, 0)
                                    .AddStop(0.0, Colour{0.30, 0.72, 0.35, 1.0})
                                    .AddStop(0.5, Colour{0.98, 0.80, 0.25, 1.0})
                                    .AddStop(1.0, Colour{0.85, 0.20, 0.20, 1.0});
    d.Arc(c, c, c - 5, kPi, 2 * kPi);
    d.ArcNegative(c, c, c - 11, 2 * kPi, kPi);
    d.ClosePath();
    d.Fill(band);
    // Ticks every eighth of the half turn.
    for (int i = 0; i <= 8; ++i) {
        const double a = kPi + i * kPi / 8;
        const double inner = i % 4 == 0 ? c - 15 : c - 13;
        d.MoveTo(c + std::cos(a) * inner, c + std::sin(a) * inner);
        d.LineTo(c + std::cos(a) * (c - 11), c + std::sin(a) * (c - 11));
    }
    d.Stroke(Colour{0.30, 0.10, 0.18, 1.0}, draw::Pen{1.4, draw::Cap::Round});
    // The start and end marks: a green dot on the left, a red one on the right.
    d.Ellipse(6.5, c, 3.5, 3.5);
    d.Fill(Colour{0.10, 0.55, 0.20, 1.0});
    d.Ellipse(kClockSize - 6.5, c, 3.5, 3.5);
    d.Fill(Colour{0.75, 0.08, 0.10, 1.0});
    // The lower half is the shop's night: a quiet berry shade.
    d.Arc(c, c, c - 5, 0, kPi);
    d.ClosePath();
    d.Fill(Colour{0.55, 0.25, 0.38, 0.35});
    return ToRgbaImage(d);
}

RgbaImage DrawHand() {
    constexpr double c = kClockSize / 2.0;
    draw::Drawing d(kClockSize, kClockSize);
    // Pointing right from the centre, with a short tail and a cap on the pivot.
    const Point hand[] = {{c - 6, c}, {c, c - 3}, {c + 20, c - 1}, {c + 23, c}, {c + 20, c + 1}, {c, c + 3}};
    d.Polygon(hand);
    d.FillPreserve(Colour{0.22, 0.07, 0.14, 1.0});
    d.Stroke(Colour{0.10, 0.02, 0.06, 1.0}, draw::Pen{0.8});
    d.Ellipse(c, c, 3.5, 3.5);
    d.Fill(kGold);
    return ToRgbaImage(d);
}

std::vector<Point> StarPoints(double cx, double cy, double outer, double inner) {
    std::vector<Point> p;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? inner : outer;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

RgbaImage DrawStar() {
    constexpr double c = kStarSize / 2.0;
    draw::Drawing d(kStarSize, kStarSize);
    PaintLayer(d, 0.55, 6.0, [&](draw::Drawing& layer) {
        layer.Ellipse(c, c + 1, c - 4, c - 4);
        layer.Fill(Colour{1.0, 0.90, 0.45, 1.0});
    });
    const std::vector<Point> outer = StarPoints(c, c + 2, c - 4, (c - 4) * 0.45);
    d.Polygon(outer);
    d.FillPreserve(draw::Gradient::Linear(0, 4, 0, kStarSize - 4)
                       .AddStop(0, Colour{1.0, 0.93, 0.55, 1.0})
                       .AddStop(1, Colour{0.92, 0.58, 0.12, 1.0}));
    d.Stroke(Colour{0.55, 0.30, 0.05, 1.0}, draw::Pen{2.0, draw::Cap::Round, draw::Join::Round});
    const std::vector<Point> shine = StarPoints(c, c + 2, (c - 4) * 0.55, (c - 4) * 0.25);
    d.Polygon(shine);
    d.Fill(Colour{1.0, 1.0, 0.85, 0.6});
    return ToRgbaImage(d);
}

// --- Markers ---------------------------------------------------------------

// Played or current: a gold coin with a white check.
RgbaImage DrawPlayed() {
    constexpr double c = kPlayedSize / 2.0;
    draw::Drawing d(kPlayedSize, kPlayedSize);
    d.Ellipse(c, c, c - 1, c - 1);
    d.FillPreserve(Downwards(Colour{1.0, 0.88, 0.40, 1.0}, Colour{0.90, 0.60, 0.10, 1.0}, 1, kPlayedSize - 1));
    d.Stroke(Colour{0.50, 0.30, 0.02, 1.0}, draw::Pen{2.0});
    d.MoveTo(c - 6, c);
    d.LineTo(c - 1.5, c + 5);
    d.LineTo(c + 6.5, c - 5);
    d.Stroke(Colour{1.0, 1.0, 1.0, 1.0}, draw::Pen{3.0, draw::Cap::Round, draw::Join::Round});
    return ToRgbaImage(d);
}

// Still to come: a small grey-blue stone with a dark ring.
RgbaImage DrawToCome() {
    constexpr double c = kToComeSize / 2.0;
    draw::Drawing d(kToComeSize, kToComeSize);
    d.Ellipse(c, c, c - 1.5, c - 1.5);
    d.FillPreserve(Colour{0.62, 0.66, 0.74, 1.0});
    d.Stroke(Colour{0.22, 0.24, 0.32, 1.0}, draw::Pen{2.5});
    d.Ellipse(c, c, 3, 3);
    d.Fill(Colour{0.22, 0.24, 0.32, 1.0});
    return ToRgbaImage(d);
}

// A shop's opening: a little boutique front with a striped rose awning.
RgbaImage DrawOpening() {
    constexpr double s = kOpeningSize;
    draw::Drawing d(kOpeningSize, kOpeningSize);
    d.Rectangle(6, 16, s - 12, s - 19);
    d.FillPreserve(Colour{0.98, 0.94, 0.86, 1.0});
    d.Stroke(Colour{0.35, 0.10, 0.20, 1.0}, draw::Pen{2.0});
    d.Rectangle(16, 24, 8, s - 27);  // the door
    d.Fill(Colour{0.45, 0.15, 0.30, 1.0});
    for (int i = 0; i < 5; ++i) {
        d.MoveTo(3 + i * 6.8, 6);
        d.LineTo(3 + (i + 1) * 6.8, 6);
        d.LineTo(3 + (i + 1) * 6.8, 17);
        d.Arc(3 + (i + 0.5) * 6.8, 17, 3.4, 0, kPi);
        d.ClosePath();
        d.Fill(i % 2 ? Colour{1.0, 1.0, 1.0, 1.0} : Colour{0.86, 0.20, 0.45, 1.0});
    }
    d.Rectangle(3, 4, s - 6, 3);
    d.Fill(Colour{0.35, 0.10, 0.20, 1.0});
    return ToRgbaImage(d);
}

// --- The map ---------------------------------------------------------------

// Each district's path, a serpentine whose first point is the shop's opening.
const std::vector<Point> kDistrictPaths[3] = {
    {{70, 600}, {280, 600}, {280, 420}, {70, 420}, {70, 240}, {280, 240}, {280, 90}},
    {{400, 90}, {630, 90}, {630, 250}, {400, 250}, {400, 420}, {630, 420}, {630, 600}},
    {{730, 600}, {960, 600}, {960, 420}, {730, 420}, {730, 250}, {960, 250}, {960, 90}},
};
const Colour kDistrictColours[3] = {
    {0.96, 0.80, 0.84, 1.0},  // rose: the first shop's quarter
    {0.76, 0.90, 0.88, 1.0},  // mint: the second's
    {0.97, 0.90, 0.66, 1.0},  // gold: the third's
};

// n points at equal steps along a polyline, its first and last included.
std::vector<Point> AlongPath(const std::vector<Point>& path, int n) {
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    std::vector<Point> out;
    for (int k = 0; k < n; ++k) {
        double want = total * k / (n - 1);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const double len = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
            if (want <= len + 1e-9 || i + 1 == path.size()) {
                const double t = len > 0 ? std::min(want / len, 1.0) : 0.0;
                out.push_back({path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                               path[i - 1].y + (path[i].y - path[i - 1].y) * t});
                break;
            }
            want -= len;
        }
    }
    return out;
}

void Tree(draw::Drawing& d, double x, double y) {
    d.Rectangle(x - 2, y, 4, 8);
    d.Fill(Colour{0.45, 0.30, 0.18, 1.0});
    d.Ellipse(x, y - 4, 9, 9);
    d.Fill(Colour{0.28, 0.58, 0.30, 1.0});
}

void House(draw::Drawing& d, double x, double y, const Colour& roof) {
    d.Rectangle(x - 14, y - 12, 28, 20);
    d.FillPreserve(Colour{0.98, 0.96, 0.92, 1.0});
    d.Stroke(Colour{0.45, 0.35, 0.30, 1.0}, draw::Pen{1.0});
    const Point top[] = {{x - 17, y - 11}, {x, y - 24}, {x + 17, y - 11}};
    d.Polygon(top);
    d.Fill(roof);
    d.Rectangle(x - 4, y - 2, 8, 10);
    d.Fill(Colour{0.45, 0.30, 0.22, 1.0});
}

RgbaImage DrawMap() {
    draw::Drawing d(kMapWidth, kMapHeight);
    d.Rectangle(0, 0, kMapWidth, kMapHeight);
    d.Fill(Downwards(Colour{0.64, 0.82, 0.52, 1.0}, Colour{0.52, 0.72, 0.44, 1.0}, 0, kMapHeight));
    // The three quarters, each a rounded block of its own colour.
    for (int q = 0; q < 3; ++q) {
        const double x = 30 + q * 330;
        d.RoundedRectangle(x, 50, 300, 590, 30);
        d.FillPreserve(kDistrictColours[q]);
        const Colour& k = kDistrictColours[q];
        d.Stroke(Colour{k.r * 0.7, k.g * 0.7, k.b * 0.7, 1.0}, draw::Pen{3.0});
    }
    // The road: the serpentines joined end to start, a cobble edge and a
    // dashed centre line.
    const auto road = [&] {
        bool first = true;
        for (const std::vector<Point>& path : kDistrictPaths)
            for (const Point& p : path) {
                if (first) d.MoveTo(p.x, p.y);
                else d.LineTo(p.x, p.y);
                first = false;
            }
    };
    road();
    d.Stroke(Colour{0.55, 0.45, 0.35, 1.0}, draw::Pen{30.0, draw::Cap::Round, draw::Join::Round});
    road();
    d.Stroke(Colour{0.90, 0.84, 0.72, 1.0}, draw::Pen{24.0, draw::Cap::Round, draw::Join::Round});
    road();
    d.Stroke(Colour{1.0, 1.0, 1.0, 0.55}, draw::Pen{2.0, draw::Cap::Round, draw::Join::Round});
    // Houses and trees inside the serpentines' bends, off the road.
    for (int q = 0; q < 3; ++q) {
        const double x = 30 + q * 330;
        House(d, x + 150, 520, Colour{0.80, 0.30, 0.40, 1.0});
        House(d, x + 190, 340, Colour{0.35, 0.45, 0.70, 1.0});
        House(d, x + 110, 175, Colour{0.55, 0.40, 0.25, 1.0});
        for (const double tx : {70.0, 230.0}) {
            Tree(d, x + tx, 515);
            Tree(d, x + tx + 10, 335);
            Tree(d, x + tx - 10, 170);
        }
    }
    // The labels' band along the bottom: white big lettering reads on it.
    d.Rectangle(0, 664, kMapWidth, 62);
    d.Fill(Colour{0.20, 0.06, 0.13, 0.80});
    d.Rectangle(0, 664, kMapWidth, 2);
    d.Fill(kGold);
    d.Rectangle(0, 724, kMapWidth, 2);
    d.Fill(kGold);
    return ToRgbaImage(d);
}

std::string MissionText() {
    std::string text = "/ the centres of the mission markers 0 to 44 on the map: x, y /\n";
    for (const auto& [x, y] : MissionCentres()) text += std::to_string(x) + " " + std::to_string(y) + "\n";
    return text;
}

double Luminance(const RgbaImage& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            sum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
            ++n;
        }
    return n ? sum / n : 1.0;
}

std::array<double, 3> MeanColour(const RgbaImage& a) {
    std::array<double, 3> m{0, 0, 0};
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        if (a.pixels[i + 3] >= 128) {
            for (std::size_t c = 0; c < 3; ++c) m[c] += a.pixels[i + c] / 255.0;
            ++n;
        }
    for (double& v : m) v /= std::max(n, 1);
    return m;
}

}  // namespace

std::vector<std::pair<int, int>> MissionCentres() {
    std::vector<std::pair<int, int>> out;
    for (const std::vector<Point>& path : kDistrictPaths)
        for (const Point& p : AlongPath(path, 15))
            out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    return out;
}

bool WriteLevelPictures(const std::string& root) {
    bool ok = WritePicture(root, kHudFile, DrawHud());
    ok = WritePicture(root, kDialFile, DrawDial()) && ok;
    ok = WritePicture(root, kHandFile, DrawHand()) && ok;
    ok = WritePicture(root, kStarFile, DrawStar()) && ok;
    ok = WritePicture(root, kMapFile, DrawMap()) && ok;
    ok = WritePicture(root, kPlayedFile, DrawPlayed()) && ok;
    ok = WritePicture(root, kToComeFile, DrawToCome()) && ok;
    ok = WritePicture(root, kOpeningFile, DrawOpening()) && ok;
    const std::string text = MissionText();
    return WriteContentFile(root, DiskPath(kMissionFile), Bytes(text.begin(), text.end())) && ok;
}

std::vector<std::string> CheckLevelPictures(const std::string& root) {
    std::vector<std::string> problems;
    for (const char* f : {kHudFile, kDialFile, kHandFile, kStarFile, kMapFile, kPlayedFile, kToComeFile, kOpeningFile,
                          kMissionFile})
        if (!std::filesystem::is_regular_file(std::filesystem::path(root) / DiskPath(f)))
            problems.push_back(std::string(f) + " is missing");

    // The result page's frame: 125-high corners and rows to stretch between.
    {
        std::ifstream png(std::filesystem::path(root) / DiskPath("Resource\\UI\\PageBk2.pic"), std::ios::binary);
        unsigned char header[24] = {};
        if (!png.read(reinterpret_cast<char*>(header), sizeof header))
            problems.push_back("Resource\\UI\\PageBk2.pic is missing or unreadable");
        else if (const int w = (header[18] << 8) | header[19], h = (header[22] << 8) | header[23];
                 w <= 2 * 55 || h <= 2 * 125)
            problems.push_back("Resource\\UI\\PageBk2.pic is too small for 55 by 125 corners");
    }
    // The clock fits the strip; the strip is dark under every label.
    if (kClockY + kClockSize > kHudHeight - 6) problems.push_back("the clock does not fit the HUD strip");
    const RgbaImage hud = DrawHud();
    for (const auto& [x, w] : kHudPlates)
        if (Luminance(hud, x, 8, x + w, 50) > 0.25)
            problems.push_back("the HUD strip is too light for white text at x " + std::to_string(x));

    // The three markers told apart by colour.
    const RgbaImage markers[3] = {DrawPlayed(), DrawToCome(), DrawOpening()};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < a; ++b) {
            const auto ma = MeanColour(markers[a]), mb = MeanColour(markers[b]);
            if (std::abs(ma[0] - mb[0]) + std::abs(ma[1] - mb[1]) + std::abs(ma[2] - mb[2]) < 0.25)
                problems.push_back("mission markers " + std::to_string(a) + " and " + std::to_string(b) + " are too alike");
        }

    // The mission file: 45 centres, as written, on the map.
    std::ifstream in(std::filesystem::path(root) / DiskPath(kMissionFile), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (const std::size_t end = text.find('/', 1); !text.empty() && text[0] == '/' && end != std::string::npos)
        text = text.substr(end + 1);
    std::istringstream numbers(text);
    std::vector<std::pair<int, int>> centres;
    for (int x = 0, y = 0; numbers >> x >> y;) centres.push_back({x, y});
    if (centres.size() != 45 || !(numbers.eof())) {
        problems.push_back(std::string(kMissionFile) + " must hold 45 pairs x, y and nothing else");
        return problems;
    }
    // The largest marker inside the map, the player's half-size figure
    // (feet 10 below the centre, 52 high) too, and the labels' lines
    // (y 680, 40 high: back from x 25, start from 885, 200 wide) clear.
    constexpr int half = kOpeningSize / 2, margin = 8, figureAbove = 52 - 10;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const auto [x, y] = centres[i];
        const std::string name = "mission " + std::to_string(i);
        if (x - half < margin || x + half > kMapWidth - margin || y - std::max(half, figureAbove) < margin ||
            y + half > kMapHeight - margin)
            problems.push_back(name + " lies too near the map's edge");
        for (const int lx : {25, 885})
            if (x + half > lx && x - half < lx + 200 && y + half > 680 - margin && y - half < 720)
                problems.push_back(name + " covers a label of the map");
        for (std::size_t j = 0; j < i; ++j)
            if (std::hypot(x - centres[j].first, y - centres[j].second) < kPlayedSize + 8)
                problems.push_back(name + " stands on mission " + std::to_string(j));
    }
    return problems;
}

}  // namespace contentgen
