#include "engine/backend/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SmallFile.h"
#include "engine/Ui.h"

namespace engine {

namespace {

constexpr int maxPaint = 2048;        // larger pictures are painted at this size and stretched
constexpr int maxFontPixels = 512;    // likewise for texts
constexpr int minFontPixels = 4;      // a label squeezed below this is not drawn
constexpr uint64_t keepUnused = 120;  // draws a texture may go unused before it is freed
constexpr uint64_t sweepEvery = 60;
constexpr int maxOffscreen = 16384;

// Shipped with the game: the face cut down to the characters its texts use (scripts/subset-fonts).
const char* const fontFiles[2] = {"ChainfallSans.ttf", "ChainfallSans-Bold.ttf"};

// The pixel size to paint at: exact when small, rounded up in steps of at most 1/`fineness` of the
// size when large, so that a picture growing or shrinking in a tween is not painted anew on every
// frame: painting is the dearest thing a frame can do, so pictures go in steps of an eighth to a
// sixteenth (each shown at most that much smaller than painted); text, which blurs sooner, in finer ones.
int steppedSize(float pixels, int fineness) {
    const int n = std::clamp(static_cast<int>(std::lround(std::min(pixels, float(maxPaint)))), 1, maxPaint);
    int step = 1;
    while (n / step >= fineness) step *= 2;
    return std::min(maxPaint, (n + step - 1) / step * step);
}
int paintSize(float pixels) { return steppedSize(pixels, 16); }
int fontPixels(float pixels) { return std::min(steppedSize(pixels, 96), maxFontPixels); }

uint8_t byte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255));
}

struct Texture {
    SDL_Texture* texture = nullptr;  // null: could not be made (kept so it is not retried every frame)
    int w = 0, h = 0;
    uint64_t used = 0;
};

// Textures by key, freed once they have gone unused for a while. Lookups take a key of views, so a
// hit allocates nothing.
template <class Key>
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() { clear(); }

    template <class K>
    Texture* find(const K& key, uint64_t now) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        it->second.used = now;
        return &it->second;
    }
    Texture& insert(Key key, Texture t) { return map_.insert_or_assign(std::move(key), t).first->second; }
    // Frees the textures not used in the last `keep` draws before `now`.
    void sweep(uint64_t now, uint64_t keep) {
        for (auto it = map_.begin(); it != map_.end();) {
            if (it->second.used + keep < now) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = map_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // How many textures are kept and their pixels' bytes.
    void count(size_t& textures, size_t& bytes) const {
        for (const auto& [key, t] : map_)
            if (t.texture) {
                ++textures;
                bytes += static_cast<size_t>(t.w) * t.h * 4;
            }
    }
    void clear() {
        for (auto& [key, t] : map_)
            if (t.texture) SDL_DestroyTexture(t.texture);
        map_.clear();
    }

private:
    std::map<Key, Texture, std::less<>> map_;
};

struct WorldItem {
    int order;
    float z;
    uint64_t id;
    SpriteRenderer* sprite;  // one of the two is set
    TextRenderer* text;
    const ClipArea* clip;  // the nearest above the object, if any
};

// One textured quad of a frame, with everything that decides its pixels.
struct DrawCommand {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
    int flip;
    SDL_Color color;
    SDL_Rect clip;
    bool clipped;
    // Under a turned clip area: the part of the quad inside it, as a polygon (else empty).
    std::vector<SDL_Vertex> shape;
};

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}
bool sameLayout(const Engine::ScreenLayout& a, const Engine::ScreenLayout& b) {
    return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.left == b.left && a.top == b.top &&
           a.width == b.width && a.height == b.height;
}
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && sameColour(a.color, b.color);
}
bool operator==(const DrawCommand& a, const DrawCommand& b) {
    return a.shape.size() == b.shape.size() && std::equal(a.shape.begin(), a.shape.end(), b.shape.begin(), sameVertex) &&
           a.texture == b.texture && a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w &&
           a.dst.h == b.dst.h && a.angle == b.angle && a.flip == b.flip && sameColour(a.color, b.color) &&
           sameClip(a.clipped ? std::optional(a.clip) : std::nullopt, b.clipped ? std::optional(b.clip) : std::nullopt);
}

// The pixels a command can touch (in its viewport): its rectangle turned about its centre, a pixel
// wider for smoothing, and within its clip.
SDL_Rect bounds(const DrawCommand& c) {
    const double turn = c.angle * 3.14159265358979323846 / 180;
    const double cw = std::fabs(std::cos(turn)), sw = std::fabs(std::sin(turn));
    const double hw = (c.dst.w * cw + c.dst.h * sw) / 2 + 2, hh = (c.dst.w * sw + c.dst.h * cw) / 2 + 2;
    const double cx = c.dst.x + c.dst.w / 2.0, cy = c.dst.y + c.dst.h / 2.0;
    const auto x0 = static_cast<int>(std::floor(cx - hw)), y0 = static_cast<int>(std::floor(cy - hh));
    SDL_Rect r{x0, y0, static_cast<int>(std::ceil(cx + hw)) - x0, static_cast<int>(std::ceil(cy + hh)) - y0};
    if (c.clipped) {
        SDL_Rect both{0, 0, 0, 0};
        if (!SDL_IntersectRect(&r, &c.clip, &both)) return SDL_Rect{0, 0, 0, 0};
        r = both;
    }
    return r;
}

// Adds `r` to a few areas to paint, joining it with those it meets; past a handful of areas they
// become one, since each area costs a pass over the commands.
void addArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    constexpr size_t most = 8;
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i)
            if (SDL_HasIntersection(&areas[i], &r)) {
                SDL_UnionRect(&areas[i], &r, &r);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
    }
    areas.push_back(r);
    if (areas.size() > most) {
        SDL_Rect all = areas[0];
        for (const SDL_Rect& a : areas) SDL_UnionRect(&all, &a, &all);
        areas.assign(1, all);
    }
}

std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& clip, const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    SDL_Rect box{x0, y0, static_cast<int>(std::ceil(r.x + r.w)) - x0, static_cast<int>(std::ceil(r.y + r.h)) - y0};
    if (!clip) return box;
    SDL_Rect out;
    if (!SDL_IntersectRect(&*clip, &box, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

bool finiteRect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// The part of a convex polygon inside a convex quadrilateral (either way round), its texture
// coordinates carried along: what a turned clip area leaves of a picture.
std::vector<SDL_Vertex> clipPolygon(std::vector<SDL_Vertex> shape, const std::array<SDL_FPoint, 4>& area) {
    float turning = 0;
    for (size_t e = 0; e < area.size(); ++e) {
        const SDL_FPoint a = area[e], b = area[(e + 1) % area.size()];
        turning += a.x * b.y - b.x * a.y;
    }
    const float inward = turning < 0 ? 1.0f : -1.0f;
    for (size_t e = 0; e < area.size() && !shape.empty(); ++e) {
        const SDL_FPoint a = area[e], b = area[(e + 1) % area.size()];
        // At most 0 inside.
        const auto side = [&](const SDL_FPoint& p) {
            return inward * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
        };
        std::vector<SDL_Vertex> kept;
        for (size_t i = 0; i < shape.size(); ++i) {
            const SDL_Vertex& p = shape[i];
            const SDL_Vertex& q = shape[(i + 1) % shape.size()];
            const float sp = side(p.position), sq = side(q.position);
            if (sp <= 0) kept.push_back(p);
            if ((sp < 0) != (sq < 0) && sp != sq) {
                const float t = sp / (sp - sq);
                SDL_Vertex v = p;
                v.position = {p.position.x + t * (q.position.x - p.position.x), p.position.y + t * (q.position.y - p.position.y)};
                v.tex_coord = {p.tex_coord.x + t * (q.tex_coord.x - p.tex_coord.x),
                               p.tex_coord.y + t * (q.tex_coord.y - p.tex_coord.y)};
                kept.push_back(v);
            }
        }
        shape = std::move(kept);
    }
    return shape;
}

// A button and everything on it darken while it is held down, and turn grey while it cannot be
// used; a disabled look wins over a pressed one further up.
enum class Tint { None, Pressed, Disabled };
Tint buttonTint(const GameObject& o, Tint above) {
    const auto* button = o.getComponent<Button>();
    if (above == Tint::Disabled || !button || !button->enabled()) return above;
    if (!button->interactable) return Tint::Disabled;
    return button->pressedNow() ? Tint::Pressed : above;
}
Color tinted(Color c, Tint tint) {
    if (tint == Tint::Pressed) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    if (tint == Tint::None) return c;
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const auto dull = [grey](float v) { return (v * 0.35f + grey * 0.65f) * 0.7f; };
    return {dull(c.r), dull(c.g), dull(c.b), c.a};
}

}  // namespace

struct Renderer::Impl {
    SDL_Renderer* sdl;
    Engine* engine = nullptr;  // during a draw
    bool ttf = false;
    SDL_Texture* white = nullptr;
    TextureCache<std::tuple<std::string, int, int>> sprites;      // name, width, height
    TextureCache<std::tuple<std::string, int, bool, int, int>> texts;  // text, font pixels, bold, align, wrap width
    // One font a weight, set to the size of the text being rendered: a font open at every size
    // shown (the combo pop-up grows through dozens) kept megabytes of faces and glyphs.
    TTF_Font* fonts[2] = {nullptr, nullptr};                     // regular and bold
    int fontSetTo[2] = {0, 0};                                     // the size each is set to
    void* fontData[2] = {nullptr, nullptr};                       // the font files, regular and bold
    size_t fontBytes[2] = {0, 0};
    bool fontTried[2] = {false, false};
    bool fontWarned = false;
    std::set<std::string, std::less<>> unknownSprites;
    uint64_t generation = ~uint64_t{0};  // of the sprite library the cached pictures came from
    uint64_t frame = 0;
    const Scene* shownScene = nullptr;  // the active scene of the last draw
    std::vector<WorldItem> items;
    std::vector<Canvas*> canvases;
    std::vector<DrawCommand> commands, shown;  // this frame's, and those of the picture on screen
    std::optional<SDL_Rect> collectingClip;    // of the commands being collected
    SDL_Color shownBackground{};
    Engine::ScreenLayout shownLayout;
    bool painted = false;
    SDL_Texture* picture = nullptr;  // the picture on screen, when the renderer can draw into a texture
    int pictureWidth = 0, pictureHeight = 0;
    float screenLimit = 0;  // anything larger on screen than this is bad data and is not drawn
    std::optional<std::array<SDL_FPoint, 4>> turnedClip;  // the corners of a turned clip area in use
    std::vector<DrawnWidget>* drawnWidgets = nullptr;        // where the canvases' widgets are listed, when asked

    void reportWidget(const Component& widget, const SDL_FRect& at, float textScale) {
        if (!drawnWidgets) return;
        std::optional<Rect> clip;
        if (collectingClip)
            clip = Rect{static_cast<float>(collectingClip->x), static_cast<float>(collectingClip->y),
                        static_cast<float>(collectingClip->w), static_cast<float>(collectingClip->h)};
        drawnWidgets->push_back({&widget.gameObject(), &widget, {at.x, at.y, at.w, at.h}, clip, textScale});
    }

    explicit Impl(SDL_Renderer* target) : sdl(target) {
        ttf = TTF_Init() == 0;
        // Not 1 × 1: a clipped, stretched copy of a single pixel keeps no source pixel and draws nothing.
        constexpr int whiteSide = 64;
        white = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, whiteSide, whiteSide);
        if (white) {
            const std::vector<uint32_t> pixels(whiteSide * whiteSide, 0xFFFFFFFF);
            SDL_UpdateTexture(white, nullptr, pixels.data(), whiteSide * 4);
            SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
        }
    }

    ~Impl() {
        sprites.clear();
        texts.clear();
        for (TTF_Font* f : fonts)
            if (f) TTF_CloseFont(f);
        for (void* data : fontData) SDL_free(data);
        if (white) SDL_DestroyTexture(white);
        if (picture) SDL_DestroyTexture(picture);
        if (ttf) TTF_Quit();
    }

    SDL_Texture* upload(const Bitmap& bitmap) {
        SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width,
                                           bitmap.height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, bitmap.pixels.data(), bitmap.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // The named sprite to show at w × h pixels, painted at its detail; null when there is no such sprite.
    const Texture* sprite(const std::string& name, float shownWidth, float shownHeight) {
        if (name.empty()) return nullptr;
        const float detail = engine->sprites().detail(name);
        const int w = paintSize(shownWidth * detail), h = paintSize(shownHeight * detail);
        if (auto* t = sprites.find(std::tuple<std::string_view, int, int>{name, w, h}, frame))
            return t->texture ? t : nullptr;
        Texture made{nullptr, w, h, frame};
        Bitmap bitmap(w, h);
        if (engine->sprites().paint(name, bitmap)) {
            // A painter that resized the bitmap broke the contract; it draws as a plain rectangle.
            if (bitmap.width == w && bitmap.height == h && bitmap.pixels.size() == size_t(w) * h)
                made.texture = upload(bitmap);
        } else if (unknownSprites.insert(name).second) {
            engine->log().warning("render: no sprite named \"" + name + "\"; drawn as a plain rectangle");
        }
        Texture& t = sprites.insert({name, w, h}, made);
        return t.texture ? &t : nullptr;
    }

    TTF_Font* font(int pixels, bool bold) {
        const int weight = bold ? 1 : 0;
        if (!fontTried[weight]) {
            fontTried[weight] = true;
            const std::string file = (shippedFolder("fonts") / fontFiles[weight]).string();
            fontData[weight] = SDL_LoadFile(file.c_str(), &fontBytes[weight]);
            if (fontData[weight])
                fonts[weight] = TTF_OpenFontRW(SDL_RWFromConstMem(fontData[weight], static_cast<int>(fontBytes[weight])), 1, pixels);
            if (fonts[weight]) {
                fontSetTo[weight] = pixels;
            } else if (!fontWarned) {
                fontWarned = true;
                engine->log().warning("render: cannot read the font " + file + " (" + SDL_GetError() +
                                      "); texts in that weight are not drawn");
            }
        }
        TTF_Font* f = fonts[weight];
        if (!f) return nullptr;
        if (fontSetTo[weight] != pixels) {
            if (TTF_SetFontSize(f, pixels) != 0) return nullptr;
            fontSetTo[weight] = pixels;
        }
        return f;
    }

    // The text rendered white at a font size of `pixels`, lines aligned per `align` and broken at
    // `wrap` pixels (0: at newlines only).
    const Texture* text(const std::string& s, int pixels, bool bold, TextAlign align, int wrap) {
        if (!ttf || s.empty()) return nullptr;
        const int a = static_cast<int>(align);
        if (auto* t = texts.find(std::tuple<std::string_view, int, bool, int, int>{s, pixels, bold, a, wrap}, frame))
            return t->texture ? t : nullptr;
        Texture made{nullptr, 0, 0, frame};
        if (TTF_Font* f = font(pixels, bold)) {
            TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                       : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap))) {
                made.texture = SDL_CreateTextureFromSurface(sdl, surface);
                made.w = surface->w;
                made.h = surface->h;
                SDL_FreeSurface(surface);
                if (made.texture) {
                    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
                }
            }
        }
        Texture& t = texts.insert({s, pixels, bold, a, wrap}, made);
        return t.texture && t.w > 0 && t.h > 0 ? &t : nullptr;
    }

    void quad(SDL_Texture* texture, const SDL_FRect& dst, double angle, int flip, Color color) {
        if (!texture) return;
        const SDL_Color tint{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
        std::vector<SDL_Vertex> shape;
        if (turnedClip) {
            shape = clippedShape(dst, angle, flip, tint);
            if (shape.size() < 3) return;  // wholly outside
        }
        commands.push_back({texture, dst, angle, flip, tint, collectingClip.value_or(SDL_Rect{}), collectingClip.has_value(),
                            std::move(shape)});
    }

    // Paints the frame's commands onto the window. With a picture of the window kept as a texture,
    // only the places where this frame differs from the last one painted are painted again, and the
    // picture is then copied to the window; without one (or when everything must be painted) the
    // whole frame is painted.
    void paint(SDL_Color background, const Engine::ScreenLayout& layout, bool whole) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        if (picture && (w != pictureWidth || h != pictureHeight)) {
            SDL_DestroyTexture(picture);
            picture = nullptr;
            whole = true;
        }
        if (!picture && w > 0 && h > 0 && SDL_RenderTargetSupported(sdl)) {
            picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (picture) {
                // Copied pixel for pixel over the whole window: no blending, no filtering.
                SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
            }
            pictureWidth = w;
            pictureHeight = h;
            whole = true;
        }
        if (!picture || SDL_SetRenderTarget(sdl, picture) != 0) {
            paintArea(background, layout, std::nullopt);
            return;
        }
        if (whole) {
            paintArea(background, layout, std::nullopt);
        } else {
            for (const SDL_Rect& area : changedAreas(layout)) paintArea(background, layout, area);
        }
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderSetViewport(sdl, nullptr);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderCopy(sdl, picture, nullptr, nullptr);
    }

    // Paints the backdrop and every command that reaches into `area` (window pixels; the whole
    // window when none) within it.
    void paintArea(SDL_Color background, const Engine::ScreenLayout& layout, const std::optional<SDL_Rect>& area) {
        SDL_RenderSetViewport(sdl, nullptr);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, background.a);
        if (area) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(sdl, &*area);
        } else {
            SDL_RenderClear(sdl);  // the whole window: the bars beside or above the screen keep the backdrop
        }
        const SDL_Rect screen{layout.left, layout.top, layout.width, layout.height};
        SDL_RenderSetViewport(sdl, &screen);  // clip rectangles are relative to it
        std::optional<SDL_Rect> within;
        if (area) within = SDL_Rect{area->x - layout.left, area->y - layout.top, area->w, area->h};
        std::optional<SDL_Rect> current;
        for (const DrawCommand& c : commands) {
            std::optional<SDL_Rect> wanted = c.clipped ? std::optional(c.clip) : within;
            if (c.clipped && within) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&c.clip, &*within, &both)) continue;
                wanted = both;
            }
            if (within) {
                const SDL_Rect reach = bounds(c);
                if (!SDL_HasIntersection(&reach, &*wanted)) continue;
            }
            if (!sameClip(wanted, current)) {
                SDL_RenderSetClipRect(sdl, wanted ? &*wanted : nullptr);
                current = wanted;
            }
            if (!c.shape.empty()) {
                paintShape(c);
                continue;
            }
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(sdl, c.texture, nullptr, &c.dst);
            else
                SDL_RenderCopyExF(sdl, c.texture, nullptr, &c.dst, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderSetViewport(sdl, nullptr);  // reading pixels back sees the whole window
    }

    // Under a turned clip area: the picture's corners, cut to the area's shape.
    std::vector<SDL_Vertex> clippedShape(const SDL_FRect& dst, double angle, int flip, SDL_Color tint) const {
        const float turn = static_cast<float>(angle * 3.14159265358979 / 180);  // clockwise on screen
        const float c = std::cos(turn), sn = std::sin(turn);
        const SDL_FPoint centre{dst.x + dst.w / 2, dst.y + dst.h / 2};
        const float u0 = flip & SDL_FLIP_HORIZONTAL ? 1.0f : 0.0f, v0 = flip & SDL_FLIP_VERTICAL ? 1.0f : 0.0f;
        std::vector<SDL_Vertex> corners;
        for (const auto& [dx, dy, u, v] : {std::tuple{-0.5f, -0.5f, u0, v0}, std::tuple{-0.5f, 0.5f, u0, 1 - v0},
                                           std::tuple{0.5f, 0.5f, 1 - u0, 1 - v0}, std::tuple{0.5f, -0.5f, 1 - u0, v0}}) {
            const float x = dx * dst.w, y = dy * dst.h;
            corners.push_back({{centre.x + x * c - y * sn, centre.y + x * sn + y * c}, tint, {u, v}});
        }
        return clipPolygon(std::move(corners), *turnedClip);
    }

    void paintShape(const DrawCommand& c) {
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        std::vector<int> fan;
        for (int i = 1; i + 1 < static_cast<int>(c.shape.size()); ++i) fan.insert(fan.end(), {0, i, i + 1});
        SDL_RenderGeometry(sdl, c.texture, c.shape.data(), static_cast<int>(c.shape.size()), fan.data(),
                           static_cast<int>(fan.size()));
    }

    // Where this frame's commands and those of the picture differ, in window pixels. A command
    // painted at the same place in both lists paints the same pixels; outside every command that
    // changed, appeared or went, both lists paint each pixel alike. Commands that match from the
    // start and from the end are set aside first, so that one that appears or goes does not make
    // every later one look moved.
    std::vector<SDL_Rect> changedAreas(const Engine::ScreenLayout& layout) const {
        size_t head = 0;
        while (head < commands.size() && head < shown.size() && commands[head] == shown[head]) ++head;
        size_t tail = 0;
        while (tail < commands.size() - head && tail < shown.size() - head &&
               commands[commands.size() - 1 - tail] == shown[shown.size() - 1 - tail])
            ++tail;
        std::vector<SDL_Rect> areas;
        const auto add = [&](const DrawCommand& c) {
            SDL_Rect r = bounds(c);
            r.x += layout.left;
            r.y += layout.top;
            if (r.w > 0 && r.h > 0) addArea(areas, r);
        };
        const size_t now = commands.size() - head - tail, before = shown.size() - head - tail;
        for (size_t i = 0; i < std::max(now, before); ++i) {
            const bool inNow = i < now, inBefore = i < before;
            if (inNow && inBefore && commands[head + i] == shown[head + i]) continue;
            if (inNow) add(commands[head + i]);
            if (inBefore) add(shown[head + i]);
        }
        return areas;
    }

    // Whether a box of w × h pixels centred on `c` (in any rotation) can show on screen.
    bool visible(Vec2 c, float w, float h) const {
        if (!(w > 0.01f && h > 0.01f) || w > screenLimit || h > screenLimit || !std::isfinite(c.x) ||
            !std::isfinite(c.y))
            return false;
        const float r = 0.5f * std::hypot(w, h);
        return c.x + r >= 0 && c.y + r >= 0 && c.x - r <= engine->screenWidth() && c.y - r <= engine->screenHeight();
    }

    static const ClipArea* clipAbove(const GameObject& o) {
        for (const Transform* t = o.transform().parent(); t; t = t->parent())
            if (auto* area = t->gameObject().getComponent<ClipArea>(); area && area->enabled()) return area;
        return nullptr;
    }

    // A clip area through the camera: a screen rectangle for SDL, and, when the area stands turned
    // on screen, its four corners for cutting the pictures drawn under it.
    void useClip(const Camera& camera, const ClipArea* area) {
        turnedClip.reset();
        if (!area) return setClip(std::nullopt);
        const Transform& t = area->transform();
        const Vec3 scale = t.lossyScale(), centre = t.position();
        const float hw = 0.5f * area->size.x * std::fabs(scale.x), hh = 0.5f * area->size.y * std::fabs(scale.y);
        const float turn = t.rotationZ() * 3.14159265f / 180;
        const float c = std::cos(turn), sn = std::sin(turn);
        std::array<SDL_FPoint, 4> corners{};
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        size_t i = 0;
        for (const auto& [dx, dy] : {std::pair{-hw, -hh}, std::pair{-hw, hh}, std::pair{hw, hh}, std::pair{hw, -hh}}) {
            const Vec2 p = camera.worldToScreen({centre.x + dx * c - dy * sn, centre.y + dx * sn + dy * c, centre.z});
            corners[i++] = {p.x, p.y};
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        setClip(intersect(std::nullopt, {x0, y0, x1 - x0, y1 - y0}));
        const float onScreen = std::fmod(std::fabs(camera.transform().rotationZ() - t.rotationZ()), 90.0f);
        if (onScreen > 0.01f && onScreen < 89.99f) turnedClip = corners;
    }

    void collectWorld() {
        items.clear();
        for (Scene* scene : {&engine->persistentScene(), &engine->activeScene()})
            for (auto& o : scene->objects()) {
                if (!o->activeInHierarchy()) continue;
                const ClipArea* clip = nullptr;
                for (auto& c : o->components()) {
                    if (!c->enabled()) continue;
                    const float z = o->transform().position().z;
                    auto* s = dynamic_cast<SpriteRenderer*>(c.get());
                    auto* t = s ? nullptr : dynamic_cast<TextRenderer*>(c.get());
                    if (!s && !t) continue;
                    if (!clip) clip = clipAbove(*o);
                    items.push_back({s ? s->sortingOrder : t->sortingOrder, z, o->id(), s, t, clip});
                }
            }
        // Stable: the components of one object keep their order.
        std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.id < b.id;
        });
    }

    void drawSprite(const Camera& camera, const SpriteRenderer& s) {
        if (!(s.color.a > 0)) return;
        const Transform& t = s.transform();
        const Vec3 scale = t.lossyScale();
        const float ppu = camera.pixelsPerUnit();
        const float sx = s.size.x * scale.x, sy = s.size.y * scale.y;
        const float w = std::fabs(sx) * ppu, h = std::fabs(sy) * ppu;
        const Vec2 c = camera.worldToScreen(t.position());
        if (!visible(c, w, h)) return;
        // World degrees turn counter-clockwise; SDL's turn clockwise on screen.
        const double angle = camera.transform().rotationZ() - t.rotationZ();
        const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
        const Texture* tex = sprite(s.sprite, w, h);
        quad(tex ? tex->texture : white, {c.x - w / 2, c.y - h / 2, w, h}, angle, flip, s.color);
    }

    void drawText(const Camera& camera, const TextRenderer& text) {
        if (!(text.color.a > 0)) return;
        const Transform& t = text.transform();
        const Vec3 scale = t.lossyScale();
        const float px = text.fontSize * std::fabs(scale.y) * camera.pixelsPerUnit();
        if (!(px >= 1) || px > screenLimit || scale.x == 0) return;
        const int size = fontPixels(px);
        const Texture* tex = this->text(text.text, size, text.bold, TextAlign::Center, 0);
        if (!tex) return;
        const float k = px / size;
        const float w = tex->w * k * std::fabs(scale.x / scale.y), h = tex->h * k;
        const Vec2 c = camera.worldToScreen(t.position());
        if (!visible(c, w, h)) return;
        const double angle = camera.transform().rotationZ() - t.rotationZ();
        const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
        quad(tex->texture, {c.x - w / 2, c.y - h / 2, w, h}, angle, flip, text.color);
    }

    void drawImage(const Rect& r, const Image& image, Tint tint) {
        if (!(image.color.a > 0) || !(r.w > 0.01f && r.h > 0.01f) || r.w > screenLimit || r.h > screenLimit) return;
        const Texture* tex = sprite(image.sprite, r.w, r.h);
        quad(tex ? tex->texture : white, {r.x, r.y, r.w, r.h}, 0, SDL_FLIP_NONE, tinted(image.color, tint));
        reportWidget(image, {r.x, r.y, r.w, r.h}, 1);
    }

    // Fitted in the rectangle (a smaller font when it would overflow), aligned, centred vertically.
    void drawLabel(const Rect& r, float unitPixels, const Label& label, Tint tint) {
        if (!(label.color.a > 0) || !(r.w >= 1 && r.h >= 1)) return;
        const float px = label.fontSize * unitPixels;
        if (!(px >= 1) || px > screenLimit) return;
        int size = fontPixels(px);
        const int wrap = label.wordWrap ? std::max(1, static_cast<int>(r.w)) : 0;
        const Texture* tex = text(label.text, size, label.bold, label.align, wrap);
        if (!tex) return;
        const float fit = std::min(r.w / tex->w, r.h / tex->h);
        if (fit < 1) {
            const int smaller = static_cast<int>(std::floor(size * fit));
            if (smaller < minFontPixels) {
                reportWidget(label, {r.x, r.y, r.w, r.h}, 0);  // too small to read: not drawn
                return;
            }
            if (const Texture* small = text(label.text, smaller, label.bold, label.align, wrap)) {
                tex = small;
                size = smaller;
            }
        }
        const float k = std::min({px / size, r.w / tex->w, r.h / tex->h});
        const float w = tex->w * k, h = tex->h * k;
        const float x = label.align == TextAlign::Left    ? r.x
                        : label.align == TextAlign::Right ? r.x + r.w - w
                                                          : r.x + (r.w - w) / 2;
        const SDL_FRect at{x, r.y + (r.h - h) / 2, w, h};
        quad(tex->texture, at, 0, SDL_FLIP_NONE, tinted(label.color, tint));
        reportWidget(label, at, size * k / px);
    }

    // Canvases in the order the pointer sees them: scene by scene, depth first.
    void collectCanvases(GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* canvas = o.getComponent<Canvas>()) canvases.push_back(canvas);
        for (auto* child : o.transform().children()) collectCanvases(child->gameObject());
    }

    void setClip(const std::optional<SDL_Rect>& area) { collectingClip = area; }

    void drawUiTree(GameObject& o, const std::optional<SDL_Rect>& clip, bool root, Tint above = Tint::None) {
        if (!o.activeInHierarchy()) return;
        if (!root && o.getComponent<Canvas>()) return;  // a nested canvas draws in its own turn
        auto* rt = o.getComponent<RectTransform>();
        const Rect r = rt ? rt->screenRect() : Rect{};
        if (rt && !finiteRect(r)) return;
        const Tint tint = buttonTint(o, above);
        if (rt)
            for (auto& c : o.components()) {
                if (!c->enabled()) continue;
                if (auto* image = dynamic_cast<Image*>(c.get()))
                    drawImage(r, *image, tint);
                else if (auto* label = dynamic_cast<Label*>(c.get()))
                    drawLabel(r, rt->pixelsPerUnit().y, *label, tint);
            }
        // A scroll view's content shows through its viewport only.
        auto* scroll = o.getComponent<ScrollView>();
        const bool clips = rt && scroll && scroll->enabled();
        const std::optional<SDL_Rect> inner = clips ? intersect(clip, r) : clip;
        if (clips) {
            if (inner->w <= 0 || inner->h <= 0) return;
            setClip(inner);
        }
        for (auto* child : o.transform().children()) drawUiTree(child->gameObject(), inner, false, tint);
        if (clips) setClip(clip);
    }

    void drawUi() {
        canvases.clear();
        for (Scene* scene : {&engine->persistentScene(), &engine->activeScene()})
            for (auto& o : scene->objects())
                if (!o->transform().parent()) collectCanvases(*o);
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        for (Canvas* canvas : canvases)
            if (canvas->enabled()) drawUiTree(canvas->gameObject(), std::nullopt, true);
    }

    void sweep(uint64_t keep) {
        sprites.sweep(frame, keep);
        texts.sweep(frame, keep);
    }

    bool draw(Engine& e, bool force) {
        engine = &e;
        ++frame;
        if (e.sprites().generation() != generation) {
            sprites.clear();  // textures may come back at the addresses of the old ones
            generation = e.sprites().generation();
            force = true;
        }
        screenLimit = 8.0f * std::max(e.screenWidth(), e.screenHeight());
        commands.clear();
        collectingClip.reset();
        Camera* camera = e.mainCamera();
        const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
        const SDL_Color background{byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a)};
        if (camera) {
            collectWorld();
            const ClipArea* clipping = nullptr;
            for (const auto& item : items) {
                if (item.clip != clipping) {
                    useClip(*camera, item.clip);
                    clipping = item.clip;
                }
                if (item.sprite)
                    drawSprite(*camera, *item.sprite);
                else
                    drawText(*camera, *item.text);
            }
            useClip(*camera, nullptr);
        }
        drawUi();
        // The same picture as the one on screen is not painted again.
        const Engine::ScreenLayout& layout = e.screenLayout();
        const bool whole = force || !painted || !sameColour(background, shownBackground) || !sameLayout(layout, shownLayout);
        const bool changed = whole || commands != shown;
        if (changed) {
            paint(background, layout, whole);
            painted = true;
            std::swap(commands, shown);
            shownBackground = background;
            shownLayout = layout;
        }
        // A new scene's first picture shows all it needs of what the last one kept; the rest goes at
        // once rather than lingering through the new scene's first draws.
        const bool newScene = &e.activeScene() != shownScene;
        shownScene = &e.activeScene();
        if (newScene || frame % sweepEvery == 0) sweep(newScene ? 0 : keepUnused);
        engine = nullptr;
        return changed;
    }
};

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}
Renderer::~Renderer() = default;

Renderer::Kept Renderer::kept() const {
    Kept k;
    impl_->sprites.count(k.pictures, k.pictureBytes);
    impl_->texts.count(k.texts, k.textBytes);
    for (const TTF_Font* f : impl_->fonts) k.fonts += f != nullptr;
    return k;
}

bool Renderer::draw(Engine& engine, bool force) { return impl_->draw(engine, force); }
void Renderer::reportWidgets(std::vector<DrawnWidget>* drawn) { impl_->drawnWidgets = drawn; }

Bitmap renderOffscreen(Engine& engine, int width, int height, std::vector<DrawnWidget>* drawn) {
    if (width <= 0 || height <= 0 || width > maxOffscreen || height > maxOffscreen) return {};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return {};
    Bitmap out;
    if (SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface)) {
        const Engine::ScreenLayout old = engine.screenLayout();
        if (width != old.windowWidth || height != old.windowHeight) engine.setWindowSize(width, height);
        {
            Renderer renderer(sdl);
            renderer.reportWidgets(drawn);
            renderer.draw(engine, true);
            out = Bitmap(width, height);
            if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), width * 4) != 0)
                out = Bitmap();
        }
        engine.setScreenLayout(old);
        SDL_DestroyRenderer(sdl);
    }
    SDL_FreeSurface(surface);
    return out;
}

bool savePng(const Bitmap& bitmap, const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != size_t(bitmap.width) * bitmap.height)
        return fail("the picture is empty");
    // SDL only reads the pixels, whatever the cast says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.pixels.data()), bitmap.width,
                                                              bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail(SDL_GetError());
    // Encoded in memory and written with every write checked: a file that cannot take the picture
    // (a full disk, /dev/full) is a failure, which SDL's own file writing does not report.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        SDL_FreeSurface(surface);
        return fail(SDL_GetError());
    }
    sink->hidden.unknown.data1 = &png;
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    const int rc = IMG_SavePNG_RW(surface, sink, 1);
    SDL_FreeSurface(surface);
    if (rc != 0) return fail(IMG_GetError());
    if (std::string problem = writeSmallFile(path, png); !problem.empty()) return fail(problem);
    return true;
}

}  // namespace engine
