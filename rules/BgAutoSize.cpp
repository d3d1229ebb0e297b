/*
 * Scales a sprite to cover the camera's view exactly, each axis on its own. `update` compares the
 * camera size and screen size with those of the last fit and calls `Resize` only on a change.
 */
#include "rules/BgAutoSize.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace {

// The camera of the background's own scene, which is not the active one while it is being made.
engine::Camera* sceneCamera(engine::Component& c) {
    if (engine::GameObject* named = c.scene().find("Camera"))
        if (auto* cam = named->getComponent<engine::Camera>()) return cam;
    return c.engine().mainCamera();
}

}  // namespace

void BgAutoSize::update() {
    const engine::Camera* cam = sceneCamera(*this);
    if (cam && (cam->orthographicSize != fittedSize_ || engine().screenWidth() != fittedWidth_ ||
                engine().screenHeight() != fittedHeight_))
        Resize();
}

void BgAutoSize::Resize() {
    auto* sprite = gameObject().getComponent<engine::SpriteRenderer>();
    engine::Camera* cam = sceneCamera(*this);
    if (!sprite || !cam) return;
    // Recorded before the sprite's size is checked, so an empty sprite stays at scale 1 until the
    // view changes.
    fittedSize_ = cam->orthographicSize;
    fittedWidth_ = engine().screenWidth();
    fittedHeight_ = engine().screenHeight();
    transform().setLocalScale({1, 1, 1});
    const float w = sprite->size.x, h = sprite->size.y;
    if (w <= 0 || h <= 0) return;
    const float o = cam->orthographicSize;
    const float screenW = static_cast<float>(fittedWidth_), screenH = static_cast<float>(fittedHeight_);
    // The view is 2 * o high: with o = 5 on a 1080 by 1920 screen it is 5.625 by 10, so a 5 by 8
    // sprite gets 1.125 and 1.25.
    transform().setLocalScale({(2 * o / screenH * screenW) / w, 2 * o / h, 1});
}
