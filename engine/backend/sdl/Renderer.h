#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Sprites.h"
#include "engine/Ui.h"

struct SDL_Renderer;

namespace engine {

class Component;
class Engine;
class GameObject;

// What a frame drew of its canvases, in drawing order: each picture and text, where it went on the
// engine's screen (pixels, y down) and the scroll view it shows through. What checks of the screens
// read beside the picture.
struct DrawnWidget {
    const GameObject* object = nullptr;
    const Component* widget = nullptr;  // the Image or the Label
    Rect rect;                          // the picture's rectangle; the text's own extent
    std::optional<Rect> clip;           // the viewport it is cut to
    float textScale = 1;                // a text's size as drawn over the size it asks for (below 1: shrunk to fit)
};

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
    // Lists the canvases' widgets of every later frame into `drawn` (null: stops).
    void reportWidgets(std::vector<DrawnWidget>* drawn);

    // What it keeps for the frames to come: painted pictures and rendered texts as textures (their
    // pixels' bytes), and fonts open.
    struct Kept {
        size_t pictures = 0, pictureBytes = 0, texts = 0, textBytes = 0, fonts = 0;
    };
    Kept kept() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The current frame drawn by a software renderer into the engine's window, or into a window of
// another size (the engine's screen laid out in it while drawing, then restored). Needs no display;
// empty on bad sizes. `drawn`, when given, receives what the frame drew of its canvases.
Bitmap renderOffscreen(Engine& engine, int width, int height, std::vector<DrawnWidget>* drawn = nullptr);

// Writes a PNG; false with the reason in `error` when it cannot.
bool savePng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

}  // namespace engine
