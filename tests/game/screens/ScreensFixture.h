// Test support for the game's screens: a private folder with small pictures
// of the sizes the screens expect, the generated fonts, cursors and glyph
// list, a string table per test, the settings, the profiles, the renderer on
// the recording graphics device, the sound manager, music player and the
// game's sound list, the UI manager and the screen container with all its
// screens; and an application whose main loop (re-entered by modal pages)
// runs frames on the virtual clock and one scripted step per frame.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CSingleton.h"
#include "engine/core/DataFolders.h"
#include "engine/core/GameApp.h"
#include "engine/core/StringTable.h"
#include "engine/core/SystemOptions.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/UIControl.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPage.h"
#include "game/level/CommonSounds.h"
#include "game/level/LevelRequest.h"
#include "game/level/PlayerProfiles.h"
#include "game/screens/GameMenu.h"
#include "game/screens/GameScreen.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/RendererTestFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shop/BoardFiles.h"

namespace screenstest {

/// The application the screens run in. Its main loop takes the platform's
/// messages as the game's does (quit ends it with false, the thread message
/// 1034 with true, anything else goes to the UI manager); with nothing
/// waiting it runs a frame. A frame moves the virtual clock on, runs the next
/// scripted step, updates the UI manager and the shown screens, and draws.
class ScreensApp final : public CGameApp {
public:
    /// Frames without a scripted step before a loop gives up.
    static constexpr int kIdleFrameLimit = 2000;
    /// Milliseconds the clock moves per frame.
    static constexpr std::uint32_t kFrameMs = 16;

    bool MainLoop() override {
        ++m_nDepth;
        int idle = 0;
        for (;;) {
            platform::Message msg;
            if (platform::PeekMessage(msg)) {
                if (msg.message == platform::WM_QUIT) {
                    --m_nDepth;
                    return false;
                }
                if (msg.window == nullptr && msg.message == UIManager::kModalEndMessage) {
                    --m_nDepth;
                    return true;
                }
                platform::TranslateMessage(msg);
                if (UIManager::Exists())
                    UIManager::Instance()->HandleMessage(msg.window, msg.message, msg.wParam, msg.lParam);
                continue;
            }
            if (m_Steps.empty() && ++idle > kIdleFrameLimit) {
                ADD_FAILURE() << "the main loop (depth " << m_nDepth << ") never ended";
                --m_nDepth;
                return false;
            }
            Update();
            Render();
        }
    }
    void OnKeyDown(std::uintptr_t) override {}
    void Update() override {
        ++m_nFrames;
        if (m_lpClock) m_lpClock->Advance(kFrameMs);
        if (!m_Steps.empty()) {
            auto step = std::move(m_Steps.front());
            m_Steps.pop_front();
            step();
        }
        if (UIManager::Exists()) UIManager::Instance()->Update();
        if (GameMenu::Exists()) GameMenu::Instance()->Update();
    }
    void Render() override {
        if (!UIManager::Exists()) return;
        UIManager::Instance()->Render(0);
        UIManager::Instance()->Render(2);
    }
    void StartGame(LevelRequest* request) override { m_Started.push_back(*request); }
    int Run(platform::InstanceHandle, platform::InstanceHandle, const char16_t*) override { return 0; }

    /// Adds a step run at the start of a later frame (one step per frame).
    void Then(std::function<void()> step) { m_Steps.push_back(std::move(step)); }

    platform::ManualClock* m_lpClock = nullptr;
    std::deque<std::function<void()>> m_Steps;
    std::vector<LevelRequest> m_Started;
    int m_nDepth = 0;
    int m_nFrames = 0;
};

/// The texts every test has; a test adds its own before SetUp's screens are
/// built by listing them in ExtraTexts.
inline const char kBaseTexts[] =
    "1 \"|\"\r\n2 \"OK\"\r\n3 \"Cancel\"\r\n6 \"Colours\"\r\n7 \"Size\"\r\n8 \"Smooth\"\r\n"
    "9 \"16 bits\"\r\n10 \"32 bits\"\r\n12 \"800 x 600\"\r\n13 \"1024 x 768\"\r\n14 \"Restart to apply\"\r\n"
    "23 \"Sound\"\r\n24 \"Music\"\r\n25 \"Verbose\"\r\n26 \"Options\"\r\n30 \"Profiles\"\r\n"
    "31 \"Your name:\"\r\n32 \"Select\"\r\n33 \"Delete\"\r\n34 \"Welcome, %s!\"\r\n35 \"Not you?\"\r\n"
    "36 \"New\"\r\n37 \"Choose\"\r\n38 \"Guest\"\r\n60 \"Play\"\r\n61 \"Options\"\r\n63 \"Credits\"\r\n"
    "64 \"Quit\"\r\n65 \"High scores\"\r\n902 \"Press delete again\"\r\n";

class ScreensFixture : public bvtest::RecordingRendererFixture {
protected:
    ScreensFixture() : RecordingRendererFixture(1024, 768) {}

    /// Texts of the test beyond the base ones (splash pictures, credits),
    /// in the language file's syntax.
    virtual std::string ExtraTexts() const { return "850 \"#Team\"\r\n851 \"@\"\r\n"; }
    /// Runs after the settings and profiles exist, before the screens are built.
    virtual void BeforeScreens() {}

    void SetUp() override {
        RecordingRendererFixture::SetUp();
        DrainMessages();
        platform::SetClockSource(&m_clock);
        m_app->m_lpClock = &m_clock;
        namespace fs = std::filesystem;
        for (const char* item : {"Font", "Cursors.cif", "eng.lang.code"})
            fs::copy(fs::path(BV_BIN_DIR) / item, fs::path(m_dir.path()) / item, fs::copy_options::recursive);
        WritePictures();
        // A test's own texts come first: the first entry of a number wins.
        const std::u16string texts = platform::FromUtf8(ExtraTexts() + kBaseTexts);
        GetStringTable()->LoadFromText(texts);
        InitDataFolders();

        m_options = std::make_unique<SystemOptions>();
        m_options->m_nScrWidth = 1024;
        m_options->m_nScrHeight = 768;
        m_options->m_nBitDepth = 32;
        m_options->m_nSoundVolumn = 70;
        m_options->m_nMusicVolumn = 40;
        m_options->m_bSmoothImage = true;
        m_options->m_bVerbose = false;
        m_profiles = std::make_unique<PlayerProfiles>();
        m_profiles->NameSpareProfile();

        StartRenderer(1024, 768);
        ASSERT_EQ(m_renderer->AddFont(u"Font\\normal_eng.font", 12), 0);
        ASSERT_EQ(m_renderer->AddFont(u"Font\\big_eng.font", 12), 1);
        m_renderer->GetDevice()->m_fFrameTime = 1.0f;
        m_sprites = std::make_unique<CSpriteManager>();
        m_charSet = std::make_unique<CharSet>();
        m_charSet->Load(u"eng.lang");
        m_sound = std::make_unique<SoundManager>(m_window.handle());
        m_music = std::make_unique<MusicPlayer>();
        m_commonSounds = std::make_unique<CommonSounds>();
        m_manager = std::make_unique<UIManager>();
        BeforeScreens();
        m_menu = std::make_unique<GameMenu>();
        m_menu->CreateScreens();
    }

    void TearDown() override {
        // The screens point into the manager's pages: they go first.
        m_menu.reset();
        m_manager.reset();
        m_commonSounds.reset();
        m_music.reset();
        m_sound.reset();
        m_charSet.reset();
        m_sprites.reset();
        RecordingRendererFixture::TearDown();
        m_profiles.reset();
        m_options.reset();
        m_app.reset();
        platform::SetClockSource(nullptr);
        DrainMessages();
    }

    /// Writes the pictures the screens load, at the sizes the tests rely on.
    void WritePictures() {
        bvtest::MakeDirs(m_dir.file("Resource/UI"));
        struct Pic {
            const char* name;
            int width;
            int height;
        };
        const Pic pictures[] = {
            {"black.pic", 8, 8},          {"PageBk.pic", 128, 128},     {"button.pic", 576, 40},
            {"big_button.pic", 1200, 70}, {"MainBk.pic", 1024, 768},    {"check.pic", 150, 30},
            {"LeftArrow.pic", 160, 40},   {"RightArrow.pic", 160, 40},  {"hbig_scrollbk.pic", 300, 20},
            {"hbig_scroll.pic", 40, 20},  {"hScrollArrow.pic", 64, 32}, {"textbox.pic", 240, 40},
            {"ListBox.pic", 280, 270},    {"sml_scrollbk.pic", 20, 240}, {"sml_scroll.pic", 40, 20},
            {"ScrollArrow.pic", 64, 32},
        };
        for (const Pic& p : pictures)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(std::string("Resource/UI/") + p.name), p.width, p.height,
                                              0xFF806040u));
        // The level's screens: the HUD, the result page, the mission map.
        const Pic levelPictures[] = {
            {"GameBk1.pic", 1024, 60}, {"TimerHand.pic", 40, 8},  {"ClockBk.pic", 60, 60},
            {"UI/PageBk2.pic", 128, 256}, {"ExpertStar.pic", 48, 48}, {"MissionBk.pic", 1024, 768},
            {"point1.pic", 20, 20},    {"point2.pic", 24, 24},    {"point4.pic", 30, 30},
            {"player.pic", 128, 80},
            // The upgrade mode's strip, white cover and dialog page.
            {"UpgradeMenu.pic", 1024, 70}, {"UI/white.pic", 8, 8}, {"NotePadBk.pic", 500, 450},
        };
        for (const Pic& p : levelPictures)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(std::string("Resource/") + p.name), p.width, p.height,
                                              0xFF406080u));
        // Two animations of two frames: each frame 64 by 40.
        WriteTextFile("Resource/player.spt", "default,2,100,0\r\nwalk,2,100,0\r\n");
        // The mini-game, its help and the fairy notes.
        const Pic miniGamePictures[] = {
            {"MiniGameBk.pic", 1024, 768}, {"NotePadBk.pic", 480, 520}, {"fairy.pic", 60, 80},
            {"help1.pic", 100, 80},        {"help2.pic", 100, 80},      {"help3.pic", 100, 80},
            {"help4.pic", 100, 80},
        };
        for (const Pic& p : miniGamePictures)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(std::string("Resource/") + p.name), p.width, p.height,
                                              0xFF303030u));
        WriteTextFile("Resource/fairy.spt", "default,1,100,0\r\n");
        // Symbol 0 (the target) and the nine items, each of its own colour.
        for (int i = 0; i <= 9; ++i)
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/item" + std::to_string(i) + ".pic"), kItemSize,
                                              kItemSize, ItemColor(i)));
        WriteMissions(kMissionCount);
        bvtest::MakeDirs(m_dir.file("Splash"));
        for (const char* name : {"Splash/one.pic", "Splash/two.pic"})
            ASSERT_TRUE(bvtest::WriteSolidPng(m_dir.file(name), 64, 48, 0xFF2040A0u));
    }

    /// The size of the symbol pictures "Resource/item0.pic" to "item9.pic".
    static constexpr int kItemSize = 40;
    /// The colour of symbol picture i (opaque; red, green and blue apart).
    static std::uint32_t ItemColor(int i) {
        return 0xFF000000u | (static_cast<std::uint32_t>(20 + 20 * i) << 16) |
               (static_cast<std::uint32_t>(200 - 15 * i) << 8) | static_cast<std::uint32_t>(i % 2 ? 220 : 30);
    }

    /// The colour of a board's cell background and reward picture.
    static constexpr std::uint32_t kCellColor = 0xFF202020u;

    /// The number of missions on the map.
    static constexpr int kMissionCount = 45;
    /// The centre of mission i's marker in the mission file WriteMissions writes.
    static int MissionX(int i) { return 60 + (i % 9) * 110; }
    static int MissionY(int i) { return 80 + (i / 9) * 130; }

    /// Writes a text file of the private folder as it stands.
    void WriteTextFile(const std::string& name, const std::string& text) {
        bvtest::WriteText(m_dir.file(name), text);
    }
    /// Writes a mini-game board file (a content name such as
    /// "Template\\Othello0.tpl") and the reward and cell pictures it names.
    void WriteBoard(const std::string& file, const shoptest::BoardFile& board) {
        // The reward picture 48 square, the cell background the symbols' size.
        const std::pair<std::string, int> pictures[] = {{board.rewardPicture, 48}, {board.cellPicture, kItemSize}};
        for (const auto& [picture, size] : pictures) {
            if (picture.empty() || !IsContentPath(platform::FromUtf8(picture))) continue;
            const std::string path = m_dir.file(ContentFile(picture));
            bvtest::MakeDirs(std::filesystem::path(path).parent_path().string());
            ASSERT_TRUE(bvtest::WriteSolidPng(path, size, size, kCellColor));
        }
        bvtest::MakeDirs(m_dir.file("Template"));
        WriteTextFile(ContentFile(file), shoptest::BoardText(board));
    }
    /// A content name with its backslashes as the folder's separators.
    static std::string ContentFile(std::string name) {
        for (char& c : name)
            if (c == '\\') c = '/';
        return name;
    }
    /// Writes "Template/missions.tpl" with the first count mission centres.
    void WriteMissions(int count) {
        bvtest::MakeDirs(m_dir.file("Template"));
        std::string text = "/ mission map: x, y per mission /\r\n";
        for (int i = 0; i < count; ++i)
            text += std::to_string(MissionX(i)) + ", " + std::to_string(MissionY(i)) + "\r\n";
        WriteTextFile("Template/missions.tpl", text);
    }

    /// Takes every waiting message without handing it on.
    static void DrainMessages() {
        platform::Message msg;
        while (platform::PeekMessage(msg)) {
        }
    }

    /// Hands the waiting messages to the UI manager, then runs n frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Message msg;
            while (platform::PeekMessage(msg)) {
                platform::TranslateMessage(msg);
                m_manager->HandleMessage(msg.window, msg.message, msg.wParam, msg.lParam);
            }
            m_app->Update();
            m_app->Render();
        }
    }

    /// A left click at virtual (and device) pixel (x, y), straight to the manager.
    void Click(int x, int y) {
        platform::synthetic::MouseMove(x, y);
        DrainMessages();
        m_manager->HandleMessage(m_window.handle(), platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y));
        m_manager->HandleMessage(m_window.handle(), platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                                 platform::MakeLParam(x, y));
        m_manager->HandleMessage(m_window.handle(), platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
    }
    /// A click in the middle of a control.
    void ClickOn(const UIControl* control) {
        const platform::Rect r = control->GetDeviceRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    /// A typed character, straight to the manager.
    void Type(char16_t character) {
        m_manager->HandleMessage(m_window.handle(), platform::WM_CHAR, character, 0);
    }

    /// The screen with number index, as its class.
    template <class T>
    T* Screen(int index) const {
        return static_cast<T*>(m_menu->GetScreen(index));
    }

    /// The shown flags of the nineteen screens.
    std::vector<int> ShownScreens() const {
        std::vector<int> shown;
        for (int i = 0; i < SCREEN_COUNT; ++i)
            if (m_menu->GetScreen(i) && m_menu->GetScreen(i)->m_bShown) shown.push_back(i);
        return shown;
    }

    platform::ManualClock m_clock{1000};
    std::unique_ptr<ScreensApp> m_app = std::make_unique<ScreensApp>();
    std::unique_ptr<SystemOptions> m_options;
    std::unique_ptr<PlayerProfiles> m_profiles;
    std::unique_ptr<CSpriteManager> m_sprites;
    std::unique_ptr<CharSet> m_charSet;
    std::unique_ptr<SoundManager> m_sound;
    std::unique_ptr<MusicPlayer> m_music;
    std::unique_ptr<CommonSounds> m_commonSounds;
    std::unique_ptr<UIManager> m_manager;
    std::unique_ptr<GameMenu> m_menu;
};

}  // namespace screenstest
