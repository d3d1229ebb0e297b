/*
 * Works out widget rectangles from their anchors and turns pointer input into button, toggle and
 * scroll actions. A rectangle is found by recursing up to the screen, then applying anchors and
 * scales on the way back down; nothing is cached, so a query sees the fields as they are at that
 * moment. ScrollView measures its content in the resulting screen pixels and writes back
 * anchoredPosition in units, while GridLayout rewrites its children's fields each frame.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

namespace {

// Looks one level up only: below a parent without a RectTransform, a rectangle is laid out on the
// screen even if a grandparent has one.
RectTransform* parentRect(const RectTransform& rt) {
    auto* p = rt.transform().parent();
    return p ? p->gameObject().rectTransform() : nullptr;
}

RectLayout screenLayout(const RectTransform& rt) {
    const Engine& e = rt.engine();
    const Canvas* c = rt.canvas();
    const float f = c ? c->scaleFactor() : 1.0f;
    return {{0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())}, {f, f}};
}

RectLayout layoutOf(const RectTransform& rt);

RectLayout parentLayout(const RectTransform& rt) {
    const RectTransform* parent = parentRect(rt);
    return parent ? layoutOf(*parent) : screenLayout(rt);
}

RectLayout layoutOf(const RectTransform& rt) {
    const RectTransform* parent = parentRect(rt);
    return parent ? rt.layoutIn(layoutOf(*parent)) : rt.topLayout();
}

void makeRaycastTarget(GameObject& object) {
    auto* rt = object.rectTransform();
    if (!rt) rt = object.addComponent<RectTransform>();
    rt->raycastTarget = true;
}

}  // namespace

// On a 720 by 1280 screen a reference height of 960 gives 1.33; a reference width of 640 lowers
// that to 1.125, so that both extents fit.
float Canvas::scaleFactor() const {
    float f = referenceHeight > 0 ? static_cast<float>(engine().screenHeight()) / referenceHeight : 1.0f;
    if (referenceWidth > 0) f = std::min(f, static_cast<float>(engine().screenWidth()) / referenceWidth);
    return f;
}

RectLayout RectTransform::layoutIn(const RectLayout& parent) const {
    const Rect& p = parent.rect;
    const Vec2 u = parent.units;
    const Vec3 s = transform().localScale();
    const float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
    const float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
    // With anchors and pivot at the middle of a parent 1000 pixels wide, 2 pixels per unit,
    // position 10 and size 100, the pivot lands at 520 and the left edge at 420. A local scale of
    // 2 moves the edge to 320 but leaves the pivot.
    const float pivotX = lerp(ax0, ax1, pivot.x) + anchoredPosition.x * u.x;
    const float pivotY = lerp(ay0, ay1, pivot.y) + anchoredPosition.y * u.y;
    float w = (ax1 - ax0 + sizeDelta.x * u.x) * s.x;
    float h = (ay1 - ay0 + sizeDelta.y * u.y) * s.y;
    float x = pivotX - pivot.x * w, y = pivotY - pivot.y * h;
    if (w < 0) x += w, w = -w;  // mirrored by a negative scale or size
    if (h < 0) y += h, h = -h;
    // The units keep the sign that the size has just lost, so offsets inside a mirrored rectangle
    // run the other way.
    return {{x, y, w, h}, {u.x * s.x, u.y * s.y}};
}

RectLayout RectTransform::topLayout() const {
    const RectLayout screen = screenLayout(*this);
    // A root canvas spans the screen whatever its fields say, as the rest of the layout hangs on it.
    return gameObject().getComponent<Canvas>() ? screen : layoutIn(screen);
}

Rect RectTransform::onScreen(const RectLayout& layout) const {
    const Rect& r = layout.rect;
    return {r.x, static_cast<float>(engine().screenHeight()) - (r.y + r.h), r.w, r.h};
}

Rect RectTransform::screenRect() const { return onScreen(layoutOf(*this)); }

Vec2 RectTransform::pixelsPerUnit() const {
    const Vec2 u = layoutOf(*this).units;
    return {std::fabs(u.x), std::fabs(u.y)};
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

// The flag is read once, here. False leaves the rectangle's own flag alone, so a button on the
// same object still catches the pointer.
void Image::awake() {
    if (raycastTarget) makeRaycastTarget(gameObject());
}

void Button::awake() { makeRaycastTarget(gameObject()); }

void Button::onPointerClick() {
    if (!interactable || !isActiveAndEnabled()) return;
    const auto actions = onClick;  // an action may add or clear listeners
    for (const auto& action : actions)
        if (action) action();
}

void Button::update() {
    // Polls for the release, so pressedNow stays true while the pointer is held, even after it
    // slides off the button.
    if (pressed_ && !engine().input().pointerHeld()) pressed_ = false;
}

void Toggle::setIsOn(bool on, bool notify) {
    // The graphics are set before the equality check, so passing the current value still brings
    // them in line, without telling the listeners.
    if (graphic) graphic->setActive(on);
    if (offGraphic) offGraphic->setActive(!on);
    if (isOn_ == on) return;
    isOn_ = on;
    if (!notify) return;
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener) listener(on);
}

void Toggle::awake() { makeRaycastTarget(gameObject()); }

void Toggle::onPointerClick() {
    if (interactable && isActiveAndEnabled()) setIsOn(!isOn_);
}

void ScrollView::awake() { makeRaycastTarget(gameObject()); }

ScrollView::Axis ScrollView::axis(int which) const {
    const auto* view = gameObject().rectTransform();
    if (!view || !content) return {0, 0};
    // Content at -120 and 500 wide, in a viewport at 0 and 300 wide, gives offset 120 and range
    // 200.
    const Rect v = view->screenRect(), c = content->screenRect();
    // Screen y grows downwards, so both axes measure from the start edge (left, top) the same way.
    if (which == 0) return {v.x - c.x, std::max(0.0f, c.w - v.w)};
    return {v.y - c.y, std::max(0.0f, c.h - v.h)};
}

void ScrollView::setOffset(int which, float offset) {
    if (!content) return;
    const float shift = offset - axis(which).offset;  // pixels the content moves towards its end
    // The position is in the parent's units, and a unit of zero is skipped as nothing can be
    // divided by it. Going from offset 120 to 200 at 2 pixels per unit takes 40 off x; y rises
    // instead, as units count upwards.
    const Vec2 u = parentLayout(*content).units;
    if (which == 0 && u.x != 0) content->anchoredPosition.x -= shift / u.x;
    if (which == 1 && u.y != 0) content->anchoredPosition.y += shift / u.y;
}

void ScrollView::clampContent() {
    const bool enabledAxes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!enabledAxes[i]) continue;
        const Axis a = axis(i);
        // Content that fits has range 0 and so returns to the start. Zeroing the velocity on that
        // axis keeps a glide from pushing on against the edge.
        const float clamped = std::clamp(a.offset, 0.0f, a.range);
        if (clamped == a.offset) continue;
        setOffset(i, clamped);
        (i == 0 ? velocity.x : velocity.y) = 0;
    }
}

Vec2 ScrollView::normalizedPosition() const {
    const Axis x = axis(0), y = axis(1);
    return {x.range > 0 ? x.offset / x.range : 0, y.range > 0 ? y.offset / y.range : 0};
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    if (!content) return;
    const Vec2 before = content->anchoredPosition;
    setOffset(0, std::clamp(p.x, 0.0f, 1.0f) * axis(0).range);
    setOffset(1, std::clamp(p.y, 0.0f, 1.0f) * axis(1).range);
    velocity = {};
    if (content->anchoredPosition != before && onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollView::onPointerDown() {
    dragging_ = true;
    lastPointer_ = engine().input().pointerPosition();
    velocity = {};
    if (onDragChanged) onDragChanged(true);
}

void ScrollView::update() {
    const Input& in = engine().input();
    // Unscaled: menus scroll while the game is paused.
    const float dt = static_cast<float>(engine().clock().unscaledDeltaTime());
    if (!content) {
        dragging_ = false;
        return;
    }
    // Compared again after clamping, so drag, glide and clamp together report one change.
    const Vec2 before = content->anchoredPosition;
    const Vec2 mask{horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
    if (dragging_) {
        const Vec2 p = in.pointerPosition();
        const Vec2 u = parentLayout(*content).units;
        const Vec2 move{u.x != 0 ? (p.x - lastPointer_.x) / u.x * mask.x : 0,
                        u.y != 0 ? (lastPointer_.y - p.y) / u.y * mask.y : 0};
        lastPointer_ = p;
        content->anchoredPosition = content->anchoredPosition + move;
        // Smoothed, so that a still frame just before the release does not cancel the glide.
        if (dt > 0) velocity = velocity + (move * (1 / dt) - velocity) * std::min(1.0f, dt * 10);
        if (!in.pointerHeld()) {
            dragging_ = false;
            if (!inertia) velocity = {};
            if (onDragChanged) onDragChanged(false);
        }
    } else if (!inertia) {
        velocity = {};
    } else if (dt > 0 && (velocity.x != 0 || velocity.y != 0)) {
        velocity = {velocity.x * mask.x, velocity.y * mask.y};
        content->anchoredPosition = content->anchoredPosition + velocity * dt;
        // A power of the frame time slows the glide equally at any frame rate: at 0.135, 100 units
        // per second become 13.5 after one second.
        velocity = velocity * std::pow(std::clamp(deceleration, 0.0f, 1.0f), dt);
        // Decay alone only creeps towards zero, and the view would go on requesting frames
        // meanwhile.
        if (std::fabs(velocity.x) + std::fabs(velocity.y) < 1) velocity = {};
    }
    if (clamped) clampContent();
    if (content->anchoredPosition != before && onValueChanged) onValueChanged(normalizedPosition());
    if (dragging_ || velocity.x != 0 || velocity.y != 0) engine().requestFrames();
}

void GridLayout::arrange() {
    // Runs every frame: counts its cells, then places them, without a list or a search per child.
    const int perRow = std::max(1, columns);
    // Inactive children and those without a rectangle take no cell, so the rest close up.
    const auto cellOf = [](const Transform* child) {
        const GameObject& o = child->gameObject();
        return o.activeSelf() ? o.rectTransform() : nullptr;
    };
    int count = 0;
    for (const auto* child : transform().children()) count += cellOf(child) != nullptr;
    // Rounds up: 7 cells in rows of 3 need (7 + 2) / 3 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    const int used = std::min(count, perRow);
    const Vec2 step = cellSize + spacing;
    // The centre of the first cell; the subtracted spacing is the gap after the last one. Three
    // columns of 100 with spacing 10 start at -110, so the cells sit at -110, 0 and 110.
    const Vec2 origin{-(used * step.x - spacing.x) / 2 + cellSize.x / 2, (rows * step.y - spacing.y) / 2 - cellSize.y / 2};
    int i = 0;
    for (const auto* child : transform().children()) {
        RectTransform* cell = cellOf(child);
        if (!cell) continue;
        RectTransform& rt = *cell;
        rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = cellSize;
        rt.anchoredPosition = {origin.x + static_cast<float>(i % perRow) * step.x, origin.y - static_cast<float>(i / perRow) * step.y};
        ++i;
    }
}

}  // namespace engine
