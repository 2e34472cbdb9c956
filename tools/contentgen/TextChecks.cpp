// Checks of the language texts against the menus' rules and the fonts'
// metrics.
#include "tools/contentgen/TextChecks.h"

#include <algorithm>
#include <map>

#include "platform/system/Format.h"
#include "platform/system/Text.h"
#include "tools/contentgen/LanguageFiles.h"
#include "tools/contentgen/MenuLayout.h"

namespace contentgen {
namespace {

using namespace layout;

// The places of the between-days screens' controls.
constexpr int kUpgradeTextX = 300;    // the fixture text on the upgrade bar
constexpr int kUpgradeMoneyX = 360;   // the money on the bar
constexpr int kUpgradeFinishX = 850;  // the Finish button
constexpr int kNotePadWidth = 500;    // the fixture dialog and the note page
constexpr int kBoardTitleX = 700;     // the board's title, its number, its reward
constexpr int kBoardNumberX = 710;
constexpr int kBoardRewardX = 890;
constexpr int kTutorialTextWidth = 320 - 2 * 35;  // a tutorial panel less its margins
constexpr int kNotePictureTop = 280 - 170 / 2;    // a note's picture, centred on y 280

// The numbers the menus, the profile pages, the options page and the credits
// read (the credits and splash lists are checked by their own rules).
constexpr int kRequired[] = {1, 2, 3, 6, 7, 8, 9, 10, 12, 13, 14, 23, 24, 25, 26, 30, 31, 32,
                             33, 34, 35, 36, 37, 38, 60, 61, 63, 64, 65, kDeleteConfirmText,
                             // The level's screens: HUD, pause dialog, result page, map, high scores.
                             29, 39, 72, 73, 74, 75, 80, 81, 82, 83, 100, 101, 102, 103, 104, 105, 106,
                             107, 108, 109, 110, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
                             132, 133, 134,
                             // The upgrade mode, the mini-game, its help, the tutorial, the notes.
                             4, 5, 17, 136, 137, 138, 139, 142, 144, 145, 146, 147, 148, 149, 152, 153, 154,
                             156, 157, 158, 650, 651, 652, 653, 654};

// The ranges of numbered texts the content names: fixture upgrades, the
// tutorial's panels, the fairy's notes and the boards' titles.
constexpr int kRequiredRanges[][2] = {{430, 453}, {660, 665}, {670, 675}, {700, 709}};

// The texts the game formats with one text ("%s").
constexpr int kTextFormats[] = {137, 142, 152};

// The texts the game formats with one integer: each holds exactly one
// integer conversion ("%d"), any other '%' doubled.
constexpr int kIntegerFormats[] = {124, 125, 128, 129, 130, 144, 145, 153};

// The number of integer conversions in a format, or -1 when it holds any
// other conversion or a lone '%'.
int IntegerConversions(const std::u16string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == u'd') {
            ++count;
            ++i;
        } else {
            return -1;
        }
    }
    return count;
}

// The lines a text takes when wrapped at word gaps to a width; a word wider
// than the width counts as one line of its own.
int WrappedLines(const FontSet& fonts, FontKind kind, bool danish, const std::u16string& text, int width) {
    int lines = 0;
    std::u16string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(u' ', at);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string word = text.substr(at, end - at);
        const std::u16string longer = line.empty() ? word : line + u" " + word;
        if (!line.empty() && fonts.TextWidth(kind, danish, longer) > width) {
            ++lines;
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    return lines + (line.empty() ? 0 : 1);
}

// The room a label has from its left edge x: its own width, the page's right
// edge, and the next control on its line, whichever comes first.
int Room(int x, int labelWidth, int rightLimit) { return std::min(labelWidth, rightLimit - x); }

std::string Name(int id, bool danish) {
    return std::string(danish ? "Danish" : "English") + " text " + std::to_string(id);
}

}  // namespace

std::vector<TextFit> MenuTextFits() {
    const FontKind N = FontKind::Normal;
    const FontKind B = FontKind::Big;
    const int bigCaption = kBigButtonWidth - 2 * kBigButtonPadding;
    const int caption = kButtonWidth - 2 * kButtonPadding;
    const int optionsRight = kOptionsWidth - kPageMargin;
    const int checkCaption = kCheckSize + kCheckCaptionGap;
    return {
        // The main menu: big buttons, the line under the welcome and the two links.
        {60, B, bigCaption}, {65, B, bigCaption}, {61, B, bigCaption}, {63, B, bigCaption}, {64, B, bigCaption},
        {35, N, Room(30, 450, kScreenWidth)}, {36, B, 260 - 65 - kPageMargin}, {37, B, Room(260, 400, kScreenWidth)},
        // The options page.
        {26, B, Room(160, 500, optionsRight)}, {7, N, Room(40, 200, 250 - kCheckCaptionGap)},
        {12, N, 445 - 315 - kCheckCaptionGap}, {13, N, 445 - 315 - kCheckCaptionGap},
        {6, N, Room(40, 300, 220 - kCheckCaptionGap)}, {10, N, 350 - (220 + checkCaption) - kCheckCaptionGap},
        {9, N, optionsRight - (350 + checkCaption)}, {8, N, 305 - (75 + checkCaption) - kCheckCaptionGap},
        {25, N, optionsRight - (305 + checkCaption)}, {23, N, Room(40, 200, optionsRight)},
        {24, N, Room(40, 200, optionsRight)}, {14, N, Room(30, 420, optionsRight)},
        // Dialog buttons, in the normal font on every page.
        {2, N, caption}, {3, N, caption}, {32, N, caption}, {33, N, caption},
        // The profile pages: the title on both, the prompt, the confirmation
        // (one line) and the default name in the list.
        {30, B, Room(105, 420, kProfileSelectWidth - kPageMargin)}, {30, B, Room(150, 420, kNewProfileWidth - kPageMargin)},
        {31, N, Room(50, 420, kNewProfileWidth - kPageMargin)},
        {kDeleteConfirmText, N, Room(35, 420, kProfileSelectWidth - kPageMargin)},
        {38, B, kListBoxWidth - 2 * kListBoxMargin},
        // The HUD: the pause label, 200 wide, up to the goal label at 650.
        {75, B, kLabelWidth},
        // The pause dialog's big buttons.
        {80, B, bigCaption}, {81, B, bigCaption}, {82, B, bigCaption}, {83, B, bigCaption},
        // The level's end banners, centred on the screen.
        {72, B, kScreenWidth - 2 * 20}, {73, B, kScreenWidth - 2 * 20},
        // The result page: captions in the big font, rows in the normal font
        // up to their values, the OK button, the star text.
        {101, B, kLabelWidth}, {102, B, kLabelWidth}, {100, N, caption},
        {103, N, kResultValueX - kResultCaptionX - kPageMargin}, {104, N, kResultValueX - kResultCaptionX - kPageMargin},
        {105, N, kResultValueX - kResultCaptionX - kPageMargin}, {106, N, kResultValueX - kResultCaptionX - kPageMargin},
        {107, N, kResultValueX - kResultCaptionX - kPageMargin}, {108, N, kResultValueX - kResultCaptionX - kPageMargin},
        {109, N, kResultValueX - kResultCaptionX - kPageMargin}, {110, N, kResultValueX - kResultCaptionX - kPageMargin},
        {121, N, kResultGoalX - kResultCaptionX - kPageMargin}, {123, N, kLabelWidth},
        // The mission map's labels: back at 25, start at 885 up to the screen's edge.
        {126, B, kLabelWidth}, {127, B, kScreenWidth - kMapStartX - kPageMargin},
        // The high-score page: close button, heads up to the next column, title.
        {29, N, caption}, {131, N, kScoreLevelX - kScoreNameX - kPageMargin},
        {132, N, kScoreScoreX - kScoreLevelX - kPageMargin}, {133, N, kScorePageWidth - kScoreScoreX - kPageMargin},
        {134, B, Room(kScoreTitleX, kLabelWidth, kScorePageWidth - kPageMargin)},
        // The upgrade mode's bar: the fixture text from 300 up to the Finish
        // button at 850; the dialog's and the mini-game's buttons.
        {136, N, kUpgradeFinishX - kUpgradeTextX - kPageMargin}, {138, N, kUpgradeFinishX - kUpgradeTextX - kPageMargin},
        {4, N, caption}, {5, N, caption}, {17, N, caption}, {139, N, caption}, {146, N, caption},
        {147, N, caption}, {148, N, caption}, {149, N, caption},
        // The mini-game's heading, and the help page's heading on one line.
        {157, B, 440}, {650, N, 500 - kPageMargin},
    };
}

std::vector<std::string> CheckTexts(const FontSet& fonts) {
    std::vector<std::string> problems;
    for (const bool danish : {false, true}) {
        std::map<int, std::u16string> texts;
        for (const LanguageText& t : LanguageTexts()) {
            const std::u16string text = platform::FromUtf8(danish ? t.danish : t.english);
            if (!texts.emplace(t.id, text).second) problems.push_back(Name(t.id, danish) + " is defined twice");
            if (text.find(u'"') != std::u16string::npos) problems.push_back(Name(t.id, danish) + " holds a double quote");
            // The splash texts are file names, never drawn.
            const bool fileName = t.id >= kFirstSplashText && t.id < 60;
            for (const FontKind kind : {FontKind::Normal, FontKind::Big})
                if (!fileName && fonts.TextWidth(kind, danish, text) < 0)
                    problems.push_back(Name(t.id, danish) + " holds a character its fonts cannot draw");
        }
        const auto text = [&](int id) -> const std::u16string* {
            const auto it = texts.find(id);
            return it == texts.end() ? nullptr : &it->second;
        };
        for (const int id : kRequired)
            if (!text(id) || text(id)->empty()) problems.push_back(Name(id, danish) + " is missing or empty");
        for (const auto& range : kRequiredRanges)
            for (int id = range[0]; id <= range[1]; ++id)
                if (!text(id) || text(id)->empty()) problems.push_back(Name(id, danish) + " is missing or empty");

        // The welcome line holds one %s and no other format, and fits with
        // the widest name and with the stand-in for no profile.
        if (const std::u16string* welcome = text(kWelcomeText)) {
            const std::size_t at = welcome->find(u"%s");
            if (at == std::u16string::npos || welcome->find(u'%', at + 2) != std::u16string::npos ||
                welcome->find(u'%') != at)
                problems.push_back(Name(kWelcomeText, danish) + " must hold exactly one %s");
            else
                for (const std::u16string& name : {std::u16string(kNameLength, danish ? u'Æ' : u'W'),
                                                  std::u16string(u"..."), text(38) ? *text(38) : u""}) {
                    std::u16string line = *welcome;
                    line.replace(at, 2, name);
                    if (fonts.TextWidth(FontKind::Big, danish, line) > 400)
                        problems.push_back(Name(kWelcomeText, danish) + " is too wide with a long name");
                }
        }

        // Splash pictures: 50 on, each a file name, up to an empty text before 60.
        int id = kFirstSplashText;
        while (text(id) && !text(id)->empty() && id < 60) ++id;
        if (!text(id) || !text(id)->empty() || id >= 60 || id == kFirstSplashText)
            problems.push_back(std::string(danish ? "Danish" : "English") +
                               " splash pictures must be named from text 50 and end with an empty text before 60");

        // Credits: 850 on, each marked up, ending with '@' before 902.
        id = kFirstCreditLine;
        for (; id < kDeleteConfirmText; ++id) {
            const std::u16string* line = text(id);
            if (!line || line->empty()) {
                problems.push_back(Name(id, danish) + ": the credits end without '@'");
                break;
            }
            if ((*line)[0] == u'@') break;
            if ((*line)[0] != u'#' && (*line)[0] != u'*' && (*line)[0] != u'|')
                problems.push_back(Name(id, danish) + " is no credits line ('#', '*' or '|' first)");
            else if ((*line)[0] != u'|' &&
                     fonts.TextWidth(FontKind::Normal, danish, line->substr(1)) > kScreenWidth - 2 * 20)
                problems.push_back(Name(id, danish) + " is wider than the screen");
        }
        if (id >= kDeleteConfirmText) problems.push_back("the credits reach text 902 without '@'");

        // Formats of one integer, and how wide they grow with the largest
        // numbers a day shows, against their labels' room.
        for (const int format : kIntegerFormats)
            if (const std::u16string* t = text(format); t && IntegerConversions(*t) != 1)
                problems.push_back(Name(format, danish) + " must hold exactly one %d (and '%' only doubled)");
        const auto formatted = [&](int format, int value) {
            return platform::Format(text(format) ? *text(format) : u"", value);
        };
        const struct {
            int id;
            FontKind font;
            int value;
            int width;
        } numbers[] = {
            {128, FontKind::Big, kLargestSum, kHudGoalX - kHudTakingsX - kPageMargin},
            {129, FontKind::Big, kLargestSum, kHudExpertX - kHudGoalX - kPageMargin},
            {130, FontKind::Big, kLargestSum, kScreenWidth - kHudExpertX - kPageMargin},
            {124, FontKind::Normal, kLargestSum, kResultPageWidth - kResultValueX - kPageMargin},
            {125, FontKind::Normal, 100, kResultPageWidth - kResultValueX - kPageMargin},
            {144, FontKind::Normal, kLargestSum, kLabelWidth},
            {145, FontKind::Big, kLargestSum, kUpgradeFinishX - kUpgradeMoneyX - kPageMargin},
            {153, FontKind::Normal, 99, kBoardRewardX - kBoardNumberX - kPageMargin},
        };
        for (const auto& n : numbers)
            if (const int width = fonts.TextWidth(n.font, danish, formatted(n.id, n.value)); width > n.width)
                problems.push_back(Name(n.id, danish) + " with " + std::to_string(n.value) + " is " +
                                   std::to_string(width) + " pixels wide, room for " + std::to_string(n.width));
        // Wrapped texts: the failure text in its 420-pixel label above the
        // OK button, the confirmations in the message box.
        const struct {
            int id;
            int width;
            int lines;
        } wrapped[] = {
            {122, kFailureTextWidth, kFailureTextHeight / std::max(fonts.fonts[0][danish ? 1 : 0].lineHeight, 1)},
            {39, kMessageTextWidth, kMessageTextLines},
            {74, kMessageTextWidth, kMessageTextLines},
        };
        // The texts the screens format with a name: the fixture's on the
        // bar, the upgrade's as the dialog's caption, the board's title.
        for (const int format : kTextFormats)
            if (const std::u16string* t = text(format);
                t && (t->find(u"%s") == std::u16string::npos || t->find(u'%') != t->find(u"%s") ||
                      t->find(u'%', t->find(u"%s") + 2) != std::u16string::npos))
                problems.push_back(Name(format, danish) + " must hold exactly one %s and no other format");
        const auto withName = [&](int format, int nameId) {
            std::u16string line = text(format) ? *text(format) : u"";
            const std::size_t at = line.find(u"%s");
            if (at != std::u16string::npos) line.replace(at, 2, text(nameId) ? *text(nameId) : u"");
            return line;
        };
        std::vector<std::pair<std::u16string, int>> named;
        // The upgradable fixtures' names: the double rail, the fitting room,
        // the rails and their upgrades.
        for (int nameId = 402; nameId < 450; ++nameId)
            if (text(nameId) && (nameId == 402 || nameId == 404 || nameId >= 420)) {
                named.push_back({withName(137, nameId), kUpgradeFinishX - kUpgradeTextX - kPageMargin});
                named.push_back({withName(142, nameId), kNotePadWidth - 2 * 20});
            }
        for (int title = 700; title < 710; ++title)
            named.push_back({withName(152, title), kBoardRewardX - kBoardTitleX - kPageMargin});
        for (const auto& [line, room] : named)
            if (const int width = fonts.TextWidth(FontKind::Normal, danish, line); width > room)
                problems.push_back(std::string(danish ? "Danish" : "English") + " text \"" + platform::ToUtf8(line) +
                                   "\" is " + std::to_string(width) + " pixels wide, room for " + std::to_string(room));

        // Word-wrapped texts of the new screens, each within the lines its
        // label has before the next control below it.
        const int line = std::max(fonts.fonts[0][danish ? 1 : 0].lineHeight, 1);
        struct Wrapped {
            int id;
            int width;
            int lines;
        };
        std::vector<Wrapped> more = {
            {154, kMessageTextWidth, kMessageTextLines}, {156, kMessageTextWidth, kMessageTextLines},
            {158, 440, (140 - 45) / line},
            {651, 310, (180 - 80) / line}, {652, 320, (330 - 200) / line},
            {653, 310, (440 - 340) / line}, {654, 320, (600 - 460) / line},
        };
        for (int t = 450; t <= 453; ++t) more.push_back({t, 400, (380 - 280) / line});
        for (int t = 660; t <= 665; ++t) more.push_back({t, kTutorialTextWidth, 6});
        for (int t = 670; t <= 675; ++t) more.push_back({t, 400, (kNotePictureTop - 50) / line});
        for (const auto& w : more)
            if (const std::u16string* t = text(w.id);
                t && WrappedLines(fonts, FontKind::Normal, danish, *t, w.width) > w.lines)
                problems.push_back(Name(w.id, danish) + " takes more than " + std::to_string(w.lines) +
                                   " lines of " + std::to_string(w.width) + " pixels");

        for (const auto& w : wrapped)
            if (const std::u16string* t = text(w.id);
                t && WrappedLines(fonts, FontKind::Normal, danish, *t, w.width) > w.lines)
                problems.push_back(Name(w.id, danish) + " takes more than " + std::to_string(w.lines) +
                                   " lines of " + std::to_string(w.width) + " pixels");

        for (const TextFit& fit : MenuTextFits()) {
            const std::u16string* t = text(fit.id);
            if (!t) continue;
            const int width = fonts.TextWidth(fit.font, danish, *t);
            if (width > fit.width)
                problems.push_back(Name(fit.id, danish) + " is " + std::to_string(width) + " pixels wide, room for " +
                                   std::to_string(fit.width));
        }
    }
    return problems;
}

}  // namespace contentgen
