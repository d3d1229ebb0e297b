#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Renderer;

// Drives an engine with a real window: the wall clock, the mouse or a finger as the primary
// pointer, keys, the renderer and the sound device. Everything happens on the calling thread, one
// frame per runFrame(), so a browser main loop can drive it as well as run() does.
class SdlBackend {
public:
    struct Options {
        // The window asked for, in screen points; shrunk, keeping the aspect, to fit 90% of the
        // usable display.
        int width = 540, height = 960;
        std::string title = "Chainfall";
    };

    explicit SdlBackend(Engine& engine);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL, the window and the sound. False, with the reason in `error`, when SDL cannot start
    // at all; a missing window, renderer or sound device is logged and the frames run without it.
    bool open(const Options& options, std::string* error = nullptr);

    // Events, one engine frame of the real time since the last, sound, drawing. A frame that looks
    // like the picture on screen is not drawn nor presented. False once the game should quit (the
    // window was closed).
    bool runFrame();
    // Runs frames (at most 60 a second, or as many as the display shows when it paces them) until
    // the game quits or `frames` frames have run (0: no limit). While nothing moves, it sleeps
    // until input or until the game has something to do.
    void run(int frames = 0);
    // Whether the last frame presented a new picture.
    bool presented() const { return presented_; }
    // After a frame: how long a loop may sleep, waiting for input, in real seconds (infinity: until
    // input), sound aside. The frame after such a sleep keeps its time (Engine::frame), so a
    // browser's loop can sleep through a level left alone; run() wakes at least every 0.3 s.
    double idleSeconds() const;
    // Whether the sound device is playing what the game mixes: then a sleeping loop feeds it about
    // every `soundFeedSeconds`, with frames (run()) or with feedSound() alone (a browser's loop).
    bool soundWantsFeeding() const;
    static constexpr double soundFeedSeconds = 0.04;
    // Mixes and queues the sound due, between frames.
    void feedSound() { queueAudio(); }

    // Called after each frame that run() runs.
    std::function<void()> afterFrame;

    // Each frame advances the game by exactly `seconds` (a recorded or replayed play, which must
    // match the headless backend frame for frame); 0 goes back to the wall clock.
    void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }

    bool hasWindow() const { return window_ != nullptr; }
    bool hasRenderer() const { return renderer_ != nullptr; }
    const Renderer* renderer() const { return renderer_.get(); }
    bool mixesAudio() const { return audioDevice_ != 0; }

private:
    void openWindow(const Options& options);
    void openAudio();
    void close();
    void handle(const SDL_Event& event);
    void pointer(int kind, Vec2 window);  // in window pixels
    Vec2 windowToPixels(float x, float y) const;
    void updateScreenSize();
    void queueAudio();
    void pace() const;

    Engine& engine_;
    bool started_ = false;
    bool quit_ = false;
    double fixedFrameTime_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool vsync_ = false;
    bool redraw_ = true;  // the window lost its picture (exposed, resized): paint the next frame
    bool presented_ = false;
    uint32_t wakeEvent_ = 0;  // pushed when work is posted from another thread
    uint32_t audioDevice_ = 0;
    std::vector<float> mix_;
    // Whether the sound device took samples since the last frame (a browser holds its sound until
    // the player first touches the page): only then does a sleeping loop wake to queue more.
    bool audioDraining_ = true;
    uint32_t queuedBytes_ = 0;
    uint64_t lastDrained_ = 0;  // performance counter
    double idleAllowed_ = 0;  // what idleSeconds() said after the last frame
    const Scene* lastScene_ = nullptr;  // a new one means the last has been freed
    bool restTrimmed_ = false;  // the freed memory went back to the system since the last picture
    // The primary pointer belongs to the mouse or to one finger at a time.
    enum class Owner { None, Mouse, Finger } owner_ = Owner::None;
    int64_t finger_ = 0;
    Vec2 lastPointer_{};
    int pixelWidth_ = 0, pixelHeight_ = 0;
    uint64_t lastCounter_ = 0, frameStart_ = 0;
};

}  // namespace engine
