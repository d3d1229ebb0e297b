#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Label;
}

// The launch screen: an animated "Loading" for a random 5 to 15 seconds, then the main menu.
class Loading : public engine::Component {
public:
    engine::Label* loadingText = nullptr;
    float timeIn = 0;

    void start() override;

private:
    engine::Routine openMainMenu();
    engine::Routine animateText();
};
