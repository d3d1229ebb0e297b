#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Where a rectangle lies in screen pixels with y up from the bottom-left corner (the layout's own
// frame), and the pixels per reference unit that apply inside it.
struct RectLayout {
    Rect rect;
    Vec2 units;
};

// Root of a screen-space user interface. Widgets under it are laid out in reference units: the
// canvas scales them so that `referenceHeight` units span the screen height, or, on a screen
// narrower than `referenceWidth` units at that scale, so that `referenceWidth` units span its width.
class Canvas : public Component {
public:
    float referenceHeight = 960;
    float referenceWidth = 0;  // 0: the height alone sets the scale
    int sortingOrder = 0;  // canvases draw over the world, higher orders last
    float scaleFactor() const;
};

// An anchored rectangle. Anchors and pivot are fractions of the parent rectangle (0, 0 = bottom
// left); `anchoredPosition` moves the pivot from the anchor point, `sizeDelta` adds to the size
// spanned by the anchors. Units are the canvas's reference units, y up. The parent rectangle is the
// parent object's RectTransform, or the whole screen when it has none; the rectangle of a root
// canvas's own object always covers the screen.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    bool raycastTarget = false;  // catches the pointer (images and buttons do)

    // The rectangle on screen, in pixels (y down), including the object's scale.
    Rect screenRect() const;
    // Screen pixels per reference unit inside this rectangle (canvas scale times the scales of this
    // object and its UI parents): what a label's font size or a drag distance converts by.
    Vec2 pixelsPerUnit() const;
    // The nearest canvas on this object or above it; null outside any canvas (units are pixels).
    Canvas* canvas() const;
    // The layout a step at a time, for a caller that keeps its parents' layouts: inside the parent
    // object's rectangle, or, where the parent has none, on the screen.
    RectLayout layoutIn(const RectLayout& parent) const;
    RectLayout topLayout() const;
    // A layout's rectangle in screen pixels, y down.
    Rect onScreen(const RectLayout& layout) const;

    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fill the parent completely.
    void stretch() {
        setAnchors({0, 0}, {1, 1});
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

enum class TextAlign { Left, Center, Right };

class Label : public Component {
public:
    std::string text;
    float fontSize = 32;  // reference units
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Breaks lines at the rectangle's width; otherwise only at newlines.
    bool wordWrap = false;
};

class Image : public Component {
public:
    std::string sprite;  // a name in the sprite library; empty draws a plain rectangle of `color`
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // false: a picture on a button that lets its presses through
    void awake() override;
};

// Calls its tap actions when it is pressed and released over, while interactable.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void awake() override;
    void onPointerClick() override;
    bool pressedNow() const { return pressed_; }
    void onPointerDown() override { pressed_ = interactable; }
    void update() override;

private:
    bool pressed_ = false;
};

class Toggle : public Component {
public:
    bool interactable = true;
    // Shown exactly while the toggle is on (its check mark or knob), and while it is off.
    GameObject* graphic = nullptr;
    GameObject* offGraphic = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged;
    bool isOn() const { return isOn_; }
    // Sets the value; listeners hear of a change unless `notify` is false.
    void setIsOn(bool on, bool notify = true);
    void awake() override;
    void onPointerClick() override;

private:
    bool isOn_ = false;
};

// A viewport (this object's RectTransform) whose content child is dragged by the pointer on the
// enabled axes, then glides on (with `inertia`) and slows down. While `clamped`, content larger
// than the viewport stays covering it and smaller content rests at the start; unclamped, the
// content goes wherever it is dragged, for a view that places it itself (a paging view).
// `normalizedPosition` is 0 at the start of the content (left, top) and 1 at its end (right,
// bottom), per axis.
class ScrollView : public Component {
public:
    bool horizontal = true, vertical = false;
    bool inertia = true;
    bool clamped = true;
    RectTransform* content = nullptr;
    float deceleration = 0.135f;  // velocity kept per second after release
    Vec2 velocity{};              // reference units per second, smoothed over the drag
    std::function<void(Vec2)> onValueChanged;
    std::function<void(bool)> onDragChanged;  // true when a drag begins, false when it ends

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    bool dragging() const { return dragging_; }

    void awake() override;
    void onPointerDown() override;
    void update() override;

private:
    struct Axis {
        float offset;  // pixels the content has moved past the viewport's start edge
        float range;   // pixels it can move (0 when it fits in the viewport)
    };
    Axis axis(int which) const;
    // Moves the content so that its start edge lies `offset` pixels past the viewport's start.
    void setOffset(int which, float offset);
    void clampContent();
    bool dragging_ = false;
    Vec2 lastPointer_{};
};

// Lays its children's rectangles out in rows of `columns` cells from the top left, the whole grid
// centred in its own rectangle; children added later join at the next frame.
class GridLayout : public Component {
public:
    int columns = 4;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    void start() override { arrange(); }
    void update() override { arrange(); }
    void arrange();
};

}  // namespace engine
