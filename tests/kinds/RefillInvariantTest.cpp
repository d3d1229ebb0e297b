// Random small boards with random obstacles, played with random chains: whatever happens, the board
// comes to rest, every cell that wants a piece gets one, and pieces are neither lost nor doubled on
// their way between cells.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "kinds/panels/VynBlockPanel.h"
#include "kinds/panels/VynEmptyPanel.h"
#include "kinds/panels/VynFrostPanel.h"
#include "kinds/panels/VynLockedPanel.h"
#include "kinds/panels/VynPortalA.h"
#include "kinds/panels/VynPortalB.h"
#include "kinds/panels/VynRockPanel.h"
#include "kinds/panels/VynShadedPanel.h"
#include "tests/kinds/PanelKindScene.h"

namespace boardtest {
namespace {

// The plain piece, writing down every piece that is destroyed as a piece should be.
class CountedPiece : public VynNormalPiece {
public:
    std::set<const VynGamePiece*> destroyed;
    void onPieceDestroyed(VynGamePiece& gp) override { destroyed.insert(&gp); }
};

struct Kinds {
    VynPanelDefinition *rock, *frost, *empty, *shaded, *locked, *block, *portalA, *portalB;
};

// One random level and the story of its play, for the failure message.
class RandomLevel {
public:
    RandomLevel(uint64_t seed, VynBoardType type, VynGravity gravity, VynNewPieceMethod mode)
        : seed_(seed), rng_(seed) {
        level.engine.random().setSeed(seed);
        width_ = rng_.range(3, 7);
        height_ = rng_.range(3, 7);
        level.build([&](BoardScene& l) {
            l.gm->boardType = type;
            l.gm->currentGravity = gravity;
            l.gm->newPieceMode = mode;
            l.gm->boardWidth = width_;
            l.gm->boardHeight = height_;
            l.gm->NumOfActiveType = rng_.range(3, 5);
            counted = l.pieceManager->addComponent<CountedPiece>();
            counted->skinSquare = l.normal->skinSquare;
            counted->skinHex = l.normal->skinHex;
            kinds = {addPanelKind<VynRockPanel>(*l.panelManager, false),   addPanelKind<VynFrostPanel>(*l.panelManager, true),
                     addPanelKind<VynEmptyPanel>(*l.panelManager, false),  addPanelKind<VynShadedPanel>(*l.panelManager, true),
                     addPanelKind<VynLockedPanel>(*l.panelManager, true),  addPanelKind<VynBlockPanel>(*l.panelManager, false),
                     addPanelKind<VynPortalA>(*l.panelManager, false),     addPanelKind<VynPortalB>(*l.panelManager, false)};
        });
        // The counted kind is the plain one: every refill is of it.
        level.gm->pieceTypes[0] = counted;
        level.gm->forEachCell([&](VynBoard& c) { c.piece()->pd = counted; });
        placeObstacles();
        std::ostringstream out;
        out << "seed " << seed << ", " << (type == VynBoardType::Hexagon ? "hexagon" : "square") << " " << width_ << "x"
            << height_ << ", gravity " << static_cast<int>(gravity) << ", "
            << (mode == VynNewPieceMethod::Appear ? "appear" : "falling") << ", layout (top row first):\n";
        for (int y = height_ - 1; y >= 0; --y) {
            for (int x = 0; x < width_; ++x) out << symbol(x, y);
            out << "\n";
        }
        story_ = out.str();
        level.startPlay();
    }

    BoardScene level;
    CountedPiece* counted = nullptr;
    Kinds kinds{};

    const std::string& story() const { return story_; }

    // Draws a random chain of three to six pieces the player could draw now and holds the finger
    // down for a random while before lifting it; false when there is no chain to draw.
    bool drawRandomChain(std::string& why) {
        std::vector<VynBoard*> starts;
        level.gm->forEachCell([&](VynBoard& c) {
            if (c.isLegalSwipe()) starts.push_back(&c);
        });
        for (int attempt = 0; attempt < 20 && !starts.empty(); ++attempt) {
            std::vector<VynBoard*> chain{starts[rng_.range(0, static_cast<int>(starts.size()))]};
            const int wanted = rng_.range(3, 7);
            while (static_cast<int>(chain.size()) < wanted) {
                std::vector<VynBoard*> next;
                for (VynBoard* n : chain.back()->allNeighbourBoards)
                    if (n->isLegalSwipe() && n->piece()->slotNum == chain[0]->piece()->slotNum &&
                        std::find(chain.begin(), chain.end(), n) == chain.end())
                        next.push_back(n);
                if (next.empty()) break;
                chain.push_back(next[rng_.range(0, static_cast<int>(next.size()))]);
            }
            if (static_cast<int>(chain.size()) < level.gm->minSwipeMatch) continue;
            std::ostringstream out;
            out << "chain";
            for (VynBoard* c : chain) out << " [" << c->x() << "," << c->y() << "]";
            story_ += out.str() + "\n";
            level.press(chain[0]->x(), chain[0]->y());
            for (size_t i = 1; i < chain.size(); ++i) level.slide(chain[i]->x(), chain[i]->y());
            // Pieces may fall into the chain meanwhile, which cancels it.
            for (int frames = rng_.range(0, 40); frames > 0; --frames) {
                level.backend.step();
                if (!noRecordTwice(why)) return false;
            }
            level.release();
            return true;
        }
        return false;
    }

    // Frames, with the board checked after each, until it rests with no cell wanting a piece.
    // False (with the reason) when it does not within `seconds`.
    bool settle(double seconds, std::string& why) {
        const double end = level.engine.clock().time() + seconds;
        while (level.engine.clock().time() < end) {
            level.backend.step();
            if (!noRecordTwice(why)) return false;
            if (level.gm->checkedPossibleMove && !level.moving() && !anyCellWants() && !level.moving()) return true;
        }
        std::ostringstream out;
        out << "still moving or wanting after " << seconds << " s:";
        level.gm->forEachCell([&](VynBoard& c) {
            if (c.isBeingDelayed || c.isFalling || c.replacementNeeded()) out << " [" << c.x() << "," << c.y() << "]";
        });
        why = out.str();
        return false;
    }

    // Every piece that was on the board at `snapshot` is on it still, once, or was destroyed.
    bool noneLost(const std::vector<std::shared_ptr<VynGamePiece>>& snapshot, std::string& why) {
        std::set<const VynGamePiece*> onBoard;
        level.gm->forEachCell([&](VynBoard& c) {
            if (c.isFilled()) onBoard.insert(c.piece());
        });
        for (const auto& record : snapshot) {
            if (onBoard.count(record.get()) || counted->destroyed.count(record.get())) continue;
            std::ostringstream out;
            out << "a piece last seen in [" << record->master->x() << "," << record->master->y() << "] is gone"
                << (record->pd ? " from the board" : " without being destroyed");
            why = out.str();
            return false;
        }
        return true;
    }

    // Held, so no later piece can take the address of one of these.
    std::vector<std::shared_ptr<VynGamePiece>> snapshot() {
        counted->destroyed.clear();
        std::vector<std::shared_ptr<VynGamePiece>> out;
        level.gm->forEachCell([&](VynBoard& c) {
            if (c.isFilled()) out.push_back(c.pieceRecord());
        });
        return out;
    }

private:
    bool anyCellWants() {
        bool wants = false;
        level.gm->forEachCell([&](VynBoard& c) { wants = c.replacementNeeded() || wants; });
        return wants;
    }

    bool noRecordTwice(std::string& why) {
        std::map<const VynGamePiece*, const VynBoard*> seen;
        bool ok = true;
        level.gm->forEachCell([&](VynBoard& c) {
            VynGamePiece* p = c.piece();
            if (!p || !ok) return;
            if (auto [it, fresh] = seen.emplace(p, &c); !fresh) {
                std::ostringstream out;
                out << "one piece in [" << it->second->x() << "," << it->second->y() << "] and [" << c.x() << "," << c.y()
                    << "]";
                why = out.str();
                ok = false;
            } else if (p->master != &c) {
                std::ostringstream out;
                out << "the piece in [" << c.x() << "," << c.y() << "] thinks it is elsewhere";
                why = out.str();
                ok = false;
            }
        });
        return ok;
    }

    // The line beyond the cell in the gravity direction is empty: nothing there needs feeding.
    bool atDownstreamEdge(int x, int y) const {
        switch (level.gm->currentGravity) {
            case VynGravity::UP: return y == height_ - 1;
            case VynGravity::DOWN: return y == 0;
            case VynGravity::LEFT: return x == 0;
            case VynGravity::RIGHT: return x == width_ - 1;
        }
        return false;
    }
    // No cell against gravity: new pieces spawn straight into it.
    bool atUpstreamEdge(int x, int y) const {
        switch (level.gm->currentGravity) {
            case VynGravity::UP: return y == 0;
            case VynGravity::DOWN: return y == height_ - 1;
            case VynGravity::LEFT: return x == width_ - 1;
            case VynGravity::RIGHT: return x == 0;
        }
        return false;
    }

    // The rules that keep every cell reachable by falling pieces: obstacles stand apart, so a
    // blocked cell always has a side to be fed from; kinds that keep the cells beyond them from
    // being fed (lock, block) stand at the far edge; a portal entry spawns its own pieces, and its
    // exit leads back onto the board.
    bool fits(VynPanelDefinition* kind, int x, int y) const {
        for (const auto& [at, placed] : obstacles_)
            if (level.gm->boardRadiusDistance(at, ArrayRef{x, y}) < 2) return false;
        if (kind == kinds.locked || kind == kinds.block) return atDownstreamEdge(x, y);
        if (kind == kinds.portalA) return atUpstreamEdge(x, y);
        if (kind == kinds.portalB) return !atDownstreamEdge(x, y);
        return true;
    }

    void put(VynPanelDefinition* kind, int x, int y, int durability) {
        level.setPanel(x, y, kind, durability);
        obstacles_.emplace(ArrayRef{x, y}, kind);
    }

    bool tryPlace(VynPanelDefinition* kind, int durability) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            const int x = rng_.range(0, width_), y = rng_.range(0, height_);
            if (!fits(kind, x, y)) continue;
            put(kind, x, y, durability);
            return true;
        }
        return false;
    }

    void placeObstacles() {
        const int count = rng_.range(1, width_ * height_ / 5 + 2);
        int channel = 0;
        for (int i = 0; i < count; ++i) {
            const int pick = rng_.range(0, 7);
            if (pick < 6) {
                VynPanelDefinition* simple[] = {kinds.rock, kinds.frost, kinds.empty, kinds.shaded, kinds.locked, kinds.block};
                tryPlace(simple[pick], rng_.range(0, 3));
                continue;
            }
            // A portal pair on a channel of its own. An entry left without an exit is only an
            // obstacle; an exit without an entry would starve the cells beyond it.
            if (tryPlace(kinds.portalA, channel)) tryPlace(kinds.portalB, channel);
            ++channel;
        }
    }

    char symbol(int x, int y) const {
        const auto it = obstacles_.find(ArrayRef{x, y});
        if (it == obstacles_.end()) return '.';
        const VynPanelDefinition* k = it->second;
        return k == kinds.rock ? 'R' : k == kinds.frost ? 'F' : k == kinds.empty ? 'E' : k == kinds.shaded ? 'S'
             : k == kinds.locked ? 'L' : k == kinds.block ? 'B' : k == kinds.portalA ? 'a' : 'b';
    }

    uint64_t seed_;
    engine::Random rng_;
    int width_ = 0, height_ = 0;
    std::map<ArrayRef, VynPanelDefinition*> obstacles_;
    std::string story_;
};

TEST(RefillInvariant, RandomBoardsSettleFullWithEveryPieceAccountedFor) {
    constexpr double bound = 60;  // game seconds for any one settle
    const VynGravity gravities[] = {VynGravity::UP, VynGravity::DOWN, VynGravity::LEFT, VynGravity::RIGHT};
    uint64_t seed = 1000;
    for (VynBoardType type : {VynBoardType::Square, VynBoardType::Hexagon})
        for (VynGravity gravity : gravities)
            for (VynNewPieceMethod mode : {VynNewPieceMethod::Appear, VynNewPieceMethod::FallByGravity})
                for (int round = 0; round < 4; ++round, ++seed) {
                    RandomLevel random(seed, type, gravity, mode);
                    std::string why;
                    auto fail = [&] { return testing::Message() << why << "\n" << random.story(); };
                    ASSERT_TRUE(random.settle(bound, why)) << fail();
                    for (int move = 0; move < 6; ++move) {
                        auto before = random.snapshot();
                        if (!random.drawRandomChain(why)) {
                            ASSERT_TRUE(why.empty()) << fail();
                            break;
                        }
                        // Sometimes the next chain is drawn while pieces are still falling.
                        if (move % 2 == 1) {
                            random.level.tick();
                            random.drawRandomChain(why);
                            ASSERT_TRUE(why.empty()) << fail();
                        }
                        ASSERT_TRUE(random.settle(bound, why)) << fail();
                        ASSERT_TRUE(random.noneLost(before, why)) << fail();
                    }
                }
}

}  // namespace
}  // namespace boardtest
