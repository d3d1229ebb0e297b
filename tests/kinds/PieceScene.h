#pragma once
// A test level with every piece kind, played through the pointer, whose effects, destructions,
// sounds and running powers are written down with their game times.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kinds/pieces/PiecePowers.h"
#include "kinds/pieces/VynBombPiece.h"
#include "kinds/pieces/VynHorizontalPiece.h"
#include "kinds/pieces/VynRainbowPiece.h"
#include "kinds/pieces/VynSpecialFive.h"
#include "kinds/pieces/VynSpecialSix.h"
#include "kinds/pieces/VynTreasurePiece.h"
#include "kinds/pieces/VynVerticalPiece.h"
#include "rules/VynWinningConditions.h"
#include "tests/board/BoardScene.h"

namespace piecetest {

using boardtest::BoardScene;

struct Seen {
    double t;  // game seconds after the chain was validated
    VynanimType type;
    int x, y;
};

struct Board {
    VynBoardType type = VynBoardType::Square;
    VynsquareMode mode = VynsquareMode::Box9x9Type;  // both the chain distance and the neighbourhood
    int width = 7, height = 7;
    int colours = 4;
    int minSwipeMatch = 3;
    // Emptied cells stay empty (a new piece would appear only after 1000 s), so that what a power
    // destroyed stays visible; the randomized test turns refills on.
    bool refill = false;
};

class PieceScene {
public:
    BoardScene level;
    // The kinds in registry order after the plain one: rainbow, treasure, horizontal, vertical,
    // bomb, special five, special six. Line pieces and bombs chain by colour (not `isSpecial`).
    VynRainbowPiece* rainbow = nullptr;
    VynTreasurePiece* treasure = nullptr;
    VynHorizontalPiece* horizontal = nullptr;
    VynVerticalPiece* vertical = nullptr;
    VynBombPiece* bomb = nullptr;
    VynSpecialFive* five = nullptr;
    VynSpecialSix* six = nullptr;
    // The level rules, present but not running: they hold the count of running powers.
    VynWinningConditions* rules = nullptr;

    double validatedAt = -1;  // game time of the last chain's validation
    bool accepted = false;
    int lengthAtRelease = 0;
    std::vector<Seen> seen;
    std::vector<std::pair<double, int>> powerCounts;  // (time after validation, count) at each change

    void build(const Board& b, const std::function<void(BoardScene&)>& more = {}) {
        level.build([&](BoardScene& l) {
            VynGameManager& gm = *l.gm;
            gm.boardType = b.type;
            gm.squareSwipeMode = gm.squareSplashMode = b.mode;
            gm.boardWidth = b.width;
            gm.boardHeight = b.height;
            gm.NumOfActiveType = b.colours;
            gm.minSwipeMatch = b.minSwipeMatch;
            if (!b.refill) gm.appearModeDelay = 1000;
            rainbow = addKind<VynRainbowPiece>(true, 3);
            treasure = addKind<VynTreasurePiece>(true, 5);
            horizontal = addKind<VynHorizontalPiece>(false, 7);
            vertical = addKind<VynVerticalPiece>(false, 7);
            bomb = addKind<VynBombPiece>(false, 9);
            five = addKind<VynSpecialFive>(true, 11);
            six = addKind<VynSpecialSix>(true, 13);
            VynDefaultAnimations& a = *l.anims;
            for (std::string* id : {&a.PieceDestroyEffect, &a.noMoreMoves, &a.horizontalAnim, &a.verticalAnim,
                                    &a.topRBottomLAnim, &a.topLBottomRAnim, &a.starAnim, &a.rainbowAnim, &a.bombAnim,
                                    &a.rockAnim, &a.blockAnim, &a.lockAnim, &a.iceAnim, &a.shadedAnim,
                                    &a.convertingAnim, &a.treasureCollectedAnim, &a.circleZoomAnim})
                *id = "effect";
            rules = l.gmObject->addComponent<VynWinningConditions>();
            rules->setEnabled(false);
            if (more) more(l);
        });
    }

    // Colours, top row first (see BoardScene::paint).
    void paint(const std::vector<std::string>& rows) { level.paint(rows); }
    // A piece of `kind` and `colour` on the cell; call between build and start.
    void put(int x, int y, VynPieceDefinition* kind, int colour) {
        VynGamePiece& p = *level.cell(x, y).piece();
        p.pd = kind;
        p.slotNum = colour;
    }

    // Starts play on a board that has a move (a board without one would be reshuffled under the test).
    void start() {
        level.startPlay();
        ASSERT_FALSE(level.gm->isCheckingPossibleMoves) << "the painted board has no move and would be reshuffled";
        VynRelay::dlgOnSwipeValidated.subscribe([this](bool ok, int length) {
            validatedAt = now();
            accepted = ok;
            lengthAtRelease = length;
        });
        level.anims->clearShown();
        level.sounds();
    }

    double now() { return level.engine.clock().time(); }

    // Draws the chain, lifts the finger and plays on until `seconds` after its validation.
    void play(const std::vector<ArrayRef>& chain, double seconds) {
        validatedAt = -1;
        seen.clear();
        powerCounts.clear();
        level.anims->clearShown();
        level.sounds();
        level.swipe(chain);
        for (int frames = 0; validatedAt < 0 && frames < 60; ++frames) record();
        ASSERT_GE(validatedAt, 0) << "the chain was not validated";
        run(seconds);
    }

    // Frames for `seconds` more, writing down what each shows.
    void run(double seconds) {
        const double end = now() + seconds;
        while (now() < end - 1e-9) record();
    }

    // When the piece of the cell was destroyed (its destroy effect), after the validation; −1: never.
    double destroyedAt(int x, int y) const {
        for (const Seen& s : seen)
            if (s.type == VynanimType::GLOBALDESTROY && s.x == x && s.y == y) return s.t;
        return -1;
    }
    // The board, top row first: '.' for a piece not destroyed, else when it went, in `unit`s
    // ('0' … '9', then 'a' = 10 …). A time that waits on one or two frames still counts as its unit.
    std::vector<std::string> picture(double unit) const {
        std::vector<std::string> rows;
        const VynGameManager& gm = *level.gm;
        for (int y = gm.boardHeight - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < gm.boardWidth; ++x) {
                const double t = destroyedAt(x, y);
                const int k = static_cast<int>(std::floor(t / unit + 0.25));
                const char when = k < 10 ? static_cast<char>('0' + k) : k < 36 ? static_cast<char>('a' + k - 10) : '#';
                row += t < 0 ? '.' : when;
            }
            rows.push_back(row);
        }
        return rows;
    }

    int effects(VynanimType type) const {
        int n = 0;
        for (const Seen& s : seen) n += s.type == type;
        return n;
    }
    int effectsAt(VynanimType type, int x, int y) const {
        int n = 0;
        for (const Seen& s : seen) n += s.type == type && s.x == x && s.y == y;
        return n;
    }
    // Times of the sounds played since the validation of the last chain, by field name.
    std::vector<double> soundTimes(const std::string& name) {
        std::vector<double> out;
        const double offset = level.engine.clock().unscaledTime() - now();
        for (const auto& p : level.engine.audio().played())
            if (p.clip == name) out.push_back(p.time - offset - validatedAt);
        return out;
    }
    int highestPowerCount() const {
        int most = 0;
        for (const auto& [t, n] : powerCounts) most = std::max(most, n);
        return most;
    }
    // When the count of running powers last went back to 0; −1 when it never rose or is still up.
    double powersEndedAt() const {
        if (powerCounts.empty() || powerCounts.back().second != 0) return -1;
        return powerCounts.back().first;
    }

private:
    template <class Kind>
    Kind* addKind(bool isSpecial, int score) {
        Kind* kind = level.pieceManager->addComponent<Kind>();
        kind->isSpecial = isSpecial;
        kind->scorePerPiece = score;
        kind->skinSquare = level.normal->skinSquare;
        kind->skinHex = level.normal->skinHex;
        return kind;
    }

    void record() {
        level.backend.step();
        const double t = validatedAt < 0 ? 0 : now() - validatedAt;
        for (const auto& s : level.anims->shown()) seen.push_back({t, s.type, s.x, s.y});
        level.anims->clearShown();
        const int count = piecekinds::runningPowers();
        if (powerCounts.empty() ? count != 0 : powerCounts.back().second != count) powerCounts.push_back({t, count});
    }
};

// Each test gets a fresh engine.
class PiecesTest : public ::testing::Test {
protected:
    PieceScene scene;
};

}  // namespace piecetest
