// 2D particles on the real OpenGL device, headless: templates and images
// written by the test, a few updates of a cone burst, the particle pass
// between two image draws, and particles blending with an image under them
// as their template's factors say, read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/CSingleton.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleManager.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/GfxTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The alpha byte is masked off, and a distance of up to 40 from pure red is accepted.
bool IsRed(std::uint32_t p) { return bvtest::ColorsNear(p & 0x00FFFFFFu, 0x00FF0000u, 40); }
// Exact, unlike the red test: it stands for background that no draw has touched.
bool IsBlack(std::uint32_t p) { return (p & 0x00FFFFFFu) == 0; }

TEST(ParticlePixel, BurstOf2DParticlesDrawsTheImageAtEveryParticle) {
    bvtest::TempDir dir;
    ASSERT_TRUE(bvtest::WriteSolidPng(dir.file("red.png"), 16, 16, 0xFFFF0000u));
    ASSERT_TRUE(bvtest::WriteSolidPng(dir.file("green.png"), 32, 32, 0xFF00FF00u));
    bvtest::MakeDirs(dir.file("Template"));
    // CreateSystem finds this file by the bare name "burst". The text also exercises the parser,
    // with a comment between slashes and entries separated by semicolons as well as by line ends.
    bvtest::WriteText(dir.file("Template/burst.tpl"),
                      "/ a burst to the right, spread up and down /\n"
                      "DATA Texture red.png\n"
                      "DATA Size 32; DATA EmitCount 12\n"
                      "DATA EmitterPos 512 384 0\n"
                      "DATA EmitterDir 1 0 0\n"
                      "DATA EmitterUp 0 0 1\n"
                      "DATA EmitterSize 2 0 0\n"
                      "DATA Speed 10; DATA SpeedFuzzy 3\n"
                      "DATA ParticleSize 4\n"
                      "ADD ConeEmitter Emitter\n"
                      "ADD SimpleForce Action\n"
                      "ADD PointRender2D Renderer\n");

    bvtest::TestWindow window(1024, 768);
    auto renderer = std::make_unique<CRenderer>();
    renderer->Init(window.handle(), 1024, 768, 32, true);
    const int green = renderer->LoadImage(u"green.png", true);
    ParticleManager* manager = Singleton<ParticleManager>::Instance();
    // This system is auto-removed, so the Emit must come before the first Update; otherwise that
    // Update would delete it and leave burst dangling.
    ParticleSystem* burst = manager->CreateSystem(u"burst", true);
    burst->Emit(burst->GetParams().EmitCount);
    ASSERT_EQ(burst->GetLiveCount(), 12);
    // At a speed of about 10 per update, five updates carry a particle about 50 pixels, from x =
    // 512 to around 562. The check for x above 540 leaves room for the random part and the spread.
    for (int i = 0; i < 5; ++i) manager->Update();

    CDevice* device = CSingleton::GetDevice();
    bvtest::SaveBackBufferOnFailure save(device->GetD3DDevice());
    device->BeginFrame();
    // The two image draws enclose the particle pass. The second one comes out right only if the
    // renderer returns to its 2D states after the 3D mode of the pass.
    renderer->DrawImage(green, {100.0f, 100.0f}, 255, 0);
    manager->Render(0);
    renderer->DrawImage(green, {800.0f, 600.0f}, 255, 0);
    // Read before EndFrame, while the finished picture is still in the back buffer; its content
    // cannot be relied on once it has been presented.
    bvtest::Pixels pixels = bvtest::ReadBackBuffer(device->GetD3DDevice());
    device->EndFrame();
    ASSERT_GT(pixels.width, 0);

    // Particle positions count from the corner of the game picture, the read pixels from the
    // corner of the back buffer. The two differ only when the picture is letterboxed.
    const int ox = renderer->IsLetterboxed() ? renderer->GetPictureRect().left : 0;
    const int oy = renderer->IsLetterboxed() ? renderer->GetPictureRect().top : 0;
    // Every particle flew 5 steps to the right: an 8 by 8 red square at its place.
    for (int i = 0; i < burst->GetLiveCount(); ++i) {
        const Particle& p = burst->GetParticles()[i];
        ASSERT_GT(p.vPos.x, 540.0f);
        const int x = static_cast<int>(std::floor(p.vPos.x)) + ox;
        const int y = static_cast<int>(std::floor(p.vPos.y)) + oy;
        EXPECT_TRUE(IsRed(pixels.At(x, y))) << "particle " << i << " at " << p.vPos.x << ", " << p.vPos.y << ": "
                                            << std::hex << pixels.At(x, y);
        // Two pixels left and two down is still inside the square, which reaches 4 pixels from its
        // centre. A single dot at the position would fail here.
        EXPECT_TRUE(IsRed(pixels.At(x - 2, y + 2))) << "particle " << i;
    }
    // Nothing stayed at the emitter; nothing lies left of it.
    EXPECT_TRUE(IsBlack(pixels.At(512 + ox, 384 + oy)));
    // The scan ends at x = 504. Even a particle resting at the emitter would begin only at about
    // 512 - 4 = 508, so a red pixel here means one that flew the wrong way.
    int redLeft = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 300; x < 505; ++x)
            if (IsRed(pixels.At(x + ox, y + oy))) ++redLeft;
    EXPECT_EQ(redLeft, 0);
    // Image draws before and after the particle pass.
    EXPECT_EQ(pixels.At(116 + ox, 116 + oy) & 0x00FFFFFFu, 0x0000FF00u);
    EXPECT_EQ(pixels.At(816 + ox, 616 + oy) & 0x00FFFFFFu, 0x0000FF00u);

    renderer->Shutdown();
}

TEST(ParticlePixel, ParticlesBlendWithTheImageUnderThemAsTheirTemplateSays) {
    // Two resting particles over an opaque 0x3060C0 image: one with the
    // default blend (source alpha, inverse source alpha) and a quarter-opaque
    // image, one additive (one, one) with a grey image.
    bvtest::TempDir dir;
    ASSERT_TRUE(bvtest::WriteSolidPng(dir.file("under.png"), 128, 64, 0xFF3060C0u));
    ASSERT_TRUE(bvtest::WriteSolidPng(dir.file("quarter.png"), 16, 16, 0x40F08020u));
    ASSERT_TRUE(bvtest::WriteSolidPng(dir.file("grey.png"), 16, 16, 0xFF404040u));
    bvtest::MakeDirs(dir.file("Template"));
    // Speed 0 and no action keep each particle where it was emitted. Both templates share this
    // text and differ in texture, place and blend factors.
    const std::string resting =
        "DATA Speed 0; DATA ParticleSize 6\n"
        "ADD ConeEmitter Emitter\n"
        "ADD PointRender2D Renderer\n";
    bvtest::WriteText(dir.file("Template/veil.tpl"), "DATA Texture quarter.png\nDATA EmitterPos 330 330 0\n" + resting);
    // The glow lies 50 pixels to the right of the veil. With squares 12 pixels wide the two do not
    // touch, and both lie inside the 128 by 64 image drawn at (300, 300).
    bvtest::WriteText(dir.file("Template/glow.tpl"),
                      "DATA Texture grey.png\nDATA SrcBlend 2; DATA DestBlend 2\nDATA EmitterPos 380 330 0\n" +
                          resting);

    bvtest::TestWindow window(1024, 768);
    auto renderer = std::make_unique<CRenderer>();
    renderer->Init(window.handle(), 1024, 768, 32, true);
    const int under = renderer->LoadImage(u"under.png", true);
    ParticleManager* manager = Singleton<ParticleManager>::Instance();
    ParticleSystem* veil = manager->CreateSystem(u"veil", false);
    ParticleSystem* glow = manager->CreateSystem(u"glow", false);
    // No Update follows, so the particles are drawn just as they were emitted.
    veil->Emit(1);
    glow->Emit(1);
    ASSERT_EQ(veil->GetLiveCount(), 1);
    ASSERT_EQ(glow->GetLiveCount(), 1);

    CDevice* device = CSingleton::GetDevice();
    bvtest::SaveBackBufferOnFailure save(device->GetD3DDevice());
    device->BeginFrame();
    // The image has to be drawn first, since blending mixes with what is already in the back
    // buffer.
    renderer->DrawImage(under, {300.0f, 300.0f}, 255, 0);
    manager->Render(0);
    bvtest::Pixels pixels = bvtest::ReadBackBuffer(device->GetD3DDevice());
    device->EndFrame();
    ASSERT_GT(pixels.width, 0);

    const int ox = renderer->IsLetterboxed() ? renderer->GetPictureRect().left : 0;
    const int oy = renderer->IsLetterboxed() ? renderer->GetPictureRect().top : 0;
    // Samples at the particle's actual position and not at the emitter's, and adds the letterbox
    // offset.
    const auto at = [&](const ParticleSystem* system) {
        const Particle& p = system->GetParticles()[0];
        return pixels.At(static_cast<int>(std::floor(p.vPos.x)) + ox, static_cast<int>(std::floor(p.vPos.y)) + oy);
    };
    const std::uint32_t mixed = at(veil) & 0x00FFFFFFu;
    const std::uint32_t added = at(glow) & 0x00FFFFFFu;
    // Alpha 0x40 is 64/255, about 0.251. Red gives 240 * 0.251 + 48 * 0.749 = 96 (0x60), green 128
    // and 96 give 104 (0x68), blue 32 and 192 give 152 (0x98). The distance of 2 allows for
    // rounding.
    EXPECT_TRUE(bvtest::ColorsNear(mixed, 0x606898u, 2)) << std::hex << mixed;
    // Plain sums: 0x40 + 0x30 = 0x70 and 0x40 + 0x60 = 0xA0, while blue would reach 0x40 + 0xC0 =
    // 0x100 and stops at 0xFF.
    EXPECT_TRUE(bvtest::ColorsNear(added, 0x70A0FFu, 2)) << std::hex << added;
    EXPECT_EQ(pixels.At(310 + ox, 310 + oy) & 0x00FFFFFFu, 0x3060C0u) << "the image beside them";

    renderer->Shutdown();
}

}  // namespace
