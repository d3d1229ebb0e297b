/*
 * Fills one world's level select from stored progress and turns taps into scene loads. On start it
 * writes the title, then builds a button for each listed level, unlocks those reached, sets their
 * stars and hangs them under the spacer for their range. Labels count within the world; the
 * zero-based world index times 100 is added to get the global number used for stars and loading.
 * `leaving_` is shared by the level buttons and the back action, so one accepted load blocks the
 * next.
 */
#include "progression/LevelManager.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/LevelButton.h"

namespace {

// The level number a label stands for; 0 when it is not a whole number.
int numberOf(const std::string& label) {
    int n = 0;
    // Parsing stops at the first character that does not fit, so the end check is what rejects
    // "12a". "-3" does parse; FillList excludes it with n >= 1.
    const auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), n);
    return ec == std::errc() && end == label.data() + label.size() ? n : 0;
}

}  // namespace

void LevelManager::start() {
    TitleMaps();
    FillList();
}

// The back key is read every frame: a press seen between two fixed steps would otherwise be lost.
void LevelManager::update() {
    if (engine().input().keyPressed(engine::Key::Escape)) Back();
}

void LevelManager::TitleMaps() {
    if (title && hasLevels()) title->text = "WORLD " + std::to_string(world() + 1);
}

void LevelManager::FillList() {
    const int t = engine().settings().getInt(keys::TotalLevelOpen);
    const int w = world();
    for (const Level& entry : LevelList) {
        engine::GameObject* copy = engine().templates().instantiate(levelButton, scene());
        if (!copy) continue;
        auto* lv = copy->getComponent<LevelButton>();
        if (!lv) {
            engine().log().error("LevelManager: the level button template carries no LevelButton");
            scene().destroy(copy);
            return;
        }
        copy->setName("Level " + entry.LevelLable + " Button");
        if (lv->LevelText) lv->LevelText->text = entry.LevelLable;
        const int n = numberOf(entry.LevelLable);
        // Only a real level number is reached by progress: a label that is no number would
        // otherwise open the scene before the first level.
        const bool reached = w <= 14 && n >= 1 && t - progress::levelsPerWorld * w >= n;
        // Label "1" is unlocked even in a world not yet reached, but OpenStar is then skipped.
        // With t = 105 and w = 1, 105 - 100 = 5, so labels 1 to 5 are reached.
        if (entry.LevelLable == "1" || reached) SendMessenger(*lv);
        if (reached) OpenStar(entry.LevelLable, *lv);
        engine::GameObject* spacer = n > 80 ? Spacer5 : n > 60 ? Spacer4 : n > 40 ? Spacer3 : n > 20 ? Spacer2 : n > 0 ? Spacer1 : nullptr;
        if (spacer) copy->transform().setParent(&spacer->transform(), false);
    }
}

void LevelManager::SendMessenger(LevelButton& lv) {
    lv.unlocked = 1;
    auto* button = lv.gameObject().getComponent<engine::Button>();
    if (!button) return;
    const int n = lv.LevelText ? numberOf(lv.LevelText->text) : 0;
    button->onClick = {[this, n] { LoadLevels(n); }};
}

void LevelManager::OpenStar(const std::string& str, LevelButton& lv) {
    if (!hasLevels()) return;
    const int stars = engine().settings().getInt(keys::levelStars(numberOf(str) + progress::levelsPerWorld * world()));
    const bool shown = stars >= 1 && stars <= 3;
    if (lv.Star1) lv.Star1->setActive(shown);
    if (lv.Star2) lv.Star2->setActive(shown && stars >= 2);
    if (lv.Star3) lv.Star3->setActive(shown && stars == 3);
}

void LevelManager::LoadLevels(int value) {
    if (!hasLevels() || leaving_) return;
    // A load that returns null leaves the flag clear, so the player can tap again. Label 5 with
    // world() = 1 loads level 105.
    leaving_ = engine().scenes().loadAsync(value + progress::levelsPerWorld * world()) != nullptr;
}

void LevelManager::Back() {
    if (!leaving_) leaving_ = engine().scenes().loadAsync("Start") != nullptr;
}
