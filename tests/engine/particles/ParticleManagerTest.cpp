// The particle manager with the renderer: its life inside the renderer,
// building systems from templates, auto-removal, destruction, the particle
// pass's states and layers, and the buffers around a device reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/graphics/CDevice.h"
#include "engine/particles/ConeEmitter.h"
#include "engine/particles/Gravity.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTemplate.h"
#include "engine/particles/PointRender2D.h"
#include "engine/particles/SimpleForce.h"
#include "engine/particles/SimpleKiller.h"
#include "tests/engine/particles/ParticleTestFixture.h"

using namespace ptest;
using namespace platform;

namespace {

// Every test here starts with a running renderer and an empty manager, because SetUp already calls
// Init. A test that needs another configuration must shut that renderer down and call Init again.
class ParticleManagerTest : public RecordingParticleTest {
protected:
    void SetUp() override {
        RecordingParticleTest::SetUp();
        Init();
    }

    // The manager owns the returned system. The pointer dangles once the system is auto-removed,
    // destroyed or deleted with the manager, so use it only while the system is in the list.
    ParticleSystem* Create(const std::string& name, bool autoRemove) {
        return Manager().CreateSystem(FromUtf8(name), autoRemove);
    }

    /// The renderer buffer of a system's first renderer (null when none).
    static GfxVertexBuffer* BufferOf(const ParticleSystem& s) {
        // Null has two meanings here: the system has no renderer component, or its renderer holds
        // no buffer at the moment. The component filed under the renderer kind must derive from
        // ParticleRenderer, since the cast result is used at once.
        const auto& renderers = s.GetComponents(COMTYPE_RENDERER);
        if (renderers.empty()) return nullptr;
        return dynamic_cast<ParticleRenderer*>(renderers.front().get())->GetBuffer();
    }
};

TEST_F(ParticleManagerTest, TheRendererMakesTheManagerAndItsShutdownDeletesIt) {
    EXPECT_TRUE(Singleton<ParticleManager>::Exists());
    ParticleManager* manager = Singleton<ParticleManager>::Instance();
    EXPECT_TRUE(manager->GetSystems().empty());
    EXPECT_EQ(manager->GetTemplateCache().GetCount(), 0);
    m_renderer->Shutdown();
    // Checked between Shutdown and reset, which shows that Shutdown itself deletes the manager and
    // not the renderer's destructor.
    EXPECT_FALSE(Singleton<ParticleManager>::Exists());
    m_renderer.reset();
}

TEST_F(ParticleManagerTest, CreateSystemBuildsTheComponentsKindByKindInTemplateOrder) {
    // The kinds are mixed on purpose: a killer stands between the two actions, and the emitter
    // comes last. Components are filed by kind, and only the order within one kind follows the
    // template, so SimpleForce becomes action 0 and Gravity action 1.
    TexturedTemplate("built",
                     "DATA Size 12 DATA EmitCount 3\n"
                     "ADD PointRender2D Renderer\n"
                     "ADD SimpleForce Action\n"
                     "ADD SimpleKiller Killer\n"
                     "ADD Gravity Action\n"
                     "ADD ConeEmitter Emitter\n");
    ParticleSystem* s = Manager().CreateSystem(u"built", false);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Manager().GetSystems().size(), 1u);
    EXPECT_EQ(Manager().GetSystems().front().get(), s);
    EXPECT_EQ(s->GetCapacity(), 12);
    EXPECT_EQ(s->GetParams().EmitCount, 3);
    // Dereferencing into a reference first makes typeid report the dynamic class of the component
    // and not ParticleComponent. Returning a reference is fine because type_info objects last
    // until the program ends.
    const auto typeOf = [&](int kind, std::size_t i) -> const std::type_info& {
        const ParticleComponent& c = *s->GetComponents(kind)[i];
        return typeid(c);
    };
    ASSERT_EQ(s->GetComponents(COMTYPE_EMITTER).size(), 1u);
    EXPECT_EQ(typeOf(COMTYPE_EMITTER, 0), typeid(ConeEmitter));
    ASSERT_EQ(s->GetComponents(COMTYPE_ACTION).size(), 2u);
    EXPECT_EQ(typeOf(COMTYPE_ACTION, 0), typeid(SimpleForce));
    EXPECT_EQ(typeOf(COMTYPE_ACTION, 1), typeid(Gravity));
    EXPECT_EQ(typeOf(COMTYPE_KILLER, 0), typeid(SimpleKiller));
    EXPECT_EQ(typeOf(COMTYPE_RENDERER, 0), typeid(PointRender2D));
    // The addresses are compared, not the values: each component must point at its own system's
    // parameters, so that a later change to GetParams() reaches all of them.
    for (int kind = 0; kind < PARTICLE_COMPONENT_COUNT; ++kind)
        for (const auto& c : s->GetComponents(kind)) EXPECT_EQ(c->GetParams(), &s->GetParams());

    // A second system shares the cached template but has its own parameters.
    ParticleSystem* t = Manager().CreateSystem(u"BUILT", true);
    EXPECT_NE(&t->GetParams(), &s->GetParams());
    // The second name differs in letter case, yet the count stays 1, so the template lookup
    // ignores case. Class names inside a template do not enjoy this, as the next test shows.
    EXPECT_EQ(Manager().GetTemplateCache().GetCount(), 1);
    // New systems go to the end of the list.
    EXPECT_EQ(Manager().GetSystems().back().get(), t);
}

TEST_F(ParticleManagerTest, LetterCaseOfAClassNameCountsAndNothingIsKeptOfAFailedBuild) {
    // The valid killer comes first, so the build fails with one component already made. That
    // half-built system must not show up in the list.
    TexturedTemplate("lower", "ADD SimpleKiller Killer ADD pointrender2d Renderer\n");
    ExpectAssertion([&] { Manager().CreateSystem(u"lower", false); }, "lpSubComponent != NULL");
    EXPECT_TRUE(Manager().GetSystems().empty());
    // This template names no texture. The failure arrives as an exception and not as an assertion,
    // but the list must stay empty all the same.
    Template("notexture", "ADD SimpleKiller Killer\n");
    EXPECT_NE(CatchException([&] { Manager().CreateSystem(u"notexture", false); }), nullptr);
    EXPECT_TRUE(Manager().GetSystems().empty());
}

TEST_F(ParticleManagerTest, ATemplateSizeAboveTheLargestCapacityIsCut) {
    // A damaged template once asked for fifty million particles, gigabytes of
    // records and vertices; the capacity stops at the largest one.
    const struct {
        const char* size;
        int capacity;
    } cases[] = {
        {"240", 240},
        {"16384", ParticleParams::kMaxSize},
        {"16385", ParticleParams::kMaxSize},
        {"50000000", ParticleParams::kMaxSize},
        {"2147483647", ParticleParams::kMaxSize},
    };
    for (const auto& c : cases) {
        // Templates are cached by name, so each size needs a name of its own; a shared name would
        // bring back the first case's template.
        const std::string name = std::string("size") + c.size;
        TexturedTemplate(name, std::string("DATA Size ") + c.size + " DATA EmitCount 2147483647\n"
                                                                    "ADD PointRender2D Renderer\n");
        ParticleSystem* s = Create(name, false);
        EXPECT_EQ(s->GetCapacity(), c.capacity) << c.size;
        // The parameter itself is cut too, so code that reads Size and code that reads the
        // capacity agree.
        EXPECT_EQ(s->GetParams().Size, c.capacity) << c.size;
        // EmitCount is the largest int, so emission has to stop at the free room. Adding the count
        // to the live count without a limit could overflow.
        s->Emit(s->GetParams().EmitCount);
        EXPECT_EQ(s->GetLiveCount(), c.capacity) << c.size;
        s->CreateBuffers();
        ASSERT_NE(BufferOf(*s), nullptr) << c.size;
        const auto& renderer = dynamic_cast<const ParticleRenderer&>(*s->GetComponents(COMTYPE_RENDERER).front());
        // The recorded calls pile up over the cases because nothing clears them, so the buffer of
        // this case is the last one.
        const std::vector<GfxCall> created = Device()->CallsNamed("CreateVertexBuffer");
        ASSERT_FALSE(created.empty());
        // The length is worked out in double, the type of the recorded arguments. With 6 vertices
        // of 28 bytes each, a capacity of 240 gives 240 * 6 * 28 = 40320 bytes.
        EXPECT_EQ(created.back().args[0],
                  static_cast<double>(c.capacity) * PointRender2D::kVerticesPerParticle * renderer.GetVertexSize())
            << c.size;
        Manager().DestroySystem(s);
    }
}

TEST_F(ParticleManagerTest, AutoRemoveSystemWithoutParticlesGoesInTheNextUpdate) {
    // Timed emission every update would give it a particle, but removal comes first.
    TexturedTemplate("firework", "DATA EmitTimer 0\n");
    TexturedTemplate("trail", "DATA EmitTimer -1\n");
    // No Emit follows, so the system is empty when Update looks at it. Whoever asks for
    // auto-removal has to emit before the next Update or lose the system.
    Create("firework", true);
    ParticleSystem* kept = Create("trail", false);
    ASSERT_EQ(Manager().GetSystems().size(), 2u);
    Manager().Update();
    ASSERT_EQ(Manager().GetSystems().size(), 1u);
    EXPECT_EQ(Manager().GetSystems().front().get(), kept);
    Manager().Update();
    EXPECT_EQ(Manager().GetSystems().size(), 1u) << "a system that is not auto-removed stays empty";
}

TEST_F(ParticleManagerTest, AutoRemoveSystemStaysWhileItsParticlesLive) {
    TexturedTemplate("burst", "DATA Age 0.05 ADD SimpleDecay Action ADD SimpleKiller Killer\n");
    ParticleSystem* s = Create("burst", true);
    s->Emit(4);
    int updates = 0;
    // The bound of 100 ends the loop with a failed check, not a hang, if the system is never
    // removed. After the loop s points to a deleted system and must not be used.
    while (!Manager().GetSystems().empty() && updates < 100) {
        Manager().Update();
        ++updates;
    }
    // Age 0.05: 3 updates of life; the update after the last death removes it.
    EXPECT_TRUE(Manager().GetSystems().empty());
    // The count is 4 and not 3 because emptiness is judged before the particles are stepped: the
    // deaths in update 3 are first noticed at the start of update 4.
    EXPECT_EQ(updates, 4);
}

TEST_F(ParticleManagerTest, UpdateRunsEverySystemInListOrder) {
    TexturedTemplate("move", "ADD SimpleForce Action\n");
    ParticleSystem* a = Create("move", false);
    ParticleSystem* b = Create("move", false);
    a->Emit(1);
    b->Emit(1);
    a->GetParticles()[0].vVelocity = {1.0f, 0.0f, 0.0f};
    b->GetParticles()[0].vVelocity = {0.0f, 2.0f, 0.0f};
    // A paused game does not hold the particles back: each Update is still one whole step. Two
    // steps move a by 2 * 1 and b by 2 * 2, small whole numbers that floats hold exactly.
    SetGamePaused(true);
    Manager().Update();
    Manager().Update();
    // Both settings are made through free functions and not through the fixture's renderer, so
    // they are put back here to keep them from reaching later tests.
    SetGamePaused(false);
    SetGameTimeSkip(false);
    EXPECT_EQ(a->GetParticles()[0].vPos.x, 2.0f);
    EXPECT_EQ(b->GetParticles()[0].vPos.y, 4.0f);
}

TEST_F(ParticleManagerTest, DestroySystemDeletesOnlySystemsOfTheList) {
    TexturedTemplate("x", "");
    ParticleSystem* a = Create("x", false);
    ParticleSystem* b = Create("x", false);
    Manager().DestroySystem(a);
    ASSERT_EQ(Manager().GetSystems().size(), 1u);
    EXPECT_EQ(Manager().GetSystems().front().get(), b);
    // The pointer dangles by now, so DestroySystem may only compare it with the entries of the
    // list and must not read through it.
    Manager().DestroySystem(a);  // already gone: nothing happens
    Manager().DestroySystem(nullptr);
    EXPECT_EQ(Manager().GetSystems().size(), 1u);
    Manager().DestroySystem(b);
    EXPECT_TRUE(Manager().GetSystems().empty());
}

TEST_F(ParticleManagerTest, RenderSetsTheParticleStatesEveryPass) {
    TexturedTemplate("r", "ADD PointRender2D Renderer\n");
    Create("r", false)->Emit(1);
    // Two passes show that the states are sent again each time, even though the first pass left
    // them in force.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Clearing here makes index 0 the first call of this pass.
        Device()->ClearCalls();
        Manager().Render(0);
        EXPECT_EQ(m_renderer->GetRenderMode(), CRenderer::kMode3D);
        const std::vector<GfxCall> calls = Device()->Calls();
        // The whole 3D mode is applied again (it starts with lighting on), then the particle states.
        ASSERT_GE(calls.size(), 6u);
        EXPECT_EQ(calls[0].name, "SetRenderState");
        EXPECT_EQ(calls[0].args, (std::vector<double>{RS_LIGHTING, 1}));
        // The calls of the 3D mode are skipped up to the one that sets the vertex format; the
        // particle states are expected directly behind it, in a fixed order.
        std::size_t i = 0;
        while (i < calls.size() && !(calls[i].name == "SetFVF" && calls[i].args[0] == 0x142)) ++i;
        // Covers both a format call that was not found and a list too short for the four reads
        // that follow.
        ASSERT_LT(i + 4, calls.size());
        EXPECT_EQ(calls[i + 1].name, "SetTransform");
        EXPECT_EQ(calls[i + 1].args[0], TS_WORLD);
        // Argument 0 names the transform and arguments 1 to 16 hold the matrix row by row. For k =
        // 5 that is m[1][1], which is 1; for k = 6 it is m[1][2], which is 0.
        GfxMatrix identity{};
        for (int k = 0; k < 4; ++k) identity.m[k][k] = 1.0f;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(calls[i + 1].args[1 + static_cast<std::size_t>(k)], identity.m[k / 4][k % 4]);
        EXPECT_EQ(calls[i + 2].args, (std::vector<double>{RS_ZWRITEENABLE, 0}));
        // Lighting goes off after the 3D mode has switched it on. In the opposite order the mode
        // would light the particles again.
        EXPECT_EQ(calls[i + 3].args, (std::vector<double>{RS_LIGHTING, 0}));
        EXPECT_EQ(calls[i + 4].name, "SetTexture");
        // Texture stage 1 is emptied, so a texture left there by an earlier draw cannot mix into
        // the particles.
        EXPECT_EQ(calls[i + 4].args, (std::vector<double>{1, 0}));
        EXPECT_EQ(Device()->CallsNamed("DrawPrimitive").size(), 1u);
    }
    // The next image draw goes back to the 2D states.
    EXPECT_EQ(Device()->Fvf(), 0x142u);
}

TEST_F(ParticleManagerTest, HiddenSystemsAndOtherLayersAreUpdatedButNotDrawn) {
    TexturedTemplate("layer", "ADD SimpleForce Action ADD PointRender2D Renderer\n");
    ParticleSystem* shown = Create("layer", false);
    ParticleSystem* hidden = Create("layer", false);
    ParticleSystem* upper = Create("layer", false);
    for (ParticleSystem* s : {shown, hidden, upper}) {
        s->Emit(1);
        s->GetParticles()[0].vVelocity = {1.0f, 0.0f, 0.0f};
    }
    // Both changes go to the parameters of a single system. The other two were built from the same
    // template and keep their values.
    hidden->GetParams().bHidden = true;
    upper->GetParams().nLayer = 1;
    Manager().Update();
    for (ParticleSystem* s : {shown, hidden, upper}) EXPECT_EQ(s->GetParticles()[0].vPos.x, 1.0f);

    Device()->ClearCalls();
    Manager().Render(0);
    EXPECT_EQ(Device()->CallsNamed("DrawPrimitive").size(), 1u);
    // Buffers are made at a system's first draw, so their presence tells which of the three the
    // pass really reached.
    EXPECT_TRUE(shown->AreBuffersCreated());
    EXPECT_FALSE(hidden->AreBuffersCreated());
    EXPECT_FALSE(upper->AreBuffersCreated());
    Device()->ClearCalls();
    // A layer has to match exactly. If Render(1) also took the layers below it, the system on
    // layer 0 would add a second draw.
    Manager().Render(1);
    EXPECT_EQ(Device()->CallsNamed("DrawPrimitive").size(), 1u);
    EXPECT_TRUE(upper->AreBuffersCreated());
}

TEST_F(ParticleManagerTest, DeviceResetReleasesAndRecreatesTheBuffers) {
    TexturedTemplate("reset", "DATA Size 7 ADD PointRender3D Renderer\n");
    ParticleSystem* drawn = Create("reset", false);
    // This system has neither particles nor buffers before the reset.
    ParticleSystem* fresh = Create("reset", false);
    drawn->Emit(2);
    Manager().Render(0);
    GfxVertexBuffer* before = BufferOf(*drawn);
    ASSERT_NE(before, nullptr);

    CDevice* device = m_renderer->GetDevice();
    // One queued answer makes the next BeginFrame find a device that must be reset. The reset
    // succeeds here, so the frame is not skipped.
    Device()->QueueCooperativeLevels({GFXERR_DEVICENOTRESET});
    Device()->ClearCalls();
    device->BeginFrame();
    ASSERT_FALSE(device->IsFrameSkipped());
    // Every system of the list gets its buffers, drawn before or not.
    const auto creates = Device()->CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(creates.size(), 2u);
    // Capacity 7, six vertices per particle and 24 bytes per vertex make 1008 bytes. The two live
    // particles play no part in the size.
    EXPECT_EQ(creates[0].args[0], 7 * 6 * 24);
    EXPECT_NE(BufferOf(*drawn), nullptr);
    EXPECT_NE(BufferOf(*fresh), nullptr);
    EXPECT_TRUE(fresh->AreBuffersCreated());

    Manager().Render(0);
    device->EndFrame();
    // One draw and not two: the other system now has a buffer but no particles, and an empty
    // system sends no draw.
    EXPECT_EQ(Device()->CallsNamed("DrawPrimitive").size(), 1u);
}

TEST_F(ParticleManagerTest, FailedResetLeavesTheSystemsWithoutBuffersAndTheDrawIsSkipped) {
    // The device takes its configuration when Init makes it, so the renderer from SetUp has to go
    // before resetSucceeds is changed.
    m_renderer->Shutdown();
    m_renderer.reset();
    Config().resetSucceeds = false;
    Init();
    TexturedTemplate("lost", "ADD PointRender3D Renderer ADD SimpleForce Action\n");
    ParticleSystem* s = Create("lost", false);
    s->Emit(3);
    Manager().Render(0);
    ASSERT_NE(BufferOf(*s), nullptr);

    CDevice* device = m_renderer->GetDevice();
    Device()->QueueCooperativeLevels({GFXERR_DEVICENOTRESET});
    device->BeginFrame();
    ASSERT_TRUE(device->IsFrameSkipped());
    // The renderer component is still there, so null means its buffer: it was released ahead of
    // the reset and not made again after the failure.
    EXPECT_EQ(BufferOf(*s), nullptr);

    // The game goes on: the systems update and the particle pass draws nothing.
    Device()->ClearCalls();
    // A null result from CatchException means that no exception came out. Three particles are
    // live, so the missing draw below is due to the lost buffer and not to an empty system.
    EXPECT_EQ(CatchException([&] {
                  Manager().Update();
                  Manager().Render(0);
              }),
              nullptr);
    EXPECT_TRUE(Device()->CallsNamed("DrawPrimitive").empty());
    device->EndFrame();
}

TEST_F(ParticleManagerTest, TheManagerDeletesItsSystemsWithIt) {
    TexturedTemplate("owned", "ADD LineRender3D Renderer\n");
    // Systems 0 and 2 are auto-removed ones and system 1 is not, so both kinds are left to the
    // manager. No Update runs, so none of them goes early.
    for (int i = 0; i < 3; ++i) Create("owned", i % 2 == 0)->Emit(2);
    // Drawing makes the vertex buffers, which gives the shutdown something to release for each
    // system.
    Manager().Render(0);
    // The sanitizer build checks that the systems, their buffers and the template go with the manager.
    m_renderer->Shutdown();
    m_renderer.reset();
    EXPECT_FALSE(Singleton<ParticleManager>::Exists());
}

}  // namespace
