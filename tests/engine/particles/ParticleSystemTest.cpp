// One particle system on the recording renderer: emission into the free
// room, timed emission with its fuzz, the update's order, compaction,
// hand-over to spawners, sorting and the first draw's buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/particles/CGFXMetaBlock.h"
#include "engine/particles/LineRender3D.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleProcessor.h"
#include "engine/particles/ParticleSpawner.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/PointRender3D.h"
#include "engine/particles/SimpleKiller.h"
#include "platform/system/Clock.h"
#include "tests/engine/particles/ParticleTestFixture.h"

using namespace ptest;

namespace {

/// Kills the particles marked with y == 1.
class MarkKiller : public ParticleProcessor {
public:
    void Process(Particle* first, int count) override {
        // Only the flag is cleared here; the record stays in the array until the system compacts
        // it after the killers have run. The exact float comparison works because EmitNumbered
        // writes 1.0f itself.
        for (int i = 0; i < count; ++i)
            if (first[i].vPos.y == 1.0f) first[i].bAlive = false;
    }
};

/// Logs each call: its tag, the block's first record and its count.
class Recorder : public ParticleProcessor {
public:
    struct Call {
        std::string tag;
        // Used for address comparison only. It may point into the middle of the particle array, as
        // for a block emitted behind particles that are already live.
        const Particle* first;
        int count;
    };
    // The log is held by reference, so it must still exist at each Process call. Several recorders
    // can share one log, which makes the order of calls across components visible.
    Recorder(std::vector<Call>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
    void Process(Particle* first, int count) override { m_log.push_back({m_tag, first, count}); }

private:
    std::vector<Call>& m_log;
    std::string m_tag;
};

/// Fills up to `fill` free records with live particles at x 1000 and claims `claim` of them.
class TestSpawner : public ParticleSpawner {
public:
    // The two numbers are separate so that a test can claim more, or fewer, records than were
    // really written.
    TestSpawner(int fill, int claim) : m_fill(fill), m_claim(claim) {}
    // Notes the room and the dead particle before anything is written, stays within freeCount when
    // writing, but returns the claim unchecked. Keeping the claim within the room is thus left to
    // the system, which is what the claims test measures.
    int Spawn(Particle* freeRecords, int freeCount, const Particle& dead) override {
        rooms.push_back(freeCount);
        deadX.push_back(dead.vPos.x);
        for (int i = 0; i < m_fill && i < freeCount; ++i) {
            freeRecords[i] = Particle{};
            // 1000 lies far above the indices that EmitNumbered gives out in the spawner tests, so
            // Xs tells spawned particles from emitted ones.
            freeRecords[i].vPos.x = 1000.0f;
        }
        return m_claim;
    }
    // One entry for each Spawn call, so an empty list means that the spawner was never asked.
    std::vector<int> rooms;
    std::vector<float> deadX;

private:
    int m_fill, m_claim;
};

class ParticleSystemTest : public RecordingParticleTest {
protected:
    // The image must be there before a test builds a system: the constructor loads the texture and
    // throws when it cannot.
    void SetUp() override {
        RecordingParticleTest::SetUp();
        Init();
        Image("spark.png");
    }
    void TearDown() override {
        // The timed tests install a clock that lives on their own stack. The source is reset here
        // so that nothing later reads the time through a pointer to a clock that has gone.
        platform::SetClockSource(nullptr);
        RecordingParticleTest::TearDown();
    }

    static ParticleParams Params(int size) {
        ParticleParams p;
        p.Texture = u"spark.png";
        p.Size = size;
        return p;
    }

    /// Emits count particles and numbers them: x = index, y = 1 for the marked ones.
    static void EmitNumbered(ParticleSystem& s, int count, std::initializer_list<int> marked) {
        // Meant for an empty system: the numbering runs over all live particles, not just the new
        // ones. Marked indices must lie below the live count, because they are written without a
        // check.
        s.Emit(count);
        Particle* p = s.GetParticles();
        for (int i = 0; i < s.GetLiveCount(); ++i) p[i].vPos.x = static_cast<float>(i);
        for (int i : marked) p[i].vPos.y = 1.0f;
    }

    // Keeps the array order, so a test can see where compaction put each survivor as well as which
    // ones survived.
    static std::vector<float> Xs(const ParticleSystem& s) {
        std::vector<float> xs;
        for (int i = 0; i < s.GetLiveCount(); ++i) xs.push_back(s.GetParticles()[i].vPos.x);
        return xs;
    }
};

TEST_F(ParticleSystemTest, ConstructionTakesTheParametersAndLoadsTheTexture) {
    ParticleParams p = Params(8);
    // The link is matched without regard to letter case; other tests use "self" and "SELF". A
    // match is resolved to the system's own address during construction.
    p.NextParticleSystem = u"Self";
    ParticleSystem s(p, true);
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(s.GetLiveCount(), 0);
    EXPECT_TRUE(s.IsAutoRemove());
    EXPECT_FALSE(s.AreBuffersCreated());
    EXPECT_EQ(s.GetTexture(), m_renderer->FindImage(u"spark.png"));
    EXPECT_GE(s.GetTexture(), 0);
    EXPECT_EQ(s.GetParams().lpNextSystem, &s);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.GetMetaBlock().GetWords()[i], 0u);

    p.NextParticleSystem = u"sparks";
    ParticleSystem other(p, false);
    // A name other than the self link is kept as text and leaves the pointer null.
    EXPECT_EQ(other.GetParams().lpNextSystem, nullptr);
    EXPECT_EQ(other.GetParams().NextParticleSystem, u"sparks");
}

TEST_F(ParticleSystemTest, MissingTextureStopsTheProgram) {
    ParticleParams p = Params(8);
    p.Texture = u"nothere.png";
    const auto e = CatchException([&] { ParticleSystem s(p, false); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(platform::ToUtf8(e->GetDescription()),
              "Cannot load image from file. Access denied or file does not exist.");
}

TEST_F(ParticleSystemTest, SizeBelowOneBecomesOne) {
    // The smallest int is included because negating it would overflow. The Emit below then shows
    // that the corrected capacity of 1 really bounds the array: 3 are asked for, 1 becomes live.
    for (int size : {0, -5, std::numeric_limits<int>::min()}) {
        ParticleSystem s(Params(size), false);
        EXPECT_EQ(s.GetCapacity(), 1) << size;
        EXPECT_EQ(s.GetParams().Size, 1);
        s.Emit(3);
        EXPECT_EQ(s.GetLiveCount(), 1);
    }
}

TEST_F(ParticleSystemTest, EmitIntoANearlyFullSystemFillsOnlyTheFreeRoom) {
    ParticleSystem s(Params(8), false);
    s.Emit(5);
    ASSERT_EQ(s.GetLiveCount(), 5);
    // 5 of 8 places are taken, so 10 is cut to 3. The next call finds no room at all and must
    // leave the count at 8.
    s.Emit(10);
    EXPECT_EQ(s.GetLiveCount(), 8);
    s.Emit(1);
    EXPECT_EQ(s.GetLiveCount(), 8);
}

TEST_F(ParticleSystemTest, EmitOfNoneOrANegativeCountDoesNothing) {
    ParticleParams p = Params(8);
    // With a size fuzz each emitted particle costs one random draw. A particle set up by mistake
    // would therefore put the mirror out of step even if the live count stayed 0.
    p.SizeFuzzy = 5.0f;
    ParticleSystem s(p, false);
    RandomMirror mirror;
    s.Emit(0);
    s.Emit(-4);
    s.Emit(std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetLiveCount(), 0);
    mirror.ExpectInStep();
}

TEST_F(ParticleSystemTest, NewParticlesAreFreshWithFuzzedSizeAndTheInitialColour) {
    ParticleParams p = Params(4);
    p.ParticleSize = 2.0f;
    p.SizeFuzzy = 4.0f;
    p.InitColor = 0xFF112233u;
    ParticleSystem s(p, false);
    s.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    // A used record is reset when it is emitted into again.
    s.Emit(1);
    Particle& used = s.GetParticles()[0];
    used.vPos = {5.0f, 1.0f, 5.0f};
    used.vVelocity = {1.0f, 1.0f, 1.0f};
    used.fLife = 0.3f;
    used.nAlpha = 7;
    // The killer removes the particle because its y is 1. The live count drops to 0 while slot 0
    // has held changed values, so the next Emit starts in a used slot.
    s.Update();
    ASSERT_EQ(s.GetLiveCount(), 0);

    // Created only now because the first Emit drew a random number too; an earlier mirror would be
    // one draw behind.
    RandomMirror mirror;
    s.Emit(3);
    ASSERT_EQ(s.GetLiveCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Particle& q = s.GetParticles()[i];
        // The mirror repeats the draws in index order, one for each particle, so the sizes can be
        // compared exactly. With base 2 and fuzz 4 they start at 2 and reach up to 6.
        EXPECT_EQ(q.fSize, 2.0f + mirror.Float(0.0f, 4.0f)) << i;
        EXPECT_EQ(q.nColor, 0xFF112233u);
        EXPECT_EQ(q.vPos.x, 0.0f);
        EXPECT_EQ(q.vPos.y, 0.0f);
        EXPECT_EQ(q.vVelocity.x, 0.0f);
        EXPECT_EQ(q.fLife, 1.0f);
        EXPECT_EQ(q.nAlpha, 255);
        EXPECT_TRUE(q.bAlive);
    }
    mirror.ExpectInStep();
}

TEST_F(ParticleSystemTest, EmittersProcessOnlyTheNewBlockAfterTheSizesAreDrawn) {
    ParticleParams p = Params(6);
    p.SizeFuzzy = 3.0f;
    std::vector<Recorder::Call> log;
    ParticleSystem s(p, false);
    s.AddComponent(COMTYPE_EMITTER, std::make_unique<Recorder>(log, "first"));
    s.AddComponent(COMTYPE_EMITTER, std::make_unique<Recorder>(log, "second"));
    s.Emit(4);
    s.Emit(4);  // only 2 fit
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].tag, "first");
    EXPECT_EQ(log[1].tag, "second");
    EXPECT_EQ(log[0].first, s.GetParticles());
    EXPECT_EQ(log[0].count, 4);
    // The second block begins right behind the 4 particles already live and has 6 - 4 = 2 records.
    // An emitter given the whole array would set up the older particles again.
    EXPECT_EQ(log[2].first, s.GetParticles() + 4);
    EXPECT_EQ(log[2].count, 2);
}

TEST_F(ParticleSystemTest, UpdateRunsActionsThenKillersOverTheLiveParticles) {
    std::vector<Recorder::Call> log;
    ParticleSystem s(Params(10), false);
    // The killer is added first on purpose: the log must show that the kind of a component decides
    // when it runs, and that the order of adding counts only within a kind.
    s.AddComponent(COMTYPE_KILLER, std::make_unique<Recorder>(log, "killer"));
    s.AddComponent(COMTYPE_ACTION, std::make_unique<Recorder>(log, "action 1"));
    s.AddComponent(COMTYPE_ACTION, std::make_unique<Recorder>(log, "action 2"));
    s.Emit(5);
    s.Update();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].tag, "action 1");
    EXPECT_EQ(log[1].tag, "action 2");
    EXPECT_EQ(log[2].tag, "killer");
    for (const auto& call : log) {
        EXPECT_EQ(call.first, s.GetParticles());
        EXPECT_EQ(call.count, 5);
    }
}

TEST_F(ParticleSystemTest, CompactionMovesTheLastLiveParticleAndExaminesItAgain) {
    ParticleSystem s(Params(5), false);
    s.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    // 1 dies and the last one (4), moved into its place, has died too: 3 takes the place.
    EmitNumbered(s, 5, {1, 4});
    s.Update();
    // Slot 1 first receives 4, which is dead, then 3, and the count goes from 5 to 4 to 3. Moving
    // on without a second look at slot 1 would keep the dead 4 in the result.
    EXPECT_EQ(Xs(s), (std::vector<float>{0, 3, 2}));

    ParticleSystem all(Params(4), false);
    all.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    // Slot 0 is refilled with a dead particle each time until the count reaches 0, so the loop
    // must also stop properly when nothing is left to move.
    EmitNumbered(all, 4, {0, 1, 2, 3});
    all.Update();
    EXPECT_EQ(all.GetLiveCount(), 0);
}

TEST_F(ParticleSystemTest, SelfLinkWithoutSpawnerLetsDeadParticlesGo) {
    ParticleParams p = Params(5);
    p.NextParticleSystem = u"SELF";
    ParticleSystem s(p, false);
    s.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    // A class that is no spawner, listed as one, does nothing there.
    s.AddComponent(COMTYPE_SPAWNER, std::make_unique<SimpleKiller>());
    EmitNumbered(s, 5, {0, 2});
    s.Update();
    // 0 dies and 4 takes its place, giving 4 1 2 3; then 2 dies and 3 takes its place, giving 4 1
    // 3. The self link alone keeps no particle.
    EXPECT_EQ(Xs(s), (std::vector<float>{4, 1, 3}));
}

TEST_F(ParticleSystemTest, SelfLinkHandsEveryDeadParticleToTheSpawners) {
    ParticleParams p = Params(10);
    p.NextParticleSystem = u"self";
    ParticleSystem s(p, false);
    s.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    auto spawner = std::make_unique<TestSpawner>(1, 1);
    // The system takes ownership below; this plain pointer stays usable for as long as the system
    // lives.
    TestSpawner* sp = spawner.get();
    s.AddComponent(COMTYPE_SPAWNER, std::move(spawner));
    EmitNumbered(s, 5, {1, 3});
    s.Update();
    EXPECT_EQ(sp->deadX, (std::vector<float>{1, 3}));
    // A dead particle still holds its record while the spawner is asked, so the room is 10 - 5 =
    // 5. The spawned one raises the count to 6, then moves from the end into the dead one's slot,
    // which brings it back to 5 and the second room to 5 as well.
    EXPECT_EQ(sp->rooms, (std::vector<int>{5, 5}));
    // Each spawned particle took its dead one's place at once.
    EXPECT_EQ(Xs(s), (std::vector<float>{0, 1000, 2, 1000, 4}));
}

TEST_F(ParticleSystemTest, SpawnerClaimsAreHeldWithinTheFreeRoom) {
    struct Case {
        int claim, live;
    };
    // 9 live, 1 dies: the spawner was given 1 free record.
    for (const Case c : {Case{1000, 9}, Case{1, 9}, Case{0, 8}, Case{-50, 8}}) {
        ParticleParams p = Params(10);
        p.NextParticleSystem = u"SELF";
        ParticleSystem s(p, false);
        s.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
        auto spawner = std::make_unique<TestSpawner>(1, c.claim);
        TestSpawner* sp = spawner.get();
        s.AddComponent(COMTYPE_SPAWNER, std::move(spawner));
        EmitNumbered(s, 9, {4});
        s.Update();
        EXPECT_EQ(sp->rooms, std::vector<int>{1}) << c.claim;
        EXPECT_EQ(s.GetLiveCount(), c.live) << c.claim;
        EXPECT_LE(s.GetLiveCount(), s.GetCapacity());
    }
}

TEST_F(ParticleSystemTest, FullSystemAsksNoSpawnerAndOtherLinksNever) {
    ParticleParams p = Params(4);
    p.NextParticleSystem = u"SELF";
    ParticleSystem full(p, false);
    full.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    auto spawner = std::make_unique<TestSpawner>(1, 1);
    TestSpawner* sp = spawner.get();
    full.AddComponent(COMTYPE_SPAWNER, std::move(spawner));
    // All 4 records are in use at the moment of the hand-over, the dying one included, so the room
    // is 0 and the spawner is skipped. Its record comes free only afterwards.
    EmitNumbered(full, 4, {0});
    full.Update();
    EXPECT_TRUE(sp->rooms.empty());
    EXPECT_EQ(full.GetLiveCount(), 3);

    // Here 2 of the 4 records are free, so lack of room cannot be the reason: the spawner stays
    // unasked because the link does not lead back to the system itself.
    p.NextParticleSystem = u"firework";
    ParticleSystem other(p, false);
    other.AddComponent(COMTYPE_KILLER, std::make_unique<MarkKiller>());
    auto otherSpawner = std::make_unique<TestSpawner>(1, 1);
    TestSpawner* osp = otherSpawner.get();
    other.AddComponent(COMTYPE_SPAWNER, std::move(otherSpawner));
    EmitNumbered(other, 2, {0});
    other.Update();
    EXPECT_TRUE(osp->rooms.empty());
    EXPECT_EQ(other.GetLiveCount(), 1);
}

TEST_F(ParticleSystemTest, TimedEmissionHappensWhenTheFuzzDrawIsZero) {
    platform::ManualClock clock(1000);
    platform::SetClockSource(&clock);
    for (int fuzzy : {4, 0, 1, -3}) {
        SCOPED_TRACE(fuzzy);
        // 100 records are more than the 40 particles that can be emitted at most, so a full array
        // never hides a missed or extra emission.
        ParticleParams p = Params(100);
        p.EmitTimer = 100;
        p.EmitFuzzy = fuzzy;
        p.EmitCount = 2;
        ParticleSystem s(p, false);
        RandomMirror mirror;
        int expected = 0;
        for (int update = 1; update <= 40; ++update) {
            clock.Advance(50);
            s.Update();
            // The clock moves 50 against a timer of 100, so every second update is due. The mirror
            // draws only then; a system that drew on other updates as well would fall out of step.
            if (update % 2 == 0 && mirror.Int(0, fuzzy) == 0) expected += 2;
            ASSERT_EQ(s.GetLiveCount(), expected) << "update " << update;
        }
        // The draw leaves out its upper bound, so a fuzz of 1 can only give 0, just as 0 does. 40
        // updates make 20 due emissions of 2 particles each, 40 in all.
        if (fuzzy == 0 || fuzzy == 1) {
            EXPECT_EQ(expected, 40) << "every due emission happens";
        }
        // A fuzz of 4 draws from 0 to 3 and emits on 0 only, so some due emissions must happen and
        // some must be passed over.
        if (fuzzy == 4) {
            EXPECT_GT(expected, 0);
            EXPECT_LT(expected, 40);
        }
        mirror.ExpectInStep();
    }
}

TEST_F(ParticleSystemTest, NegativeEmitTimerEmitsOnlyWhenAsked) {
    platform::ManualClock clock(0);
    platform::SetClockSource(&clock);
    ParticleParams p = Params(100);
    p.EmitTimer = -1;
    // The fuzz is set so that a timed emission, even one passed over by its draw, would use up a
    // random number and show in the mirror.
    p.EmitFuzzy = 4;
    ParticleSystem s(p, false);
    RandomMirror mirror;
    for (int i = 0; i < 20; ++i) {
        clock.Advance(1000);
        s.Update();
    }
    EXPECT_EQ(s.GetLiveCount(), 0);
    mirror.ExpectInStep();
    s.Emit(p.EmitCount);
    // The default EmitCount is 1. The negative timer switches off timed emission only, and a
    // direct call still works.
    EXPECT_EQ(s.GetLiveCount(), 1);
}

TEST_F(ParticleSystemTest, EmitTimerZeroEmitsEveryUpdateAndThePauseStopsTimedEmission) {
    platform::ManualClock clock(0);
    platform::SetClockSource(&clock);
    ParticleParams p = Params(100);
    p.EmitTimer = 0;
    ParticleSystem s(p, false);
    // The clock stands still in this loop, so with a timer of 0 an emission is due without any
    // time passing: 5 updates with the default count of 1 give 5 particles.
    for (int i = 0; i < 5; ++i) s.Update();
    EXPECT_EQ(s.GetLiveCount(), 5);

    ParticleParams timed = Params(100);
    timed.EmitTimer = 100;
    ParticleSystem t(timed, false);
    std::vector<Recorder::Call> log;
    t.AddComponent(COMTYPE_ACTION, std::make_unique<Recorder>(log, "action"));
    SetGamePaused(true);
    for (int i = 0; i < 10; ++i) {
        // Each step is one full timer period, so every one of these updates would be due if the
        // game were not paused.
        clock.Advance(100);
        t.Update();
    }
    SetGamePaused(false);
    // The pause and time skip states lie outside the particle system, so they are put back here to
    // keep them from reaching later tests.
    SetGameTimeSkip(false);
    EXPECT_EQ(t.GetLiveCount(), 0);
    EXPECT_EQ(log.size(), 10u) << "actions run while the game is paused";
}

TEST_F(ParticleSystemTest, SortDrawsTheLargerViewKeyFirstWithAStrictOrder) {
    ParticleParams p = Params(300);
    p.Sort = true;
    ParticleSystem s(p, false);
    s.AddComponent(COMTYPE_RENDERER, std::make_unique<PointRender3D>());
    s.Emit(300);
    Particle* q = s.GetParticles();
    // Many equal keys, and one position that is not a number.
    for (int i = 0; i < 300; ++i) {
        q[i].vPos.z = static_cast<float>(i % 3);
        q[i].vPos.x = static_cast<float>(i);  // x does not count: the view has no x part
    }
    // Index 17 had z = 17 % 3 = 2. Comparisons with a value that is not a number are false both
    // ways, so without a fixed place for it the order would be inconsistent, which a sort must not
    // be given.
    q[17].vPos.z = std::numeric_limits<float>::quiet_NaN();
    s.Render();
    // The camera looks along (0, -1.3, -1.5): key = -1.5 z, so z rises through the array.
    for (int i = 1; i < 299; ++i) EXPECT_LE(q[i - 1].vPos.z, q[i].vPos.z) << i;
    EXPECT_TRUE(std::isnan(q[299].vPos.z));
    EXPECT_EQ(Device()->CallsNamed("DrawPrimitive").size(), 1u);
}

TEST_F(ParticleSystemTest, SortOffKeepsTheOrder) {
    ParticleSystem s(Params(10), false);
    s.AddComponent(COMTYPE_RENDERER, std::make_unique<PointRender3D>());
    EmitNumbered(s, 10, {});
    // z falls from 10 to 1, so sorting would turn the whole array round; an unchanged order proves
    // that none took place.
    for (int i = 0; i < 10; ++i) s.GetParticles()[i].vPos.z = static_cast<float>(10 - i);
    s.Render();
    EXPECT_EQ(Xs(s), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ParticleSystemTest, WithoutRendererNothingIsCreatedOrDrawn) {
    ParticleSystem s(Params(10), false);
    s.Emit(3);
    Device()->ClearCalls();
    s.Render();
    s.CreateBuffers();
    EXPECT_FALSE(s.AreBuffersCreated());
    EXPECT_TRUE(Device()->Calls().empty());
}

TEST_F(ParticleSystemTest, FirstDrawCreatesTheFirstRenderersBufferEvenWithoutParticles) {
    ParticleSystem s(Params(10), false);
    s.AddComponent(COMTYPE_RENDERER, std::make_unique<PointRender3D>());
    s.AddComponent(COMTYPE_RENDERER, std::make_unique<LineRender3D>());
    Device()->ClearCalls();
    s.Render();
    EXPECT_TRUE(s.AreBuffersCreated());
    ASSERT_EQ(Device()->CallsNamed("CreateVertexBuffer").size(), 1u);
    EXPECT_TRUE(Device()->CallsNamed("DrawPrimitive").empty());
    // The component list holds the general processor type, so the cast is needed to reach the
    // buffer.
    auto* second = dynamic_cast<ParticleRenderer*>(s.GetComponents(COMTYPE_RENDERER)[1].get());
    EXPECT_EQ(second->GetBuffer(), nullptr) << "further renderers are never used";

    s.Emit(2);
    s.Render();
    const auto draws = Device()->CallsNamed("DrawPrimitive");
    // Calls were not cleared after the first Render, so this count covers both: the empty system
    // drew nothing and the two particles took a single draw.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], platform::PT_TRIANGLELIST);

    s.ReleaseBuffers();
    EXPECT_TRUE(s.AreBuffersCreated()) << "the flag stays set";
    auto* first = dynamic_cast<ParticleRenderer*>(s.GetComponents(COMTYPE_RENDERER)[0].get());
    EXPECT_EQ(first->GetBuffer(), nullptr);
}

TEST_F(ParticleSystemTest, ComponentsOfTheWrongSortDoNothingWhereTheyStand) {
    ParticleSystem s(Params(10), false);
    // Each component sits in a list whose work it cannot do. The system has to notice this and
    // pass over it, while emission and update still leave all 3 particles live.
    s.AddComponent(COMTYPE_RENDERER, std::make_unique<SimpleKiller>());  // not a renderer
    s.AddComponent(COMTYPE_EMITTER, std::make_unique<PointRender3D>());  // not an emitter
    s.AddComponent(COMTYPE_ACTION, std::make_unique<LineRender3D>());
    s.Emit(3);
    s.Update();
    Device()->ClearCalls();
    s.Render();
    EXPECT_EQ(s.GetLiveCount(), 3);
    EXPECT_TRUE(Device()->CallsNamed("DrawPrimitive").empty());
    EXPECT_TRUE(Device()->CallsNamed("CreateVertexBuffer").empty());
}

TEST_F(ParticleSystemTest, AddComponentChecksItsArguments) {
    ParticleSystem s(Params(10), false);
    ExpectAssertion([&] { s.AddComponent(COMTYPE_KILLER, nullptr); }, "subComponent != NULL");
    // The number of kinds is itself the first value out of range, so this checks the edge of the
    // allowed kinds.
    ExpectAssertion([&] { s.AddComponent(PARTICLE_COMPONENT_COUNT, std::make_unique<SimpleKiller>()); },
                    "ComType < PARTICLE_COMPONENT_COUNT");
    auto killer = std::make_unique<SimpleKiller>();
    SimpleKiller* k = killer.get();
    s.AddComponent(COMTYPE_KILLER, std::move(killer));
    // The component gets the address of the system's own parameters, not of a copy, so it depends
    // on the system staying alive and in place.
    EXPECT_EQ(k->GetParams(), &s.GetParams());
}

}  // namespace
