// The first day's tutorial file and its checks.
#include "tools/contentgen/Tutorial.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/contentgen/ContentWriter.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/ShopContent.h"
#include "tools/contentgen/TokenText.h"

namespace contentgen::tutorial {
namespace {

// Where the first day's things stand (its layout): the rail at the back
// wall, the fitting room and the cash desk on the right, the door below.
constexpr float kDeskX = 830.0f, kDeskY = 560.0f;
constexpr float kDoorX = 512.0f, kDoorY = 730.0f;

// A panel with a text; the pointer aims at the place of the event that
// ended the page before (target -1) or at a fixed point.
Step Panel(int text, float x, float y, float targetX, float targetY) {
    Step s;
    s.text = kFirstText + text;
    s.x = x;
    s.y = y;
    s.targetX = targetX;
    s.targetY = targetY;
    return s;
}

// The box of the first day's rail, a little larger than its picture.
struct RailBox {
    int left, top, right, bottom;
};
RailBox FirstDayRail() {
    const shop::Content& c = shop::ShopContent();
    for (const shop::Layout& l : c.layouts) {
        if (l.path != shop::kFirstDayLayout) continue;
        for (const shop::Placed& p : l.placed) {
            const shop::Template* t = c.FindTemplate(p.path);
            const shop::Sprite* s = t ? c.FindSprite(t->sprite) : nullptr;
            if (!t || !s || t->type != shop::kRack) continue;
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            return {x - s->frameWidth / 2 - 4, y - s->frameHeight - 4, x + s->frameWidth / 2 + 4, y + 4};
        }
    }
    return {60, 185, 180, 305};
}

std::vector<Page> Build() {
    std::vector<Page> pages;
    // 0: a welcome while the first customer comes in and chooses.
    pages.push_back({kChosen, {Panel(0, 350, 420, kDoorX, kDoorY)}});
    // 1: the customer has chosen: her balloon shows what she wants; the
    // panel points at the rail, and the clicks are kept to it until a
    // garment is taken.
    {
        const RailBox rail = FirstDayRail();
        Page p{kTaken, {Panel(1, 210, 130, static_cast<float>(rail.left + rail.right) / 2.0f,
                              static_cast<float>(rail.top + 40))}};
        p.steps[0].left = rail.left;
        p.steps[0].top = rail.top;
        p.steps[0].right = rail.right;
        p.steps[0].bottom = rail.bottom;
        pages.push_back(p);
    }
    // 2: a garment in hand: take it to the customer.
    pages.push_back({kHandedAll, {Panel(2, 30, 40, -1, 0)}});
    // 3: she has all she wanted and goes to the fitting room.
    pages.push_back({kInRoom, {Panel(3, 30, -170, -1, 0)}});
    // 4: while she tries it on: to the cash desk, and wait there.
    pages.push_back({kPaid, {Panel(4, 420, 330, kDeskX, kDeskY)}});
    // 5: paid; the last page stays until the next customer has chosen.
    pages.push_back({kChosen, {Panel(5, 352, 300, 0, 0)}});
    return pages;
}

std::string Num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = Build();
    return pages;
}

std::string TutorialText(const std::vector<Page>& pages) {
    std::string t = "/ pages; each: the event that ends it, its panels; each panel: text, width, x, y, target x, "
                    "target y, click rectangle left, top, right, bottom, filter, pause /\n";
    t += std::to_string(pages.size()) + "\n";
    for (const Page& p : pages) {
        t += std::to_string(p.event) + " " + std::to_string(p.steps.size()) + "\n";
        for (const Step& s : p.steps)
            t += "  " + std::to_string(s.text) + " " + std::to_string(s.width) + " " + Num(s.x) + " " + Num(s.y) + " " +
                 Num(s.targetX) + " " + Num(s.targetY) + " " + std::to_string(s.left) + " " + std::to_string(s.top) +
                 " " + std::to_string(s.right) + " " + std::to_string(s.bottom) + " " + std::to_string(s.filter) + " " +
                 std::to_string(s.pause) + "\n";
    }
    return t;
}

bool ParseTutorial(const std::string& text, std::vector<Page>& pages, std::string& problem) {
    const std::vector<std::string> t = GameTokens(text);
    std::size_t at = 0;
    const auto nextInt = [&](int& v) { return at < t.size() && ReadWholeInt(t[at++], v); };
    const auto nextFloat = [&](float& v) {
        if (at >= t.size()) return false;
        std::istringstream in(t[at++]);
        return static_cast<bool>(in >> v) && in.peek() == std::char_traits<char>::eof();
    };
    pages.clear();
    int count = 0;
    if (!nextInt(count) || count < 0) {
        problem = "its page count is missing";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        Page p;
        int steps = 0;
        if (!nextInt(p.event) || !nextInt(steps) || steps < 0) {
            problem = "page " + std::to_string(i) + " lacks its event or its panel count";
            return false;
        }
        for (int k = 0; k < steps; ++k) {
            Step s;
            if (!nextInt(s.text) || !nextInt(s.width) || !nextFloat(s.x) || !nextFloat(s.y) || !nextFloat(s.targetX) ||
                !nextFloat(s.targetY) || !nextInt(s.left) || !nextInt(s.top) || !nextInt(s.right) ||
                !nextInt(s.bottom) || !nextInt(s.filter) || !nextInt(s.pause)) {
                problem = "panel " + std::to_string(k) + " of page " + std::to_string(i) + " is short";
                return false;
            }
            p.steps.push_back(s);
        }
        pages.push_back(p);
    }
    if (at != t.size()) {
        problem = "it holds tokens after its last page";
        return false;
    }
    return true;
}

bool WriteTutorialFiles(const std::string& root) {
    const std::string text = TutorialText(Pages());
    return WriteContentFile(root, DiskPath(kTutorialFile), Bytes(text.begin(), text.end()));
}

std::vector<std::string> CheckTutorial(const std::string& root, const std::vector<int>& textIds) {
    std::vector<std::string> problems;
    const std::string name = kTutorialFile;
    std::ifstream in(std::filesystem::path(root) / DiskPath(name), std::ios::binary);
    if (!in) return {name + " is missing"};
    std::vector<Page> pages;
    std::string problem;
    if (!ParseTutorial(std::string(std::istreambuf_iterator<char>(in), {}), pages, problem))
        return {name + ": " + problem};
    if (pages.empty()) problems.push_back(name + " has no page");
    // The first page tells how to skip the tutorial: Escape (the pause
    // control, which closes a running tutorial), in every language.
    if (!pages.empty()) {
        bool told = false;
        for (const Step& s : pages.front().steps)
            for (const LanguageText& t : LanguageTexts())
                if (t.id == s.text && std::string(t.english).find("Escape") != std::string::npos &&
                    std::string(t.danish).find("Escape") != std::string::npos)
                    told = true;
        if (!told) problems.push_back(name + ": its first page must say, in both languages, that Escape skips it");
    }
    // The message that ends a page stays at the front of the queue, so a
    // page awaiting the same event as the page before would end at once.
    for (std::size_t i = 1; i < pages.size(); ++i)
        if (pages[i].event >= 0 && pages[i].event == pages[i - 1].event)
            problems.push_back(name + " page " + std::to_string(i) + " awaits the event of the page before, so it would end at once");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        const std::string page = name + " page " + std::to_string(i);
        if (p.event < kNone || p.event > kPaid) problems.push_back(page + " waits for event " + std::to_string(p.event) + ", which nothing posts");
        if (p.steps.empty() || p.steps.size() > 5) problems.push_back(page + " must have one to five panels");
        for (const Step& s : p.steps) {
            if (s.pause) problems.push_back(page + " pauses the game, so it would never end");
            if (s.text >= 0 && std::find(textIds.begin(), textIds.end(), s.text) == textIds.end())
                problems.push_back(page + " names text " + std::to_string(s.text) + ", which is missing");
            if (s.text >= 0 && s.targetX >= 0 && (s.x < 0 || s.y < 0 || s.x + s.width > 1024 || s.y + 150 > 768))
                problems.push_back(page + " places a panel off the screen");
            if (s.text >= 0 && s.width < 2 * kPanelMargin + 100) problems.push_back(page + " has a panel too narrow for text");
            if (s.left > 0 && (s.right <= s.left || s.bottom <= s.top))
                problems.push_back(page + " restricts the clicks to an empty rectangle");
            if (i + 1 == pages.size() && s.left >= 0)
                problems.push_back(page + " is the last page and would keep its click restriction after the tutorial");
        }
    }
    return problems;
}

}  // namespace contentgen::tutorial
