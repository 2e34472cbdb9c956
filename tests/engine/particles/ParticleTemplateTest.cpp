// Particle templates: the token file's entries and their defaults, colour
// packing, letter case, bad files, and the template cache's keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleTemplate.h"
#include "engine/particles/ParticleTemplateCache.h"
#include "tests/engine/particles/ParticleTestFixture.h"

using namespace ptest;

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // The cache is asked for the bare name; folder and extension are added here to match where it
    // looks. Writing a name again after it was loaded does not change the cached template.
    void Write(const std::string& name, const std::string& text) {
        bvtest::MakeDirs(m_dir.file("Template"));
        bvtest::WriteText(m_dir.file("Template/" + name + ".tpl"), text);
    }
    // Taking the file away after a load proves that a later Get is answered from memory, since
    // reading a missing file stops the program.
    void Remove(const std::string& name) { std::remove(m_dir.file("Template/" + name + ".tpl").c_str()); }

    bvtest::TempDir m_dir;
    ParticleTemplateCache m_cache;
};

// Exact comparison is enough because the values used are whole numbers or halves, which a float
// holds without rounding.
bool SameVector(const platform::GfxVector3& v, float x, float y, float z) { return v.x == x && v.y == y && v.z == z; }

TEST_F(TemplateTest, EmptyFileKeepsEveryDefault) {
    Write("empty", "");
    const ParticleTemplate* t = m_cache.Get(u"empty");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), u"empty");
    const ParticleParams& p = t->GetParams();
    EXPECT_EQ(p.Size, 100);
    EXPECT_EQ(p.Texture, u"");
    EXPECT_EQ(p.SrcBlend, 5);
    EXPECT_EQ(p.DestBlend, 6);
    EXPECT_FALSE(p.Sort);
    EXPECT_TRUE(SameVector(p.EmitterPos, 0, 0, 0));
    EXPECT_TRUE(SameVector(p.EmitterDir, 0, 1, 0));
    EXPECT_TRUE(SameVector(p.EmitterUp, 0, 0, -1));
    EXPECT_TRUE(SameVector(p.EmitterSize, 0, 0, 0));
    // A negative timer means no timed emission, so a template that sets no timer emits only on a
    // direct call.
    EXPECT_EQ(p.EmitTimer, -1);
    EXPECT_EQ(p.EmitFuzzy, 0);
    EXPECT_EQ(p.EmitCount, 1);
    EXPECT_EQ(p.Damping, 0.0f);
    EXPECT_EQ(p.Mass, 0.1f);
    EXPECT_EQ(p.ParticleSize, 1.0f);
    EXPECT_EQ(p.SizeFuzzy, 0.0f);
    EXPECT_EQ(p.Age, 3.0f);
    EXPECT_EQ(p.DecayLimit, 0.8f);
    EXPECT_EQ(p.Speed, 1.0f);
    EXPECT_EQ(p.SpeedFuzzy, 0.0f);
    EXPECT_EQ(p.InitColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.FinalColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.NextParticleSystem, u"");
    EXPECT_EQ(p.lpNextSystem, nullptr);
    EXPECT_FALSE(p.bHidden);
    EXPECT_EQ(p.nLayer, 0);
    // Without ADD entries every kind still has a list to ask for, and it is empty.
    for (int kind = 0; kind < PARTICLE_COMPONENT_COUNT; ++kind) EXPECT_TRUE(t->GetComponentNames(kind).empty());
}

TEST_F(TemplateTest, EveryPropertyIsRead) {
    // The text also tries the separators: a comment between slashes, a semicolon between two
    // entries on one line, commas between numbers, and quotes around a name with a space. The
    // doubled backslashes are C++ escapes; the file holds single ones.
    Write("all",
          "/ every property once /\n"
          "DATA Size 42\n"
          "DATA Texture \"Resource\\fx\\my spark.pic\"\n"
          "DATA SrcBlend 2; DATA DestBlend 2\n"
          "DATA Sort 3\n"
          "DATA EmitterPos 1.5 -2 3\n"
          "DATA EmitterDir 0, 0, 1\n"
          "DATA EmitterUp 0 1 0\n"
          "DATA EmitterSize 10 20 30\n"
          "DATA EmitterTurblance 0.25\n"
          "DATA EmitTimer 250\n"
          "DATA EmitFuzzy 4\n"
          "DATA EmitCount 12\n"
          "DATA Damping 0.05\n"
          "DATA Mass 2\n"
          "DATA ParticleSize 6\n"
          "DATA SizeFuzzy 3\n"
          "DATA Age 1.5\n"
          "DATA DecayLimit 0.5\n"
          "DATA Speed 4\n"
          "DATA SpeedFuzzy 2\n"
          "DATA InitColor 255 128 0\n"
          "DATA FinalColor 0 0 255\n"
          "DATA NextParticleSystem sparks\n");
    const ParticleParams& p = m_cache.Get(u"all")->GetParams();
    EXPECT_EQ(p.Size, 42);
    EXPECT_EQ(p.Texture, u"Resource\\fx\\my spark.pic");
    EXPECT_EQ(p.SrcBlend, 2);
    EXPECT_EQ(p.DestBlend, 2);
    // The file says 3: a value other than 1 also switches sorting on, while 0 switches it off in a
    // later test.
    EXPECT_TRUE(p.Sort);
    EXPECT_TRUE(SameVector(p.EmitterPos, 1.5f, -2, 3));
    EXPECT_TRUE(SameVector(p.EmitterDir, 0, 0, 1));
    EXPECT_TRUE(SameVector(p.EmitterUp, 0, 1, 0));
    EXPECT_TRUE(SameVector(p.EmitterSize, 10, 20, 30));
    EXPECT_EQ(p.EmitterTurblance, 0.25f);
    EXPECT_EQ(p.EmitTimer, 250);
    EXPECT_EQ(p.EmitFuzzy, 4);
    EXPECT_EQ(p.EmitCount, 12);
    EXPECT_EQ(p.Damping, 0.05f);
    EXPECT_EQ(p.Mass, 2.0f);
    EXPECT_EQ(p.ParticleSize, 6.0f);
    EXPECT_EQ(p.SizeFuzzy, 3.0f);
    EXPECT_EQ(p.Age, 1.5f);
    EXPECT_EQ(p.DecayLimit, 0.5f);
    EXPECT_EQ(p.Speed, 4.0f);
    EXPECT_EQ(p.SpeedFuzzy, 2.0f);
    // The three numbers are red, green and blue from high to low below a full alpha byte: 255,
    // 128, 0 become FF, 80, 00 behind FF.
    EXPECT_EQ(p.InitColor, 0xFFFF8000u);
    EXPECT_EQ(p.FinalColor, 0xFF0000FFu);
    EXPECT_EQ(p.NextParticleSystem, u"sparks");
}

TEST_F(TemplateTest, ColoursTakeTheLowEightBitsAndAreOpaque) {
    struct Case {
        const char* values;
        std::uint32_t color;
    };
    // Values outside 0 to 255 wrap instead of being clamped: 256 becomes 0 and -1 becomes 255.
    // Wrapping each part on its own keeps it from spilling into its neighbour or into the alpha
    // byte.
    const Case cases[] = {
        {"300 0 0", 0xFF2C0000u},   // 300 & 0xFF = 44
        {"0 256 1", 0xFF000001u},
        {"-1 0 0", 0xFFFF0000u},
        {"1 2 3", 0xFF010203u},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a fresh name, because the cache would answer a repeated one with the
        // template of the case before.
        const std::string name = "color" + std::to_string(n++);
        Write(name, std::string("DATA InitColor ") + c.values + "\nDATA FinalColor " + c.values + "\n");
        const ParticleParams& p = m_cache.Get(platform::FromUtf8(name))->GetParams();
        EXPECT_EQ(p.InitColor, c.color) << c.values;
        EXPECT_EQ(p.FinalColor, c.color) << c.values;
    }
}

TEST_F(TemplateTest, ComponentsAreListedByKindInFileOrderWithTheirNamesKept) {
    Write("parts",
          "ADD ConeEmitter Emitter\n"
          "add SimpleForce action\n"
          "ADD Gravity ACTION\n"
          "Add SimpleKiller Killer\n"
          "ADD PointRender2D Renderer\n"
          "ADD pointrender2d RENDERER\n"
          "ADD MySpawner spawner\n");
    const ParticleTemplate* t = m_cache.Get(u"parts");
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(t->GetComponentNames(COMTYPE_EMITTER), Names{u"ConeEmitter"});
    EXPECT_EQ(t->GetComponentNames(COMTYPE_ACTION), (Names{u"SimpleForce", u"Gravity"}));
    EXPECT_EQ(t->GetComponentNames(COMTYPE_KILLER), Names{u"SimpleKiller"});
    // Names differing only in letter case are kept as two entries, in file order, so duplicates
    // are not merged. The kind word, in contrast, is matched without regard to case.
    EXPECT_EQ(t->GetComponentNames(COMTYPE_RENDERER), (Names{u"PointRender2D", u"pointrender2d"}));
    // Reading the template does not check that a class of this name exists; the name is only
    // stored.
    EXPECT_EQ(t->GetComponentNames(COMTYPE_SPAWNER), Names{u"MySpawner"});
}

TEST_F(TemplateTest, KeywordsAndPropertyNamesIgnoreLetterCase) {
    Write("cases", "data size 7\nDaTa EMITCOUNT 3\ndata nextparticlesystem self\n");
    const ParticleParams& p = m_cache.Get(u"cases")->GetParams();
    EXPECT_EQ(p.Size, 7);
    EXPECT_EQ(p.EmitCount, 3);
    // Letter case is ignored for keywords and property names, while the value itself is stored as
    // written.
    EXPECT_EQ(p.NextParticleSystem, u"self");
}

TEST_F(TemplateTest, UnknownPropertyReadsNoValuesAndUnknownKeywordSkipsItsArgument) {
    // "DATA Colour" reads nothing: "DATA Size 9" is the next entry. "NOTE x" is skipped whole.
    Write("unknown", "DATA Colour DATA Size 9\nNOTE x DATA EmitCount 5\nDATA Sort 0\n");
    const ParticleParams& p = m_cache.Get(u"unknown")->GetParams();
    EXPECT_EQ(p.Size, 9);
    EXPECT_EQ(p.EmitCount, 5);
    EXPECT_FALSE(p.Sort);
}

TEST_F(TemplateTest, UnknownKindStopsTheProgram) {
    Write("badkind", "ADD SimpleKiller Painter\n");
    ExpectAssertion([&] { m_cache.Get(u"badkind"); }, "ComType < PARTICLE_COMPONENT_COUNT");
    // A template enters the cache only after it has been read completely, so a failed load leaves
    // nothing behind that a later Get could return.
    EXPECT_EQ(m_cache.GetCount(), 0);
}

TEST_F(TemplateTest, TooManyComponentsOfOneKindStopTheProgram) {
    // Every update runs each action over every particle: a template listing
    // thousands once made one update take seconds. The most of a kind loads,
    // one more is refused (and nothing is cached); other kinds count apart.
    std::string most;
    for (std::size_t i = 0; i < ParticleTemplate::kMaxComponentsPerKind; ++i) most += "ADD SimpleForce Action\n";
    Write("most", most + "ADD SimpleKiller Killer\n");
    ParticleTemplate* t = m_cache.Get(u"most");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponentNames(COMTYPE_ACTION).size(), ParticleTemplate::kMaxComponentsPerKind);
    EXPECT_EQ(t->GetComponentNames(COMTYPE_KILLER).size(), 1u);
    Write("toomany", most + "ADD SimpleForce action\n");
    ExpectAssertion([&] { m_cache.Get(u"toomany"); }, "components of a kind <= kMaxComponentsPerKind");
    // Only "most" is counted. The extra action is refused although its kind is written in another
    // letter case, so both spellings count towards the same limit.
    EXPECT_EQ(m_cache.GetCount(), 1);
}

TEST_F(TemplateTest, FileEndingInsideAnEntryStopsTheProgramAndIsNotCached) {
    // Each text stops at a different reading step: after a keyword, before a value, inside a
    // vector, inside a colour, before the kind, and after one complete entry. In the last case
    // Size was already read, yet the half-read template must not be cached.
    const char* texts[] = {"DATA", "DATA Size", "DATA EmitterPos 1 2", "DATA InitColor 255 0",
                           "ADD SimpleKiller", "DATA Size 5 ADD"};
    int n = 0;
    for (const char* text : texts) {
        const std::string name = "cut" + std::to_string(n++);
        Write(name, text);
        ExpectAssertion([&] { m_cache.Get(platform::FromUtf8(name)); }, "m_nTokenIndex < (int)m_TokenList.size()");
    }
    EXPECT_EQ(m_cache.GetCount(), 0);
}

TEST_F(TemplateTest, MissingFileStopsTheProgram) {
    ExpectAssertion([&] { m_cache.Get(u"nothere"); }, "f != NULL");
    EXPECT_EQ(m_cache.GetCount(), 0);
}

TEST_F(TemplateTest, LongNamesAreCut) {
    // Both names are longer than the limit. The second property is still read correctly, so the
    // cut-off rest of the first name is not taken for further entries.
    const std::string longName(400, 'x');
    Write("long", "DATA Texture " + longName + "\nDATA NextParticleSystem " + longName + "\n");
    const ParticleParams& p = m_cache.Get(u"long")->GetParams();
    EXPECT_EQ(p.Texture.size(), ParticleParams::kMaxNameLength);
    EXPECT_EQ(p.NextParticleSystem.size(), ParticleParams::kMaxNameLength);
}

TEST_F(TemplateTest, CacheFindsTemplatesIgnoringLetterCase) {
    Write("firework", "DATA Size 3\n");
    ParticleTemplate* first = m_cache.Get(u"firework");
    Remove("firework");  // a second read would now fail
    EXPECT_EQ(m_cache.Get(u"Firework"), first);
    EXPECT_EQ(m_cache.Get(u"FIREWORK"), first);
    EXPECT_EQ(m_cache.GetCount(), 1);
}

TEST_F(TemplateTest, CacheKeysRequestedNamesSoRepeatedLookUpsDoNotGrowIt) {
    bvtest::MakeDirs(m_dir.file("Template/fx"));
    bvtest::WriteText(m_dir.file("Template/fx/burst.tpl"), "DATA Size 4\n");
    ParticleTemplate* t = m_cache.Get(u"fx\\burst");
    EXPECT_EQ(t->GetName(), u"burst");  // the file's base name
    std::remove(m_dir.file("Template/fx/burst.tpl").c_str());
    // The loop alternates between two spellings of the path. Looking up by base name alone would
    // miss these requests and read the file again, which is no longer there.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(m_cache.Get(i % 2 ? u"fx\\burst" : u"FX\\Burst"), t);
    // No burst.tpl was ever written directly in the Template folder, so this can only come from
    // the template already loaded.
    EXPECT_EQ(m_cache.Get(u"burst"), t);  // and by its own name
    EXPECT_EQ(m_cache.GetCount(), 1);
}

TEST_F(TemplateTest, TemplatesAreKeptInLoadOrder) {
    Write("a", "DATA Size 1\n");
    Write("b", "DATA Size 2\n");
    ParticleTemplate* a = m_cache.Get(u"a");
    ParticleTemplate* b = m_cache.Get(u"b");
    ASSERT_EQ(m_cache.GetCount(), 2);
    // The pointer taken before the second load still matches, so adding a template does not move
    // the earlier ones.
    EXPECT_EQ(m_cache.GetAt(0), a);
    EXPECT_EQ(m_cache.GetAt(1), b);
    EXPECT_EQ(b->GetParams().Size, 2);
}

}  // namespace
