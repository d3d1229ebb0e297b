/*
 * Removes an effect copy once its longest particle burst is over. Each enable starts a timer from
 * the bursts found on the object and below it; when it fires, the copy goes back to its pool or is
 * destroyed.
 */
#include "presentation/VynLifespan.h"

#include <algorithm>

#include "board/VynUtils.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Scene.h"
#include "presentation/ParticleBurst.h"

namespace {

float longestBurst(engine::GameObject& o) {
    float t = 0;
    // A burst of 0.1 s whose particles live 0.5 s counts as 0.6 s.
    for (auto* burst : o.getComponents<ParticleBurst>()) t = std::max(t, burst->totalTime());
    for (auto* child : o.transform().children()) t = std::max(t, longestBurst(child->gameObject()));
    return t;
}

}  // namespace

float VynLifespan::lifetime() const { return longestBurst(gameObject()); }

void VynLifespan::onEnable() {
    // Decided when the time is up: a copy wakes before its pool has recorded it.
    invoke("lifespan", lifetime(), [this] {
        engine::GameObject& obj = gameObject();
        engine::Pool& pool = scene().pools().get(VynUtils::particlePoolName);
        if (VynUtils::isPooling() && pool.isSpawned(obj))
            pool.despawn(obj);
        else
            scene().destroy(&obj);
    });
}
