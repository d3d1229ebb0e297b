#include "content/Art.h"

#include "content/ArtParts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Sprites.h"
#include "engine/Templates.h"

namespace content::art {

void addSprite(engine::Engine& engine, const std::string& name, engine::Sprites::Painter painter, float detail) {
    if (!engine.sprites().has(name)) engine.sprites().add(name, std::move(painter), detail);
}

void addSpriteTemplate(engine::Engine& engine, const std::string& id, const std::string& sprite, Vec2 size,
                       Color colour) {
    if (engine.templates().has(id)) return;
    engine.templates().add(id, [sprite, size, colour](engine::GameObject& o) {
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->size = size;
        r->color = colour;
    });
}

std::string effectTemplate(std::string_view field) { return "effect." + std::string(field); }

std::string backgroundSprite(int world) { return "bg.world." + std::to_string(world); }

void registerArt(engine::Engine& engine, const std::vector<std::string>& panelClasses) {
    registerPieces(engine);
    registerPanels(engine, panelClasses);
    registerBoard(engine);
    registerEffects(engine);
    registerUi(engine);
}

}  // namespace content::art
