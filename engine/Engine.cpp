/*
 * Builds the parts a running game shares, drives each frame through them and works out how long a
 * backend may sleep afterwards. Within a frame the persistent scene goes before the active one in
 * every pass. Requests for more frames are cleared as a frame begins and gathered while it runs,
 * so idleSeconds is meant to be read once it has ended. The current engine is one pointer for the
 * process, which a new engine takes over and hands back when it ends.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Sprites.h"
#include "engine/Templates.h"
#include "engine/Tween.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine()
    : routines_(std::make_unique<Scheduler>(clock_)),
      tweens_(std::make_unique<Tweener>()),
      settings_(std::make_unique<MemorySettingsStore>()),
      input_(std::make_unique<Input>()),
      templates_(std::make_unique<Templates>()),
      audio_(std::make_unique<Audio>()),
      sprites_(std::make_unique<Sprites>()),
      previous_(currentEngine) {
    // Set before the scenes are built, so that code run by their constructors can already call
    // current().
    currentEngine = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Scenes go first: their components may still reach the engine's parts while they are destroyed.
    scenes_.reset();
    persistent_.reset();
    routines_.reset();
    // Puts back the engine that was current when this one was made, so nested engines must end in
    // the reverse order of their creation.
    currentEngine = previous_;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

void Engine::setSettings(std::unique_ptr<SettingsStore> store) { settings_ = std::move(store); }

std::unique_ptr<SettingsStore> Engine::releaseSettings() {
    // A fresh store takes the old one's place in the same step, so settings() still has one to
    // return.
    return std::exchange(settings_, std::make_unique<MemorySettingsStore>());
}

void Engine::setScreenSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    layout_ = {width, height, 0, 0, width, height};
}

void Engine::setWindowSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Rounded down, so that the screen never spills past the window.
    const int64_t W = width, H = height;
    int w = width, h = height;
    // Too wide for 3:4: a 1000 by 900 window gets a screen 675 wide with its left edge at 162. The
    // products are taken in 64 bits, as they could overflow an int.
    if (4 * W > 3 * H) w = static_cast<int>(std::max<int64_t>(1, 3 * H / 4));
    // Too tall for 9:21: a 400 by 1200 window gets a screen 933 high with its top at 133. No
    // window meets both conditions.
    if (9 * H > 21 * W) h = static_cast<int>(std::max<int64_t>(1, 21 * W / 9));
    layout_ = {width, height, (width - w) / 2, (height - h) / 2, w, h};
}

bool Engine::openUrl(const std::string& url) {
    urlsAskedFor_.push_back(url);
    if (urlOpener_ && urlOpener_(url)) return true;
    log_.info("cannot open " + url + ": no browser answered");
    return false;
}

Scene& Engine::activeScene() { return scenes_->active(); }

Camera* Engine::mainCamera() {
    Scene& scene = activeScene();
    if (auto* named = scene.find("Camera"))
        if (auto* cam = named->getComponent<Camera>()) return cam;
    if (auto* cam = scene.findObjectOfType<Camera>()) return cam;
    return persistent_->findObjectOfType<Camera>();
}

void Engine::frame(double realDelta, double idleSpan) {
    framesRequested_ = false;
    wakeIn_ = std::numeric_limits<double>::infinity();
    const int steps = clock_.beginFrame(realDelta, idleSpan);
    mainThread_.drain();
    // Picked after the posted work has run and used to the end of the frame, so the active scene
    // must last until scenes_->endOfFrame().
    Scene* scenes[] = {persistent_.get(), &activeScene()};
    for (auto* s : scenes) s->runStarts();
    for (int i = 0; i < steps; ++i) {
        clock_.takeFixedStep();
        for (auto* s : scenes) s->runFixedUpdate();
        routines_->runFixedStep();
    }
    input_->route(*this);
    for (auto* s : scenes) s->runUpdate();
    routines_->runFrame();
    tweens_->update(clock_.deltaTime());
    audio_->advance(clock_.unscaledDeltaTime());
    for (auto* s : scenes) s->runEndOfFrame();
    scenes_->endOfFrame();
}

}  // namespace engine

namespace engine {

void Engine::setForeground(bool foreground) {
    if (foreground == foreground_) return;
    // Stored before the listeners are told, so one that asks inForeground() gets the new answer.
    foreground_ = foreground;
    foregroundListeners_.tell(foreground);
}

// The earliest request of a frame wins, and a negative span counts as due now.
void Engine::wakeIn(double realSeconds) { wakeIn_ = std::min(wakeIn_, std::max(0.0, realSeconds)); }

double Engine::idleSeconds() const {
    if (framesRequested_ || tweens_->count() > 0 || routines_->waitsEveryFrame() || input_->pointerHeld() ||
        scenes_->loadPending() || mainThread_.pending() > 0 || persistent_->startsPending() ||
        scenes_->active().startsPending())
        return 0;
    double idle = wakeIn_;
    // Game seconds become real ones: a routine due in 2 at a time scale of 0.5 allows a wait of 4.
    // One already overdue gives 0.
    if (const auto due = routines_->nextTimedWake()) {
        // Routines wait in game time; a stopped clock never brings them due.
        if (clock_.timeScale() > 0) idle = std::min(idle, std::max(0.0, (*due - clock_.time()) / clock_.timeScale()));
    }
    return idle;
}

}  // namespace engine
