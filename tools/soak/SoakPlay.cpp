/*
 * Builds a fresh headless engine around one level, lets a seeded random player work it until it is
 * won, lost or given up, and hands back counts and problems. The player runs a loop that looks at
 * the open menu, decides whether the board has come to rest, makes an input if it may, and then
 * runs a frame. The board and the store are examined once at the rest that follows an input, as
 * the examination makes sense only when no piece is moving. Player progress comes in through the
 * caller's store values and goes back to them after play.
 */
#include "tools/soak/SoakPlay.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <cmath>
#include <random>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#define CHAINFALL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call, even
// behind a defined() on the same line.
#define CHAINFALL_ASAN 1
#endif
#endif
#ifdef CHAINFALL_ASAN
// AddressSanitizer's runtime (of gcc or clang) counts the bytes in use, leaving out its quarantine.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "kinds/boosters/Booster.h"
#include "progression/GameData.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "tools/bot/ChainFinder.h"
#include "tools/sim/ScriptTargets.h"

namespace tools::soak {

namespace {

std::string where(const VynBoard& cell) { return " at [" + std::to_string(cell.x()) + ", " + std::to_string(cell.y()) + "]"; }

// typeid is taken of the object, not the pointer, so a polymorphic kind gives its derived class.
// __cxa_demangle returns a malloc'd buffer, hence free, which also accepts the null of a failed
// call; the raw type name then stands in.
std::string kindName(const VynGamePiece& piece) {
    if (!piece.pd) return "no kind";
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*piece.pd).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*piece.pd).name();
    std::free(name);
    return text;
}

// Measured in the board's plane: z is left out, so a piece drawn in front of its cell still counts
// as on it.
double distance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Half the distance between neighbouring cells: how far a resting piece may sit from its cell.
double halfPitch(const VynGameManager& gm) {
    // The start value outlasts a board where no cell has a neighbour, and the slack is then too
    // large to report anything. With neighbours 1.0 apart straight and 1.41 diagonally, the
    // minimum is 1.0 and the result 0.5.
    double pitch = 1e9;
    gm.forEachCell([&pitch](const VynBoard& cell) {
        for (const VynBoard* n : cell.allNeighbourBoards)
            if (n) pitch = std::min(pitch, distance(cell.position, n->position));
    });
    return pitch / 2;
}

class Player {
public:
    // Keeps references, so the engine, backend, manager, options and result must outlive the
    // player. The rules and the screen are dereferenced here, so both must be non-null; soakLevel
    // tests them first.
    Player(engine::Engine& engine, engine::HeadlessBackend& backend, VynGameManager& gm, uint64_t seed,
           const SoakOptions& options, SoakLevel& result)
        : engine_(engine), backend_(backend), gm_(gm), wc_(*gm.wc), ui_(*gm.ui), random_(seed), options_(options),
          result_(result) {}

    void play();

private:
    double now() const { return engine_.clock().time(); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    // Gives 0 to n - 1. n must be at least 1, since n - 1 wraps around for 0; the code that picks
    // from a list it has gathered returns or breaks first when that list is empty.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    // The clock is read again after each frame, so the wait ends with the first frame that reaches
    // the time and may run a little past it.
    void frames(double seconds) {
        for (double until = now() + seconds; now() < until;) engine_.frame(options_.frameSeconds);
    }
    // Keeps the first 20, as a fault that lasts would otherwise add a line on every pass of the
    // play loop.
    void problem(std::string what) {
        if (result_.problems.size() < 20) result_.problems.push_back(std::move(what));
    }

    bool inputAllowed() const {
        return !wc_.isGameOver && gm_.canMove && gm_.gameState == VynGameState::GameActive && !ui_.isPause &&
               ui_.menuOpened == UIManager::Menu::None;
    }
    // True for this instant only: a board can look settled between two steps of a power, so play()
    // waits until it has held for a while.
    bool settled() const {
        if (!gm_.checkedPossibleMove || gm_.isCheckingPossibleMoves || VynSwipeManager::isSwiping || wc_.totalProcessing != 0)
            return false;
        bool moving = false;
        gm_.forEachCell([&moving](const VynBoard& cell) { moving = moving || cell.isFalling || cell.isBeingDelayed; });
        return !moving;
    }
    // Picks the column first and then a cell in it, so cells are equally likely only when the
    // columns are equally long. The board keeps ownership.
    VynBoard* randomCell() {
        const auto& column = gm_.board[below(gm_.board.size())];
        return column[below(column.size())].get();
    }
    // Taps the button as a finger would; one the screen should show and does not is a problem.
    bool pressButton(const std::string& name) {
        engine::Vec2 centre;
        if (auto why = buttonCentre(engine_, name, centre)) {
            problem("the " + name + " cannot be pressed: " + *why);
            return false;
        }
        // The step comes before the return because useBooster goes straight on to tap a cell,
        // which must follow the button's press.
        backend_.tapScreen(centre);
        backend_.step();
        return true;
    }

    // Goes through problem(), so these lines fall under the same cap.
    void check() {
        for (auto& p : restProblems(gm_, engine_.settings())) problem(std::move(p));
    }
    void act();
    void drawChain();
    void straySwipe();
    void useBooster();
    void pause();
    void idle();

    engine::Engine& engine_;
    engine::HeadlessBackend& backend_;
    VynGameManager& gm_;
    VynWinningConditions& wc_;
    UIManager& ui_;
    std::mt19937_64 random_;
    const SoakOptions& options_;
    SoakLevel& result_;
};

void Player::drawChain() {
    std::vector<bot::Chain> chains = bot::ChainFinder(gm_).find();
    if (chains.empty()) return;
    const bot::Chain& chain = chains[below(chains.size())];
    backend_.press(pressPoint(*chain.cells[0]));
    // A step back: onto the next cell and off it again, which cuts the chain back.
    const size_t back = chain.cells.size() > 2 && chance(0.3) ? 1 + below(chain.cells.size() - 2) : 0;
    // back is 0 for no step back, which i never equals, and otherwise lies between the first and
    // last cell. With four cells and back = 2, the finger visits 0, 1, 2, 1, 2, 3: the chain is
    // cut back to cell 1, then drawn on to its end.
    for (size_t i = 1; i < chain.cells.size(); ++i) {
        backend_.slide(pressPoint(*chain.cells[i]));
        if (i == back) {
            backend_.slide(pressPoint(*chain.cells[i - 1]));
            backend_.slide(pressPoint(*chain.cells[i]));
            ++result_.backedUp;
        }
    }
    backend_.release();
    ++result_.chains;
}

// Takes 0 to 3 steps to random neighbours, so it may be a press and release on one cell, or turn
// back onto cells already crossed. Nothing here asks whether the pieces match.
void Player::straySwipe() {
    VynBoard* cell = randomCell();
    backend_.press(pressPoint(*cell));
    for (size_t n = below(4); n > 0; --n) {
        std::vector<VynBoard*> next;
        for (VynBoard* b : cell->allNeighbourBoards)
            if (b) next.push_back(b);
        if (next.empty()) break;
        cell = next[below(next.size())];
        backend_.slide(pressPoint(*cell));
    }
    backend_.release();
    ++result_.strays;
}

// Chooses among the bar's direct children that are shown, in stock and below their limit per game,
// where a limit of 0 means none. The button is pressed first and a random cell tapped after it.
// The count tells of attempts, not of whether the game accepted the cell.
void Player::useBooster() {
    if (!ui_.hBoosters) return;
    std::vector<const Booster*> ready;
    for (const engine::Transform* child : ui_.hBoosters->transform().children())
        if (const auto* b = child->gameObject().getComponent<Booster>())
            if (child->gameObject().activeInHierarchy() && b->quantity > 0 &&
                (b->useLimitPerGame == 0 || b->timesUsed < b->useLimitPerGame))
                ready.push_back(b);
    if (ready.empty()) return;
    if (!pressButton(ready[below(ready.size())]->gameObject().name())) return;
    backend_.tap(pressPoint(*randomCell()));
    ++result_.boosters;
}

void Player::pause() {
    if (!pressButton("Pause Button")) return;
    // Stays paused for 0.2 to 3.2 seconds before the flag is looked at. Resume is pressed even
    // when the pause failed, and a missing button is reported by pressButton.
    frames(0.2 + std::uniform_real_distribution<double>(0, 3)(random_));
    if (!ui_.isPause) problem("the pause button did not pause");
    pressButton("Resume Button");
    ++result_.pauses;
}

// One roll against rising bounds: 70% chains, 10% stray swipes, 8% taps, 7% boosters, 2% idling
// and 3% pauses. A roll of 0.83, for example, passes the first two bounds and taps. A choice may
// do nothing, as when no chain is found; play() still starts a new wait after it.
void Player::act() {
    const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
    if (roll < 0.70) {
        drawChain();
    } else if (roll < 0.80) {
        straySwipe();
    } else if (roll < 0.88) {
        backend_.tap(pressPoint(*randomCell()));
        ++result_.taps;
    } else if (roll < 0.95) {
        useBooster();
    } else if (roll < 0.97) {
        idle();
    } else {
        pause();
    }
}

// longestIdle must not be below 5, or the distribution's range is reversed. The default of 60
// gives spells of 5 to 60 seconds.
void Player::idle() {
    // A player who puts the phone down: the clock and the timed creations go on without a move.
    frames(5 + std::uniform_real_distribution<double>(0, options_.longestIdle - 5)(random_));
    ++result_.idles;
}

void Player::play() {
    const double start = now();
    double inputAt = start;
    bool restless = true;  // an input since the last rest
    bool triedBuying = false;
    double quietSince = -1;  // since when the board has been settled
    // Every input starts the wait for the next rest afresh.
    const auto inputMade = [&] {
        restless = true;
        inputAt = now();
        quietSince = -1;
    };
    while (now() - start < options_.maxSeconds) {
        if (ui_.menuOpened == UIManager::Menu::CompleteMenu) {
            result_.won = true;
            break;
        }
        if (ui_.menuOpened == UIManager::Menu::GameOverMenu) {
            // Once a level, more moves or seconds for coins, when the balance allows or not, once
            // the menu has come in.
            frames(2.5);
            // The test of triedBuying comes first, so a second game over ends the level without
            // another press. When the purchase does not go through, the menu is still open on the
            // next pass, and that pass records the loss.
            if (triedBuying || !pressButton("BuyMoves Button1")) {
                result_.lost = true;
                break;
            }
            triedBuying = true;
            frames(0.5);
            // The board may still be coming to rest behind the menu (a last move's turn of the
            // camera): it is checked at its next rest, as after any input.
            if (ui_.menuOpened == UIManager::Menu::None) {
                ++result_.boughtMoves;
                inputMade();
            }
            // The frames run above have already moved the clock, so the pass can skip the frame at
            // the loop's end.
            continue;
        }
        // Tested on each pass that gets here, also while pieces move, because a count that dips
        // below 0 could be back at 0 by the next rest.
        if (wc_.totalProcessing < 0) problem("the running power count fell to " + std::to_string(wc_.totalProcessing));
        // A single unsettled pass throws the quiet time away. With 2 quiet seconds, a board
        // settled at 10.0, moving at 11.5 and settled again at 12.0 is at rest from 14.0.
        if (!settled()) {
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = now();
        }
        if (quietSince >= 0 && now() - quietSince >= options_.quietSeconds) {
            // One check per rest, however long the board then waits for input to be allowed. The
            // time recorded includes the quiet seconds, so it is never shorter than they are.
            if (restless) {
                restless = false;
                ++result_.settles;
                result_.longestSettle = std::max(result_.longestSettle, now() - inputAt);
                check();
            }
            if (inputAllowed() && now() - start > 0.5) {
                // Half the levels begin with a booster, as a board clear at the start once hung them.
                if (result_.settles == 1 && result_.boosters == 0 && chance(0.5))
                    useBooster();
                else
                    act();
                // Called after the act, so the frames spent idling or paused do not count towards
                // the settle bound.
                inputMade();
            }
        } else if (now() - inputAt > options_.settleBound && !ui_.isPause &&
                   gm_.gameState != VynGameState::GameFinalizing) {
            // The finale sets its specials off one after another, each once the board rests: the
            // board is busy until it ends, which the bound on the whole level watches.
            problem("the board did not settle within " + std::to_string(static_cast<int>(options_.settleBound)) + " s");
            break;
        } else if (inputAllowed() && chance(0.01)) {
            // A finger that does not wait for the pieces to land.
            inputMade();
            // Reached on about one pass in 100 while input is allowed and the quiet time is not
            // yet full.
            if (chance(0.5)) {
                straySwipe();
            } else {
                backend_.tap(pressPoint(*randomCell()));
                ++result_.taps;
            }
        }
        engine_.frame(options_.frameSeconds);
    }
    if (!result_.won && !result_.lost) problem("the level did not end within " + std::to_string(static_cast<int>(options_.maxSeconds)) + " s");
}

}  // namespace

std::vector<std::string> restProblems(const VynGameManager& gm, const engine::SettingsStore& store) {
    std::vector<std::string> problems;
    const double slack = halfPitch(gm);
    std::set<const VynGamePiece*> seen;
    gm.forEachCell([&](const VynBoard& cell) {
        const VynGamePiece* piece = cell.piece();
        if (!piece) return;
        // The set is filled as the cells are visited, so a shared piece is reported at the second
        // cell that holds it.
        if (!seen.insert(piece).second) problems.push_back("a piece record in two cells" + where(cell));
        if (piece->master != &cell) problems.push_back("a cell holds a piece that belongs to another cell" + where(cell));
        if (piece->markedForDestroy)
            problems.push_back("a piece still marked after the powers ended" + where(cell) + " (" + kindName(*piece) + ")");
        // A record without a scene object has no position to compare and is passed over.
        if (piece->thisPiece && distance(piece->thisPiece->transform().position(), cell.position) > slack)
            problems.push_back("a resting piece outside its cell" + where(cell));
    });
    if (gm.wc && gm.wc->totalProcessing != 0)
        problems.push_back("the running power count is " + std::to_string(gm.wc->totalProcessing) + " at rest");
    if (store.getInt(keys::Coins) < 0) problems.push_back("coins are negative: " + std::to_string(store.getInt(keys::Coins)));
    for (const auto& kind : Booster::kinds())
        if (store.getInt(kind.key) < 0)
            problems.push_back(std::string(kind.key) + " is negative: " + std::to_string(store.getInt(kind.key)));
    return problems;
}

size_t liveHeapBytes() {
#ifdef CHAINFALL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // The fields of mallinfo2 are size_t; those of the older mallinfo are int and wrap on large
    // heaps.
    return mallinfo2().uordblks;
#endif
}

SoakLevel soakLevel(std::shared_ptr<const content::LevelData> level, int buildIndex, uint64_t seed,
                    engine::MappedSettingsStore::Values& store, const SoakOptions& options) {
    SoakLevel result;
    {
        // The inner block destroys the backend and then the engine it refers to before the result
        // is returned, so a caller measuring the heap afterwards does not count them.
        engine::Engine engine;
        engine::HeadlessBackend backend(engine);
        // Seeded before the scene is loaded, so that whatever building the level draws from this
        // generator repeats with the seed.
        engine.random().setSeed(seed);
        auto settings = std::make_unique<engine::MemorySettingsStore>();
        for (const auto& [key, value] : store) {
            if (const int* v = std::get_if<int>(&value))
                settings->setInt(key, *v);
            else
                settings->setString(key, std::get<std::string>(value));
        }
        // The engine takes ownership on the next line; this plain pointer is for reading the
        // values back while the engine still lives.
        auto* kept = settings.get();
        engine.setSettings(std::move(settings));
        content::registerLevelScene(engine.scenes(), "soak", buildIndex, std::move(level), content::playAtOnce);
        engine.scenes().load(buildIndex);
        backend.step();  // the load takes effect
        backend.step();  // the scene starts: play begins

        engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
        VynGameManager* gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
        // Returns before the values are copied back, so the caller's store stays as it was.
        if (!gm || !gm->wc || !gm->ui) {
            result.problems.push_back("the level scene has no game manager, rules or level screen");
            return result;
        }
        // The changed seed gives the player a different random sequence from the engine's, and the
        // same seed still repeats both.
        Player(engine, backend, *gm, seed ^ 0x5deece66dULL, options, result).play();
        store = kept->values();
    }
    return result;
}

}  // namespace tools::soak
