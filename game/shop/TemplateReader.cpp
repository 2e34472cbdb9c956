// The checked token reader of templates and shop layouts.
#include "game/shop/TemplateReader.h"

#include <cmath>
#include <memory>

#include "engine/core/ContentPath.h"
#include "engine/core/Exception.h"
#include "engine/core/TextFile.h"
#include "engine/core/Tokenizer.h"
#include "platform/system/Files.h"

namespace {

// Guards token files before their content is used: the constructor checks the file's name and
// size, reads it and tokenizes it, and the Next calls then hand out tokens strictly in file order.
// Each Next call makes sure a token is left and counts it, so a refusal can say how far reading
// got. Refusals are thrown as heap-allocated Exception pointers, which the catcher must delete. A
// tokensRead of -1 leaves the position out of the message.
[[noreturn]] void ThrowForFile(const char16_t* description, std::u16string_view file, int tokensRead,
                               std::int32_t line) {
    const std::u16string name(file);
    CWStringHolder* parameters =
        tokensRead >= 0 ? FormatString(new CWStringHolder, u"File: \"%s\", after token %d", name.c_str(), tokensRead)
                        : FormatString(new CWStringHolder, u"File: \"%s\"", name.c_str());
    throw new Exception(description, u"TemplateReader", parameters, line, BV_WFILE);
}

}  // namespace

TemplateReader::TemplateReader(std::u16string_view file) : m_lpTokenizer(std::make_unique<CTokenizer>()), m_szFile(file) {
    CheckPath(file, file);
    CheckFileSize(file);
    std::unique_ptr<char16_t[]> content;
    try {
        // ReadTextFile can fail by throwing or by returning null. Both end in the same refusal,
        // and the caught exception is deleted first because the new one replaces it.
        content.reset(ReadTextFile(m_szFile.c_str(), true));
    } catch (Exception* e) {
        delete e;
        ThrowForFile(u"Cannot read the file", m_szFile, -1, __LINE__);
    }
    if (!content) ThrowForFile(u"Cannot read the file", m_szFile, -1, __LINE__);
    m_lpTokenizer->Parse(content.get());
}

// Defined here because the header only forward-declares CTokenizer, and unique_ptr needs the
// complete type to delete it.
TemplateReader::~TemplateReader() = default;

std::u16string TemplateReader::NextString() {
    if (m_lpTokenizer->GetTokensLeft() <= 0) Fail(u"The file ends early");
    ++m_nTokensRead;
    return m_lpTokenizer->NextString();
}

int TemplateReader::NextInt() {
    if (m_lpTokenizer->GetTokensLeft() <= 0) Fail(u"The file ends early");
    ++m_nTokensRead;
    return m_lpTokenizer->NextInt();
}

float TemplateReader::NextFloat() {
    if (m_lpTokenizer->GetTokensLeft() <= 0) Fail(u"The file ends early");
    ++m_nTokensRead;
    const float value = m_lpTokenizer->NextFloat();
    // Tested before the range, since both comparisons below are false for NaN and would let it
    // through.
    if (!std::isfinite(value)) Fail(u"Not a finite number");
    if (value < -kNumberLimit || value > kNumberLimit) Fail(u"A number lies outside -100000 to 100000");
    return value;
}

int TemplateReader::NextPixels() {
    const int value = NextInt();
    if (value < -kPixelDistanceLimit || value > kPixelDistanceLimit)
        Fail(u"A pixel distance lies outside -100000 to 100000");
    return value;
}

std::u16string TemplateReader::NextPath() {
    std::u16string path = NextString();
    CheckPath(path, m_szFile);
    return path;
}

int TemplateReader::NextCount(int tokensPerRecord) {
    const int count = NextInt();
    if (count <= 0) return 0;
    // Widened so that the product cannot overflow: 1,000,000,000 records of 4 tokens need
    // 4,000,000,000, more than an int holds. With 19 tokens left, 5 such records need 20 and are
    // refused.
    const long long needed = static_cast<long long>(count) * (tokensPerRecord > 0 ? tokensPerRecord : 1);
    if (needed > GetTokensLeft()) Fail(u"Count exceeds the tokens left");
    return count;
}

int TemplateReader::GetTokensLeft() const { return m_lpTokenizer->GetTokensLeft(); }

void TemplateReader::Fail(const char16_t* description) const {
    // The count includes a token that was read and then rejected, but not one that was missing:
    // asking for an eighth token of seven reports "after token 7".
    ThrowForFile(description, m_szFile, m_nTokensRead, __LINE__);
}

void TemplateReader::CheckFileSize(std::u16string_view file) {
    platform::FileHandle handle =
        platform::OpenFile(file, platform::kFileRead, platform::FileDisposition::OpenExisting);
    if (!handle) return;
    const std::uint64_t size = platform::FileSize(handle);
    // Closed before the size test, so the throw leaves no handle open.
    platform::CloseFile(handle);
    if (size > kMaxFileSize) ThrowForFile(u"The file is too large", file, -1, __LINE__);
}

void TemplateReader::CheckPath(std::u16string_view path, std::u16string_view file) {
    const char16_t* description = nullptr;
    if (!IsContentPath(path)) description = u"Not a content path";
    else if (path.size() >= kPathLength) description = u"Path too long";
    if (!description) return;
    const std::u16string name(file);
    // At most 200 characters of the path are quoted, which keeps the message short however long
    // the token is.
    const std::u16string shown(path.substr(0, 200));
    CWStringHolder* parameters =
        FormatString(new CWStringHolder, u"File: \"%s\", path \"%s\"", name.c_str(), shown.c_str());
    throw new Exception(description, u"TemplateReader", parameters, __LINE__, BV_WFILE);
}
