// The shop test harness: the renderer on the recording device, frames and clicks.
#include "tests/game/shop/ShopHarness.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

/// Keeps the frame-time factor at 1.0 whatever the last frame measured.
void HoldFrameTime() {
    // Does nothing while there is no device, so it may be called at any stage of a test.
    if (CDevice* device = CSingleton::GetDevice()) device->m_fFrameTime = 1.0f;
}

}  // namespace

void ShopHarness::SetUp() {
    RecordingRendererFixture::SetUp();
    platform::SetClockSource(&m_Clock);
    // Gives each test the same random numbers, whichever tests ran before it.
    RestartRandomSequence();
    Config().desktop = platform::GfxDisplayMode{1024, 768, 60, platform::FMT_X8R8G8B8};
    WriteBaseContent();
    StartRenderer(1024, 768);
    // Has to follow StartRenderer, because the factor is a field of the device.
    HoldFrameTime();
    m_lpSprites = std::make_unique<CSpriteManager>();
    m_lpProfiles = std::make_unique<PlayerProfiles>();
    ShopHost::Register(&m_Host);
}

void ShopHarness::TearDown() {
    // The shop goes first: its objects' sprites are listed in the sprite manager and leave that
    // list when deleted, so the manager must outlive them.
    m_lpShop.reset();
    m_lpSprites.reset();
    m_lpProfiles.reset();
    ShopHost::Register(nullptr);
    RecordingRendererFixture::TearDown();
    platform::SetClockSource(nullptr);
}

BrevanaShop& ShopHarness::LoadShop(Layout layout) {
    // A level without a desk gets one at 800, 300. The layout is a copy, so the caller's own stays
    // as it was.
    const bool hasDesk = std::any_of(layout.placed.begin(), layout.placed.end(),
                                     [](const Placed& p) { return p.path == "Template\\desk.obj"; });
    if (!hasDesk) layout.placed.push_back(Placed{"Template\\desk.obj", 800.0f, 300.0f, 1});
    WriteLayout("Level\\shop.txt", layout);
    MakeShop().LoadLevel(u"Level\\shop.txt");
    return Shop();
}

BrevanaShop& ShopHarness::MakeShop() {
    // Destroys the old shop before the new one is built; the assignment alone would have both
    // alive for a moment.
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
        // Repeated for each frame, so every update moves things by the same amount.
        HoldFrameTime();
        Singleton<ParticleManager>::Instance()->Update();
        m_lpSprites->Update();
        if (m_lpShop) m_lpShop->Update();
    }
}

void ShopHarness::DrawLayer0() {
    CDevice* device = CSingleton::GetDevice();
    device->BeginFrame();
    // Cleared after BeginFrame, so calls made while the frame opens are not recorded.
    Device()->ClearCalls();
    if (m_lpShop) {
        m_lpShop->DrawLayer(0);
        m_lpShop->DrawLayerOverlay(0);
    }
    // Taken before the particles are rendered, so Drawn() reports the shop's quads alone.
    m_DrawCalls = Device()->CallsNamed("DrawPrimitiveUP");
    Singleton<ParticleManager>::Instance()->Render(0);
    device->EndFrame();
    HoldFrameTime();
}

std::vector<DrawnQuad> ShopHarness::Drawn() const {
    std::vector<DrawnQuad> quads;
    for (const platform::GfxCall& call : m_DrawCalls) {
        const std::size_t count = call.vertices.size() / sizeof(QuadVertex);
        // A call without one whole vertex is skipped, since the bounds start from v[0].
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
        // Vertices lie half a pixel up and to the left of the pixels they cover: 89.5 becomes 90.
        q.left = static_cast<int>(std::lround(l + 0.5f));
        q.top = static_cast<int>(std::lround(t + 0.5f));
        q.right = static_cast<int>(std::lround(r + 0.5f));
        q.bottom = static_cast<int>(std::lround(b + 0.5f));
        // The first vertex's colours stand for the whole quad.
        q.colour = v[0].diffuse;
        q.added = v[0].specular;
        quads.push_back(q);
    }
    return quads;
}

InteractiveObject* ShopHarness::Click(int x, int y) {
    InteractiveObject* picked = Shop().PickAt(platform::Point{x, y}, -1);
    GameObject* player = Shop().FindByType(GameObject::kTypePlayer);
    // Without a player nothing is queued, yet the picked object is still returned; the result is
    // null only when nothing was hit.
    if (picked && player) QueuePlayerAction(*player, *picked);
    return picked;
}

}  // namespace shoptest
