/*
 * Builds a JSON picture of the running game and keeps it in a file. The layout's left and top
 * offsets are added to screen positions to give window pixels, for buttons and cells alike.
 * Buttons and press points come from ScriptTargets, and the level's keys are added only when the
 * active scene has a game manager. The file class limits how often it looks, compares the new text
 * with the last one written, and replaces the file only when they differ.
 */
#include "tools/sim/ShownState.h"

#include <cstdio>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tools/sim/ScriptTargets.h"

namespace tools {

namespace {

nlohmann::json board(engine::Engine& engine, const VynGameManager& gm) {
    nlohmann::json cells = nlohmann::json::array();
    engine::Camera* camera = engine.mainCamera();
    const engine::Engine::ScreenLayout& layout = engine.screenLayout();
    gm.forEachCell([&](VynBoard& cell) {
        const engine::Vec3 world = pressPoint(cell);
        // Without a main camera the world x and y are used as they are.
        const engine::Vec2 screen = camera ? camera->worldToScreen(world) : engine::Vec2{world.x, world.y};
        cells.push_back({{"x", cell.x()},
                         {"y", cell.y()},
                         {"colour", cell.piece() ? nlohmann::json(cell.piece()->slotNum) : nlohmann::json(nullptr)},
                         {"canvas", {screen.x + layout.left, screen.y + layout.top}}});
    });
    return {{"width", gm.boardWidth}, {"height", gm.boardHeight}, {"cells", std::move(cells)}};
}

}  // namespace

nlohmann::json shownState(engine::Engine& engine) {
    nlohmann::json state;
    const engine::Engine::ScreenLayout& layout = engine.screenLayout();
    state["canvas"] = {{"width", layout.windowWidth}, {"height", layout.windowHeight}};
    state["screen"] = {{"left", layout.left}, {"top", layout.top}, {"width", layout.width}, {"height", layout.height}};
    engine::Scene& scene = engine.activeScene();
    state["scene"] = {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}};
    nlohmann::json buttons = nlohmann::json::array();
    for (const TappableButton& b : tappableButtons(engine))
        buttons.push_back({{"name", b.name}, {"box", {b.box.x + layout.left, b.box.y + layout.top, b.box.w, b.box.h}}});
    state["buttons"] = std::move(buttons);
    engine::GameObject* panel = scene.find("GameManagerPanel");
    if (const auto* gm = panel ? panel->getComponent<VynGameManager>() : nullptr) {
        state["gameState"] = static_cast<int>(gm->gameState);
        state["canMove"] = gm->canMove;
        state["settled"] = gm->checkedPossibleMove;
        state["score"] = gm->score;
        state["moves"] = gm->moves;
        state["board"] = board(engine, *gm);
    }
    return state;
}

bool ShownStateFile::update(engine::Engine& engine) {
    const auto now = std::chrono::steady_clock::now();
    // A call before the 200 ms are up counts as success, as does one that finds nothing changed:
    // there was nothing to write.
    if (now < next_) return true;
    next_ = now + std::chrono::milliseconds(200);
    nlohmann::json state = shownState(engine);
    if (memory_) state["memory"] = memory_();
    // Invalid UTF-8 in a name is replaced rather than making dump throw.
    std::string text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text == written_) return true;
    // Written beside the real file and then renamed over it, so a reader finds the old text or the
    // new one, not half of one.
    std::filesystem::path fresh = file_;
    fresh += ".new";
    std::FILE* out = std::fopen(fresh.c_str(), "wb");
    bool whole = out && std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fputc('\n', out) != EOF;
    // Closing flushes the buffer, so a failure here, on a full disk say, also means the file is
    // not whole.
    if (out) whole = std::fclose(out) == 0 && whole;
    std::error_code ec;
    if (whole) std::filesystem::rename(fresh, file_, ec);
    if (!whole || ec) {
        std::filesystem::remove(fresh, ec);
        return false;
    }
    // Remembered only after the rename, so a failed write is tried again once the 200 ms are up.
    written_ = std::move(text);
    return true;
}

}  // namespace tools
