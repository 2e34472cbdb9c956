// Bounded copy of a wide string into a fixed buffer.
#include "engine/sound/CopyWideString.h"

platform::AudioResult CopyWideString(char16_t* destination, const char16_t* source, int count) {
    if (destination == nullptr || source == nullptr || count < 1) return platform::E_INVALIDARG;
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        if (!ended && source[i] == u'\0') ended = true;
        destination[i] = ended ? u'\0' : source[i];
    }
    destination[count - 1] = u'\0';
    return platform::S_OK;
}
