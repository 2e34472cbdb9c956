// The glyph list of the language: which characters the fonts can draw and
// where each character's glyph stands in the language's font images.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Singleton.h"

/// The language's glyph list. Without a list the fonts hold the printable
/// ASCII characters ('!' to '~') in code order; with one, the list names the
/// characters of the language's own font images in glyph order. One instance,
/// a member of the application, reached through Singleton<CharSet>.
class CharSet : public Singleton<CharSet> {
public:
    /// Registers the instance: no list, count 0, ASCII mode.
    CharSet();
    /// Frees the list and clears the registration.
    ~CharSet();

    /// Loads the glyph list of languageFile: the file "<languageFile>.code" in
    /// the current folder, UTF-16LE after a byte-order mark, one glyph per
    /// character up to the end (or a NUL). When that file cannot be opened the
    /// set is in ASCII mode and nothing else changes. A file larger than a text
    /// file can be (kMaxTextFileBytes) throws the reader's Exception and
    /// leaves the set as it was.
    void Load(const char16_t* languageFile);

    /// True for '!' to '~' (33 to 126), otherwise when ch is in the list.
    bool IsSupported(char16_t ch) const;

    /// The glyph index of ch: ch - 33 in ASCII mode or when forceAscii is set
    /// (the English fonts); otherwise the position of ch's first occurrence in
    /// the list, and 0 when it is not there.
    std::int32_t GetIndex(char16_t ch, bool forceAscii) const;

    /// The number of characters in the list.
    std::int32_t GetCount() const { return m_nCount; }
    /// Whether no glyph list is loaded.
    bool IsAsciiMode() const { return m_bAsciiMode; }

private:
    std::unique_ptr<char16_t[]> m_lpList;  ///< the list's characters in glyph order, NUL-terminated
    std::int32_t m_nCount = 0;             ///< number of characters in the list
    bool m_bAsciiMode = true;              ///< true while no glyph list is loaded
};
