// The game client. Until the game's scenes exist it shows a demo "Start" scene: a painted gem in
// the world, a title, and a button that counts its clicks and plays a synthesised blip.
#include <SDL.h>  // on the platforms that need it, SDL supplies the real entry point around main

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprites.h"
#include "engine/Ui.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlBackend.h"

namespace {

using engine::Bitmap;
using engine::Color;
using engine::lerp;
using engine::Vec2;

constexpr float pi = 3.14159265358979f;

uint32_t argb(float r, float g, float b, float a) {
    auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Edge coverage of a shape from its signed distance in pixels: antialiased over one pixel.
float coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

// Signed distance to a regular hexagon with flat sides at ±r on the y axis.
float hexagon(Vec2 p, float r) {
    const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
    p = {std::fabs(p.x), std::fabs(p.y)};
    const float d = 2 * std::min(kx * p.x + ky * p.y, 0.0f);
    p = {p.x - d * kx, p.y - d * ky};
    p = {p.x - std::clamp(p.x, -kz * r, kz * r), p.y - r};
    return std::hypot(p.x, p.y) * (p.y < 0 ? -1.0f : 1.0f);
}

// A pointed hexagonal gem: a bright table, six facets lit from the top left, a darker rim and a
// highlight. Drawn in the shorter side's units, y up.
void paintGem(Bitmap& b) {
    const float unit = 2.0f / std::min(b.width, b.height);  // shape units per pixel
    const Color top{0.50f, 0.90f, 1.00f}, bottom{0.10f, 0.38f, 0.90f};
    const Vec2 light{-0.53f, 0.85f};
    auto facet = [&](float angle) { return 0.80f + 0.34f * (std::cos(angle) * light.x + std::sin(angle) * light.y); };
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const Vec2 p{(x + 0.5f - b.width * 0.5f) * unit, (b.height * 0.5f - (y + 0.5f)) * unit};
            const Vec2 q{p.y, p.x};  // pointed at the top
            const float outer = hexagon(q, 0.80f) - 0.05f;
            const float alpha = coverage(outer / unit);
            if (alpha <= 0) {
                b.at(x, y) = 0;
                continue;
            }
            // Facets meet on the lines through the corners; blend across each over a pixel.
            const float theta = std::atan2(p.y, p.x);
            const float step = pi / 3;
            const float centre = std::round(theta / step) * step;
            const float off = theta - centre;
            const float toEdge = std::hypot(p.x, p.y) * std::sin(step / 2 - std::fabs(off)) / unit;
            const float w = std::clamp(0.5f + toEdge, 0.5f, 1.0f);
            float shade = facet(centre) * w + facet(centre + (off < 0 ? -step : step)) * (1 - w);
            const float table = coverage((hexagon(q, 0.42f) - 0.03f) / unit);
            shade = shade * (1 - table) + 1.10f * table;
            shade *= 1 - 0.25f * std::clamp(1 + outer / 0.08f, 0.0f, 1.0f);  // rim
            const float t = 0.5f - 0.5f * p.y;
            Color c{lerp(top.r, bottom.r, t) * shade, lerp(top.g, bottom.g, t) * shade, lerp(top.b, bottom.b, t) * shade};
            const float dx = p.x + 0.24f, dy = p.y - 0.30f;
            const float shine = 0.85f * std::exp(-(dx * dx * 2.2f + dy * dy * 6.0f) / 0.03f);
            c = {lerp(c.r, 1, shine), lerp(c.g, 1, shine), lerp(c.b, 1, shine)};
            b.at(x, y) = argb(c.r, c.g, c.b, alpha);
        }
}

// A soft round glow in white, tinted by whoever draws it.
void paintGlow(Bitmap& b) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const float u = (x + 0.5f) / b.width * 2 - 1, v = (y + 0.5f) / b.height * 2 - 1;
            const float fall = std::max(0.0f, 1 - std::hypot(u, v));
            b.at(x, y) = argb(1, 1, 1, fall * fall);
        }
}

// A rounded button face in greys (the image colour tints it): lighter at the top, with a lip below.
void paintButton(Bitmap& b) {
    const float radius = 0.32f * std::min(b.width, b.height);
    const float lip = std::max(2.0f, 0.09f * b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float qx = std::fabs(px - b.width * 0.5f) - (b.width * 0.5f - radius);
            const float qy = std::fabs(py - b.height * 0.5f) - (b.height * 0.5f - radius);
            const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            const float alpha = coverage(d + 0.5f);
            float shade = 1.0f - 0.12f * py / b.height;
            if (py > b.height - lip) shade *= 0.72f;
            b.at(x, y) = argb(shade, shade, shade, alpha);
        }
}

// A short soft blip: a falling sine with a quick rise and an exponential fall, faded to silence.
engine::ClipRef makeBlip() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "blip";
    clip->sampleRate = 44100;
    const int n = clip->sampleRate * 80 / 1000;
    clip->samples.resize(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / clip->sampleRate;
        const float frequency = 660 + 420 * std::exp(-t / 0.02f);
        phase += 2 * pi * frequency / clip->sampleRate;
        const float envelope = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.022f) * std::min(1.0f, (n - i) / 200.0f);
        clip->samples[i] = 0.45f * envelope * static_cast<float>(std::sin(phase) + 0.15 * std::sin(2 * phase));
    }
    return clip;
}

// Sways its object gently about where it started.
class Sway : public engine::Component {
public:
    void start() override { base_ = transform().localPosition; }
    void update() override {
        const float t = static_cast<float>(engine().clock().time());
        transform().localEuler.z = 5 * std::sin(t * 1.1f);
        transform().localPosition = {base_.x, base_.y + 0.08f * std::sin(t * 1.9f), base_.z};
    }

private:
    engine::Vec3 base_{};
};

// The demo button: counts clicks on the status label, blips, and darkens its face while pressed.
class ClickDemo : public engine::Component {
public:
    engine::Label* status = nullptr;
    engine::Image* face = nullptr;
    engine::Button* button = nullptr;
    engine::AudioSource* speaker = nullptr;
    engine::ClipRef blip;
    Color normal{1, 1, 1, 1}, pressed{0.8f, 0.8f, 0.8f, 1};

    void start() override {
        if (button) button->addListener([this] { clicked(); });
    }
    void update() override {
        if (face && button) face->color = button->pressedNow() ? pressed : normal;
    }

private:
    void clicked() {
        ++clicks_;
        const std::string text = "Clicked " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times");
        if (status) status->text = text;
        if (speaker) speaker->playOneShot(blip);
        engine().log().info("demo: " + text);
    }
    int clicks_ = 0;
};

engine::RectTransform* uiRect(engine::GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rt = o.addComponent<engine::RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

void buildStart(engine::Scene& scene) {
    using namespace engine;
    auto* cameraObject = scene.createObject("Camera");
    auto* camera = cameraObject->addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = Color::rgba8(16, 20, 36);

    auto* glow = scene.createObject("Glow")->addComponent<SpriteRenderer>();
    glow->sprite = "demo.glow";
    glow->size = {6, 6};
    glow->color = {0.30f, 0.65f, 1.0f, 0.30f};
    glow->transform().localPosition = {0, 0.5f, 1};

    auto* gem = scene.createObject("Gem");
    gem->transform().localPosition = {0, 0.5f, 0};
    auto* gemSprite = gem->addComponent<SpriteRenderer>();
    gemSprite->sprite = "demo.gem";
    gemSprite->size = {2.8f, 2.8f};
    gem->addComponent<Sway>();

    auto* title = scene.createObject("Title")->addComponent<TextRenderer>();
    title->text = "Chainfall";
    title->fontSize = 0.75f;
    title->color = Color::rgba8(255, 236, 200);
    title->transform().localPosition = {0, 3.3f, 0};

    auto* canvasObject = scene.createObject("Canvas");
    canvasObject->addComponent<Canvas>();
    canvasObject->addComponent<RectTransform>();

    auto* statusObject = scene.createObject("Status", &canvasObject->transform());
    uiRect(*statusObject, {0.5f, 0}, {0, 300}, {480, 56});
    auto* status = statusObject->addComponent<Label>();
    status->text = "Tap the button";
    status->fontSize = 32;
    status->color = Color::rgba8(170, 186, 220);

    auto* buttonObject = scene.createObject("Button", &canvasObject->transform());
    uiRect(*buttonObject, {0.5f, 0}, {0, 180}, {300, 96});
    auto* face = buttonObject->addComponent<Image>();
    face->sprite = "demo.button";
    auto* button = buttonObject->addComponent<Button>();
    auto* speaker = buttonObject->addComponent<AudioSource>();

    auto* captionObject = scene.createObject("Label", &buttonObject->transform());
    captionObject->addComponent<RectTransform>()->stretch();
    auto* caption = captionObject->addComponent<Label>();
    caption->text = "Tap me";
    caption->fontSize = 38;
    caption->bold = true;
    caption->color = Color::rgba8(64, 34, 14);

    auto* demo = buttonObject->addComponent<ClickDemo>();
    demo->status = status;
    demo->face = face;
    demo->button = button;
    demo->speaker = speaker;
    demo->blip = makeBlip();
    demo->normal = Color::rgba8(255, 176, 72);
    demo->pressed = Color::rgba8(220, 140, 50);
    face->color = demo->normal;
}

struct Arguments {
    int frames = 0;  // 0: until the window closes
    std::string shot;
    int width = 0, height = 0;  // 0: the window's
};

bool parseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

// False, with the reason, on anything it does not understand.
bool parse(int argc, char** argv, Arguments& args, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag != "--frames" && flag != "--shot" && flag != "--size") {
            why = "unknown argument " + std::string(flag);
            return false;
        }
        if (i + 1 >= argc) {
            why = std::string(flag) + " needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (flag == "--frames" && !parseInt(value, args.frames)) {
            why = "--frames wants a positive count, not " + std::string(value);
            return false;
        }
        if (flag == "--shot") {
            if (value.empty()) {
                why = "--shot wants a file name";
                return false;
            }
            args.shot = value;
        }
        if (flag == "--size") {
            const size_t x = value.find('x');
            if (x == std::string_view::npos || !parseInt(value.substr(0, x), args.width) ||
                !parseInt(value.substr(x + 1), args.height) || args.width > 16384 || args.height > 16384) {
                why = "--size wants WIDTHxHEIGHT in pixels, not " + std::string(value);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string why;
    if (!parse(argc, argv, args, why)) {
        std::fprintf(stderr, "chainfall: %s\nusage: chainfall [--frames N] [--shot PATH.png] [--size WxH]\n", why.c_str());
        return 2;
    }

    engine::Engine engine;
    engine.log().setEcho(true);
    engine.sprites().add("demo.gem", paintGem);
    engine.sprites().add("demo.glow", paintGlow);
    engine.sprites().add("demo.button", paintButton);
    engine.scenes().add("Start", 0, buildStart);

    engine::SdlBackend backend(engine);
    engine::SdlBackend::Options window;
    if (args.width > 0) {
        window.width = args.width;
        window.height = args.height;
    }
    std::string error;
    if (!backend.open(window, &error)) {
        engine.log().error("chainfall: SDL cannot start: " + error);
        return 1;
    }
    engine.scenes().load(0);
    backend.run(args.frames);

    if (!args.shot.empty()) {
        const int w = args.width > 0 ? args.width : engine.screenWidth();
        const int h = args.height > 0 ? args.height : engine.screenHeight();
        const Bitmap shot = engine::renderOffscreen(engine, w, h);
        if (!engine::savePng(shot, args.shot, &error)) {
            engine.log().error("shot: cannot write " + args.shot + ": " + error);
            return 1;
        }
        engine.log().info("shot: " + args.shot + ", " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
    }
    return 0;
}
