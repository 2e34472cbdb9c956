// The localised string table: numbered texts read from the language file,
// looked up by number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Numbered texts in file order. Numbers need not be unique or sorted; the
/// first entry of a number wins. Entries are never removed.
class StringTable {
public:
    StringTable();
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    /// Reads the UTF-16 language file (relative to the program folder) and
    /// appends its entries. A syntax error throws; entries read before it stay.
    void Load(const char16_t* fileName);
    /// Appends the entries of a language text (what follows the byte-order
    /// mark; it ends at its end or at a null character). Positions in syntax
    /// errors count from its first character.
    void LoadFromText(std::u16string_view text);
    /// The text of the first entry with number, or "<string not loaded>".
    /// The text belongs to the table.
    const char16_t* GetString(std::int32_t number) const;

private:
    /// One numbered text (never null; an empty text is an empty string).
    struct Entry {
        std::int32_t m_nNumber = 0;
        std::u16string m_szText;
    };

    std::vector<std::unique_ptr<Entry>> m_EntryList;
};

/// The process-wide table, created empty on first use and kept until exit.
StringTable* GetStringTable();
