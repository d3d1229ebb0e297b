/*
 * Turns what a script names, a board cell or a button, into the place where a press on it lands,
 * or into a message saying why it cannot be pressed. Cells are found through the active scene's
 * game manager; buttons are looked for in the persistent scene first, then in the active one. A
 * button counts only when a tap at its middle hits it or a descendant of it, which both button
 * functions test with the same helper. The functions that can fail return an empty optional on
 * success and put the result in their reference parameter.
 */
#include "tools/sim/ScriptTargets.h"

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace tools {

std::optional<std::string> cellAt(engine::Engine& engine, int x, int y, VynBoard*& cell) {
    auto* panel = engine.activeScene().find("GameManagerPanel");
    auto* gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
    cell = gm ? gm->iBoard(x, y) : nullptr;
    if (cell) return std::nullopt;
    if (!gm) return "the level has no game manager";
    return "no cell [" + std::to_string(x) + ", " + std::to_string(y) + "] on a " + std::to_string(gm->boardWidth) +
           " x " + std::to_string(gm->boardHeight) + " board";
}

engine::Vec3 pressPoint(const VynBoard& cell) {
    if (cell.piece() && cell.piece()->thisPiece) return cell.piece()->thisPiece->transform().position();
    if (cell.panel)
        for (auto* visual : {cell.panel->backPanel, cell.panel->defaultPanel, cell.panel->frontPanel})
            if (visual) return visual->transform().position();
    return cell.position;
}

namespace {

// A player's tap at `centre` reaches `button` only when nothing lies over it there.
bool tapReaches(engine::Engine& engine, const engine::GameObject& button, engine::Vec2 centre) {
    engine::GameObject* hit = engine::Input::hit(engine, centre);
    // Climbs from the object hit through its parents, so a tap that lands on a button's child,
    // such as its label, still counts as the button's. No hit means no climb, and false.
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &button) return true;
    return false;
}

bool pressable(const engine::GameObject& o) {
    return o.getComponent<engine::Button>() || o.getComponent<engine::Toggle>();
}

// Call it only on an object that pressable accepts: without a Button, the Toggle is read with no
// null check. With both, the Button decides.
bool interactable(const engine::GameObject& o) {
    const auto* button = o.getComponent<engine::Button>();
    return button ? button->interactable : o.getComponent<engine::Toggle>()->interactable;
}

}  // namespace

std::optional<std::string> buttonCentre(engine::Engine& engine, const std::string& name, engine::Vec2& centre) {
    engine::GameObject* found = nullptr;
    bool hidden = false;
    for (engine::Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (const auto& o : scene->objects()) {
            // The first shown match wins; a hidden one is only remembered, so a later shown object
            // of the same name can still be taken.
            if (found || o->name() != name || !pressable(*o)) continue;
            if (o->activeInHierarchy())
                found = o.get();
            else
                hidden = true;
        }
    if (!found) return hidden ? "button " + name + " is hidden" : "no button " + name;
    if (!interactable(*found)) return "button " + name + " is not interactable";
    const engine::Rect r = found->getComponent<engine::RectTransform>()->screenRect();
    centre = {r.x + r.w / 2, r.y + r.h / 2};
    if (tapReaches(engine, *found, centre)) return std::nullopt;
    // Asks again what the tap hits, to name it in the message.
    engine::GameObject* hit = engine::Input::hit(engine, centre);
    return "button " + name + " is covered by " + (hit ? hit->name() : std::string("nothing"));
}

std::vector<TappableButton> tappableButtons(engine::Engine& engine) {
    std::vector<TappableButton> out;
    for (engine::Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (const auto& o : scene->objects()) {
            if (!o->activeInHierarchy() || !pressable(*o) || !interactable(*o)) continue;
            const auto* rect = o->getComponent<engine::RectTransform>();
            if (!rect) continue;
            const engine::Rect r = rect->screenRect();
            if (tapReaches(engine, *o, {r.x + r.w / 2, r.y + r.h / 2})) out.push_back({o->name(), r});
        }
    return out;
}

}  // namespace tools
