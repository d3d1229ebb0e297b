// Random small boards thick with special pieces, played with random chains through them (so that
// powers fire, chain into each other and merge) while pieces fall and refill: whatever happens,
// every power ends, the count of running powers returns to 0 and never drops below it, and once the
// board has settled no piece is left marked and every cell holds a piece of its own.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "tests/kinds/PieceScene.h"

namespace piecetest {
namespace {

class RandomPowers {
public:
    RandomPowers(uint64_t seed, VynBoardType type, VynsquareMode mode, VynNewPieceMethod refill) : rng_(seed) {
        scene.level.engine.random().setSeed(seed);
        Board board;
        board.type = type;
        board.mode = mode;
        board.width = rng_.range(4, 8);
        board.height = rng_.range(4, 8);
        board.colours = rng_.range(2, 5);
        board.refill = true;
        scene.build(board, [&](BoardScene& l) { l.gm->newPieceMode = refill; });
        std::ostringstream out;
        out << "seed " << seed << ", " << (type == VynBoardType::Hexagon ? "hexagon" : "square") << " "
            << board.width << "x" << board.height << ", " << board.colours << " colours, "
            << (mode == VynsquareMode::CrossType ? "orthogonal" : "king") << " steps, "
            << (refill == VynNewPieceMethod::Appear ? "appear" : "falling") << "\nspecials:";
        scene.level.gm->forEachCell([&](VynBoard& c) {
            if (rng_.range(0, 3) == 0) out << " " << special(c, false);
        });
        story_ = out.str() + "\n";
        scene.level.startPlay();
        VynRelay::dlgOnSwipeValidated.subscribe([this](bool ok, int length) {
            story_ += std::string(ok ? "  accepted " : "  refused ") + std::to_string(length) + "\n";
        });
    }

    PieceScene scene;
    const std::string& story() const { return story_; }

    // A few more specials on a settled board, as long chains would leave them.
    void sprinkle() {
        std::vector<VynBoard*> cells;
        scene.level.gm->forEachCell([&](VynBoard& c) { cells.push_back(&c); });
        story_ += "more specials:";
        for (int i = 0; i < 3; ++i)
            story_ += " " + special(*cells[rng_.range(0, static_cast<int>(cells.size()))], true);
        story_ += "\n";
    }

    // Presses a random piece and slides through cells next to the chain's end, mostly onto specials
    // and pieces of the chain's colour, as a player reaching for merges would; the swipe manager
    // decides what joins.
    void drawRandomChain() {
        VynGameManager& gm = *scene.level.gm;
        std::vector<VynBoard*> starts;
        gm.forEachCell([&](VynBoard& c) {
            if (c.isLegalSwipe()) starts.push_back(&c);
        });
        if (starts.empty()) return;
        VynBoard* at = starts[rng_.range(0, static_cast<int>(starts.size()))];
        std::ostringstream out;
        out << "chain [" << at->x() << "," << at->y() << "]";
        scene.level.press(at->x(), at->y());
        for (int steps = rng_.range(1, 9); steps > 0; --steps) {
            std::vector<VynBoard*> next;
            for (VynBoard* n : gm.getBoardsFromDistance(*at, 1))
                if (std::find(VynSwipeManager::swipeChain.begin(), VynSwipeManager::swipeChain.end(), n) ==
                    VynSwipeManager::swipeChain.end())
                    next.push_back(n);
            if (next.empty()) break;
            std::vector<VynBoard*> preferred;
            for (VynBoard* n : next)
                if (n->isFilled() && (n->pd()->isSpecial || n->pd() == scene.horizontal || n->pd() == scene.vertical ||
                                      n->pd() == scene.bomb || n->piece()->slotNum == VynSwipeManager::swipeColor))
                    preferred.push_back(n);
            const auto& pool = !preferred.empty() && rng_.range(0, 4) != 0 ? preferred : next;
            at = pool[rng_.range(0, static_cast<int>(pool.size()))];
            scene.level.slide(at->x(), at->y());
            out << " [" << at->x() << "," << at->y() << "]";
        }
        scene.level.release();
        story_ += out.str() + "\n";
    }

    // Frames until the board has settled with no power running; false, with the reason, when it
    // does not within `seconds` or the count drops below 0 on the way.
    bool settle(double seconds, std::string& why) {
        const double end = scene.now() + seconds;
        while (scene.now() < end) {
            scene.level.backend.step();
            const int running = piecekinds::runningPowers();
            if (running < 0) {
                why = "the count of running powers fell to " + std::to_string(running);
                return false;
            }
            if (running == 0 && scene.level.gm->checkedPossibleMove && !scene.level.moving()) return true;
        }
        why = "still running " + std::to_string(piecekinds::runningPowers()) + " powers or moving after " +
              std::to_string(seconds) + " s";
        return false;
    }

    // Nothing is left marked, and every cell holds a piece of its own.
    bool settledBoardIsWhole(std::string& why) {
        std::map<const VynGamePiece*, int> seen;
        bool ok = true;
        scene.level.gm->forEachCell([&](VynBoard& c) {
            std::ostringstream out;
            out << "[" << c.x() << "," << c.y() << "] ";
            if (!ok) return;
            if (!c.isFilled())
                out << "is empty";
            else if (c.piece()->markedForDestroy)
                out << "holds a piece still marked";
            else if (c.piece()->master != &c || ++seen[c.piece()] > 1)
                out << "holds a piece that is elsewhere too";
            else
                return;
            why = out.str();
            ok = false;
        });
        return ok;
    }

private:
    // Turns the cell's piece into a random special (sixes and rainbows rarer); its name for the story.
    std::string special(VynBoard& c, bool dressed) {
        VynPieceDefinition* kinds[] = {scene.horizontal, scene.vertical, scene.bomb, scene.five,
                                       scene.horizontal, scene.vertical, scene.bomb, scene.five,
                                       scene.six,        scene.rainbow};
        const char* names[] = {"h", "v", "b", "F", "h", "v", "b", "F", "S", "R"};
        const int k = rng_.range(0, 10);
        const bool coloured = k < 8 && k % 4 != 3;
        const int colour = coloured ? rng_.range(0, scene.level.gm->NumOfActiveType) : 0;
        if (dressed) {
            if (!c.isFilled() || c.piece()->markedForDestroy) return "-";
            c.convertToSpecialNoDestroy(kinds[k], colour);
        } else {
            scene.put(c.x(), c.y(), kinds[k], colour);
        }
        return std::string(names[k]) + "[" + std::to_string(c.x()) + "," + std::to_string(c.y()) + "]";
    }

    engine::Random rng_;
    std::string story_;
};

TEST(RandomPowers, EveryPowerEndsAndTheSettledBoardIsWhole) {
    constexpr double bound = 60;  // game seconds for any one settle
    uint64_t seed = 500;
    struct Setting {
        VynBoardType type;
        VynsquareMode mode;
    };
    const Setting settings[] = {{VynBoardType::Square, VynsquareMode::Box9x9Type},
                                {VynBoardType::Square, VynsquareMode::CrossType},
                                {VynBoardType::Hexagon, VynsquareMode::Box9x9Type}};
    for (const Setting& s : settings)
        for (VynNewPieceMethod refill : {VynNewPieceMethod::Appear, VynNewPieceMethod::FallByGravity})
            for (int round = 0; round < 3; ++round, ++seed) {
                RandomPowers random(seed, s.type, s.mode, refill);
                std::string why;
                auto fail = [&] { return testing::Message() << why << "\n" << random.story(); };
                ASSERT_TRUE(random.settle(bound, why)) << fail();
                for (int move = 0; move < 5; ++move) {
                    random.drawRandomChain();
                    // Now and then the next chain is drawn while the last one's powers still run.
                    if (move % 2 == 1) {
                        random.scene.level.tick();
                        random.drawRandomChain();
                    }
                    ASSERT_TRUE(random.settle(bound, why)) << fail();
                    ASSERT_TRUE(random.settledBoardIsWhole(why)) << fail();
                    random.sprinkle();
                }
            }
}

}  // namespace
}  // namespace piecetest
