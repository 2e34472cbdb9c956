// The processing components on plain particle records: killers, actions
// (force, gravity, decay, fade-in), the three emitters with their random
// draws, and the factory's exact class names.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/particles/ClipKiller.h"
#include "engine/particles/ConeEmitter.h"
#include "engine/particles/FadeIn.h"
#include "engine/particles/Gravity.h"
#include "engine/particles/LineRender3D.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleComponentFactory.h"
#include "engine/particles/ParticleParams.h"
#include "engine/particles/PlaneEmitter.h"
#include "engine/particles/PointRender2D.h"
#include "engine/particles/PointRender3D.h"
#include "engine/particles/SimpleDecay.h"
#include "engine/particles/SimpleForce.h"
#include "engine/particles/SimpleKiller.h"
#include "engine/particles/VolumnEmitter.h"
#include "platform/gfx/Math.h"
#include "tests/engine/particles/ParticleTestFixture.h"

using namespace ptest;
using platform::GfxVector3;

namespace {

/// A component working on the test's parameter block.
template <class T>
std::unique_ptr<T> Make(ParticleParams& params) {
    auto c = std::make_unique<T>();
    // The component works on the caller's block through this pointer, so params must outlive it,
    // and changes the component makes to the block are visible to the test.
    c->SetParams(&params);
    return c;
}

// With the default tolerance of 0 the components must match exactly; tests whose values pass
// through a normalisation or a product allow a small difference.
void ExpectVector(const GfxVector3& v, float x, float y, float z, float tolerance = 0.0f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Takes its argument by value, so normalising in place leaves the caller's vector alone.
GfxVector3 Normalised(GfxVector3 v) {
    platform::GfxVec3Normalize(&v, &v);
    return v;
}

// ---- killers ----

TEST(ParticleKillers, SimpleKillerKillsAtLifeZeroOrBelow) {
    ParticleParams params;
    auto killer = Make<SimpleKiller>(params);
    std::vector<Particle> p(4);
    p[0].fLife = 0.0f;
    p[1].fLife = -0.5f;
    // The smallest life tested above 0 must survive, which pins the limit at 0 itself rather than
    // at some small margin.
    p[2].fLife = 0.001f;
    p[3].fLife = 1.0f;
    killer->Process(p.data(), 4);
    EXPECT_FALSE(p[0].bAlive);
    EXPECT_FALSE(p[1].bAlive);
    EXPECT_TRUE(p[2].bAlive);
    EXPECT_TRUE(p[3].bAlive);
}

TEST(ParticleKillers, ClipKillerKillsAtTheLineOrAbove) {
    ParticleParams params;
    auto killer = Make<ClipKiller>(params);
    // The limit is y 590 and belongs to the killed side: 590 and 589.99 die, 590.5 lives. The test
    // sets no parameter for it.
    const float ys[] = {590.0f, 590.5f, 0.0f, 1000.0f, 589.99f};
    const bool alive[] = {false, true, false, true, false};
    std::vector<Particle> p(5);
    for (int i = 0; i < 5; ++i) p[static_cast<std::size_t>(i)].vPos.y = ys[i];
    killer->Process(p.data(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p[static_cast<std::size_t>(i)].bAlive, alive[i]) << "y " << ys[i];
}

TEST(ParticleKillers, OnlyTheGivenCountIsProcessed) {
    ParticleParams params;
    auto killer = Make<SimpleKiller>(params);
    std::vector<Particle> p(3);
    for (Particle& q : p) q.fLife = 0.0f;
    // All three particles have life 0, so p[2] stays alive only because the count of 2 stops
    // before it.
    killer->Process(p.data(), 2);
    EXPECT_FALSE(p[1].bAlive);
    EXPECT_TRUE(p[2].bAlive);
}

// ---- actions ----

TEST(ParticleActions, SimpleForceMovesThenDampsWithTheFactorHeldWithinZeroAndOne) {
    // The factor is 1 - damping, held between 0 and 1: 0.25 leaves 0.75 of the velocity, 1.5 stops
    // the particle instead of reversing it, and -1 leaves the speed as it is instead of doubling
    // it.
    struct Case {
        float damping, factor;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.25f, 0.75f}, Case{1.0f, 0.0f}, Case{1.5f, 0.0f}, Case{-1.0f, 1.0f}}) {
        ParticleParams params;
        params.Damping = c.damping;
        auto force = Make<SimpleForce>(params);
        Particle p;
        p.vPos = {1.0f, 2.0f, 3.0f};
        p.vVelocity = {4.0f, -8.0f, 2.0f};
        // The first step uses the undamped velocity: (1, 2, 3) + (4, -8, 2) = (5, -6, 5). Damping
        // before moving would already shorten this step.
        force->Process(&p, 1);
        ExpectVector(p.vPrevPos, 1.0f, 2.0f, 3.0f);
        ExpectVector(p.vPos, 5.0f, -6.0f, 5.0f);
        ExpectVector(p.vVelocity, 4.0f * c.factor, -8.0f * c.factor, 2.0f * c.factor, 1e-6f);
        // The second step shows the damped velocity at work: with damping 0.25, x goes from 5 to 5
        // + 3 = 8.
        force->Process(&p, 1);
        ExpectVector(p.vPos, 5.0f + 4.0f * c.factor, -6.0f - 8.0f * c.factor, 5.0f + 2.0f * c.factor, 1e-5f);
    }
}

TEST(ParticleActions, GravityStepsYByAConstantAndNothingWithMassZero) {
    struct Case {
        float mass, step;
    };
    // The step is -9.8 / mass, so a mass of 2 moves y by -4.9 and a negative mass moves it up.
    // Mass 0 must skip the division and leave the particle where it is.
    for (const Case c : {Case{0.1f, -9.8f / 0.1f}, Case{2.0f, -4.9f}, Case{-1.0f, 9.8f}, Case{0.0f, 0.0f}}) {
        ParticleParams params;
        params.Mass = c.mass;
        auto gravity = Make<Gravity>(params);
        Particle p;
        p.vPos = {1.0f, 100.0f, 3.0f};
        p.vVelocity = {0.5f, 0.5f, 0.5f};
        gravity->Process(&p, 1);
        gravity->Process(&p, 1);
        // Two calls give exactly two equal steps. The action changes the position directly and
        // never touches the velocity, so the fall does not accelerate.
        EXPECT_FLOAT_EQ(p.vPos.y, 100.0f + 2 * c.step) << "mass " << c.mass;
        EXPECT_EQ(p.vPos.x, 1.0f);
        EXPECT_EQ(p.vPos.z, 3.0f);
        ExpectVector(p.vVelocity, 0.5f, 0.5f, 0.5f);
    }
}

TEST(ParticleActions, SimpleDecayOfAgeThreeLivesAbout180UpdatesAndFadesBelowTheLimit) {
    ParticleParams params;
    params.Age = 3.0f;
    params.DecayLimit = 0.8f;
    auto decay = Make<SimpleDecay>(params);
    Particle p;
    int updates = 0;
    bool sawFullAlphaAtLimit = false;
    // The cap of 1000 updates keeps a particle that never dies from hanging the test.
    while (p.bAlive && updates < 1000) {
        // The life before the update lets the test recognise the one update that crosses the
        // limit.
        const float before = p.fLife;
        decay->Process(&p, 1);
        ++updates;
        if (p.fLife > 0.8f) {
            EXPECT_EQ(p.nAlpha, 255) << "above the limit at life " << p.fLife;
        } else if (p.bAlive) {
            // Below the limit the alpha is life / limit * 255, truncated: a life of 0.4 gives 0.5
            // * 255 = 127.
            EXPECT_EQ(p.nAlpha, static_cast<int>(p.fLife / 0.8f * 255.0f)) << "life " << p.fLife;
            // One update takes about 1/180 off the life, so the first value under 0.8 is at least
            // about 0.794, which gives an alpha of 253. The bound of 250 leaves room for rounding.
            if (before > 0.8f) sawFullAlphaAtLimit = p.nAlpha >= 250;
        }
    }
    // An age of 3 at 60 updates per unit makes 180. Repeated float subtraction may shift the end
    // by one update.
    EXPECT_NEAR(updates, 180, 1);
    EXPECT_TRUE(sawFullAlphaAtLimit) << "the fade starts from (nearly) opaque at the limit";
    EXPECT_FALSE(p.bAlive);
    // The life is set to exactly 0 at the end, not left slightly negative.
    EXPECT_EQ(p.fLife, 0.0f);
    EXPECT_EQ(p.nAlpha, 0);
}

TEST(ParticleActions, SimpleDecayBlendsTheColourOverTheLife) {
    ParticleParams params;
    params.Age = 1.0f / 30.0f;  // half a life per update
    params.InitColor = 0xFFFF0000u;
    params.FinalColor = 0x000000FFu;
    auto decay = Make<SimpleDecay>(params);
    Particle p;
    decay->Process(&p, 1);
    ASSERT_NEAR(p.fLife, 0.5f, 1e-6f);
    // t = 0.5: every channel halfway, rounded: 0x80 for alpha and red and blue.
    EXPECT_EQ(p.nColor, 0x80800080u);
    // The second half of the life is used up here, so the colour must end exactly on FinalColor,
    // its alpha of 0 included.
    decay->Process(&p, 1);
    EXPECT_FALSE(p.bAlive);
    EXPECT_EQ(p.nColor, 0x000000FFu);
}

TEST(ParticleActions, SimpleDecayWithLimitZeroKeepsFullAlpha) {
    ParticleParams params;
    params.DecayLimit = 0.0f;
    auto decay = Make<SimpleDecay>(params);
    Particle p;
    p.fLife = 0.1f;
    // Starting from 3 shows that the alpha is written, not merely left alone. A living particle's
    // life is above a limit of 0, so the fade below the limit does not apply.
    p.nAlpha = 3;
    decay->Process(&p, 1);
    EXPECT_EQ(p.nAlpha, 255);
}

TEST(ParticleActions, SimpleDecayWithAgeZeroEndsTheParticleAtOnce) {
    ParticleParams params;
    // An age of 0 has no rate of decay to divide by; the particle must end in the first update
    // with the same final state as one that ran out normally.
    params.Age = 0.0f;
    auto decay = Make<SimpleDecay>(params);
    Particle p;
    decay->Process(&p, 1);
    EXPECT_FALSE(p.bAlive);
    EXPECT_EQ(p.fLife, 0.0f);
    EXPECT_EQ(p.nAlpha, 0);
}

TEST(ParticleActions, FadeInGoesFromTransparentToOpaqueAboveTheLimit) {
    struct Case {
        float life;
        int alpha;
    };
    // 0.8 is not above the limit: the alpha the particle had (42) stays.
    const Case cases[] = {{1.0f, 0}, {0.925f, 127}, {0.9f, 170}, {0.85f, 255}, {0.81f, 255}, {0.8f, 42}, {0.5f, 42}};
    // With a limit of 0.8 the alpha climbs linearly from 0 at life 1 to 255 at life 0.85, three
    // quarters of the way down to the limit, and is then held: (1 - 0.925) / 0.15 * 255 = 127.5,
    // truncated to 127.
    ParticleParams params;
    params.DecayLimit = 0.8f;
    auto fade = Make<FadeIn>(params);
    for (const Case& c : cases) {
        Particle p;
        p.fLife = c.life;
        p.nAlpha = 42;
        fade->Process(&p, 1);
        // At life 0.9 the result is a whole number, 0.1 / 0.15 * 255 = 170, so float error before
        // the truncation can give 169. The other cases do not sit on such an edge.
        EXPECT_NEAR(p.nAlpha, c.alpha, c.alpha == 170 ? 1 : 0) << "life " << c.life;
    }
}

// ---- emitters ----

struct EmitterCase {
    const char* name;
    // A plain function pointer that returns the base class, so that three unrelated emitter types
    // fit in one list.
    std::unique_ptr<ParticleProcessor> (*make)();
};

template <class T>
std::unique_ptr<ParticleProcessor> MakeProcessor() {
    return std::make_unique<T>();
}

TEST(ParticleEmitters, ZeroSizeEmittersStartEveryParticleAtTheEmitter) {
    for (const EmitterCase& c : {EmitterCase{"PlaneEmitter", &MakeProcessor<PlaneEmitter>},
                                 EmitterCase{"ConeEmitter", &MakeProcessor<ConeEmitter>},
                                 EmitterCase{"VolumnEmitter", &MakeProcessor<VolumnEmitter>}}) {
        // A fresh block for each emitter, because some of them change the axes in it. Size and
        // speed spread keep their defaults, and the exact results below depend on both being zero.
        ParticleParams params;
        params.EmitterPos = {10.0f, 20.0f, 30.0f};
        params.EmitterDir = {0.0f, 3.0f, 4.0f};
        params.EmitterUp = {0.0f, 0.0f, -1.0f};  // not along the direction: the side axis exists
        params.Speed = 2.0f;
        std::unique_ptr<ParticleProcessor> emitter = c.make();
        emitter->SetParams(&params);
        std::vector<Particle> p(3);
        emitter->Process(p.data(), 3);
        for (const Particle& q : p) {
            SCOPED_TRACE(c.name);
            ExpectVector(q.vPos, 10.0f, 20.0f, 30.0f, 1e-5f);
            ExpectVector(q.vPrevPos, q.vPos.x, q.vPos.y, q.vPos.z);
            // Along the normalised direction (0, 0.6, 0.8) at Speed.
            ExpectVector(q.vVelocity, 0.0f, 1.2f, 1.6f, 1e-5f);
        }
    }
}

TEST(ParticleEmitters, PlaneAndVolumeNormaliseTheirAxesInPlaceTheConeDoesNot) {
    ParticleParams plane, cone, volume;
    for (ParticleParams* p : {&plane, &cone, &volume}) {
        p->EmitterDir = {0.0f, 0.0f, 5.0f};
        p->EmitterUp = {0.0f, 2.0f, 0.0f};
    }
    // One particle serves all three emitters, since the test looks only at what happens to the
    // parameter blocks.
    Particle q;
    Make<PlaneEmitter>(plane)->Process(&q, 1);
    Make<ConeEmitter>(cone)->Process(&q, 1);
    Make<VolumnEmitter>(volume)->Process(&q, 1);
    // The plane emitter normalises the direction alone, the volume emitter both axes, and the cone
    // emitter leaves the block unchanged. Emitters that share a block therefore see each other's
    // changes.
    ExpectVector(plane.EmitterDir, 0, 0, 1);
    ExpectVector(plane.EmitterUp, 0, 2, 0);
    ExpectVector(cone.EmitterDir, 0, 0, 5);
    ExpectVector(cone.EmitterUp, 0, 2, 0);
    ExpectVector(volume.EmitterDir, 0, 0, 1);
    ExpectVector(volume.EmitterUp, 0, 1, 0);
}

TEST(ParticleEmitters, PlaneEmitterDrawsXThenYThenZ) {
    ParticleParams params;
    params.EmitterPos = {100.0f, 200.0f, 0.0f};
    params.EmitterSize = {3.0f, 5.0f, 7.0f};
    params.EmitterDir = {1.0f, 0.0f, 0.0f};
    params.Speed = 2.0f;
    params.SpeedFuzzy = 9.0f;  // not used by the plane emitter
    auto emitter = Make<PlaneEmitter>(params);
    // Built before Process, so that it starts from the same random state as the emitter and can
    // repeat its draws in the same order.
    RandomMirror mirror;
    std::vector<Particle> p(4);
    emitter->Process(p.data(), 4);
    for (const Particle& q : p) {
        // A draw from 0 to 3 less half the size is centred on the emitter, from -1.5 to 1.5. The
        // same form and order as in the emitter are needed, since the comparison below is exact.
        const float x = mirror.Float(0.0f, 3.0f) - 1.5f;
        const float y = mirror.Float(0.0f, 5.0f) - 2.5f;
        const float z = mirror.Float(0.0f, 7.0f) - 3.5f;
        ExpectVector(q.vPos, 100.0f + x, 200.0f + y, z);
        ExpectVector(q.vPrevPos, q.vPos.x, q.vPos.y, q.vPos.z);
        ExpectVector(q.vVelocity, 2.0f, 0.0f, 0.0f);
    }
    // Fails if the emitter drew more or fewer numbers than the mirror, for instance an extra one
    // for SpeedFuzzy, even when the positions match.
    mirror.ExpectInStep();
}

TEST(ParticleEmitters, ConeEmitterDrawsUpSpreadThenSideSpreadThenSpeed) {
    ParticleParams params;
    params.EmitterPos = {1.0f, 2.0f, 3.0f};
    params.EmitterDir = {0.0f, 1.0f, 0.0f};
    params.EmitterUp = {0.0f, 0.0f, -1.0f};
    params.EmitterSize = {3.0f, 5.0f, 0.0f};
    params.Speed = 2.0f;
    params.SpeedFuzzy = 7.0f;
    auto emitter = Make<ConeEmitter>(params);
    RandomMirror mirror;
    std::vector<Particle> p(4);
    emitter->Process(p.data(), 4);
    // side = up x dir = (0, 0, -1) x (0, 1, 0) = (1, 0, 0).
    for (const Particle& q : p) {
        // The up spread uses the size's y and the side spread its x. The direction is dir + a * up
        // + b * side = (b, 1, -a), normalised before the speed is applied, so a wide spread does
        // not make a particle faster.
        const float a = mirror.Float(0.0f, 5.0f) - 2.5f;
        const float b = mirror.Float(0.0f, 3.0f) - 1.5f;
        // The spread is only added: speeds run from 2 to 9, not evenly around 2.
        const float speed = 2.0f + mirror.Float(0.0f, 7.0f);
        const GfxVector3 d = Normalised({b, 1.0f, -a});
        ExpectVector(q.vPos, 1.0f, 2.0f, 3.0f);
        ExpectVector(q.vVelocity, speed * d.x, speed * d.y, speed * d.z, 1e-5f);
    }
    mirror.ExpectInStep();
}

TEST(ParticleEmitters, VolumnEmitterDrawsDepthThenUpThenSideThenSpeed) {
    ParticleParams params;
    params.EmitterPos = {10.0f, 0.0f, 0.0f};
    params.EmitterDir = {0.0f, 2.0f, 0.0f};
    params.EmitterUp = {0.0f, 0.0f, -3.0f};
    params.EmitterSize = {3.0f, 5.0f, 7.0f};
    params.Speed = 1.0f;
    params.SpeedFuzzy = 11.0f;
    auto emitter = Make<VolumnEmitter>(params);
    RandomMirror mirror;
    std::vector<Particle> p(4);
    emitter->Process(p.data(), 4);
    // dir (0, 1, 0), up (0, 0, -1), side (1, 0, 0).
    for (const Particle& q : p) {
        // The depth is not centred: it runs from 0 to 7 along the direction, so the volume lies in
        // front of the emitter, while the other two axes are centred on it.
        const float c = mirror.Float(0.0f, 7.0f);
        const float b = mirror.Float(0.0f, 5.0f) - 2.5f;
        const float a = mirror.Float(0.0f, 3.0f) - 1.5f;
        const float speed = 1.0f + mirror.Float(0.0f, 11.0f);
        // The axes were given with lengths 2 and 3; positions match only if they are normalised
        // before use. Otherwise the depth c would count double.
        ExpectVector(q.vPos, 10.0f + a, c, -b, 1e-5f);
        ExpectVector(q.vPrevPos, q.vPos.x, q.vPos.y, q.vPos.z);
        ExpectVector(q.vVelocity, 0.0f, speed, 0.0f, 1e-5f);
    }
    mirror.ExpectInStep();
}

// ---- factory ----

TEST(ParticleComponentFactoryTest, MakesEveryClassByItsExactName) {
    struct Case {
        const char16_t* name;
        // Held by reference because type_info objects cannot be copied.
        const std::type_info& type;
        bool renderer;
    };
    const Case cases[] = {
        {u"PointRender3D", typeid(PointRender3D), true}, {u"SimpleKiller", typeid(SimpleKiller), false},
        {u"ClipKiller", typeid(ClipKiller), false},      {u"ConeEmitter", typeid(ConeEmitter), false},
        {u"SimpleForce", typeid(SimpleForce), false},    {u"Gravity", typeid(Gravity), false},
        {u"SimpleDecay", typeid(SimpleDecay), false},    {u"LineRender3D", typeid(LineRender3D), true},
        {u"PlaneEmitter", typeid(PlaneEmitter), false},  {u"FadeIn", typeid(FadeIn), false},
        {u"VolumnEmitter", typeid(VolumnEmitter), false}, {u"PointRender2D", typeid(PointRender2D), true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ParticleComponent> component = ParticleComponentFactory::Create(c.name);
        ASSERT_NE(component, nullptr);
        // typeid needs the object, not the pointer, to give the class actually created; applied to
        // the pointer it would name just the pointer type.
        const ParticleComponent& ref = *component;
        EXPECT_EQ(typeid(ref), c.type) << platform::ToUtf8(c.name);
        auto* renderer = dynamic_cast<ParticleRenderer*>(component.get());
        EXPECT_EQ(renderer != nullptr, c.renderer);
        // A component is either a renderer or a processor, never both, in this table of classes.
        EXPECT_EQ(dynamic_cast<ParticleProcessor*>(component.get()) != nullptr, !c.renderer);
        if (renderer) {
            EXPECT_EQ(renderer->GetBuffer(), nullptr) << "no vertex buffer yet";
        }
    }
}

TEST(ParticleComponentFactoryTest, OtherNamesStopTheProgram) {
    // Letter case, spelling and a leading blank all count: the factory neither folds nor trims a
    // name.
    for (const char16_t* name : {u"pointrender2d", u"simplekiller", u"POINTRENDER3D", u"VolumeEmitter", u"Emitter",
                                 u" Gravity", u""}) {
        SCOPED_TRACE(platform::ToUtf8(name));
        ExpectAssertion([&] { ParticleComponentFactory::Create(name); }, "lpSubComponent != NULL");
    }
}

}  // namespace
