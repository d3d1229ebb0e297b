#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
class Scene;
}  // namespace engine

namespace progression {

// The generated look (content/ArtUi.cpp): white pictures tinted by an image's colour.
namespace look {
// Opaque: a panel over a panel hides what is under it.
inline const engine::Color panelColour{0.36f, 0.32f, 0.78f, 1};
// Deep enough for white captions to stand out (3:1 and more).
inline const engine::Color buttonColour{0.86f, 0.45f, 0.1f, 1};
inline const engine::Color goColour{0.2f, 0.6f, 0.28f, 1};  // play, accept, buy, claim, update
inline const engine::Color white{1, 1, 1, 1};
inline constexpr const char* panelSprite = "ui.panel";
inline constexpr const char* buttonSprite = "ui.button";
inline constexpr const char* tileSprite = "ui.tile";
}  // namespace look

// When a screen's hidden menus are made: with the screen, or the first time each is shown (a play
// that nobody watches seldom opens one, and the bot never does).
enum class MenusMade { WithTheScreen, WhenShown };

// Makes the anchored widgets of a screen, in the canvas's reference units.
struct UiBuilder {
    engine::Scene& scene;

    // Anchored at `anchor` of its parent, which is also its pivot.
    engine::RectTransform* rect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size) const;
    engine::RectTransform* stretched(const std::string& name, engine::GameObject* parent) const;
    // Centred on its parent's centre.
    engine::RectTransform* centred(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                                   engine::Vec2 size) const;
    // As wide as its parent, along its top (edgeY 1) or bottom (edgeY 0).
    engine::RectTransform* edge(const std::string& name, engine::GameObject* parent, float edgeY, float offsetY,
                                float height) const;
    engine::Label* label(engine::GameObject& o, const std::string& text, float fontSize,
                         engine::Color colour = look::white) const;
    engine::Label* labelObject(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, const std::string& text, float fontSize,
                               engine::Color colour = look::white) const;
    // `catchesPresses` false: a picture that lets presses through to what it lies on.
    engine::Image& image(engine::GameObject& o, engine::Color colour, const std::string& sprite = "",
                         bool catchesPresses = true) const;
    // A picture anchored at `anchor` of its parent that lets presses through.
    engine::Image& decoration(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size, const std::string& sprite,
                              engine::Color colour = look::white) const;
    // A picture on a button: it lets the button's presses through.
    engine::GameObject& icon(engine::GameObject& parent, const std::string& name, engine::Vec2 position, float size,
                             const std::string& sprite, engine::Color colour = look::white) const;
    // A pill button with an icon, anchored at `anchor` of its parent.
    engine::Button* iconButton(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, const std::string& sprite) const;
    // Fills the hidden `menu` with what `contents` builds, when `made` says.
    void fill(engine::GameObject& menu, MenusMade made, std::function<void()> contents) const;
};

}  // namespace progression
