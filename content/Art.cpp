/*
 * Builds the generated sprites and templates once per list of panel classes and shares them with
 * engines. registerArt asks generatedArt for the set, which the register functions fill on first
 * use, largely through addSprite and addSpriteTemplate.
 */
#include "content/Art.h"

#include <map>
#include <memory>
#include <mutex>

#include "content/ArtParts.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Sprites.h"
#include "engine/Templates.h"

namespace content::art {

void addSprite(Tables& tables, const std::string& name, engine::Sprites::Painter painter, float detail) {
    // The first registration of a name stays; later ones are ignored.
    if (!tables.sprites.has(name)) tables.sprites.add(name, std::move(painter), detail);
}

void addSpriteTemplate(Tables& tables, const std::string& id, const std::string& sprite, Vec2 size,
                       Color colour) {
    if (tables.templates.has(id)) return;
    // Captures by value, because the template runs long after these arguments are gone.
    tables.templates.add(id, [sprite, size, colour](engine::GameObject& o) {
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->size = size;
        r->color = colour;
    });
}

std::string effectTemplate(std::string_view field) { return "effect." + std::string(field); }

std::string backgroundSprite(int world) { return "bg.world." + std::to_string(world); }

namespace {

struct GeneratedArt {
    std::shared_ptr<engine::Templates> templates = std::make_shared<engine::Templates>();
    std::shared_ptr<engine::Sprites> sprites = std::make_shared<engine::Sprites>();
};

// The art is the same for every engine of the process: it is made once for each list of panel
// classes (in practice one) and only read afterwards, by any thread.
const GeneratedArt& generatedArt(const std::vector<std::string>& panelClasses) {
    static std::mutex guard;
    static std::map<std::vector<std::string>, GeneratedArt> made;
    // Held while the art is being made, so a second thread waits for a complete set instead of
    // seeing a half-filled one.
    const std::lock_guard lock(guard);
    const auto [it, isNew] = made.try_emplace(panelClasses);
    if (isNew) {
        Tables tables{*it->second.templates, *it->second.sprites};
        registerPieces(tables);
        registerPanels(tables, panelClasses);
        registerBoard(tables);
        registerEffects(tables);
        registerUi(tables);
    }
    // Map entries keep their address when others are inserted, so the reference stays valid after
    // the lock is released.
    return it->second;
}

}  // namespace

void registerArt(engine::Engine& engine, const std::vector<std::string>& panelClasses) {
    const GeneratedArt& art = generatedArt(panelClasses);
    // Shared pointers are handed over, so nothing is copied for each engine.
    engine.templates().share(art.templates);
    engine.sprites().share(art.sprites);
}

}  // namespace content::art
