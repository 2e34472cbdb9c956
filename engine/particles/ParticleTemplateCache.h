// The cache of particle templates: each template file is read once, on the
// first request of its name, and kept until the cache goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ParticleTemplate;

/// Particle templates by name, in load order; owned.
class ParticleTemplateCache {
public:
    ParticleTemplateCache();
    /// Deletes every template, the last first.
    ~ParticleTemplateCache();
    ParticleTemplateCache(const ParticleTemplateCache&) = delete;
    ParticleTemplateCache& operator=(const ParticleTemplateCache&) = delete;

    /// The first cached template whose name equals name ignoring letter
    /// case, or the one an earlier request of the same name (ignoring letter
    /// case) loaded; otherwise a new template read from "Template\%s.tpl"
    /// (%s the requested name), named after the file's base name and
    /// appended. A missing or truncated file stops the program; nothing is
    /// cached then.
    ParticleTemplate* Get(std::u16string_view name);

    /// The number of cached templates.
    int GetCount() const { return static_cast<int>(m_Templates.size()); }
    /// A cached template by its load index.
    ParticleTemplate* GetAt(int index) const { return m_Templates.at(static_cast<std::size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<ParticleTemplate>> m_Templates;
    /// Requested names that differ from the name of the template they loaded
    /// (a folder or an extension in the request), so that asking again does
    /// not read the file again.
    std::vector<std::pair<std::u16string, ParticleTemplate*>> m_RequestedNames;
};
