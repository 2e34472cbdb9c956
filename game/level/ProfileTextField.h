// The fixed 512-character text fields of the profile file: reading one with
// its length checked, and viewing one for writing.
#pragma once

#include <cstddef>
#include <string_view>

class CGFXFileLoader;

class ProfileTextField {
public:
    /// Capacity, in characters, of every text field (its terminating 0 included).
    static constexpr std::size_t kLength = 512;

    /// Reads a text field into buffer. A text of kLength characters or more
    /// does not fit and marks the file as damaged: it throws, leaving buffer
    /// as it was.
    static void Read(CGFXFileLoader& loader, char16_t (&buffer)[kLength]);
    /// The text held in buffer, up to its terminating 0 (or the whole buffer
    /// when it has none).
    static std::u16string_view View(const char16_t (&buffer)[kLength]);
    /// Copies text into buffer, cut to kLength - 1 characters, and ends it with 0.
    static void Copy(char16_t (&buffer)[kLength], std::u16string_view text);
};
