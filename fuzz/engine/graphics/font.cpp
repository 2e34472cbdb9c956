// A ".font" file of any bytes, added to the renderer's font list as the game
// adds its fonts (the glyph picture it names registered and loaded), then a
// text with every kind of markup measured and drawn with it. The pictures
// the generated fonts name are there, small stand-ins of their own size.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/CFont.h"
#include "fuzz/engine/graphics/RendererHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::InstallRecordingGraphics();
    bvfuzz::WritePicture("Font/normal_eng.pic", 400, 14);
    bvfuzz::WritePicture("Font/big_eng.pic", 700, 24);
    bvfuzz::WritePicture("Font/normal_dan.pic", 120, 14);
    bvfuzz::WritePicture("Font/big_dan.pic", 200, 24);
    bvfuzz::WritePicture("Font/pic.pic", 6, 4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Font/fuzz_eng.font", data, size);
    bvfuzz::RendererForInput renderer;
    bvfuzz::RunLoader([&] {
        const int index = renderer->AddFont(path.c_str(), 12);
        CFont* font = renderer->GetFont(index);
        const char16_t* text = u"Fuzz AB\\nC \\c10x20x30x!~\\c \\s1.5xQ\\s\\h4x\\v-3x\\g1x'Font\\pic.pic'x z";
        font->MeasureText(nullptr, text, 1.0f);
        renderer->DrawText(index, text, platform::GfxVector2{100.0f, 50.0f}, 0xFFFFFFFFu, 2.0f);
        font->GetSpaceWidth();
        bvfuzz::RendererForInput::ClearCalls();
    });
    return 0;
}
