// The floor for a game that draws pictures: an SDL2 window of 540 x 960 that clears, draws one
// 64 x 64 picture blended, smoothly scaled and turned, and presents, for 60 s. Beside the plain
// floor (an SDL2 window that only clears and presents) it shows what the GL driver itself takes
// once anything is drawn with a texture (on Mesa's software rasteriser: its shader compiler).
//   g++ -O2 tools/measure/textured_floor.cpp -o textured_floor $(pkg-config --cflags --libs sdl2)
//   ./textured_floor [FRAME_MS]   (sleeps out the rest of each frame of FRAME_MS, e.g. 40)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const Uint32 frameMs = argc > 1 ? static_cast<Uint32>(std::atoi(argv[1])) : 0;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("textured floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                          SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    static Uint32 pixels[64 * 64];
    for (Uint32& p : pixels) p = 0x80FF8040;
    SDL_UpdateTexture(picture, nullptr, pixels, 64 * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    const Uint64 start = SDL_GetTicks64();
    Uint64 last = start;
    bool running = true;
    while (running && SDL_GetTicks64() - start < 60000) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect at{100, 100, 200, 200};
        SDL_SetTextureColorMod(picture, 200, 220, 255);
        SDL_RenderCopyEx(renderer, picture, nullptr, &at, 10, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(renderer);
        if (frameMs) {
            const Uint64 now = SDL_GetTicks64();
            if (now - last < frameMs) SDL_Delay(static_cast<Uint32>(frameMs - (now - last)));
            last = SDL_GetTicks64();
        }
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
