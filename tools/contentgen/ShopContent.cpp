// The shop's demo content as data: sprites, templates, particle templates,
// pictures and layouts, with the texts the game reads them from.
#include "tools/contentgen/ShopContent.h"

#include <cmath>
#include <sstream>

#include "tools/contentgen/ShopArt.h"
#include "tools/contentgen/ShopPictures.h"
#include "tools/contentgen/SymbolBoards.h"

namespace contentgen::shop {
namespace {

std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
// Puts quotes around the text without escaping anything, so the paths passed in must not contain a
// quote; their backslashes go out unchanged.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

// --- Texts: fixture names and descriptions --------------------------------

constexpr int kRackName = 420;  // 420 + kind
// Rack names take the numbers from 420 upwards, one for each kind, so the single texts are kept
// below 420.
constexpr int kRackText = 401;
constexpr int kWideRackName = 402, kWideRackText = 403;
constexpr int kRoomName = 404, kRoomText = 405;
constexpr int kDeskName = 406, kDeskText = 407;
constexpr int kBinName = 408, kBinText = 409;
constexpr int kBonusName = 410, kBonusText = 411;
constexpr int kCustomerName = 412, kCustomerText = 413;
constexpr int kPlayerName = 414, kPlayerText = 415;

// The index is the garment kind. The reward designs read the same table, so a change here reprices
// them as well.
constexpr int kPrices[kGarmentKinds] = {20, 35, 50, 30, 60, 25, 15, 45, 12};

// --- Persons ---------------------------------------------------------------

// The walk rows: down, up and side (facing left) for 0, 1 and 2+ garments.
const char* const kWalkRows[3][3] = {
    {"down0", "up0", "side0"}, {"down1", "up1", "side1"}, {"down2", "up2", "side2"}};

// Appends the nine rows grouped by load, each with four frames. They must come after the sprite's
// own rows, because follow-ups refer to those by number.
void AddWalkRows(std::vector<Anim>& anims) {
    for (const auto& load : kWalkRows)
        for (const char* name : load) anims.push_back(Anim{name, 4, 130, 0, 0});
}

Pose WalkPose(int row, int frame) {
    // row: 0 down, 1 up, 2 side; load from the caller.
    Pose p;
    p.view = row == 0 ? View::Front : row == 1 ? View::Back : View::Side;
    const double phase[4] = {1.0, 0.0, -1.0, 0.0};
    // The legs pass through 1, 0, -1, 0, so the fourth frame leads back into the first; the body
    // is raised on the two frames where the legs are together.
    p.step = phase[frame % 4];
    p.bob = frame % 2 ? 1.0 : 0.0;
    p.arms = Arms::Swing;
    return p;
}

// The pose of a named row's frame; walk rows by their name.
Pose PersonPose(const std::string& name, int frame) {
    // A walk row's name is found in the table, which yields load and direction at once: "side1" is
    // load 1, direction 2. Only the arms differ with a load, since carried garments need them held
    // instead of swinging.
    for (int load = 0; load < 3; ++load)
        for (int dir = 0; dir < 3; ++dir)
            if (name == kWalkRows[load][dir]) {
                Pose p = WalkPose(dir, frame);
                if (load > 0) p.arms = Arms::Hold;
                return p;
            }
    // Names not handled below, "default" among them, keep the pose as it was constructed. The
    // moving rows alternate between two positions by odd and even frame, so their frame counts
    // should be even if they are to repeat smoothly.
    Pose p;
    if (name == "hold" || name == "hold2") p.arms = Arms::Hold;
    if (name == "cashier") {
        p.arms = Arms::Till;
        p.reach = (frame % 2) ? 1.0 : 0.0;
        p.face = Face::Grin;
    }
    if (name == "point") {
        p.arms = Arms::Point;
        p.face = Face::Grin;
    }
    if (name == "like") {
        p.arms = Arms::Up;
        p.face = Face::Grin;
        p.reach = frame % 2;
        p.bob = frame % 2 ? 0.0 : 2.0;
    }
    if (name == "dislike") {
        p.arms = Arms::Crossed;
        p.face = Face::Frown;
        p.headShift = frame % 2 ? 2.0 : -2.0;
    }
    if (name == "sad" || name == "sadh") {
        // The two sad rows differ in the arms alone, one empty-handed and one still holding a
        // garment.
        p.arms = name == "sad" ? Arms::Down : Arms::Hold;
        p.face = Face::Frown;
        p.headDown = true;
        p.bob = frame % 2 ? -1.0 : 0.0;
    }
    return p;
}

// Builds the animation rows and a painter that turns a row back into its name and the name into a
// pose. The order of the rows is part of the data: follow-ups are stored as row numbers.
Sprite PersonSprite(const std::string& table, const PersonLook& look, bool player) {
    Sprite s;
    s.table = table;
    s.frameWidth = kPersonWidth;
    s.frameHeight = kPersonHeight;
    // This must stay row 0 and "hold" row 1, for the customers' rows below name them as follow-ups
    // by those numbers.
    s.anims.push_back({"default", 1, 100, 0, 0});
    s.anims.push_back({"hold", 1, 100, 0, 0});
    if (player) {
        s.anims.push_back({"hold2", 1, 100, 0, 0});
        s.anims.push_back({"cashier", 4, 140, 1, 0});
    } else {
        // "point" goes on to "default"; "like" and "dislike" to "hold".
        s.anims.push_back({"point", 3, 300, 2, 0});
        // The last number is the row to go on to, 1 for "hold"; the checks in ShopChecks.cpp
        // require this follow-up and mode 2.
        s.anims.push_back({"like", 4, 200, 2, 1});
        s.anims.push_back({"dislike", 4, 200, 2, 1});
        s.anims.push_back({"sad", 2, 450, 0, 0});
        s.anims.push_back({"sadh", 2, 450, 0, 0});
    }
    AddWalkRows(s.anims);
    // The painter gets its own copy of the rows, because it runs long after this function's sprite
    // has gone.
    const std::vector<Anim> anims = s.anims;
    s.paint = [look, anims](draw::Drawing& d, int row, int frame) {
        // The row is used as an index without a test, so callers must pass one of this sprite's
        // rows.
        PaintPerson(d, look, PersonPose(anims[static_cast<std::size_t>(row)].name, frame));
    };
    return s;
}

// The person fields: the twelve walk records and the eight carry offsets.
std::string PersonTail() {
    // The steps for down, up, left and right, in the order the records below are written.
    static const char* const dirs[4] = {"0 1", "0 -1", "-1 0", "1 0"};
    std::string text;
    for (int load = 0; load < 3; ++load)
        for (int dir = 0; dir < 4; ++dir)
            text += std::string(kWalkRows[load][dir < 3 ? dir : 2]) + " " + dirs[dir] + " 1 0\n";
    // Items 1, 3, ...: down, up, left, right; then items 2, 4, ...
    text += "-9 44  -8 40  -14 44  14 44\n";
    // Four offsets for the other hand, in the same order of directions as the line above.
    text += "9 46  8 42  -8 46  8 46\n";
    return text;
}

// One customer as written in the table below. The entries are filled by position, so a new field
// belongs at the end or must be added to every entry.
struct CustomerSpec {
    const char* name;
    PersonLook look;
    bool male;
    // minWanted must not exceed maxWanted, and maxWanted may be at most 3, the number of icons the
    // largest balloon holds.
    int minWanted, maxWanted, like, browseMs, patienceMs, hearts;
    // Each kind must be the first kind of some rack in every layout that uses this customer,
    // otherwise CheckShopContent reports it.
    std::vector<int> kinds;
    std::vector<int> preferred;
    const char* looksLike = nullptr;  ///< another customer whose sprite it shares
};

const Colour kFair{0.98, 0.84, 0.72, 1.0};
const Colour kTan{0.86, 0.64, 0.46, 1.0};
const Colour kBrown{0.58, 0.38, 0.24, 1.0};

// An entry with looksLike leaves its look empty, since Build then adds no sprite for it. The name
// given there must belong to an entry that has a look of its own, or the template would point to a
// sprite that doesn't exist.
std::vector<CustomerSpec> CustomerSpecs() {
    return {
        {"Customer1", {kFair, {0.40, 0.20, 0.10, 1}, {0.98, 0.50, 0.45, 1}, {0.20, 0.22, 0.48, 1}, {0.50, 0.10, 0.20, 1}, Hair::Long, true, false},
         false, 1, 3, 70, 2500, 6000, 4, {0, 2, 3, 5, 7}, {2}},
        {"Customer2", {kBrown, {0.10, 0.08, 0.08, 1}, {0.72, 0.62, 0.95, 1}, {0.20, 0.55, 0.35, 1}, {0.90, 0.90, 0.92, 1}, Hair::Curly, true, false},
         false, 1, 2, 60, 2000, 5000, 3, {2, 3, 4, 7}, {3}},
        {"Customer3", {kTan, {0.12, 0.10, 0.10, 1}, {0.95, 0.80, 0.25, 1}, {0.25, 0.35, 0.62, 1}, {0.35, 0.20, 0.12, 1}, Hair::Short, false, false},
         true, 1, 2, 75, 2000, 6000, 3, {0, 1, 4, 5}, {1}},
        {"Customer4", {kFair, {0.85, 0.45, 0.15, 1}, {0.55, 0.15, 0.22, 1}, {0.50, 0.50, 0.52, 1}, {0.15, 0.15, 0.18, 1}, Hair::Short, false, false},
         true, 2, 3, 55, 3000, 7000, 4, {1, 4, 5, 7}, {4}},
        // The campaign's first shops sell fewer kinds: the same four looks
        // wanting only what those shops offer (kinds 0 to 3, then 0 to 5).
        {"Customer1a", {}, false, 1, 2, 80, 2500, 6000, 4, {0, 2, 3}, {2}, "Customer1"},
        {"Customer2a", {}, false, 1, 2, 75, 2000, 5500, 3, {1, 2, 3}, {3}, "Customer2"},
        {"Customer3a", {}, true, 1, 2, 80, 2000, 6000, 3, {0, 1}, {1}, "Customer3"},
        {"Customer4a", {}, true, 1, 2, 70, 3000, 7000, 4, {1, 3}, {1}, "Customer4"},
        {"Customer1b", {}, false, 1, 3, 75, 2500, 6000, 4, {0, 2, 3, 5}, {2}, "Customer1"},
        {"Customer2b", {}, false, 1, 2, 65, 2000, 5000, 3, {2, 3, 4}, {3}, "Customer2"},
        {"Customer4b", {}, true, 2, 3, 60, 3000, 7000, 4, {1, 4, 5}, {4}, "Customer4"},
        // The test layout's quick customer: one garment, always liked.
        {"CustomerTest", {}, false, 1, 1, 100, 500, 4000, 3, {0, 7}, {}, "Customer1"},
        // The first day's customer: one garment of the one kind its shop
        // sells, always liked, and patient while the player learns.
        {"CustomerFirst", {}, false, 1, 1, 100, 2500, 9000, 4, {0}, {}, "Customer1"},
    };
}

// --- Templates ---------------------------------------------------------------

Template Interactive(const std::string& path, int type, const std::string& sprite, int name, int text) {
    // Sets what the things a player can use have in common. The interactive flag makes
    // TemplateText write the use point, mark, texts, cost and upgrades; callers then fill in
    // offsets, footprint and tail.
    Template t;
    t.path = path;
    t.type = type;
    t.sprite = sprite;
    t.interactive = true;
    t.nameText = name;
    t.descriptionText = text;
    return t;
}

// Builds only the path. Build uses it both to create the plain rack and to find it again when its
// upgrades are known.
std::string RackTemplate(int kind) { return "Template\\Rack" + std::to_string(kind) + ".obj"; }

// Makes a rack for one kind or two. The stock goes into the tail as text, while the copies of
// kinds, count and restock time in the fields serve the checks.
Template RackTemplateOf(const std::string& path, const std::string& sprite, std::vector<int> kinds, int perKind,
                        int width, int name, int text, const std::string& timerSprite = "Resource\\RackTimer.spt",
                        int restockMs = 8 * 500) {
    Template t = Interactive(path, kRack, sprite, name, text);
    // The top inset leaves just the lowest 26 pixels of the sprite blocking the floor, so persons
    // can walk behind the garments.
    t.footprint = Footprint{0, kRackHeight - 26, 0, 0};
    // The player stands 22 pixels below the rack's base, clear of its blocked cells.
    t.useY = 22.0f;
    t.markX = -10.0f;
    t.markY = -kRackHeight / 2.0f - 14.0f;
    t.rackKinds = kinds;
    std::string tail;
    const bool wide = kinds.size() > 1;
    // Stock origin and step: one kind spreads along the rail; two kinds fill
    // the rail's halves through the positions.
    const double originX = wide ? 0.0 : -(perKind - 1) * 7.0;
    // With one kind, five garments start at -(5 - 1) * 7 = -28 and step by 14, ending at 28, so
    // the row is centred for any count; eight run from -49 to 49. With two kinds origin and step
    // are 0 and the positions below do the work.
    tail += Num(originX) + " 6 " + (wide ? std::string("0 0 ") : std::string("14 0 ")) + std::to_string(perKind);
    // The number of kinds goes before the list of kinds and their templates, so a reader knows how
    // many pairs follow.
    tail += " 22 -26 " + Q(timerSprite) + " " + std::to_string(kinds.size());
    for (int k : kinds) {
        t.rackItems.push_back(GarmentTemplate(k));
        tail += " " + std::to_string(k) + " " + Q(GarmentTemplate(k));
    }
    tail += "\n";
    // A position is written for every garment even when it is 0 0, so the record holds kinds times
    // perKind positions whichever way the rack is filled.
    for (std::size_t k = 0; k < kinds.size(); ++k)
        for (int i = 0; i < perKind; ++i) {
            if (wide) {
                // Both halves stay 18 pixels away from the middle and from the ends. On a width of
                // 160 the first kind hangs from -62 to -18 and the second from 18 to 62.
                const double half = width * 0.5 - 18.0;
                // The division spreads the garments from end to end and needs perKind to be at
                // least 2. Any kind but the first goes to the right half, so two kinds are the
                // limit.
                const double x = (k == 0 ? -half : 18.0) + i * (half - 18.0) / (perKind - 1);
                tail += Num(x) + " 0  ";
            } else {
                tail += "0 0  ";
            }
        }
    t.tail = tail + "\n";
    t.files = {timerSprite, "Resource\\PriceTag.pic"};
    t.itemsPerKind = perKind;
    // TemplateText doesn't write this value. It has to equal the timer sprite's frames times its
    // frame time, such as 8 * 500 = 4000, or the check for a quicker restock would judge by the
    // wrong time.
    t.restockMs = restockMs;
    return t;
}

// Wraps a plain painter as a sprite with a single one-frame row. The painter is copied into the
// sprite and the row and frame numbers are ignored.
Sprite Single(const std::string& table, int w, int h, std::function<void(draw::Drawing&)> paint) {
    Sprite s;
    s.table = table;
    s.frameWidth = w;
    s.frameHeight = h;
    s.anims = {{"default", 1, 100, 0, 0}};
    s.paint = [paint](draw::Drawing& d, int, int) { paint(d); };
    return s;
}

/// A layout over the shop's background with the door at the bottom middle:
/// customers come in and leave there.
Layout DoorLayout(const std::string& path) {
    Layout l;
    l.path = path;
    l.background = kBackground;
    // Entry and exit fall into column 64 and rows 100 and 101, which must stay free of fixtures in
    // every layout made from here.
    l.entry = {512.0f, 800.0f};
    l.exit = {512.0f, 810.0f};
    return l;
}

// Assembles everything in an order that matters in places: the timer comes before the racks that
// name it, and plain racks before the upgrades that are attached to them. Sprites and templates
// are joined by path alone, so both sides must spell it the same.
Content Build() {
    Content c;

    // Persons.
    const PersonLook keeper{{0.96, 0.80, 0.66, 1}, {0.28, 0.16, 0.08, 1}, {0.97, 0.97, 0.97, 1},
                            {0.14, 0.14, 0.18, 1}, {0.10, 0.10, 0.12, 1}, Hair::Short, false, true};
    c.sprites.push_back(PersonSprite(kPlayerSprite, keeper, true));
    {
        Template t = Interactive(kPlayerTemplate, kPlayer, kPlayerSprite, kPlayerName, kPlayerText);
        // The player isn't part of a layout's placed objects, so the starting position is stored
        // in the template itself.
        t.x = 520.0f;
        t.y = 610.0f;
        t.tail = PersonTail();
        c.templates.push_back(t);
    }
    for (const CustomerSpec& spec : CustomerSpecs()) {
        // The variants take the path of the customer they look like, so thirteen templates share
        // four sprites and each sprite is added once.
        const std::string sprite = std::string("Resource\\") + (spec.looksLike ? spec.looksLike : spec.name) + ".spt";
        if (!spec.looksLike) c.sprites.push_back(PersonSprite(sprite, spec.look, false));
        Template t = Interactive(std::string("Template\\") + spec.name + ".obj", kCustomer, sprite, kCustomerName,
                                 kCustomerText);
        // The player's place is 40 pixels to the side. CheckShopContent tries it on both sides of
        // every spot in the first two lists, so spots need that much free floor left and right.
        t.useX = 40.0f;
        t.markX = -10.0f;
        t.wantedKinds = spec.kinds;
        t.maxWanted = spec.maxWanted;
        t.minWanted = spec.minWanted;
        t.like = spec.like;
        t.male = spec.male;
        std::string tail = PersonTail();
        // The seven numbers follow the walk records directly; for Customer1 they read "1 3 70 2500
        // 6000 4 0". The last is 1 for a man and 0 for a woman.
        tail += std::to_string(spec.minWanted) + " " + std::to_string(spec.maxWanted) + " " + std::to_string(spec.like) +
                " " + std::to_string(spec.browseMs) + " " + std::to_string(spec.patienceMs) + " " +
                std::to_string(spec.hearts) + " " + (spec.male ? "1" : "0") + "\n";
        // Both lists are preceded by their length, so an empty list of preferred garments is
        // written as a bare 0. Customer1 gets one path here and then "5 0 2 3 5 7" for the kinds.
        tail += std::to_string(spec.preferred.size());
        for (int k : spec.preferred) {
            tail += " " + Q(GarmentTemplate(k));
            t.files.push_back(GarmentTemplate(k));
        }
        tail += "\n" + std::to_string(spec.kinds.size());
        for (int k : spec.kinds) tail += " " + std::to_string(k);
        t.tail = tail + "\n";
        // The text doesn't mention these pictures, but customers need them, so they are listed for
        // CheckShopContent to look for.
        for (const char* f : {"Resource\\ThinkBallonSml.pic", "Resource\\ThinkBallon0.pic", "Resource\\ThinkBallon1.pic",
                              "Resource\\ThinkBallon2.pic", "Resource\\ThinkBallon3.pic", "Resource\\WrongCloth.pic",
                              "Resource\\FullHeart.pic", "Resource\\EmptyHeart.pic"})
            t.files.push_back(f);
        c.templates.push_back(t);
    }

    // Garments: a body on its hanger and an icon each.
    for (int k = 0; k < kGarmentKinds; ++k) {
        const std::string body = "Resource\\Cloth" + std::to_string(k) + ".spt";
        const std::string icon = "Resource\\ClothIcon" + std::to_string(k) + ".spt";
        // The painters capture k by value: they run after the loop has ended, when its counter no
        // longer exists.
        c.sprites.push_back(Single(body, kGarmentWidth, kGarmentHeight, [k](draw::Drawing& d) { PaintGarment(d, k, false); }));
        c.sprites.push_back(Single(icon, kIconSize, kIconSize, [k](draw::Drawing& d) { PaintGarment(d, k, true); }));
        Template t;
        t.path = GarmentTemplate(k);
        t.type = kGarment;
        t.sprite = body;
        t.shadow = false;
        t.garmentKind = k;
        // Kind, price and the quoted icon path, then two zeros. The reward designs below write the
        // same form.
        t.tail = std::to_string(k) + " " + std::to_string(kPrices[k]) + " " + Q(icon) + " 0 0\n";
        t.files = {icon};
        c.templates.push_back(t);
    }

    // The garment designs the mini-game's boards give: the same kind and
    // price in another colour, marked with dots.
    for (int n = 0; n < boards::kBoardCount; ++n) {
        // The kind decides shape, price and which customers want it; the design only changes how
        // PaintGarment colours it.
        const int k = boards::RewardKind(n), design = boards::RewardDesign(n);
        const std::string body = boards::RewardSprite(n);
        const std::string icon = boards::RewardIconSprite(n);
        c.sprites.push_back(Single(body, kGarmentWidth, kGarmentHeight,
                                   [k, design](draw::Drawing& d) { PaintGarment(d, k, false, design); }));
        c.sprites.push_back(
            Single(icon, kIconSize, kIconSize, [k, design](draw::Drawing& d) { PaintGarment(d, k, true, design); }));
        Template t;
        t.path = boards::RewardTemplate(n);
        t.type = kGarment;
        t.sprite = body;
        t.shadow = false;
        t.garmentKind = k;
        // The price is looked up by kind, so a reward sells for exactly as much as the ordinary
        // garment.
        t.tail = std::to_string(k) + " " + std::to_string(kPrices[k]) + " " + Q(icon) + " 0 0\n";
        t.files = {icon};
        c.templates.push_back(t);
    }

    // Racks: one per kind and one two-kind rail (boots and mittens).
    Sprite timer;
    timer.table = "Resource\\RackTimer.spt";
    timer.frameWidth = kTimerSize;
    timer.frameHeight = kTimerSize;
    // Eight frames of 500 ms make 4000 ms, the default restock time of RackTemplateOf. Mode 1 is
    // one that the timer check accepts.
    timer.anims = {{"default", 8, 500, 1, 0}};
    // The 8 passed on is the number of frames and has to change together with the row above.
    timer.paint = [](draw::Drawing& d, int, int frame) { PaintTimer(d, frame, 8); };
    c.sprites.push_back(timer);
    for (int k = 0; k < kGarmentKinds; ++k) {
        const std::string sprite = "Resource\\Rack" + std::to_string(k) + ".spt";
        // &k is the address of the painter's own copy, which lives as long as the painter does,
        // and serves as a list of one kind.
        c.sprites.push_back(Single(sprite, kRackWidth, kRackHeight, [k](draw::Drawing& d) { PaintRack(d, &k, 1); }));
        Template plain = RackTemplateOf(RackTemplate(k), sprite, {k}, 5, kRackWidth, kRackName + k, kRackText);
        // An ordinary rack holds five garments and uses the slow timer by default; the upgrades
        // below are measured against these two values.
        plain.cost = 120;  // what an empty place sells it for
        c.templates.push_back(plain);
    }
    {
        const std::string sprite = "Resource\\Rack78.spt";
        c.sprites.push_back(Single(sprite, kWideRackWidth, kRackHeight, [](draw::Drawing& d) {
            const int kinds[2] = {7, 8};
            PaintRack(d, kinds, 2);
        }));
        c.templates.push_back(
            RackTemplateOf("Template\\Rack78.obj", sprite, {7, 8}, 4, kWideRackWidth, kWideRackName, kWideRackText));
    }

    // The better racks the upgrade mode sells: more garments per kind, and
    // in the express rack a restock timer that runs twice as fast. Their
    // frames are gold, the express rack's with a star, the better rack's
    // with a plus, so that they differ from the plain rack at a glance.
    Sprite fastTimer = timer;
    // Being a copy of the slow timer it keeps size and painter; only the path and the time of a
    // frame change. 8 * 250 = 2000 ms must match the restock time given to the express racks.
    fastTimer.table = "Resource\\RackTimerFast.spt";
    fastTimer.anims = {{"default", 8, 250, 1, 0}};
    c.sprites.push_back(fastTimer);
    // The text numbers are handed out in blocks counted from kUpgradeNames: 0 to 8 for the better
    // racks, 9 for the double one, 10 to 18 for the express racks, 19 for the quick room, 25 and
    // 26 for the empty places. A new kind of garment would run into the next block.
    for (int k = 0; k < kGarmentKinds; ++k) {
        const std::string better = "Resource\\Rack" + std::to_string(k) + "Better.spt";
        const std::string express = "Resource\\Rack" + std::to_string(k) + "Express.spt";
        // The badge is painted second so that it lies over the finished rack; it also has to
        // change at least 5 % of the sheet's pixels to pass the check.
        c.sprites.push_back(Single(better, kRackWidth, kRackHeight, [k](draw::Drawing& d) {
            PaintRack(d, &k, 1);
            PaintUpgradeBadge(d, false);
        }));
        c.sprites.push_back(Single(express, kRackWidth, kRackHeight, [k](draw::Drawing& d) {
            PaintRack(d, &k, 1);
            PaintUpgradeBadge(d, true);
        }));
        // Eight garments instead of five at the same restock time is enough to count as better
        // than the plain rack.
        Template b = RackTemplateOf(BetterRackTemplate(k), better, {k}, 8, kRackWidth, kUpgradeNames + k, kUpgradeTexts);
        b.cost = 150;
        // The better rack leads on to the express rack, which gives the chain of upgrades that the
        // checks ask for. The express rack offers nothing further.
        b.upgrades = {ExpressRackTemplate(k)};
        // It holds the same eight garments as the better rack, so its advantage over that one is
        // the restock time of 2000 ms.
        Template e = RackTemplateOf(ExpressRackTemplate(k), express, {k}, 8, kRackWidth, kUpgradeNames + 10 + k,
                                    kUpgradeTexts + 1, fastTimer.table, 8 * 250);
        e.cost = 260;
        c.templates.push_back(b);
        c.templates.push_back(e);
        // The plain rack is searched for by path because adding templates may have moved the
        // vector's elements, so a reference kept from its creation would no longer hold. The loop
        // itself adds nothing, so changing elements in it is fine.
        for (Template& plain : c.templates)
            if (plain.path == RackTemplate(k)) plain.upgrades = {BetterRackTemplate(k), ExpressRackTemplate(k)};
    }
    {
        const std::string sprite = "Resource\\Rack78Express.spt";
        c.sprites.push_back(Single(sprite, kWideRackWidth, kRackHeight, [](draw::Drawing& d) {
            const int kinds[2] = {7, 8};
            PaintRack(d, kinds, 2);
            PaintUpgradeBadge(d, true);
        }));
        // Six garments of each kind instead of four and half the restock time; the kinds stay 7
        // and 8 in that order, as the comparison with the old rack demands.
        Template e = RackTemplateOf(kExpressDoubleRack, sprite, {7, 8}, 6, kWideRackWidth, kUpgradeNames + 9,
                                    kUpgradeTexts + 2, fastTimer.table, 8 * 250);
        e.cost = 320;
        c.templates.push_back(e);
        for (Template& plain : c.templates)
            if (plain.path == "Template\\Rack78.obj") plain.upgrades = {kExpressDoubleRack};
    }

    // Fitting room, cash desk and discard bin; the quick fitting room (a
    // customer spends half as long in it) is the room's upgrade.
    c.sprites.push_back(Single("Resource\\FittingRoom.spt", kRoomWidth, kRoomHeight, PaintFittingRoom));
    c.sprites.push_back(Single("Resource\\FittingRoomQuick.spt", kRoomWidth, kRoomHeight, [](draw::Drawing& d) {
        PaintFittingRoom(d);
        PaintUpgradeBadge(d, true);
    }));
    // Both rooms come from one body so that footprint, use point and size can't drift apart: the
    // quick one takes the same place as the room it replaces.
    for (const bool quick : {false, true}) {
        Template t = Interactive(quick ? kQuickRoom : "Template\\FittingRoom.obj", kRoom,
                                 quick ? "Resource\\FittingRoomQuick.spt" : "Resource\\FittingRoom.spt",
                                 quick ? kUpgradeNames + 19 : kRoomName, quick ? kUpgradeTexts + 3 : kRoomText);
        // Only the lowest 40 pixels block the floor. The use point is 14 pixels below them, and
        // the floor 30 pixels to its left must be free as well.
        t.footprint = Footprint{0, kRoomHeight - 40, 0, 0};
        t.useY = 14.0f;
        t.busyMs = quick ? 2000 : 4000;
        // The time is written from the same field that the checks compare, so text and check
        // agree.
        t.tail = "0 " + std::to_string(t.busyMs) + "\n";
        if (quick) t.cost = 200;
        else {
            // Only the ordinary room offers the quick one, which therefore ends the chain.
            t.upgrades = {kQuickRoom};
            t.cost = 180;  // what an empty place sells it for
        }
        c.templates.push_back(t);
    }

    // The empty places: a dashed outline of the fixture's size, shown in the
    // upgrade mode only; what they sell are their upgrades.
    const auto outline = [](int w, int h) {
        // The size is captured by value because the returned painter outlives this call and its
        // parameters.
        return [w, h](draw::Drawing& d) {
            const Colour line{1.0, 1.0, 1.0, 0.9}, fill{1.0, 1.0, 1.0, 0.22};
            d.RoundedRectangle(6, 6, w - 12, h - 12, 10);
            d.Fill(fill);
            // Dashes of 9 pixels begin every 16, leaving gaps of 7. The loops only collect
            // rectangles, and the one fill after them paints all four sides.
            for (double x = 10; x < w - 14; x += 16) {
                d.Rectangle(x, 6, 9, 3);
                d.Rectangle(x, h - 9, 9, 3);
            }
            for (double y = 10; y < h - 14; y += 16) {
                d.Rectangle(6, y, 3, 9);
                d.Rectangle(w - 9, y, 3, 9);
            }
            d.Fill(line);
            // Two crossing bars, each 28 long and 6 thick, form a plus sign in the middle of the
            // outline.
            d.Rectangle(w / 2.0 - 14, h / 2.0 - 3, 28, 6);
            d.Rectangle(w / 2.0 - 3, h / 2.0 - 14, 6, 28);
            d.Fill(line);
        };
    };
    c.sprites.push_back(Single("Resource\\RackPlace.spt", kRackWidth, kRackHeight, outline(kRackWidth, kRackHeight)));
    c.sprites.push_back(Single("Resource\\FittingRoomPlace.spt", kRoomWidth, kRoomHeight, outline(kRoomWidth, kRoomHeight)));
    {
        // The empty place is a full rack record with a kind and stock, so it has the same size,
        // footprint and text format as the rack that will stand there.
        Template t = RackTemplateOf(kRackPlace, "Resource\\RackPlace.spt", {0}, 5, kRackWidth, kUpgradeNames + 25,
                                    kUpgradeTexts + 4);
        t.placeholder = true;
        // Whatever is listed here needs a cost above 0, which is why the plain racks were given
        // one. The comparison of stock and speed doesn't apply to empty places.
        t.upgrades = {RackTemplate(0), RackTemplate(2), RackTemplate(3)};
        c.templates.push_back(t);
    }
    {
        Template t = Interactive(kRoomPlace, kRoom, "Resource\\FittingRoomPlace.spt", kUpgradeNames + 26, kUpgradeTexts + 4);
        t.footprint = Footprint{0, kRoomHeight - 40, 0, 0};
        t.useY = 14.0f;
        t.busyMs = 4000;
        // Written out by hand, so the number has to follow busyMs above if that changes.
        t.tail = "0 4000\n";
        t.placeholder = true;
        // Both rooms are on sale straight away, so a player can buy the quick one without owning
        // the ordinary one first.
        t.upgrades = {"Template\\FittingRoom.obj", kQuickRoom};
        c.templates.push_back(t);
    }
    c.sprites.push_back(Single("Resource\\CashDesk.spt", kDeskWidth, kDeskHeight, PaintCashDesk));
    {
        Template t = Interactive("Template\\CashDesk.obj", kDesk, "Resource\\CashDesk.spt", kDeskName, kDeskText);
        t.footprint = Footprint{0, kDeskHeight - 34, 0, 0};
        // Unlike the other fixtures the desk is used from behind. Its footprint is 34 pixels deep,
        // so with the desk at y = 600 it blocks from 566 down, while the player stands at 556.
        t.useY = -44.0f;
        t.markY = -kDeskHeight / 2.0f - 12.0f;
        t.tail = "0 -44\n";
        c.templates.push_back(t);
    }
    c.sprites.push_back(Single("Resource\\DiscardBin.spt", kBinWidth, kBinHeight, PaintDiscardBin));
    {
        Template t = Interactive("Template\\DiscardBin.obj", kBin, "Resource\\DiscardBin.spt", kBinName, kBinText);
        // The bin blocks only its lowest 18 pixels and is used from the front, 22 pixels below its
        // base. It has no fields of its own, so no tail is set.
        t.footprint = Footprint{0, kBinHeight - 18, 0, 0};
        t.useY = 22.0f;
        t.markY = -kBinHeight / 2.0f - 12.0f;
        c.templates.push_back(t);
    }

    // Bonus items and the money pop-up.
    for (int k = 1; k <= kBonusKinds; ++k) {
        const std::string sprite = "Resource\\BonusItem" + std::to_string(k) + ".spt";
        c.sprites.push_back(Single(sprite, kBonusSize, kBonusSize, [k](draw::Drawing& d) { PaintBonus(d, k); }));
        Template t = Interactive("Template\\BonusItem" + std::to_string(k) + ".obj", kBonus, sprite, kBonusName,
                                 kBonusText);
        t.markY = -kBonusSize / 2.0f - 10.0f;
        // The two particle templates are defined further down; listing them here makes the checks
        // look for their files.
        t.files = {"Template\\bonus_particles.tpl", "Template\\firework.tpl"};
        c.templates.push_back(t);
    }
    c.sprites.push_back(Single("Resource\\money.spt", kCoinSize, kCoinSize, PaintCoin));
    {
        Template t;
        t.path = kMoneyTemplate;
        t.type = kMoney;
        t.sprite = "Resource\\money.spt";
        t.shadow = false;
        // The pop-up carries its own position: 130 pixels above the cash desk, which stands at
        // 830, 600 in each layout below. Moving the desk means changing this too.
        t.x = 830.0f;
        t.y = 470.0f;
        c.templates.push_back(t);
    }

    // Particles: a rising trail behind a flying bonus item (Gravity lifts
    // with a positive Mass) and a burst of sparks that fall back (negative
    // Mass) when one is collected. No ClipKiller: it would kill every
    // particle above the bottom of the screen.
    c.particles.push_back({"Template\\bonus_particles.tpl",
                           "/ sparkles trailing behind a flying bonus item /\n"
                           "DATA Texture Resource\\spark.pic\n"
                           "DATA Size 240; DATA EmitCount 3\n"
                           "DATA SrcBlend 5; DATA DestBlend 2\n"
                           "DATA EmitterDir 0 -1 0; DATA EmitterUp 0 0 1; DATA EmitterSize 2 0 0\n"
                           "DATA Speed 0.4; DATA SpeedFuzzy 0.8; DATA Damping 0.04; DATA Mass 60\n"
                           "DATA ParticleSize 3; DATA SizeFuzzy 2; DATA Age 0.7; DATA DecayLimit 0.6\n"
                           "DATA InitColor 255 245 170; DATA FinalColor 255 140 60\n"
                           "ADD ConeEmitter Emitter\n"
                           "ADD SimpleForce Action; ADD Gravity Action; ADD SimpleDecay Action\n"
                           "ADD SimpleKiller Killer\n"
                           "ADD PointRender2D Renderer\n",
                           {"Resource\\spark.pic"}});
    // The texture is named twice, in the text and in the list of files at the end. Only the list
    // is checked, so both must be changed together.
    c.particles.push_back({"Template\\firework.tpl",
                           "/ a burst of sparks where a bonus item was collected /\n"
                           "DATA Texture Resource\\spark.pic\n"
                           "DATA Size 80; DATA EmitCount 60\n"
                           "DATA SrcBlend 5; DATA DestBlend 2\n"
                           "DATA EmitterDir 0 -1 0; DATA EmitterUp 0 0 1; DATA EmitterSize 6 0 0\n"
                           "DATA Speed 2.5; DATA SpeedFuzzy 3; DATA Damping 0.05; DATA Mass -35\n"
                           "DATA ParticleSize 4; DATA SizeFuzzy 3; DATA Age 1.1; DATA DecayLimit 0.5\n"
                           "DATA InitColor 255 230 120; DATA FinalColor 255 70 170\n"
                           "ADD ConeEmitter Emitter\n"
                           "ADD SimpleForce Action; ADD Gravity Action; ADD SimpleDecay Action; ADD FadeIn Action\n"
                           "ADD SimpleKiller Killer\n"
                           "ADD PointRender2D Renderer\n",
                           {"Resource\\spark.pic"}});

    // Single pictures.
    c.pictures = {
        {"Resource\\spark.pic", 16, 16, PaintSpark},
        {"Resource\\mark.pic", 16, 16, PaintMark},
        {"Resource\\PriceTag.pic", 72, 24, PaintPriceTag},
        {"Resource\\ThinkBallonSml.pic", 22, 16, [](draw::Drawing& d) { PaintBalloon(d, false); }},
        {"Resource\\ThinkBallon0.pic", 50, 40, [](draw::Drawing& d) { PaintBalloon(d, true); }},
        {"Resource\\ThinkBallon1.pic", 66, 56, [](draw::Drawing& d) { PaintBalloon(d, true); }},
        {"Resource\\ThinkBallon2.pic", 100, 58, [](draw::Drawing& d) { PaintBalloon(d, true); }},
        {"Resource\\ThinkBallon3.pic", 136, 60, [](draw::Drawing& d) { PaintBalloon(d, true); }},
        {"Resource\\WrongCloth.pic", kIconSize, kIconSize, PaintWrongCloth},
        {"Resource\\FullHeart.pic", 14, 13, [](draw::Drawing& d) { PaintHeart(d, true); }},
        {"Resource\\EmptyHeart.pic", 14, 13, [](draw::Drawing& d) { PaintHeart(d, false); }},
        {kBackground, kScreenWidth, kScreenHeight, PaintShopBackground},
    };

    // The demo layout: rails along the back wall and in a second row, two
    // fitting rooms on the right, the bin in the middle and the desk at the
    // front right; customers come in and leave at the door at the bottom.
    {
        // Positions are the bottom middle of a fixture. Rows of racks at y = 300 and 500 block
        // from 274 and 474, so spots at y = 385 lie in the aisle between them and those at 575 in
        // front of the second row.
        Layout l = DoorLayout(kDemoLayout);
        l.spots[0] = {{160, 385}, {300, 385}, {440, 385}, {580, 385}, {150, 575}, {300, 575}, {450, 575}};
        l.spots[1] = {{740, 420}, {840, 420}, {940, 420}};
        l.spots[2] = {{790, 655}, {870, 655}, {830, 715}};
        l.spots[3] = {{230, 660}, {390, 705}, {560, 660}, {690, 590}, {100, 640}};
        l.customers = {"Template\\Customer1.obj", "Template\\Customer2.obj", "Template\\Customer3.obj",
                       "Template\\Customer4.obj"};
        l.placed = {{RackTemplate(0), 190, 300, 1},   {RackTemplate(1), 330, 300, 1},
                    {RackTemplate(2), 470, 300, 1},   {RackTemplate(3), 610, 300, 1},
                    {RackTemplate(4), 190, 500, 1},   {RackTemplate(5), 330, 500, 1},
                    {"Template\\Rack78.obj", 490, 500, 1}, {"Template\\FittingRoom.obj", 790, 330, 1},
                    {"Template\\FittingRoom.obj", 910, 330, 1}, {"Template\\DiscardBin.obj", 640, 500, 1},
                    {"Template\\CashDesk.obj", 830, 600, 1}};
        c.layouts.push_back(l);
    }
    // The campaign's three shops, each with more rails and kinds than the
    // one before: four kinds and one fitting room, six kinds and two rooms,
    // all nine kinds (eight rails) and two rooms.
    {
        // The customers ending in "a" want kinds 0 to 3 only, exactly the four racks placed here;
        // another kind in their lists would be reported for this layout.
        Layout l = DoorLayout(kShopLayouts[0]);
        l.spots[0] = {{120, 385}, {250, 385}, {380, 385}, {510, 385}, {200, 575}, {360, 575}};
        l.spots[1] = {{800, 420}, {900, 420}};
        l.spots[2] = {{790, 655}, {870, 655}, {830, 715}};
        l.spots[3] = {{230, 660}, {390, 705}, {560, 660}, {690, 590}, {100, 640}};
        l.customers = {"Template\\Customer1a.obj", "Template\\Customer2a.obj", "Template\\Customer3a.obj",
                       "Template\\Customer4a.obj"};
        // Every fixture stands where the later shops have one of its kind, so
        // the fixtures a player has bought move on into the next shop.
        l.placed = {{RackTemplate(0), 120, 300, 1},       {RackTemplate(1), 250, 300, 1},
                    {RackTemplate(2), 380, 300, 1},       {RackTemplate(3), 510, 300, 1},
                    {"Template\\FittingRoom.obj", 790, 330, 1}, {"Template\\DiscardBin.obj", 640, 500, 1},
                    {"Template\\CashDesk.obj", 830, 600, 1}};
        // The upgrade day's empty place: a second fitting room where the
        // later shops have theirs.
        l.placeholders = {{kRoomPlace, 910, 330, 1}};
        c.layouts.push_back(l);
    }
    {
        // Racks 4 and 5 are new, so these customers may want kinds 0 to 5; Customer3 already fits
        // and needs no variant of its own.
        Layout l = DoorLayout(kShopLayouts[1]);
        l.spots[0] = {{120, 385}, {250, 385}, {380, 385}, {510, 385}, {640, 385}, {220, 575}, {300, 575}};
        l.spots[1] = {{740, 420}, {840, 420}, {940, 420}};
        l.spots[2] = {{790, 655}, {870, 655}, {830, 715}};
        l.spots[3] = {{230, 660}, {390, 705}, {560, 660}, {690, 590}, {100, 640}};
        l.customers = {"Template\\Customer1b.obj", "Template\\Customer2b.obj", "Template\\Customer3.obj",
                       "Template\\Customer4b.obj"};
        // The bin stands at x = 400 here, which keeps the second row clear for the empty place at
        // 700.
        l.placed = {{RackTemplate(0), 120, 300, 1},       {RackTemplate(1), 250, 300, 1},
                    {RackTemplate(2), 380, 300, 1},       {RackTemplate(3), 510, 300, 1},
                    {RackTemplate(4), 640, 300, 1},       {RackTemplate(5), 120, 500, 1},
                    {"Template\\FittingRoom.obj", 790, 330, 1}, {"Template\\FittingRoom.obj", 910, 330, 1},
                    {"Template\\DiscardBin.obj", 400, 500, 1}, {"Template\\CashDesk.obj", 830, 600, 1}};
        // An empty place for a further rail, free in the last shop as well.
        l.placeholders = {{kRackPlace, 700, 500, 1}};
        c.layouts.push_back(l);
    }
    {
        // Rack78 brings kind 7 as its first kind, so the full customers who want it can be used.
        // Kind 8 comes second on that rail, and no customer's list includes it.
        Layout l = DoorLayout(kShopLayouts[2]);
        l.spots[0] = {{90, 385}, {220, 385}, {350, 385}, {480, 385}, {610, 385},
                      {110, 575}, {260, 575}, {410, 575}};
        l.spots[1] = {{740, 420}, {840, 420}, {940, 420}};
        l.spots[2] = {{790, 655}, {870, 655}, {830, 715}};
        l.spots[3] = {{230, 660}, {390, 705}, {560, 660}, {690, 590}, {100, 640}};
        l.customers = {"Template\\Customer1.obj", "Template\\Customer2.obj", "Template\\Customer3.obj",
                       "Template\\Customer4.obj"};
        // The first six racks and both fitting rooms have the positions of the shop before, so
        // what was bought there fits here.
        l.placed = {{RackTemplate(0), 120, 300, 1},       {RackTemplate(1), 250, 300, 1},
                    {RackTemplate(2), 380, 300, 1},       {RackTemplate(3), 510, 300, 1},
                    {RackTemplate(4), 640, 300, 1},       {RackTemplate(5), 120, 500, 1},
                    {RackTemplate(6), 250, 500, 1},       {"Template\\Rack78.obj", 400, 500, 1},
                    {"Template\\FittingRoom.obj", 790, 330, 1}, {"Template\\FittingRoom.obj", 910, 330, 1},
                    {"Template\\DiscardBin.obj", 560, 500, 1}, {"Template\\CashDesk.obj", 830, 600, 1}};
        l.placeholders = {{kRackPlace, 700, 500, 1}};
        c.layouts.push_back(l);
    }
    // The first day's shop: the first shop's first rail and its fitting
    // room where that shop has them (so that they carry over into it), the
    // bin and the desk; the first day's customer only.
    {
        // With a single rack for kind 0, the one customer's list must be just that kind, as it is
        // for CustomerFirst.
        Layout l = DoorLayout(kFirstDayLayout);
        l.spots[0] = {{120, 385}, {250, 385}, {380, 385}};
        l.spots[1] = {{800, 420}, {900, 420}};
        l.spots[2] = {{790, 655}, {870, 655}, {830, 715}};
        l.spots[3] = {{230, 660}, {390, 705}, {560, 660}, {690, 590}, {100, 640}};
        l.customers = {kFirstDayCustomer};
        l.placed = {{RackTemplate(0), 120, 300, 1},
                    {"Template\\FittingRoom.obj", 790, 330, 1},
                    {"Template\\DiscardBin.obj", 640, 500, 1},
                    {"Template\\CashDesk.obj", 830, 600, 1}};
        c.layouts.push_back(l);
    }
    // The test layout: two rails, one room, the bin and the desk, and the
    // quick customer.
    {
        // CustomerTest wants kinds 0 and 7, the first kinds of the two racks placed here. The
        // spots are few but still have to be free 40 pixels to either side in the first two lists.
        Layout l = DoorLayout(kTestLayout);
        l.spots[0] = {{260, 390}, {460, 390}};
        l.spots[1] = {{740, 420}};
        l.spots[2] = {{790, 655}, {870, 655}};
        l.spots[3] = {{400, 600}, {560, 650}};
        l.customers = {"Template\\CustomerTest.obj"};
        l.placed = {{RackTemplate(0), 300, 300, 1},
                    {"Template\\Rack78.obj", 500, 300, 1},
                    {"Template\\FittingRoom.obj", 790, 330, 1},
                    {"Template\\DiscardBin.obj", 640, 470, 1},
                    {"Template\\CashDesk.obj", 830, 600, 1}};
        c.layouts.push_back(l);
    }
    return c;
}

}  // namespace

// Compares names one by one and returns the first match, or -1 if there is none, so a caller has
// to test the result before using it as an index.
int Sprite::Row(const std::string& name) const {
    for (std::size_t i = 0; i < anims.size(); ++i)
        if (anims[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns a pointer into the content itself, or null for an unknown path. It stays valid as long
// as the list isn't changed, which for the object from ShopContent means until the program ends.
const Sprite* Content::FindSprite(const std::string& table) const {
    for (const Sprite& s : sprites)
        if (s.table == table) return &s;
    return nullptr;
}

const Template* Content::FindTemplate(const std::string& path) const {
    for (const Template& t : templates)
        if (t.path == path) return &t;
    return nullptr;
}

// Built on the first call and shared by all later ones, so pointers and references into it may be
// kept. It is const, so a change to the data belongs in Build.
const Content& ShopContent() {
    static const Content content = Build();
    return content;
}

// A kind outside the table is worth 0 instead of reading past its ends.
int GarmentPrice(int kind) { return kind >= 0 && kind < kGarmentKinds ? kPrices[kind] : 0; }

std::string BetterRackTemplate(int kind) { return "Template\\Rack" + std::to_string(kind) + "Better.obj"; }
std::string ExpressRackTemplate(int kind) { return "Template\\Rack" + std::to_string(kind) + "Express.obj"; }

std::string GarmentTemplate(int kind) { return "Template\\Cloth" + std::to_string(kind) + ".obj"; }

// Writes the type, the common fields, the footprint, the interactive fields and last the tail. The
// values carry no names, so their order is the format, and a field added or moved here changes
// every template.
std::string TemplateText(const Template& t) {
    std::string text = std::to_string(t.type) + "\n";
    // Common fields: sprite, layer, depth bias, scale, position, draw
    // offset, shadow, shadow offset, box hit (persons test by alpha).
    const bool person = t.type == kPlayer || t.type == kCustomer;
    // The bare numbers are fixed values for fields that no template sets. For the money pop-up the
    // position comes out as "830 470" and both the shadow and its offset as 0.
    text += Q(t.sprite) + " 0 " + std::to_string(t.depthBias) + " 1 " + Num(t.x) + " " + Num(t.y) + " 0 0 " +
            (t.shadow ? "1" : "0") + " 0 " + (person ? "0" : "1") + "\n";
    if (t.footprint) {
        // The leading 1 announces four numbers; without a footprint a single 0 stands here, which
        // is not the same as four zeros.
        text += "1 " + std::to_string(t.footprint->left) + " " + std::to_string(t.footprint->top) + " " +
                std::to_string(t.footprint->right) + " " + std::to_string(t.footprint->bottom) + "\n";
    } else {
        text += "0\n";
    }
    if (t.interactive) {
        // Things that aren't interactive, such as garments, skip this whole line, so their tail
        // follows the footprint directly.
        text += Num(t.useX) + " " + Num(t.useY) + " 0 " + Num(t.markX) + " " + Num(t.markY) + " " +
                std::to_string(t.nameText) + " " + std::to_string(t.descriptionText) + " " + std::to_string(t.cost);
        // A lone 0 means no upgrades; otherwise a 1, the count and the quoted paths follow. For
        // the plain rack of kind 0 the line ends in 1 2 and the paths of Rack0Better and
        // Rack0Express.
        if (t.upgrades.empty()) {
            text += " 0\n";
        } else {
            text += " 1 " + std::to_string(t.upgrades.size());
            for (const std::string& u : t.upgrades) text += " " + Q(u);
            text += "\n";
        }
    }
    // The tail goes out unchanged, so whoever fills it must supply the fields of its type in order
    // and end it with a line break.
    return text + t.tail;
}

// One line for each row, so the line's position is the row number that follow-ups refer to: "like
// 4 200 2 1" goes on to the second line, "hold". Names are written without quotes and must not
// contain spaces. Lines end in CR LF here, unlike in the other texts.
std::string SpriteTableText(const Sprite& s) {
    std::string text;
    for (const Anim& a : s.anims)
        text += a.name + " " + std::to_string(a.frames) + " " + std::to_string(a.frameTime) + " " +
                std::to_string(a.mode) + " " + std::to_string(a.next) + "\r\n";
    return text;
}

std::string LayoutText(const Layout& l) {
    std::string text = "/ shop layout: background, entry, exit, spot lists, customers, placeholders, objects /\n";
    text += Q(l.background) + "\n" + Num(l.entry.first) + " " + Num(l.entry.second) + "\n" + Num(l.exit.first) + " " +
            Num(l.exit.second) + "\n";
    // Each list of spots takes one line with its length in front; the test layout's first reads "2
    // 260 390  460 390". An empty list is still written as a 0, so the later lists keep their
    // places.
    for (const auto& list : l.spots) {
        text += std::to_string(list.size());
        for (const auto& [x, y] : list) text += "  " + Num(x) + " " + Num(y);
        text += "\n";
    }
    // The customers' templates are written on one line in the same way, the number first and then
    // the quoted paths.
    text += std::to_string(l.customers.size());
    for (const std::string& c : l.customers) text += " " + Q(c);
    text += "\n";
    // Both lists have the same record, so one loop writes them, the empty places before the
    // fixtures as the heading line says. A layout without empty places gets a 0 for that list.
    for (const std::vector<Placed>* records : {&l.placeholders, &l.placed}) {
        text += std::to_string(records->size()) + "\n";
        for (const Placed& p : *records)
            text += Q(p.path) + " " + Num(p.x) + " " + Num(p.y) + " " + std::to_string(p.facing) + "\n";
    }
    return text;
}

}  // namespace contentgen::shop
