#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace progression {

// One tutorial card of the level loading overlay: a title, a small drawing made of the game's own
// sprites (with the chain line the finger draws and short captions), and one sentence of what the
// mechanic does and how to play it. It shows on the levels from `firstLevel` to `lastLevel`.
struct TutorialCard {
    struct Picture {
        const char* sprite;
        engine::Vec2 at;
        float size;
    };
    struct Stroke {
        engine::Vec2 from, to;
    };
    struct Caption {
        const char* text;
        engine::Vec2 at;
    };
    const char* name;
    const char* title;
    const char* sentence;
    std::vector<Stroke> strokes;
    std::vector<Picture> pictures;
    std::vector<Caption> captions;
    int firstLevel, lastLevel;
    // What the card teaches, in the words of the campaign plan.
    std::vector<std::string_view> teaches;
};

// Every card, in the order of the overlay's list: chain, obstacles, specials, goals and merges
// first (levels 1-14), then one for each mechanic the later worlds bring, at its first level.
const std::vector<TutorialCard>& tutorialCards();
// The card level N shows, as an index of `tutorialCards()`, or -1.
int tutorialCardFor(int level);

}  // namespace progression
