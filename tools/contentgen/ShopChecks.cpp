// Checks of the shop's demo content, on its data and the files written.
#include "tools/contentgen/ShopChecks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <filesystem>
#include <set>

#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/ShopContent.h"
#include "tools/contentgen/ShopFiles.h"
#include "tools/contentgen/ShopPictures.h"

namespace contentgen {
namespace {

using namespace shop;

constexpr int kCell = 8;  // the shop's path-finding cell size

// Takes the path by value because it rewrites it: content paths use backslashes, which outside
// Windows are ordinary characters in a file name. A directory or a missing file gives false.
bool Exists(const std::string& root, std::string gamePath) {
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    return std::filesystem::is_regular_file(std::filesystem::path(root) / gamePath);
}

// One cell of a sprite, drawn alone.
RgbaImage Cell(const Sprite& s, const std::string& anim, int frame = 0) {
    draw::Drawing d(s.frameWidth, s.frameHeight);
    // Row gives -1 for an unknown animation; clamping it to 0 paints the first row instead of
    // handing the painter a negative index.
    s.paint(d, std::max(s.Row(anim), 0), frame);
    return ToRgbaImage(d);
}

// The mean difference of two same-sized pictures, over the pixels either
// covers: 0 the same, 1 the most different (colour channels and coverage).
double Difference(const RgbaImage& a, const RgbaImage& b) {
    // Pixels are four bytes each with coverage in the fourth, and 128 or more counts as covered.
    // For example, one identical pixel and one covered in a single picture give (0 + 1) / 2 = 0.5.
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
        const int aa = a.pixels[i + 3], ba = b.pixels[i + 3];
        // Pixels empty in both pictures are left out of the count, otherwise a large transparent
        // margin would make any two figures look alike.
        if (aa < 128 && ba < 128) continue;
        ++count;
        // Where just one picture has cloth or skin the colours can't be compared, so the pixel
        // counts as fully different.
        if ((aa < 128) != (ba < 128)) {
            sum += 1.0;
            continue;
        }
        double d = 0.0;
        for (int c = 0; c < 3; ++c) d += std::abs(a.pixels[i + c] - b.pixels[i + c]) / 255.0;
        sum += d / 3.0;
    }
    // Two empty pictures count as the same, which also avoids dividing by zero.
    return count ? sum / count : 0.0;
}

// Silhouette overlap (intersection over union of the covered pixels).
double Overlap(const RgbaImage& a, const RgbaImage& b) {
    // Walks the coverage bytes alone, starting at index 3. If 60 pixels are covered in both and
    // 100 in at least one, the result is 0.6.
    int both = 0, either = 0;
    for (std::size_t i = 3; i < a.pixels.size() && i < b.pixels.size(); i += 4) {
        const bool x = a.pixels[i] >= 128, y = b.pixels[i] >= 128;
        both += x && y;
        either += x || y;
    }
    // Two empty pictures overlap completely by this rule, so the garment check reports them as too
    // alike instead of dividing by zero.
    return either ? static_cast<double>(both) / either : 1.0;
}

// The mean colour of the covered pixels, 0 to 1 per channel.
std::array<double, 3> MeanColour(const RgbaImage& a) {
    std::array<double, 3> m{0, 0, 0};
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        if (a.pixels[i + 3] >= 128) {
            for (int c = 0; c < 3; ++c) m[static_cast<std::size_t>(c)] += a.pixels[i + c] / 255.0;
            ++n;
        }
    // The divisor is at least 1, so a fully transparent picture yields black rather than a
    // division by zero.
    for (double& v : m) v /= std::max(n, 1);
    return m;
}

// Holds pixels or path-finding cells, depending on where it is used. As cells, the right column
// belongs to the blocked area but the bottom row does not; walkable and the overlap test below
// both rely on that.
struct Rect {
    int left, top, right, bottom;
};

// The cells a placed object's footprint blocks, as the shop marks them.
std::optional<Rect> Blocked(const Template& t, const Sprite& s, const Placed& p) {
    // An object without a footprint blocks nothing, which differs from a footprint of four zeros:
    // that one blocks the sprite's whole rectangle.
    if (!t.footprint) return std::nullopt;
    // A placed position is the bottom middle of the sprite, and the footprint's numbers are insets
    // added to the sprite's edges. A rack at y = 300 with a top inset of its height less 26 covers
    // pixels 274 to 300.
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const Rect px{t.footprint->left + x - s.frameWidth / 2, t.footprint->top + y - s.frameHeight,
                  t.footprint->right + x + s.frameWidth / 2, t.footprint->bottom + y};
    // Whole-number division turns pixels into cells: 274 to 300 becomes rows 34 to 37, of which
    // row 37 stays walkable.
    return Rect{px.left / kCell, px.top / kCell, px.right / kCell, px.bottom / kCell};
}

}  // namespace

// Goes through files, upgrades, animations, looks, balloons and layouts in that order, adding a
// message for each problem and carrying on. An empty result means that none was found. Only the
// file tests use root; the others work on the data and on pictures drawn in memory.
std::vector<std::string> CheckShopContent(const std::string& root) {
    std::vector<std::string> problems;
    const Content& c = ShopContent();
    // Takes the path in the game's own form with backslashes; by says in the message who asked for
    // the file.
    const auto need = [&](const std::string& file, const std::string& by) {
        if (!Exists(root, file)) problems.push_back(by + " names " + file + ", which is missing");
    };

    // Files named by the code, the templates, particles and layouts.
    need(kPlayerTemplate, "the shop");
    need(kMoneyTemplate, "the shop");
    for (int k = 1; k <= kBonusKinds; ++k) need("Template\\BonusItem" + std::to_string(k) + ".obj", "the shop");
    need("Resource\\mark.pic", "the shop");
    for (const Template& t : c.templates) {
        need(t.path, "the content list");
        need(t.sprite, t.path);
        // The sprite's table path serves both as a file that must exist and as the key by which
        // the sprite is found, so a misspelt name is reported twice, once for each.
        if (const Sprite* s = c.FindSprite(t.sprite)) need(s->Sheet(), t.sprite);
        else problems.push_back(t.path + " names an unknown sprite " + t.sprite);
        for (const std::string& f : t.files) need(f, t.path);
        for (const std::string& f : t.rackItems) need(f, t.path);
        // This tests whether a footprint is present at all; one made of zeros is reported too.
        if ((t.type == kPlayer || t.type == kCustomer) && t.footprint)
            problems.push_back(t.path + ": persons stand on no footprint");
    }
    for (const ParticleTemplate& p : c.particles)
        for (const std::string& f : p.files) need(f, p.path);

    // Upgrades: each names a template of the same class that exists, costs
    // something, has a name and a description in both languages, and looks
    // different from the fixture it replaces; and each offers more: more
    // garments, a quicker restock or a quicker fitting room.
    const auto hasText = [](int id) {
        // The first entry with the id decides, and it passes only if neither text starts with the
        // terminating zero, meaning neither is empty. An id that isn't listed counts as having no
        // text.
        for (const LanguageText& t : LanguageTexts())
            if (t.id == id) return *t.english != 0 && *t.danish != 0;
        return false;
    };
    for (const Template& t : c.templates)
        for (const std::string& path : t.upgrades) {
            need(path, t.path);
            const Template* u = c.FindTemplate(path);
            // The remaining comparisons read the upgrade's fields, so an unknown one is reported
            // and skipped.
            if (!u) {
                problems.push_back(t.path + " offers the unknown upgrade " + path);
                continue;
            }
            if (u->type != t.type) problems.push_back(t.path + ": its upgrade " + path + " is another kind of fixture");
            if (u->placeholder) problems.push_back(t.path + " sells the empty place " + path);
            if (u->cost <= 0) problems.push_back(path + " costs nothing");
            if (!hasText(u->nameText) || !hasText(u->descriptionText))
                problems.push_back(path + " lacks its name or description text");
            // An empty place may sell anything. A rack's upgrade must keep the same kinds in the
            // same order, be worse in neither stock nor restock time and better in at least one: 8
            // garments instead of 5 at the same 4000 ms passes. Other fixtures need a shorter busy
            // time.
            const bool better = t.placeholder || (u->type == kRack ? (u->itemsPerKind > t.itemsPerKind || u->restockMs < t.restockMs) &&
                                                       u->itemsPerKind >= t.itemsPerKind && u->restockMs <= t.restockMs &&
                                                       u->rackKinds == t.rackKinds
                                                 : u->busyMs < t.busyMs);
            if (!better) problems.push_back(path + " is no better than " + t.path);
            const Sprite* a = c.FindSprite(t.sprite);
            const Sprite* b = c.FindSprite(u->sprite);
            if (a && b) {
                // A pixel counts as different when its three channel differences add up to more
                // than 120 of a possible 765. Sheets of unequal size skip this count and pass as
                // different.
                const RgbaImage x = DrawSpriteSheet(*a), y = DrawSpriteSheet(*b);
                std::size_t differ = 0;
                if (x.width == y.width && x.height == y.height)
                    for (std::size_t i = 0; i < x.pixels.size(); i += 4)
                        differ += std::abs(x.pixels[i] - y.pixels[i]) + std::abs(x.pixels[i + 1] - y.pixels[i + 1]) +
                                      std::abs(x.pixels[i + 2] - y.pixels[i + 2]) > 120;
                else
                    differ = x.pixels.size();
                // There are four bytes to a pixel, so the product is 4 times 20. A 100 by 100
                // sheet has 40000 bytes: 499 differing pixels give 39920 and are reported, 500
                // give 40000 and pass.
                if (differ * 4 * 20 < x.pixels.size())
                    problems.push_back(path + " looks too much like " + t.path + " (under 5 % of its pixels differ)");
            }
        }

    // Only racks and fitting rooms are upgraded (the profile keeps those
    // only); some fixture offers several upgrades, and some upgrade is
    // upgraded further.
    bool several = false, chain = false;
    for (const Template& t : c.templates) {
        if (!t.upgrades.empty() && t.type != kRack && t.type != kRoom)
            problems.push_back(t.path + " offers upgrades, but only racks and fitting rooms are kept");
        if (t.placeholder && t.upgrades.empty()) problems.push_back(t.path + " is an empty place that sells nothing");
        // Empty places don't count towards either flag, since offering a choice is their whole
        // purpose; the choice must exist on a real fixture.
        several = several || (!t.placeholder && t.upgrades.size() > 1);
        for (const std::string& path : t.upgrades)
            if (const Template* u = c.FindTemplate(path); u && !t.placeholder && !u->upgrades.empty()) chain = true;
    }
    if (!several) problems.push_back("no fixture offers more than one upgrade");
    if (!chain) problems.push_back("no upgrade can be upgraded further");

    // Animations.
    const auto checkAnims = [&](const Sprite& s, const std::vector<std::string>& names) {
        // Missing names are looked for first, then repeated ones. Row returns the first match, so
        // a second row of the same name could not be reached by name.
        for (const std::string& n : names)
            if (s.Row(n) < 0) problems.push_back(s.table + " lacks the animation \"" + n + "\"");
        std::set<std::string> seen;
        for (const Anim& a : s.anims) {
            if (!seen.insert(a.name).second) problems.push_back(s.table + " names \"" + a.name + "\" twice");
            if (a.frames < 1 || a.frameTime < 1) problems.push_back(s.table + ": \"" + a.name + "\" has no frames");
        }
        // The digit is the number of garments carried, 0, 1 or 2 and more, so the nine names cover
        // three directions for three loads.
        for (const char* walk : {"down0", "up0", "side0", "down1", "up1", "side1", "down2", "up2", "side2"})
            if (s.Row(walk) < 0) problems.push_back(s.table + " lacks the walk row \"" + std::string(walk) + "\"");
    };
    const auto goesOn = [&](const Sprite& s, const char* from, const char* to) {
        const int row = s.Row(from);
        // A missing first row has been reported by checkAnims already. A missing target gives -1
        // from Row, which the comparison below treats as a wrong follow-up.
        if (row < 0) return;
        const Anim& a = s.anims[static_cast<std::size_t>(row)];
        if (a.mode != 2 || a.next != s.Row(to))
            problems.push_back(s.table + ": \"" + from + "\" must go on to \"" + to + "\"");
    };
    const Sprite* player = c.FindSprite(kPlayerSprite);
    if (!player) {
        problems.push_back("no player sprite");
        // The look comparisons below need the player's picture, so this is the one early return;
        // the list then lacks the later checks' findings.
        return problems;
    }
    checkAnims(*player, kPlayerAnims);
    std::vector<const Template*> customers;
    // The pointers reach into the content's own vector, which stays unchanged after it is built,
    // so they hold for the rest of the function.
    for (const Template& t : c.templates)
        if (t.type == kCustomer) customers.push_back(&t);
    for (const Template* t : customers) {
        const Sprite* s = c.FindSprite(t->sprite);
        if (!s) continue;
        checkAnims(*s, kCustomerAnims);
        goesOn(*s, "point", "default");
        goesOn(*s, "like", "hold");
        goesOn(*s, "dislike", "hold");
        // There are balloon pictures for one, two and three icons, so a fourth wish would have no
        // picture to stand in.
        if (t->maxWanted > 3) problems.push_back(t->path + " wants more than the balloon shows (3)");
    }
    if (const Sprite* timer = c.FindSprite("Resource\\RackTimer.spt")) {
        // The first row's mode may be neither 0 nor 2; the timers built in ShopContent.cpp use
        // mode 1.
        if (timer->anims.empty() || timer->anims[0].mode == 0 || timer->anims[0].mode == 2)
            problems.push_back("the rack timer must hold its last frame");
    }

    // Persons told apart: the player from every customer, men from women,
    // and the customers' looks from one another.
    constexpr double kPersonsApart = 0.12;
    const RgbaImage keeper = Cell(*player, "default");
    int men = 0, women = 0;
    for (std::size_t i = 0; i < customers.size(); ++i) {
        const RgbaImage a = Cell(*c.FindSprite(customers[i]->sprite), "default");
        (customers[i]->male ? men : women)++;
        if (Difference(a, keeper) < kPersonsApart)
            problems.push_back(customers[i]->path + " looks too much like the player");
        // Comparing with the earlier customers only takes each pair once and leaves out comparing
        // a customer with itself.
        for (std::size_t j = 0; j < i; ++j) {
            // Variants of a customer share one sprite on purpose; their difference would be 0 and
            // be reported as a fault of the artwork.
            if (customers[i]->sprite == customers[j]->sprite) continue;
            const double d = Difference(a, Cell(*c.FindSprite(customers[j]->sprite), "default"));
            // A man and a woman must differ by 0.12 * 1.5 = 0.18, two of the same sex by 0.12.
            const double least = customers[i]->male != customers[j]->male ? kPersonsApart * 1.5 : kPersonsApart;
            if (d < least) problems.push_back(customers[i]->path + " looks too much like " + customers[j]->path);
        }
    }
    if (men < 2 || women < 2) problems.push_back("the shop needs at least two looks of men and of women");

    // Garments: distinct in shape and in colour, on the hanger and as icons.
    for (const bool icon : {false, true}) {
        // Filled anew for the hanging garments and then for the icons, so a garment is compared
        // with others of the same picture size.
        std::vector<RgbaImage> pictures;
        for (int k = 0; k < kGarmentKinds; ++k)
            pictures.push_back(Cell(*c.FindSprite((icon ? "Resource\\ClothIcon" : "Resource\\Cloth") + std::to_string(k) + ".spt"), "default"));
        for (int a = 0; a < kGarmentKinds; ++a)
            for (int b = 0; b < a; ++b) {
                const auto ma = MeanColour(pictures[static_cast<std::size_t>(a)]);
                const auto mb = MeanColour(pictures[static_cast<std::size_t>(b)]);
                // Adds up the three channels' differences, so it ranges from 0 to 3. Means of
                // (0.5, 0.5, 0.5) and (0.6, 0.5, 0.6) give 0.2 and fail, even if the shapes are
                // quite unlike: colour and silhouette must each be distinct.
                const double colour = std::abs(ma[0] - mb[0]) + std::abs(ma[1] - mb[1]) + std::abs(ma[2] - mb[2]);
                const double overlap = Overlap(pictures[static_cast<std::size_t>(a)], pictures[static_cast<std::size_t>(b)]);
                if (colour < 0.25 || overlap > 0.8)
                    problems.push_back("garments " + std::to_string(a) + " and " + std::to_string(b) +
                                       (icon ? " (icons)" : "") + " are too alike");
            }
    }

    // Icons in the balloons: n icons side by side, each one pixel apart.
    for (int n = 1; n <= 3; ++n) {
        // The balloon keeps 12 pixels of its width and 10 of its height for its border. In the 136
        // pixel balloon three icons may therefore be at most 40 wide: 3 * 41 = 123 fits into 124.
        const std::string file = "Resource\\ThinkBallon" + std::to_string(n) + ".pic";
        for (const Picture& p : c.pictures)
            if (p.path == file && (n * (kIconSize + 1) > p.width - 12 || kIconSize > p.height - 10))
                problems.push_back(file + " cannot hold " + std::to_string(n) + " icons");
    }

    // Layouts: walkable spots and use points, wanted kinds on racks.
    for (const Layout& l : c.layouts) {
        // These lists start empty for each layout: blocked cells, the first kinds of its racks,
        // and the use points tested once everything has been placed.
        std::vector<Rect> blocked;
        std::set<int> firstKinds;
        std::vector<std::pair<std::string, std::pair<float, float>>> usePoints;
        std::vector<std::pair<float, float>> rooms;
        bool desk = false;
        for (const Placed& p : l.placed) {
            const Template* t = c.FindTemplate(p.path);
            if (!t) {
                problems.push_back(l.path + " places an unknown template " + p.path);
                continue;
            }
            if (const Sprite* s = c.FindSprite(t->sprite))
                if (const auto r = Blocked(*t, *s, p)) blocked.push_back(*r);
            // Only the front kind is kept. A rail with kinds 7 and 8 therefore satisfies a
            // customer wanting 7 but not one wanting 8.
            if (t->type == kRack && !t->rackKinds.empty()) firstKinds.insert(t->rackKinds.front());
            if (t->type == kDesk) desk = true;
            // Fitting rooms are kept apart because they need a second free spot beside the use
            // point.
            if (t->interactive && t->type != kRoom) usePoints.push_back({p.path, {p.x + t->useX, p.y + t->useY}});
            if (t->type == kRoom) rooms.push_back({p.x + t->useX, p.y + t->useY});
        }
        if (!desk) problems.push_back(l.path + " has no cash desk");
        // An empty place stands clear of every fixture; whatever it sells is
        // counted as bought, so that the floor stays walkable either way.
        const std::vector<Rect> fixtures = blocked;
        // The copy above was taken before this loop, so the goods of empty places are compared
        // with placed fixtures and not with one another; several goods of one place naturally
        // cover the same floor.
        for (const Placed& p : l.placeholders) {
            const Template* t = c.FindTemplate(p.path);
            if (!t || !t->placeholder) {
                problems.push_back(l.path + " names " + p.path + " as an empty place, which it is not");
                continue;
            }
            for (const std::string& path : t->upgrades) {
                const Template* u = c.FindTemplate(path);
                const Sprite* s = u ? c.FindSprite(u->sprite) : nullptr;
                if (!u || !s) continue;
                if (const auto r = Blocked(*u, *s, p)) {
                    // Two areas clash if both their columns and their rows meet. Columns include
                    // the right end and rows leave out the bottom one, as in walkable.
                    for (const Rect& f : fixtures)
                        if (r->left <= f.right && f.left <= r->right && r->top < f.bottom && f.top < r->bottom)
                            problems.push_back(l.path + ": what the empty place " + p.path + " sells would stand on another fixture");
                    // Each possible purchase is blocked at once, so the tests below hold for
                    // whichever of them the player buys.
                    blocked.push_back(*r);
                }
                if (u->type == kRoom) rooms.push_back({p.x + u->useX, p.y + u->useY});
                else usePoints.push_back({path, {p.x + u->useX, p.y + u->useY}});
            }
        }
        const auto walkable = [&](float x, float y) {
            // Converting to a whole number cuts towards zero, so x = -3 would land in column 0;
            // the next line tests the coordinates themselves for that reason. The grid is 128 by
            // 128 cells, or 1024 pixels each way.
            const int col = static_cast<int>(x) / kCell, row = static_cast<int>(y) / kCell;
            if (x < 0 || y < 0 || col >= 128 || row >= 128) return false;
            // The row below a fixture's last blocked one is free. A rack at y = 300 blocks rows 34
            // to 36, and its use point at 322 falls into row 40.
            for (const Rect& r : blocked)
                if (col >= r.left && col <= r.right && row >= r.top && row < r.bottom) return false;
            return true;
        };
        const auto at = [](float x, float y) {
            return " (" + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)) + ")";
        };
        // The lists are told apart in the message by number, in the order LayoutText writes them.
        for (int list = 0; list < 4; ++list)
            for (const auto& [x, y] : l.spots[list])
                if (!walkable(x, y)) problems.push_back(l.path + ": spot of list " + std::to_string(list) + at(x, y) + " is blocked");
        for (const auto& [path, p] : usePoints)
            if (!walkable(p.first, p.second)) problems.push_back(l.path + ": the use point of " + path + at(p.first, p.second) + " is blocked");
        for (const auto& [x, y] : rooms) {
            if (!walkable(x, y)) problems.push_back(l.path + ": a fitting room's use point" + at(x, y) + " is blocked");
            if (!walkable(x - 30.0f, y)) problems.push_back(l.path + ": left of a fitting room's use point" + at(x - 30, y) + " is blocked");
        }
        if (!walkable(l.entry.first, l.entry.second) || !walkable(l.exit.first, l.exit.second))
            problems.push_back(l.path + ": entry or exit is blocked");
        for (const std::string& name : l.customers) {
            const Template* t = c.FindTemplate(name);
            if (!t || t->type != kCustomer) {
                problems.push_back(l.path + " names " + name + ", which is no customer");
                continue;
            }
            // The kinds come from the racks placed at the start; racks that an empty place could
            // sell don't help, because the player may never buy them.
            for (int kind : t->wantedKinds)
                if (!firstKinds.count(kind))
                    problems.push_back(l.path + ": " + name + " wants kind " + std::to_string(kind) +
                                       ", which no rack offers first");
            // The player serves a customer at its use point, on either side.
            for (int list : {0, 1})
                for (const auto& [x, y] : l.spots[list])
                    for (const float side : {1.0f, -1.0f})
                        if (!walkable(x + side * t->useX, y + t->useY))
                            problems.push_back(l.path + ": the player cannot stand beside " + name + " at" + at(x, y));
        }
        if (l.customers.empty()) problems.push_back(l.path + " names no customer");
        // These files are asked for even if a name was unknown above, so one wrong name can give a
        // message for the data and another for the file.
        need(l.background, l.path);
        for (const Placed& p : l.placed) need(p.path, l.path);
        for (const Placed& p : l.placeholders) need(p.path, l.path);
        for (const std::string& name : l.customers) need(name, l.path);
    }
    return problems;
}

}  // namespace contentgen
