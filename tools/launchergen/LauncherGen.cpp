// The launcher's content: console.ini (UTF-16LE with a byte-order mark) with
// English and Danish, and the skin's pictures drawn with the drawing helper:
// a gradient background with the title, a picture of a dress rack, and
// rounded buttons in their normal, hover and pressed looks. Buttons and the
// picture are copied opaquely by the launcher, so each is drawn over the part
// of the background it covers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/draw/Drawing.h"
#include "tools/launchergen/OutputFile.h"
#include "tools/launchergen/SkinFont.h"
#include "tools/launchergen/SkinPng.h"

namespace {

using draw::Colour;
using draw::Drawing;
using draw::Point;
using launchergen::SkinFont;

/// A colour of 8-bit channels.
constexpr Colour Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return Colour::FromBytes(r, g, b, a);
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr char kFontFolder[] = "/usr/share/fonts/truetype/dejavu/";

/// The folder of the skin's pictures, as console.ini names it and as written.
constexpr char kSkinFolderIni[] = "Console\\";
constexpr char kSkinFolder[] = "Console/";

// Built once in Generate and passed on by reference. The paths are absolute, so a run depends on
// the font files in that folder.
struct Fonts {
    SkinFont title{std::string(kFontFolder) + "DejaVuSans-Bold.ttf", 46};
    SkinFont subtitle{std::string(kFontFolder) + "DejaVuSans.ttf", 20};
    SkinFont button{std::string(kFontFolder) + "DejaVuSans-Bold.ttf", 21};
    SkinFont small{std::string(kFontFolder) + "DejaVuSans-Bold.ttf", 16};
};

// All text is UTF-8. The name also goes into picture file names, as in background_eng.png, so it
// must be fit for a path.
struct Language {
    const char* name;       // console.ini's name and the language file's stem
    const char* title;      // the window title
    const char* subtitle;   // drawn under the game's name
    const char* play;
    const char* readMe;
    const char* exit;
    const char* readMeFile;
    const char* readMeText;
};

// Another entry also needs the language count and a Lang item in ConsoleIni, the item count there,
// and a button for it in Generate. Accented letters are spelled as UTF-8 bytes; a hex escape
// swallows any hex digits after it, so where a letter from a to f follows, the literal must be
// split.
const Language kLanguages[] = {
    {"eng", "Brevana Vendaro", "Your boutique is waiting", "Play", "Read me", "Exit", "ReadMe_eng.txt",
     "Brevana Vendaro\n"
     "\n"
     "Run a clothing boutique, one shop day at a time. Take garments from the\n"
     "racks, hand them to your customers, send them to the fitting room and\n"
     "take their money at the cash desk before their patience runs out.\n"
     "\n"
     "Press Play in the launcher to start the game. Choose Dansk to play in\n"
     "Danish.\n"},
    {"dan", "Brevana Vendaro - dansk", "Din butik venter", "Spil", "L\xC3\xA6s mig", "Afslut", "ReadMe_dan.txt",
     "Brevana Vendaro\n"
     "\n"
     "Driv din egen t\xC3\xB8jbutik, \xC3\xA9n butiksdag ad gangen. Tag t\xC3\xB8j fra\n"
     "stativerne, giv det til kunderne, send dem i pr\xC3\xB8verummet og tag\n"
     "imod pengene ved kassen, f\xC3\xB8r deres t\xC3\xA5lmodighed slipper op.\n"
     "\n"
     "Tryk p\xC3\xA5 Spil i startprogrammet for at starte spillet. V\xC3\xA6lg English\n"
     "for at spille p\xC3\xA5 engelsk.\n"},
};

// Layout of the window.
constexpr int kPictureX = 40;
// Together with the height, this puts the picture on rows 136 to 435, below the subtitle centred
// on row 110, which is the part of the background that differs between languages.
constexpr int kPictureY = 136;
constexpr int kPictureW = 260;
constexpr int kPictureH = 300;
constexpr int kButtonX = 360;
constexpr int kButtonW = 240;
constexpr int kButtonH = 58;  // 54 of button and 4 of shadow
// The three main buttons start 72 pixels apart; with a height of 58 that leaves gaps of 14.
constexpr int kPlayY = 150;
constexpr int kReadMeY = 222;
constexpr int kExitY = 294;
constexpr int kLangY = 396;
constexpr int kLangW = 114;
constexpr int kLangH = 44;
constexpr int kLangEngX = 360;
// The language buttons share the width of the main ones: 360 + 114 = 474, a gap of 12, then 486 +
// 114 = 600, which equals kButtonX + kButtonW.
constexpr int kLangDanX = 486;

const Colour kCream = Rgba(255, 244, 230);
const Colour kGold = Rgba(224, 165, 38);

enum class Look { Normal, Hover, Pressed };

/// Fills the rounded rectangle from (left, top) to (right, bottom).
void RoundedRect(Drawing& drawing, double left, double top, double right, double bottom, double radius,
                 const Colour& fill) {
    drawing.RoundedRectangle(left, top, right - left, bottom - top, radius);
    drawing.Fill(fill);
}

/// The same with a border of borderWidth lying inside the rectangle.
void RoundedRect(Drawing& drawing, double left, double top, double right, double bottom, double radius,
                 const Colour& fill, const Colour& border, double borderWidth) {
    // The whole shape is filled with the border colour and a smaller one laid on top, so a
    // translucent fill mixes with the border colour and not with what was there before. The inner
    // radius shrinks along with the shape to keep the border even round the corners: 14 with a
    // border of 3 gives 11.
    RoundedRect(drawing, left, top, right, bottom, radius, border);
    RoundedRect(drawing, left + borderWidth, top + borderWidth, right - borderWidth, bottom - borderWidth,
                std::max(radius - borderWidth, 0.0), fill);
}

void Polygon(Drawing& drawing, std::initializer_list<Point> points, const Colour& fill) {
    // Drawing::Polygon takes a span, so the points are copied into a vector, which lives until the
    // call returns.
    drawing.Polygon(std::vector<Point>(points));
    drawing.Fill(fill);
}

// Draws the full window, from which the picture and the buttons later copy the part they cover.
// Only the subtitle depends on the language; anything else made to vary here must keep clear of
// the picture and language buttons, which are shared.
Drawing Background(const Fonts& fonts, const Language& language) {
    Drawing image(kWidth, kHeight);
    // From the first row's centre to the last one's.
    image.PaintAll(draw::Gradient::Linear(0, 0.5, 0, kHeight - 0.5)
                       .AddStop(0, Rgba(44, 19, 56))
                       .AddStop(1, Rgba(168, 67, 110)));
    // Soft round lights, as in a shop window at night.
    const struct {
        // Centre, radius and alpha of each light. The alphas are low, 28 of 255 being about 11
        // percent, so the gradient shows through, and overlapping lights brighten each other.
        double x, y, r;
        std::uint8_t a;
    } lights[] = {{70, 40, 60, 28}, {590, 90, 80, 22}, {520, 430, 110, 18}, {130, 420, 90, 20}, {330, 250, 140, 12}};
    for (const auto& light : lights) {
        image.Ellipse(light.x, light.y, light.r, light.r);
        image.Fill(Rgba(255, 214, 235, light.a));
    }
    fonts.title.DrawCentred(image, "Brevana Vendaro", kWidth / 2.0, 56, kCream);
    RoundedRect(image, 200, 86, 440, 89, 1.5, kGold);
    fonts.subtitle.DrawCentred(image, language.subtitle, kWidth / 2.0, 110, Rgba(243, 201, 217));
    return image;
}

/// A dress on a hanger hanging from the rail at x.
void Dress(Drawing& image, double x, double railY, const Colour& colour, const Colour& trim) {
    // Parts are painted from back to front: hook, hanger, dress, then the trims, each covering
    // what lies beneath. Heights are measured from railY, the middle of the rail.
    const Colour metal = Rgba(120, 110, 125);
    RoundedRect(image, x - 1.5, railY - 2, x + 1.5, railY + 14, 1.5, metal);
    Polygon(image,
            {{x, railY + 12}, {x + 34, railY + 30}, {x + 30, railY + 33}, {x, railY + 17}, {x - 30, railY + 33},
             {x - 34, railY + 30}},
            metal);
    const double top = railY + 28;
    Polygon(image,
            {{x - 20, top}, {x + 20, top}, {x + 16, top + 48}, {x + 44, top + 170}, {x - 44, top + 170},
             {x - 16, top + 48}},
            colour);
    // The belt is slightly wider than the dress at that height, about 16.3 to 17.4 on each side
    // against 17 to 18, so no dress colour shows at its ends.
    Polygon(image, {{x - 17, top + 44}, {x + 17, top + 44}, {x + 18, top + 54}, {x - 18, top + 54}}, trim);
    Polygon(image, {{x - 44, top + 162}, {x + 44, top + 162}, {x + 44, top + 170}, {x - 44, top + 170}}, trim);
}

Drawing Picture(const Drawing& background) {
    Drawing picture(kPictureW, kPictureH);
    // The background comes first, shifted so that its pixel (40, 136) lands at (0, 0). It stays
    // visible in the corners outside the rounded card.
    picture.Composite(background, -kPictureX, -kPictureY);
    RoundedRect(picture, 0, 0, kPictureW, kPictureH, 18, Rgba(255, 244, 230, 235), kGold, 3);
    const double railY = 46;
    const Colour rail = Rgba(150, 140, 155);
    RoundedRect(picture, 22, railY - 3, kPictureW - 22, railY + 3, 3, rail);
    // The posts mirror each other: the left one covers x 26 to 32, the right one 228 to 234. They
    // start at the middle of the rail and are painted over it.
    RoundedRect(picture, 26, railY, 32, kPictureH - 24, 3, rail);
    RoundedRect(picture, kPictureW - 32, railY, kPictureW - 26, kPictureH - 24, 3, rail);
    // At the hem the dresses reach 44 to each side, so they span x 44 to 132 and 128 to 216. The
    // second covers the first in the 4 pixels they share.
    Dress(picture, 88, railY, Rgba(196, 54, 104), kGold);
    Dress(picture, 172, railY, Rgba(64, 98, 170), Rgba(250, 250, 250));
    RoundedRect(picture, 16, kPictureH - 28, kPictureW - 16, kPictureH - 20, 4, Rgba(110, 60, 80));
    return picture;
}

// x and y are the button's place in the window and only choose the piece of background; drawing
// itself uses the button's own coordinates.
Drawing Button(const Drawing& background, const SkinFont& font, const char* label, int x, int y, int width,
               int height, Look look) {
    Drawing button(width, height);
    button.Composite(background, -x, -y);
    // The last 4 rows are kept for the shadow. At a height of 58 the face runs from 1 to 54.
    const double bottom = height - 4.0;
    const double radius = 14.0;
    // These are the values of the normal look; the other looks replace only what differs, so
    // Pressed keeps the border width of 2.
    Colour fill = Rgba(251, 238, 243);
    Colour border = Rgba(123, 45, 86);
    Colour text = Rgba(90, 29, 62);
    double borderWidth = 2.0;
    double offset = 0.0;
    switch (look) {
    case Look::Normal: break;
    case Look::Hover:
        fill = Rgba(255, 255, 255);
        border = kGold;
        text = Rgba(123, 45, 86);
        borderWidth = 3.0;
        break;
    case Look::Pressed:
        fill = Rgba(233, 201, 216);
        border = Rgba(90, 29, 62);
        text = Rgba(62, 16, 41);
        offset = 2.0;
        break;
    }
    // The shadow goes under the face and shows in the rows below it. A pressed button has none:
    // its face moves down by 2, to 3 to 56 at a height of 58, into the space of the shadow.
    if (look != Look::Pressed) {
        RoundedRect(button, 1, 4, width - 1, height, radius, Rgba(0, 0, 0, 70));
    }
    RoundedRect(button, 1, 1 + offset, width - 1, bottom + offset, radius, fill, border, borderWidth);
    // The label is centred on the face, not on the picture: (1 + 54) / 2 = 27.5, or 29.5 when
    // pressed, so it moves with the face.
    font.DrawCentred(button, label, width / 2.0, (1 + bottom) / 2.0 + offset, text);
    return button;
}

/// The PNG bytes of a drawing.
launchergen::Bytes Png(const Drawing& drawing) { return launchergen::EncodeSkinPng(drawing.Pixels()); }

// Nothing is escaped, so the text must not contain a double quote.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void WriteButton(const std::string& root, const Drawing& background, const SkinFont& font, const char* label,
                 const std::string& stem, int x, int y, int width, int height) {
    // Suffixes and looks are paired by index. The suffixes must also match those in ButtonImages,
    // or console.ini would name files that are not written here.
    const char* suffixes[] = {"_normal.png", "_hover.png", "_pressed.png"};
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed};
    for (int i = 0; i < 3; ++i) {
        launchergen::WriteIfChanged(root, std::string(kSkinFolder) + stem + suffixes[i],
                                    Png(Button(background, font, label, x, y, width, height, looks[i])));
    }
}

/// The three image tokens of a button.
std::string ButtonImages(const std::string& stem) {
    // The stem eng_play gives Console\eng_play_normal.png and its two companions, in the order
    // normal, hover, pressed.
    const std::string base = std::string(kSkinFolderIni) + stem;
    return Quoted(base + "_normal.png") + " " + Quoted(base + "_hover.png") + " " + Quoted(base + "_pressed.png");
}

// One indented line ending in CR LF. The images are expected already quoted, unlike the parameter,
// because a button passes three of them and an Img item one.
std::string Item(const std::string& type, const std::string& parameter, int x, int y, const std::string& images) {
    return "    " + type + " " + Quoted(parameter) + " " + std::to_string(x) + " " + std::to_string(y) + " " + images +
           "\r\n";
}

std::string ConsoleIni() {
    std::string ini;
    ini += "/ The launcher's languages, window titles and skins.\r\n";
    ini += "  The default language, the settings key under the current user, the\r\n";
    ini += "  number of languages, then per language: name, title, item count and\r\n";
    ini += "  items (type, parameter, x, y, images). /\r\n";
    ini += "eng\r\n";
    ini += "\"SOFTWARE\\BrevanaVendaro\"\r\n";
    // Written as a literal; it must equal the number of entries in kLanguages.
    ini += "2\r\n";
    for (const Language& language : kLanguages) {
        const std::string name = language.name;
        // The 7 is the number of Item calls below: two Img, then Run, File, Exit and two Lang.
        // Adding or removing one means changing it.
        ini += "\r\n" + name + " " + Quoted(language.title) + " 7\r\n";
        ini += Item("Img", "background", 0, 0, Quoted(std::string(kSkinFolderIni) + "background_" + name + ".png"));
        ini += Item("Img", "picture", kPictureX, kPictureY, Quoted(std::string(kSkinFolderIni) + "picture.png"));
        ini += Item("Run", "brevana-vendaro", kButtonX, kPlayY, ButtonImages(name + "_play"));
        // The same readMeFile is the name under which Generate writes the text, so the item and
        // the file stay in step.
        ini += Item("File", language.readMeFile, kButtonX, kReadMeY, ButtonImages(name + "_readme"));
        ini += Item("Exit", "exit", kButtonX, kExitY, ButtonImages(name + "_exit"));
        // Both languages list the same two Lang items with the same pictures, and the parameters
        // repeat the names in kLanguages.
        ini += Item("Lang", "eng", kLangEngX, kLangY, ButtonImages("lang_eng"));
        ini += Item("Lang", "dan", kLangDanX, kLangY, ButtonImages("lang_dan"));
    }
    return ini;
}

// Draws and writes the files of each language first, then the shared pictures, then console.ini.
// An exception stops the run and leaves what was already written.
void Generate(const std::string& root) {
    const Fonts fonts;
    for (const Language& language : kLanguages) {
        const std::string name = language.name;
        // One background serves both the window picture and the buttons cut from it, so their
        // pixels agree where the launcher lays one over the other.
        const Drawing background = Background(fonts, language);
        launchergen::WriteIfChanged(root, std::string(kSkinFolder) + "background_" + name + ".png", Png(background));
        WriteButton(root, background, fonts.button, language.play, name + "_play", kButtonX, kPlayY, kButtonW,
                    kButtonH);
        WriteButton(root, background, fonts.button, language.readMe, name + "_readme", kButtonX, kReadMeY, kButtonW,
                    kButtonH);
        WriteButton(root, background, fonts.button, language.exit, name + "_exit", kButtonX, kExitY, kButtonW,
                    kButtonH);
        // Written without the skin folder prefix, under the plain name that the File item gives.
        launchergen::WriteIfChanged(root, language.readMeFile, launchergen::Utf8Bytes(language.readMeText));
    }
    // The picture and the language buttons lie where the backgrounds of both
    // languages are the same.
    const Drawing background = Background(fonts, kLanguages[0]);
    launchergen::WriteIfChanged(root, std::string(kSkinFolder) + "picture.png", Png(Picture(background)));
    WriteButton(root, background, fonts.small, "English", "lang_eng", kLangEngX, kLangY, kLangW, kLangH);
    WriteButton(root, background, fonts.small, "Dansk", "lang_dan", kLangDanX, kLangY, kLangW, kLangH);
    // Coming last, console.ini is not touched when drawing or writing one of the pictures throws.
    launchergen::WriteIfChanged(root, "console.ini", launchergen::Utf16LeBytes(ConsoleIni(), true));
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so exactly one argument is accepted. Exit code 2 means wrong
    // usage, 1 a failed run and 0 success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bv-launchergen <output folder>\n");
        return 2;
    }
    // Font, drawing and file errors that derive from std::exception end up here as one line on
    // stderr, so a calling build step sees both the reason and a non-zero code.
    try {
        Generate(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bv-launchergen: %s\n", e.what());
        return 1;
    }
    return 0;
}
