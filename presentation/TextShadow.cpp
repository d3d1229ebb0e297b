/*
 * Mirrors the parent's text into this object's own text on each update, and writes it only when
 * the two differ.
 */
#include "presentation/TextShadow.h"

#include "engine/GameObject.h"
#include "engine/Render.h"

void TextShadow::update() {
    engine::Transform* parent = transform().parent();
    auto* own = gameObject().getComponent<engine::TextRenderer>();
    auto* source = parent ? parent->gameObject().getComponent<engine::TextRenderer>() : nullptr;
    if (own && source && own->text != source->text) own->text = source->text;
}
