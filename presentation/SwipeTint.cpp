/*
 * Copies the colour of the current swipe onto the object's sprite on each enable; without a sprite
 * or a valid palette entry the old colour stays.
 */
#include "presentation/SwipeTint.h"

#include "board/VynSwipeManager.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

void SwipeTint::onEnable() {
    auto* sprite = gameObject().getComponent<engine::SpriteRenderer>();
    const int k = VynSwipeManager::swipeColor;
    if (!sprite || k < 0 || k >= static_cast<int>(palette.size())) return;
    sprite->color = palette[static_cast<size_t>(k)];
    // Set after the copy, which would otherwise bring in the palette entry's own alpha.
    sprite->color.a = alpha;
}
