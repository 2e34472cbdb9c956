// The glyph records a font carries (its 101 glyph edges, as they stand in
// the ".font" file after the picture's name) and the text drawn with them:
// the input's first 404 bytes are the edges (missing bytes are zero), the
// rest is a UTF-8 text with the backslash markup. The font is a Danish one,
// so characters up to 127 come from its English companion (a fixed, sound
// font file); the renderer measures and draws the text at a few scales. The
// language's glyph list holds 120 characters from U+00C0 on, so the Danish
// font's glyph positions run past its 100 glyphs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/CFont.h"
#include "fuzz/engine/graphics/RendererHost.h"
#include "platform/system/Text.h"

namespace {

constexpr std::size_t kEdgeBytes = 4 * CFont::kEdgeCount;

std::vector<std::uint8_t> FontFile(std::string_view picture, const std::uint8_t* edges, std::size_t size) {
    std::vector<std::uint8_t> bytes(CFont::kFileSize, 0);
    std::memcpy(bytes.data(), picture.data(), picture.size());
    std::memcpy(bytes.data() + CFont::kImageNameSize, edges, std::min(size, kEdgeBytes));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CharSet& charSet = bvfuzz::InstallRecordingGraphics();
    std::vector<std::uint8_t> list = {0xFF, 0xFE};
    for (char16_t ch = 0xC0; ch < 0xC0 + 120; ++ch) {
        list.push_back(static_cast<std::uint8_t>(ch & 0xFF));
        list.push_back(static_cast<std::uint8_t>(ch >> 8));
    }
    bvfuzz::WriteInput("dan.lang.code", list.data(), list.size());
    charSet.Load(u"dan.lang");
    bvfuzz::WritePicture("Font/normal_eng.pic", 400, 14);
    bvfuzz::WritePicture("Font/normal_dan.pic", 120, 14);
    bvfuzz::WritePicture("pic.pic", 6, 4);
    // The companion: glyph i is 4 pixels wide.
    std::uint8_t edges[kEdgeBytes] = {};
    for (int i = 0; i < CFont::kEdgeCount; ++i) {
        const auto edge = static_cast<std::uint32_t>(4 * i);
        for (int b = 0; b < 4; ++b) edges[4 * i + b] = static_cast<std::uint8_t>(edge >> (8 * b));
    }
    const std::vector<std::uint8_t> companion = FontFile("normal_eng.pic", edges, sizeof(edges));
    bvfuzz::WriteInput("Font/normal_eng.font", companion.data(), companion.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file = FontFile("normal_dan.pic", data, size);
    const std::u16string path = bvfuzz::WriteInput("Font/normal_dan.font", file.data(), file.size());
    const std::size_t textStart = std::min(size, kEdgeBytes);
    const std::u16string text = platform::FromUtf8(
        std::string_view(reinterpret_cast<const char*>(data) + textStart, size - textStart));
    bvfuzz::RendererForInput renderer;
    bvfuzz::RunLoader([&] {
        const int index = renderer->AddFont(path.c_str(), 12);
        CFont* font = renderer->GetFont(index);
        for (const float scale : {1.0f, 0.5f, 3.0f}) {
            font->MeasureText(nullptr, text.c_str(), scale);
            renderer->DrawText(index, text.c_str(), platform::GfxVector2{200.0f, 300.0f}, 0xFF804020u, scale);
            bvfuzz::RendererForInput::ClearCalls();
        }
    });
    return 0;
}
