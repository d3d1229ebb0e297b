/*
 * Turns a dragged strip of panels into a pager. The drag callback set in awake keeps isScrolling
 * current, and start lays out the panels and fills pannelsPos, without which fixedUpdate does
 * nothing. Each fixed step then finds the nearest panel, rescales them all and, once the drag is
 * over and the glide is slow, eases the content towards that panel.
 */
#include "progression/ScrollingSnap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace {

float smoothStep(float from, float to, float t) {
    // Eases at both ends: t = 0.5 goes half the way, but t = 0.1 only 0.028 of it.
    const float u = t * t * (3 - 2 * t);
    return from * (1 - u) + to * u;
}

}  // namespace

void ScrollingSnap::awake() {
    if (!contentRect) contentRect = gameObject().getComponent<engine::RectTransform>();
    if (scrollRect) scrollRect->onDragChanged = [this](bool dragging) { Scrolling(dragging); };
}

void ScrollingSnap::start() {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // number.
    const size_t count = std::min(static_cast<size_t>(std::max(pannelCount, 0)), instPannels.size());
    pannelsPos.assign(count, {});
    pannelScale.assign(count, {1, 1});
    const float width = pannelPrefab ? pannelPrefab->sizeDelta.x : 0;
    // Each panel is placed from the one before it, so the order matters. With the first at 0, a
    // width of 500 and a gap of 100, panel 1 stands at 600 and is centred by content position
    // -600.
    for (size_t j = 1; j < count; ++j) {
        engine::RectTransform& panel = *instPannels[j];
        panel.anchoredPosition.x = instPannels[j - 1]->anchoredPosition.x + width + static_cast<float>(pannelOffset);
        pannelsPos[j] = {-panel.anchoredPosition.x, -panel.anchoredPosition.y};
    }
}

void ScrollingSnap::Scrolling(bool scroll) {
    isScrolling = scroll;
    if (scroll && scrollRect) scrollRect->inertia = true;
}

void ScrollingSnap::fixedUpdate() {
    if (pannelsPos.empty() || !contentRect) return;
    const float x = contentRect->anchoredPosition.x;
    const float dt = static_cast<float>(engine::Clock::fixedDelta);
    // Positions fall from first to last, so these tests catch content at or past either end and
    // stop its glide there.
    if (scrollRect && !isScrolling && (x >= pannelsPos.front().x || x <= pannelsPos.back().x)) scrollRect->inertia = false;

    float nearest = std::numeric_limits<float>::infinity();
    const float scaleT = std::clamp(scaleSpeed * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < pannelsPos.size(); ++i) {
        const float d = std::fabs(x - pannelsPos[i].x);
        // The strict comparison gives a tie to the lower index.
        if (d < nearest) {
            nearest = d;
            selectedPannelID = static_cast<int>(i);
        }
        const float s = d > 0 ? scaleOffset * static_cast<float>(pannelOffset) / d : std::numeric_limits<float>::infinity();
        // The target runs from 0.8 for far panels to 1.3 for near ones; s = 0.5 also gives 0.8, so
        // there is no jump between the branches.
        const float target = s < 0.5f ? 0.8f : std::min(s, 1.0f) + 0.3f;
        pannelScale[i] = {smoothStep(pannelScale[i].x, target, scaleT), smoothStep(pannelScale[i].y, target, scaleT)};
        instPannels[i]->transform().setLocalScale({pannelScale[i].x, pannelScale[i].y, 0});
    }

    const float v = scrollRect ? std::fabs(scrollRect->velocity.x) : 0;
    if (!isScrolling && v < 400 && scrollRect) scrollRect->inertia = false;
    if (isScrolling || v > 400) return;
    const float t = std::clamp(snapSpeed * dt, 0.0f, 1.0f);
    contentVector = {smoothStep(x, pannelsPos[static_cast<size_t>(selectedPannelID)].x, t), 0};
    contentRect->anchoredPosition = contentVector;
}
