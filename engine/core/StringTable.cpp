// The localised string table and its language-file parser.
#include "engine/core/StringTable.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/core/TextFile.h"
#include "platform/system/Text.h"

namespace {

/// Size of the number token's work area: 511 characters and a terminator.
constexpr std::size_t kNumberTokenSize = 512;

bool IsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

/// Reads a language text front to back; a null character or the end of the view ends it.
class LanguageReader {
public:
    explicit LanguageReader(std::u16string_view text) : m_szText(text.substr(0, text.find(u'\0'))) {}

    bool AtEnd() const { return m_nPos >= m_szText.size(); }
    char16_t Current() const { return AtEnd() ? u'\0' : m_szText[m_nPos]; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(m_szText[m_nPos])) ++m_nPos;
    }

    /// The number token: everything up to the next space or the end. Only its
    /// first 511 characters are read for the value; the rest is skipped.
    std::int32_t ReadNumber() {
        const std::size_t start = m_nPos;
        while (!AtEnd() && m_szText[m_nPos] != u' ') ++m_nPos;
        const std::size_t length = std::min(m_nPos - start, kNumberTokenSize - 1);
        return platform::ToInt(m_szText.substr(start, length));
    }

    /// The characters up to the next double quote or the end.
    std::u16string ReadQuotedText() {
        const std::size_t start = m_nPos;
        while (!AtEnd() && m_szText[m_nPos] != u'"') ++m_nPos;
        return std::u16string(m_szText.substr(start, m_nPos - start));
    }

    /// Steps over the required character, or throws the syntax error.
    void Require(char16_t required) {
        if (Current() != required) {
            const std::u16string source = TypeNameOf(typeid(StringTable*).name());
            CWStringHolder* parameters = FormatString(new CWStringHolder, u"Invalid index: %d<br>Required character: %c",
                                                      static_cast<int>(m_nPos), required);
            throw new Exception(
                u"String table syntax structure is inconsistent. Cannot continue reading string table entries. "
                u"Plz check the file.",
                source.c_str(), parameters, __LINE__, BV_WFILE);
        }
        ++m_nPos;
    }

private:
    std::u16string_view m_szText;
    std::size_t m_nPos = 0;
};

}  // namespace

StringTable::StringTable() = default;
StringTable::~StringTable() = default;

void StringTable::Load(const char16_t* fileName) {
    std::unique_ptr<char16_t[]> content(ReadTextFile(fileName, false));
    BV_ASSERT(content != nullptr, "lpContent != NULL");
    LoadFromText(std::u16string_view(content.get()));
}

void StringTable::LoadFromText(std::u16string_view text) {
    LanguageReader reader(text);
    // Leading blanks are skipped before the first entry, so a text of blanks
    // alone holds no entry.
    reader.SkipBlanks();
    while (!reader.AtEnd()) {
        auto entry = std::make_unique<Entry>();
        BV_ASSERT(entry != nullptr, "entry != NULL");
        reader.SkipBlanks();
        entry->m_nNumber = reader.ReadNumber();
        reader.SkipBlanks();
        reader.Require(u'"');
        entry->m_szText = reader.ReadQuotedText();
        reader.Require(u'"');
        m_EntryList.push_back(std::move(entry));
        reader.SkipBlanks();
    }
}

const char16_t* StringTable::GetString(std::int32_t number) const {
    for (const auto& entry : m_EntryList) {
        if (entry->m_nNumber == number) return entry->m_szText.c_str();
    }
    return u"<string not loaded>";
}

StringTable* GetStringTable() {
    static StringTable table;
    return &table;
}
