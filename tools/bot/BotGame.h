#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "content/LevelFile.h"

namespace engine {
class Engine;
class HeadlessBackend;
}  // namespace engine

namespace tools::bot {

class Policy;

struct PlayOptions {
    // Game seconds a player takes to pick a chain once the board rests; in timed levels it costs
    // time, in move levels nothing.
    double thinkSeconds = 1.0;
    // End the play as soon as its goals are met (the finale and its stars are skipped): enough to
    // know how many moves or seconds winning took.
    bool stopAtWin = false;
    // A play that has not ended after this many game seconds counts as lost (a stuck level).
    double maxSeconds = 1800;
    // Game time of one frame. The game runs at any frame rate (the client follows the wall clock);
    // a bot play runs at a slow phone's rate, which costs a third of the frames of 60 per second.
    double frameSeconds = 1.0 / 20.0;
    // Count, at the first chain, the pieces a finger cannot reach (PlayResult::unreachable).
    bool checkReach = false;
    // Build what only a player sees and hears (pop-ups, effects, sound): the same game, at a cost.
    bool presentation = false;
};

// One play of a level. Plain data, so worker processes can hand it back through shared memory.
struct PlayResult {
    uint64_t seed = 0;
    bool won = false;
    bool stuck = false;     // ended by `maxSeconds`, not by the level
    int movesMade = 0;
    int movesLeft = 0;      // when the end began; 0 in a level without a move limit
    double secondsLeft = 0; // likewise for a time limit
    double secondsUsed = 0; // the level's clock when the end began (for a timed level)
    int64_t score = 0;
    int stars = 0;          // 0 for a loss, or with stopAtWin
    int refused = 0;        // chains the bot drew that the game did not take (a bot fault)
    int logLines = 0;       // warnings and errors the level wrote while it was built and started
    int unreachable = 0;    // with checkReach: pieces under the level screen or outside the view
};

// Plays the level scene running in `engine` (loaded and started) until its end menu opens, as
// BotGame does; `choices` picks among the policy's equals. Many levels may so be played, one after
// another, in one engine. The result's seed is left to the caller.
PlayResult playRunningLevel(engine::Engine& engine, engine::HeadlessBackend& backend, Policy& policy,
                            const PlayOptions& options, std::mt19937_64& choices);

// Plays one level headless through the real level scene, input routing, routines and rules. Every
// play gets a fresh engine seeded with its seed, so a play replays exactly from that seed alone.
class BotGame {
public:
    explicit BotGame(std::shared_ptr<const content::LevelData> level);

    PlayResult play(uint64_t seed, Policy& policy, const PlayOptions& options = {}) const;
    const content::LevelData& level() const { return *level_; }

private:
    std::shared_ptr<const content::LevelData> level_;
};

}  // namespace tools::bot
