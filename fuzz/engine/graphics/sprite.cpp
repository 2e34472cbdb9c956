// A sprite table (".spt") of any bytes, loaded as the game loads a sprite:
// the table read, its sheet registered with cells of the table's size and
// cut at once, then every animation advanced and its current cell drawn.
// The sheet is one of three fixed pictures (chosen by the input's length):
// one too small to be split, a wide and a tall one that are cut into frames.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/CSprite.h"
#include "fuzz/engine/graphics/RendererHost.h"

namespace {

constexpr const char* kSheets[] = {"Resource/small.pic", "Resource/wide.pic", "Resource/tall.pic"};
constexpr const char* kTables[] = {"Resource/small.spt", "Resource/wide.spt", "Resource/tall.spt"};
constexpr const char16_t* kTableNames[] = {u"Resource\\small.spt", u"Resource\\wide.spt", u"Resource\\tall.spt"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bvfuzz::InstallRecordingGraphics();
    bvfuzz::WritePicture(kSheets[0], 48, 40);
    bvfuzz::WritePicture(kSheets[1], 600, 40);
    bvfuzz::WritePicture(kSheets[2], 30, 700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t sheet = size % 3;
    bvfuzz::WriteInput(kTables[sheet], data, size);
    bvfuzz::RendererForInput renderer;
    bvfuzz::RunLoader([&] {
        CSprite sprite;
        sprite.Load(kTableNames[sheet], true);
        for (std::int32_t i = 0; i < sprite.GetAnimationCount(); ++i) {
            sprite.SetAnimation(i);
            sprite.SetDirection(i % 2 ? -1 : 1);
            for (int step = 0; step < 3; ++step) {
                sprite.Draw(10, 20, 0xFFFFFFFFu, 255, 0);
                sprite.Update(static_cast<std::uint32_t>(step) * 70u);
                sprite.IsLastFrame();
            }
        }
        bvfuzz::RendererForInput::ClearCalls();
    });
    bvfuzz::Remove(kTables[sheet]);
    return 0;
}
