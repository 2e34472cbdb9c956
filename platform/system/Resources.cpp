// String resources: the table the program registered at start-up, searched by
// number.
#include "platform/system/Resources.h"

#include <string_view>

#include "platform/system/Text.h"

namespace platform {

namespace {

std::span<const StringResource> g_table;

}  // namespace

void SetStringResources(std::span<const StringResource> table) { g_table = table; }

int LoadString(std::uint32_t id, char16_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    for (const StringResource& entry : g_table) {
        if (entry.id != id) continue;
        const std::u16string_view text = entry.text ? std::u16string_view(entry.text) : std::u16string_view();
        return static_cast<int>(CopyTruncated(buffer, static_cast<std::size_t>(capacity), text));
    }
    buffer[0] = 0;
    return 0;
}

}  // namespace platform
