#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/Renderer.h"

namespace engine {

namespace {

constexpr int sampleRate = 44100;
constexpr int queuedFrames = sampleRate * 80 / 1000;  // keep about 80 ms of sound waiting to play
constexpr double drainingFor = 0.5;
// The window's loop wakes this often even when nothing is due, so that what the engine cannot see
// (a component moving something in its fixed step) still moves.
constexpr double longestSleep = 0.9 * Clock::maximumDelta;
// A longer absence (a laptop asleep, a phone's page in the background) is a stall: its fixed steps
// are not replayed one by one.
constexpr double longestKeptIdle = 600;

enum PointerKind { Down, Move, Up };

SDL_AudioDeviceID openDevice() {
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    // No callback: the frame queues what it mixes. SDL converts if the device wants another format.
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

// Starts the sound subsystem and opens the default device; 0, with SDL's reason, when it cannot.
SDL_AudioDeviceID startAudio(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return 0;
    }
    if (SDL_AudioDeviceID device = openDevice()) return device;
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

// How long the game must be able to sleep before the memory its busy frames freed is handed back:
// a rest between moves, not the gap between two frames of a fall.
constexpr double restBeforeTrim = 0.5;

std::string describe(const char* what) { return what && *what ? what : "unknown"; }

// A scene that ends frees its objects, pictures and sounds, but the C library keeps the freed pages
// for itself: each level would leave the process a step larger. They go back to the system here.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A large block freed goes straight back to the system. Left to itself the C library raises its
// threshold after the first large block is freed and keeps later ones in the heap, so the few big
// buffers a level's end makes and frees would leave the window megabytes larger until the next rest.
void mapLargeBlocksOnTheirOwn() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

// Whether a window event takes the game out of the player's sight or brings it back: the window
// left or minimised, and back. In a browser a hidden page comes as the window hidden.
std::optional<bool> foregroundAfter(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return false;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return true;
        default: return std::nullopt;
    }
}

}  // namespace

SdlBackend::SdlBackend(Engine& engine) : engine_(engine) {}

SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::open(const Options& options, std::string* error) {
    if (started_) return true;
    mapLargeBlocksOnTheirOwn();
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key arrives as a key, not a quit
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = describe(SDL_GetError());
        return false;
    }
    started_ = true;
    quit_ = false;
    openWindow(options);
    openAudio();
    engine_.setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ != static_cast<uint32_t>(-1)) {
        const uint32_t type = wakeEvent_;
        engine_.mainThread().setOnPost([type] {
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
    }
    updateScreenSize();
    lastCounter_ = SDL_GetPerformanceCounter();
    lastDrained_ = lastCounter_;
    return true;
}

void SdlBackend::openWindow(const Options& options) {
    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, 0.9 * usable.h / h, 0.9 * usable.w / w});
        w = std::max(1, static_cast<int>(std::lround(w * fit)));
        h = std::max(1, static_cast<int>(std::lround(h * fit)));
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine_.log().warning("video: no window (" + describe(SDL_GetError()) + "); frames run undrawn");
        return;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        engine_.log().warning("video: no renderer (" + describe(SDL_GetError()) + "); frames run undrawn");
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer_ = std::make_unique<Renderer>(sdl_);
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl_, &pw, &ph);
    engine_.log().info("video: " + describe(SDL_GetCurrentVideoDriver()) + " driver, " + std::to_string(pw) + "x" +
                       std::to_string(ph) + " pixels, " + describe(info.name) + " renderer" +
                       (vsync_ ? ", vsync" : ""));
}

void SdlBackend::openAudio() {
    std::string why;
    audioDevice_ = startAudio(why);
    if (!audioDevice_) {
        // Machines with no sound card still run the game, and its sounds still take their time.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string again;
        audioDevice_ = startAudio(again);
        if (audioDevice_)
            engine_.log().warning("audio: no sound device (" + describe(why.c_str()) + "); using the dummy driver");
        else
            engine_.log().warning("audio: no sound device (" + describe(why.c_str()) + "), not even the dummy one (" +
                                  describe(again.c_str()) + "); the game is silent");
    }
    if (!audioDevice_) return;
    engine_.audio().backendMixes = true;
    SDL_PauseAudioDevice(audioDevice_, 0);
    engine_.log().info("audio: " + describe(SDL_GetCurrentAudioDriver()) + " driver, " + std::to_string(sampleRate) +
                       " Hz mono");
}

void SdlBackend::close() {
    if (!started_) return;
    engine_.mainThread().setOnPost(nullptr);
    if (audioDevice_) {
        SDL_CloseAudioDevice(audioDevice_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioDevice_ = 0;
        engine_.audio().backendMixes = false;
    }
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    started_ = false;
}

void SdlBackend::updateScreenSize() {
    int w = 0, h = 0;
    if (sdl_)
        SDL_GetRendererOutputSize(sdl_, &w, &h);
    else if (window_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    pixelWidth_ = w;
    pixelHeight_ = h;
    engine_.setWindowSize(w, h);
}

// Mouse positions come in window points, which differ from pixels on high-density displays.
Vec2 SdlBackend::windowToPixels(float x, float y) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0 || pixelWidth_ <= 0 || pixelHeight_ <= 0) return {x, y};
    return {x * pixelWidth_ / w, y * pixelHeight_ / h};
}

void SdlBackend::pointer(int kind, Vec2 window) {
    const Vec2 screen = engine_.windowToScreen(window);
    lastPointer_ = window;
    Input& input = engine_.input();
    if (kind == Down) input.pointerDown(screen);
    if (kind == Move) input.pointerMove(screen);
    if (kind == Up) {
        input.pointerUp(screen);
        owner_ = Owner::None;
    }
}

void SdlBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                redraw_ = true;
            // A press must not stay held while the window cannot hear its release.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && owner_ != Owner::None) pointer(Up, lastPointer_);
            if (const auto front = foregroundAfter(e.window.event)) engine_.setForeground(*front);
            break;
        case SDL_APP_WILLENTERBACKGROUND: engine_.setForeground(false); break;
        case SDL_APP_DIDENTERFOREGROUND: engine_.setForeground(true); break;
        case SDL_RENDER_TARGETS_RESET:  // the kept picture of the window is lost
        case SDL_RENDER_DEVICE_RESET:
            redraw_ = true;
            break;
        // The mouse moves the pointer only while its button is held, as a finger would; mouse events
        // that SDL makes up from touches are dropped, the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::None)
                break;
            owner_ = Owner::Mouse;
            pointer(Down, windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ != Owner::Mouse) break;
            pointer(Move, windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::Mouse)
                break;
            pointer(Up, windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        // Fingers come in fractions of the window; the first finger down is the pointer until it lifts.
        case SDL_FINGERDOWN:
            if (owner_ != Owner::None) break;
            owner_ = Owner::Finger;
            finger_ = e.tfinger.fingerId;
            pointer(Down, {e.tfinger.x * pixelWidth_, e.tfinger.y * pixelHeight_});
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (owner_ != Owner::Finger || e.tfinger.fingerId != finger_) break;
            pointer(e.type == SDL_FINGERUP ? Up : Move, {e.tfinger.x * pixelWidth_, e.tfinger.y * pixelHeight_});
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    engine_.input().keyDown(Key::Escape);
                    break;
                case SDLK_SPACE:
                    engine_.input().keyDown(Key::Space);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    engine_.input().keyDown(Key::Enter);
                    break;
                case SDLK_LEFT:
                    engine_.input().keyDown(Key::Left);
                    break;
                case SDLK_RIGHT:
                    engine_.input().keyDown(Key::Right);
                    break;
                case SDLK_UP:
                    engine_.input().keyDown(Key::Up);
                    break;
                case SDLK_DOWN:
                    engine_.input().keyDown(Key::Down);
                    break;
                case SDLK_F9:
                    engine_.input().keyDown(Key::F9);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlBackend::queueAudio() {
    if (!audioDevice_) return;
    const uint32_t queued = SDL_GetQueuedAudioSize(audioDevice_);
    // A device takes its samples in blocks: it counts as playing for a while after each block.
    const uint64_t now = SDL_GetPerformanceCounter();
    if (queued < queuedBytes_) lastDrained_ = now;
    audioDraining_ = static_cast<double>(now - lastDrained_) / SDL_GetPerformanceFrequency() < drainingFor;
    queuedBytes_ = queued;
    const int waiting = static_cast<int>(queued / sizeof(float));
    const int frames = queuedFrames - waiting;
    if (frames <= 0) return;
    mix_.assign(static_cast<size_t>(frames), 0.0f);
    engine_.audio().mix(mix_.data(), frames, sampleRate);
    for (float& s : mix_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    SDL_QueueAudio(audioDevice_, mix_.data(), static_cast<Uint32>(frames * sizeof(float)));
    queuedBytes_ = SDL_GetQueuedAudioSize(audioDevice_);
}

bool SdlBackend::runFrame() {
    if (!started_ || quit_) return false;
    frameStart_ = SDL_GetPerformanceCounter();
    updateScreenSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (quit_) return false;
    // Pointer events reach the game the moment they are heard, between frames, as in the headless
    // backend, so that a recorded play replays the same way there.
    engine_.input().deliverPointerEvents(engine_);
    const double wall = static_cast<double>(frameStart_ - lastCounter_) / SDL_GetPerformanceFrequency();
    const double delta = fixedFrameTime_ > 0 ? fixedFrameTime_ : wall;
    lastCounter_ = frameStart_;
    engine_.frame(delta, std::min(idleAllowed_, longestKeptIdle));
    if (engine_.quitRequested()) return false;
    queueAudio();
    presented_ = false;
    if (renderer_ && renderer_->draw(engine_, redraw_)) {
        SDL_RenderPresent(sdl_);
        presented_ = true;
        redraw_ = false;
    }
    // After the draw, which lets go of the pictures the last scene alone showed.
    if (const Scene* scene = &engine_.activeScene(); scene != lastScene_) {
        lastScene_ = scene;
        releaseFreedMemory();
    }
    idleAllowed_ = idleSeconds();
    // Once play comes to rest, what its busy frames freed goes back to the system as well.
    if (presented_) {
        restTrimmed_ = false;
    } else if (!restTrimmed_ && idleAllowed_ >= restBeforeTrim) {
        releaseFreedMemory();
        restTrimmed_ = true;
    }
    return true;
}

// Without vsync the loop would spin: frames are held to 60 a second. With it, presenting waits
// for the display, but some drivers claim vsync and do not wait (offscreen, dummy) and none waits
// while the window is minimised, so frames are also held to the display's refresh rate.
// While nothing changes on screen the loop sleeps, waking for input, so a still screen costs
// nothing; waking in time for the game's next timed event, and for the sound device.
void SdlBackend::pace() const {
    int hz = 0;
    SDL_DisplayMode mode;
    const bool minimized = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED);
    if (vsync_ && !minimized && SDL_GetWindowDisplayMode(window_, &mode) == 0) hz = mode.refresh_rate;
    const double shortest = 1.0 / std::max(hz, 60);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / SDL_GetPerformanceFrequency();
    double sleep = std::min(idleSeconds(), longestSleep);
    if (soundWantsFeeding()) sleep = std::min(sleep, soundFeedSeconds);
    if (sleep > shortest) {
        if (sleep > spent) SDL_WaitEventTimeout(nullptr, static_cast<int>((sleep - spent) * 1000));
    } else if (spent < shortest) {
        SDL_Delay(static_cast<Uint32>((shortest - spent) * 1000));
    }
}

double SdlBackend::idleSeconds() const {
    // A recorded or replayed play runs a frame per 1/60 s of game time: its frames are not skipped.
    if (presented_ || fixedFrameTime_ > 0) return 0;
    return engine_.idleSeconds();
}

bool SdlBackend::soundWantsFeeding() const { return audioDevice_ && audioDraining_ && engine_.audio().sounding(); }

void SdlBackend::run(int frames) {
    for (int n = 0; (frames <= 0 || n < frames) && runFrame(); ++n) {
        if (afterFrame) afterFrame();
        pace();
    }
}

}  // namespace engine
