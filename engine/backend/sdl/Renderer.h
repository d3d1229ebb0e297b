#pragma once
#include <memory>
#include <string>

#include "engine/Sprites.h"

struct SDL_Renderer;

namespace engine {

class Engine;

// Draws the engine's current frame onto an SDL renderer: the main camera's background, the world's
// sprites and texts (by sorting order, then farther first, then creation order), then every canvas.
// Sprites are painted at the pixel size they are shown at and kept as textures while they are in
// use; texts likewise. One Renderer per SDL renderer (which it does not own) and per engine.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The target should be the engine's window: the camera and the canvases place everything on the
    // engine's screen inside it. The frame is collected every time but painted only when it differs
    // from the picture painted last (or when `force`d: the target lost its picture); true when it
    // painted, that is, when there is a new picture to present.
    bool draw(Engine& engine, bool force = false);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The current frame drawn by a software renderer into the engine's window, or into a window of
// another size (the engine's screen laid out in it while drawing, then restored). Needs no display;
// empty on bad sizes.
Bitmap renderOffscreen(Engine& engine, int width, int height);

// Writes a PNG; false with the reason in `error` when it cannot.
bool savePng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

}  // namespace engine
