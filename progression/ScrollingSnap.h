#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

// A paging scroll view: the panels sit side by side in the content, the one nearest the middle is
// selected and grows while the others shrink, and once the finger lets go and the glide has slowed
// the content settles on the selected panel.
class ScrollingSnap : public engine::Component {
public:
    int pannelCount = 0;
    int pannelOffset = 0;  // gap between panels
    float snapSpeed = 0, scaleOffset = 0, scaleSpeed = 0;
    engine::RectTransform* pannelPrefab = nullptr;  // its width is the panels' width
    engine::ScrollView* scrollRect = nullptr;
    std::vector<engine::RectTransform*> instPannels;
    std::vector<engine::Vec2> pannelsPos;  // the content position that centres each panel
    std::vector<engine::Vec2> pannelScale;
    engine::RectTransform* contentRect = nullptr;
    engine::Vec2 contentVector{};
    int selectedPannelID = 0;
    bool isScrolling = false;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    // Bound to the start (true) and end (false) of a drag.
    void Scrolling(bool scroll);
};
