#pragma once
// A level scene assembled from level-file text, as the game assembles it, driven headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "content/KindCatalog.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Ui.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"

namespace rulestest {

// A square board of `width` × `height`, four colours, plain pieces worth 10, falling refills, with
// `rules` as its rules section and `extra` merged over the whole level.
inline nlohmann::json squareLevel(int width, int height, const nlohmann::json& rules,
                                  const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json level = {
        {"VynGameManager",
         {{"boardWidth", width}, {"boardHeight", height}, {"NumOfActiveType", 4}, {"newPieceMode", "FallByGravity"}}},
        {"pieceTypes",
         {{{"class", "VynNormalPiece"}, {"scorePerPiece", 10}},
          {{"class", "VynHorizontalPiece"}, {"isSpecial", true}, {"scorePerPiece", 10}},
          {{"class", "VynVerticalPiece"}, {"isSpecial", true}, {"scorePerPiece", 10}},
          {{"class", "VynBombPiece"}, {"isSpecial", true}, {"scorePerPiece", 10}},
          {{"class", "VynSpecialFive"}, {"isSpecial", true}, {"scorePerPiece", 10}},
          {{"class", "VynSpecialSix"}, {"isSpecial", true}, {"scorePerPiece", 10}}}},
        {"panelTypes",
         {{{"class", "VynBasicPanel"}, {"hasNoSkin", true}},
          {{"class", "VynShadedPanel"}, {"defaultStrength", 1}},
          {{"class", "VynFrostPanel"}, {"defaultStrength", 1}, {"isInFront", true}},
          {{"class", "VynLockedPanel"}, {"defaultStrength", 1}, {"isInFront", true}},
          {{"class", "VynRockPanel"}, {"defaultStrength", 1}, {"hasStartingPiece", false}},
          {{"class", "VynBlockPanel"}, {"defaultStrength", 1}, {"hasStartingPiece", false}}}},
        {"VynWinningConditions", rules},
    };
    level.merge_patch(extra);
    return level;
}

// A per-cell layout array from rows drawn top row first, one digit per cell ('.' = 0).
inline nlohmann::json cells(const std::vector<std::string>& rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& row : rows)
        for (char c : row) out.push_back(c == '.' ? 0 : c - '0');
    return out;
}

// Panel kind indexes of `squareLevel`.
enum Panel { Basic = 0, Shaded = 1, Frost = 2, Locked = 3, Rock = 4, Block = 5 };

class RulesLevel {
public:
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    VynGameManager* gm = nullptr;
    VynWinningConditions* wc = nullptr;
    UIManager* ui = nullptr;

    explicit RulesLevel(uint64_t seed = 11) { engine.random().setSeed(seed); }

    // Loads the level, starts play and runs `seconds` (by then the screen has arranged its counters
    // and the camera is fitted); false (with the loader's problems reported) when it is refused.
    bool load(const nlohmann::json& level, int buildIndex = 1, double seconds = 0.5,
              content::LevelSceneOptions options = content::playAtOnce) {
        const content::LevelLoad loaded = content::parseLevel(level.dump(), "test.json");
        for (const auto& p : loaded.problems) ADD_FAILURE() << p;
        if (!loaded.ok()) return false;
        content::registerLevelScene(engine.scenes(), "test", buildIndex,
                                    std::make_shared<const content::LevelData>(*loaded.level), options);
        engine.scenes().load(buildIndex);
        backend.step();  // the load takes effect
        backend.step();  // the scene starts: play begins
        backend.advance(seconds);
        engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
        gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
        wc = panel ? panel->getComponent<VynWinningConditions>() : nullptr;
        ui = gm ? gm->ui : nullptr;
        return gm && wc && ui;
    }

    // A sample level of levels/.
    bool loadSample(const std::string& name, double seconds = 0.5) {
        std::ifstream in(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json level = nlohmann::json::parse(text.str(), nullptr, true, true);
        return load(level, 1, seconds);
    }

    VynBoard& cell(int x, int y) { return *gm->iBoard(x, y); }

    engine::Vec3 pressPoint(int x, int y) {
        VynBoard& c = cell(x, y);
        if (c.piece() && c.piece()->thisPiece) return c.piece()->thisPiece->transform().position();
        return c.position;
    }
    void swipe(const std::vector<ArrayRef>& cells) {
        backend.press(pressPoint(cells[0][0], cells[0][1]));
        for (size_t i = 1; i < cells.size(); ++i) backend.slide(pressPoint(cells[i][0], cells[i][1]));
        backend.release();
    }
    // Three cells of the same colour in a row or a column, found on the board: a move that is always accepted.
    // Empty when the board has none.
    std::vector<ArrayRef> aChainOfThree() {
        auto colour = [&](int x, int y) {
            VynBoard& c = cell(x, y);
            return c.isFilled() && !c.pd()->isSpecial && c.isLegalSwipe() ? c.piece()->slotNum : -1;
        };
        auto same = [&](ArrayRef a, ArrayRef b, ArrayRef c) {
            const int k = colour(a[0], a[1]);
            return k >= 0 && k == colour(b[0], b[1]) && k == colour(c[0], c[1]);
        };
        // Along a row first, then down a column.
        for (int y = 0; y < gm->boardHeight; ++y)
            for (int x = 0; x + 2 < gm->boardWidth; ++x)
                if (same({x, y}, {x + 1, y}, {x + 2, y})) return {{x, y}, {x + 1, y}, {x + 2, y}};
        for (int x = 0; x < gm->boardWidth; ++x)
            for (int y = 0; y + 2 < gm->boardHeight; ++y)
                if (same({x, y}, {x, y + 1}, {x, y + 2})) return {{x, y}, {x, y + 1}, {x, y + 2}};
        return {};
    }

    bool moving() {
        bool any = false;
        gm->forEachCell([&](const VynBoard& c) { any = any || c.isBeingDelayed || c.isFalling; });
        return any;
    }
    // Runs until the board has settled and been examined; false when it still moves after `seconds`.
    // A chain released just now is taken at the next update tick: until then the board still reads
    // as settled.
    bool settle(double seconds = 30) {
        backend.advance(gm->gameUpdateSpeed + 0.05);
        for (double t = 0; t < seconds; t += 0.1) {
            backend.advance(0.1);
            if (gm->checkedPossibleMove && !moving()) return true;
        }
        return false;
    }
    // Runs until the level has opened one of its end menus; false after `seconds` without one.
    bool playToTheEnd(double seconds = 120) {
        for (double t = 0; t < seconds; t += 0.1) {
            backend.advance(0.1);
            if (ui->menuOpened != UIManager::Menu::None) return true;
        }
        return false;
    }

    // Cells whose panel is of the class named.
    int panelsOf(const std::string& className) {
        int n = 0;
        gm->forEachCell([&](const VynBoard& c) {
            if (c.panel && c.panel->pnd && content::panelClassName(*c.panel->pnd) == className) ++n;
        });
        return n;
    }
    int piecesOf(const std::string& className) {
        int n = 0;
        gm->forEachCell([&](const VynBoard& c) {
            if (c.pd() && content::pieceClassName(*c.pd()) == className) ++n;
        });
        return n;
    }
    bool logged(const std::string& text) { return engine.log().contains(text); }
};

}  // namespace rulestest
