// The RIFF chunk reader: buffered reading of a file or of memory, with the
// descend and ascend moves that walk the chunks of a wave file and an I/O
// buffer the caller may read from directly.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/system/Files.h"

namespace platform {

// Serves reads, seeks and chunk walks over a file or a block of memory from one object holding the
// current position and a window of bytes. For a file the window is a buffer refilled on demand;
// for memory it spans the whole block, so the same copying code handles both. RiffDescend reads
// headers through RiffRead, while RiffAscend just moves the position. RiffGetInfo and RiffAdvance
// lend the window to a caller, who reports how far it read through RiffSetInfo.
struct RiffFileObject {
    FileHandle file = nullptr;            // null for memory
    const std::uint8_t* memory = nullptr;
    std::uint64_t size = 0;               // bytes in the file or memory
    std::uint64_t position = 0;           // the reader's current offset
    std::vector<std::uint8_t> buffer;     // the file's window (unused for memory)
    std::uint64_t windowStart = 0;        // offset of the window's first byte
    std::size_t windowLength = 0;         // bytes held in the window
};

namespace {

constexpr std::size_t kWindowSize = 8192;
constexpr std::uint32_t kRiffId = RiffFourCC('R', 'I', 'F', 'F');
constexpr std::uint32_t kListId = RiffFourCC('L', 'I', 'S', 'T');

const std::uint8_t* WindowData(const RiffFileObject* riff) {
    return riff->file != nullptr ? riff->buffer.data() : riff->memory;
}

// Fills the window with the bytes from offset on (files only; memory is one
// window of everything). False when the file cannot be read there.
bool FillWindow(RiffFileObject* riff, std::uint64_t offset) {
    if (riff->file == nullptr) return true;
    // The window is moved and emptied before anything can fail, so after a failed seek no stale
    // bytes pass for those at offset.
    riff->windowStart = offset;
    riff->windowLength = 0;
    if (offset >= riff->size) return true;
    if (!SeekFile(riff->file, offset)) return false;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, riff->size - offset));
    std::size_t got = 0;
    // One call may deliver fewer bytes than asked, so reading goes on until the window is full or
    // nothing more comes.
    while (got < want) {
        const std::size_t n = ReadFile(riff->file, riff->buffer.data() + got, want - got);
        if (n == 0) break;
        got += n;
    }
    riff->windowLength = got;
    return true;
}

// Makes the window hold the current position (when there is a byte there).
bool WindowAtPosition(RiffFileObject* riff) {
    if (riff->file == nullptr) return true;
    const bool inside = riff->position >= riff->windowStart &&
                        riff->position < riff->windowStart + riff->windowLength;
    return inside || FillWindow(riff, riff->position);
}

bool ReadExactly(RiffFileObject* riff, void* out, std::size_t bytes) {
    return RiffRead(riff, out, bytes) == static_cast<std::int64_t>(bytes);
}

// Building the value byte by byte works on any host byte order and alignment: hex 10 27 00 00
// becomes 0x2710, or 10000.
std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

RiffHandle RiffOpenFile(std::u16string_view path) {
    FileHandle file = OpenFile(path, kFileRead, FileDisposition::OpenExisting);
    if (file == nullptr) return nullptr;
    auto* riff = new RiffFileObject;
    riff->file = file;
    riff->size = FileSize(file);
    // Sized once, so pointers from RiffGetInfo stay within the buffer until RiffClose, though a
    // refill replaces the bytes behind them.
    riff->buffer.resize(kWindowSize);
    return riff;
}

// The block is not copied: it must outlive the handle, and RiffClose does not free it. Null is
// accepted only with size 0.
RiffHandle RiffOpenMemory(const void* data, std::size_t size) {
    if (data == nullptr && size != 0) return nullptr;
    auto* riff = new RiffFileObject;
    riff->memory = static_cast<const std::uint8_t*>(data);
    riff->size = size;
    riff->windowLength = size;
    return riff;
}

void RiffClose(RiffHandle riff) {
    if (riff == nullptr) return;
    if (riff->file != nullptr) CloseFile(riff->file);
    delete riff;
}

std::uint64_t RiffSize(RiffHandle riff) { return riff != nullptr ? riff->size : 0; }

// Copies window by window: 10000 bytes from the start of a larger file take 8192 from a full first
// window and 1808 from the next. The count returned is short at the end of the data.
std::int64_t RiffRead(RiffHandle riff, void* buffer, std::size_t size) {
    if (riff == nullptr || (buffer == nullptr && size != 0)) return -1;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < size && riff->position < riff->size) {
        if (!WindowAtPosition(riff)) return -1;
        const std::uint64_t end = riff->windowStart + riff->windowLength;
        // The refill gave no byte at the position, so without this exit the loop would never end.
        if (riff->position >= end) break;
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - riff->position, size - done));
        std::memcpy(out + done, WindowData(riff) + (riff->position - riff->windowStart), take);
        done += take;
        riff->position += take;
    }
    return static_cast<std::int64_t>(done);
}

// Only the position changes; the window follows at the next read. Moving past the end is allowed
// and makes reads return 0. With 100 bytes, origin 2 and offset -4 give 96.
std::int64_t RiffSeek(RiffHandle riff, std::int64_t offset, int origin) {
    if (riff == nullptr) return -1;
    std::int64_t base = 0;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = static_cast<std::int64_t>(riff->position); break;
    case 2: base = static_cast<std::int64_t>(riff->size); break;
    default: return -1;
    }
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) || base + offset < 0) return -1;
    riff->position = static_cast<std::uint64_t>(base + offset);
    return static_cast<std::int64_t>(riff->position);
}

// The chunk argument is both request and answer: its id or form type is compared, and it is
// overwritten only on a match. A failed search may leave the position past headers it has read.
std::uint32_t RiffDescend(RiffHandle riff, RiffChunk* chunk, const RiffChunk* parent, std::uint32_t flags) {
    if (riff == nullptr || chunk == nullptr) return RIFFERR_CHUNKNOTFOUND;
    // The parent's size counts from its dataOffset: offset 8 and size 36 give a limit of 44, so a
    // child header must start at 36 or before.
    const std::uint64_t limit = parent != nullptr
                                    ? static_cast<std::uint64_t>(parent->dataOffset) + parent->size
                                    : std::numeric_limits<std::uint64_t>::max();
    std::uint64_t at = riff->position;
    for (;;) {
        if (at + 8 > limit || at + 8 > riff->size) return RIFFERR_CHUNKNOTFOUND;
        riff->position = at;
        std::uint8_t header[8];
        if (!ReadExactly(riff, header, sizeof header)) return RIFFERR_CHUNKNOTFOUND;
        RiffChunk found;
        found.id = LittleEndian32(header);
        found.size = LittleEndian32(header + 4);
        const std::uint64_t dataOffset = at + 8;
        if (dataOffset > std::numeric_limits<std::uint32_t>::max()) return RIFFERR_CHUNKNOTFOUND;
        found.dataOffset = static_cast<std::uint32_t>(dataOffset);
        const bool hasForm = found.id == kRiffId || found.id == kListId;
        if (hasForm) {
            std::uint8_t form[4];
            if (!ReadExactly(riff, form, sizeof form)) return RIFFERR_CHUNKNOTFOUND;
            found.formType = LittleEndian32(form);
        }
        bool match = true;
        // The first flag set in this order decides; with none of them set, the first chunk read is
        // accepted.
        if ((flags & RIFF_FINDCHUNK) != 0) {
            match = found.id == chunk->id;
        } else if ((flags & RIFF_FINDRIFF) != 0) {
            match = found.id == kRiffId && found.formType == chunk->formType;
        } else if ((flags & RIFF_FINDLIST) != 0) {
            match = found.id == kListId && found.formType == chunk->formType;
        }
        if (match) {
            *chunk = found;
            // For a RIFF chunk at 0 the data starts at 8 and the position becomes 12, past the
            // form type, where the first child's header lies.
            riff->position = dataOffset + (hasForm ? 4 : 0);
            return RIFF_OK;
        }
        // Counted from dataOffset because size includes the form type; an odd size is followed by
        // a pad byte. Data at 20 with size 17 puts the next header at 38.
        at = dataOffset + found.size + (found.size & 1u);
    }
}

std::uint32_t RiffAscend(RiffHandle riff, const RiffChunk* chunk) {
    if (riff == nullptr || chunk == nullptr) return RIFFERR_CANNOTSEEK;
    // Depends on the chunk alone, wherever reading stopped inside it.
    riff->position = static_cast<std::uint64_t>(chunk->dataOffset) + chunk->size + (chunk->size & 1u);
    return RIFF_OK;
}

std::uint32_t RiffGetInfo(RiffHandle riff, RiffIoInfo* info) {
    if (riff == nullptr || info == nullptr) return RIFFERR_CANNOTREAD;
    if (riff->file != nullptr && !WindowAtPosition(riff)) return RIFFERR_CANNOTREAD;
    const std::uint8_t* data = WindowData(riff);
    const std::uint64_t end = riff->windowStart + riff->windowLength;
    // The end counts as inside, so there next equals endRead and the caller sees no bytes left.
    if (riff->position >= riff->windowStart && riff->position <= end) {
        info->buffer = data;
        info->next = data + (riff->position - riff->windowStart);
        info->endRead = data + riff->windowLength;
    } else {
        // Past the end: an empty buffer at the position.
        if (riff->file != nullptr) {
            riff->windowStart = riff->position;
            riff->windowLength = 0;
        }
        info->buffer = data;
        info->next = riff->file != nullptr ? data : data + riff->windowLength;
        info->endRead = info->next;
    }
    return RIFF_OK;
}

std::uint32_t RiffAdvance(RiffHandle riff, RiffIoInfo* info) {
    if (riff == nullptr || info == nullptr) return RIFFERR_CANNOTREAD;
    const std::uint8_t* data = WindowData(riff);
    if (riff->file == nullptr) {
        // Memory is one buffer: nothing follows it.
        riff->position = riff->size;
        info->buffer = data;
        info->next = data + riff->windowLength;
        info->endRead = info->next;
        return RIFF_OK;
    }
    // Starts from the window's end, not from position or info->next, so bytes the caller has not
    // used are skipped.
    if (!FillWindow(riff, riff->windowStart + riff->windowLength)) return RIFFERR_CANNOTREAD;
    riff->position = riff->windowStart;
    info->buffer = riff->buffer.data();
    info->next = info->buffer;
    info->endRead = info->buffer + riff->windowLength;
    return RIFF_OK;
}

std::uint32_t RiffSetInfo(RiffHandle riff, const RiffIoInfo* info) {
    if (riff == nullptr || info == nullptr) return RIFFERR_CANNOTREAD;
    const std::uint8_t* data = WindowData(riff);
    // A pointer on the window's end is accepted and means all of it was used. With the window at
    // 8192, a pointer 100 bytes in gives position 8292.
    if (info->next < data || info->next > data + riff->windowLength) return RIFFERR_CANNOTREAD;
    riff->position = riff->windowStart + static_cast<std::uint64_t>(info->next - data);
    return RIFF_OK;
}

}  // namespace platform
