/*
 * Builds the veil of the level loading screen with its cards and tips, and hands the pieces to the
 * LoadingStartLevel component on it. The cards come from tutorialCards() and the tips from the
 * table here; all of them, and the two frames around them, are made inactive. That component later
 * turns on at most one frame and one entry in it by index, so the order of the lists matters. The
 * finished overlay is also given to the screen's UIManager.
 */
#include "progression/LoadingOverlay.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/LoadingStartLevel.h"
#include "progression/TutorialCards.h"
#include "progression/UIManager.h"
#include "progression/UiBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace progression {

namespace {

const Color veilColour{0.09f, 0.08f, 0.2f, 0.97f};
const Color lineColour{1, 1, 1, 0.85f};

constexpr std::array<const char*, 8> tips{
    "Every piece past the third raises the combo, and the combo multiplies the score.",
    "Stuck? After a few quiet seconds a possible chain lights up.",
    "No chain left on the board? It shuffles itself.",
    "Moves left over at the end turn into specials that go off for extra points.",
    "Two special pieces side by side can be chained into a merge.",
    "A bomb next to a line piece clears three lines at once.",
    "Treasures fall with the pieces: clear the cells under them to bring them down.",
    "Plan the chain that leaves the next one ready.",
};

// Draws a flat bar 14 units high. Its length comes from the x distance alone, plus 12 so that it
// reaches 6 past both ends: from x = -100 to x = 100 it is 212 wide around 0. The y values just
// place its middle.
void stroke(UiBuilder& b, GameObject& card, const TutorialCard::Stroke& s) {
    const Vec2 mid{(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2};
    GameObject& line = b.centred("Line", &card, mid, {std::abs(s.to.x - s.from.x) + 12, 14})->gameObject();
    b.image(line, lineColour);
    line.getComponent<engine::Image>()->raycastTarget = false;
}

// Both frames take the same place, since the cards and the tips are not shown together.
GameObject& frame(UiBuilder& b, GameObject& overlay, const std::string& name) {
    GameObject& f = b.centred(name, &overlay, {0, 60}, {600, 520})->gameObject();
    b.image(f, look::panelColour, look::panelSprite);
    return f;
}

}  // namespace

GameObject* buildLoadingOverlay(engine::Scene& scene, GameObject& gui) {
    UiBuilder b{scene};
    GameObject& overlay = b.stretched("Loading Start Level", &gui)->gameObject();
    // The veil catches every press while the level is held.
    b.image(overlay, veilColour);
    auto& loading = *overlay.addComponent<LoadingStartLevel>();
    loading.loadingText = b.labelObject("Loading Text", &overlay, {0.5f, 0}, {0, 160}, {400, 140}, "Loading", 48);

    GameObject& tutorials = frame(b, overlay, "Tutorial");
    loading.tutorialObj = &tutorials;
    for (const TutorialCard& c : tutorialCards()) {
        GameObject& card = b.stretched(c.name, &tutorials)->gameObject();
        b.labelObject("Title", &card, {0.5f, 1}, {0, -36}, {560, 70}, c.title, 46);
        GameObject& drawing = b.centred("Drawing", &card, {0, 40}, {560, 160})->gameObject();
        for (const TutorialCard::Stroke& s : c.strokes) stroke(b, drawing, s);
        for (const TutorialCard::Picture& p : c.pictures) b.icon(drawing, "Picture", p.at, p.size, p.sprite);
        for (const TutorialCard::Caption& k : c.captions)
            b.labelObject("Caption", &drawing, {0.5f, 0.5f}, k.at, {90, 44}, k.text, 36);
        b.labelObject("Sentence", &card, {0.5f, 0}, {0, 40}, {540, 150}, c.sentence, 30)->wordWrap = true;
        card.setActive(false);
        // The position here is the number tutorialCardFor() returns, so cards must be appended in
        // the order of tutorialCards() with none skipped.
        loading.tutorialList.push_back(&card);
    }
    tutorials.setActive(false);

    GameObject& tipFrame = frame(b, overlay, "Tips");
    loading.tipsObj = &tipFrame;
    b.labelObject("Tip Title", &tipFrame, {0.5f, 1}, {0, -40}, {560, 70}, "Tip", 46);
    b.icon(tipFrame, "Tip Icon", {0, 90}, 110, "ui.icon.booster");
    for (size_t i = 0; i < tips.size(); ++i) {
        engine::Label* tip = b.labelObject("Tip " + std::to_string(i + 1), &tipFrame, {0.5f, 0}, {0, 50}, {540, 200}, tips[i], 32);
        tip->wordWrap = true;
        tip->gameObject().setActive(false);
        loading.tipsList.push_back(&tip->gameObject());
    }
    tipFrame.setActive(false);

    // A GUI without a UIManager still gets its overlay; the caller then has it from the returned
    // pointer.
    if (auto* ui = gui.getComponent<UIManager>()) ui->LoadingBg = &overlay;
    return &overlay;
}

}  // namespace progression
