// The glyph list of the language: loading "<language>.code" and the
// character look-ups the fonts and the edit box make.
#include "engine/graphics/CharSet.h"

#include <string>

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

    m_lpList.reset();
    m_lpList.reset(ReadTextFile(name.c_str(), false));
    m_nCount = static_cast<std::int32_t>(platform::StrLen(m_lpList.get()));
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
