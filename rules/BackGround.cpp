#include "rules/BackGround.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "presentation/VynAudioPlayer.h"

// The world of the scene, as the music chooses it.
void BackGround::ShowBackGround() { ChoseBackground(VynAudioPlayer::trackForBuildIndex(scene().buildIndex())); }

void BackGround::ChoseBackground(int bgNum) {
    if (backGround.empty()) return;
    if (bgNum < 0 || bgNum >= static_cast<int>(backGround.size())) {
        // A world without its own background shows the first; the others stay as they are.
        if (backGround[0]) backGround[0]->setActive(true);
        return;
    }
    for (size_t i = 0; i < backGround.size(); ++i) {
        if (!backGround[i]) continue;
        if (static_cast<int>(i) == bgNum)
            backGround[i]->setActive(true);
        else
            scene().destroy(std::exchange(backGround[i], nullptr));
    }
}
