// Draws the page's icons for a phone's home screen with the game's own art, at the sizes phones
// ask for: icon-192.png and icon-512.png in the folder named. The web build runs it under node.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/Art.h"
#include "engine/Engine.h"
#include "engine/Sprites.h"
#include "engine/backend/sdl/Renderer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: chainfall-icons FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    engine::Engine engine;
    content::art::registerArt(engine, {});
    for (const int size : {192, 512}) {
        engine::Bitmap icon(size, size);
        const std::string path = (folder / ("icon-" + std::to_string(size) + ".png")).string();
        std::string error = "the art has no icon";
        if (!content::art::paintAppIcon(engine.sprites(), icon) || !engine::savePng(icon, path, &error)) {
            std::fprintf(stderr, "chainfall-icons: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
