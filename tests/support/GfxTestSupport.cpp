// Drawing test helpers: window, back-buffer read-back, PNG/BMP fixtures.
#include "tests/support/GfxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"
#include "platform/gfx/image/Image.h"
#include "platform/system/Text.h"

namespace bvtest {

namespace {

// Gives drawing tests a window, a switch to the recording graphics double, a way to look at what
// was drawn, and BMP files to load. When a test fails, control runs from the guard's destructor
// through the file naming and the read-back to the PNG writer, with Pixels carrying the picture
// between them. The two BMP writers share one header builder, append their own rows and hand the
// finished bytes to one file write. The double's settings are static and outlive a test, so
// installing and removing it belong in pairs around each test.
constexpr char16_t kWindowClass[] = u"BvGfxTestWindow";

std::intptr_t TestWindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Low byte first whatever the host's byte order, as BMP fields need; the cast drops the bits
// above. 0x1234 becomes 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x11223344 becomes 44 33 22 11.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFFu);
    PutU16(out, v >> 16);
}

// Replaces an existing file completely, so a shorter image leaves no old bytes behind it. A folder
// that does not exist is not created; the open fails and the result is false.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

/// The file and info headers of a bottom-up BMP.
std::vector<std::uint8_t> BmpHeaders(int width, int height, int bitsPerPixel, std::uint32_t paletteEntries,
                                     std::uint32_t imageBytes) {
    // Where the pixels start: a 14-byte file header, a 40-byte info header and 4 bytes per palette
    // entry. That is 54 without a palette and 54 + 1024 = 1078 with 256 colours.
    const std::uint32_t offset = 14 + 40 + paletteEntries * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + imageBytes);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(width));
    // A positive height declares the rows bottom-up, which is why both writers emit the last row
    // first.
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(bitsPerPixel));
    PutU32(out, 0);  // no compression
    PutU32(out, imageBytes);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, paletteEntries);
    PutU32(out, 0);
    return out;
}

}  // namespace

TestWindow::TestWindow(int width, int height) {
    // The class has to be registered before CreateWindow can refer to it by name.
    platform::RegisterWindowClass(platform::WindowClass{0, &TestWindowProc, 0, kWindowClass});
    m_window = platform::CreateWindow(kWindowClass, u"gfx test", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0,
                                      width, height);
}

TestWindow::~TestWindow() {
    if (m_window) platform::DestroyWindow(m_window);
}

void InstallRecordingGfx() {
    // Settings and attempts are cleared before the factory is set, so nothing left by an earlier
    // test affects the first device made here.
    platform::GfxRecordingSystem::Config() = {};
    platform::GfxRecordingSystem::Attempts().clear();
    platform::SetGfxSystemFactory(&platform::GfxRecordingSystem::Factory);
}

void RemoveRecordingGfx() {
    // The list of attempts is left alone, so it can still be read after removal, until the next
    // install clears it.
    platform::SetGfxSystemFactory(nullptr);
    platform::GfxRecordingSystem::Config() = {};
}

// Rows lie one after the other without gaps: in a picture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
// The range check comes first because a negative x would otherwise land in the row above.
std::uint32_t Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

Pixels ReadBackBuffer(platform::GfxDevice* device) {
    Pixels pixels;
    if (!device) return pixels;
    platform::GfxSurface* surface = nullptr;
    // From here on the surface is ours to release, whether or not the description and the lock
    // succeed.
    if (platform::GfxFailed(device->GetBackBufferData(&surface)) || !surface) return pixels;
    platform::GfxSurfaceDesc desc;
    platform::GfxLockedRect locked;
    if (platform::GfxSucceeded(surface->GetDesc(&desc)) &&
        platform::GfxSucceeded(surface->LockRect(&locked, nullptr, platform::LOCK_READONLY))) {
        pixels.width = static_cast<int>(desc.width);
        pixels.height = static_cast<int>(desc.height);
        pixels.argb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
        for (int y = 0; y < pixels.height; ++y) {
            // Rows in the locked memory are pitch bytes apart, which can be more than width * 4,
            // so each row is copied by itself. With 3 pixels and a pitch of 16, 12 bytes are taken
            // and 4 skipped. The copy relies on 4 bytes per pixel.
            const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
            std::memcpy(&pixels.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width)], row,
                        static_cast<std::size_t>(pixels.width) * 4);
        }
        surface->UnlockRect();
    }
    surface->Release();
    return pixels;
}

// Empty pixels from a failed read-back have size 0 by 0, which WritePng refuses, so the result is
// false and no file is made.
bool SavePixelsPng(const Pixels& pixels, const std::string& path) {
    return WritePng(path, pixels.width, pixels.height, pixels.argb);
}

std::string FailureImageFolder() {
    const char* configured = std::getenv("BV_TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as unset.
    std::filesystem::path folder = configured && *configured
                                       ? std::filesystem::path(configured)
                                       : std::filesystem::temp_directory_path() / "bv-test-images";
    std::error_code error;
    // With the error code, a folder that cannot be made does not throw here; the PNG write then
    // fails and the caller gets an empty path.
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

std::string SaveBackBufferForFailure(platform::GfxDevice* device, const std::string& suffix) {
    // Null when no test is running; the file is then called "gfx".
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "gfx";
    // Parameterised tests have slashes in their names, which would read as subfolders:
    // "Sizes/Blit.Draws/0" becomes "Sizes_Blit.Draws_0". The suffix is added afterwards and kept
    // as given.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    if (!suffix.empty()) name += "-" + suffix;
    const std::string path = FailureImageFolder() + "/" + name + ".png";
    return SavePixelsPng(ReadBackBuffer(device), path) ? path : std::string();
}

// Runs when the guard leaves its scope, so the device must still be alive then: declare the guard
// after whatever owns the device.
SaveBackBufferOnFailure::~SaveBackBufferOnFailure() {
    if (!::testing::Test::HasFailure()) return;
    const std::string path = SaveBackBufferForFailure(m_device);
    if (!path.empty()) std::fprintf(stderr, "back buffer saved to %s\n", path.c_str());
}

// Compares all four bytes, alpha included, and the limit itself still passes: 0x10 and 0x14 are
// near with tolerance 4 but not with 3.
bool ColorsNear(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFFu);
        const int cb = static_cast<int>((b >> shift) & 0xFFu);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

bool WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb) {
    if (width <= 0 || height <= 0 ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and a stride of 12, 5
    // pixels take 15 and a stride of 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3u + 3u) & ~3u;
    std::vector<std::uint8_t> out = BmpHeaders(width, height, 24, 0, stride * static_cast<std::uint32_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // The file wants blue, green, red, which is the order of the low three bytes of
            // 0xAARRGGBB.
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
            written += 3;
        }
        for (; written < stride; ++written) out.push_back(0);
    }
    return WriteFile(path, out);
}

bool WriteBmp8(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indices,
               const std::vector<std::uint32_t>& palette) {
    // An index is one byte, hence at most 256 colours. The indices are not compared with the
    // palette size; keeping them below it is up to the caller.
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256 ||
        indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    // One byte per pixel, rounded up to a multiple of 4: a width of 5 gives a stride of 8.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3u) & ~3u;
    std::vector<std::uint8_t> out = BmpHeaders(width, height, 8, static_cast<std::uint32_t>(palette.size()),
                                               stride * static_cast<std::uint32_t>(height));
    for (std::uint32_t c : palette) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        // The fourth byte of a palette entry is reserved, so the top byte of the given colour is
        // dropped.
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x, ++written)
            out.push_back(indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
        for (; written < stride; ++written) out.push_back(0);
    }
    return WriteFile(path, out);
}

}  // namespace bvtest
