#pragma once
#include "engine/Component.h"

// The no-more-moves banner: grows to twice its width and height with a bounce when it starts.
class VynNoMoreMoves : public engine::Component {
public:
    void start() override;
};
