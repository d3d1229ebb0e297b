/*
 * Creates the rectangles of a screen in the scene and puts labels, pictures and buttons on them.
 * Except for `stretched`, the placing helpers go through `rect`, which sets anchors, pivot,
 * position and size together. Pictures end in `image`, which settles whether they catch presses.
 * `fill` stands apart: it decides when a menu's contents are built.
 */
#include "progression/UiBuilder.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/SceneComponents.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace progression {

RectTransform* UiBuilder::rect(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                               Vec2 size) const {
    GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    // One point serves as anchors and pivot, so `position` runs from a point of the parent to the
    // same point of the widget: anchor {1, 1} with position {-10, -10} puts the top right corner
    // 10 units inside the parent's.
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

RectTransform* UiBuilder::stretched(const std::string& name, GameObject* parent) const {
    GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->addComponent<RectTransform>();
    rt->stretch();
    return rt;
}

RectTransform* UiBuilder::centred(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) const {
    return rect(name, parent, {0.5f, 0.5f}, position, size);
}

RectTransform* UiBuilder::edge(const std::string& name, GameObject* parent, float edgeY, float offsetY,
                               float height) const {
    RectTransform* rt = rect(name, parent, {0.5f, edgeY}, {0, offsetY}, {0, height});
    // Widens the anchors only after `rect` has put the pivot in the middle of the edge. A size of
    // 0 across now means exactly the parent's width, while both anchors share one y, so `height`
    // stays the real height.
    rt->setAnchors({0, edgeY}, {1, edgeY});
    return rt;
}

engine::Label* UiBuilder::label(GameObject& o, const std::string& text, float fontSize, engine::Color colour) const {
    auto* l = o.addComponent<engine::Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = colour;
    l->bold = true;
    return l;
}

engine::Label* UiBuilder::labelObject(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                                      Vec2 size, const std::string& text, float fontSize, engine::Color colour) const {
    return label(rect(name, parent, anchor, position, size)->gameObject(), text, fontSize, colour);
}

engine::Image& UiBuilder::image(GameObject& o, engine::Color colour, const std::string& sprite,
                                bool catchesPresses) const {
    auto* i = o.addComponent<engine::Image>();
    i->color = colour;
    i->sprite = sprite;
    i->raycastTarget = catchesPresses;
    return *i;
}

engine::Image& UiBuilder::decoration(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position,
                                     Vec2 size, const std::string& sprite, engine::Color colour) const {
    return image(rect(name, &parent, anchor, position, size)->gameObject(), colour, sprite, false);
}

GameObject& UiBuilder::icon(GameObject& parent, const std::string& name, Vec2 position, float size,
                            const std::string& sprite, engine::Color colour) const {
    return decoration(name, parent, {0.5f, 0.5f}, position, {size, size}, sprite, colour).gameObject();
}

engine::Button* UiBuilder::iconButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                                      Vec2 size, const std::string& sprite) const {
    GameObject& face = rect(name, parent, anchor, position, size)->gameObject();
    image(face, look::buttonColour, look::buttonSprite);
    // The icon lets presses through to the face, which catches them by default. A button 100 high
    // gets an icon of 58.
    icon(face, "Icon", {0, 4}, size.y * 0.58f, sprite);
    return face.addComponent<engine::Button>();
}

// When building is deferred, `contents` outlives this call: what it captures must still be valid
// at the first showing, and pointers it sets stay unset until then.
void UiBuilder::fill(GameObject& menu, MenusMade made, std::function<void()> contents) const {
    if (made == MenusMade::WithTheScreen)
        contents();
    else
        menu.addComponent<BuildWhenShown>()->build = std::move(contents);
}

}  // namespace progression
