/*
 * Answers a web page's questions about the running game as JSON text. The main program hands over
 * the engine, backend and loop once through watch, and the two exported functions read them on
 * each call. Until then both return the text "null". Each keeps its answer in its own static
 * string, so a returned pointer holds only until the next call of that same function.
 */
#include "app/web/StateHook.h"

#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/web/WebMainLoop.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/SettingsStore.h"
#include "services/AdmobController.h"
#include "tools/sim/ScriptTargets.h"
#include "tools/sim/ShownState.h"

namespace webhook {

namespace {

engine::Engine* watched = nullptr;
const engine::SdlBackend* backend = nullptr;
const WebMainLoop* loop = nullptr;

nlohmann::json storeValues(engine::SettingsStore& store) {
    nlohmann::json out = nlohmann::json::object();
    // A store of another kind yields an empty object, not an error.
    if (const auto* mapped = dynamic_cast<const engine::MappedSettingsStore*>(&store))
        for (const auto& [key, value] : mapped->values()) std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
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
    // watch sets all three pointers together, so testing this one also covers the loop and backend
    // used below.
    if (!engine) return "null";
    json state = tools::shownState(*engine);
    state["frames"] = webhook::loop->frames();
    state["painted"] = webhook::loop->painted();
    state["resting"] = webhook::loop->resting();
    const double idle = webhook::backend->idleSeconds();
    state["idle"] = std::isfinite(idle) ? json(idle) : json(nullptr);
    state["store"] = webhook::storeValues(engine->settings());
    const AdmobController* ads = AdmobController::instance;
    const auto onScreen = ads && ads->network ? ads->network->onScreen() : std::nullopt;
    state["ad"] = onScreen ? json(onScreen->name) : json(nullptr);
    // Invalid UTF-8 is replaced here, where the default handler would throw.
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
        // Shifts the centre by the layout's corner: (100, 40) with left 20 and top 0 gives
        // {"canvas":[120.0,40.0]}.
        text = json{{"canvas", {centre.x + static_cast<float>(layout.left), centre.y + static_cast<float>(layout.top)}}}.dump();
    }
    return text.c_str();
}
