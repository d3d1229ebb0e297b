// The sample levels of the specials, loaded from their files and played as a player would: each
// colour group lying ready leaves its special, and each pair lying ready merges.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynRelay.h"
#include "content/KindCatalog.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include <gtest/gtest.h>

namespace {

// Owns one engine, loads one sample file into it and plays one chain there. The constructor leaves
// gm null when the panel is not found, so a test must assert gm before calling play(), which uses
// gm and anims unchecked. Afterwards kindAt(), shown() and heard() read what the chain left
// behind.
class SampleLevel {
public:
    engine::Engine engine;
    // Built from engine, so it has to stay declared after it.
    engine::HeadlessBackend backend{engine};
    VynGameManager* gm = nullptr;
    VynDefaultAnimations* anims = nullptr;
    // Holds the latest verdict on a swipe. play() does not clear it, so use a fresh SampleLevel
    // for each chain, as the tests below do.
    bool validated = false;

    // A failed load is only an EXPECT here, because GoogleTest's fatal assertions cannot be used
    // in a constructor. The file is registered under index 1, the same index that is then loaded.
    explicit SampleLevel(const std::string& file) {
        const auto path = std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / file;
        const content::LevelLoad load = content::registerLevelFile(engine.scenes(), path, file, 1, content::playAtOnce);
        EXPECT_TRUE(load.ok());
        engine.scenes().load(1);
        backend.step(2);
        engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
        gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
        anims = panel ? panel->getComponent<VynDefaultAnimations>() : nullptr;
        // Waits for the board to accept input, but gives up after 900 frames so that a board that
        // never settles fails the test instead of hanging it. With no panel the loop is skipped.
        for (int frames = 0; gm && frames < 900 && !gm->canMove; ++frames) backend.step();
        // The handler captures this, so the object must stay where it was constructed.
        VynRelay::dlgOnSwipeValidated.subscribe([this](bool ok, int) { validated = ok; });
    }

    // Draws the chain and plays until it has been accepted, then `seconds` more.
    bool play(const std::vector<ArrayRef>& chain, double seconds) {
        // Both records are emptied first, so shown() and heard() answer for this chain and not for
        // the opening frames.
        anims->clearShown();
        engine.audio().clearPlayed();
        backend.press(gm->iBoard(chain[0])->position);
        for (size_t i = 1; i < chain.size(); ++i) backend.slide(gm->iBoard(chain[i])->position);
        backend.release();
        // The verdict is tested before each step, so one given during release() costs no frame; a
        // chain that is never accepted ends the wait after 60 frames and returns false.
        for (int frames = 0; !validated && frames < 60; ++frames) backend.step();
        if (validated) backend.advance(seconds);
        return validated;
    }
    // Gives an empty string for a missing cell or one without a kind, so comparing it with a class
    // name fails cleanly instead of dereferencing null.
    std::string kindAt(ArrayRef at) const {
        const VynBoard* cell = gm->iBoard(at);
        return cell && cell->pd() ? content::pieceClassName(*cell->pd()) : "";
    }
    // At the cell, or anywhere when `at` is none.
    bool shown(VynanimType type, std::optional<ArrayRef> at) const {
        for (const auto& s : anims->shown())
            if (s.type == type && (!at || (s.x == (*at)[0] && s.y == (*at)[1]))) return true;
        return false;
    }
    bool heard(const std::string& sound) {
        for (const auto& p : engine.audio().played())
            if (p.clip == sound) return true;
        return false;
    }
};

// Both ends are included: row(8, 0, 4) gives the five cells from [0,8] to [4,8]. Order matters,
// since the tests look for the result at the last cell.
std::vector<ArrayRef> row(int y, int from, int to) {
    std::vector<ArrayRef> out;
    for (int x = from; x <= to; ++x) out.push_back({x, y});
    return out;
}

// The two boards must keep their groups at the same coordinates, because each case below runs
// unchanged on both.
const char* const files[] = {"square-specials-9x9.json", "hexagon-specials-9x9.json"};

TEST(SampleLevels, EachColourGroupLeavesItsSpecial) {
    struct Case {
        std::vector<ArrayRef> chain;
        const char* made;
    };
    // Length and direction choose the special: five cells along a row give the horizontal piece
    // and five down a column the vertical one, then six, seven and nine cells give the remaining
    // three.
    const Case cases[] = {
        {row(8, 0, 4), "VynHorizontalPiece"},
        {{{8, 8}, {8, 7}, {8, 6}, {8, 5}, {8, 4}}, "VynVerticalPiece"},
        {row(6, 0, 5), "VynBombPiece"},
        {row(4, 0, 6), "VynSpecialFive"},
        {row(2, 0, 8), "VynSpecialSix"},
    };
    for (const char* file : files)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.made);
            SampleLevel level(file);
            ASSERT_NE(level.gm, nullptr);
            // Zero extra seconds: the last cell is read as soon as the chain is accepted, before
            // further frames can change it.
            ASSERT_TRUE(level.play(c.chain, 0));
            EXPECT_EQ(level.kindAt(c.chain.back()), c.made);
        }
}

TEST(SampleLevels, EachPairLyingReadyMerges) {
    struct Case {
        const char* name;
        std::vector<ArrayRef> chain;
        VynanimType effect;  // at the chain's last cell, the centre of the merge
        bool anywhere;
        const char* sound;
    };
    // Each chain is just the two cells to merge, so row(1, 0, 1) merges at [1,1]. Only the line
    // storm sets anywhere, as its effect is not tied to the merge's centre.
    const Case cases[] = {
        {"cross", row(1, 0, 1), VynanimType::ARROWV, false, "arrowSoundFx"},
        {"wide cross", row(1, 3, 4), VynanimType::ARROWV, false, "arrowSoundFx"},
        {"double blast", row(1, 6, 7), VynanimType::BOMB, false, "bombSoundFx"},
        // The plain piece goes with the chain; its colour 2 s later.
        {"colour clear", {{0, 0}, {1, 0}}, VynanimType::GLOBALDESTROY, false, "matchFiveSoundFx"},
        // The vertical piece's colour turns into line pieces.
        {"line storm", row(0, 2, 3), VynanimType::CONVERTSPEC, true, "specialMatchSoundFx"},
        {"colour bomb", row(0, 5, 6), VynanimType::BOMB, false, "bombSoundFx"},
        {"double five", row(0, 7, 8), VynanimType::Special6, false, "bombSoundFx"},
    };
    for (const char* file : files)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.name);
            SampleLevel level(file);
            ASSERT_NE(level.gm, nullptr);
            // The 0.2 s let the merge's first effect and sound begin. It is too short for the
            // colour clear's later step, which this test does not cover.
            ASSERT_TRUE(level.play(c.chain, 0.2));
            EXPECT_TRUE(level.shown(c.effect, c.anywhere ? std::nullopt : std::optional<ArrayRef>(c.chain.back())));
            EXPECT_TRUE(level.heard(c.sound));
        }
}

// The plain piece's refill weights come from its entry in the level file, checked like every field.
TEST(SampleLevels, ThePlainPieceReadsItsWeights) {
    const content::LevelLoad good = content::parseLevel(
        R"({ "pieceTypes": [ { "class": "VynNormalPiece", "weightedSpawn": true, "weights": [3, 0, 2] } ] })",
        "w.json");
    ASSERT_TRUE(good.ok());
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    // Builds the scene straight from the parsed level, so the values checked below have travelled
    // from the text to the component.
    content::loadLevelScene(engine.activeScene(), *good.level, content::playAtOnce);
    const auto* normal = engine.activeScene().find("PieceManager")->getComponent<VynNormalPiece>();
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->weightedSpawn);
    EXPECT_EQ(normal->weights, (std::vector<int>{3, 0, 2}));

    // Three deliberate mistakes: a number where a switch is wanted, a negative weight at index 1
    // and a misspelt key. Each must be reported with its own path, in the order written.
    const content::LevelLoad bad = content::parseLevel(
        R"({ "pieceTypes": [ { "class": "VynNormalPiece", "weightedSpawn": 1, "weights": [1, -2, 0, 0, 0, 0, 0, 0, 0],
                               "weigths": [] } ] })",
        "w.json");
    EXPECT_FALSE(bad.ok());
    // Fatal, because the lines below index three problems and would read past a shorter list.
    ASSERT_EQ(bad.problems.size(), 3u);
    EXPECT_NE(bad.problems[0].find("w.json: pieceTypes[0].weightedSpawn: "), std::string::npos) << bad.problems[0];
    EXPECT_NE(bad.problems[1].find("w.json: pieceTypes[0].weights[1]: "), std::string::npos) << bad.problems[1];
    EXPECT_NE(bad.problems[2].find("w.json: pieceTypes[0].weigths: "), std::string::npos) << bad.problems[2];
}

}  // namespace
