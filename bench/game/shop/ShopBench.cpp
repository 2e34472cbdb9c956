// Shop benchmarks: one frame of a full shop (every browsing, waiting and
// queue spot held by a customer, the fitting rooms in use, a bonus item on
// every bonus spot, money pop-ups rising, as many customers again waiting
// at the entry), on the recording device (the game's own cost) and on the
// OpenGL device. Measured: BrevanaShop::Update alone, the layer-0 draw
// submission alone (objects, overlays, particles) and both. Every
// iteration runs the whole frame; only the measured part is timed. The
// scene is built through the shop's own calls and rebuilt, untimed, every
// kSceneFrames frames, after a check that it is still full. Run headless
// with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/CSingleton.h"
#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSpriteManager.h"
#include "engine/graphics/CharSet.h"
#include "engine/particles/ParticleManager.h"
#include "game/level/PlayerProfiles.h"
#include "game/shop/BonusItem.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/ClothItem.h"
#include "game/shop/Customer.h"
#include "game/shop/FittingRoom.h"
#include "game/shop/MoneyPopup.h"
#include "game/shop/ShopHost.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/window/Window.h"
#include "tests/support/shop/ShopContent.h"

using namespace platform;
using shoptest::Common;
using shoptest::Interactive;
using shoptest::Layout;
using shoptest::Placed;

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr std::uint32_t kFrameMs = 16;
/// Measured frames per built scene (money pop-ups start fading 2000 ms after they appear).
constexpr int kSceneFrames = 64;
/// Scenes per benchmark run.
constexpr int kScenes = 10;
/// The scene: spots per list, fitting rooms, pop-ups.
constexpr int kBrowseSpots = 12;
constexpr int kWaitSpots = 6;
constexpr int kDeskSpots = 6;
constexpr int kBonusSpots = 8;
constexpr int kRooms = 3;
constexpr int kPopups = 4;
/// Customers held at the entry: as many as hold spots.
constexpr int kEntryCustomers = kBrowseSpots + kWaitSpots + kDeskSpots;
/// A fitting room stays occupied this long: the scene is measured well within it.
constexpr int kRoomOccupiedMs = 20000;
/// Most frames any step of the scene's build may take.
constexpr int kBuildLimit = 8000;

/// The level's side: plenty of bonus items, everything else counted away.
class BenchHost : public ShopHost {
public:
    bool IsTutorialRunning() const override { return false; }
    bool IsUpgradeMode() const override { return false; }
    void PostTutorialEvent(std::int32_t, float, float, std::int32_t, GameObject*) override {}
    void AddMoney(std::int32_t amount) override { m_nMoney += amount; }
    std::int32_t GetBonusKinds() const override { return 2; }
    std::int32_t GetMaxBonusItems() const override { return 1000000; }
    std::int32_t GetBonusItemsCollected() const override { return 0; }
    void AddBonusItemCollected() override {}
    void AddCustomerEntered() override {}
    void AddItemsSold(std::int32_t) override {}
    void AddCustomerServed() override {}
    std::int32_t m_nMoney = 0;
};

std::intptr_t BenchWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

/// A private content folder, made the current directory and the user's
/// configuration and data folders for the run.
class BenchFolder {
public:
    BenchFolder() {
        m_oldCwd = std::filesystem::current_path();
        m_path = std::filesystem::temp_directory_path() / ("bv-shop-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path / "config");
        std::filesystem::create_directories(m_path / "data");
        setenv("XDG_CONFIG_HOME", (m_path / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_path / "data").c_str(), 1);
        std::filesystem::current_path(m_path);
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::current_path(m_oldCwd, error);
        std::filesystem::remove_all(m_path, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_oldCwd;
};

/// The shop's content for the full scene.
void WriteContent(shoptest::ShopContent& content) {
    content.WriteBaseContent();
    content.WriteFile("Sprites\\person.spt",
                      "default 1 100 0\nidle 1 100 0\nwalk 2 100 0\nhold 1 100 0\nhold2 1 100 0\nlike 2 100 2 3\n"
                      "dislike 2 100 2 3\nsad 1 100 0\nsadh 1 100 0\ncashier 3 100 1\npoint 2 100 2 0\n");
    content.WritePicture("Sprites\\person.pic", 3 * 32, 11 * 64, 0xFFC08060u);
    content.WriteSprite("Sprites\\fixture.spt", 80, 100, {{"default"}, {"idle"}}, 0xFF6080C0u);
    content.WriteSprite("Sprites\\timer.spt", 10, 10, {{"default", 3, 100, 1}});
    for (const char* picture : {"ThinkBallonSml", "ThinkBallon0", "ThinkBallon1", "ThinkBallon2", "ThinkBallon3"})
        content.WritePicture(std::string("Resource\\") + picture + ".pic", 64, 48, 0xFFFFFFFFu);
    content.WritePicture("Resource\\shop.pic", kScreenWidth, kScreenHeight, 0xFF808080u);

    const char* garments[] = {"Template\\dress.obj", "Template\\shirt.obj", "Template\\skirt.obj", "Template\\hat.obj"};
    for (int kind = 0; kind < 4; ++kind) content.WriteGarment(garments[kind], kind, 50 + 10 * kind);
    content.WriteBonusTemplate(1);
    content.WriteMoneyTemplate(300.0f, 180.0f);

    std::string walks;
    for (int i = 0; i < 12; ++i) walks += "walk 0 1 1 0\n";
    for (int i = 0; i < 8; ++i) walks += "0 0 ";
    walks += "\n";
    Common person;
    person.sprite = "Sprites\\person.spt";
    person.shadow = 1;
    person.x = 500.0f;
    person.y = 650.0f;
    content.WriteTemplate("Template\\player.obj", GameObject::kTypePlayer,
                          shoptest::ShopContent::CommonText(person) + shoptest::ShopContent::FootprintText(false) +
                              shoptest::ShopContent::InteractiveText(Interactive{}) + walks);
    person.x = 0.0f;
    person.y = 0.0f;
    Interactive customerUse;
    customerUse.useX = 30.0f;
    // One to three garments of four kinds, always liked, browsing 100 ms.
    content.WriteTemplate("Template\\customer.obj", GameObject::kTypeCustomer,
                          shoptest::ShopContent::CommonText(person) + shoptest::ShopContent::FootprintText(false) +
                              shoptest::ShopContent::InteractiveText(customerUse) + walks +
                              "1 3 100 100 4000 3 1 0 4 0 1 2 3\n");

    Common fixture;
    fixture.sprite = "Sprites\\fixture.spt";
    fixture.shadow = 1;
    Interactive below;
    below.useY = 20.0f;
    for (int kind = 0; kind < 4; ++kind) {
        std::string text = shoptest::ShopContent::CommonText(fixture) + shoptest::ShopContent::FootprintText(true, 0, 60, 0, 0) +
                           shoptest::ShopContent::InteractiveText(below) + "0 0 4 0 5 0 0 \"Sprites\\timer.spt\" 1 " +
                           std::to_string(kind) + " \"" + garments[kind] + "\"\n";
        for (int i = 0; i < 5; ++i) text += "0 0 ";
        content.WriteTemplate("Template\\rack" + std::to_string(kind) + ".obj", GameObject::kTypeClothRack, text + "\n");
    }
    content.WriteTemplate("Template\\room.obj", GameObject::kTypeFittingRoom,
                          shoptest::ShopContent::CommonText(fixture) + shoptest::ShopContent::FootprintText(false) +
                              shoptest::ShopContent::InteractiveText(below) + "0 " + std::to_string(kRoomOccupiedMs) +
                              "\n");
    content.WriteTemplate("Template\\desk.obj", GameObject::kTypeCashDesk,
                          shoptest::ShopContent::CommonText(fixture) + shoptest::ShopContent::FootprintText(true, 0, 60, 0, 0) +
                              shoptest::ShopContent::InteractiveText(below) + "0 20\n");
    content.WriteBin();

    Layout layout;
    layout.entryX = 512.0f;
    layout.entryY = 740.0f;
    layout.exitX = 512.0f;
    layout.exitY = 766.0f;
    for (int i = 0; i < kBrowseSpots; ++i)
        layout.spots[BrevanaShop::kSpotBrowse].push_back({120.0f + 80.0f * static_cast<float>(i % 6), i < 6 ? 480.0f : 560.0f});
    for (int i = 0; i < kWaitSpots; ++i)
        layout.spots[BrevanaShop::kSpotWaitRoom].push_back({640.0f + 50.0f * static_cast<float>(i), 420.0f});
    for (int i = 0; i < kDeskSpots; ++i)
        layout.spots[BrevanaShop::kSpotDesk].push_back({140.0f + 40.0f * static_cast<float>(i), 260.0f});
    for (int i = 0; i < kBonusSpots; ++i)
        layout.spots[BrevanaShop::kSpotBonus].push_back({100.0f + 110.0f * static_cast<float>(i), 690.0f});
    layout.customers.push_back("Template\\customer.obj");
    for (int kind = 0; kind < 4; ++kind)
        layout.placed.push_back(Placed{"Template\\rack" + std::to_string(kind) + ".obj", 150.0f + 130.0f * kind, 380.0f, 1});
    for (int room = 0; room < kRooms; ++room)
        layout.placed.push_back(Placed{"Template\\room.obj", 680.0f + 110.0f * room, 300.0f, 1});
    layout.placed.push_back(Placed{"Template\\desk.obj", 300.0f, 200.0f, 1});
    layout.placed.push_back(Placed{"Template\\bin.obj", 950.0f, 600.0f, 1});
    content.WriteFile("Level\\shop.txt", shoptest::ShopContent::LayoutText(layout));
}

/// The engine, the content and the full shop, on one device.
class ShopScene {
public:
    explicit ShopScene(bool recording) : m_bRecording(recording), m_Content(m_Folder.path()) {
        SetClockSource(&m_Clock);
        if (recording) {
            GfxRecordingSystem::Config() = {};
            GfxRecordingSystem::Config().desktop = GfxDisplayMode{kScreenWidth, kScreenHeight, 60, FMT_X8R8G8B8};
            SetGfxSystemFactory(&GfxRecordingSystem::Factory);
        } else {
            SetGfxSystemFactory(nullptr);
        }
        RegisterWindowClass(WindowClass{0, &BenchWindowProc, 0, u"BvShopBench"});
        m_Window = CreateWindow(u"BvShopBench", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight);
        try {
            WriteContent(m_Content);
            std::filesystem::create_directories(m_Content.ContentFile("Font"));
            for (const char* file : {"normal_eng.font", "normal_eng.pic"})
                std::filesystem::copy_file(std::string(BV_BIN_DIR) + "/Font/" + file,
                                           m_Content.ContentFile(std::string("Font/") + file),
                                           std::filesystem::copy_options::overwrite_existing);
            m_Renderer.Init(m_Window, kScreenWidth, kScreenHeight, 32, false);
            HoldFrameTime();
            m_Renderer.AddFont(u"Font\\normal_eng.font", 12);
            m_lpSprites = std::make_unique<CSpriteManager>();
            m_lpProfiles = std::make_unique<PlayerProfiles>();
            ShopHost::Register(&m_Host);
            m_bOk = true;
        } catch (Exception* e) {
            m_szError = ToUtf8(e->GetDescription());
            delete e;
        } catch (const std::exception& e) {
            m_szError = e.what();
        }
    }
    ~ShopScene() {
        m_lpShop.reset();
        m_lpSprites.reset();
        m_lpProfiles.reset();
        ShopHost::Register(nullptr);
        m_Renderer.Shutdown();
        if (m_Window) DestroyWindow(m_Window);
        SetGfxSystemFactory(nullptr);
        SetClockSource(nullptr);
    }
    ShopScene(const ShopScene&) = delete;
    ShopScene& operator=(const ShopScene&) = delete;

    bool ok() const { return m_bOk; }
    const std::string& error() const { return m_szError; }
    BrevanaShop& shop() { return *m_lpShop; }

    /// The frame's update before the shop: the clock moves on, particles and sprites.
    void BeforeUpdate() {
        m_Clock.Advance(kFrameMs);
        HoldFrameTime();
        Singleton<ParticleManager>::Instance()->Update();
        m_lpSprites->Update();
    }
    /// The layer-0 draw as the level submits it: objects, overlays, particles.
    void DrawLayer0() {
        m_lpShop->DrawLayer(0);
        m_lpShop->DrawLayerOverlay(0);
        Singleton<ParticleManager>::Instance()->Render(0);
    }
    void BeginFrame() { CSingleton::GetDevice()->BeginFrame(); }
    /// Ends the frame: on the recording device the calls are dropped; on
    /// OpenGL the back buffer is read back, which waits for the drawing.
    void FinishFrame() {
        CDevice* device = CSingleton::GetDevice();
        if (m_bRecording) {
            device->EndFrame();
            m_nDraws = static_cast<int>(GfxRecordingSystem::LastDevice()->CallsNamed("DrawPrimitiveUP").size());
            GfxRecordingSystem::LastDevice()->ClearCalls();
        } else {
            GfxSurface* surface = nullptr;
            device->GetD3DDevice()->GetBackBufferData(&surface);
            if (surface) surface->Release();
        }
        HoldFrameTime();
    }
    /// One frame's update alone, for the build (where a read-back on OpenGL would cost most).
    void Step() {
        BeforeUpdate();
        m_lpShop->Update();
    }
    /// One whole frame, untimed.
    void Frame() {
        BeforeUpdate();
        m_lpShop->Update();
        BeginFrame();
        DrawLayer0();
        FinishFrame();
    }

    /// A fresh shop brought to the full scene, mostly by update-only frames
    /// (the last frames are whole ones); false (with a reason) when a step
    /// did not finish.
    bool Build() {
        m_lpShop.reset();
        RestartRandomSequence();
        m_lpShop = std::make_unique<BrevanaShop>();
        m_lpShop->LoadLevel(u"Level\\shop.txt");
        m_lpShop->SetSpawnParams(1000000, 1000000, 0, 0);  // no customer comes by itself
        m_lpShop->RebuildCatalog();
        m_lpShop->EnableSpawning(true);

        // The desk queue: six customers served, tried on, liked, queued at the unmanned desk.
        std::vector<Customer*> desk = Spawn(kDeskSpots);
        if (!RunUntil([&] { return AllIn(desk, Customer::kWaitGarments); })) return Fail("desk group browsing");
        for (Customer* c : desk) Hand(*c);
        if (!RunUntil([&] { return AllIn(desk, Customer::kWaitDesk); })) return Fail("desk group queueing");

        // The room users and the room waiters: served first, then nine browsers take their spots.
        std::vector<Customer*> rooms = Spawn(kRooms);
        std::vector<Customer*> waiting = Spawn(kWaitSpots);
        if (!RunUntil([&] { return AllIn(rooms, Customer::kWaitGarments) && AllIn(waiting, Customer::kWaitGarments); }))
            return Fail("room groups browsing");
        for (Customer* c : rooms) Hand(*c);
        for (Customer* c : waiting) Hand(*c);
        if (!RunUntil([&] { return AllIn(waiting, Customer::kWaitRoom) && AllIn(rooms, Customer::kTryingOn); }))
            return Fail("room groups waiting");

        // The browsers take every browsing spot; then as many again wait at the entry.
        m_Browsing = Spawn(kBrowseSpots);
        Step();
        m_Entry = Spawn(kEntryCustomers);
        if (!RunUntil([&] { return AllIn(m_Browsing, Customer::kWaitGarments); })) return Fail("browsers");

        // A bonus item flies to every bonus spot; money pop-ups rise one after the other.
        for (int i = 0; i < kBonusSpots; ++i) {
            if (!m_lpShop->SpawnBonusItem({512.0f, 500.0f})) return Fail("bonus item");
        }
        for (int i = 0; i < kPopups; ++i) {
            const std::int32_t pay = 60 + 20 * i;
            m_lpShop->CreateMoneyPopup(pay, i % 2 ? pay / 3 : 0);
            for (int f = 0; f < 15; ++f) Frame();
        }
        const std::string shortfall = Shortfall();
        return shortfall.empty() || Fail("not full after the build: " + shortfall);
    }

    /// What keeps the scene from being as built ("" when it is): every spot
    /// of lists 0 to 2 held by a customer in its waiting state, the rooms
    /// occupied, every bonus spot held by a landed item, the pop-ups rising,
    /// the entry full.
    std::string Shortfall() const {
        int occupiedRooms = 0, landed = 0, popups = 0, entering = 0;
        for (const auto& object : m_lpShop->GetObjects()) {
            if (const auto* room = dynamic_cast<const FittingRoom*>(object.get()))
                occupiedRooms += room->m_nState == FittingRoom::kStateOccupied;
            if (const auto* item = dynamic_cast<const BonusItem*>(object.get())) landed += item->m_nState == BonusItem::kWaiting;
            if (const auto* popup = dynamic_cast<const MoneyPopup*>(object.get())) popups += !popup->m_bFading;
            if (const auto* c = dynamic_cast<const Customer*>(object.get())) entering += c->m_nState == Customer::kEntering;
        }
        const int spotStates[3] = {Customer::kWaitGarments, Customer::kWaitRoom, Customer::kWaitDesk};
        for (int list = 0; list < 3; ++list) {
            for (const ShopSpot& spot : m_lpShop->GetSpots(list)) {
                const Customer* c = dynamic_cast<const Customer*>(spot.m_lpOccupant);
                if (!c) return "a free spot in list " + std::to_string(list);
                if (c->m_nState != spotStates[list])
                    return "a customer in state " + std::to_string(c->m_nState) + " on list " + std::to_string(list);
            }
        }
        if (occupiedRooms != kRooms) return std::to_string(occupiedRooms) + " rooms occupied";
        if (landed != kBonusSpots) return std::to_string(landed) + " bonus items waiting";
        if (popups != kPopups) return std::to_string(popups) + " pop-ups rising";
        if (entering != kEntryCustomers) return std::to_string(entering) + " customers at the entry";
        return "";
    }

    /// Listed objects, for the counters.
    int ObjectCount() const { return static_cast<int>(m_lpShop->GetObjects().size()); }
    /// Draw calls of the last frame on the recording device (0 on OpenGL).
    int DrawCount() const { return m_nDraws; }

private:
    static void HoldFrameTime() {
        if (CDevice* device = CSingleton::GetDevice()) device->m_fFrameTime = 1.0f;
    }
    std::vector<Customer*> Spawn(int count) {
        std::vector<Customer*> made;
        for (int i = 0; i < count; ++i) made.push_back(dynamic_cast<Customer*>(m_lpShop->SpawnCustomer()));
        return made;
    }
    static bool AllIn(const std::vector<Customer*>& customers, std::int32_t state) {
        for (const Customer* c : customers)
            if (c->m_nState != state) return false;
        return true;
    }
    bool RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < kBuildLimit; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    /// Hands the customer the garments it wants, as the player does.
    void Hand(Customer& customer) {
        const std::vector<ClothItem*> wanted(customer.m_WantedItems.begin(), customer.m_WantedItems.end());
        for (const ClothItem* item : wanted) {
            std::unique_ptr<GameObject> garment(m_lpShop->CreateFromTemplate(item->m_szTemplate, true));
            if (customer.ReceiveItem(static_cast<ClothItem*>(garment.get()))) garment.release();
        }
    }
    bool Fail(const std::string& step) {
        m_szError = "the scene's build stopped at: " + step;
        return false;
    }

    bool m_bRecording;
    BenchFolder m_Folder;
    shoptest::ShopContent m_Content;
    ManualClock m_Clock{1000};
    WindowHandle m_Window = nullptr;
    CRenderer m_Renderer;
    CharSet m_Glyphs;  ///< the language's glyph list the font consults
    std::unique_ptr<CSpriteManager> m_lpSprites;
    std::unique_ptr<PlayerProfiles> m_lpProfiles;
    BenchHost m_Host;
    std::unique_ptr<BrevanaShop> m_lpShop;
    std::vector<Customer*> m_Browsing;
    std::vector<Customer*> m_Entry;
    int m_nDraws = 0;
    bool m_bOk = false;
    std::string m_szError;
};

enum class Part { kUpdate, kDraw, kFrame };

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Runs whole frames of the full shop, timing the part measured.
void RunShop(benchmark::State& state, bool recording, Part part) {
    ShopScene scene(recording);
    if (!scene.ok()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    int frame = kSceneFrames;
    int objects = 0;
    std::string error;
    for (auto _ : state) {
        if (frame == kSceneFrames) {
            if (objects > 0 && !scene.Shortfall().empty()) {
                error = "the scene did not stay full: " + scene.Shortfall();
                break;
            }
            if (!scene.Build()) {
                error = scene.error();
                break;
            }
            objects = scene.ObjectCount();
            frame = 0;
        }
        ++frame;
        scene.BeforeUpdate();
        const auto updateStart = std::chrono::steady_clock::now();
        scene.shop().Update();
        const auto updateEnd = std::chrono::steady_clock::now();
        scene.BeginFrame();
        const auto drawStart = std::chrono::steady_clock::now();
        scene.DrawLayer0();
        const auto drawEnd = std::chrono::steady_clock::now();
        scene.FinishFrame();
        double seconds = 0.0;
        if (part != Part::kDraw) seconds += Seconds(updateEnd - updateStart);
        if (part != Part::kUpdate) seconds += Seconds(drawEnd - drawStart);
        state.SetIterationTime(seconds);
    }
    if (error.empty() && !scene.Shortfall().empty()) error = "the scene did not stay full: " + scene.Shortfall();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["objects"] = objects;
    if (recording) state.counters["draws"] = scene.DrawCount();
}

void BM_ShopUpdate_Recording(benchmark::State& state) { RunShop(state, true, Part::kUpdate); }
void BM_ShopDraw_Recording(benchmark::State& state) { RunShop(state, true, Part::kDraw); }
void BM_ShopFrame_Recording(benchmark::State& state) { RunShop(state, true, Part::kFrame); }
void BM_ShopUpdate_OpenGL(benchmark::State& state) { RunShop(state, false, Part::kUpdate); }
void BM_ShopDraw_OpenGL(benchmark::State& state) { RunShop(state, false, Part::kDraw); }
void BM_ShopFrame_OpenGL(benchmark::State& state) { RunShop(state, false, Part::kFrame); }

#define SHOP_BENCHMARK(name) \
    BENCHMARK(name)->UseManualTime()->Iterations(kScenes * kSceneFrames)->Unit(benchmark::kMicrosecond)
SHOP_BENCHMARK(BM_ShopUpdate_Recording);
SHOP_BENCHMARK(BM_ShopDraw_Recording);
SHOP_BENCHMARK(BM_ShopFrame_Recording);
SHOP_BENCHMARK(BM_ShopUpdate_OpenGL);
SHOP_BENCHMARK(BM_ShopDraw_OpenGL);
SHOP_BENCHMARK(BM_ShopFrame_OpenGL);

}  // namespace
