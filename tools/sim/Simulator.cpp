#include "tools/sim/Simulator.h"

#include <cmath>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceTracker.h"
#include "content/KindCatalog.h"
#include "content/LevelScene.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/backend/sdl/Renderer.h"

namespace tools {

namespace {
constexpr int levelBuildIndex = 1;

const char* gravityName(VynGravity gravity) {
    switch (gravity) {
        case VynGravity::UP: return "UP";
        case VynGravity::DOWN: return "DOWN";
        case VynGravity::LEFT: return "LEFT";
        case VynGravity::RIGHT: return "RIGHT";
    }
    return "?";
}

const char* stateName(VynGameState state) {
    switch (state) {
        case VynGameState::GamePending: return "GamePending";
        case VynGameState::GameActive: return "GameActive";
        case VynGameState::GameFinalizing: return "GameFinalizing";
        case VynGameState::GameOver: return "GameOver";
    }
    return "?";
}
}  // namespace

Simulator::Simulator(uint64_t seed) : backend_(engine_) { engine_.random().setSeed(seed); }

std::vector<std::string> Simulator::load(const std::filesystem::path& levelFile) {
    auto loaded = content::registerLevelFile(engine_.scenes(), levelFile, levelFile.stem().string(), levelBuildIndex, content::playAtOnce);
    if (!loaded.ok()) return loaded.problems;
    engine_.scenes().load(levelBuildIndex);
    backend_.step();  // the load takes effect at the end of this frame
    backend_.step();  // the scene starts: play begins
    startTime_ = engine_.clock().time();
    return {};
}

VynGameManager* Simulator::gameManager() const {
    auto* panel = const_cast<engine::Engine&>(engine_).activeScene().find("GameManagerPanel");
    return panel ? panel->getComponent<VynGameManager>() : nullptr;
}

std::optional<std::string> Simulator::cellAt(int x, int y, VynBoard*& cell) const {
    auto* gm = gameManager();
    cell = gm ? gm->iBoard(x, y) : nullptr;
    if (cell) return std::nullopt;
    if (!gm) return "the level has no game manager";
    return "no cell [" + std::to_string(x) + ", " + std::to_string(y) + "] on a " + std::to_string(gm->boardWidth) +
           " x " + std::to_string(gm->boardHeight) + " board";
}

// On the cell's piece, or on its panel when it has none.
engine::Vec3 Simulator::pressPoint(const VynBoard& cell) const {
    if (cell.piece() && cell.piece()->thisPiece) return cell.piece()->thisPiece->transform().position();
    if (cell.panel)
        for (auto* visual : {cell.panel->backPanel, cell.panel->defaultPanel, cell.panel->frontPanel})
            if (visual) return visual->transform().position();
    return cell.position;
}

std::optional<std::string> Simulator::execute(const SimCommand& cmd, std::ostream& out) {
    using Kind = SimCommand::Kind;
    std::vector<VynBoard*> cells;
    for (size_t i = 0; i + 1 < cmd.cells.size(); i += 2) {
        VynBoard* cell = nullptr;
        if (auto problem = cellAt(cmd.cells[i], cmd.cells[i + 1], cell)) return problem;
        cells.push_back(cell);
    }
    switch (cmd.kind) {
        case Kind::Wait: backend_.advance(cmd.seconds); break;
        case Kind::Press: backend_.press(pressPoint(*cells[0])); break;
        case Kind::Enter: backend_.slide(pressPoint(*cells[0])); break;
        case Kind::Release: backend_.release(); break;
        case Kind::Tap: backend_.tap(pressPoint(*cells[0])); break;
        case Kind::Swipe:
            backend_.press(pressPoint(*cells[0]));
            for (size_t i = 1; i < cells.size(); ++i) backend_.slide(pressPoint(*cells[i]));
            backend_.release();
            break;
        case Kind::Dump: out << dump().dump() << '\n'; break;
        case Kind::Shot: {
            std::string error;
            const auto bitmap = engine::renderOffscreen(engine_, engine_.screenWidth(), engine_.screenHeight());
            if (!engine::savePng(bitmap, cmd.path, &error)) return "cannot write " + cmd.path + ": " + error;
            break;
        }
    }
    return std::nullopt;
}

int Simulator::run(const SimScript& script, std::ostream& out, std::ostream& err) {
    for (const auto& cmd : script.commands) {
        if (auto problem = execute(cmd, out)) {
            err << "line " << cmd.line << ": " << *problem << '\n';
            return 2;
        }
    }
    return 0;
}

nlohmann::json Simulator::dump() {
    using nlohmann::json;
    json state;
    state["t"] = std::round((engine_.clock().time() - startTime_) * 1e6) / 1e6;  // no float noise in reports
    auto* gm = gameManager();
    if (gm) {
        state["gameState"] = stateName(gm->gameState);
        state["canMove"] = gm->canMove;
        state["score"] = gm->score;
        state["moves"] = gm->moves;
        state["currentCombo"] = gm->currentCombo;
        state["maxCombo"] = gm->maxCombo;
        state["matchCount"] = gm->matchCount;
        json cells = json::array();
        gm->forEachCell([&](VynBoard& cell) {
            json c;
            c["x"] = cell.arrayRef[0];
            c["y"] = cell.arrayRef[1];
            c["panel"] = cell.panel && cell.panel->pnd ? json(content::panelClassName(*cell.panel->pnd)) : json(nullptr);
            c["durability"] = cell.panel ? cell.panel->durability : -1;
            c["piece"] = cell.pd() ? json(content::pieceClassName(*cell.pd())) : json(nullptr);
            c["colour"] = cell.piece() ? json(cell.piece()->slotNum) : json(nullptr);
            c["marked"] = cell.piece() && cell.piece()->markedForDestroy;
            c["justCreated"] = cell.justCreated();
            c["falling"] = cell.isFalling;
            c["delayed"] = cell.isBeingDelayed;
            cells.push_back(std::move(c));
        });
        // The hinted chain, once its pulse shows.
        json hint = json::array();
        for (const auto& handle : gm->suggestedPieces)
            if (auto visual = handle.lock(); visual && engine_.tweens().isTweening(*visual))
                if (auto* tracker = visual->getComponent<VynPieceTracker>()) hint.push_back({tracker->x(), tracker->y()});
        state["hint"] = std::move(hint);
        state["board"] = {{"width", gm->boardWidth}, {"height", gm->boardHeight}, {"cells", std::move(cells)}};
        state["currentGravity"] = gravityName(gm->currentGravity);
        if (const VynWinningConditions* wc = gm->wc) {
            state["isGameOver"] = wc->isGameOver;
            state["collectedAll"] = wc->collectedAll;
            state["timeKeeper"] = wc->timeKeeper;
            state["allowedMoves"] = wc->allowedMoves;
            state["shadesLeft"] = wc->shadesLeft;
            state["rockLeft"] = wc->rockLeft;
            state["iceLeft"] = wc->iceLeft;
            state["lockLeft"] = wc->lockLeft;
            state["blockLeft"] = wc->blockLeft;
            state["numBoom"] = wc->numBoom;
            state["numTreasure"] = wc->numTreasure;
            state["totalProcessing"] = wc->totalProcessing;
        }
        // Which end the level reached: "CompleteMenu" with its stars, or "GameOverMenu"; null before.
        const UIManager* ui = gm->ui;
        const bool ended = ui && ui->menuOpened != UIManager::Menu::None;
        const bool won = ended && ui->menuOpened == UIManager::Menu::CompleteMenu;
        state["menu"] = !ended ? json(nullptr) : json(won ? "CompleteMenu" : "GameOverMenu");
        state["stars"] = won ? json(ui->stars) : json(nullptr);
    }
    if (const engine::Camera* camera = engine_.mainCamera())
        state["camera"] = {{"roll", camera->roll()}, {"orthographicSize", camera->orthographicSize}};

    json log = json::array();
    const auto& entries = engine_.log().entries();
    for (; logSeen_ < entries.size(); ++logSeen_) log.push_back(entries[logSeen_].text);
    state["log"] = std::move(log);

    // Sounds by the audio player's field names: clips are matched to the field that holds them.
    json sounds = json::array();
    const auto& played = engine_.audio().played();
    auto* audioObject = engine_.activeScene().find("AudioManager");
    auto* player = audioObject ? audioObject->getComponent<VynAudioPlayer>() : nullptr;
    for (; soundsSeen_ < played.size(); ++soundsSeen_) {
        std::string name = played[soundsSeen_].clip;
        if (player)
            for (const auto& [field, member] : VynAudioPlayer::effects())
                if (auto& clip = (player->*member).audioClip; clip && clip->name == name) name = std::string(field);
        sounds.push_back(std::move(name));
    }
    state["sounds"] = std::move(sounds);

    json effects = json::array();
    auto* panel = engine_.activeScene().find("GameManagerPanel");
    if (auto* anims = panel ? panel->getComponent<VynDefaultAnimations>() : nullptr) {
        for (const auto& shown : anims->shown()) effects.push_back(VynDefaultAnimations::typeName(shown.type));
        anims->clearShown();
    }
    state["effects"] = std::move(effects);
    return state;
}

}  // namespace tools
