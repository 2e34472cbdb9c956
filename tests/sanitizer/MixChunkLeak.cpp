// A check of the leak check itself, run by the sanitizer build: "free" loads
// an SDL_mixer sound chunk and frees it, "lose" loads one and drops it. With
// the project's suppression file, the first must end clean and the second
// must be reported, so that a chunk our sound code forgets to free cannot
// hide behind the suppressions.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Uint8 g_samples[4096];

// Loads a chunk over the samples; frees it, or forgets the only pointer to it
// (in a frame of its own, so that no copy of it stays on main's stack).
[[gnu::noinline]] bool LoadChunk(bool freeIt) {
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(g_samples, sizeof g_samples);
    if (chunk == nullptr) return false;
    if (freeIt) Mix_FreeChunk(chunk);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "free") != 0 && std::strcmp(argv[1], "lose") != 0)) {
        std::fprintf(stderr, "usage: %s free|lose\n", argv[0]);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "no audio output: %s\n", SDL_GetError());
        return 2;
    }
    const bool loaded = LoadChunk(std::strcmp(argv[1], "free") == 0);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    if (!loaded) {
        std::fprintf(stderr, "no chunk: %s\n", SDL_GetError());
        return 2;
    }
    std::printf("chunk loaded and %s\n", argv[1][0] == 'f' ? "freed" : "lost");
    return 0;
}
