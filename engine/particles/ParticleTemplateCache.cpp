// The cache of particle templates.
#include "engine/particles/ParticleTemplateCache.h"

#include <new>

#include "engine/core/Exception.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/particles/ParticleTemplate.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

// Finds particle templates by name and loads those not met before. Get tries the templates' own
// names, then the recorded request names, and only then reads a file. m_RequestedNames holds plain
// pointers to templates that m_Templates owns; they stay valid when that vector grows, because
// only the unique_ptrs move.
ParticleTemplateCache::ParticleTemplateCache() = default;

ParticleTemplateCache::~ParticleTemplateCache() {
    m_RequestedNames.clear();
    while (!m_Templates.empty()) m_Templates.pop_back();
}

ParticleTemplate* ParticleTemplateCache::Get(std::u16string_view name) {
    for (const auto& t : m_Templates)
        if (platform::EqualsNoCase(t->GetName(), name)) return t.get();
    for (const auto& [requested, t] : m_RequestedNames)
        if (platform::EqualsNoCase(requested, name)) return t;

    std::unique_ptr<ParticleTemplate> tp(new (std::nothrow) ParticleTemplate);
    BV_ASSERT(tp != nullptr, "tp != NULL");
    const std::u16string file = platform::Format(u"Template\\%s.tpl", name);
    // Loading comes before push_back, so an exception thrown here frees the template through tp
    // and leaves the cache unchanged.
    tp->LoadFile(file.c_str());
    char16_t baseName[kPathBufferSize];
    GetFileBaseName(baseName, file);
    tp->SetName(baseName);

    ParticleTemplate* loaded = tp.get();
    m_Templates.push_back(std::move(tp));
    if (!platform::EqualsNoCase(loaded->GetName(), name)) m_RequestedNames.emplace_back(name, loaded);
    return loaded;
}
