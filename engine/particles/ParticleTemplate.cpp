// The particle template record and the reader of its token file.
#include "engine/particles/ParticleTemplate.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Tokenizer.h"
#include "platform/system/Text.h"

using platform::EqualsNoCase;

namespace {

// Turns a token stream into particle parameters and per-kind lists of component class names.
// LoadFile fills a tokenizer and hands it to Read, which takes a keyword and an argument per entry
// and passes ADD entries to AddComponentName and DATA entries to ReadProperty. These steps all
// pull from the same tokenizer, so a property has to use up exactly its own values, or the entries
// after it are read out of step. A name's index in this table is the kind number ComTypeFromName
// returns.
constexpr std::u16string_view kComTypeNames[PARTICLE_COMPONENT_COUNT] = {u"Emitter", u"Killer", u"Renderer",
                                                                        u"Action", u"Spawner"};

/// The next token as the keyword of an entry; false when no token is left.
/// The tokenizer reports its end only through its assertion, which is
/// caught here, at an entry's start, and nowhere else: a file that ends
/// inside an entry still stops the program.
bool NextKeyword(CTokenizer& tokenizer, std::u16string& keyword) {
    try {
        keyword = tokenizer.NextString();
    } catch (Exception* e) {
        // The exception arrives as a pointer, so this handler owns it and has to delete it; the
        // end of the tokens then becomes a plain false that ends Read's loop.
        delete e;
        return false;
    }
    return true;
}

/// A text cut to the longest name a parameter keeps.
std::u16string CutName(std::u16string text) {
    if (text.size() > ParticleParams::kMaxNameLength) text.resize(ParticleParams::kMaxNameLength);
    return text;
}

platform::GfxVector3 NextVector(CTokenizer& tokenizer) {
    platform::GfxVector3 v;
    v.x = tokenizer.NextFloat();
    v.y = tokenizer.NextFloat();
    v.z = tokenizer.NextFloat();
    return v;
}

std::uint32_t NextColor(CTokenizer& tokenizer) {
    // The channels are read into locals because C++ leaves the evaluation order of function
    // arguments open; NextInt calls placed inside the PackColor call could swap them.
    const int r = tokenizer.NextInt();
    const int g = tokenizer.NextInt();
    const int b = tokenizer.NextInt();
    return ParticleParams::PackColor(r, g, b);
}

}  // namespace

// Entries are added to what the template already holds: a second load appends its component names
// to the lists, and parameters it does not mention keep their values.
void ParticleTemplate::LoadFile(const char16_t* path) {
    CTokenizer tokenizer;
    tokenizer.LoadFile(path);
    Read(tokenizer);
}

void ParticleTemplate::Read(CTokenizer& tokenizer) {
    std::u16string keyword;
    while (NextKeyword(tokenizer, keyword)) {
        // The argument is taken before the keyword is examined, so an unknown keyword uses up two
        // tokens: in "FOO bar DATA Size 5", FOO and bar are dropped and reading goes on at DATA.
        const std::u16string argument = tokenizer.NextString();
        if (EqualsNoCase(keyword, u"ADD")) {
            // The class name comes before the kind: "ADD SimpleKiller Killer" leaves SimpleKiller
            // in argument and Killer in kind, which maps to index 1.
            const std::u16string kind = tokenizer.NextString();
            AddComponentName(ComTypeFromName(kind), argument);
        } else if (EqualsNoCase(keyword, u"DATA")) {
            ReadProperty(tokenizer, argument);
        }
    }
}

// Only the matching branch reads tokens, as many as its property needs: one for Size, three for a
// vector or a colour. Values are stored as read, without a range check here, and a property given
// twice keeps the later value.
void ParticleTemplate::ReadProperty(CTokenizer& t, std::u16string_view property) {
    ParticleParams& p = m_Params;
    const auto is = [&](std::u16string_view name) { return EqualsNoCase(property, name); };
    if (is(u"Size"))
        p.Size = t.NextInt();
    else if (is(u"Texture"))
        p.Texture = CutName(t.NextString());
    else if (is(u"SrcBlend"))
        p.SrcBlend = t.NextInt();
    else if (is(u"DestBlend"))
        p.DestBlend = t.NextInt();
    else if (is(u"Sort"))
        p.Sort = t.NextInt() != 0;
    else if (is(u"EmitterPos"))
        p.EmitterPos = NextVector(t);
    else if (is(u"EmitterDir"))
        p.EmitterDir = NextVector(t);
    else if (is(u"EmitterUp"))
        p.EmitterUp = NextVector(t);
    else if (is(u"EmitterSize"))
        p.EmitterSize = NextVector(t);
    else if (is(u"EmitterTurblance"))
        p.EmitterTurblance = t.NextFloat();
    else if (is(u"EmitTimer"))
        p.EmitTimer = t.NextInt();
    else if (is(u"EmitFuzzy"))
        p.EmitFuzzy = t.NextInt();
    else if (is(u"EmitCount"))
        p.EmitCount = t.NextInt();
    else if (is(u"Damping"))
        p.Damping = t.NextFloat();
    else if (is(u"Mass"))
        p.Mass = t.NextFloat();
    else if (is(u"ParticleSize"))
        p.ParticleSize = t.NextFloat();
    else if (is(u"SizeFuzzy"))
        p.SizeFuzzy = t.NextFloat();
    else if (is(u"Age"))
        p.Age = t.NextFloat();
    else if (is(u"DecayLimit"))
        p.DecayLimit = t.NextFloat();
    else if (is(u"Speed"))
        p.Speed = t.NextFloat();
    else if (is(u"SpeedFuzzy"))
        p.SpeedFuzzy = t.NextFloat();
    else if (is(u"InitColor"))
        p.InitColor = NextColor(t);
    else if (is(u"FinalColor"))
        p.FinalColor = NextColor(t);
    else if (is(u"NextParticleSystem"))
        p.NextParticleSystem = CutName(t.NextString());
}

void ParticleTemplate::SetName(std::u16string_view name) {
    m_szName.assign(name.substr(0, std::min(name.size(), kMaxNameLength)));
}

const std::vector<std::u16string>& ParticleTemplate::GetComponentNames(int kind) const {
    BV_ASSERT(kind >= 0 && kind < PARTICLE_COMPONENT_COUNT, "ComType < PARTICLE_COMPONENT_COUNT");
    return m_ComponentNames[kind];
}

void ParticleTemplate::AddComponentName(int kind, std::u16string_view className) {
    // This check has to come before the list is indexed: for an unknown kind ComTypeFromName
    // returns PARTICLE_COMPONENT_COUNT, one past the last list.
    BV_ASSERT(kind >= 0 && kind < PARTICLE_COMPONENT_COUNT, "ComType < PARTICLE_COMPONENT_COUNT");
    // The size is tested before the append, so a 16th name still fits (size 15) and a 17th fails
    // (size 16).
    BV_ASSERT(m_ComponentNames[kind].size() < kMaxComponentsPerKind,
              "components of a kind <= kMaxComponentsPerKind");
    m_ComponentNames[kind].emplace_back(className);
}

int ParticleTemplate::ComTypeFromName(std::u16string_view kind) {
    for (int i = 0; i < PARTICLE_COMPONENT_COUNT; ++i)
        if (EqualsNoCase(kind, kComTypeNames[i])) return i;
    return PARTICLE_COMPONENT_COUNT;
}
