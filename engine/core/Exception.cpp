// The engine's error object, the wide-string holder, the details formatter,
// the assertion check and the error log written when the program stops.
#include "engine/core/Exception.h"

#include <algorithm>
#include <vector>

#include "platform/system/Files.h"

namespace {

/// Work area of the details formatter and of the error log: 1023 characters and a terminator.
constexpr std::size_t kWorkAreaSize = 1024;

/// The text cut to what the work area holds.
std::u16string_view CutToWorkArea(std::u16string_view text) {
    // One unit of the work area is kept for the terminator, hence 1024 - 1 = 1023.
    return text.substr(0, std::min(text.size(), kWorkAreaSize - 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// CWStringHolder

CWStringHolder::~CWStringHolder() { Clear(); }

// The copy is finished before the old string is released, so text may be a view of the string held
// now, and a failed allocation leaves the holder unchanged.
void CWStringHolder::Set(std::u16string_view text) {
    auto copy = std::make_unique<char16_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), copy.get());
    copy[text.size()] = u'\0';
    m_lpString = std::move(copy);
}

void CWStringHolder::Clear() { m_lpString.reset(); }

// ---------------------------------------------------------------------------
// Exception

Exception::Exception(const char16_t* description, const char16_t* source, CWStringHolder* parameters,
                     std::int32_t line, const char16_t* file)
    : m_szDescription(description ? description : u"Unknown Error"),
      m_szSource(source ? source : u"Unknown Source"),
      m_lpParameters(parameters),
      m_nLine(line),
      m_szFile(file ? file : u"not specified") {}

Exception::~Exception() = default;

// ---------------------------------------------------------------------------
// Formatting, assertions, error log

CWStringHolder* FormatStringV(CWStringHolder* holder, std::u16string_view fmt,
                              std::span<const platform::FormatArg> args) {
    // Handing the holder back lets a caller create, fill and pass one on in a single expression,
    // as Assert does.
    if (!holder) return nullptr;
    const std::u16string text = platform::FormatV(fmt, args);
    holder->Set(CutToWorkArea(text));
    return holder;
}

void Assert(bool condition, const char16_t* expression, std::int32_t line, const char16_t* file) {
    if (condition) return;
    // The holder is a plain pointer only until the Exception constructor stores it in its
    // unique_ptr. From then on, deleting the exception frees it.
    CWStringHolder* parameters =
        FormatString(new CWStringHolder, u"Assertion: \"%s\"<BR>Line No: %d<BR>Filename: %s", expression, line, file);
    // The exception's own line and file are those of this throw. The place of the failed check
    // travels in the parameters text instead. Whoever catches the pointer has to delete it.
    throw new Exception(u"Assertion failed. See paramter for assertion logic.", u"Assert() function", parameters,
                        __LINE__, BV_WFILE);
}

// The exception is only read here and still belongs to the caller.
void WriteErrorLog(const Exception* exception) {
    if (!exception) return;
    // CreateAlways discards an earlier log, so the file describes just the latest error.
    platform::FileHandle file =
        platform::OpenFile(u"ErrorLog.html", platform::kFileWrite, platform::FileDisposition::CreateAlways);
    if (!file) return;

    const CWStringHolder* parameters = exception->GetParameters();
    const char16_t* parametersText = parameters ? parameters->Get() : u"<none>";
    const std::u16string text = platform::Format(
        u"<p><b>Exception thrown from file: \"%s\" at line no: %d</b></p><p><b>Description:<br></b>%s</p>"
        u"<p><b>Source Class:</b><font face=\"Courier\"> %s</font></p>"
        u"<p><b>Parameters:<br></b><font face=\"Courier\">%s</font></p>",
        exception->GetFile(), exception->GetLine(), exception->GetDescription(), exception->GetSource(),
        parametersText);
    // The cut applies to the finished page, markup included, so the file holds at most 1023 units,
    // or 2046 bytes.
    const std::u16string_view logText = CutToWorkArea(text);

    // UTF-16 little-endian units, no byte-order mark, nothing else.
    std::vector<unsigned char> bytes;
    bytes.reserve(logText.size() * 2);
    for (char16_t unit : logText) {
        // Splitting by mask and shift fixes the byte order whatever the machine's own is: the unit
        // 0x00E9 is written as E9 00.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    if (!bytes.empty()) platform::WriteFile(file, bytes.data(), bytes.size());
    platform::CloseFile(file);
}
