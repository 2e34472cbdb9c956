// A skin picture of any bytes, loaded the way a language's items load theirs:
// as the three pictures of a button and as a passive picture of the panel,
// at a corner inside the window and at one far outside it; the panel is then
// drawn and hit-tested.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz/launcher/FuzzLauncherSupport.h"
#include "launcher/SkinButton.h"
#include "launcher/SkinPanel.h"
#include "platform/canvas/Canvas.h"

namespace {

platform::WindowHandle g_window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_window = bvfuzz::StartLauncherSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = bvfuzz::WriteInput("Console\\fuzz.png", data, size);
    bvfuzz::RunLoader([&] {
        CSkinPanel panel(nullptr, g_window);
        panel.AddButton(path, path, path, 360, 150, 0);
        panel.AddButton(path, path, path, std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::min(), 0);
        panel.AddPicture(path, 0, 0);
        platform::Canvas canvas(160, 120);  // small: clearing a picture is most of the work
        panel.Draw(canvas);
        panel.HitTest(361, 151);
    });
    return 0;
}
