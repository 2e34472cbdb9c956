// The renderer's cursors: reading the cursor list file, choosing and hiding
// the cursor, and drawing it at the mouse position over everything else.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Exception.h"
#include "engine/graphics/CDevice.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSprite.h"
#include "engine/graphics/CursorInfo.h"
#include "platform/system/Files.h"
#include "platform/window/Window.h"

namespace {

/// Closes the cursor list file when reading ends, also when a cursor fails to load.
struct FileCloser {
    void operator()(platform::FileObject* file) const { platform::CloseFile(file); }
};

/// The largest cursor list read: 1024 records.
constexpr std::uint64_t kMaxCursorListBytes = 1024 * CursorInfo::kRecordSize;

/// Reads up to size bytes, as many calls as it takes; returns the bytes read.
std::size_t ReadFully(platform::FileHandle file, std::uint8_t* buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const std::size_t n = platform::ReadFile(file, buffer + got, size - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

/// a - b held within the int range.
std::int32_t SubtractSaturated(std::int32_t a, std::int32_t b) {
    const std::int64_t value = static_cast<std::int64_t>(a) - b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CRenderer::LoadCursors(std::u16string_view file) {
    std::unique_ptr<platform::FileObject, FileCloser> cif(
        platform::OpenFile(file, platform::kFileRead, platform::FileDisposition::OpenExisting));
    if (!cif) {
        CWStringHolder* parameters = FormatString(new CWStringHolder, u"CIF Filename: \"%s\"", file);
        throw new Exception(u"Curor info CIF file does not exist.", u"CRenderer", parameters, __LINE__, BV_WFILE);
    }

    // A list of more records than any game has cursors is not a cursor list.
    if (platform::FileSize(cif.get()) > kMaxCursorListBytes) {
        CWStringHolder* parameters = FormatString(new CWStringHolder, u"CIF Filename: \"%s\"", file);
        throw new Exception(u"Cursor info CIF file is too large.", u"CRenderer", parameters, __LINE__, BV_WFILE);
    }

    for (;;) {
        std::unique_ptr<CursorInfo> cd(new (std::nothrow) CursorInfo);
        BV_ASSERT(cd != nullptr, "cd != NULL");
        std::uint8_t record[CursorInfo::kRecordSize];
        // A record cut short by the end of the file is dropped.
        if (ReadFully(cif.get(), record, sizeof(record)) < sizeof(record)) break;
        cd->ReadRecord(record);
        const std::u16string name = cd->GetFileName();

        if (cd->bAnimated != 0) {
            cd->m_lpImage.reset(new (std::nothrow) CSprite);
            BV_ASSERT(cd->m_lpImage != nullptr, "cd->m_lpImage != NULL");
            cd->m_lpImage->Load(name.c_str(), true);
        } else {
            cd->nImage = LoadImage(name, true);
        }
        m_CursorList.push_back(std::move(cd));
    }

    m_nCurrentCursor = 0;
    cif.reset();
    platform::ShowSystemCursor(false);
}

int CRenderer::SetCursor(int index) {
    const int count = static_cast<int>(m_CursorList.size());
    m_nCurrentCursor = index < count ? index : 0;
    return count;
}

void CRenderer::EnableCursor(bool on) { m_bCursorVisible = on ? 1 : 0; }

void CRenderer::DrawCursor() {
    if (m_nCurrentCursor < 0 || !m_bCursorVisible) return;
    if (m_nCurrentCursor >= static_cast<int>(m_CursorList.size()) || !m_lpDevice) return;
    const CursorInfo* cd = m_CursorList[static_cast<std::size_t>(m_nCurrentCursor)].get();

    // Client pixels of the device's window; in the letterboxed modes the
    // platform reports them relative to the picture, which is where the
    // drawing's device pixels start.
    const platform::Point mouse = platform::ScreenToClient(m_lpDevice->GetWindow(), platform::GetCursorPos());
    const std::int32_t x = SubtractSaturated(mouse.x, cd->nHotSpotX);
    const std::int32_t y = SubtractSaturated(mouse.y, cd->nHotSpotY);

    // The cursor is drawn at its own size at the device pixel under the
    // mouse, whatever the display mode: device coordinates for this one draw.
    struct CoordModeRestore {
        std::int32_t& mode;
        std::int32_t saved;
        ~CoordModeRestore() { mode = saved; }
    } restore{m_nCoordMode, m_nCoordMode};
    m_nCoordMode = kCoordDevice;

    if (cd->bAnimated != 0) {
        if (cd->m_lpImage) cd->m_lpImage->Draw(x, y, 0xFFFFFFFFu, 255, 0);
    } else {
        DrawImage(cd->nImage, platform::GfxVector2{static_cast<float>(x), static_cast<float>(y)}, 255, 0);
    }
}
