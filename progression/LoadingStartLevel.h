#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class VynGameManager;

// The overlay that covers a level for a few seconds before play: an animated "Loading", and a
// tutorial card on the first levels or, later, now and then a tip. When it ends it starts the level
// and removes itself.
class LoadingStartLevel : public engine::Component {
public:
    engine::Label* loadingText = nullptr;
    int timeInMin = 4;
    int timeInMax = 11;  // excluded
    int levelCurrent = 0;
    std::vector<engine::GameObject*> loadingBG;
    // The cards of progression::tutorialCards(), in its order: chain, obstacles, specials, goals,
    // merges, then one per mechanic of the later worlds.
    std::vector<engine::GameObject*> tutorialList;
    std::vector<engine::GameObject*> tipsList;
    engine::GameObject* tutorialObj = nullptr;
    engine::GameObject* tipsObj = nullptr;
    VynGameManager* gm = nullptr;
    float timeIn = 0;

    void start() override;

    // The tutorial card a level shows (an index of `tutorialList`), or -1 for none: the first
    // fourteen levels teach in this order, and each later mechanic has its card at its first level;
    // the levels without one may show a tip instead.
    static int tutorialCardFor(int level);

private:
    engine::Routine startLevel();
    engine::Routine animateText();
    engine::Routine raiseBoosterBar();
    void showTutorialOrTip();
};
