// The counted-reference base of the platform's device objects (graphics and
// sound): an object starts with one reference, AddRef adds one, and Release
// deletes the object when the last one goes.
#pragma once

#include <cstdint>

namespace platform {

/// A counted reference.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    /// Adds one reference. Returns the count.
    std::uint32_t AddRef() { return ++m_nRefs; }
    /// Drops one reference; deletes the object when none is left. Returns the count left.
    std::uint32_t Release() {
        const std::uint32_t left = --m_nRefs;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::uint32_t m_nRefs = 1;
};

}  // namespace platform
