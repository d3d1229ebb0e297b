/*
 * Builds two full-screen scenes in code: the launch screen and the notice for a level that cannot
 * be played. Both start from the same backdrop root with a canvas, then hang labels, icons and
 * components on it through a UiBuilder that lives just for the call. What happens afterwards is up
 * to the components and the button listener left in the scene.
 */
#include "progression/LaunchScreen.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/Loading.h"
#include "progression/SceneComponents.h"
#include "progression/UiBuilder.h"
#include "services/NotificationsGame.h"

using engine::GameObject;

namespace progression {

namespace {

constexpr float referenceHeight = 1280;
const engine::Color backdrop{0.13f, 0.11f, 0.3f, 1};

GameObject& screen(UiBuilder& b, const std::string& name) {
    GameObject* root = b.scene.createObject(name);
    root->addComponent<engine::Canvas>()->referenceHeight = referenceHeight;
    root->addComponent<engine::RectTransform>()->stretch();
    b.image(*root, backdrop);
    return *root;
}

}  // namespace

void buildLaunchScene(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    UiBuilder b{scene};
    GameObject& root = screen(b, "Launch Screen");
    b.labelObject("Title", &root, {0.5f, 0.5f}, {0, 220}, {520, 140}, "Chainfall", 104);
    GameObject& pieces = b.centred("Pieces", &root, {0, 40}, {600, 120})->gameObject();
    // Five icons 115 apart, centred on the row: i = 0 gives x = -230, i = 2 gives 0 and i = 4
    // gives 230.
    for (int i = 0; i < 5; ++i)
        b.icon(pieces, "Piece", {static_cast<float>(i - 2) * 115, 0}, 100, ("piece.colour." + std::to_string(i)).c_str());
    auto* loading = root.addComponent<Loading>();
    loading->loadingText = b.labelObject("Loading Text", &root, {0.5f, 0}, {0, 200}, {400, 140}, "Loading", 48);
    root.addComponent<NotificationsGame>();
}

void buildLevelUnavailableScene(engine::Scene& scene, int level) {
    engine::Scene::Batch batch(scene);
    UiBuilder b{scene};
    GameObject& root = screen(b, "Level Unavailable");
    root.addComponent<Back>();
    const int world = progress::worldOf(level);
    GameObject& panel = b.centred("Message Panel", &root, {0, 40}, {600, 520})->gameObject();
    b.image(panel, look::panelColour, look::panelSprite);
    b.labelObject("Level Text", &panel, {0.5f, 1}, {0, -40}, {560, 90},
                  std::to_string(world) + "-" + std::to_string(progress::levelInWorld(level)), 64);
    b.labelObject("Message", &panel, {0.5f, 0.5f}, {0, 30}, {540, 140}, "this level is not available yet", 40)->wordWrap = true;
    engine::Button* back = b.iconButton("World Button", &panel, {0.5f, 0}, {0, 40}, {260, 100}, "ui.icon.home");
    // The world is captured by value because the local is gone when the button is pressed; the
    // scene is captured by reference and has to outlive its button.
    back->addListener([&scene, world] { scene.engine().scenes().loadAsync("Maps " + std::to_string(world)); });
}

}  // namespace progression
