// A bitmap font: one image with the glyphs side by side, the glyph edges from
// a ".font" file, and the drawing and measuring of text with the backslash
// markup (colour, scale, moves, line feeds, inline pictures, English glyphs).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/Types.h"

/// A measured text size in pixels.
struct TextSize {
    std::int32_t cx = 0;  ///< width of the widest line
    std::int32_t cy = 0;  ///< first line's height plus every line feed's line height
};

/// One bitmap font. A font whose file name does not contain "eng" draws every
/// character up to 127 from its English companion (the same file name with
/// "eng" in place of the three letters before ".font"), loaded into the
/// renderer's font list on first need. Owned by the renderer's font list.
class CFont {
public:
    /// Size of the ".font" file.
    static constexpr std::size_t kFileSize = 660;
    /// Size of the image-name field, terminator included.
    static constexpr std::size_t kImageNameSize = 256;
    /// Glyphs a font holds at most, and the number of edges that bound them.
    static constexpr int kMaxGlyphs = 100;
    static constexpr int kEdgeCount = 101;
    /// Slots of inline pictures (markup escape g).
    static constexpr int kInlineSlots = 100;
    /// Capacity of m_szFile, terminator included.
    static constexpr std::size_t kFileNameSize = 128;
    /// Longest numeric markup parameter, in characters; the rest is skipped.
    static constexpr std::size_t kMaxNumberLength = 49;
    /// Longest inline picture name, in characters; the rest is skipped.
    static constexpr std::size_t kMaxPictureNameLength = 511;

    /// The ".font" file's content: the glyph image's name (relative to the
    /// folder "Font\", system code page, NUL-terminated) and 101 glyph edges.
    struct Header {
        char szImageName[kImageNameSize];
        std::int32_t nEdges[kEdgeCount];
    };

    /// No image, a zeroed header, no companion, no inline pictures.
    CFont();
    virtual ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    /// Keeps file, reads the 660 bytes of the ".font" file and registers the
    /// glyph image "Font\<name>" (loaded at once, record flag set). Returns the
    /// image index. Throws an Exception when the file cannot be opened or is
    /// shorter than 660 bytes.
    virtual std::int32_t Load(const char16_t* file);
    /// Lays text out as DrawText does, without drawing; out (when not null)
    /// and the result receive the width and height.
    virtual TextSize MeasureText(TextSize* out, const char16_t* text, float scale);
    /// Draws text (the markup applied) with its first line's top-left corner
    /// at position (virtual-screen pixels), with colour and scale; when
    /// measureOnly nothing is drawn. out (when not null) receives the size.
    virtual void DrawText(const char16_t* text, const platform::GfxVector2& position, std::uint32_t colour,
                          float scale, bool measureOnly, TextSize* out);

    /// The companion's index in the font list, adding it there first when
    /// this font is not English and has none yet; -1 for an English font (or
    /// a file name too short to name a companion).
    std::int32_t GetEnglishFont();
    /// For a font that is not English: draw every character from the English
    /// companion while on (loading the companion when needed). An English
    /// font ignores it.
    void SetForceEnglish(bool on);
    /// Whether the font's file name contains "eng" (exact case).
    bool IsEnglishFont() const;
    /// The width of glyph 12, the pen's move for a space.
    std::int32_t GetSpaceWidth() const;

    std::int32_t m_nImage = -1;                   ///< glyph image index in the renderer's registry
    Header m_Header = {};                         ///< image name and edges
    bool m_bForceEnglish = false;                 ///< draw every character with the English companion
    std::int32_t m_nEnglishFont = -1;             ///< index of the English companion; -1 = not loaded
    std::int32_t m_nInlineImages[kInlineSlots];   ///< image indices of the inline pictures, by slot (-1 = none)
    char16_t m_szFile[kFileNameSize] = {};        ///< the ".font" file name passed to Load
};
