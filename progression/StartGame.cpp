/*
 * Runs the main menu. awake seeds the first-launch amounts and decides whether the privacy panel
 * shows, start sets the opening screen, and the buttons then swap panels. isChooseMaps tells
 * whether the world selection is open, which decides what the back key does. totalLevelOpen is
 * read once in start, and both the locks and the entry check in Maps_Button rely on it.
 */
#include "progression/StartGame.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/MenuLinks.h"
#include "progression/Wallet.h"
#include "services/AdmobController.h"

StartGame* StartGame::instance = nullptr;

namespace {

void show(engine::GameObject* panel, bool visible) {
    if (panel) panel->setActive(visible);
}

}  // namespace

bool StartGame::privacyAccepted() const { return engine().settings().getInt(keys::PrivacyPolicy) == 1; }

void StartGame::awake() {
    engine::SettingsStore& store = engine().settings();
    // Comes before the balance is shown, since on a first launch it provides the starting amounts.
    const bool ranNow = progress::firstLaunchSetUp(
        store, {createCoins, setSpecial5, setSpecialH, setSpecialV, setSpecialB, setSpecial6, setSpecialXeng});
    // When the setup has just run, the label takes createCoins directly; otherwise it reads the
    // stored balance.
    if (totalCoins) totalCoins->text = std::to_string(ranNow ? createCoins : Wallet::read(store, engine().log(), keys::Coins));
    show(menuPrivacyPolicy, !privacyAccepted());
}

void StartGame::start() {
    totalLevelOpen = engine().settings().getInt(keys::TotalLevelOpen);
    show(startObject, true);
    show(selectMapsObject, false);
    show(menuBuyBooster, false);
    instance = this;
    AdmobController::setBanner(true);
}

void StartGame::fixedUpdate() {
    // Until acceptance is stored, the button can be pressed only while the toggle is on. After
    // that this step leaves the button alone.
    if (startGame_Button && toggle1 && !privacyAccepted()) startGame_Button->interactable = toggle1->isOn();
}

// The back key is read every frame: a press seen between two fixed steps would otherwise be lost.
void StartGame::update() {
    if (engine().input().keyPressed(engine::Key::Escape)) Back_Button();
}

void StartGame::onDestroy() {
    if (instance == this) instance = nullptr;
}

void StartGame::StartGame_Button() {
    show(menuPrivacyPolicy, false);
    // Stores the 1 that privacyAccepted looks for, so the panel stays hidden the next time the
    // menu wakes.
    engine().settings().setInt(keys::PrivacyPolicy, 1);
}

void StartGame::Privacy_Policy() { engine().openUrl(MenuLinks::inUse().privacyPolicy); }

void StartGame::Play_Button() {
    show(startObject, false);
    show(selectMapsObject, true);
    isChooseMaps = true;
    // The locks and counts are redrawn at each opening of the world selection.
    CheckOnMaps();
}

void StartGame::Back_Button() {
    // From the world selection, back returns to the start screen; from the start screen it leaves
    // the game, or shows the card where closing is impossible.
    if (!isChooseMaps) {
        if (engine().canClose())
            engine().quit();
        else
            show(quitCard, true);
        return;
    }
    isChooseMaps = false;
    show(startObject, true);
    show(selectMapsObject, false);
}

void StartGame::Shop_Button() {
    isBuyMenu = true;
    show(startObject, false);
    show(menuBuyBooster, true);
    AdmobController::setBanner(false);
}

void StartGame::Rate_Game() { engine().openUrl(MenuLinks::inUse().rateAddress()); }

void StartGame::More_Game() { engine().openUrl(MenuLinks::inUse().developerPage); }

void StartGame::Maps_Button(int world) {
    if (world < 1 || world > progress::worldCount) return;
    // World 1 is always open. Were a world 100 levels long, world 3 would need totalLevelOpen to
    // be at least 201. The test is repeated here so that entry does not depend on the lock
    // picture.
    if (world > 1 && totalLevelOpen <= progress::levelsPerWorld * (world - 1)) return;
    engine().scenes().loadAsync("Maps " + std::to_string(world));
}

void StartGame::CheckOnMaps() {
    const int t = totalLevelOpen;
    // Ends at world 2 because world 1 has no lock to set; the arrays count from 0, hence k - 1.
    for (int k = progress::worldCount; k >= 2; --k) {
        const int first = progress::levelsPerWorld * (k - 1);
        const bool open = t > first;
        show(lockMaps[k - 1], !open);
        engine::Label* label = numCounts[k - 1];
        if (!label) continue;
        label->gameObject().setActive(open);
        // Only the world in progress gets a new count. With 100 levels a world and t = 250, world
        // 3 reads "50/100", while worlds 1 and 2 keep the text they had.
        if (open && t <= progress::levelsPerWorld * k) label->text = std::to_string(t - first) + "/100";
    }
    if (numCounts[0] && t <= progress::levelsPerWorld) numCounts[0]->text = std::to_string(t) + "/100";
}
