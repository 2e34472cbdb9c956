// A particle template: the parameters of a kind of effect and the class
// names of its components, read from a template file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/ParticleComponent.h"
#include "engine/particles/ParticleParams.h"

class CTokenizer;

/// The parameters and component class names a particle system is built
/// from. Made with the default parameters and no components; filled from a
/// token file of keyword-argument entries:
///   ADD <class name> <kind>: the class is listed under the kind ("Emitter",
///       "Killer", "Renderer", "Action" or "Spawner"; any other kind fails
///       the assertion "ComType < PARTICLE_COMPONENT_COUNT", and a kind
///       listed more than kMaxComponentsPerKind times fails too);
///   DATA <property> <values...>: one parameter (an unknown property reads
///       no values, so the next tokens start the next entry);
///   any other keyword: the keyword and its argument are skipped.
/// Keywords, kinds and property names ignore letter case.
class ParticleTemplate {
public:
    /// The longest name kept, in characters.
    static constexpr std::size_t kMaxNameLength = 511;
    /// The most components of one kind: the game's effects use up to four,
    /// and every update runs each of them over every live particle.
    static constexpr std::size_t kMaxComponentsPerKind = 16;

    ParticleTemplate() = default;
    ParticleTemplate(const ParticleTemplate&) = delete;
    ParticleTemplate& operator=(const ParticleTemplate&) = delete;

    /// Reads the entries of the ANSI token file at path (relative to the
    /// program folder). A missing file, or one that ends inside an entry,
    /// stops the program through the tokenizer's assertions.
    void LoadFile(const char16_t* path);
    /// Reads the entries of the tokens left in tokenizer.
    void Read(CTokenizer& tokenizer);

    /// The name the cache knows the template by.
    const std::u16string& GetName() const { return m_szName; }
    /// Sets the name (cut to kMaxNameLength characters).
    void SetName(std::u16string_view name);
    const ParticleParams& GetParams() const { return m_Params; }
    ParticleParams& GetParams() { return m_Params; }
    /// The component class names of one kind, in file order.
    const std::vector<std::u16string>& GetComponentNames(int kind) const;
    /// Appends a class name to the list of a kind (asserting the kind, and
    /// "components of a kind <= kMaxComponentsPerKind").
    void AddComponentName(int kind, std::u16string_view className);

    /// The kind a template names: 0 to 4, or PARTICLE_COMPONENT_COUNT for a name not known.
    static int ComTypeFromName(std::u16string_view kind);

private:
    /// Reads the values of one DATA property; an unknown property reads none.
    void ReadProperty(CTokenizer& tokenizer, std::u16string_view property);

    std::u16string m_szName;
    ParticleParams m_Params;
    std::vector<std::u16string> m_ComponentNames[PARTICLE_COMPONENT_COUNT];
};
