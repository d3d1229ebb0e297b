#pragma once
#include <string>
#include <vector>

#include "content/ArtPaint.h"

namespace engine {
class GameObject;
class Templates;
}  // namespace engine

// The parts of the generated art, each registering its sprites and templates (content/Art.cpp
// calls them in turn).
namespace content::art {

// The tables the parts fill: the generated art, made once and shared by every engine (Art.cpp).
struct Tables {
    engine::Templates& templates;
    engine::Sprites& sprites;
};

void registerPieces(Tables& tables);
void registerPanels(Tables& tables, const std::vector<std::string>& panelClasses);
void registerBoard(Tables& tables);
void registerEffects(Tables& tables);
void registerUi(Tables& tables);

// The silhouette of a colour number: each colour its own shape, filling about ±0.9.
float colourShape(int colour, Vec2 p);

// Shared by the parts: adds the sprite when the tables have none of that name.
void addSprite(Tables& tables, const std::string& name, engine::Sprites::Painter painter, float detail = 1);
// A template of one sprite, `size` world units before scaling, unless one of that id exists.
void addSpriteTemplate(Tables& tables, const std::string& id, const std::string& sprite,
                       Vec2 size = {1, 1}, Color colour = {1, 1, 1, 1});

}  // namespace content::art
