#pragma once
#include "engine/Component.h"

// A darker copy of the parent's text drawn just behind it, so that light pop-up texts read over
// light pieces. Follows the parent's text.
class TextShadow : public engine::Component {
public:
    void update() override;
};
