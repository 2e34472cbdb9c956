// The launcher object: reading console.ini (languages, item types in any
// case, skipped types, short and missing files, bounded fields), selecting
// languages and what that writes to the settings, the refused key paths and
// language names, and the click actions (Run against a stand-in starter, File,
// Exit, Lang switching only after its handler returned).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/LanguageSkin.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherSettings.h"
#include "launcher/SkinButton.h"
#include "launcher/SkinPanel.h"
#include "launcher/SkinPicture.h"
#include "platform/canvas/Canvas.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"
#include "platform/window/PaintRegion.h"
#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using launchertest::Log;
using launchertest::MouseLParam;
using launchertest::QueryString;

// Drives a CLauncher through a 640 by 480 test window and checks what it read, what it shows and
// what it passed on to the system. The free functions build console.ini text, Load writes it and
// has the launcher read it, and Click sends the mouse messages that end in a button action.
// Started programs, opened files and message boxes land in one log shared by the process, while
// settings are read back through the registry helpers. A quit request waits in the message queue,
// so a test learns of it by calling DrainMessages.
constexpr char16_t kKey[] = u"SOFTWARE\\BrevanaVendaro";

/// A button item of console.ini with the red, green and blue pictures.
std::string ButtonItem(const std::string& type, const std::string& parameter, int x, int y) {
    // The parameter is quoted so that it stays one token even with spaces or slashes in it. The
    // numbers are the top left corner: with the 100 by 40 pictures of SetUp, an item at (100, 160)
    // covers x 100 to 199 and y 160 to 199, which is why the File test clicks at (150, 180).
    return type + " \"" + parameter + "\" " + std::to_string(x) + " " + std::to_string(y) +
           " red.png green.png blue.png\n";
}

std::string ImgItem(const std::string& image, int x, int y) {
    // A picture still needs a word in the parameter place, here none, and is followed by one image
    // where a button has three. The image name goes in without quotes, so it must hold no
    // separator.
    return "Img none " + std::to_string(x) + " " + std::to_string(y) + " " + image + "\n";
}

// The count is written as given and not compared with the blocks that follow, which lets the
// short-file cases promise more languages than they deliver.
std::string Header(const std::string& defaultLanguage, int count, const std::string& key = "SOFTWARE\\BrevanaVendaro") {
    return defaultLanguage + " \"" + key + "\" " + std::to_string(count) + "\n";
}

// The item count comes from the vector, so a block built here agrees with itself; a case that
// needs a wrong count spells the line out by hand. The name is not quoted, so a name with a slash
// must bring its own quotes.
std::string Block(const std::string& name, const std::string& title, const std::vector<std::string>& items) {
    std::string block = name + " \"" + title + "\" " + std::to_string(items.size()) + "\n";
    for (const std::string& item : items) block += item;
    return block;
}

/// The usual two languages: each with a background, Run, File, Exit and the two Lang buttons.
std::string TwoLanguages(const std::string& defaultLanguage = "eng") {
    // Both languages share this list, so after a switch the same point still hits the same button.
    // Tests also index into it: 0 is the picture and 1 is Run.
    const std::vector<std::string> items = {
        ImgItem("grey.png", 0, 0),          ButtonItem("Run", "the-game", 100, 100),
        ButtonItem("File", "ReadMe.txt", 100, 160), ButtonItem("Exit", "none", 100, 220),
        ButtonItem("Lang", "eng", 300, 400), ButtonItem("Lang", "dan", 420, 400)};
    return "/ two languages /\n" + Header(defaultLanguage, 2) + Block("eng", "English title", items) +
           Block("dan", "Dansk titel", items);
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four different colours let a single pixel tell which picture was drawn: red is the
        // normal state of a button, green the hover one, blue the pressed one, and grey the
        // background that fills the window.
        launchertest::WriteSolidPng(m_Dir.file("red.png"), 100, 40, 0xFFFF0000u);
        launchertest::WriteSolidPng(m_Dir.file("green.png"), 100, 40, 0xFF00FF00u);
        launchertest::WriteSolidPng(m_Dir.file("blue.png"), 100, 40, 0xFF0000FFu);
        launchertest::WriteSolidPng(m_Dir.file("grey.png"), 640, 480, 0xFF808080u);
        // The recording procedure notes each paint and then hands the message to the launcher's
        // own procedure, so the tests exercise the normal message path.
        m_lpWindow = launchertest::MakeWindow(launchertest::kLauncherClass, &launchertest::RecordingLauncherProc);
        ASSERT_NE(m_lpWindow, nullptr);
        m_lpLauncher = std::make_unique<CLauncher>(nullptr, m_lpWindow);
        // The list of paints is static and outlives a test, and creating a visible window may
        // already have added to it. Clearing it last lets a test count just the paints it causes.
        launchertest::Paints().clear();
    }
    void TearDown() override {
        // The launcher goes first, while its window still exists. The queue is drained at the end
        // because a WM_QUIT left behind by Run or Exit would otherwise be found by the next test
        // and taken for its own.
        m_lpLauncher.reset();
        platform::DestroyWindow(m_lpWindow);
        launchertest::DrainMessages();
    }

    // The file is written into m_Dir but loaded by its bare name, so this relies on bare names
    // resolving to the folder of the live TempDir.
    bool Load(const std::string& ini) {
        launchertest::WriteIni(m_Dir.file("console.ini"), ini);
        return m_lpLauncher->LoadConfig(u"console.ini");
    }
    /// A click as the window receives it: move, press, release at (x, y).
    void Click(int x, int y) {
        // SendMessage returns only after the window procedure has handled the message, so the
        // effects of all three, a language switch included, can be checked as soon as Click
        // returns.
        platform::SendMessage(m_lpWindow, platform::WM_MOUSEMOVE, 0, MouseLParam(x, y));
        platform::SendMessage(m_lpWindow, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MouseLParam(x, y));
        platform::SendMessage(m_lpWindow, platform::WM_LBUTTONUP, 0, MouseLParam(x, y));
    }
    std::u16string CurrentName() const {
        const CLanguageSkin* current = m_lpLauncher->GetCurrentLanguage();
        return current != nullptr ? std::u16string(current->m_szName) : u"<none>";
    }
    // Zero stands both for no panel and for a panel without widgets; a test that must tell them
    // apart asks GetPanel itself.
    std::size_t WidgetCount() const {
        return m_lpLauncher->GetPanel() != nullptr ? m_lpLauncher->GetPanel()->GetWidgets().size() : 0;
    }

    // Members are built in this order before SetUp runs, so the fake services are in place before
    // the launcher exists, and the folder is the last of them to go.
    bvtest::TempDir m_Dir;
    launchertest::FakeServices m_Services;
    platform::WindowHandle m_lpWindow = nullptr;
    std::unique_ptr<CLauncher> m_lpLauncher;
};

TEST_F(LauncherTest, ReadsTheLanguagesAndSelectsTheDefault) {
    ASSERT_TRUE(Load(TwoLanguages()));
    EXPECT_TRUE(Log().messages.empty());
    ASSERT_EQ(m_lpLauncher->GetLanguageCount(), 2u);
    const CLanguageSkin* eng = m_lpLauncher->GetLanguage(0);
    EXPECT_EQ(std::u16string(eng->m_szName), u"eng");
    EXPECT_EQ(std::u16string(eng->m_szTitle), u"English title");
    ASSERT_EQ(eng->m_Items.size(), 6u);
    const SkinItem& run = eng->m_Items[1];
    EXPECT_EQ(std::u16string(run.m_szType), u"Run");
    EXPECT_EQ(std::u16string(run.m_szParam), u"the-game");
    EXPECT_EQ(run.m_nX, 100);
    EXPECT_EQ(run.m_nY, 100);
    EXPECT_EQ(std::u16string(run.m_szNormal), u"red.png");
    EXPECT_EQ(std::u16string(run.m_szHover), u"green.png");
    EXPECT_EQ(std::u16string(run.m_szPressed), u"blue.png");
    // A picture item has one image, which lands in the normal field; the hover field stays empty
    // instead of taking the next token.
    EXPECT_EQ(std::u16string(eng->m_Items[0].m_szNormal), u"grey.png");
    EXPECT_EQ(std::u16string(eng->m_Items[0].m_szHover), u"");
    EXPECT_EQ(std::u16string(m_lpLauncher->GetKeyPath()), kKey);
    EXPECT_TRUE(m_lpLauncher->IsKeyPathValid());
    EXPECT_EQ(CurrentName(), u"eng");
    EXPECT_EQ(WidgetCount(), 6u);
    // Loading alone has already written the setting, because choosing the default goes through the
    // same selection as a click. The stored value is the language name with .lang added.
    EXPECT_EQ(QueryString(kKey, u"Language"), u"eng.lang");
    // The whole window waits to be painted by the new panel.
    ASSERT_EQ(platform::GetInvalidRects(m_lpWindow).size(), 1u);
}

TEST_F(LauncherTest, OneLanguageMakesNoLanguageButtons) {
    const std::vector<std::string> items = {ButtonItem("Run", "g", 10, 10), ButtonItem("Lang", "eng", 10, 100),
                                            ButtonItem("LANG", "dan", 10, 200)};
    ASSERT_TRUE(Load(Header("eng", 1) + Block("eng", "t", items)));
    // Lang items are left out when the panel is built, not while the file is read: the skin keeps
    // all three items and only Run becomes a widget. The second one is spelled LANG to show that
    // the case of the type makes no difference here either.
    EXPECT_EQ(m_lpLauncher->GetLanguage(0)->m_Items.size(), 3u);
    ASSERT_EQ(WidgetCount(), 1u);
    EXPECT_EQ(m_lpLauncher->GetPanel()->GetWidgets()[0]->m_lpAction, &RunGameAction);
}

// The button of the language already showing gets its widget too: eng is current, yet both items
// turn into buttons.
TEST_F(LauncherTest, TwoLanguagesMakeEveryLanguageButton) {
    const std::vector<std::string> items = {ButtonItem("Lang", "eng", 10, 100), ButtonItem("Lang", "dan", 10, 200)};
    ASSERT_TRUE(Load(Header("eng", 2) + Block("eng", "t", items) + Block("dan", "t", items)));
    ASSERT_EQ(WidgetCount(), 2u);
    for (const auto& widget : m_lpLauncher->GetPanel()->GetWidgets()) {
        EXPECT_EQ(widget->m_lpAction, &SwitchLanguageAction);
    }
}

TEST_F(LauncherTest, TypeNamesWorkInAnyCase) {
    // The replace turns the leading Img into img, since ImgItem has the type built in.
    const std::vector<std::string> items = {ImgItem("grey.png", 0, 0).replace(0, 3, "img"),
                                            ButtonItem("RUN", "g", 10, 10), ButtonItem("fIlE", "doc", 10, 60),
                                            ButtonItem("exit", "x", 10, 110)};
    ASSERT_TRUE(Load(Header("eng", 1) + Block("eng", "t", items)));
    const auto& widgets = m_lpLauncher->GetPanel()->GetWidgets();
    ASSERT_EQ(widgets.size(), 4u);
    EXPECT_TRUE(widgets[0]->m_bPassive);
    // The cast tells a picture from a button that merely has no action.
    EXPECT_NE(dynamic_cast<CSkinPicture*>(widgets[0].get()), nullptr);
    EXPECT_EQ(widgets[1]->m_lpAction, &RunGameAction);
    EXPECT_EQ(widgets[2]->m_lpAction, &OpenFileAction);
    EXPECT_EQ(widgets[3]->m_lpAction, &ExitAction);
    EXPECT_EQ(widgets[3]->m_lpActionArg, nullptr);
    EXPECT_EQ(std::u16string(widgets[1]->m_lpActionArg), u"g");
}

TEST_F(LauncherTest, DefaultNameMatchesInAnyCaseAndIsWrittenAsSpelled) {
    ASSERT_TRUE(Load(TwoLanguages("DaN")));
    EXPECT_EQ(CurrentName(), u"dan");
    // The block is called dan and the header says DaN. The match ignores case, but the value
    // written keeps the spelling that was asked for, not that of the block.
    EXPECT_EQ(QueryString(kKey, u"Language"), u"DaN.lang");
}

TEST_F(LauncherTest, UnknownTypesAreSkippedAndTheNextItemIsRead) {
    // An unknown type is read as type, parameter and two numbers, with no images. If the reader
    // took three images after Sound, it would swallow Run, g and 30, and the items behind it would
    // shift. All four items stay in the skin, while the panel gets widgets for Run and Img only.
    const std::vector<std::string> items = {"Sound \"chime.wav\" 5 6\n", ButtonItem("Run", "g", 30, 40),
                                            "Label \"x y\" -1 +2\n", ImgItem("grey.png", 1, 2)};
    ASSERT_TRUE(Load(Header("eng", 1) + Block("eng", "t", items)));
    const CLanguageSkin* eng = m_lpLauncher->GetLanguage(0);
    ASSERT_EQ(eng->m_Items.size(), 4u);
    EXPECT_EQ(std::u16string(eng->m_Items[0].m_szParam), u"chime.wav");
    EXPECT_EQ(eng->m_Items[0].m_nX, 5);
    EXPECT_EQ(std::u16string(eng->m_Items[0].m_szNormal), u"");
    EXPECT_EQ(eng->m_Items[1].m_nX, 30);
    EXPECT_EQ(eng->m_Items[1].m_nY, 40);
    EXPECT_EQ(std::u16string(eng->m_Items[1].m_szPressed), u"blue.png");
    EXPECT_EQ(eng->m_Items[2].m_nX, -1);
    EXPECT_EQ(eng->m_Items[2].m_nY, 2);
    EXPECT_EQ(std::u16string(eng->m_Items[3].m_szNormal), u"grey.png");
    ASSERT_EQ(WidgetCount(), 2u);
    EXPECT_EQ(m_lpLauncher->GetPanel()->GetWidgets()[0]->m_Rect.left, 30);
}

TEST_F(LauncherTest, LanguagesAndItemsPastTheirLimitsAreReadButNotKept) {
    // Every item holds four paths (about 4 KB): a file of tiny items once
    // made hundreds of megabytes of them. The first ones are kept, the rest
    // are read past, so what follows them is still read in its place.
    std::vector<std::string> items(CLanguageSkin::kMaxItems + 50, "Other x 0 0\n");
    // This Run item has index kMaxItems + 49, so it is past the limit but still carries its three
    // images. The reader has to consume those as well, or the name l1 of the next block would not
    // be found in its place.
    items.back() = ButtonItem("Run", "last", 100, 100);
    std::string ini = Header("eng", static_cast<int>(CLauncher::kMaxLanguages) + 3) + Block("eng", "many", items);
    // With eng in front, l1 to l(kMaxLanguages + 2) make up the kMaxLanguages + 3 blocks the
    // header announces. Name and index agree, so the last language kept, at index kMaxLanguages -
    // 1, must carry that same number. Going past the limits is no error: loading succeeds without
    // a message.
    for (std::size_t i = 1; i < CLauncher::kMaxLanguages + 3; ++i)
        ini += Block("l" + std::to_string(i), "t", {ImgItem("grey.png", 0, 0)});
    ASSERT_TRUE(Load(ini));
    EXPECT_TRUE(Log().messages.empty());
    ASSERT_EQ(m_lpLauncher->GetLanguageCount(), CLauncher::kMaxLanguages);
    EXPECT_EQ(m_lpLauncher->GetLanguage(0)->m_Items.size(), CLanguageSkin::kMaxItems);
    EXPECT_EQ(std::u16string(m_lpLauncher->GetLanguage(1)->m_szName), u"l1");
    EXPECT_EQ(std::u16string(m_lpLauncher->GetLanguage(CLauncher::kMaxLanguages - 1)->m_szName),
              platform::FromUtf8("l" + std::to_string(CLauncher::kMaxLanguages - 1)));
    EXPECT_EQ(CurrentName(), u"eng");
}

TEST_F(LauncherTest, BackgroundPictureUnderTheWidgets) {
    ASSERT_TRUE(Load(TwoLanguages()));
    platform::UpdateInvalidWindow(m_lpWindow);
    ASSERT_EQ(launchertest::Paints().size(), 1u);
    const platform::Canvas* picture = m_lpLauncher->GetPanel()->GetPicture();
    ASSERT_NE(picture, nullptr);
    // GetPixel is compared without the alpha byte, so the 0xFF808080 written to the file is
    // expected as 0x808080. The second point is the last pixel of the window, which shows that the
    // background reaches the far corner.
    EXPECT_EQ(picture->GetPixel(5, 5), 0x808080u);
    EXPECT_EQ(picture->GetPixel(639, 479), 0x808080u);
    EXPECT_EQ(picture->GetPixel(150, 120), 0xFF0000u);  // Run over the background
    EXPECT_TRUE(platform::GetInvalidRects(m_lpWindow).empty());
}

struct ShortCase {
    const char* name;
    std::string ini;
    std::size_t languages;  // read whole
    std::size_t firstItems; // items of the first language kept
};

// GoogleTest finds this by the type of its argument and prints the case name on a failure instead
// of the raw bytes of the structure.
void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class LauncherShortFile : public LauncherTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(LauncherShortFile, KeepsWhatWasReadWholeAndSaysSo) {
    EXPECT_FALSE(Load(GetParam().ini));
    // One message is expected however the file is cut, not one for each missing part.
    EXPECT_EQ(Log().messages.size(), 1u);
    EXPECT_EQ(m_lpLauncher->GetLanguageCount(), GetParam().languages);
    if (GetParam().languages > 0) {
        EXPECT_EQ(m_lpLauncher->GetLanguage(0)->m_Items.size(), GetParam().firstItems);
    }
    // The window still paints (and becomes valid) whatever was read.
    platform::InvalidateRect(m_lpWindow, nullptr);
    platform::UpdateInvalidWindow(m_lpWindow);
    EXPECT_TRUE(platform::GetInvalidRects(m_lpWindow).empty());
}

// A language counts only when its whole block was read. FewerLanguages keeps eng although the
// second block is absent, while FewerItems promises three items, delivers one and loses the
// language. HugeCount announces 2147483647 languages, so the loop has to end with the tokens and
// not with the count. The case names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherShortFile,
    ::testing::Values(
        ShortCase{"Empty", "", 0, 0}, ShortCase{"OnlyComment", "/ nothing here /", 0, 0},
        ShortCase{"NoKeyPath", "eng", 0, 0}, ShortCase{"NoCount", "eng \"SOFTWARE\\X\"", 0, 0},
        ShortCase{"FewerLanguages", Header("eng", 2) + Block("eng", "t", {ButtonItem("Run", "g", 1, 1)}), 1, 1},
        ShortCase{"HugeCount", Header("eng", 2147483647) + Block("eng", "t", {}), 1, 0},
        ShortCase{"FewerItems", Header("eng", 1) + "eng \"t\" 3\n" + ButtonItem("Run", "g", 1, 1), 0, 0},
        ShortCase{"CutInsideImages", Header("eng", 1) + "eng \"t\" 1 Run g 1 1 red.png green.png", 0, 0},
        ShortCase{"CutAfterSecondBlockName", Header("eng", 2) + Block("eng", "t", {}) + "dan", 1, 0}),
    [](const ::testing::TestParamInfo<ShortCase>& p) { return std::string(p.param.name); });

TEST_F(LauncherTest, ShortFileStillSelectsAWholeDefaultLanguage) {
    EXPECT_FALSE(Load(Header("eng", 2) + Block("eng", "t", {ButtonItem("Run", "g", 1, 1)})));
    EXPECT_EQ(CurrentName(), u"eng");
    EXPECT_EQ(QueryString(kKey, u"Language"), u"eng.lang");
}

TEST_F(LauncherTest, MissingFileLeavesAnEmptyWindowThatStillPaints) {
    EXPECT_FALSE(m_lpLauncher->LoadConfig(u"console.ini"));
    ASSERT_EQ(Log().messages.size(), 1u);
    EXPECT_NE(Log().messages[0].find(u"console.ini"), std::u16string::npos);
    // Without a file there is no panel, so the paint below has nothing to draw. The window
    // procedure must still mark the area as valid, or it would stay pending and be painted again
    // and again.
    EXPECT_EQ(m_lpLauncher->GetPanel(), nullptr);
    EXPECT_EQ(m_lpLauncher->GetLanguageCount(), 0u);
    EXPECT_FALSE(launchertest::KeyExists(kKey));
    platform::InvalidateRect(m_lpWindow, nullptr);
    platform::UpdateInvalidWindow(m_lpWindow);
    EXPECT_EQ(launchertest::Paints().size(), 1u);
    EXPECT_TRUE(platform::GetInvalidRects(m_lpWindow).empty());
}

TEST_F(LauncherTest, DefaultNamingNoLanguageChangesNothing) {
    // The file is whole, so loading succeeds even though fra matches no block. With nothing
    // selected, no settings key is created; the first successful selection does that.
    ASSERT_TRUE(Load(TwoLanguages("fra")));
    EXPECT_EQ(m_lpLauncher->GetPanel(), nullptr);
    EXPECT_EQ(CurrentName(), u"<none>");
    EXPECT_FALSE(launchertest::KeyExists(kKey));
    EXPECT_FALSE(m_lpLauncher->SelectLanguage(u"deu"));
    EXPECT_TRUE(m_lpLauncher->SelectLanguage(u"ENG"));
    EXPECT_EQ(QueryString(kKey, u"Language"), u"ENG.lang");
}

TEST_F(LauncherTest, TokensLongerThanTheirFieldsAreCut) {
    const std::string longName(60, 'n');
    const std::string longTitle(300, 't');
    const std::string longType(60, 'R');
    const std::string longParam(600, 'p');
    const std::string longKey = "SOFTWARE\\" + std::string(600, 'k');
    // Everything stands on one stream of tokens to show that cutting a field does not move the
    // reader. The type of 60 letters matches no known type, so it takes no images and the next
    // token, File, starts the second item.
    const std::string ini = longName + " \"" + longKey + "\" 1 " + longName + " \"" + longTitle + "\" 2 " + longType +
                            " x 1 2 " + ButtonItem("File", longParam, 3, 4);
    ASSERT_TRUE(Load(ini));
    // Each field keeps its length minus one characters, the last place being the terminating null.
    EXPECT_EQ(platform::StrLen(m_lpLauncher->GetKeyPath()), CLauncher::kKeyPathLength - 1);
    const CLanguageSkin* language = m_lpLauncher->GetLanguage(0);
    EXPECT_EQ(platform::StrLen(language->m_szName), CLanguageSkin::kNameLength - 1);
    EXPECT_EQ(platform::StrLen(language->m_szTitle), CLanguageSkin::kTitleLength - 1);
    ASSERT_EQ(language->m_Items.size(), 2u);
    EXPECT_EQ(platform::StrLen(language->m_Items[0].m_szType), SkinItem::kTypeLength - 1);
    EXPECT_EQ(GetSkinItemKind(language->m_Items[0].m_szType), SkinItemKind::Other);
    EXPECT_EQ(platform::StrLen(language->m_Items[1].m_szParam), SkinItem::kPathLength - 1);
    // The cut default name still matches the cut language name; a 49-letter
    // name is too long for a language file and is not stored.
    EXPECT_EQ(CurrentName(), platform::FromUtf8(longName.substr(0, 49)));
    EXPECT_EQ(Log().messages.size(), 1u);
    EXPECT_FALSE(launchertest::KeyExists(m_lpLauncher->GetKeyPath()));
}

class LauncherKeyPath : public LauncherTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LauncherKeyPath, IsRefusedWithAMessageAndNoSettingsWritten) {
    // The key path has 23 characters, all of which are replaced. TwoLanguages is called twice, but
    // both calls return the same text, so the position found in one fits the other.
    ASSERT_TRUE(Load(TwoLanguages().replace(TwoLanguages().find("SOFTWARE\\BrevanaVendaro"), 23, GetParam())));
    EXPECT_FALSE(m_lpLauncher->IsKeyPathValid());
    ASSERT_EQ(Log().messages.size(), 1u);
    EXPECT_NE(Log().messages[0].find(u"settings key"), std::u16string::npos);
    // The languages still work; nothing reaches the registry at all.
    EXPECT_EQ(CurrentName(), u"eng");
    EXPECT_TRUE(m_lpLauncher->SelectLanguage(u"dan"));
    // The check is on the folder that holds the stored registry, not on one key, because a refused
    // path must not lead to a write under some other name.
    EXPECT_FALSE(bvtest::Exists(m_Dir.file("Orvanel/registry")));
}

// The values keep their default numbered test names, since paths with slashes and dots cannot be
// test names.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherKeyPath,
                         ::testing::Values("..\\outside", "SOFTWARE\\..\\..\\x", "\\SOFTWARE\\X", "/etc/x",
                                           "SOFTWARE\\\\X", "C:\\SOFTWARE", "SOFTWARE\\.\\X", ""));

TEST_F(LauncherTest, LanguageNamesThatCannotNameAFileAreNotStored) {
    const std::vector<std::string> items = {ButtonItem("Run", "g", 10, 10)};
    // The quotes around ../x are needed: outside quotes a slash opens a comment, so the name would
    // end after the two dots. The language is still selected and shown; only the storing is
    // refused, and the later choice of eng is written as usual.
    ASSERT_TRUE(Load("\"../x\" \"SOFTWARE\\BrevanaVendaro\" 2\n" + Block("\"../x\"", "t", items) +
                     Block("eng", "t", items)));
    EXPECT_EQ(CurrentName(), u"../x");
    ASSERT_EQ(Log().messages.size(), 1u);
    EXPECT_NE(Log().messages[0].find(u"../x"), std::u16string::npos);
    EXPECT_FALSE(launchertest::KeyExists(kKey));
    EXPECT_TRUE(m_lpLauncher->SelectLanguage(u"eng"));
    EXPECT_EQ(QueryString(kKey, u"Language"), u"eng.lang");
}

TEST_F(LauncherTest, LanguageButtonSwitchesAfterItsHandlerReturned) {
    ASSERT_TRUE(Load(TwoLanguages()));
    const CSkinPanel* before = m_lpLauncher->GetPanel();
    // The action only asks for the switch: the panel handling the click stays.
    SwitchLanguageAction(u"dan");
    EXPECT_EQ(m_lpLauncher->GetPanel(), before);
    EXPECT_EQ(CurrentName(), u"eng");
    // Called by hand, since the action above did not come from a window message after which the
    // switch could be applied.
    m_lpLauncher->ApplyPendingLanguage();
    // The new panel is only checked for being there. Comparing it with the old pointer would prove
    // little, as the address of a destroyed panel can be used again.
    EXPECT_NE(m_lpLauncher->GetPanel(), nullptr);
    EXPECT_EQ(CurrentName(), u"dan");
    EXPECT_EQ(QueryString(kKey, u"Language"), u"dan.lang");

    // Through the window: the release over "eng" switches back only once the
    // panel's handling of it is over. Every repaint made during the click
    // (the release's one included) still shows the old panel; the new one
    // waits for the next paint.
    platform::BeginPaint(m_lpWindow);
    // BeginPaint has just cleared the area left by the first switch without going through the
    // recording procedure, so the list now holds only what the click paints.
    launchertest::PaintedLanguages().clear();
    Click(350, 420);
    EXPECT_EQ(CurrentName(), u"eng");
    // One entry each for the move, the press and the release. An eng among them would mean that
    // the panel was replaced while it was still handling the click.
    EXPECT_EQ(launchertest::PaintedLanguages(), (std::vector<std::u16string>{u"dan", u"dan", u"dan"}));
    ASSERT_EQ(platform::GetInvalidRects(m_lpWindow).size(), 1u);
    EXPECT_EQ(platform::GetInvalidRects(m_lpWindow)[0].right, 640);
    EXPECT_EQ(QueryString(kKey, u"Language"), u"eng.lang");
    // The new panel starts without a hot widget although the mouse rests on one of its buttons; it
    // learns the position with the next move.
    EXPECT_EQ(m_lpLauncher->GetPanel()->GetHotWidget(), nullptr);
    Click(350, 420);  // the same language again: written again
    EXPECT_EQ(CurrentName(), u"eng");
    EXPECT_FALSE(launchertest::DrainMessages());
}

TEST_F(LauncherTest, LanguageButtonNamingNoLanguageChangesNothing) {
    // Two languages are needed here, because with one the Lang item would get no button and the
    // click would hit nothing. The button covers x 10 to 109 and y 10 to 49.
    const std::vector<std::string> items = {ButtonItem("Lang", "fra", 10, 10)};
    ASSERT_TRUE(Load(Header("eng", 2) + Block("eng", "t", items) + Block("dan", "t", items)));
    const CSkinPanel* before = m_lpLauncher->GetPanel();
    Click(50, 30);
    EXPECT_EQ(m_lpLauncher->GetPanel(), before);
    EXPECT_EQ(CurrentName(), u"eng");
}

TEST_F(LauncherTest, RunStartsTheGameAndQuitsInOneClick) {
    ASSERT_TRUE(Load(TwoLanguages()));
    Click(150, 120);
    ASSERT_EQ(Log().started.size(), 1u);
    EXPECT_EQ(Log().started[0], CLauncher::ResolveProgramPath(u"the-game"));
    EXPECT_TRUE(Log().messages.empty());
    EXPECT_TRUE(launchertest::DrainMessages());
}

TEST_F(LauncherTest, RunThatCannotStartSaysSoAndStays) {
    ASSERT_TRUE(Load(TwoLanguages()));
    Log().startSucceeds = false;
    Click(150, 120);
    ASSERT_EQ(Log().started.size(), 1u);
    ASSERT_EQ(Log().messages.size(), 1u);
    // The message joins the launcher's own sentence with the reason the starter handed back, so
    // both parts are looked for in the same text.
    EXPECT_NE(Log().messages[0].find(u"could not be started"), std::u16string::npos);
    EXPECT_NE(Log().messages[0].find(u"no such program"), std::u16string::npos);
    EXPECT_FALSE(launchertest::DrainMessages());
    EXPECT_TRUE(platform::IsWindow(m_lpWindow));
    // After a failure the next click tries again.
    Log().startSucceeds = true;
    // This works only if the mark for a start under way is taken back on failure; otherwise the
    // button would stay dead until the launcher is closed.
    Click(150, 120);
    EXPECT_EQ(Log().started.size(), 2u);
    EXPECT_TRUE(launchertest::DrainMessages());
}

// Runs inside FakeStart, before the first start has returned. Without a guard in RunGameAction the
// two would call each other without end.
void ClickRunAgain() { RunGameAction(u"the-game"); }

TEST_F(LauncherTest, SecondRunWhileTheFirstIsUnderWayStartsNothing) {
    ASSERT_TRUE(Load(TwoLanguages()));
    Log().onStart = &ClickRunAgain;  // a click arriving during the start
    Click(150, 120);
    Log().onStart = nullptr;
    // The hook is gone, so this click tests the other half of the guard: after a successful start
    // it stays closed, although the quit request has not been taken from the queue yet.
    Click(150, 120);  // a click still queued before the quit message
    EXPECT_EQ(Log().started.size(), 1u);
    EXPECT_TRUE(launchertest::DrainMessages());
}

TEST_F(LauncherTest, FileOpensTheParameterAndStays) {
    ASSERT_TRUE(Load(TwoLanguages()));
    Click(150, 180);
    ASSERT_EQ(Log().opened.size(), 1u);
    EXPECT_EQ(Log().opened[0], u"ReadMe.txt");
    EXPECT_TRUE(Log().started.empty());
    EXPECT_FALSE(launchertest::DrainMessages());
}

TEST_F(LauncherTest, ExitQuits) {
    ASSERT_TRUE(Load(TwoLanguages()));
    Click(150, 240);
    EXPECT_TRUE(Log().started.empty());
    EXPECT_TRUE(launchertest::DrainMessages());
}

TEST_F(LauncherTest, GlobalPointerFollowsTheLauncher) {
    EXPECT_EQ(g_lpLauncher, m_lpLauncher.get());
    // The destructor has to clear the global pointer, since the actions reach the launcher through
    // it. TearDown resets the same pointer again, which does nothing on an empty unique_ptr.
    m_lpLauncher.reset();
    EXPECT_EQ(g_lpLauncher, nullptr);
    // Actions without a launcher do nothing.
    RunGameAction(u"g");
    SwitchLanguageAction(u"eng");
    OpenFileAction(u"f");
    EXPECT_TRUE(Log().started.empty());
    EXPECT_TRUE(Log().opened.empty());
}

TEST(LauncherPaths, RunParametersResolveAgainstTheLaunchersFolder) {
    const std::u16string folder = platform::FolderOf(platform::GetProgramPath());
    EXPECT_EQ(CLauncher::ResolveProgramPath(u"brevana-vendaro"), folder + u"/brevana-vendaro");
    // Only a leading slash or backslash makes a path absolute. The backslash inside bin\game is
    // kept as it is, and the folder is joined with a forward slash.
    EXPECT_EQ(CLauncher::ResolveProgramPath(u"bin\\game"), folder + u"/bin\\game");
    EXPECT_EQ(CLauncher::ResolveProgramPath(u"/opt/game/run"), u"/opt/game/run");
    EXPECT_EQ(CLauncher::ResolveProgramPath(u"\\opt\\game"), u"\\opt\\game");
}

}  // namespace
