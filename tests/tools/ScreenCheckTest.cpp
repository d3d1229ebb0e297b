// The screen check's rules on small screens made for them: each fault is named by its rule, and a
// screen without faults reads clean.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/UiBuilder.h"
#include "tools/screens/ScreenCheck.h"
#include "tools/sim/Simulator.h"

namespace {

using engine::Color;
using engine::GameObject;
using progression::UiBuilder;

// Lays out small screens in code and checks which faults the screen check reports for them.
// faultsOf loads a fixture level in a new simulator, hides its GUI, puts a canvas with a dark
// backdrop over it and lets the case's build function fill that canvas. It then runs a short
// script and passes the engine and a photograph of it to the check. One case expects no faults,
// the table expects a given rule for each layout, and the last test checks the contrast formula
// alone.
const std::filesystem::path source = CHAINFALL_SOURCE_DIR;
const Color dark{0.1f, 0.1f, 0.2f, 1}, light{0.95f, 0.95f, 0.95f, 1};

// A level's scene with a canvas of our own over it, laid out by `build`, and the faults read.
std::vector<tools::ScreenFault> faultsOf(const std::function<void(UiBuilder&, GameObject&)>& build) {
    tools::Simulator sim(3);
    sim.engine().setWindowSize(540, 960);
    EXPECT_TRUE(sim.load(source / "tests/fixtures/one-chain-wins-3x3.json").empty());
    engine::Scene& scene = sim.engine().activeScene();
    for (const auto& o : scene.objects())
        if (o->name() == "GUI") o->setActive(false);  // only what the case lays out
    UiBuilder ui{scene};
    GameObject& canvas = *scene.createObject("Test Canvas");
    canvas.addComponent<engine::Canvas>()->sortingOrder = 50;
    canvas.addComponent<engine::RectTransform>()->stretch();
    // The backdrop is created before the case's own objects, so they are drawn over it and light
    // writing has a dark ground to be measured against.
    ui.image(ui.stretched("Backdrop", &canvas)->gameObject(), dark, "", false);
    build(ui, canvas);
    // The new objects go through a short run before the photograph is taken; until then they have
    // only been created.
    std::istringstream frame("wait 0.1\n");
    std::ostringstream out, err;
    sim.run(tools::parseSimScript(frame), out, err);
    return tools::checkScreen(sim.engine(), tools::photograph(sim.engine()));
}

// One line for each fault and an empty string for none, so comparing with "" both tests for a
// clean screen and prints the faults when it fails.
std::string rulesOf(const std::vector<tools::ScreenFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.rule + ": " + f.what + "\n";
    return out;
}

GameObject& button(UiBuilder& ui, GameObject& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                   const std::string& caption) {
    GameObject& face = ui.centred(name, &parent, at, size)->gameObject();
    ui.image(face, {0.2f, 0.6f, 0.28f, 1}, progression::look::buttonSprite);
    // The caption's box is 20 smaller than the button each way: a 200 by 90 button leaves 180 by
    // 70 for the text, and the 160 by 80 one of the long caption case leaves 140 by 60.
    ui.labelObject("Caption", &face, {0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y - 20}, caption, 30);
    face.addComponent<engine::Button>();
    return face;
}

TEST(ScreenCheck, ATidyScreenReadsClean) {
    const auto faults = faultsOf([](UiBuilder& ui, GameObject& canvas) {
        GameObject& panel = ui.centred("Panel", &canvas, {0, 0}, {400, 400})->gameObject();
        ui.image(panel, {0.36f, 0.32f, 0.78f, 1}, progression::look::panelSprite);
        ui.labelObject("Title", &panel, {0.5f, 1}, {0, -40}, {300, 60}, "Hello", 40);
        button(ui, panel, "Ok Button", {0, -80}, {200, 90}, "OK");
        ui.icon(panel, "Icon", {0, 40}, 60, "ui.icon.coin");
    });
    EXPECT_EQ(rulesOf(faults), "");
}

TEST(ScreenCheck, EachFaultIsNamedByItsRule) {
    struct Case {
        const char* what;
        std::function<void(UiBuilder&, GameObject&)> build;
        const char* rule;
    };
    const Case cases[] = {
        {"a caption too long for its button",
         [](UiBuilder& ui, GameObject& c) { button(ui, c, "Long Button", {0, 0}, {160, 80}, "A caption far too long"); },
         tools::rule::textFits},
        {"two buttons over each other",
         [](UiBuilder& ui, GameObject& c) {
             button(ui, c, "First Button", {0, 0}, {200, 90}, "One");
             // The first button spans -100 to 100 across and -45 to 45 up, this one -40 to 160 and
             // -25 to 65, so they share an area of 140 by 70.
             button(ui, c, "Second Button", {60, 20}, {200, 90}, "Two");
         },
         tools::rule::overlap},
        {"a button half off the screen",
         [](UiBuilder& ui, GameObject& c) { button(ui, c, "Edge Button", {300, 0}, {200, 90}, "Edge"); },
         tools::rule::reachable},
        {"a button partly under a picture over it",
         [](UiBuilder& ui, GameObject& c) {
             button(ui, c, "Under Button", {0, 0}, {200, 90}, "Under");
             // Created after the button, so it lies on top. It spans 40 to 140 across and is
             // taller than the button, hiding the right 60 of the button's 200 and leaving the
             // rest in view.
             ui.image(ui.centred("Sticker", &c, {90, 0}, {100, 200})->gameObject(), light);
         },
         tools::rule::reachable},
        {"dark writing on a dark ground",
         [](UiBuilder& ui, GameObject& c) { ui.labelObject("Dim", &c, {0.5f, 0.5f}, {0, 0}, {300, 60}, "Dim", 40, {0.2f, 0.2f, 0.3f, 1}); },
         tools::rule::contrast},
        {"a flat square where an icon belongs",
         [](UiBuilder& ui, GameObject& c) { ui.decoration("Flat", c, {0.5f, 0.5f}, {0, 0}, {60, 60}, "", {0.6f, 0.6f, 0.6f, 1}); },
         tools::rule::placeholder},
        {"a product code for words",
         [](UiBuilder& ui, GameObject& c) { ui.labelObject("Ask", &c, {0.5f, 0.5f}, {0, 0}, {400, 60}, "Buy coins200?", 36); },
         tools::rule::words},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = faultsOf(c.build);
        // One fault of the expected rule is enough. A layout may break other rules as well without
        // failing its case, and the full list is printed only when the expected one is absent.
        bool found = false;
        for (const auto& f : faults) found = found || f.rule == c.rule;
        EXPECT_TRUE(found) << rulesOf(faults);
    }
}

TEST(ScreenCheck, ContrastIsMeasuredByLuminance) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance. White on black gives
    // 1.05 / 0.05 = 21, and a colour on itself gives 1.
    EXPECT_NEAR(tools::contrastRatio(0xFFFFFFFF, 0xFF000000), 21, 0.01);
    EXPECT_NEAR(tools::contrastRatio(0xFF777777, 0xFF777777), 1, 0.01);
    // This grey has a luminance of about 0.181, so 1.05 / 0.231 is about 4.54. A ratio taken from
    // the raw channel values would come out far lower.
    EXPECT_NEAR(tools::contrastRatio(0xFFFFFFFF, 0xFF767676), 4.54, 0.05);
}

}  // namespace
