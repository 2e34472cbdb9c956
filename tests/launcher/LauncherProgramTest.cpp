// The launcher program as a whole: the message loop run in the test process
// with synthetic input on the generated content (clicks, language switch,
// window commands, screenshots of the painted window), and the built program
// started as a child process.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launcher/LanguageSkin.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherWindow.h"
#include "launcher/SkinPanel.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasImage.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"
#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using launchertest::Log;

constexpr char16_t kKey[] = u"SOFTWARE\\BrevanaVendaro";

/// Copies the generated console.ini, read-me files and skin into folder.
void CopyGeneratedContent(const std::string& folder) {
    const std::filesystem::path bin(BV_BIN_DIR);
    // An ASSERT leaves only the function it stands in, so the copies below are skipped when the
    // content is absent. Since SetUp calls this function, GoogleTest then skips the test body too.
    ASSERT_TRUE(std::filesystem::exists(bin / "console.ini")) << "the launcher content was not generated";
    std::filesystem::copy_file(bin / "console.ini", std::filesystem::path(folder) / "console.ini");
    std::filesystem::copy(bin / "Console", std::filesystem::path(folder) / "Console",
                          std::filesystem::copy_options::recursive);
}

/// Steps run one per idle pass of the launcher's message loop; once they are
/// done (or after too many idle passes) the window is asked to close.
class Script {
public:
    // The steps are moved into the member before the hook is set, so Idle never sees a half-built
    // script. A Script must be created before RunLauncher and outlive it, and locals that its
    // steps capture by reference must be declared before it.
    explicit Script(std::vector<std::function<void()>> steps) : m_Steps(std::move(steps)) {
        platform::synthetic::SetIdleHook(&Script::Idle, this);
    }
    // Clears the hook on every way out of a test, including an early return from an ASSERT, so no
    // later idle pass calls into a destroyed object.
    ~Script() { platform::synthetic::SetIdleHook(nullptr, nullptr); }
    // The hook holds this object's address, and a copy's destructor would clear the hook while the
    // original still needs it.
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    bool Finished() const { return m_nNext >= m_Steps.size(); }

private:
    static void Idle(void* context) {
        auto* self = static_cast<Script*>(context);
        if (!self->Finished()) {
            // The index moves on before the step runs, so a step is not repeated if it leads to
            // another idle pass. An ASSERT that fails inside a step ends only that step, and the
            // following ones still run.
            self->m_Steps[self->m_nNext++]();
        } else if (++self->m_nIdleAfter > 200) {
            // The first 200 idle passes after the last step do nothing. From the 201st on, each
            // pass asks for the close, which gives a slow shutdown time to end by itself.
            platform::synthetic::CloseRequest();  // the script forgot to end the program
        }
    }

    std::vector<std::function<void()>> m_Steps;
    std::size_t m_nNext = 0;
    int m_nIdleAfter = 0;
};

// Moves the pointer first, then presses and releases at the same point. The tests read the effect
// in a later step or after RunLauncher returns, once the loop has handled the input.
void Click(int x, int y) {
    platform::synthetic::MouseMove(x, y);
    platform::synthetic::MouseButton(1, true, x, y);
    platform::synthetic::MouseButton(1, false, x, y);
}

// Gives null while there is no launcher or no panel. Fetch the canvas anew in each step instead of
// keeping the pointer, because a language switch brings a new panel.
const platform::Canvas* Picture() {
    if (g_lpLauncher == nullptr || g_lpLauncher->GetPanel() == nullptr) return nullptr;
    return g_lpLauncher->GetPanel()->GetPicture();
}

std::u16string CurrentName() {
    if (g_lpLauncher == nullptr || g_lpLauncher->GetCurrentLanguage() == nullptr) return u"<none>";
    return g_lpLauncher->GetCurrentLanguage()->m_szName;
}

// The folder is a sibling of the binary folder: a BV_BIN_DIR of /build/bin gives /build/tests. It
// lies outside the fixture's temporary folder, so the pictures remain after the run.
std::string ScreenshotPath(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(BV_BIN_DIR).parent_path() / "tests";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Colours are packed as 0xRRGGBB, so 0xE0A526 splits into red 224, green 165 and blue 38. The mask
// drops an alpha byte above the red.
int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

class LauncherProgram : public ::testing::Test {
protected:
    void SetUp() override { CopyGeneratedContent(m_Dir.path()); }

    // Constructed before SetUp runs, so its path is ready for the copy, and destroyed after
    // m_Services because members are destroyed in reverse order.
    bvtest::TempDir m_Dir;
    launchertest::FakeServices m_Services;
};

// The click on "Play" alone has to end the loop, as no step asks for a close. The window's size
// and picture are recorded inside the first step because g_lpLauncher is null again once
// RunLauncher returns.
TEST_F(LauncherProgram, ShowsTheGeneratedSkinAndStartsTheGameInOneClick) {
    std::u16string title;
    bool painted = false;
    platform::Rect client;
    Script script({[&] {
                       ASSERT_NE(g_lpLauncher, nullptr);
                       client = platform::GetClientRect(g_lpLauncher->GetWindow());
                       painted = Picture() != nullptr;
                       platform::synthetic::MouseMove(420, 177);  // over "Play"
                   },
                   [&] { Click(420, 177); }});
    EXPECT_EQ(RunLauncher(nullptr, platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(painted);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    ASSERT_EQ(Log().started.size(), 1u);
    EXPECT_EQ(Log().started[0], CLauncher::ResolveProgramPath(u"brevana-vendaro"));
    EXPECT_EQ(g_lpLauncher, nullptr);
    // No language was clicked, yet the key holds the default language and the default music volume
    // after the run.
    EXPECT_EQ(launchertest::QueryString(kKey, u"Language"), u"eng.lang");
    EXPECT_EQ(launchertest::QueryDword(kKey, u"MusicVolumn"), 70u);
}

TEST_F(LauncherProgram, ScreenshotsOfBothLanguages) {
    std::uint32_t normal = 0;
    std::uint32_t hover = 0;
    std::uint32_t gold = 0;
    std::uint32_t bottomLeft = 0;
    std::uint32_t picture = 0;
    std::u16string afterSwitch;
    bool savedEng = false;
    bool savedDan = false;
    Script script({[&] {
                       const platform::Canvas* canvas = Picture();
                       ASSERT_NE(canvas, nullptr);
                       // Read before the pointer moves. The next step reads the same pixel again,
                       // so the change from 0xFBEEF3 to 0xFFFFFF comes from hovering alone.
                       normal = canvas->GetPixel(370, 177);
                       gold = canvas->GetPixel(320, 87);
                       // Row 470 of 480 lies slightly above the gradient's end, hence the
                       // tolerance of 3 per channel below: red, for instance, may be 164 to 170.
                       bottomLeft = canvas->GetPixel(5, 470);
                       picture = canvas->GetPixel(45, 300);
                       savedEng = canvas->SaveToPng(platform::FromUtf8(ScreenshotPath("launcher_eng.png")));
                       platform::synthetic::MouseMove(370, 177);
                   },
                   [&] {
                       hover = Picture()->GetPixel(370, 177);
                       Click(540, 418);  // "Dansk"
                   },
                   [&] {
                       afterSwitch = CurrentName();
                       // The new panel paints once the loop finds nothing else to do.
                   },
                   [&] {
                       ASSERT_NE(Picture(), nullptr);
                       savedDan = Picture()->SaveToPng(platform::FromUtf8(ScreenshotPath("launcher_dan.png")));
                       // This click ends the program without a close request, and the empty list
                       // of started programs shows that leaving does not start the game.
                       Click(480, 320);  // "Afslut"
                   }});
    EXPECT_EQ(RunLauncher(nullptr, platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(savedEng);
    EXPECT_TRUE(savedDan);
    EXPECT_EQ(normal, 0xFBEEF3u);  // the button's face
    EXPECT_EQ(hover, 0xFFFFFFu);   // its hover face
    EXPECT_EQ(gold, 0xE0A526u);    // the line under the title
    // The bottom of the gradient.
    EXPECT_NEAR(Red(bottomLeft), 167, 3);
    EXPECT_NEAR(Green(bottomLeft), 66, 3);
    EXPECT_NEAR(Blue(bottomLeft), 109, 3);
    EXPECT_GT(Red(picture), 230);  // the picture's light panel
    EXPECT_GT(Green(picture), 220);
    // The language in memory carries the bare name "dan", while the registry value checked below
    // carries the file name "dan.lang".
    EXPECT_EQ(afterSwitch, u"dan");
    EXPECT_TRUE(Log().started.empty());
    EXPECT_EQ(launchertest::QueryString(kKey, u"Language"), u"dan.lang");

    // The saved screenshot holds what the canvas held.
    platform::CanvasImage shot;
    ASSERT_TRUE(shot.Load(platform::FromUtf8(ScreenshotPath("launcher_eng.png"))));
    EXPECT_EQ(shot.GetWidth(), 640);
    // The loaded image reports an opaque alpha of 0xFF in its top byte, so the canvas pixel
    // 0xFBEEF3 comes back as 0xFFFBEEF3.
    EXPECT_EQ(shot.GetPixel(370, 177), 0xFFFBEEF3u);
}

TEST_F(LauncherProgram, OnlyTheExitCommandDestroysTheWindow) {
    bool aliveAfterOtherCommands = false;
    Script script({[&] {
        platform::WindowHandle window = g_lpLauncher->GetWindow();
        platform::SendMessage(window, platform::WM_COMMAND, IDM_LAUNCHER_ABOUT, 0);
        platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
        // Checked between the other commands and the exit command. The flag starts as false, so
        // the test also fails if the step never gets this far.
        aliveAfterOtherCommands = platform::IsWindow(window);
        platform::SendMessage(window, platform::WM_COMMAND, IDM_LAUNCHER_EXIT, 0);
    }});
    EXPECT_EQ(RunLauncher(nullptr, platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(aliveAfterOtherCommands);
}

TEST_F(LauncherProgram, AltSlashIsTheAboutCommandAndLeavesTheLauncherOpen) {
    const auto table = GetLauncherAccelerators();
    ASSERT_EQ(table.size(), 2u);
    for (const platform::Accelerator& entry : table) {
        EXPECT_EQ(entry.command, IDM_LAUNCHER_ABOUT);
        EXPECT_EQ(entry.key, platform::VK_OEM_2);
        EXPECT_NE(entry.flags & platform::FALT, 0);
    }
    bool alive = false;
    Script script({[] {
                       // Alt goes down first and comes up last, so the key is pressed twice under
                       // it: once with Alt alone and once with Shift as well.
                       platform::synthetic::Key(platform::VK_MENU, true);
                       platform::synthetic::Key(platform::VK_OEM_2, true);
                       platform::synthetic::Key(platform::VK_OEM_2, false);
                       platform::synthetic::Key(platform::VK_SHIFT, true);
                       platform::synthetic::Key(platform::VK_OEM_2, true);
                       platform::synthetic::Key(platform::VK_OEM_2, false);
                       platform::synthetic::Key(platform::VK_SHIFT, false);
                       platform::synthetic::Key(platform::VK_MENU, false);
                   },
                   [&] {
                       // Looked at one idle pass after the keys, when the loop has had the chance
                       // to act on them. The step must then ask for the close itself.
                       alive = g_lpLauncher != nullptr && platform::IsWindow(g_lpLauncher->GetWindow());
                       platform::synthetic::CloseRequest();
                   }});
    EXPECT_EQ(RunLauncher(nullptr, platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(alive);
}

// Press, reading and release are spread over separate idle passes so that the button can repaint
// between them. After the release the pointer is still over the button, so the pixel shows the
// hover face 0xFFFFFF, not the normal one.
TEST_F(LauncherProgram, HoverAndPressRedrawTheButtonInTheWindow) {
    std::uint32_t pressed = 0;
    std::uint32_t released = 0;
    Script script({[] { platform::synthetic::MouseMove(370, 249); },  // over "Read me"
                   [] { platform::synthetic::MouseButton(1, true, 370, 249); },
                   [&] {
                       pressed = Picture()->GetPixel(371, 251);
                       platform::synthetic::MouseButton(1, false, 370, 249);
                   },
                   [&] {
                       released = Picture()->GetPixel(371, 251);
                       platform::synthetic::CloseRequest();
                   }});
    EXPECT_EQ(RunLauncher(nullptr, platform::SW_SHOWNORMAL), 0);
    EXPECT_EQ(pressed, 0xE9C9D8u);
    EXPECT_EQ(released, 0xFFFFFFu);
    ASSERT_EQ(Log().opened.size(), 1u);
    EXPECT_EQ(Log().opened[0], u"ReadMe_eng.txt");
}

TEST_F(LauncherProgram, WithoutConsoleIniTheWindowStaysEmpty) {
    // SetUp has already copied the file, so it has to be removed here, before RunLauncher looks
    // for it.
    std::filesystem::remove(m_Dir.file("console.ini"));
    bool noPanel = false;
    Script script({[&] {
        noPanel = g_lpLauncher != nullptr && g_lpLauncher->GetPanel() == nullptr;
        platform::synthetic::CloseRequest();
    }});
    EXPECT_EQ(RunLauncher(nullptr, platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(noPanel);
    // The run still returns 0, but it leaves exactly one logged message and creates no registry
    // key.
    EXPECT_EQ(Log().messages.size(), 1u);
    EXPECT_FALSE(launchertest::KeyExists(kKey));
}

/// The built program copied into a folder of its own.
std::string CopyProgram(const std::string& folder) {
    const std::string program = folder + "/brevana-vendaro-console";
    bvtest::CopyFile(std::string(BV_BIN_DIR) + "/brevana-vendaro-console", program);
    return program;
}

TEST_F(LauncherProgram, BuiltProgramReadsConsoleIniBesideItselfAndEndsWhenClosed) {
    // SetUp has put console.ini and the skin into this same folder, so the copied program finds
    // them beside itself.
    const std::string program = CopyProgram(m_Dir.path());
    const std::string config = m_Dir.file("cfg");
    bvtest::MakeDirs(config);
    // Started from another folder: the launcher makes its own folder current.
    bvtest::ChildProcess child(program, {}, {"SDL_VIDEODRIVER=offscreen", "XDG_CONFIG_HOME=" + config}, "/");
    // The child keeps its registry under XDG_CONFIG_HOME, here a temporary folder, so the user's
    // own settings stay untouched. The path is kKey in lower case with ".key" added.
    const std::string keyFile = config + "/Orvanel/registry/hkcu/software/brevanavendaro.key";
    // The key file's appearance tells that startup got as far as storing settings; only then is
    // the signal sent.
    ASSERT_TRUE(bvtest::WaitForFile(keyFile, 20000)) << child.Stderr();
    ASSERT_TRUE(child.Running());
    child.Signal(SIGTERM);  // the desktop asks the program to end
    ASSERT_TRUE(child.Wait(20000));
    // An exit code of 0 means the program turned SIGTERM into an orderly end, since the signal's
    // default action would have killed it.
    EXPECT_EQ(child.ExitCode(), 0) << child.Stderr();
    const std::vector<std::uint8_t> bytes = bvtest::ReadBytes(keyFile);
    const std::string text(bytes.begin(), bytes.end());
    // The newlines on both sides make this match a whole line, not the tail of another value's
    // name.
    EXPECT_NE(text.find("\nLanguage=\"eng.lang\"\n"), std::string::npos) << text;
}

TEST_F(LauncherProgram, BuiltProgramEndsWithZeroWhenNoWindowCanBeMade) {
    const std::string program = CopyProgram(m_Dir.path());
    const std::string config = m_Dir.file("cfg");
    bvtest::MakeDirs(config);
    // SDL finds no video driver of this name, so creating the window fails even on a machine with
    // a display.
    bvtest::ChildProcess child(program, {}, {"SDL_VIDEODRIVER=no-such-driver", "XDG_CONFIG_HOME=" + config},
                               m_Dir.path());
    ASSERT_TRUE(child.Wait(20000));
    EXPECT_EQ(child.ExitCode(), 0) << child.Stderr();
    // console.ini was never read: nothing was written.
    EXPECT_FALSE(bvtest::Exists(config + "/Orvanel"));
}

}  // namespace
