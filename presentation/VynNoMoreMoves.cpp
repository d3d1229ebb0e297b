/*
 * Tweens the banner over half a second from its scale at start, leaving depth unchanged.
 */
#include "presentation/VynNoMoreMoves.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

void VynNoMoreMoves::start() {
    const engine::Vec3 s = transform().localScale();
    engine::Tweener& tweens = engine().tweens();
    tweens.setEase(tweens.scale(gameObject(), {2 * s.x, 2 * s.y, s.z}, 0.5), engine::Ease::OutBounce);
}
