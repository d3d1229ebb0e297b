#include "board/VynLifespan.h"

#include "board/VynUtils.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "engine/Scene.h"

void VynLifespan::onEnable() {
    // Decided when the time is up: a copy wakes before its pool has recorded it.
    invoke("lifespan", lifetime, [this] {
        engine::GameObject& obj = gameObject();
        engine::Pool& pool = scene().pools().get(VynUtils::particlePoolName);
        if (VynUtils::isPooling() && pool.isSpawned(obj))
            pool.despawn(obj);
        else
            scene().destroy(&obj);
    });
}
