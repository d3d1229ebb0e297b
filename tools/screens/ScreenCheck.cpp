#include "tools/screens/ScreenCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Ui.h"

namespace tools {

namespace {

using engine::Bitmap;
using engine::DrawnWidget;
using engine::GameObject;
using engine::Rect;

// The ad network's strip along the foot of the screen: nothing may hide under it.
constexpr const char* bannerStrip = "Ad Banner";
// Texts drawn smaller than this share of their size to fit have outgrown their box.
constexpr float shrinkAllowed = 0.9f;
constexpr float labelContrast = 3, bodyContrast = 4.5;

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool inside(const Rect& inner, const Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

bool isUnder(const GameObject& o, const GameObject& ancestor) {
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}
bool related(const GameObject& a, const GameObject& b) { return &a == &b || isUnder(a, b) || isUnder(b, a); }

// "Parent/Name": names repeat ("Caption", "Icon"), their parents tell them apart.
std::string nameOf(const GameObject& o) {
    const engine::Transform* parent = o.transform().parent();
    return parent ? parent->gameObject().name() + "/" + o.name() : o.name();
}

// A word run into a number, as product codes are ("coins200"); none when the text has none.
std::optional<std::string> productId(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t j = i;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
        size_t k = j;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
        if (j > i + 1 && k > j) return text.substr(i, k - i);
        i = std::max(k, i + 1);
    }
    return std::nullopt;
}

// The letters of a text without its numbers: "Shovel" and "Bomb" differ, "200" and "420" do not.
std::string wordsOf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

std::string quoted(const engine::Label& label) {
    std::string text = label.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "\"" + text + "\" (" + nameOf(label.gameObject()) + ")";
}

double channel(uint32_t pixel, int shift) { return static_cast<double>((pixel >> shift) & 0xFF); }
double luminance(uint32_t pixel) {
    const auto linear = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(channel(pixel, 16)) + 0.7152 * linear(channel(pixel, 8)) + 0.0722 * linear(channel(pixel, 0));
}
int difference(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}
bool near(uint32_t a, uint32_t b) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 18) return false;
    return true;
}
uint32_t mean(const std::vector<uint32_t>& pixels) {
    double r = 0, g = 0, b = 0;
    for (uint32_t p : pixels) r += channel(p, 16), g += channel(p, 8), b += channel(p, 0);
    const double n = static_cast<double>(std::max<size_t>(1, pixels.size()));
    const auto byte = [n](double v) { return static_cast<uint32_t>(std::lround(v / n)) & 0xFF; };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// One widget of the frame as the checks see it.
struct Seen {
    const DrawnWidget* drawn = nullptr;
    const GameObject* object = nullptr;
    Rect rect;                   // where it lies whole
    std::optional<Rect> shown;   // the part of it on screen, past its viewport's cut
    size_t order = 0;            // when it was drawn
};

class Reader {
public:
    Reader(engine::Engine& engine, const ScreenPicture& shot) : engine_(engine), shot_(shot) {
        screen_ = Rect{0, 0, static_cast<float>(shot.layout.width), static_cast<float>(shot.layout.height)};
        for (size_t i = 0; i < shot.drawn.size(); ++i) {
            const DrawnWidget& d = shot.drawn[i];
            Seen seen{&d, d.object, d.rect, intersect(d.rect, d.clip ? *d.clip : screen_), i};
            if (seen.shown) seen.shown = intersect(*seen.shown, screen_);
            if (dynamic_cast<const engine::Label*>(d.widget))
                texts_.push_back(seen);
            else if (const auto* image = dynamic_cast<const engine::Image*>(d.widget)) {
                images_.push_back(seen);
                if (image->color.a >= 0.3f && d.object->name() != bannerStrip) covers_.push_back(seen);
            }
        }
        collectPressables();
    }

    std::vector<ScreenFault> faults() {
        checkTexts();
        checkOverlaps();
        checkPressables();
        checkContrast();
        checkIcons();
        checkFaces();
        checkPanels();
        checkSharedPictures();
        checkColours();
        return std::move(faults_);
    }

private:
    // Hidden on purpose: wholly under a later picture which is not its own (a dialog's shade, a
    // panel over a panel, a lock over a card). The most opaque such picture, or null.
    const Seen* coverOf(const Seen& s) const {
        const Seen* found = nullptr;
        for (const Seen& cover : covers_)
            if (cover.order > s.order && !related(*cover.object, *s.object) && inside(*s.shown, cover.rect, 0.5f) &&
                (!found || alphaOf(cover) > alphaOf(*found)))
                found = &cover;
        return found;
    }
    bool hidden(const Seen& s) const { return !s.shown || coverOf(s); }
    static float alphaOf(const Seen& s) { return static_cast<const engine::Image*>(s.drawn->widget)->color.a; }

    void collectPressables() {
        auto visit = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            const auto* button = o.getComponent<engine::Button>();
            const auto* toggle = o.getComponent<engine::Toggle>();
            if (!(button && button->enabled() && button->interactable) && !(toggle && toggle->enabled() && toggle->interactable)) return;
            // Drawn as its own picture, or as the first thing drawn on it.
            const Seen* face = nullptr;
            for (const Seen& s : images_)
                if (s.object == &o) face = &s;
            if (!face)
                for (const Seen& s : images_)
                    if (isUnder(*s.object, o) && (!face || s.order < face->order)) face = &s;
            const auto* rt = o.getComponent<engine::RectTransform>();
            if (!face || !rt) return;
            Seen seen = *face;
            seen.object = &o;
            seen.rect = rt->screenRect();
            seen.shown = intersect(seen.rect, face->drawn->clip ? *face->drawn->clip : screen_);
            if (!hidden(seen)) pressables_.push_back(seen);
        };
        for (engine::Scene* scene : {&engine_.persistentScene(), &engine_.activeScene()})
            for (const auto& o : scene->objects()) visit(*o);
    }

    void fault(const char* rule, std::string what) { faults_.push_back({rule, std::move(what)}); }

    // The first picture under it that it starts on but runs past: its button, card or panel. A
    // caption set wholly beside its button is not on it.
    const Seen* boxCutting(const Seen& s) const {
        for (const Seen& box : images_)
            if (box.order < s.order && isUnder(*s.object, *box.object) && intersect(s.rect, box.rect) &&
                (!inside(s.rect, box.rect) || !cornersPainted(s.rect, box)))
                return &box;
        return nullptr;
    }

    // Whether the corners of `r`, rounded a little, lie on what the box's picture paints (its
    // rounded corners and soft edge are not the box).
    bool cornersPainted(const Rect& r, const Seen& box) const {
        const float in = 0.03f * std::min(r.w, r.h);
        for (const auto& [x, y] : {std::pair{r.x + in, r.y + in}, {r.x + r.w - in, r.y + in}, {r.x + in, r.y + r.h - in}, {r.x + r.w - in, r.y + r.h - in}})
            if (paintedAlpha(box, {x, y}) < 128) return false;
        return true;
    }

    // How opaque the box's own picture is at a point of the screen, 0 to 255 (a picture without a
    // sprite is its whole rectangle).
    int paintedAlpha(const Seen& box, engine::Vec2 at) const {
        const auto* image = static_cast<const engine::Image*>(box.drawn->widget);
        const int w = static_cast<int>(std::lround(box.rect.w)), h = static_cast<int>(std::lround(box.rect.h));
        if (image->sprite.empty() || w < 4 || h < 4 || w > 4096 || h > 4096) return 255;
        const auto key = std::make_tuple(image->sprite, w, h);
        auto found = painted_.find(key);
        if (found == painted_.end()) {
            Bitmap picture(w, h);
            if (!engine_.sprites().paint(image->sprite, picture)) return 255;
            found = painted_.emplace(key, std::move(picture)).first;
        }
        const int px = std::clamp(static_cast<int>(at.x - box.rect.x), 0, w - 1), py = std::clamp(static_cast<int>(at.y - box.rect.y), 0, h - 1);
        return static_cast<int>(found->second.at(px, py) >> 24);
    }

    void checkTexts() {
        for (const Seen& s : texts_) {
            if (hidden(s)) continue;
            const auto& label = *static_cast<const engine::Label*>(s.drawn->widget);
            if (s.drawn->textScale <= 0) {
                fault(rule::textFits, quoted(label) + " is too large for its box to be drawn at all");
                continue;
            }
            if (s.drawn->textScale < shrinkAllowed)
                fault(rule::textFits, quoted(label) + " is drawn at " + percent(s.drawn->textScale) + " of its size to fit its box");
            if (!inside(s.rect, screen_)) fault(rule::textFits, quoted(label) + " runs off the screen");
            if (const Seen* box = boxCutting(s)) fault(rule::textFits, quoted(label) + " runs past " + nameOf(*box->object));
            if (const auto id = productId(label.text)) fault(rule::words, quoted(label) + " shows the code " + *id + ", not words");
        }
    }

    // A text's letters fill less than its line: the line's gap above and below is not the text.
    static Rect letters(const Rect& r) { return {r.x, r.y + r.h * 0.1f, r.w, r.h * 0.8f}; }

    void checkOverlaps() {
        struct Item {
            const GameObject* object;
            Rect rect;
            std::string name;
        };
        std::vector<Item> items;
        for (const Seen& s : texts_)
            if (!hidden(s) && s.drawn->textScale > 0)
                items.push_back({s.object, letters(*s.shown), quoted(*static_cast<const engine::Label*>(s.drawn->widget))});
        for (const Seen& s : pressables_) items.push_back({s.object, *s.shown, nameOf(*s.object)});
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (related(*items[i].object, *items[j].object)) continue;
                const auto common = intersect(items[i].rect, items[j].rect);
                if (common && common->w > 2 && common->h > 2) fault(rule::overlap, items[i].name + " and " + items[j].name);
            }
    }

    // Whether a viewport's content reaches past it along the axes it scrolls: then what it cuts can
    // be scrolled into view.
    static bool scrollsInto(const GameObject& o) {
        for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
            const auto* view = t->gameObject().getComponent<engine::ScrollView>();
            const auto* frame = t->gameObject().getComponent<engine::RectTransform>();
            if (!view || !view->content || !frame) continue;
            const Rect outer = frame->screenRect(), content = view->content->screenRect();
            return (view->horizontal && content.w > outer.w + 1) || (view->vertical && content.h > outer.h + 1);
        }
        return false;
    }

    void checkPressables() {
        for (const Seen& s : pressables_) {
            const std::string name = nameOf(*s.object);
            const Rect& shown = *s.shown;
            // Cut by a list's viewport it can be scrolled into; cut anywhere else it is out of reach.
            if (!inside(s.rect, shown) && !scrollsInto(*s.object)) {
                fault(rule::reachable, name + (inside(s.rect, screen_) ? " is cut by its viewport" : " is cut by the edge of the screen"));
                continue;
            }
            if (const Seen* box = boxCutting(s)) {
                fault(rule::reachable, name + " sticks out of " + nameOf(*box->object));
                continue;
            }
            // Taps at its middle and near its corners reach it.
            for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, {0.15f, 0.15f}, {0.85f, 0.15f}, {0.15f, 0.85f}, {0.85f, 0.85f}}) {
                const engine::Vec2 at{shown.x + shown.w * fx, shown.y + shown.h * fy};
                GameObject* hit = engine::Input::hit(engine_, at);
                if (hit && (hit == s.object || isUnder(*hit, *s.object))) continue;
                const bool banner = hit && (hit->name() == bannerStrip || isUnderNamed(*hit, bannerStrip));
                fault(rule::reachable, name + " is under " + (banner ? std::string("the banner strip") : hit ? nameOf(*hit) : "nothing"));
                break;
            }
        }
    }
    static bool isUnderNamed(const GameObject& o, const std::string& name) {
        for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
            if (t->gameObject().name() == name) return true;
        return false;
    }

    // Pixels of the window for a rectangle of the screen, clipped to the picture.
    template <class Visit>
    void forPixels(const Rect& r, const Visit& visit) const {
        const Bitmap& p = shot_.picture;
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x)) + shot_.layout.left);
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y)) + shot_.layout.top);
        const int x1 = std::min(p.width, static_cast<int>(std::ceil(r.x + r.w)) + shot_.layout.left);
        const int y1 = std::min(p.height, static_cast<int>(std::ceil(r.y + r.h)) + shot_.layout.top);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) visit(x, y);
    }

    // Body text: wrapped lines, or a sentence that is no button's caption; the rest are labels.
    static bool isBody(const engine::Label& label) {
        if (label.wordWrap || label.text.find('\n') != std::string::npos) return true;
        for (const engine::Transform* t = label.transform().parent(); t; t = t->parent())
            if (t->gameObject().getComponent<engine::Button>()) return false;
        return std::count(label.text.begin(), label.text.end(), ' ') >= 3;
    }

    // The letters are the pixels the text changes; their colour is that of the strongest of them,
    // what lies behind them is the picture without the texts.
    void checkContrast() {
        const Bitmap &with = shot_.picture, &without = shot_.withoutTexts;
        if (with.pixels.size() != without.pixels.size()) return;
        for (const Seen& s : texts_) {
            const auto& label = *static_cast<const engine::Label*>(s.drawn->widget);
            if (!s.shown || s.drawn->textScale <= 0 || label.text.find_first_not_of(" \n") == std::string::npos) continue;
            if (const Seen* cover = coverOf(s)) {
                // Under a panel meant to hide it, a text that still shows is a ghost.
                if (alphaOf(*cover) < 0.9f) continue;
                size_t showing = 0;
                forPixels(*s.shown, [&](int x, int y) {
                    const engine::Vec2 at{static_cast<float>(x - shot_.layout.left) + 0.5f, static_cast<float>(y - shot_.layout.top) + 0.5f};
                    for (const Seen& t : texts_)
                        if (t.order > s.order && t.shown && t.shown->contains(at)) return;  // a text drawn over it
                    // Beside the panel's body, or on its soft edge: not through it.
                    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-3.0f, 0.0f}, {3.0f, 0.0f}, {0.0f, -3.0f}, {0.0f, 3.0f}})
                        if (paintedAlpha(*cover, {at.x + dx, at.y + dy}) < 250) return;
                    showing += difference(with.at(x, y), without.at(x, y)) > 3;
                });
                if (showing >= 12) fault(rule::contrast, quoted(label) + " shows through " + nameOf(*cover->object));
                continue;
            }
            std::vector<std::pair<int, uint32_t>> letters;
            std::vector<uint32_t> behind;
            forPixels(*s.shown, [&](int x, int y) {
                const int d = difference(with.at(x, y), without.at(x, y));
                if (d > 24) {
                    letters.emplace_back(d, with.at(x, y));
                    behind.push_back(without.at(x, y));
                }
            });
            const float need = isBody(label) ? bodyContrast : labelContrast;
            if (letters.size() < 4) {
                fault(rule::contrast, quoted(label) + " can hardly be seen");
                continue;
            }
            std::sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            std::vector<uint32_t> strongest;
            for (size_t i = 0; i < std::max<size_t>(1, letters.size() / 5); ++i) strongest.push_back(letters[i].second);
            const double ratio = contrastRatio(mean(strongest), mean(behind));
            if (ratio < need) {
                char figure[16];
                std::snprintf(figure, sizeof figure, "%.1f", ratio);
                fault(rule::contrast, quoted(label) + " stands out " + figure + ":1 from what is behind it");
            }
        }
    }

    // A button with nothing on it to say what it does: no picture or text drawn within it.
    void checkFaces() {
        for (const Seen& s : pressables_) {
            bool marked = false;
            for (const std::vector<Seen>* list : {&images_, &texts_})
                for (const Seen& w : *list)
                    marked = marked || (isUnder(*w.object, *s.object) && intersect(w.rect, s.rect));
            if (!marked) fault(rule::placeholder, nameOf(*s.object) + " has nothing on it");
        }
    }

    // A panel of the screen with nothing shown on it.
    void checkPanels() {
        for (const Seen& s : images_) {
            if (hidden(s) || s.object->transform().children().empty() || s.rect.w * s.rect.h > 0.9f * screen_.w * screen_.h) continue;
            if (s.rect.w < 0.5f * screen_.w && s.rect.h < 0.5f * screen_.h) continue;
            bool holds = false;
            for (const std::vector<Seen>* list : {&images_, &texts_})
                for (const Seen& w : *list) holds = holds || isUnder(*w.object, *s.object);
            if (!holds) fault(rule::placeholder, nameOf(*s.object) + " is an empty panel");
        }
    }

    // Different things (their names differ in words) shown with one and the same picture, the "Icon"
    // that stands for each.
    void checkSharedPictures() {
        std::map<std::pair<const engine::Transform*, std::string>, std::set<std::string>> named;  // by the items' parent and the picture
        for (const Seen& s : images_) {
            const engine::Transform* item = s.object->transform().parent();
            const auto* image = static_cast<const engine::Image*>(s.drawn->widget);
            if (hidden(s) || !item || !item->parent() || image->sprite.empty() || s.object->name() != "Icon") continue;
            std::string words;
            for (const Seen& t : texts_)
                if (isUnder(*t.object, item->gameObject())) words += wordsOf(static_cast<const engine::Label*>(t.drawn->widget)->text) + " ";
            named[{item->parent(), image->sprite}].insert(words);
        }
        for (const auto& [key, names] : named)
            if (names.size() >= 3)
                fault(rule::placeholder, std::to_string(names.size()) + " different items of " + key.first->gameObject().name() +
                                             " show the one picture " + key.second);
    }

    // A picture tinted a pure primary: a stand-in colour, not the game's palette.
    void checkColours() {
        for (const Seen& s : images_) {
            if (hidden(s)) continue;
            const engine::Color c = static_cast<const engine::Image*>(s.drawn->widget)->color;
            const int full = (c.r >= 0.99f) + (c.g >= 0.99f) + (c.b >= 0.99f), none = (c.r <= 0.01f) + (c.g <= 0.01f) + (c.b <= 0.01f);
            if (c.a > 0.5f && full == 1 && none == 2) fault(rule::placeholder, nameOf(*s.object) + " is tinted a pure primary colour");
        }
    }

    // A flat square of one colour, standing apart from what is around it, where a picture belongs.
    void checkIcons() {
        const Bitmap& p = shot_.withoutTexts;
        const float largest = 0.3f * std::min(screen_.w, screen_.h);
        for (const Seen& s : images_) {
            const Rect& r = s.rect;
            if (hidden(s) || !inside(r, *s.shown, 0.5f) || r.w < 12 || r.h < 12 || r.w > largest || r.h > largest) continue;
            if (r.w > 1.33f * r.h || r.h > 1.33f * r.w) continue;
            bool captioned = false;
            for (const Seen& t : texts_) captioned = captioned || isUnder(*t.object, *s.object);
            if (captioned) continue;
            const int cx = static_cast<int>(r.x + r.w / 2) + shot_.layout.left, cy = static_cast<int>(r.y + r.h / 2) + shot_.layout.top;
            if (cx < 0 || cy < 0 || cx >= p.width || cy >= p.height) continue;
            const uint32_t colour = p.at(cx, cy);
            size_t same = 0, all = 0;
            // Inside its edge, where a tile's bevel ends: one colour throughout.
            const float edge = 0.12f * std::min(r.w, r.h);
            forPixels({r.x + edge, r.y + edge, r.w - 2 * edge, r.h - 2 * edge}, [&](int x, int y) { ++all, same += near(p.at(x, y), colour); });
            if (all == 0 || same < all * 92 / 100) continue;
            size_t ringSame = 0, ring = 0;
            forPixels({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, [&](int x, int y) {
                const float sx = static_cast<float>(x - shot_.layout.left), sy = static_cast<float>(y - shot_.layout.top);
                if (sx >= r.x - 1 && sx < r.x + r.w + 1 && sy >= r.y - 1 && sy < r.y + r.h + 1) return;
                ++ring, ringSame += near(p.at(x, y), colour);
            });
            if (ring > 0 && ringSame < ring / 2) fault(rule::placeholder, nameOf(*s.object) + " is a flat square of one colour");
        }
    }

    engine::Engine& engine_;
    const ScreenPicture& shot_;
    Rect screen_;
    std::vector<Seen> texts_, images_, covers_, pressables_;
    mutable std::map<std::tuple<std::string, int, int>, Bitmap> painted_;
    std::vector<ScreenFault> faults_;
};

}  // namespace

double contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ScreenPicture photograph(engine::Engine& engine) {
    ScreenPicture shot;
    shot.layout = engine.screenLayout();
    shot.picture = engine::renderOffscreen(engine, shot.layout.windowWidth, shot.layout.windowHeight, &shot.drawn);
    std::vector<engine::Label*> quiet;
    for (engine::Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (const auto& o : scene->objects())
            for (auto& c : o->components())
                if (auto* label = dynamic_cast<engine::Label*>(c.get()); label && label->enabled()) {
                    label->setEnabled(false);
                    quiet.push_back(label);
                }
    shot.withoutTexts = engine::renderOffscreen(engine, shot.layout.windowWidth, shot.layout.windowHeight);
    for (engine::Label* label : quiet) label->setEnabled(true);
    return shot;
}

std::vector<ScreenFault> checkScreen(engine::Engine& engine, const ScreenPicture& shot) { return Reader(engine, shot).faults(); }

}  // namespace tools
