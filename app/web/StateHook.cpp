#include "app/web/StateHook.h"

#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/web/WebMainLoop.h"
#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/SettingsStore.h"
#include "services/AdmobController.h"
#include "tools/sim/ScriptTargets.h"

namespace webhook {

namespace {

engine::Engine* watched = nullptr;
const engine::SdlBackend* backend = nullptr;
const WebMainLoop* loop = nullptr;

nlohmann::json storeValues(engine::SettingsStore& store) {
    nlohmann::json out = nlohmann::json::object();
    if (const auto* mapped = dynamic_cast<const engine::MappedSettingsStore*>(&store))
        for (const auto& [key, value] : mapped->values()) std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
}

nlohmann::json board(engine::Engine& engine, const VynGameManager& gm) {
    nlohmann::json cells = nlohmann::json::array();
    engine::Camera* camera = engine.mainCamera();
    gm.forEachCell([&](VynBoard& cell) {
        const engine::Vec3 world = tools::pressPoint(cell);
        const engine::Vec2 screen = camera ? camera->worldToScreen(world) : engine::Vec2{world.x, world.y};
        const engine::Engine::ScreenLayout& layout = engine.screenLayout();
        cells.push_back({{"x", cell.x()},
                         {"y", cell.y()},
                         {"colour", cell.piece() ? nlohmann::json(cell.piece()->slotNum) : nlohmann::json(nullptr)},
                         {"canvas", {screen.x + layout.left, screen.y + layout.top}}});
    });
    return {{"width", gm.boardWidth}, {"height", gm.boardHeight}, {"cells", std::move(cells)}};
}

}  // namespace

void watch(engine::Engine& engine, const engine::SdlBackend& sdl, const WebMainLoop& mainLoop) {
    watched = &engine;
    backend = &sdl;
    loop = &mainLoop;
}

}  // namespace webhook

extern "C" EMSCRIPTEN_KEEPALIVE const char* chainfall_state() {
    using nlohmann::json;
    static std::string text;
    engine::Engine* engine = webhook::watched;
    if (!engine) return "null";
    json state;
    state["frames"] = webhook::loop->frames();
    state["painted"] = webhook::loop->painted();
    state["resting"] = webhook::loop->resting();
    const double idle = webhook::backend->idleSeconds();
    state["idle"] = std::isfinite(idle) ? json(idle) : json(nullptr);
    const engine::Engine::ScreenLayout& layout = engine->screenLayout();
    state["canvas"] = {{"width", layout.windowWidth}, {"height", layout.windowHeight}};
    state["screen"] = {{"left", layout.left}, {"top", layout.top}, {"width", layout.width}, {"height", layout.height}};
    engine::Scene& scene = engine->activeScene();
    state["scene"] = {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}};
    state["store"] = webhook::storeValues(engine->settings());
    engine::GameObject* panel = scene.find("GameManagerPanel");
    if (const auto* gm = panel ? panel->getComponent<VynGameManager>() : nullptr) {
        state["gameState"] = static_cast<int>(gm->gameState);
        state["canMove"] = gm->canMove;
        state["settled"] = gm->checkedPossibleMove;
        state["score"] = gm->score;
        state["moves"] = gm->moves;
        state["board"] = webhook::board(*engine, *gm);
    }
    const AdmobController* ads = AdmobController::instance;
    const auto onScreen = ads && ads->network ? ads->network->onScreen() : std::nullopt;
    state["ad"] = onScreen ? json(onScreen->name) : json(nullptr);
    text = state.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* chainfall_button(const char* name) {
    using nlohmann::json;
    static std::string text;
    engine::Engine* engine = webhook::watched;
    if (!engine || !name) return "null";
    engine::Vec2 centre;
    if (const auto why = tools::buttonCentre(*engine, name, centre)) {
        text = json{{"error", *why}}.dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        const engine::Engine::ScreenLayout& layout = engine->screenLayout();
        text = json{{"canvas", {centre.x + static_cast<float>(layout.left), centre.y + static_cast<float>(layout.top)}}}.dump();
    }
    return text.c_str();
}
