#include "progression/UiBuilder.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace progression {

RectTransform* UiBuilder::rect(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

RectTransform* UiBuilder::stretched(const std::string& name, GameObject* parent) {
    GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->addComponent<RectTransform>();
    rt->stretch();
    return rt;
}

RectTransform* UiBuilder::centred(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    return rect(name, parent, {0.5f, 0.5f}, position, size);
}

RectTransform* UiBuilder::edge(const std::string& name, GameObject* parent, float edgeY, float offsetY, float height) {
    RectTransform* rt = rect(name, parent, {0.5f, edgeY}, {0, offsetY}, {0, height});
    rt->setAnchors({0, edgeY}, {1, edgeY});
    return rt;
}

engine::Label* UiBuilder::label(GameObject& o, const std::string& text, float fontSize) {
    auto* l = o.addComponent<engine::Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->bold = true;
    return l;
}

engine::Label* UiBuilder::labelObject(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                                      Vec2 size, const std::string& text, float fontSize) {
    return label(rect(name, parent, anchor, position, size)->gameObject(), text, fontSize);
}

void UiBuilder::image(GameObject& o, engine::Color colour, const char* sprite) {
    auto* i = o.addComponent<engine::Image>();
    i->color = colour;
    i->sprite = sprite;
}

GameObject& UiBuilder::icon(GameObject& parent, const std::string& name, Vec2 position, float size, const char* sprite,
                            engine::Color colour) {
    GameObject& picture = centred(name, &parent, position, {size, size})->gameObject();
    image(picture, colour, sprite);
    picture.getComponent<engine::Image>()->raycastTarget = false;
    return picture;
}

engine::Button* UiBuilder::iconButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                                      Vec2 size, const char* sprite) {
    GameObject& face = rect(name, parent, anchor, position, size)->gameObject();
    image(face, look::buttonColour, look::buttonSprite);
    icon(face, "Icon", {0, 4}, size.y * 0.58f, sprite);
    return face.addComponent<engine::Button>();
}

}  // namespace progression
