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

std::optional<std::string> buttonCentre(engine::Engine& engine, const std::string& name, engine::Vec2& centre) {
    engine::GameObject* found = nullptr;
    bool hidden = false;
    for (engine::Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (const auto& o : scene->objects()) {
            if (found || o->name() != name || (!o->getComponent<engine::Button>() && !o->getComponent<engine::Toggle>()))
                continue;
            if (o->activeInHierarchy())
                found = o.get();
            else
                hidden = true;
        }
    if (!found) return hidden ? "button " + name + " is hidden" : "no button " + name;
    const auto* button = found->getComponent<engine::Button>();
    const auto* toggle = found->getComponent<engine::Toggle>();
    if (!(button ? button->interactable : toggle->interactable)) return "button " + name + " is not interactable";
    const engine::Rect r = found->getComponent<engine::RectTransform>()->screenRect();
    centre = {r.x + r.w / 2, r.y + r.h / 2};
    // A player's tap reaches the button only when nothing lies over it.
    engine::GameObject* hit = engine::Input::hit(engine, centre);
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == found) return std::nullopt;
    return "button " + name + " is covered by " + (hit ? hit->name() : std::string("nothing"));
}

}  // namespace tools
