// The campaign's table, its level files and their checks.
#include "tools/contentgen/Campaign.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/ScreenPictures.h"
#include "tools/contentgen/SymbolBoards.h"
#include "tools/contentgen/TokenText.h"
#include "tools/contentgen/Tutorial.h"

namespace contentgen::campaign {
namespace {

// shop, spawn wait upper and lower bound, most and fewest customers, goal,
// expert target, day length, most bonus items, money gift, reset. The flow
// quickens and the targets rise day by day; each shop opens with a gift.
struct Row {
    // The fields are all ints filled by position, so two swapped columns still compile. The longer
    // wait stands before the shorter one and the most customers before the fewest.
    int shop, spawnUpper, spawnLower, maxCustomers, minCustomers, goal, expert, dayLength, maxBonus, moneyGift, reset;
};

// A row's index is its day, counted from zero, and the number in its level file's name. Inserting
// a row therefore shifts the later days away from the fixed indices in WithExtras. CheckCampaign
// holds neighbouring rows to an order: waits may not rise, while customer counts, day length, goal
// and expert target may not fall.
const std::vector<Row> kTable = {
    {0, 20, 12, 3, 1,  50, 100, 120, 3, 300, 1},  // 0
    {0, 20, 12, 3, 1,  55, 100, 120, 3,   0, 0},  // 1
    {0, 20, 12, 3, 1,  55, 100, 125, 3,   0, 0},  // 2
    {0, 20, 12, 3, 1,  55, 100, 125, 3,   0, 0},  // 3
    {0, 19, 12, 3, 1,  55, 100, 130, 3,   0, 0},  // 4
    {0, 19, 12, 3, 1,  55, 100, 130, 3,   0, 0},  // 5
    {0, 19, 11, 3, 1,  65, 120, 135, 3,   0, 0},  // 6
    {0, 19, 11, 3, 1,  65, 120, 135, 3,   0, 0},  // 7
    {0, 18, 11, 3, 1,  65, 120, 140, 3,   0, 0},  // 8
    {0, 18, 11, 4, 1,  70, 120, 140, 3,   0, 0},  // 9
    {0, 18, 11, 4, 1,  80, 135, 145, 3,   0, 0},  // 10
    {0, 17, 10, 4, 1,  80, 140, 150, 3,   0, 0},  // 11
    {0, 17, 10, 4, 1,  80, 140, 150, 3,   0, 0},  // 12
    {0, 17, 10, 4, 1,  90, 155, 155, 3,   0, 0},  // 13
    {0, 17, 10, 4, 1,  90, 155, 155, 3,   0, 0},  // 14
    {1, 16, 10, 4, 1, 105, 175, 160, 4, 500, 0},  // 15
    {1, 16, 10, 4, 1, 105, 175, 160, 4,   0, 0},  // 16
    {1, 16,  9, 4, 1, 105, 175, 165, 4,   0, 0},  // 17
    {1, 16,  9, 5, 1, 105, 180, 165, 4,   0, 0},  // 18
    {1, 15,  9, 5, 1, 120, 195, 170, 4,   0, 0},  // 19
    {1, 15,  9, 5, 1, 120, 195, 170, 4,   0, 0},  // 20
    {1, 15,  9, 5, 1, 120, 200, 175, 4,   0, 0},  // 21
    {1, 14,  8, 5, 2, 145, 235, 180, 4,   0, 0},  // 22
    {1, 14,  8, 5, 2, 145, 235, 180, 4,   0, 0},  // 23
    {1, 14,  8, 5, 2, 155, 255, 185, 4,   0, 0},  // 24
    {1, 14,  8, 5, 2, 160, 255, 185, 4,   0, 0},  // 25
    {1, 13,  8, 5, 2, 170, 275, 190, 4,   0, 0},  // 26
    {1, 13,  8, 6, 2, 175, 275, 190, 4,   0, 0},  // 27
    {1, 13,  7, 6, 2, 185, 295, 195, 4,   0, 0},  // 28
    {1, 13,  7, 6, 2, 190, 300, 195, 4,   0, 0},  // 29
    {2, 12,  7, 6, 2, 200, 320, 200, 5, 800, 0},  // 30
    {2, 12,  7, 6, 2, 205, 320, 200, 5,   0, 0},  // 31
    {2, 12,  7, 6, 2, 220, 340, 205, 5,   0, 0},  // 32
    {2, 11,  6, 6, 2, 245, 380, 210, 5,   0, 0},  // 33
    {2, 11,  6, 6, 2, 245, 380, 210, 5,   0, 0},  // 34
    {2, 11,  6, 6, 2, 250, 385, 215, 5,   0, 0},  // 35
    {2, 11,  6, 7, 2, 250, 385, 215, 5,   0, 0},  // 36
    {2, 10,  6, 7, 2, 290, 445, 220, 5,   0, 0},  // 37
    {2, 10,  6, 7, 2, 290, 450, 220, 5,   0, 0},  // 38
    {2, 10,  5, 7, 2, 295, 450, 225, 5,   0, 0},  // 39
    {2, 10,  5, 7, 2, 300, 455, 225, 5,   0, 0},  // 40
    {2,  9,  5, 7, 2, 340, 515, 230, 5,   0, 0},  // 41
    {2,  9,  5, 7, 2, 340, 520, 230, 5,   0, 0},  // 42
    {2,  9,  5, 7, 2, 360, 540, 235, 5,   0, 0},  // 43
    {2,  8,  4, 8, 3, 425, 640, 240, 5,   0, 0},  // 44
};

// Adds the quotes only and escapes nothing, so the text passed in must not hold a double quote
// itself.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

// The path is one as the game writes it, and DiskPath turns it into the path below root. A folder
// of that name does not count as the file.
bool Exists(const std::string& root, const std::string& gamePath) {
    return std::filesystem::is_regular_file(std::filesystem::path(root) / DiskPath(gamePath));
}

std::vector<std::string> Tokens(const std::string& text) { return GameTokens(text); }
bool ReadInt(const std::string& token, int& value) { return ReadWholeInt(token, value); }

// The pointer leads into the shop content's own list and is null for an unknown path, which the
// callers test before using it.
const shop::Layout* FindLayout(const std::string& path) {
    for (const shop::Layout& l : shop::ShopContent().layouts)
        if (l.path == path) return &l;
    return nullptr;
}

// The first entry with the id decides. A text that is empty in either language counts as absent,
// so a note cannot point at a half-translated entry.
bool HasText(int id) {
    for (const LanguageText& t : LanguageTexts())
        if (t.id == id) return *t.english && *t.danish;
    return false;
}

// True for the days the scripted tests play. MiniGameDays passes over them, and CheckCampaign
// reports one that has an upgrade mode, a symbol board or a note.
bool Plain(int day) { return std::find(std::begin(kPlainDays), std::end(kPlainDays), day) != std::end(kPlainDays); }

// The table with its extras: the tutorial on the first day; the upgrade
// days late in each shop with money to spend; the symbol board after every
// day from the fourth on but the tested ones, each such day giving the
// items its board needs and one more of each kind it uses; the fairy's
// notes where something new begins.
std::vector<Level> WithExtras() {
    std::vector<Level> levels;
    for (const Row& r : kTable) {
        // Only the table's columns are copied here. The layout, tutorial, notes, items, upgrade
        // mode and mini-game keep the defaults of Level until the steps below set them.
        Level l;
        l.shop = r.shop;
        l.spawnUpper = r.spawnUpper;
        l.spawnLower = r.spawnLower;
        l.maxCustomers = r.maxCustomers;
        l.minCustomers = r.minCustomers;
        l.goal = r.goal;
        l.expert = r.expert;
        l.dayLength = r.dayLength;
        l.maxBonus = r.maxBonus;
        l.moneyGift = r.moneyGift;
        l.reset = r.reset;
        levels.push_back(l);
    }
    levels[0].tutorial = tutorial::kTutorialFile;
    levels[0].layout = shop::kFirstDayLayout;
    // The upgrade money replaces the gift from the table instead of adding to it, so an upgrade
    // day that is also a shop opening would lose its opening gift. The first upgrade day shows
    // text 670, the later two 675.
    for (int u = 0; u < 3; ++u) {
        Level& l = levels[static_cast<std::size_t>(kUpgradeDays[u])];
        l.upgradeMode = 1;
        l.moneyGift = kUpgradeMoney[u];
        l.notes.push_back({u == 0 ? 670 : 675, NotePicture(0)});
    }
    const std::vector<int> days = MiniGameDays();
    // The position in the list of days is the number of the board, so the day at days[b] must give
    // what board b needs.
    for (std::size_t b = 0; b < days.size(); ++b) {
        Level& l = levels[static_cast<std::size_t>(days[b])];
        l.miniGame = 1;
        const boards::Items need = boards::ItemsNeeded(static_cast<int>(b));
        // A kind the board needs 3 of is given 4 times, and a kind it does not use stays at 0.
        // CheckCampaign later reads these gifts back from the files and hands their sums to the
        // board check.
        for (std::size_t s = 0; s < need.size(); ++s) l.items[s] = need[s] > 0 ? need[s] + 1 : 0;
    }
    levels[2].notes.push_back({671, NotePicture(1)});
    levels[3].notes.push_back({673, NotePicture(3)});
    levels[5].notes.push_back({672, NotePicture(2)});
    // An empty picture is allowed: it is written as an empty quoted token, which keeps two tokens
    // to a note, and CheckCampaign then looks for no picture on disk.
    levels[16].notes.push_back({674, ""});
    levels[31].notes.push_back({674, ""});
    return levels;
}

}  // namespace

std::vector<int> MiniGameDays() {
    std::vector<int> days;
    // The last day is left out, and the search stops once there is a day for each board. If the
    // days run out first, the list is shorter and the remaining boards get no day.
    for (int d = 3; d < kLevelCount - 1 && static_cast<int>(days.size()) < boards::kBoardCount; ++d)
        if (!Plain(d)) days.push_back(d);
    return days;
}

// The levels are built at the first call and shared afterwards, so references into them stay
// valid. Nothing that WithExtras calls may call Levels() in turn, because entering the
// initialization of a static again while it runs is undefined behaviour.
const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = WithExtras();
    return levels;
}

// A layout named by the level itself wins over the one of its shop: day 0 belongs to shop 0 but
// plays kFirstDayLayout, while day 1 gets kShopLayouts[0]. A shop outside 0 to 2 gives an empty
// path, which guards the array access.
std::string LayoutOf(const Level& l) {
    if (!l.layout.empty()) return l.layout;
    return l.shop >= 0 && l.shop <= 2 ? shop::kShopLayouts[l.shop] : "";
}

// The number counts from zero and is not padded, so day 7 becomes level7.lvl.
std::string LevelFile(int n) { return "Level\\level" + std::to_string(n) + ".lvl"; }

// The values have no names in the file and are known by their order alone. A value added, removed
// or moved here needs the same change in the token count, the skipped positions and the expected
// row of CheckCampaign. The remarks between slashes are not counted as tokens there.
std::string LevelText(const Level& l) {
    const auto n = [](int v) { return std::to_string(v); };
    std::string t;
    t += "/ shop layout /\n" + Q(LayoutOf(l)) + "\n";
    t += "/ customers: longest and shortest wait in seconds, most and fewest in the shop /\n";
    t += n(l.spawnUpper) + " " + n(l.spawnLower) + " " + n(l.maxCustomers) + " " + n(l.minCustomers) + "\n";
    t += "/ goal, expert target, day length in seconds /\n" + n(l.goal) + " " + n(l.expert) + " " + n(l.dayLength) + "\n";
    t += "/ most bonus items, bonus kinds (the game sets them), upgrade mode, a spare flag /\n";
    // The 2 and the 0 are the same in every level file and have no field in Level. CheckCampaign
    // repeats both in its expected row, so they must change together.
    t += n(l.maxBonus) + " 2 " + n(l.upgradeMode) + " 0\n";
    t += "/ money gift, reset, mini-game /\n" + n(l.moneyGift) + " " + n(l.reset) + " " + n(l.miniGame) + "\n";
    t += "/ spare text /\n\"\"\n";
    t += "/ item gifts of the ten kinds /\n";
    for (std::size_t k = 0; k < l.items.size(); ++k) t += (k ? " " : "") + n(l.items[k]);
    t += "\n/ HUD picture /\n" + Q(kHudPicture) + "\n";
    // The count comes before the notes because their number varies. The tutorial is the last token
    // and is left out altogether when there is none, so it adds to the length only where it
    // exists.
    t += "/ notes: text and picture /\n" + n(static_cast<int>(l.notes.size())) + "\n";
    for (const auto& [text, picture] : l.notes) t += n(text) + " " + Q(picture) + "\n";
    if (!l.tutorial.empty()) t += "/ tutorial /\n" + Q(l.tutorial) + "\n";
    return t;
}

// A cautious count: the fewest customers at the start, and then one for each full longest wait.
// Day 0 gives 1 + 120 / 20 = 7 and day 44 gives 3 + 240 / 8 = 33. The division drops the
// remainder, so a wait cut short by the day's end brings nobody. A wait of zero skips the
// division.
int CustomersAdmitted(const Level& l) {
    return l.minCustomers + (l.spawnUpper > 0 ? l.dayLength / l.spawnUpper : 0);
}

// Takes the customer who pays least in the whole layout, with the fewest garments at the price of
// the cheapest kind wanted. One unknown customer, or one who wants nothing, makes the result 0,
// which pulls the steady take to 0 and lets the goal check report the level.
int LeastPayment(const shop::Layout& layout) {
    const shop::Content& c = shop::ShopContent();
    int least = std::numeric_limits<int>::max();
    for (const std::string& name : layout.customers) {
        const shop::Template* t = c.FindTemplate(name);
        if (!t || t->wantedKinds.empty() || t->minWanted < 1) return 0;
        int cheapest = std::numeric_limits<int>::max();
        for (const int kind : t->wantedKinds) cheapest = std::min(cheapest, shop::GarmentPrice(kind));
        // With 2 garments at a lowest price of 10 the sum is 20 and the payment 20 + 6 = 26, as
        // the third is rounded down.
        const int sum = t->minWanted * cheapest;
        least = std::min(least, sum + sum / 3);  // full hearts: the whole sum, and a third
    }
    // A layout without customers leaves the start value untouched. It must become 0, or the
    // multiplication in SteadyTake would overflow.
    return least == std::numeric_limits<int>::max() ? 0 : least;
}

// What a day brings in if each admitted customer is served with full hearts but pays the least.
// Day 0 admits 7, so if the expert share is the 85 % its message names, the target of 100 needs a
// least payment of 17: 7 * 17 = 119 and 85 % of that is 101.15, while 16 gives only 95.2. An
// unknown shop or layout gives 0.
int SteadyTake(const Level& l) {
    if (l.shop < 0 || l.shop > 2) return 0;
    const shop::Layout* layout = FindLayout(LayoutOf(l));
    return layout ? CustomersAdmitted(l) * LeastPayment(*layout) : 0;
}

bool WriteLevelFiles(const std::string& root) {
    bool ok = true;
    for (int i = 0; i < static_cast<int>(Levels().size()); ++i) {
        const std::string text = LevelText(Levels()[static_cast<std::size_t>(i)]);
        // The write stands before "&& ok" so that it still runs after an earlier failure. The
        // other way round, the first failed file would keep the later ones from being written.
        ok = WriteContentFile(root, DiskPath(LevelFile(i)), Bytes(text.begin(), text.end())) && ok;
    }
    return ok;
}

// Checks that the first day can be played exactly as its tutorial tells it. The steps build on
// each other: the fixtures are counted first, then compared with the first shop and the customers,
// and only then are the tutorial's pages followed. A failure that leaves later steps nothing to
// work on ends the check early.
std::vector<std::string> CheckFirstDay(const std::string& root) {
    std::vector<std::string> problems;
    const shop::Content& c = shop::ShopContent();
    const Level& day = Levels().front();
    const std::string name = LevelFile(0);
    const shop::Layout* layout = FindLayout(LayoutOf(day));
    const shop::Layout* first = FindLayout(shop::kShopLayouts[0]);
    if (!layout || !first) return {name + ": its layout or the first shop's is unknown"};

    // The layout: one rail of one kind, one room, the desk and the bin.
    struct Fixture {
        // Pairs the template, which knows the type, kinds and sprite, with the placing, which
        // knows the position. Both are pointers into the shop content and own nothing.
        const shop::Template* t;
        const shop::Placed* p;
    };
    std::vector<Fixture> racks, rooms, desks, bins;
    for (const shop::Placed& p : layout->placed) {
        const shop::Template* t = c.FindTemplate(p.path);
        if (!t) continue;
        if (t->type == shop::kRack) racks.push_back({t, &p});
        else if (t->type == shop::kRoom) rooms.push_back({t, &p});
        else if (t->type == shop::kDesk) desks.push_back({t, &p});
        else if (t->type == shop::kBin) bins.push_back({t, &p});
        else problems.push_back(layout->path + " places " + p.path + ", which the first day does without");
    }
    // Everything below relies on these counts, as it takes racks[0], rooms[0] and the front of
    // rackKinds without asking again. That is why this problem returns at once.
    if (racks.size() != 1 || racks[0].t->rackKinds.size() != 1 || rooms.size() != 1 || desks.size() != 1 ||
        bins.size() != 1) {
        problems.push_back(layout->path + " must hold one rail of one kind, one fitting room, the desk and the bin");
        return problems;
    }
    // The rail and the room stand where the first shop has one of theirs,
    // so that what the first day stores takes that fixture's place.
    for (const Fixture& f : {racks[0], rooms[0]}) {
        // The type is compared, not the path, so the first shop may have another rail or room at
        // that spot. Positions are floats and match within 0.1 on each axis.
        bool matched = false;
        for (const shop::Placed& p : first->placed)
            if (const shop::Template* t = c.FindTemplate(p.path); t && t->type == f.t->type &&
                std::abs(p.x - f.p->x) < 0.1f && std::abs(p.y - f.p->y) < 0.1f)
                matched = true;
        if (!matched)
            problems.push_back(layout->path + ": " + f.p->path + " stands where " + shop::kShopLayouts[0] +
                               " has no fixture of its kind");
    }
    const int kind = racks[0].t->rackKinds.front();
    if (layout->customers.empty()) problems.push_back(layout->path + " names no customer");
    for (const std::string& path : layout->customers) {
        const shop::Template* t = c.FindTemplate(path);
        // With one garment, of the one kind on the rail, liked at once, serving a customer takes a
        // single fixed course, and the list of events below depends on that. The kinds are
        // compared as a whole list, so even the right kind named twice is reported.
        if (!t || t->minWanted != 1 || t->maxWanted != 1 || t->like != 100 || t->wantedKinds != std::vector<int>{kind})
            problems.push_back(layout->path + ": " + path + " must want one garment of kind " + std::to_string(kind) +
                               " and like it at the first fitting");
    }

    // The tutorial as written.
    std::ifstream in(std::filesystem::path(root) / DiskPath(day.tutorial), std::ios::binary);
    std::vector<tutorial::Page> pages;
    std::string problem;
    if (!in || !tutorial::ParseTutorial(std::string(std::istreambuf_iterator<char>(in), {}), pages, problem))
        return problems;  // the tutorial's own check reports it

    // The events that serving one customer after another posts, in order;
    // each page finds its event from where the page before found its own
    // (that message stays at the front of the queue).
    using namespace tutorial;
    // Two customers give twelve events, so a page may also wait for something that happens only
    // once the second customer has come.
    std::vector<int> events;
    for (int customer = 0; customer < 2; ++customer)
        events.insert(events.end(), {kChosen, kTaken, kHandedAll, kInRoom, kLiked, kPaid});
    std::size_t at = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A negative event means that the page waits for none of them, so it leaves the position
        // alone.
        if (pages[i].event < 0) continue;
        while (at < events.size() && events[at] != pages[i].event) ++at;
        // The position is not moved past a match, so two pages in a row may wait for the same
        // event. After kTaken at 1 and kPaid at 5, a page for kChosen finds the second customer's
        // at 6. Once the end is reached no later page could match either, so one problem is
        // reported and the loop ends.
        if (at == events.size()) {
            problems.push_back(day.tutorial + " page " + std::to_string(i) + " waits for event " +
                               std::to_string(pages[i].event) + ", which serving the customers does not post then");
            break;
        }
    }

    // Click restrictions only around what the page points at, and that is
    // the fixture whose use ends the page.
    const auto clickPoint = [&](const Fixture& f) {
        // A fixture's y is taken as its foot, and y grows downwards, so the middle lies half a
        // frame higher: y 400 with a frame height of 120 gives 340. Without a sprite the foot
        // itself is used.
        const shop::Sprite* s = c.FindSprite(f.t->sprite);
        return std::pair<float, float>{f.p->x, f.p->y - (s ? s->frameHeight / 2.0f : 0.0f)};
    };
    // The borders themselves are outside, so a point exactly on an edge counts as not clickable.
    const auto inside = [](const Step& r, float x, float y) {
        return r.left < x && x < r.right && r.top < y && y < r.bottom;
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        const std::string page = day.tutorial + " page " + std::to_string(i);
        for (const Step& r : p.steps) {
            // A negative left marks a step that does not restrict the clicks. A left of 0 is a
            // case of its own: it needs a text step with a negative targetX and is not tied to any
            // fixture.
            if (r.left < 0) continue;
            if (i == 0 && !day.notes.empty())
                problems.push_back(page + " restricts the clicks while the fairy's notes are up: their OK would be swallowed");
            bool pointed = false;
            // Any step of the page that has a text may do the pointing, not only the one that
            // carries the restriction.
            for (const Step& s : p.steps)
                pointed = pointed || (s.text >= 0 && (r.left == 0 ? s.targetX < 0 : s.targetX > 0 && inside(r, s.targetX, s.targetY)));
            if (!pointed) problems.push_back(page + " restricts the clicks to a place it does not point at");
            if (r.left == 0) continue;
            // The event the page waits for tells which fixture the player has to click: the rail
            // for kTaken, the bin for kBinned, the desk for kPaid. For another event no fixture
            // would end the page, so a restriction there is reported.
            const std::vector<Fixture>* ends = p.event == kTaken ? &racks : p.event == kBinned ? &bins
                                             : p.event == kPaid ? &desks : nullptr;
            if (!ends) {
                problems.push_back(page + " restricts the clicks, but no fixture's use ends it");
                continue;
            }
            for (const Fixture& f : *ends)
                if (const auto [x, y] = clickPoint(f); !inside(r, x, y))
                    problems.push_back(page + " keeps the clicks off " + f.p->path + ", whose use ends it");
        }
    }
    return problems;
}

// Checks the table and the files on disk together, so WriteLevelFiles must have run for the same
// root. Problems are gathered, not thrown, and an empty list means that everything held.
std::vector<std::string> CheckCampaign(const std::string& root) {
    std::vector<std::string> problems;
    if (static_cast<int>(Levels().size()) != kLevelCount)
        problems.push_back("the campaign has " + std::to_string(Levels().size()) + " levels, not 45");

    // Each shop larger than the one before: more rails and more kinds.
    std::size_t racks[3] = {0, 0, 0}, kinds[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
        const shop::Layout* layout = FindLayout(shop::kShopLayouts[s]);
        if (!layout) {
            problems.push_back(std::string("no layout ") + shop::kShopLayouts[s]);
            // The counts of a shop without a layout stay 0, so the next shop is not blamed for
            // being no larger than it.
            continue;
        }
        // A set, because several rails may hold the same kind: rails with kinds 1, 1 and 2, and 2
        // count as three rails but two kinds.
        std::set<int> offered;
        for (const shop::Placed& p : layout->placed)
            if (const shop::Template* t = shop::ShopContent().FindTemplate(p.path); t && t->type == shop::kRack) {
                ++racks[s];
                offered.insert(t->rackKinds.begin(), t->rackKinds.end());
            }
        kinds[s] = offered.size();
        if (s > 0 && (racks[s] <= racks[s - 1] || kinds[s] <= kinds[s - 1]))
            problems.push_back(std::string(shop::kShopLayouts[s]) + " must have more rails and kinds than " +
                               shop::kShopLayouts[s - 1]);
    }

    // The items the level files give, summed up to each day that leads to
    // the symbol board: the budget of the board that follows it.
    std::vector<boards::Items> budgets;
    boards::Items budget{};
    for (int i = 0; i < static_cast<int>(Levels().size()); ++i) {
        const Level& l = Levels()[static_cast<std::size_t>(i)];
        const std::string name = LevelFile(i);

        // The table: shops in order, the day winnable with margin.
        if (l.shop != i / kLevelsPerShop) problems.push_back(name + " plays shop " + std::to_string(l.shop + 1));
        if (l.dayLength < kShortestDay || l.dayLength > kLongestDay)
            problems.push_back(name + ": a day of " + std::to_string(l.dayLength) + " s is outside 120 to 240");
        if (l.spawnLower < 1 || l.spawnLower > l.spawnUpper || l.minCustomers < 1 || l.minCustomers > l.maxCustomers)
            problems.push_back(name + ": the spawn bounds are out of order");
        // The goal and the expert target are both measured against this cautious figure. A take of
        // 0 fails any goal, since a goal must be at least 1.
        const int take = SteadyTake(l);
        if (l.goal < 1 || l.goal > take * kGoalShare)
            problems.push_back(name + ": the goal " + std::to_string(l.goal) + " is more than 60 % of the steady take " +
                               std::to_string(take));
        if (l.expert > take * kExpertShare)
            problems.push_back(name + ": the expert target " + std::to_string(l.expert) +
                               " is more than 85 % of the steady take " + std::to_string(take));
        if (l.expert <= l.goal) problems.push_back(name + ": the expert target must be above the goal");
        const bool opening = i % kLevelsPerShop == 0;
        // The comparison works both ways: an opening or upgrade day without money is reported, and
        // so is money on any other day. The reset check below is built the same way.
        if ((opening || l.upgradeMode) != (l.moneyGift > 0))
            problems.push_back(name + ": money gifts come at the shop openings and the upgrade days only");
        if (Plain(i) && (l.upgradeMode || l.miniGame || !l.notes.empty()))
            problems.push_back(name + " is played by the scripted tests and must stay a plain day");
        if (!l.tutorial.empty() && i != 0) problems.push_back(name + ": only the first day has a tutorial");
        if ((i == 0) != (l.reset != 0)) problems.push_back(name + ": only the first level resets");
        if (i > 0) {
            const Level& p = Levels()[static_cast<std::size_t>(i - 1)];
            // Equal values pass, so the flow may stand still for some days. A shorter wait means
            // more customers, which is why the waits are compared the other way round from the
            // counts.
            if (l.spawnUpper > p.spawnUpper || l.spawnLower > p.spawnLower || l.maxCustomers < p.maxCustomers ||
                l.minCustomers < p.minCustomers || l.dayLength < p.dayLength)
                problems.push_back(name + ": the customer flow falls from the level before");
            if (l.goal < p.goal || l.expert < p.expert)
                problems.push_back(name + ": the targets fall from the level before");
        }

        // The file as written reads back, token by token, as the row.
        std::ifstream in(std::filesystem::path(root) / DiskPath(name), std::ios::binary);
        if (!in) {
            problems.push_back(name + " is missing");
            continue;
        }
        const std::vector<std::string> t = Tokens(std::string(std::istreambuf_iterator<char>(in), {}));
        // layout, 4 spawn values, goal, expert, day, bonus, kinds, upgrade,
        // flag, gift, reset, mini-game, text, 10 gifts, HUD, note count,
        // then two tokens a note and the tutorial file when there is one.
        constexpr std::size_t kTokens = 28;
        // A level with one note and no tutorial has 28 + 2 = 30 tokens, and one with a tutorial
        // and no notes has 29.
        const std::size_t all = kTokens + 2 * l.notes.size() + (l.tutorial.empty() ? 0 : 1);
        std::vector<int> v(kTokens, 0);
        // The length is tested first and guards the indexing: on a mismatch the loop does not run,
        // and the level is left before t is used further. Tokens 0, 15 and 26 are skipped as they
        // are texts: the layout, the spare text and the HUD picture.
        bool ok = t.size() == all;
        for (std::size_t k = 1; ok && k < kTokens; ++k)
            if (k != 15 && k != 26) ok = ReadInt(t[k], v[k]);
        if (!ok) {
            problems.push_back(name + " does not hold the " + std::to_string(all) + " tokens of its row");
            continue;
        }
        // The zeros at 0, 15 and 26 only hold the places of the texts, so that an index means the
        // same in t, v and expected: 16 values, then ten gifts, then two more make 28.
        std::vector<int> expected = {0, l.spawnUpper, l.spawnLower, l.maxCustomers, l.minCustomers, l.goal,
                                     l.expert, l.dayLength, l.maxBonus, 2, l.upgradeMode, 0, l.moneyGift, l.reset,
                                     l.miniGame, 0};
        expected.insert(expected.end(), l.items.begin(), l.items.end());
        expected.insert(expected.end(), {0, static_cast<int>(l.notes.size())});
        for (std::size_t k = 1; k < kTokens; ++k)
            if (k != 15 && k != 26 && v[k] != expected[k])
                problems.push_back(name + ": token " + std::to_string(k + 1) + " reads " + std::to_string(v[k]) +
                                   ", not " + std::to_string(expected[k]));
        if (t[0] != LayoutOf(l)) problems.push_back(name + " names the layout " + t[0]);
        if (!Exists(root, t[0])) problems.push_back(name + " names " + t[0] + ", which is missing");
        if (!Exists(root, t[26])) problems.push_back(name + " names " + t[26] + ", which is missing");

        // The notes: texts in both languages, pictures on disk.
        for (std::size_t n = 0; n < l.notes.size(); ++n) {
            int id = 0;
            // Note n has its text id at 28 + 2n and its picture right after it, so the first note
            // takes tokens 28 and 29.
            const std::string& picture = t[kTokens + 2 * n + 1];
            if (!ReadInt(t[kTokens + 2 * n], id) || !HasText(id))
                problems.push_back(name + ": note " + std::to_string(n) + " names no text");
            if (!picture.empty() && !Exists(root, picture))
                problems.push_back(name + " names " + picture + ", which is missing");
        }
        if (!l.tutorial.empty() && t.back() != l.tutorial) problems.push_back(name + " names the tutorial " + t.back());
        for (std::size_t k = 0; k < 10; ++k) budget[k] += v[16 + k];
        // The day's own gifts are added before the budget is closed, since the board follows the
        // day. The sum then starts from zero, so a budget holds only what was given since the
        // board before. The budgets come out in the order of the boards.
        if (v[14] != 0) {
            budgets.push_back(budget);
            budget = {};
        }
    }

    // The upgrade days: an empty place for a fixture in the day's shop, and
    // every offer affordable with what a steady player has by then (the
    // gifts so far and at least each passed day's goal). What is bought at
    // an empty place carries over: every later shop has the same empty place
    // there, or one of the fixtures it sells.
    int money = 0;
    for (int i = 0; i < static_cast<int>(Levels().size()); ++i) {
        const Level& l = Levels()[static_cast<std::size_t>(i)];
        // The gift counts before the offers are tested and the day's goal only after, as the
        // upgrades are offered at the opening. By the table, day 0 resets to 0 and adds 300, and
        // its goal of 50 leaves 350 for day 1.
        money = (l.reset ? 0 : money) + l.moneyGift;
        if (l.upgradeMode) {
            const shop::Layout* layout = FindLayout(LayoutOf(l));
            if (!layout || layout->placeholders.empty())
                problems.push_back(LevelFile(i) + " opens in the upgrade mode, but its shop has no empty place");
            std::vector<std::string> offers;
            if (layout) {
                // Both lists sell something: a placed fixture offers its better versions, an empty
                // place the fixtures that can fill it.
                for (const auto* list : {&layout->placed, &layout->placeholders})
                    for (const shop::Placed& p : *list)
                        if (const shop::Template* t = shop::ShopContent().FindTemplate(p.path))
                            offers.insert(offers.end(), t->upgrades.begin(), t->upgrades.end());
            }
            // Each offer is held against the whole sum by itself, so the money must cover any one
            // of them but not all together.
            for (const std::string& path : offers)
                if (const shop::Template* u = shop::ShopContent().FindTemplate(path); u && u->cost > money)
                    problems.push_back(LevelFile(i) + ": " + path + " costs " + std::to_string(u->cost) +
                                       ", more than the " + std::to_string(money) + " a steady player has");
        }
        money += l.goal;
    }
    for (int s = 0; s < 3; ++s) {
        const shop::Layout* layout = FindLayout(shop::kShopLayouts[s]);
        if (!layout) continue;
        for (const shop::Placed& place : layout->placeholders) {
            const shop::Template* t = shop::ShopContent().FindTemplate(place.path);
            // Every later shop is compared, not just the next, since a bought fixture stays
            // through all of them. The last shop has none after it, so its empty places need no
            // match.
            for (int later = s + 1; t && later < 3; ++later) {
                const shop::Layout* next = FindLayout(shop::kShopLayouts[later]);
                if (!next) continue;
                bool fits = false;
                const auto here = [&](const shop::Placed& p) {
                    return std::abs(p.x - place.x) < 0.1f && std::abs(p.y - place.y) < 0.1f;
                };
                // Two things fit at the same spot: the same empty place again, or a fixture that
                // this place sells. Anything else standing there would be displaced by the
                // purchase.
                for (const shop::Placed& p : next->placeholders) fits = fits || (here(p) && p.path == place.path);
                for (const shop::Placed& p : next->placed)
                    fits = fits || (here(p) && std::find(t->upgrades.begin(), t->upgrades.end(), p.path) != t->upgrades.end());
                if (!fits)
                    problems.push_back(std::string(shop::kShopLayouts[s]) + ": what its empty place " + place.path +
                                       " sells would take the place of another fixture in " + shop::kShopLayouts[later]);
            }
        }
    }

    std::vector<int> ids;
    for (const LanguageText& text : LanguageTexts()) ids.push_back(text.id);
    for (const std::string& p : tutorial::CheckTutorial(root, ids)) problems.push_back(p);
    for (const std::string& p : CheckFirstDay(root)) problems.push_back(p);
    // The board check gets at most one budget for each board. Cutting from the end keeps the
    // remaining budgets in step with their boards.
    if (budgets.size() > static_cast<std::size_t>(boards::kBoardCount)) budgets.resize(boards::kBoardCount);
    for (const std::string& p : boards::CheckBoards(root, budgets)) problems.push_back(p);
    return problems;
}

}  // namespace contentgen::campaign
