#pragma once
#include <cstdint>

namespace engine {
class SdlBackend;
}

// Drives the game's frames from the browser's animation frames, and stops asking for them while
// nothing will change: after a frame that drew nothing and leaves the game nothing to do for more
// than a display frame, the loop rests until input (the page's listeners, web.js) or the game's
// next timed event wakes it. A page left alone then costs the phone nothing. While music plays, the
// resting loop only feeds the sound device, without running frames.
class WebMainLoop {
public:
    explicit WebMainLoop(engine::SdlBackend& backend) : backend_(backend) {}

    // Starts the browser's loop; frames begin after main returns.
    void start();
    // Input came, or a timed event fell due: the next animation frame runs a frame.
    void wake();

    // Frames run (calls of the frame function) and frames that painted a picture.
    int64_t frames() const { return frames_; }
    int64_t painted() const { return painted_; }
    bool resting() const { return resting_; }

    // The loop the page's listeners wake, once started.
    static WebMainLoop* running;

private:
    static void frame(void* loop);
    static void timerDue(void* loop);
    static int feedSound(double now, void* loop);
    void runFrame();
    void rest(double seconds);

    engine::SdlBackend& backend_;
    int64_t frames_ = 0, painted_ = 0;
    bool resting_ = false;
    bool feeding_ = false;  // the sound's timer runs
    long timer_ = 0;  // the browser's timeout for the next timed event, 0 when none
};
