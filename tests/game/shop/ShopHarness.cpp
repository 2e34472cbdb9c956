// The shop test harness: content writers, frames and clicks.
#include "tests/game/shop/ShopHarness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/CSingleton.h"
#include "engine/core/Random.h"
#include "engine/graphics/CDevice.h"
#include "engine/particles/ParticleManager.h"
#include "game/shop/InteractiveObject.h"
#include "game/shop/ObjectFactory.h"
#include "platform/system/Text.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace shoptest {

namespace {

std::string OnDisk(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string Num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

/// Keeps the frame-time factor at 1.0 whatever the last frame measured.
void HoldFrameTime() {
    if (CDevice* device = CSingleton::GetDevice()) device->m_fFrameTime = 1.0f;
}

}  // namespace

void ShopHarness::SetUp() {
    RecordingRendererFixture::SetUp();
    platform::SetClockSource(&m_Clock);
    RestartRandomSequence();
    Config().desktop = platform::GfxDisplayMode{1024, 768, 60, platform::FMT_X8R8G8B8};
    // What the engine and the shop load for every level.
    bvtest::MakeDirs(m_dir.file("Resource/UI"));
    bvtest::MakeDirs(m_dir.file("Template"));
    EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/UI/black.pic"), 1, 1, 0xFF000000u));
    EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/mark.pic"), 10, 10, 0xFFFF0000u));
    EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file("Resource/shop.pic"), 16, 16, 0xFF808080u));
    for (const char* picture : {"PriceTag", "WrongCloth", "FullHeart", "EmptyHeart", "ThinkBallonSml", "ThinkBallon0",
                                "ThinkBallon1", "ThinkBallon2", "ThinkBallon3"}) {
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(std::string("Resource/") + picture + ".pic"), 8, 8, 0xFFFFFFFFu));
    }
    EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file("Template/spark.png"), 4, 4, 0xFFFFFFFFu));
    WriteFile("Template\\bonus_particles.tpl", "DATA Texture Template\\spark.png DATA EmitCount 2\nADD PointRender2D Renderer\n");
    WriteFile("Template\\firework.tpl",
              "DATA Texture Template\\spark.png DATA EmitCount 5 DATA Age 0.25\n"
              "ADD SimpleDecay Action ADD SimpleKiller Killer ADD PointRender2D Renderer\n");
    WriteSprite("Sprites\\box.spt", 20, 40, {{"default"}, {"idle", 2}});
    StartRenderer(1024, 768);
    HoldFrameTime();
    m_lpSprites = std::make_unique<CSpriteManager>();
    m_lpProfiles = std::make_unique<PlayerProfiles>();
    ShopHost::Register(&m_Host);
}

void ShopHarness::TearDown() {
    m_lpShop.reset();
    m_lpSprites.reset();
    m_lpProfiles.reset();
    ShopHost::Register(nullptr);
    RecordingRendererFixture::TearDown();
    platform::SetClockSource(nullptr);
}

void ShopHarness::WriteFile(const std::string& path, const std::string& text) {
    const std::string file = m_dir.file(OnDisk(path));
    const std::size_t slash = file.rfind('/');
    if (slash != std::string::npos) bvtest::MakeDirs(file.substr(0, slash));
    bvtest::WriteText(file, text);
}

void ShopHarness::WriteSprite(const std::string& path, int frameWidth, int frameHeight, const std::vector<Anim>& anims,
                              std::uint32_t argb, const std::vector<std::uint32_t>& pixels) {
    std::string table;
    int widest = 1;
    for (const Anim& a : anims) {
        table += a.name + " " + std::to_string(a.frames) + " " + std::to_string(a.frameTime) + " " +
                 std::to_string(a.mode) + "\n";
        widest = std::max(widest, a.frames);
    }
    WriteFile(path, table);
    const std::string sheet = OnDisk(path.substr(0, path.size() - 3) + "pic");
    const int width = frameWidth * widest;
    const int height = frameHeight * static_cast<int>(std::max<std::size_t>(anims.size(), 1));
    if (pixels.empty()) {
        EXPECT_TRUE(bvtest::WriteSolidPng(m_dir.file(sheet), width, height, argb));
    } else {
        EXPECT_TRUE(bvtest::WritePng(m_dir.file(sheet), width, height, pixels));
    }
}

std::string ShopHarness::CommonText(const Common& c) {
    return "\"" + c.sprite + "\" " + std::to_string(c.layer) + " " + std::to_string(c.depthBias) + " " + Num(c.scale) +
           " " + Num(c.x) + " " + Num(c.y) + " " + Num(c.drawOffsetX) + " " + Num(c.drawOffsetY) + " " +
           std::to_string(c.shadow) + " " + std::to_string(c.shadowOffset) + " " + std::to_string(c.boxHit) + "\n";
}

std::string ShopHarness::FootprintText(bool present, int l, int t, int r, int b) {
    if (!present) return "0\n";
    return "1 " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b) + "\n";
}

std::string ShopHarness::InteractiveText(const Interactive& i) {
    std::string text = Num(i.useX) + " " + Num(i.useY) + " " + std::to_string(i.absolute) + " " + Num(i.markX) + " " +
                       Num(i.markY) + " " + std::to_string(i.name) + " " + std::to_string(i.description) + " " +
                       std::to_string(i.cost) + " ";
    if (i.upgrades.empty() && !i.upgradable) return text + "0\n";
    text += "1 " + std::to_string(i.upgrades.size());
    for (const std::string& u : i.upgrades) text += " \"" + u + "\"";
    return text + "\n";
}

void ShopHarness::WriteTemplate(const std::string& path, int type, const std::string& text) {
    WriteFile(path, std::to_string(type) + "\n" + text);
}

void ShopHarness::WriteGarment(const std::string& path, int kind, int price, const Common& c) {
    WriteSprite("Sprites\\icon.spt", 8, 8, {{"default"}});
    WriteTemplate(path, GameObject::kTypeClothItem,
                  CommonText(c) + FootprintText(false) + std::to_string(kind) + " " + std::to_string(price) +
                      " \"Sprites\\icon.spt\" 1 2\n");
}

void ShopHarness::WriteBonusTemplate(int kind, const Common& c) {
    WriteTemplate("Template\\BonusItem" + std::to_string(kind) + ".obj", GameObject::kTypeBonusItem,
                  CommonText(c) + FootprintText(false) + InteractiveText(Interactive{}));
}

void ShopHarness::WriteMoneyTemplate(float x, float y) {
    Common c;
    c.x = x;
    c.y = y;
    WriteTemplate("Template\\money.obj", GameObject::kTypeMoneyPopup, CommonText(c) + FootprintText(false));
}

std::string ShopHarness::PersonText() {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "walk" + std::to_string(i) + " 0 1 1 0\n";
    for (int i = 0; i < 8; ++i) text += "0 0 ";
    return text + "\n";
}

void ShopHarness::WritePlayer(float x, float y) {
    Common c;
    c.x = x;
    c.y = y;
    WriteTemplate("Template\\player.obj", GameObject::kTypePlayer,
                  CommonText(c) + FootprintText(false) + InteractiveText(Interactive{}) + PersonText());
}

void ShopHarness::WriteCustomer(const std::string& path, int minWanted, int maxWanted, int likeChance,
                                const std::vector<int>& kinds, int hearts, int browseMs, int patienceMs) {
    std::string text = CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}) + PersonText();
    text += std::to_string(minWanted) + " " + std::to_string(maxWanted) + " " + std::to_string(likeChance) + " " +
            std::to_string(browseMs) + " " + std::to_string(patienceMs) + " " + std::to_string(hearts) + " 1\n0\n" +
            std::to_string(kinds.size());
    for (int kind : kinds) text += " " + std::to_string(kind);
    WriteTemplate(path, GameObject::kTypeCustomer, text + "\n");
}

void ShopHarness::WriteRack(const std::string& path, const std::vector<std::pair<int, std::string>>& kinds,
                            int itemsPerKind, const Interactive& i) {
    WriteSprite("Sprites\\timer.spt", 8, 8, {{"default", 3, 100, 1}});
    std::string text = CommonText(Common{}) + FootprintText(true, 0, 0, 0, 0) + InteractiveText(i);
    text += "0 0 4 0 " + std::to_string(itemsPerKind) + " 0 0 \"Sprites\\timer.spt\" " + std::to_string(kinds.size());
    for (const auto& [kind, garment] : kinds) text += " " + std::to_string(kind) + " \"" + garment + "\"";
    text += "\n";
    for (std::size_t k = 0; k < kinds.size() * static_cast<std::size_t>(itemsPerKind); ++k) text += "0 0 ";
    WriteTemplate(path, GameObject::kTypeClothRack, text + "\n");
}

void ShopHarness::WriteDesk(const std::string& path) {
    WriteTemplate(path, GameObject::kTypeCashDesk,
                  CommonText(Common{}) + FootprintText(true, 0, 0, 0, 0) + InteractiveText(Interactive{}) + "0 10\n");
}

void ShopHarness::WriteBin(const std::string& path) {
    WriteTemplate(path, GameObject::kTypeDiscardBin,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}));
}

void ShopHarness::WriteRoom(const std::string& path, int occupiedMs) {
    WriteTemplate(path, GameObject::kTypeFittingRoom,
                  CommonText(Common{}) + FootprintText(false) + InteractiveText(Interactive{}) + "0 " +
                      std::to_string(occupiedMs) + "\n");
}

std::string ShopHarness::LayoutText(const Layout& l) {
    std::string text = "\"" + l.background + "\"\n" + Num(l.entryX) + " " + Num(l.entryY) + "\n" + Num(l.exitX) + " " +
                       Num(l.exitY) + "\n";
    for (const auto& spots : l.spots) {
        text += std::to_string(spots.size());
        for (const auto& [x, y] : spots) text += " " + Num(x) + " " + Num(y);
        text += "\n";
    }
    text += std::to_string(l.customers.size());
    for (const std::string& c : l.customers) text += " \"" + c + "\"";
    text += "\n";
    for (const std::vector<Placed>* records : {&l.placeholders, &l.placed}) {
        text += std::to_string(records->size()) + "\n";
        for (const Placed& p : *records)
            text += "\"" + p.path + "\" " + Num(p.x) + " " + Num(p.y) + " " + std::to_string(p.facing) + "\n";
    }
    return text;
}

void ShopHarness::WriteLayout(const std::string& path, const Layout& layout) {
    WritePlayer();
    WriteDesk();
    WriteFile(path, LayoutText(layout));
}

BrevanaShop& ShopHarness::LoadShop(Layout layout) {
    const bool hasDesk = std::any_of(layout.placed.begin(), layout.placed.end(),
                                     [](const Placed& p) { return p.path == "Template\\desk.obj"; });
    if (!hasDesk) layout.placed.push_back(Placed{"Template\\desk.obj", 800.0f, 300.0f, 1});
    WriteLayout("Level\\shop.txt", layout);
    MakeShop().LoadLevel(u"Level\\shop.txt");
    return Shop();
}

BrevanaShop& ShopHarness::MakeShop() {
    m_lpShop.reset();
    m_lpShop = std::make_unique<BrevanaShop>();
    return *m_lpShop;
}

GameObject* ShopHarness::Place(const std::string& path, float x, float y) {
    GameObject* object = Shop().CreateFromTemplate(platform::FromUtf8(path), false);
    object->m_fX = x;
    object->m_fY = y;
    return object;
}

void ShopHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_Clock.Advance(m_nFrameMs);
        HoldFrameTime();
        Singleton<ParticleManager>::Instance()->Update();
        m_lpSprites->Update();
        if (m_lpShop) m_lpShop->Update();
    }
}

void ShopHarness::DrawLayer0() {
    CDevice* device = CSingleton::GetDevice();
    device->BeginFrame();
    Device()->ClearCalls();
    if (m_lpShop) {
        m_lpShop->DrawLayer(0);
        m_lpShop->DrawLayerOverlay(0);
    }
    m_DrawCalls = Device()->CallsNamed("DrawPrimitiveUP");
    Singleton<ParticleManager>::Instance()->Render(0);
    device->EndFrame();
    HoldFrameTime();
}

std::vector<DrawnQuad> ShopHarness::Drawn() const {
    std::vector<DrawnQuad> quads;
    for (const platform::GfxCall& call : m_DrawCalls) {
        const std::size_t count = call.vertices.size() / sizeof(QuadVertex);
        if (count == 0) continue;
        std::vector<QuadVertex> v(count);
        std::memcpy(v.data(), call.vertices.data(), count * sizeof(QuadVertex));
        DrawnQuad q;
        float l = v[0].x, t = v[0].y, r = v[0].x, b = v[0].y;
        for (const QuadVertex& p : v) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            b = std::max(b, p.y);
        }
        q.left = static_cast<int>(std::lround(l + 0.5f));
        q.top = static_cast<int>(std::lround(t + 0.5f));
        q.right = static_cast<int>(std::lround(r + 0.5f));
        q.bottom = static_cast<int>(std::lround(b + 0.5f));
        q.colour = v[0].diffuse;
        q.added = v[0].specular;
        quads.push_back(q);
    }
    return quads;
}

InteractiveObject* ShopHarness::Click(int x, int y) {
    InteractiveObject* picked = Shop().PickAt(platform::Point{x, y}, -1);
    GameObject* player = Shop().FindByType(GameObject::kTypePlayer);
    if (picked && player) QueuePlayerAction(*player, *picked);
    return picked;
}

}  // namespace shoptest
