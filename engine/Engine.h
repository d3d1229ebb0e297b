#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Listeners.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/MainThreadExecutor.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/WallClock.h"

namespace engine {

class Audio;
class Camera;
class Input;
class Scene;
class SceneManager;
class SettingsStore;
class Sprites;
class Templates;
class Tweener;
class Ui;

// Owns everything a running game shares: time, the date, randomness, the log, routines, tweens, settings,
// input, templates, scenes, audio. One engine is current at a time (the components reach it
// through their scene); tests make a fresh one per case.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();

    Clock& clock() { return clock_; }
    // The local date and time (the system's, or a fixed start for tests and tools).
    WallClock& wallClock() { return wallClock_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Scheduler& routines() { return *routines_; }
    Tweener& tweens() { return *tweens_; }
    SettingsStore& settings() { return *settings_; }
    void setSettings(std::unique_ptr<SettingsStore> store);
    // Hands the store over (to a next run of the game), leaving an empty one in memory.
    std::unique_ptr<SettingsStore> releaseSettings();
    Input& input() { return *input_; }
    Templates& templates() { return *templates_; }
    SceneManager& scenes() { return *scenes_; }
    Audio& audio() { return *audio_; }
    Sprites& sprites() { return *sprites_; }
    // Work posted from other threads; drained at the start of every frame.
    MainThreadExecutor& mainThread() { return mainThread_; }

    // The screen the game lays out on: the largest portrait rectangle, from 3:4 to 9:21 (height over
    // width), that fits the window, centred in it; the rest of the window shows the backdrop (pillar-
    // or letter-box). Cameras, canvases and the pointer work in the screen's pixels.
    struct ScreenLayout {
        int windowWidth = 540, windowHeight = 960;
        int left = 0, top = 0;  // the screen's top-left corner in the window
        int width = 540, height = 960;
    };
    int screenWidth() const { return layout_.width; }
    int screenHeight() const { return layout_.height; }
    const ScreenLayout& screenLayout() const { return layout_; }
    void setScreenLayout(const ScreenLayout& layout) { layout_ = layout; }
    // A window of this many pixels; the screen follows the rule above.
    void setWindowSize(int width, int height);
    // A screen of exactly this size that fills its window, whatever its shape.
    void setScreenSize(int width, int height);
    Vec2 windowToScreen(Vec2 window) const {
        return {window.x - static_cast<float>(layout_.left), window.y - static_cast<float>(layout_.top)};
    }

    // The scene being played, and the one holding objects kept across loads.
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    // The main camera: the object named "Camera" (or any object with a Camera) of the active scene.
    Camera* mainCamera();

    // The application asks to end (the back key on the main panel); backends stop their loop.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Whether quitting can close the application: a web page cannot close itself, so there the game
    // shows where quitting leads instead of stopping.
    void setCanClose(bool canClose) { canClose_ = canClose; }
    bool canClose() const { return canClose_; }

    // Whether the application is in front of the player: backends report it going to the background
    // (its window minimised or left, its page hidden) and coming back. Each change is told to every
    // listener, in the order they were added; a listener is removed by the id it was given.
    void setForeground(bool foreground);
    bool inForeground() const { return foreground_; }
    using ForegroundListener = std::function<void(bool foreground)>;
    uint64_t addForegroundListener(ForegroundListener listener) { return foregroundListeners_.add(std::move(listener)); }
    void removeForegroundListener(uint64_t id) { foregroundListeners_.remove(id); }

    // Opens a web address in the system's browser through the backend's opener. Without one, or
    // when it fails, nothing opens and a log line says so; every address asked for is remembered.
    using UrlOpener = std::function<bool(const std::string&)>;
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    bool openUrl(const std::string& url);
    const std::vector<std::string>& urlsAskedFor() const { return urlsAskedFor_; }

    // One whole frame: starts, fixed steps, input, updates, routines, tweens, audio, destruction,
    // pending scene loads. A backend calls it once per frame with the real time that passed; a
    // backend that slept on idleSeconds() passes the span it was allowed, which is then not cut as
    // a stall (Clock::beginFrame).
    void frame(double realDelta, double idleSpan = 0);

    // Pacing for a backend that sleeps while nothing moves. Something that changes by itself on the
    // coming frames, which the engine cannot see (a component animating in its update), calls
    // requestFrames() in each frame it does so; something due after a span of real time (a network's
    // timer) calls wakeIn(). Both count for the frame in which they are called.
    void requestFrames() { framesRequested_ = true; }
    void wakeIn(double realSeconds);
    // After a frame: the real seconds the game can wait, when no input comes, before a frame has
    // anything to do (0: the next frame moves something; infinity: only input wakes it). Tweens,
    // routines waiting for a frame or a fixed step, a held pointer, pending starts, scene loads and
    // posted work all want the next frame; timed routines and delayed calls want one when they
    // fall due. The game's rules do not read it: time still passes as the frames say.
    double idleSeconds() const;

private:
    Clock clock_;
    WallClock wallClock_{clock_};
    Random random_;
    Log log_;
    MainThreadExecutor mainThread_;
    std::unique_ptr<Scheduler> routines_;
    std::unique_ptr<Tweener> tweens_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Sprites> sprites_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<SceneManager> scenes_;
    UrlOpener urlOpener_;
    std::vector<std::string> urlsAskedFor_;
    bool quitRequested_ = false;
    bool canClose_ = true;
    bool foreground_ = true;
    Listeners<bool> foregroundListeners_;
    bool framesRequested_ = false;
    double wakeIn_ = 0;  // real seconds; infinity when nothing asked
    ScreenLayout layout_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
