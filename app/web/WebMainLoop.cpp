#include "app/web/WebMainLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>

#include "engine/backend/sdl/SdlBackend.h"

namespace {

// A rest shorter than a display frame is not worth leaving the animation frames for.
constexpr double shortestRest = 1.0 / 60;

}  // namespace

WebMainLoop* WebMainLoop::running = nullptr;

void WebMainLoop::start() {
    running = this;
    // Frames at the browser's animation rate; main returns and the page keeps the game.
    emscripten_set_main_loop_arg(&WebMainLoop::frame, this, 0, 0);
}

void WebMainLoop::frame(void* loop) { static_cast<WebMainLoop*>(loop)->runFrame(); }

void WebMainLoop::timerDue(void* loop) {
    auto* self = static_cast<WebMainLoop*>(loop);
    self->timer_ = 0;
    self->wake();
}

void WebMainLoop::runFrame() {
    ++frames_;
    if (!backend_.runFrame()) {
        emscripten_cancel_main_loop();
        running = nullptr;
        return;
    }
    if (backend_.presented()) ++painted_;
    const double idle = backend_.idleSeconds();
    if (idle > shortestRest) rest(idle);
}

void WebMainLoop::rest(double seconds) {
    emscripten_pause_main_loop();
    resting_ = true;
    if (std::isfinite(seconds)) timer_ = emscripten_set_timeout(&WebMainLoop::timerDue, seconds * 1000, this);
    if (backend_.soundWantsFeeding() && !feeding_) {
        feeding_ = true;
        emscripten_set_timeout_loop(&WebMainLoop::feedSound, engine::SdlBackend::soundFeedSeconds * 1000, this);
    }
}

int WebMainLoop::feedSound(double, void* loop) {
    auto* self = static_cast<WebMainLoop*>(loop);
    if (!self->resting_) {
        self->feeding_ = false;
        return EM_FALSE;
    }
    self->backend_.feedSound();
    if (self->backend_.soundWantsFeeding()) return EM_TRUE;
    // The sound has ended (the music player brings a track back) or the device stopped: a frame sees to it.
    self->feeding_ = false;
    self->wake();
    return EM_FALSE;
}

void WebMainLoop::wake() {
    if (!resting_) return;
    resting_ = false;
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
    emscripten_resume_main_loop();
}

// Called by the page's listeners on every input and on what changes the page (web.js).
extern "C" EMSCRIPTEN_KEEPALIVE void chainfall_wake() {
    if (WebMainLoop::running) WebMainLoop::running->wake();
}
