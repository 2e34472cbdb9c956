// A cursor list ("Cursors.cif") of any bytes, read as the game reads it at
// start-up: every 280-byte record's picture or animated sprite loaded, then
// each cursor chosen and drawn at the mouse position. The pictures and the
// sprite the generated list names are there (small stand-ins).
#include <cstddef>
#include <cstdint>

#include "fuzz/engine/graphics/RendererHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::InstallRecordingGraphics();
    bvfuzz::WritePicture("Resource/Cursor/arrow.pic", 32, 32);
    bvfuzz::WritePicture("Resource/Cursor/hand.pic", 32, 32);
    bvfuzz::WritePicture("Resource/Cursor/forbidden.pic", 32, 32);
    bvfuzz::WritePicture("Resource/Cursor/wait.pic", 256, 32);
    bvfuzz::WriteText("Resource/Cursor/wait.spt", "default 8 100 0 0\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Cursors.cif", data, size);
    bvfuzz::RendererForInput renderer;
    bvfuzz::RunLoader([&] {
        renderer->LoadCursors(path);
        renderer->EnableCursor(true);
        const int count = renderer->SetCursor(0);
        for (int i = 0; i < count; ++i) {
            renderer->SetCursor(i);
            renderer->DrawCursor();
        }
        bvfuzz::RendererForInput::ClearCalls();
    });
    return 0;
}
