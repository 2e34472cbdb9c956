// The game's language files: UTF-16LE with a byte-order mark, one entry per
// line: the number, a space, and the text in double quotes (texts hold no
// double quote).
#include "tools/contentgen/LanguageFiles.h"

#include <string>

#include "tools/contentgen/ContentWriter.h"

namespace contentgen {
namespace {

// The splash pictures, shown in this order before the main menu.
constexpr const char* kSplashPictures[] = {
    "Resource\\Splash\\Studio.pic",
    "Resource\\Splash\\Title.pic",
};

// Every text the program shows, by number. The credits lines are marked up
// by their first character: '#' a heading, '*' a line, '|' an empty line,
// '@' the end of the list.
const LanguageText kTexts[] = {
    {1, "_", "_"},
    {2, "OK", "OK"},
    {3, "Cancel", "Annuller"},
    {6, "Colour depth:", "Farvedybde:"},
    {7, "Screen size:", "Skærmstørrelse:"},
    {8, "Smooth pictures", "Bløde billeder"},
    {9, "16 bit", "16 bit"},
    {10, "32 bit", "32 bit"},
    {12, "800 x 600", "800 x 600"},
    {13, "1024 x 768", "1024 x 768"},
    {14, "The new screen settings apply at the next start.", "De nye skærmindstillinger gælder ved næste start."},
    {23, "Sound effects:", "Lydeffekter:"},
    {24, "Music:", "Musik:"},
    {25, "Extra messages", "Ekstra beskeder"},
    {26, "Options", "Indstillinger"},
    {30, "Shop owners", "Butiksejere"},
    {31, "Type your name:", "Skriv dit navn:"},
    {32, "Choose", "Vælg"},
    {33, "Delete", "Slet"},
    {kWelcomeText, "Welcome, %s!", "Velkommen, %s!"},
    {35, "Not you? Start a new shop or pick another owner:", "Ikke dig? Start en ny butik eller vælg en anden ejer:"},
    {36, "New owner", "Ny ejer"},
    {37, "Choose owner", "Vælg ejer"},
    {38, "Shopkeeper", "Butiksejer"},
    {29, "Close", "Luk"},
    {39, "Start this day over? The money taken today is lost.", "Vil du starte dagen forfra? Dagens indtjening går tabt."},
    {kFirstSplashText + 0, kSplashPictures[0], kSplashPictures[0]},
    {kFirstSplashText + 1, kSplashPictures[1], kSplashPictures[1]},
    {kFirstSplashText + 2, "", ""},
    {60, "Play", "Spil"},
    {61, "Options", "Indstillinger"},
    {63, "Credits", "Medvirkende"},
    {64, "Quit", "Afslut"},
    {65, "High scores", "Rekorder"},
    {72, "Well done!", "Godt klaret!"},
    {73, "Not enough this time", "Ikke nok denne gang"},
    {74, "Leave the shop for the main menu? The money taken today is lost.",
     "Vil du forlade butikken og gå til hovedmenuen? Dagens indtjening går tabt."},
    {75, "Pause", "Pause"},
    {80, "Main menu", "Hovedmenu"},
    {81, "Options", "Indstillinger"},
    {82, "Resume", "Fortsæt"},
    {83, "Restart", "Start forfra"},
    {100, "OK", "OK"},
    {101, "Day passed!", "Dagen klaret!"},
    {102, "Day failed", "Ikke klaret"},
    {103, "Garments sold", "Solgt tøj"},
    {104, "Customers", "Kunder"},
    {105, "Served", "Betjente"},
    {106, "Takings", "Indtjening"},
    {107, "Score", "Point"},
    {108, "Expert bonus", "Ekspertbonus"},
    {109, "Total score", "Point i alt"},
    {110, "Your money", "Dine penge"},
    {121, "Goal", "Mål"},
    {122, "The day's takings fell short of the goal. Try the day again!",
     "Dagens indtjening nåede ikke målet. Prøv dagen igen!"},
    {123, "Expert!", "Ekspert!"},
    {124, "$%d", "%d kr."},
    {125, "%d%%", "%d %%"},
    {126, "Back", "Tilbage"},
    {127, "Start", "Start"},
    {128, "Takings $%d", "Kasse %d,-"},
    {129, "Goal $%d", "Mål %d,-"},
    {130, "Expert $%d", "Bonus %d,-"},
    {131, "Name", "Navn"},
    {132, "Level", "Niveau"},
    {133, "Score", "Point"},
    {134, "High scores", "Rekorder"},
    {135, "Tip: $%d", "Drikkepenge: %d kr."},
    {155, "$%d", "%d kr."},
    {401, "Holds one kind of garment. Click it to take one.", "Har én slags tøj. Klik for at tage et stykke."},
    {402, "Double rail", "Dobbeltstativ"},
    {403, "Holds two kinds of garment. Click it to fill your hands.", "Har to slags tøj. Klik for at fylde hænderne."},
    {404, "Fitting room", "Prøverum"},
    {405, "Customers try their garments on here.", "Her prøver kunderne tøjet."},
    {406, "Cash desk", "Kasse"},
    {407, "Stand here to take the customers' money.", "Stå her for at tage imod kundernes penge."},
    {408, "Bin", "Affaldsspand"},
    {409, "Throws away what you carry.", "Smider det ud, du bærer."},
    {410, "Lucky find", "Heldigt fund"},
    {411, "A gift from a happy customer. Click it to collect it.", "En gave fra en glad kunde. Klik for at samle den op."},
    {412, "Customer", "Kunde"},
    {413, "Bring the customer the garments in the balloon.", "Bring kunden tøjet i tankeboblen."},
    {414, "Shopkeeper", "Butiksejer"},
    {415, "That is you.", "Det er dig."},
    {420, "T-shirt rail", "T-shirt-stativ"},
    {421, "Trouser rail", "Buksestativ"},
    {422, "Dress rail", "Kjolestativ"},
    {423, "Skirt rail", "Nederdelsstativ"},
    {424, "Coat rail", "Frakkestativ"},
    {425, "Hat rail", "Hattestativ"},
    {426, "Scarf rail", "Halstørklædestativ"},
    {427, "Boot rail", "Støvlestativ"},
    {428, "Mitten rail", "Vantestativ"},
    {850, "#Brevana Vendaro", "#Brevana Vendaro"},
    {851, "*A boutique game by Orvanel", "*Et butiksspil fra Orvanel"},
    {852, "|", "|"},
    {853, "|", "|"},
    {854, "#Game design", "#Spildesign"},
    {855, "*The Orvanel design team", "*Orvanels designhold"},
    {856, "|", "|"},
    {857, "#Programming", "#Programmering"},
    {858, "*The Orvanel engine team", "*Orvanels motorhold"},
    {859, "*The Orvanel game team", "*Orvanels spilhold"},
    {860, "|", "|"},
    {861, "#Pictures", "#Grafik"},
    {862, "*Drawn by the content generator, from shapes and gradients",
     "*Tegnet af indholdsgeneratoren, af figurer og forløb"},
    {863, "|", "|"},
    {864, "#Sound and music", "#Lyd og musik"},
    {865, "*Synthesized by the content generator", "*Syntetiseret af indholdsgeneratoren"},
    {866, "*Three tunes for the shop floor", "*Tre melodier til butiksgulvet"},
    {867, "|", "|"},
    {868, "#Texts and translation", "#Tekster og oversættelse"},
    {869, "*English and Danish: the Orvanel language team", "*Engelsk og dansk: Orvanels sproghold"},
    {870, "|", "|"},
    {871, "#Fonts", "#Skrifttyper"},
    {872, "*DejaVu Sans and DejaVu Sans Bold", "*DejaVu Sans og DejaVu Sans Bold"},
    {873, "*Free fonts by the DejaVu project", "*Frie skrifttyper fra DejaVu-projektet"},
    {874, "|", "|"},
    {875, "#Testing", "#Test"},
    {876, "*The Orvanel test team", "*Orvanels testhold"},
    {877, "|", "|"},
    {878, "#Thanks", "#Tak"},
    {879, "*To every shopkeeper who keeps the customers smiling", "*Til alle butiksejere, der får kunderne til at smile"},
    {880, "|", "|"},
    {881, "|", "|"},
    {882, "*Copyright Orvanel", "*© Orvanel"},
    {883, "@", "@"},
    {kDeleteConfirmText, "Press Delete again to remove this owner.", "Tryk på Slet igen for at fjerne ejeren."},
};

// Builds the whole content of one language file as UTF-8; WriteLanguageFiles turns it into UTF-16.
// Both languages run through the same loop over the same table, so their files hold the same
// numbers in the same order and differ only in the texts.
std::string LanguageFile(bool danish) {
    std::string text;
    // Entries go out in table order, without sorting or a check for repeated numbers. Number 29,
    // for instance, comes after 38. A number used twice in the table would give two lines in each
    // file.
    for (const LanguageText& t : kTexts) {
        // The number is written in plain decimal without padding. Entries numbered through
        // constants come out the same way: kFirstSplashText + 1 is written as 51 and kWelcomeText
        // as 34.
        text += std::to_string(t.id);
        text += " \"";
        // The text is copied as it stands, with no escaping and no formatting. A double quote
        // inside it would therefore close the entry early. Placeholders such as %d and the doubled
        // percent sign reach the file unchanged, and a splash path holds single backslashes there,
        // since the doubled ones exist only in the source. Both texts of an entry need the same
        // placeholders in the same order, because the number alone identifies the text to whoever
        // fills them in.
        text += danish ? t.danish : t.english;
        // Every entry ends in a carriage return and line feed, the last one included. An empty
        // text still gets its line: entry 52 becomes 52 followed by two quotes, which keeps the
        // end of the splash list visible in the file. Entry 3 becomes 3 "Cancel" in English and 3
        // "Annuller" in Danish.
        text += "\"\r\n";
    }
    return text;
}

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run. The order is that
// of the table and not strictly by number, so a lookup by number has to scan rather than use a
// binary search. The credits texts still carry their leading mark characters.
std::span<const LanguageText> LanguageTexts() { return kTexts; }

// The same array supplies entries 50 and 51 of the table, so these paths and the texts in the
// files cannot drift apart. The table names each picture by position, though: a third picture
// needs its own entry at kFirstSplashText + 2, and the empty text that ends the list must move to
// + 3.
std::span<const char* const> SplashPictures() { return kSplashPictures; }

// Writes English first and stops at the first failure, so the Danish file is not attempted when
// the English one fails. A failure on the Danish file does not undo the English one here, so a
// false result can leave the root with one language only. Callers should treat the pair as
// incomplete then.
bool WriteLanguageFiles(const std::string& root) {
    return WriteContentFile(root, "eng.lang", Utf16LeBytes(LanguageFile(false), true)) &&
           WriteContentFile(root, "dan.lang", Utf16LeBytes(LanguageFile(true), true));
}

}  // namespace contentgen
