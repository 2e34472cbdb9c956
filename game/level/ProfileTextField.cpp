// Reading, viewing and copying the fixed text fields of the profile file.
#include "game/level/ProfileTextField.h"

#include <algorithm>
#include <memory>

#include "engine/core/CGFXFileLoader.h"
#include "engine/core/Exception.h"

// Moves text between the loader's strings and fixed 512-character buffers: Read checks the length
// and passes the text to Copy, which ends it with 0 for View to find.
void ProfileTextField::Read(CGFXFileLoader& loader, char16_t (&buffer)[kLength]) {
    const std::unique_ptr<char16_t[]> text(loader.ReadString());
    const std::u16string_view view(text.get());
    // Tested before Copy, which would cut the text silently: 511 characters and the 0 just fill
    // the buffer, 512 throw.
    if (view.size() >= kLength)
        BV_THROW(u"A text read from the profile file is longer than 511 characters", u"ProfileTextField");
    Copy(buffer, view);
}

std::u16string_view ProfileTextField::View(const char16_t (&buffer)[kLength]) {
    const char16_t* end = std::find(buffer, buffer + kLength, u'\0');
    return std::u16string_view(buffer, static_cast<std::size_t>(end - buffer));
}

void ProfileTextField::Copy(char16_t (&buffer)[kLength], std::u16string_view text) {
    const std::size_t n = std::min(text.size(), kLength - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}
