// The glyph list of the language: loading "<language>.code" and the
// character look-ups the fonts and the edit box make.
#include "engine/graphics/CharSet.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/TextFile.h"
#include "platform/system/Files.h"
#include "platform/system/Format.h"
#include "platform/system/Text.h"

namespace {

constexpr char16_t kFirstAscii = 33;  ///< '!', glyph 0 of an ASCII font
constexpr char16_t kLastAscii = 126;  ///< '~'

}  // namespace

CharSet::CharSet() = default;
CharSet::~CharSet() = default;

void CharSet::Load(const char16_t* languageFile) {
    const std::u16string name = platform::Format(u"%s.code", languageFile ? languageFile : u"");
    platform::FileHandle probe =
        platform::OpenFile(name, platform::kFileRead, platform::FileDisposition::OpenExisting);
    if (!probe) {
        m_bAsciiMode = true;
        return;
    }
    platform::CloseFile(probe);

    // Read into a new list first: a file refused while it is read (larger than
    // a text file can be) throws and leaves the old list, count and mode as
    // they were, so the look-ups never see a list shorter than the count.
    std::unique_ptr<char16_t[]> list(ReadTextFile(name.c_str(), false));
    const std::size_t length = platform::StrLen(list.get());
    m_lpList = std::move(list);
    m_nCount = static_cast<std::int32_t>(length);
    m_bAsciiMode = false;
}

bool CharSet::IsSupported(char16_t ch) const {
    if (ch >= kFirstAscii && ch <= kLastAscii) return true;
    if (!m_lpList) return false;
    for (std::int32_t i = 0; i < m_nCount; ++i) {
        if (m_lpList[i] == ch) return true;
    }
    return false;
}

std::int32_t CharSet::GetIndex(char16_t ch, bool forceAscii) const {
    if (m_bAsciiMode || forceAscii) return static_cast<std::int32_t>(ch) - kFirstAscii;
    for (std::int32_t i = 0; i < m_nCount; ++i) {
        if (m_lpList[i] == ch) return i;
    }
    return 0;
}
