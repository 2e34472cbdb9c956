// The benchmark fixtures' pictures and their PNG and JPEG files.
#include "bench/engine/graphics/ImageFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <numbers>

#include "platform/gfx/image/Image.h"

namespace benchfixture {

namespace {

/// The zigzag order of an 8 by 8 block: position k holds the natural index of the k-th coefficient.
std::array<int, 64> ZigZag() {
    // Each pass of s walks one anti-diagonal, where row + col equals s. Even diagonals run upwards
    // and odd ones downwards, so the order starts 0, 1, 8, 16, 9, 2. The bounds test drops
    // positions outside the block, and k advances only for those kept.
    std::array<int, 64> order{};
    int k = 0;
    for (int s = 0; s < 15; ++s) {
        for (int i = 0; i <= s; ++i) {
            const int row = (s % 2 == 0) ? s - i : i;
            const int col = s - row;
            if (row < 8 && col < 8) order[static_cast<std::size_t>(k++)] = row * 8 + col;
        }
    }
    return order;
}

/// The AC symbols in table order: end of block, sixteen zeros, then run/size pairs.
std::vector<std::uint8_t> AcSymbols() {
    // The position of a symbol in this list is also its Huffman code in WriteJpeg, so the table
    // and the encoder must share one order. Two special symbols and 16 * 10 pairs make 162.
    std::vector<std::uint8_t> symbols = {0x00, 0xF0};
    for (int run = 0; run < 16; ++run)
        for (int size = 1; size <= 10; ++size) symbols.push_back(static_cast<std::uint8_t>(run << 4 | size));
    return symbols;
}

// Packs codes into bytes, highest bit first, and appends them to the caller's vector. It holds a
// reference, so the vector must outlive it, and nothing else may append between the first Put and
// Finish.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    void Put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = static_cast<std::uint8_t>(m_byte << 1 | ((bits >> i) & 1u));
            if (++m_count == 8) Flush();
        }
    }
    // Fills the last partial byte with one bits, as JPEG expects; on a byte boundary it adds
    // nothing. Without this call the bits still held in m_byte would be lost.
    void Finish() {
        while (m_count != 0) Put(1, 1);
    }

private:
    void Flush() {
        m_out.push_back(m_byte);
        // In JPEG scan data 0xFF introduces a marker, so a data byte of that value is followed by
        // a zero that decoders discard.
        if (m_byte == 0xFF) m_out.push_back(0x00);
        m_byte = 0;
        m_count = 0;
    }
    std::vector<std::uint8_t>& m_out;
    std::uint8_t m_byte = 0;
    int m_count = 0;
};

// Counts the bits in the absolute value: 0 gives 0, and both 5 and -5 give 3.
int Category(int v) {
    int a = v < 0 ? -v : v, n = 0;
    while (a) {
        ++n;
        a >>= 1;
    }
    return n;
}

// Positive values keep their own bits, while negative ones are shifted up by 2^category - 1. With
// category 3, 5 becomes 101 and -5 becomes -5 + 7 = 2, or 010, so a leading zero bit tells the
// decoder the value is negative.
std::uint32_t Magnitude(int v, int category) {
    return static_cast<std::uint32_t>(v < 0 ? v + (1 << category) - 1 : v) & ((1u << category) - 1u);
}

// The length field is big-endian and counts its own two bytes but not the marker, hence the + 2.
// It has 16 bits, so a body may hold at most 65533 bytes.
void Segment(std::vector<std::uint8_t>& out, std::uint8_t marker, const std::vector<std::uint8_t>& body) {
    out.push_back(0xFF);
    out.push_back(marker);
    const std::size_t length = body.size() + 2;
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

// Builds the whole file in memory and opens the path only once encoding has succeeded, so rejected
// arguments or an unencodable coefficient leave an existing file untouched.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb, int quantiser) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || quantiser < 1 || quantiser > 255 ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    const std::array<int, 64> zigzag = ZigZag();
    const std::vector<std::uint8_t> acSymbols = AcSymbols();
    // Maps a symbol to its 8-bit code. Canonical codes of a single length count up from zero in
    // table order, so the index is the code.
    std::array<int, 256> acIndex{};
    acIndex.fill(-1);
    for (std::size_t i = 0; i < acSymbols.size(); ++i) acIndex[acSymbols[i]] = static_cast<int>(i);

    std::vector<std::uint8_t> out = {0xFF, 0xD8};
    // One flat quantisation table.
    std::vector<std::uint8_t> dqt = {0x00};
    for (int i = 0; i < 64; ++i) dqt.push_back(static_cast<std::uint8_t>(quantiser));
    Segment(out, 0xDB, dqt);
    // Frame: three components, no subsampling, table 0.
    Segment(out, 0xC0,
            {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
             static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3, 1, 0x11, 0, 2, 0x11, 0, 3,
             0x11, 0});
    // Huffman tables: the twelve DC categories in 4-bit codes, the 162 AC symbols in 8-bit codes.
    std::vector<std::uint8_t> dht = {0x00};
    for (int length = 1; length <= 16; ++length) dht.push_back(length == 4 ? 12 : 0);
    for (int i = 0; i < 12; ++i) dht.push_back(static_cast<std::uint8_t>(i));
    dht.push_back(0x10);
    for (int length = 1; length <= 16; ++length) dht.push_back(length == 8 ? static_cast<std::uint8_t>(acSymbols.size()) : 0);
    dht.insert(dht.end(), acSymbols.begin(), acSymbols.end());
    Segment(out, 0xC4, dht);
    Segment(out, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});

    // The cosine table of the forward transform.
    double cosine[8][8];
    for (int x = 0; x < 8; ++x)
        for (int u = 0; u < 8; ++u) cosine[x][u] = std::cos((2 * x + 1) * u * std::numbers::pi / 16.0);

    BitWriter bits(out);
    // DC values are coded as differences from the preceding block of the same component, so each
    // component keeps its own predictor, starting at zero.
    int previousDc[3] = {0, 0, 0};
    for (int by = 0; by < height; by += 8) {
        for (int bx = 0; bx < width; bx += 8) {
            double block[3][64];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Blocks that overhang the right or bottom edge repeat the last column or row:
                    // at width 10, columns 10 to 15 of the second block read column 9.
                    const int px = std::min(bx + x, width - 1), py = std::min(by + y, height - 1);
                    const std::uint32_t c = argb[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                                 static_cast<std::size_t>(px)];
                    const double r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                    // Luma is shifted by 128 to centre it on zero. The chroma rows below are
                    // already centred, because their usual +128 offset would cancel the same
                    // shift.
                    block[0][y * 8 + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128.0;
                    block[1][y * 8 + x] = -0.168736 * r - 0.331264 * g + 0.5 * b;
                    block[2][y * 8 + x] = 0.5 * r - 0.418688 * g - 0.081312 * b;
                }
            }
            for (int component = 0; component < 3; ++component) {
                // Separable forward transform.
                double rows[64], coefficients[64];
                for (int y = 0; y < 8; ++y)
                    for (int u = 0; u < 8; ++u) {
                        double sum = 0;
                        for (int x = 0; x < 8; ++x) sum += block[component][y * 8 + x] * cosine[x][u];
                        // The smaller factor for index 0 makes the transform orthonormal. A flat
                        // block of 100 gives a DC of 800, which quantiser 6 turns into 133.
                        rows[y * 8 + u] = sum * (u == 0 ? std::numbers::sqrt2 / 4.0 : 0.5);
                    }
                for (int u = 0; u < 8; ++u)
                    for (int v = 0; v < 8; ++v) {
                        double sum = 0;
                        for (int y = 0; y < 8; ++y) sum += rows[y * 8 + u] * cosine[y][v];
                        coefficients[v * 8 + u] = sum * (v == 0 ? std::numbers::sqrt2 / 4.0 : 0.5);
                    }
                int quantised[64];
                // Reads the coefficients in zigzag order, so k below is a scan position and zeros
                // tend to gather in long runs.
                for (int k = 0; k < 64; ++k)
                    quantised[k] = static_cast<int>(std::lround(coefficients[zigzag[static_cast<std::size_t>(k)]] / quantiser));

                const int diff = quantised[0] - previousDc[component];
                previousDc[component] = quantised[0];
                const int dcCategory = Category(diff);
                bits.Put(static_cast<std::uint32_t>(dcCategory), 4);
                if (dcCategory) bits.Put(Magnitude(diff, dcCategory), dcCategory);
                int run = 0;
                for (int k = 1; k < 64; ++k) {
                    if (quantised[k] == 0) {
                        ++run;
                        continue;
                    }
                    // A symbol can hold a run of at most 15, so longer ones first emit 0xF0 for
                    // each 16 zeros: a run of 20 becomes one 0xF0 and a run of 4.
                    while (run > 15) {
                        bits.Put(static_cast<std::uint32_t>(acIndex[0xF0]), 8);
                        run -= 16;
                    }
                    const int category = Category(quantised[k]);
                    // The AC table stops at size 10, so a larger coefficient has no code.
                    if (category > 10) return false;
                    bits.Put(static_cast<std::uint32_t>(acIndex[static_cast<std::size_t>(run << 4 | category)]), 8);
                    bits.Put(Magnitude(quantised[k], category), category);
                    run = 0;
                }
                // Trailing zeros collapse into one end-of-block code, however many there are. It
                // is left out when coefficient 63 is nonzero, since the block is then already
                // full.
                if (run > 0) bits.Put(static_cast<std::uint32_t>(acIndex[0x00]), 8);
            }
        }
    }
    bits.Finish();
    out.push_back(0xFF);
    out.push_back(0xD9);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

std::vector<std::uint32_t> TestPicture(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The fixed seed makes the picture identical on every run for a given size; the generator
    // relies on unsigned wrap-around.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const auto r = static_cast<std::uint32_t>(x * 255 / width);
            const auto g = static_cast<std::uint32_t>(y * 255 / height);
            // Blue alternates in 32-pixel squares between 40 to 55 and 200 to 215, the spread
            // coming from four noise bits.
            const std::uint32_t b = ((x / 32 + y / 32) % 2 ? 200u : 40u) + ((noise >> 24) & 15u);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return pixels;
}

// Copies the pixels into a scratch surface and saves that. argb must hold width * height pixels.
// Once created, the surface is released whether or not the lock and save succeed.
bool WritePng(const std::u16string& path, int width, int height, const std::vector<std::uint32_t>& argb) {
    platform::GfxSurface* surface =
        platform::GfxCreateMemorySurface(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                         platform::FMT_A8R8G8B8, platform::POOL_SCRATCH);
    if (!surface) return false;
    platform::GfxLockedRect locked;
    bool ok = false;
    if (platform::GfxSucceeded(surface->LockRect(&locked, nullptr, 0))) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4
        // bytes.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch,
                        &argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                        static_cast<std::size_t>(width) * 4);
        surface->UnlockRect();
        ok = platform::GfxSucceeded(platform::GfxSaveSurfaceToPng(surface, path));
    }
    surface->Release();
    return ok;
}

}  // namespace benchfixture
