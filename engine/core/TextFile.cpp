// Whole-file text reading for the language table, the glyph list, the sprite
// tables and the tokenizer.
#include "engine/core/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exception.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

/// Closes the file when the reader leaves, also when an assertion throws.
struct FileCloser {
    void operator()(platform::FileObject* file) const { platform::CloseFile(file); }
};
using FilePtr = std::unique_ptr<platform::FileObject, FileCloser>;

[[noreturn]] void ThrowTooLarge() {
    throw new Exception(u"Text file is larger than a text file can be", u"ReadTextFile",
                        FormatString(new CWStringHolder, u"Largest size: %d bytes", static_cast<int>(kMaxTextFileBytes)),
                        __LINE__, BV_WFILE);
}

/// Every byte of the file, read until a read yields nothing. A file over the
/// limit is refused before anything is read, and so is one that grows past
/// it while it is read.
std::vector<unsigned char> ReadAllBytes(platform::FileHandle file) {
    const std::uint64_t size = platform::FileSize(file);
    if (size > kMaxTextFileBytes) ThrowTooLarge();
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    unsigned char chunk[4096];
    for (;;) {
        const std::size_t got = platform::ReadFile(file, chunk, sizeof(chunk));
        if (got == 0) break;
        if (got > kMaxTextFileBytes - bytes.size()) ThrowTooLarge();
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

char16_t* ConvertAnsi(const std::vector<unsigned char>& bytes) {
    const std::size_t count = bytes.size();
    std::unique_ptr<char[]> raw(new (std::nothrow) char[count + 1]);
    BV_ASSERT(raw != nullptr, "raw != NULL");
    for (std::size_t i = 0; i < count; ++i) raw[i] = static_cast<char>(bytes[i]);
    raw[count] = 0;

    std::unique_ptr<char16_t[]> buffer(new (std::nothrow) char16_t[count + 1]);
    BV_ASSERT(buffer != nullptr, "buffer != NULL");
    // The text ends at the first zero byte; Windows-1252 gives one character per byte.
    const std::u16string wide = platform::FromAnsi(std::string_view(raw.get()));
    const std::size_t produced = wide.size() < count ? wide.size() : count;
    for (std::size_t i = 0; i < produced; ++i) buffer[i] = wide[i];
    buffer[produced] = 0;
    return buffer.release();
}

char16_t* ConvertUtf16(const std::vector<unsigned char>& bytes) {
    const std::size_t units = bytes.size() / 2;  // a trailing odd byte is not a unit
    auto unitAt = [&bytes](std::size_t i) {
        return static_cast<char16_t>(bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8));
    };
    const std::size_t first = (units > 0 && unitAt(0) == kByteOrderMark) ? 1 : 0;

    char16_t* buffer = new (std::nothrow) char16_t[units - first + 1];
    BV_ASSERT(buffer != nullptr, "buffer != NULL");
    std::size_t out = 0;
    for (std::size_t i = first; i < units; ++i) buffer[out++] = unitAt(i);
    buffer[out] = 0;
    return buffer;
}

}  // namespace

char16_t* ReadTextFile(const char16_t* path, bool ansiMode) {
    platform::FileHandle f =
        path ? platform::OpenFile(path, platform::kFileRead, platform::FileDisposition::OpenExisting) : nullptr;
    BV_ASSERT(f != nullptr, "f != NULL");
    FilePtr file(f);

    const std::vector<unsigned char> bytes = ReadAllBytes(file.get());
    return ansiMode ? ConvertAnsi(bytes) : ConvertUtf16(bytes);
}
