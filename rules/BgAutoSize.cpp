#include "rules/BgAutoSize.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

engine::Routine BgAutoSize::Resize() {
    // After the level rules have fitted the camera (0.3 s).
    co_await engine::waitSeconds(0.4);
    auto* sprite = gameObject().getComponent<engine::SpriteRenderer>();
    engine::Camera* cam = engine().mainCamera();
    if (!sprite || !cam) co_return;
    transform().localScale = {1, 1, 1};
    const float w = sprite->size.x, h = sprite->size.y;
    if (w <= 0 || h <= 0) co_return;
    const float o = cam->orthographicSize;
    const float screenW = static_cast<float>(engine().screenWidth()), screenH = static_cast<float>(engine().screenHeight());
    transform().localScale.x = (2 * o / screenH * screenW) / w;
    transform().localScale.y = 2 * o / h;
}
