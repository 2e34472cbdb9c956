// Test helpers for drawing: a window to put a device on, the recording
// graphics double installed as the graphics system, the back buffer read
// back into pixels (and saved as PNG when a test fails), and small image
// files written by the test (24-bit and 8-bit palette BMP; PNG in ImageFiles.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/window/Window.h"
#include "tests/support/ImageFiles.h"

namespace bvtest {

/// A visible borderless window of the given size for a device (its class is
/// registered on first use); destroyed with the object.
class TestWindow {
public:
    TestWindow(int width = 320, int height = 240);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    platform::WindowHandle handle() const { return m_window; }

private:
    platform::WindowHandle m_window = nullptr;
};

/// Makes the recording graphics double the graphics system, with its
/// settings and its list of creation attempts cleared (put it in SetUp).
void InstallRecordingGfx();
/// Brings the real graphics system back and clears the double's settings
/// (put it in TearDown, after any renderer on the double has shut down).
void RemoveRecordingGfx();

/// Pixels as 0xAARRGGBB, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    /// The pixel at (x, y); 0 outside the picture.
    std::uint32_t At(int x, int y) const;
};

/// Counts the pixels of the rectangle (left, top)-(right, bottom) for which
/// pred(argb) holds (a pixel outside the picture reads as 0).
template <class Pred>
int CountPixels(const Pixels& pixels, int left, int top, int right, int bottom, Pred pred) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pred(pixels.At(x, y))) ++n;
    return n;
}

/// Reads the device's back buffer; empty pixels when the device cannot give it.
Pixels ReadBackBuffer(platform::GfxDevice* device);

/// Writes pixels as a PNG file; false on failure.
bool SavePixelsPng(const Pixels& pixels, const std::string& path);

/// The folder failure images go to: $BV_TEST_OUTPUT_DIR, else
/// <temp>/bv-test-images (created on demand).
std::string FailureImageFolder();

/// Saves the back buffer as <folder>/<test suite>.<test name>[-suffix].png
/// and returns the path ("" when it could not be written).
std::string SaveBackBufferForFailure(platform::GfxDevice* device, const std::string& suffix = "");

/// Saves the back buffer for inspection when the current test has failed by
/// the time the guard goes (put it at the top of a pixel test).
class SaveBackBufferOnFailure {
public:
    explicit SaveBackBufferOnFailure(platform::GfxDevice* device) : m_device(device) {}
    ~SaveBackBufferOnFailure();
    SaveBackBufferOnFailure(const SaveBackBufferOnFailure&) = delete;
    SaveBackBufferOnFailure& operator=(const SaveBackBufferOnFailure&) = delete;

private:
    platform::GfxDevice* m_device;
};

/// True when two colours differ by at most tolerance in every channel.
bool ColorsNear(std::uint32_t a, std::uint32_t b, int tolerance);

/// Writes a 24-bit BMP of the colours of 0xAARRGGBB pixels (alpha dropped).
bool WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb);
/// Writes an 8-bit palette BMP: indices per pixel (rows top to bottom) and
/// up to 256 palette colours 0x00RRGGBB.
bool WriteBmp8(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indices,
               const std::vector<std::uint32_t>& palette);

}  // namespace bvtest
