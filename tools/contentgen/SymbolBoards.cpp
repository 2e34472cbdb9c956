// The mini-game's boards: building, writing, reading back and playing them.
#include "tools/contentgen/SymbolBoards.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/ImageWriter.h"
#include "tools/contentgen/ShopArt.h"
#include "tools/contentgen/ShopPictures.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/TokenText.h"

namespace contentgen::boards {
namespace {

using namespace shop;
using art::Shade;

// The eight directions in the order the game walks them.
constexpr int kDirections[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Where the boards stand: centred in the room right of the item column and
// between the titles and the buttons.
constexpr int kBoardCentreX = 610;
constexpr int kBoardCentreY = 425;

// A small deterministic generator, so that every build writes the same boards.
struct Rng {
    unsigned state;
    unsigned Next() {
        // The state wraps at the width of unsigned, and the low 8 bits are dropped because the low
        // bits of such a generator repeat after few steps.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // n must be above 0, since the remainder by 0 is undefined. The result lies in 0 to n - 1, and
    // every call moves the sequence on, so an added or dropped call changes what is built after
    // it.
    int Below(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }
};

bool OnBoard(const Board& b, int c, int r) { return c >= 0 && c < b.columns && r >= 0 && r < b.rows; }
// Cells lie row by row, and the index is not checked here: on a board of 6 columns, column 2 of
// row 1 is cell 8. A column past the end would reach into the next row, so callers make sure of
// OnBoard first.
int& Cell(Board& b, int c, int r) { return b.cells[static_cast<std::size_t>(r * b.columns + c)]; }

// The cells a placement would turn, without changing the board.
int Captured(const Board& b, int symbol, int column, int row, std::vector<int>* turned) {
    int count = 0;
    for (const auto& d : kDirections) {
        std::vector<int> run;
        int c = column + d[0], r = row + d[1];
        // The walk collects occupied cells, targets included, and the run counts once it meets the
        // placed symbol. An empty cell or the board's edge drops it. In a row of -1 0 3 2, a 2
        // placed in the first cell turns the 0 and the 3 and gives 2.
        while (OnBoard(b, c, r)) {
            const int v = b.At(c, r);
            if (v < 0) break;
            if (v == symbol) {
                count += static_cast<int>(run.size());
                // turned may be null when the count is enough. The runs are appended, and no cell
                // appears twice, since the eight directions share no cell.
                if (turned) turned->insert(turned->end(), run.begin(), run.end());
                break;
            }
            run.push_back(r * b.columns + c);
            c += d[0];
            r += d[1];
        }
    }
    return count;
}

int Targets(const Board& b) { return static_cast<int>(std::count(b.cells.begin(), b.cells.end(), 0)); }

// A target in a corner has no neighbour on two sides in every direction it
// could be closed off in, so no placement ever captures it.
bool TargetInCorner(const Board& b) {
    const int last = b.columns - 1, bottom = b.rows - 1;
    return b.At(0, 0) == 0 || b.At(last, 0) == 0 || b.At(0, bottom) == 0 || b.At(last, bottom) == 0;
}

// Depth-first search over the placements, the ones that turn most targets
// first; a bound on the nodes keeps it quick.
bool Search(Board& b, Items& items, std::vector<Move>& moves, int& budget) {
    // Completion is tested before the budget, so a last move that finishes the board counts even
    // with nothing left to spend. On success b, items and moves stay as the winning line left
    // them.
    if (IsComplete(b)) return true;
    // The budget is one counter for the whole tree. Once it goes below 0 each level undoes its
    // move and returns false, so false means either no way or none found in time.
    if (--budget < 0) return false;
    struct Candidate {
        Move move;
        int targets;
        int turned;
    };
    std::vector<Candidate> candidates;
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.columns; ++c) {
            if (b.At(c, r) >= 0) continue;
            for (int s = 1; s < kItemKinds; ++s) {
                if (items[static_cast<std::size_t>(s)] <= 0) continue;
                std::vector<int> turned;
                // A placement that turns nothing is refused by Place too. Leaving it out here is
                // why the result of Place further down needs no test.
                if (Captured(b, s, c, r, &turned) == 0) continue;
                int targets = 0;
                for (const int i : turned) targets += b.cells[static_cast<std::size_t>(i)] == 0;
                candidates.push_back({{s, c, r}, targets, static_cast<int>(turned.size())});
            }
        }
    // The sort is stable: equal candidates stay in order of row, column and symbol. With an
    // unstable one, ties could fall differently between libraries, and with them the boards
    // accepted and the items counted.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return x.targets != y.targets ? x.targets > y.targets : x.turned > y.turned;
    });
    for (const Candidate& cand : candidates) {
        // The whole grid is copied because the turned cells lose their old symbols and a move
        // cannot be worked back from the result.
        const std::vector<int> saved = b.cells;
        Place(b, cand.move.symbol, cand.move.column, cand.move.row);
        --items[static_cast<std::size_t>(cand.move.symbol)];
        moves.push_back(cand.move);
        if (Search(b, items, moves, budget)) return true;
        moves.pop_back();
        ++items[static_cast<std::size_t>(cand.move.symbol)];
        b.cells = saved;
        // This test comes after the undo, so the caller gets its board, items and moves back even
        // when the search breaks off.
        if (budget < 0) return false;
    }
    return false;
}

// Board n: it grows and offers more item kinds as the campaign goes on. A
// number of runs of targets (sometimes with another item among them) lie
// each between an item on one side and an empty cell on the other; items
// lie scattered around them.
Board BuildOne(int n, unsigned seed) {
    Board b;
    // The size grows in steps by whole division: board 0 is 6 by 5, board 13 is 8 by 6.
    b.columns = 6 + n / 6;
    b.rows = 5 + n / 7;
    b.originX = static_cast<float>(kBoardCentreX - b.columns * kCellSize / 2);
    b.originY = static_cast<float>(kBoardCentreY - b.rows * kCellSize / 2);
    b.titleText = kFirstTitleText + n % kTitleTexts;
    b.number = n + 1;
    b.rewardKind = RewardKind(n);
    b.rewardTemplate = RewardTemplate(n);
    b.rewardPicture = RewardPicture(n);
    b.cells.assign(static_cast<std::size_t>(b.columns * b.rows), -1);
    // Boards 0 to 4 use item kinds 1 to 3, and one more kind joins every five boards until the cap
    // of 9, the highest item, is reached at board 30.
    const int kinds = std::min(9, 3 + n / 5);
    Rng rng{seed * 2654435761u + static_cast<unsigned>(n) * 40503u + 17u};
    std::vector<bool> reserved(b.cells.size(), false);
    const int groups = 2 + n / 4;
    int placed = 0;
    // The 200 attempts bound the loop when the board is too crowded for more groups; it then goes
    // on with those it has.
    for (int attempt = 0; attempt < 200 && placed < groups; ++attempt) {
        const auto& d = kDirections[rng.Below(n < 6 ? 4 : 8)];
        const int length = 1 + rng.Below(n < 10 ? 2 : 3);
        const int c0 = rng.Below(b.columns), r0 = rng.Below(b.rows);
        // Cells: empty end, the run, the closing item.
        bool free = true;
        // The whole stretch is tested before any of it is written. A run of length 2 takes four
        // cells: k 0 is empty, 1 and 2 are the run and 3 is the closing item.
        for (int k = 0; k <= length + 1 && free; ++k) {
            const int c = c0 + k * d[0], r = r0 + k * d[1];
            free = OnBoard(b, c, r) && !reserved[static_cast<std::size_t>(r * b.columns + c)];
        }
        if (!free) continue;
        const int symbol = 1 + rng.Below(kinds);
        for (int k = 0; k <= length + 1; ++k) {
            const int c = c0 + k * d[0], r = r0 + k * d[1];
            reserved[static_cast<std::size_t>(r * b.columns + c)] = true;
            int v = -1;
            if (k == length + 1) v = symbol;
            else if (k > 0) v = (length > 1 && k == 2 && rng.Below(3) == 0) ? 1 + rng.Below(kinds) : 0;
            // A random item equal to the closing one would end the capture early, so it becomes a
            // target: with symbol 3, the stretch -1 0 3 3 is changed to -1 0 0 3. The cell at k 1
            // is a target in each group.
            if (v == symbol && k <= length) v = 0;
            Cell(b, c, r) = v;
        }
        ++placed;
    }
    // Scattered items on a fifth of the free cells.
    for (std::size_t i = 0; i < b.cells.size(); ++i)
        if (!reserved[i] && rng.Below(5) == 0) b.cells[i] = 1 + rng.Below(kinds);
    return b;
}

// Index 0, the target, has no supply. The same stock is used to accept a board and later to count
// what it needs.
const Items kPlenty = {0, 20, 20, 20, 20, 20, 20, 20, 20, 20};

std::vector<Board> BuildAll() {
    std::vector<Board> all;
    for (int n = 0; n < kBoardCount; ++n) {
        // The first seed whose board has targets and can be completed.
        for (unsigned seed = 1;; ++seed) {
            Board b = BuildOne(n, seed);
            std::vector<Move> moves;
            // The cheap tests stand before Solve, which costs far more. Seeds are tried from 1
            // upwards and each gives a fixed board, so board n comes out the same on every run.
            if (Targets(b) > 0 && !TargetInCorner(b) && Solve(b, kPlenty, moves)) {
                all.push_back(std::move(b));
                break;
            }
        }
    }
    return all;
}

// Nothing inside is escaped, so s must not hold a quotation mark; backslashes in the game's paths
// go out as they are.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

bool Exists(const std::string& root, const std::string& gamePath) {
    return std::filesystem::is_regular_file(std::filesystem::path(root) / DiskPath(gamePath));
}

// --- Pictures ----------------------------------------------------------------

// The symbols' colours and shapes: every item differs from the others in both.
const Colour kItemColours[kItemKinds] = {
    {0.95, 0.78, 0.15, 1.0},  // 0 target: gold
    {0.90, 0.20, 0.20, 1.0},  // 1 red circle
    {0.20, 0.45, 0.90, 1.0},  // 2 blue square
    {0.20, 0.70, 0.30, 1.0},  // 3 green triangle
    {0.65, 0.30, 0.85, 1.0},  // 4 purple diamond
    {0.95, 0.45, 0.70, 1.0},  // 5 pink heart
    {0.98, 0.60, 0.10, 1.0},  // 6 orange star
    {0.10, 0.70, 0.75, 1.0},  // 7 teal hexagon
    {0.45, 0.30, 0.15, 1.0},  // 8 brown cross
    {0.25, 0.25, 0.35, 1.0},  // 9 slate moon
};

void StarPath(draw::Drawing& d, double cx, double cy, double outer, double inner, int points) {
    std::vector<Point> p;
    // The corners alternate between outer and inner, beginning with an outer one straight up, as y
    // points down. Five points make ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    d.Polygon(p);
}

}  // namespace

void PaintItem(draw::Drawing& d, int n) {
    const double s = kCellSize, c = s / 2;
    // n indexes the table unchecked and must lie in 0 to 9.
    const Colour col = kItemColours[n];
    // A soft round token under every symbol, so that items stand out on the cells.
    d.Ellipse(c, c, c - 3, c - 3);
    d.Fill(Colour{1.0, 1.0, 1.0, 0.85});
    d.Ellipse(c, c, c - 3, c - 3);
    d.Stroke(Shade(col, 0.7), draw::Pen{2.0});
    d.NewPath();
    switch (n) {
        case 0:  // the target: a gold star with a question mark's dot
            StarPath(d, c, c, 17, 8, 5);
            break;
        case 1: d.Ellipse(c, c, 13, 13); break;
        case 2: d.Rectangle(c - 12, c - 12, 24, 24); break;
        case 3: d.Polygon(std::vector<Point>{{c, c - 14}, {c + 14, c + 11}, {c - 14, c + 11}}); break;
        case 4: Diamond(d, c, c, 15); break;
        case 5:
            d.MoveTo(c, c + 13);
            d.CurveTo(c - 20, c - 2, c - 8, c - 18, c, c - 6);
            d.CurveTo(c + 8, c - 18, c + 20, c - 2, c, c + 13);
            d.ClosePath();
            break;
        case 6: StarPath(d, c, c, 15, 7, 6); break;
        case 7: {
            std::vector<Point> p;
            for (int i = 0; i < 6; ++i) p.push_back({c + 14 * std::cos(i * M_PI / 3), c + 14 * std::sin(i * M_PI / 3)});
            d.Polygon(p);
            break;
        }
        case 8:
            d.Rectangle(c - 5, c - 14, 10, 28);
            d.Rectangle(c - 14, c - 5, 28, 10);
            break;
        default:
            d.Arc(c, c, 14, 0, 2 * M_PI);
            d.ClosePath();
            d.ArcNegative(c + 7, c - 4, 11, 0, 2 * M_PI);
            d.ClosePath();
            break;
    }
    if (n == 9) {
        // The moon: a disc with a bite taken out (even-odd by the two arcs' directions).
        d.Fill(col);
    } else {
        d.FillPreserve(col);
        d.Stroke(Shade(col, 0.55), draw::Pen{1.5});
    }
    if (n == 0) {
        d.Ellipse(c, c, 3, 3);
        d.Fill(Colour{0.55, 0.35, 0.05, 1.0});
    }
}

void PaintCell(draw::Drawing& d) {
    d.Rectangle(1, 1, kCellSize - 2, kCellSize - 2);
    d.FillPreserve(draw::Gradient::Linear(0, 0, kCellSize, kCellSize)
                       .AddStop(0.0, Colour{0.93, 0.88, 0.80, 1.0})
                       .AddStop(1.0, Colour{0.80, 0.72, 0.62, 1.0}));
    d.Stroke(Colour{0.55, 0.45, 0.35, 1.0}, draw::Pen{1.0});
}

namespace {

constexpr int kRewardSize = 100;

void PaintReward(draw::Drawing& d, int n) {
    d.RoundedRectangle(2, 2, kRewardSize - 4, kRewardSize - 4, 12);
    d.FillPreserve(Colour{1.0, 0.97, 0.88, 1.0});
    d.Stroke(Colour{0.80, 0.62, 0.20, 1.0}, draw::Pen{3.0});
    draw::Drawing garment(kGarmentWidth, kGarmentHeight);
    PaintGarment(garment, RewardKind(n), false, RewardDesign(n));
    d.Save();
    // At twice its size the garment is 2 * kGarmentWidth wide, so half of that, a whole
    // kGarmentWidth, is taken from the middle at 50 to centre it; the height works the same way.
    // The move stands before the scale so that it is not doubled itself.
    d.Translate(kRewardSize / 2.0 - kGarmentWidth, kRewardSize / 2.0 - kGarmentHeight);
    d.Scale(2.0, 2.0);
    d.Composite(garment, 0, 0);
    d.Restore();
}

RgbaImage Picture(int w, int h, const std::function<void(draw::Drawing&)>& paint) {
    draw::Drawing d(w, h);
    paint(d);
    return ToRgbaImage(d);
}

}  // namespace

std::string BoardFile(int n) { return "Template\\Othello" + std::to_string(n) + ".tpl"; }
std::string ItemPicture(int n) { return "Resource\\item" + std::to_string(n) + ".pic"; }
int RewardKind(int n) { return n % 9; }
// Kind and design together are unique for a board: board 13 gives kind 4 and design 2, hence
// "Template\Cloth4v2.obj".
int RewardDesign(int n) { return n / 9 + 1; }
std::string RewardTemplate(int n) {
    return "Template\\Cloth" + std::to_string(RewardKind(n)) + "v" + std::to_string(RewardDesign(n)) + ".obj";
}
std::string RewardSprite(int n) {
    return "Resource\\Cloth" + std::to_string(RewardKind(n)) + "v" + std::to_string(RewardDesign(n)) + ".spt";
}
std::string RewardIconSprite(int n) {
    return "Resource\\ClothIcon" + std::to_string(RewardKind(n)) + "v" + std::to_string(RewardDesign(n)) + ".spt";
}
std::string RewardPicture(int n) { return "Resource\\Reward" + std::to_string(n) + ".pic"; }

const std::vector<Board>& Boards() {
    // The boards are built on the first call, with all the searching that takes, and kept until
    // the program ends; later calls return the same vector.
    static const std::vector<Board> all = BuildAll();
    return all;
}

Items ItemsNeeded(int n) {
    std::vector<Move> moves;
    Items need{};
    if (n < 0 || n >= static_cast<int>(Boards().size())) return need;
    // Solve runs with the stock the board was accepted with and finds the same line, so it
    // succeeds. The counts are those of the first line found, which need not be the shortest.
    Solve(Boards()[static_cast<std::size_t>(n)], kPlenty, moves);
    for (const Move& m : moves) ++need[static_cast<std::size_t>(m.symbol)];
    return need;
}

std::string BoardText(const Board& b) {
    std::string t = "/ columns, rows, origin, title text, number, reward kind, template and picture, cell picture /\n";
    std::ostringstream head;
    // The order must match the order in which ParseBoard takes its tokens. Origins set by BuildOne
    // are whole numbers, so the stream's default precision does not round them.
    head << b.columns << " " << b.rows << " " << b.originX << " " << b.originY << " " << b.titleText << " "
         << b.number << " " << b.rewardKind << "\n"
         << Q(b.rewardTemplate) << "\n"
         << Q(b.rewardPicture) << "\n"
         << Q(b.cellPicture) << "\n";
    t += head.str();
    t += "/ cells, row by row: -1 empty, 0 target, 1 to 9 items /\n";
    for (int r = 0; r < b.rows; ++r) {
        for (int c = 0; c < b.columns; ++c) t += (c ? " " : "") + std::to_string(b.At(c, r));
        t += "\n";
    }
    return t;
}

bool ParseBoard(const std::string& text, Board& b, std::string& problem) {
    // b is filled while reading, so after a false return it holds a half-read board that should
    // not be used; problem then says why.
    const std::vector<std::string> t = GameTokens(text);
    std::size_t at = 0;
    const auto next = [&](std::string& out) {
        if (at >= t.size()) return false;
        out = t[at++];
        return true;
    };
    const auto nextInt = [&](int& v) {
        std::string s;
        return next(s) && ReadWholeInt(s, v);
    };
    const auto nextFloat = [&](float& v) {
        std::string s;
        if (!next(s)) return false;
        std::istringstream in(s);
        // After the number the stream must be at its end: 12.5 passes and 12px is refused.
        return static_cast<bool>(in >> v) && in.peek() == std::char_traits<char>::eof();
    };
    if (!nextInt(b.columns) || !nextInt(b.rows) || !nextFloat(b.originX) || !nextFloat(b.originY) ||
        !nextInt(b.titleText) || !nextInt(b.number) || !nextInt(b.rewardKind) || !next(b.rewardTemplate) ||
        !next(b.rewardPicture) || !next(b.cellPicture)) {
        problem = "its head is short or not numbers where numbers belong";
        return false;
    }
    if (b.columns < 1 || b.columns > 64 || b.rows < 1 || b.rows > 64) {
        problem = "its size lies outside 1 to 64 columns and rows";
        return false;
    }
    if (b.rewardKind < 0 || b.rewardKind > 8) {
        problem = "its reward kind " + std::to_string(b.rewardKind) + " lies outside 0 to 8";
        return false;
    }
    if (b.rewardTemplate.empty() || b.rewardTemplate.size() >= 512) {
        problem = "its reward template path is empty or 512 characters or longer";
        return false;
    }
    b.cells.assign(static_cast<std::size_t>(b.columns * b.rows), -1);
    for (int& cell : b.cells) {
        if (!nextInt(cell)) {
            problem = "it holds fewer cells than columns times rows";
            return false;
        }
        if (cell > 9) {
            problem = "a cell holds symbol " + std::to_string(cell) + ", above 9";
            return false;
        }
        // Numbers below -1 count as empty too: -7 becomes -1.
        cell = std::max(cell, -1);
    }
    if (at != t.size()) {
        problem = "it holds more tokens than its cells";
        return false;
    }
    if (Targets(b) == 0) {
        problem = "it has no target cell";
        return false;
    }
    return true;
}

bool Place(Board& b, int symbol, int column, int row) {
    // Both refusals, this one and the one for a placement that turns nothing, come before the
    // board is touched, so false leaves it unchanged.
    if (!OnBoard(b, column, row) || b.At(column, row) >= 0) return false;
    std::vector<int> turned;
    if (Captured(b, symbol, column, row, &turned) == 0) return false;
    for (const int i : turned) b.cells[static_cast<std::size_t>(i)] = symbol;
    Cell(b, column, row) = symbol;
    return true;
}

bool IsComplete(const Board& b) { return Targets(b) == 0; }

// Up to 4 wins give 2, 5 to 20 give 4, and 21 or more give 6.
int BonusKinds(int boardsWon) { return boardsWon < 5 ? 2 : boardsWon <= 20 ? 4 : 6; }

bool Solve(const Board& board, const Items& items, std::vector<Move>& moves) {
    Board b = board;
    Items left = items;
    moves.clear();
    // With 20000 positions as the limit, false can also mean that the search ran out before
    // finding a way; moves is then empty.
    int budget = 20000;
    return Search(b, left, moves, budget);
}

bool WriteBoardFiles(const std::string& root) {
    bool ok = true;
    for (int n = 0; n < static_cast<int>(Boards().size()); ++n) {
        const std::string text = BoardText(Boards()[static_cast<std::size_t>(n)]);
        // The write stands before && ok, so one failure does not keep the remaining files from
        // being written.
        ok = WriteContentFile(root, DiskPath(BoardFile(n)), Bytes(text.begin(), text.end())) && ok;
        ok = WritePicture(root, RewardPicture(n),
                          Picture(kRewardSize, kRewardSize, [n](draw::Drawing& d) { PaintReward(d, n); })) && ok;
    }
    for (int s = 0; s < kItemKinds; ++s)
        ok = WritePicture(root, ItemPicture(s), Picture(kCellSize, kCellSize, [s](draw::Drawing& d) { PaintItem(d, s); })) &&
             ok;
    ok = WritePicture(root, kCellPicture, Picture(kCellSize, kCellSize, PaintCell)) && ok;
    return ok;
}

std::vector<std::string> CheckBoards(const std::string& root, const std::vector<Items>& budgets) {
    std::vector<std::string> problems;
    std::array<bool, kItemKinds> ever{};
    // The files are read back from root and not taken from Boards(), so what is checked is what
    // lies on disk. The number of budgets decides how many boards are looked at.
    for (int n = 0; n < static_cast<int>(budgets.size()); ++n) {
        const std::string name = BoardFile(n);
        std::ifstream in(std::filesystem::path(root) / DiskPath(name), std::ios::binary);
        if (!in) {
            problems.push_back(name + " is missing");
            continue;
        }
        Board b;
        std::string problem;
        if (!ParseBoard(std::string(std::istreambuf_iterator<char>(in), {}), b, problem)) {
            problems.push_back(name + ": " + problem);
            continue;
        }
        for (const std::string& file : {b.rewardTemplate, b.rewardPicture, b.cellPicture})
            if (!Exists(root, file)) problems.push_back(name + " names " + file + ", which is missing");
        for (const int cell : b.cells)
            if (cell >= 0 && !Exists(root, ItemPicture(cell)))
                problems.push_back(name + " needs " + ItemPicture(cell) + ", which is missing");
        if (TargetInCorner(b)) problems.push_back(name + " has a target in a corner, where nothing can capture it");
        // The board must not run off the screen or under the item column.
        if (b.originX < 200 || b.originY < 140 || b.originX + b.columns * kCellSize > 1010 ||
            b.originY + b.rows * kCellSize > 700)
            problems.push_back(name + " does not fit between the item column, the titles and the buttons");
        // The kinds a player can own by this board: the bonus items' kinds
        // (1 to the bonus kinds less one, by the boards won) and every kind a
        // level file has given so far; the counts are the gifts since the
        // board before.
        const Items& given = budgets[static_cast<std::size_t>(n)];
        for (std::size_t s = 0; s < ever.size(); ++s) ever[s] = ever[s] || given[s] > 0;
        Items items{};
        for (int s = 1; s < kItemKinds; ++s)
            if (s < BonusKinds(n) || ever[static_cast<std::size_t>(s)]) items[static_cast<std::size_t>(s)] = given[static_cast<std::size_t>(s)];
        std::vector<Move> moves;
        // Unlike the build, which allows 20 of each kind, this tries the board with the counts in
        // budgets. A search that reaches its own limit is reported as well.
        if (!Solve(b, items, moves)) {
            std::string counts;
            for (int s = 1; s < kItemKinds; ++s) counts += " " + std::to_string(items[static_cast<std::size_t>(s)]);
            problems.push_back(name + " cannot be completed with the items the campaign gives before it:" + counts);
        }
    }
    return problems;
}

}  // namespace contentgen::boards
