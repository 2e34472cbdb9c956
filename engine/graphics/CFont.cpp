// A bitmap font: reading the ".font" file, the English companion, and the
// one layout routine that draws or measures text with its backslash markup.
#include "engine/graphics/CFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/CSingleton.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CharSet.h"
#include "engine/graphics/ImgInfo.h"
#include "platform/system/Files.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

/// The font size the companion is added with (it has no other use).
constexpr int kCompanionSize = 12;
/// The largest scale a markup escape may ask for.
constexpr double kMaxMarkupScale = 1000.0;
/// Characters up to this code are drawn from the English companion.
constexpr char16_t kLastEnglishChar = 127;
/// The glyph whose width is the space width.
constexpr int kSpaceGlyph = 12;
/// Where the language letters stand in a font's file name: the three
/// characters eight places from the end ("dan" in "normal_dan.font").
constexpr std::size_t kLanguageFromEnd = 8;

/// (int)value, truncating toward zero, held within the int range (a NaN gives 0).
std::int32_t TruncateToInt(double value) {
    // Converting a NaN or an out-of-range double to int is undefined in C++, and clamp lets a NaN
    // through, so the NaN is tested first. A value of 1e12 gives 2147483647.
    if (std::isnan(value)) return 0;
    constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

/// The scale a markup escape asks for, held within +-kMaxMarkupScale (no
/// glyph drawn larger fits any screen) so that it converts to a float; a NaN
/// gives 1.
float MarkupScale(double value) {
    if (std::isnan(value)) return 1.0f;
    return static_cast<float>(std::clamp(value, -kMaxMarkupScale, kMaxMarkupScale));
}

std::int32_t AddSaturated(std::int32_t a, std::int32_t b) {
    // A double holds the sum of two 32-bit integers exactly, so nothing overflows before the
    // clamp: 2147483647 plus 10 stays 2147483647.
    return TruncateToInt(static_cast<double>(a) + static_cast<double>(b));
}

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    // Assembles a little-endian value whatever the host's byte order: the bytes 2C 01 00 00 give
    // 300. Widening to unsigned first keeps the shift of the top byte from overflowing a signed
    // int.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                     (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

[[noreturn]] void ThrowFontFile(const char16_t* description, const char16_t* file, std::int32_t line) {
    CWStringHolder* parameters = FormatString(new CWStringHolder, u"Font File: \"%s\"", file);
    throw new Exception(description, u"CFont", parameters, line, BV_WFILE);
}

/// Reads the markup parameters of one escape, never past the text's terminator.
class MarkupReader {
public:
    // The index is held by reference, so reading a parameter also advances the caller's position,
    // and DrawText goes on right behind the escape.
    MarkupReader(const char16_t* text, std::size_t& index) : m_lpText(text), m_nIndex(index) {}

    /// A numeric parameter: the characters up to the next 'x' (consumed),
    /// the first one always included; at most kMaxNumberLength are kept.
    std::u16string Number() {
        std::u16string digits;
        if (m_lpText[m_nIndex] == 0) return digits;
        // The first character is taken without a test, even an 'x'. For "12x" the result is "12"
        // and the index ends behind the 'x'.
        digits.push_back(m_lpText[m_nIndex++]);
        while (m_lpText[m_nIndex] != 0 && m_lpText[m_nIndex] != u'x') {
            // Characters over the limit are dropped but still stepped over, so a long number does
            // not spill into the drawn text.
            if (digits.size() < CFont::kMaxNumberLength) digits.push_back(m_lpText[m_nIndex]);
            ++m_nIndex;
        }
        if (m_lpText[m_nIndex] == u'x') ++m_nIndex;
        return digits;
    }
    std::int32_t Integer() { return platform::ToInt(Number()); }
    double Real() { return platform::ToDouble(Number()); }

    /// A file name parameter: 'name'x; at most kMaxPictureNameLength characters are kept.
    std::u16string FileName() {
        const char16_t* text = m_lpText;
        std::size_t& index = m_nIndex;
        BV_ASSERT(text[index] == u'\'', "text[index] == _T('\\\\'')");
        ++index;
        std::u16string name;
        while (text[index] != 0 && text[index] != u'\'') {
            if (name.size() < CFont::kMaxPictureNameLength) name.push_back(text[index]);
            ++index;
        }
        BV_ASSERT(text[index] == u'\'', "text[index] == _T('\\\\'')");
        ++index;
        BV_ASSERT(text[index] == u'x', "text[index] == _T('x')");
        ++index;
        return name;
    }

private:
    const char16_t* m_lpText;
    std::size_t& m_nIndex;
};

}  // namespace

// A negative entry marks an inline slot that has no picture yet; DrawText loads one on first use.
CFont::CFont() { std::fill(std::begin(m_nInlineImages), std::end(m_nInlineImages), -1); }

CFont::~CFont() = default;

std::int32_t CFont::Load(const char16_t* file) {
    const std::u16string_view name = file ? std::u16string_view(file) : std::u16string_view();
    // The stored name may be cut to the buffer, while the file is opened under the full name.
    // IsEnglishFont, GetEnglishFont and the error messages work from the stored copy.
    platform::CopyTruncated(m_szFile, kFileNameSize, name);

    platform::FileHandle handle =
        platform::OpenFile(name, platform::kFileRead, platform::FileDisposition::OpenExisting);
    if (!handle) ThrowFontFile(u"Cannot open the font file. It does not exist or cannot be read.", m_szFile, __LINE__);
    std::uint8_t bytes[kFileSize];
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the buffer is full or
    // a read returns 0.
    while (got < kFileSize) {
        const std::size_t n = platform::ReadFile(handle, bytes + got, kFileSize - got);
        if (n == 0) break;
        got += n;
    }
    // Closed before the length test, so the exception for a short file does not leave the handle
    // open.
    platform::CloseFile(handle);
    if (got < kFileSize) ThrowFontFile(u"The font file is shorter than 660 bytes.", m_szFile, __LINE__);

    std::memcpy(m_Header.szImageName, bytes, kImageNameSize);
    // The name field in the file may lack a terminator; the strlen below relies on this one.
    m_Header.szImageName[kImageNameSize - 1] = '\0';
    for (int i = 0; i < kEdgeCount; ++i) m_Header.nEdges[i] = ReadInt32(bytes + kImageNameSize + 4 * i);

    const std::u16string imageName = platform::FromAnsi(
        std::string_view(m_Header.szImageName, std::strlen(m_Header.szImageName)));
    const std::u16string path = platform::Format(u"Font\\%s", imageName);
    CRenderer* renderer = CSingleton::GetRenderer();
    m_nImage = renderer->LoadImage(path, true, true, nullptr);
    // Glyphs are cut from the picture: an edge outside it is held at its
    // nearest side, so glyph widths stay within the picture's width.
    const std::int32_t imageWidth = renderer->PeekImage(m_nImage)->nWidth;
    // Edge 0 is left as read, because DrawText uses 0 as the left side of glyph 0. With a picture
    // 500 wide, an edge of 620 becomes 500 and one of -4 becomes 0.
    for (int i = 1; i < kEdgeCount; ++i) m_Header.nEdges[i] = std::clamp(m_Header.nEdges[i], 0, imageWidth);
    return m_nImage;
}

// The search is case-sensitive and covers the whole stored name, so "eng" in a folder name counts
// as well.
bool CFont::IsEnglishFont() const { return std::u16string_view(m_szFile).find(u"eng") != std::u16string_view::npos; }

std::int32_t CFont::GetSpaceWidth() const {
    // The space is as wide as the distance between two neighbouring edges: 140 and 148 give 8.
    return TruncateToInt(static_cast<double>(m_Header.nEdges[kSpaceGlyph + 1]) - m_Header.nEdges[kSpaceGlyph]);
}

std::int32_t CFont::GetEnglishFont() {
    // The companion is added on first need and its index kept. While the index is negative, each
    // call tries again, and callers must be ready for a negative result.
    if (!IsEnglishFont() && m_nEnglishFont < 0) {
        std::u16string companion(m_szFile);
        if (companion.size() >= kLanguageFromEnd) {
            // Exactly three characters are exchanged, so the length stays the same:
            // "normal_dan.font" has 15 characters, the change starts at 7, and the result is
            // "normal_eng.font". A name shorter than eight characters has no such place and gets
            // no companion.
            companion.replace(companion.size() - kLanguageFromEnd, 3, u"eng");
            m_nEnglishFont = CSingleton::GetRenderer()->AddFont(companion.c_str(), kCompanionSize);
        }
    }
    return m_nEnglishFont;
}

void CFont::SetForceEnglish(bool on) {
    if (IsEnglishFont()) return;
    m_bForceEnglish = on;
    // Fetches the companion at once, also when the flag is being switched off; the returned index
    // is not needed here.
    GetEnglishFont();
}

TextSize CFont::MeasureText(TextSize* out, const char16_t* text, float scale) {
    TextSize size;
    // Measuring runs the drawing routine itself without output, so the size follows the same
    // markup and rounding as the drawn text. The colour does not affect the size.
    DrawText(text, platform::GfxVector2{0.0f, 0.0f}, 0, scale, true, &size);
    if (out) *out = size;
    return size;
}

void CFont::DrawText(const char16_t* text, const platform::GfxVector2& position, std::uint32_t colour, float scale,
                     bool measureOnly, TextSize* out) {
    CRenderer* renderer = CSingleton::GetRenderer();
    const CharSet* charSet = Singleton<CharSet>::Instance();
    if (!text) text = u"";

    float x = position.x;
    float y = position.y;
    std::int32_t maxWidth = 0;
    const std::int32_t imageHeight = renderer->GetImage(m_nImage)->nHeight;
    // The height starts as one line at the base scale and grows with each line break: a picture 20
    // high and two breaks give 60 at scale 1. Empty text is therefore one line high and 0 wide.
    std::int32_t height = TruncateToInt(static_cast<float>(imageHeight) * scale);
    bool colourOverride = false;
    std::uint32_t overrideColour = colour;
    bool scaleOverride = false;
    float overrideScale = 1.0f;
    // Forced English lasts for one text only, so an escape left open at the end of a text does not
    // carry over into the next.
    m_bForceEnglish = false;

    const auto endLine = [&](std::int32_t lineHeight) {
        // The line's width has to be taken before x returns to the left side. It is measured from
        // the start position, so horizontal shifts by markup count too.
        maxWidth = std::max(maxWidth, TruncateToInt(x - position.x));
        x = position.x;
        y += static_cast<float>(lineHeight);
        height = AddSaturated(height, lineHeight);
    };

    std::size_t index = 0;
    while (text[index] != 0) {
        const char16_t ch = text[index];

        CFont* glyphFont = this;
        bool fromCompanion = false;
        // A font that is not English takes characters up to 127 from its companion, and all
        // characters while forced. Without a companion it falls back to its own glyphs, and the
        // character set is asked for the matching index.
        if (m_bForceEnglish || (!IsEnglishFont() && ch <= kLastEnglishChar)) {
            const std::int32_t english = GetEnglishFont();
            if (english >= 0) {
                glyphFont = renderer->GetFont(english);
                fromCompanion = true;
            }
        }
        const float currentScale = scaleOverride ? overrideScale : scale;
        const std::int32_t lineHeight = TruncateToInt(static_cast<float>(imageHeight) * currentScale);

        if (ch == u' ') {
            x += static_cast<float>(GetSpaceWidth());
            ++index;
            continue;
        }
        if (ch == u'\n') {
            endLine(lineHeight);
            ++index;
            continue;
        }
        if (ch == u'\\' && text[index + 1] != u'\\') {
            const char16_t letter = text[index + 1];
            if (letter == 0) break;  // a backslash at the very end ends the text
            // Steps over the backslash and the letter before the reader starts, so the reader
            // begins at the first parameter.
            index += 2;
            MarkupReader reader(text, index);
            switch (letter) {
                case u'c':
                    // The escape is a toggle: the opening one carries three numbers and the
                    // closing one none, so a closing escape must not read on. Opening with
                    // 255x0x0x on an opaque text gives 0xFFFF0000; the alpha stays that of the
                    // text.
                    if (colourOverride) {
                        colourOverride = false;
                    } else {
                        const auto r = static_cast<std::uint32_t>(reader.Integer()) & 0xFFu;
                        const auto g = static_cast<std::uint32_t>(reader.Integer()) & 0xFFu;
                        const auto b = static_cast<std::uint32_t>(reader.Integer()) & 0xFFu;
                        overrideColour = (colour & 0xFF000000u) | (r << 16) | (g << 8) | b;
                        colourOverride = true;
                    }
                    break;
                case u's':
                    // Also a toggle. The number replaces the text's scale and is not multiplied
                    // with it: 1.5 makes a glyph 20 high come out 30 high, even if the text is
                    // drawn at scale 2.
                    if (scaleOverride) {
                        scaleOverride = false;
                    } else {
                        overrideScale = MarkupScale(reader.Real());
                        scaleOverride = true;
                    }
                    break;
                case u'h':
                    x += static_cast<float>(reader.Integer());
                    break;
                case u'v':
                    // Moves only the pen: the reported height grows with line breaks alone.
                    y += static_cast<float>(reader.Integer());
                    break;
                case u'n':
                    endLine(lineHeight);
                    break;
                case u'e':
                    // In an English font SetForceEnglish returns at once, so the escape has no
                    // effect there.
                    SetForceEnglish(!m_bForceEnglish);
                    break;
                case u'g': {
                    // Both parameters are read before they are checked, so an ignored escape is
                    // still stepped over completely and its name is not drawn as text.
                    const std::int32_t slot = reader.Integer();
                    const std::u16string name = reader.FileName();
                    // A slot outside the table or a name leaving the content folder is ignored.
                    if (slot < 0 || slot >= kInlineSlots || !IsContentPath(name)) break;
                    // A slot keeps the first picture loaded into it; the name in later escapes for
                    // that slot is only stepped over. Loading also happens while measuring,
                    // because the picture's width is needed.
                    if (m_nInlineImages[slot] < 0) m_nInlineImages[slot] = renderer->LoadImage(name, true);
                    const std::int32_t picture = m_nInlineImages[slot];
                    const ImgInfo* info = renderer->GetImage(picture);
                    if (!measureOnly) {
                        const platform::GfxVector2 at{
                            x, y + static_cast<float>(imageHeight - info->nHeight) * 0.5f};
                        renderer->DrawImage(picture, at, static_cast<int>(colour >> 24), 0);
                    }
                    x += static_cast<float>(info->nWidth);
                    break;
                }
                default:
                    break;  // an unknown escape is dropped with its backslash
            }
            continue;
        }

        // A character the set does not know draws nothing and takes no width.
        if (charSet->IsSupported(ch)) {
            const std::int32_t glyph = charSet->GetIndex(ch, fromCompanion);
            // Only the font's 100 glyphs exist; other positions are skipped.
            if (glyph >= 0 && glyph < kMaxGlyphs) {
                platform::Rect source;
                // A glyph lies between its own edge and the next one, so the range test above must
                // come before both reads.
                source.left = glyph == 0 ? 0 : glyphFont->m_Header.nEdges[glyph];
                source.top = 0;
                source.right = glyphFont->m_Header.nEdges[glyph + 1];
                source.bottom = imageHeight;
                // Edges may run backwards in a file; the absolute value keeps the pen from moving
                // left.
                const float glyphWidth = std::fabs(static_cast<float>(source.right) - static_cast<float>(source.left));
                platform::Rect destination;
                destination.left = TruncateToInt(x);
                destination.top = TruncateToInt(y);
                // The pen advances by this truncated width, so neighbouring glyphs keep
                // whole-pixel widths: 7 at scale 1.5 gives 10, not 10.5. It is computed while
                // measuring too, which keeps both results equal.
                const std::int32_t width = TruncateToInt(glyphWidth * currentScale);
                destination.right = AddSaturated(destination.left, width);
                destination.bottom = AddSaturated(destination.top, TruncateToInt(static_cast<float>(imageHeight) * currentScale));
                if (!measureOnly) {
                    renderer->DrawImageEx(glyphFont->m_nImage, destination, source,
                                          colourOverride ? overrideColour : colour, 255, 0);
                }
                x += static_cast<float>(width);
            }
        }
        ++index;
    }

    // The last line has no break behind it, so its width is taken here.
    maxWidth = std::max(maxWidth, TruncateToInt(x - position.x));
    if (out) {
        out->cx = maxWidth;
        out->cy = height;
    }
}
