#pragma once
#include <string>

#include "engine/Component.h"

// A button that loads the scene named `sceneName` when it is tapped and released over it.
class VynLoadThisLevel : public engine::Component {
public:
    std::string sceneName = "SceneNameHere";
    void onPointerClick() override;
};

// The same button of the older group.
class WyxLoadThisLevel : public engine::Component {
public:
    std::string sceneName = "name!";
    void onPointerClick() override;
};
