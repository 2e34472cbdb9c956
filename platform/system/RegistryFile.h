// The content of one registry key's file (internal to the platform layer):
// its values in file order and the other lines, kept as they stand. It reads
// either form a key file may have, the text form described in Registry.h or
// the older binary "BVRK" form, and writes the text form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RegistryFile {
public:
    /// The longest value name, in UTF-16 units.
    static constexpr std::uint32_t kMaxNameUnits = 16383;

    struct Value {
        std::u16string name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
    };

    /// A key without values (the content of a new key's file).
    RegistryFile() = default;
    /// Reads a key file's bytes, sniffing the form from the content. A damaged
    /// file (see Registry.h) gives a key without values and keeps nothing.
    explicit RegistryFile(std::span<const std::uint8_t> bytes);

    /// The first value of that name, letter case ignored; null when none.
    const Value* Find(std::u16string_view name) const;
    /// Sets the value of that name (keeping its place and first spelling), or
    /// adds it at the end.
    void Set(std::u16string_view name, std::uint32_t type, std::span<const std::uint8_t> data);

    /// The file's text: every line in order, each ended by LF.
    std::string Text() const;

    /// The text line the store writes for a value (without its line end).
    static std::string ValueLine(const Value& value);

private:
    struct Line {
        std::string text;  // as read, without its line end; empty for a value to be written anew
        bool isValue = false;
        Value value;
    };
    Value* FindValue(std::u16string_view name);

    bool m_bByteOrderMark = false;
    std::vector<Line> m_Lines;
};

}  // namespace platform
