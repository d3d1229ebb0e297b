#pragma once
#include <string>
#include <vector>

#include "content/ArtPaint.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The parts of the generated art, each registering its sprites and templates (content/Art.cpp
// calls them in turn).
namespace content::art {

void registerPieces(engine::Engine& engine);
void registerPanels(engine::Engine& engine, const std::vector<std::string>& panelClasses);
void registerBoard(engine::Engine& engine);
void registerEffects(engine::Engine& engine);
void registerUi(engine::Engine& engine);

// The silhouette of a colour number: each colour its own shape, filling about ±0.9.
float colourShape(int colour, Vec2 p);

// Shared by the parts: adds the sprite when the engine has none of that name.
void addSprite(engine::Engine& engine, const std::string& name, engine::Sprites::Painter painter, float detail = 1);
// A template of one sprite, `size` world units before scaling, unless one of that id exists.
void addSpriteTemplate(engine::Engine& engine, const std::string& id, const std::string& sprite,
                       Vec2 size = {1, 1}, Color colour = {1, 1, 1, 1});

}  // namespace content::art
