#pragma once
#include <cmath>

#include "engine/Math.h"

// A step from `from` straight towards `to` of at most `maxStep`, landing exactly on `to` when closer.
inline engine::Vec2 moveTowards(engine::Vec2 from, engine::Vec2 to, float maxStep) {
    const engine::Vec2 d = to - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance <= maxStep || distance == 0) return to;
    return from + d * (maxStep / distance);
}
