#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Label;
class RectTransform;
}  // namespace engine
class VynGameManager;
class VynWinningConditions;

// The in-level screen, on "GUI": the moves or time left, the score and level, the goal counters,
// the menus that close a level and the cloud cover's objects. The level rules refresh it.
class UIManager : public engine::Component {
public:
    engine::Label* limitText = nullptr;
    engine::Label* countLimitLeft = nullptr;
    engine::Label* score = nullptr;
    engine::Label* levelText = nullptr;
    engine::Label* scoreTarget = nullptr;
    // On score levels: the bar that fills towards the three stars, and each star's lit picture.
    engine::RectTransform* scoreBarFill = nullptr;
    std::array<engine::GameObject*, 3> scoreStars{};
    engine::Label* shadedTargetText = nullptr;
    engine::GameObject* checkShadedFinishObj = nullptr;
    engine::Label* rockTargetText = nullptr;
    engine::GameObject* checkRockFinishObj = nullptr;
    engine::Label* lockTargetText = nullptr;
    engine::GameObject* checkLockFinishObj = nullptr;
    engine::Label* iceTargetText = nullptr;
    engine::GameObject* checkIceFinishObj = nullptr;
    engine::Label* blockTargetText = nullptr;
    engine::GameObject* checkBlockFinishObj = nullptr;
    // Per colour number.
    std::array<engine::Label*, 9> countDownTypeText{};
    std::array<int, 9> numType{};
    std::array<engine::GameObject*, 9> checkTypeFinish{};
    // Per treasure kind: as many as the rules' `treasureLimit`.
    std::array<engine::GameObject*, 4> checkTreasure{};
    std::array<engine::Label*, 4> cdTreasureText{};
    // Per special kind, in the order of the rules' `boomToGet`.
    std::vector<engine::Label*> countDownBoomText = std::vector<engine::Label*>(5, nullptr);
    std::vector<engine::GameObject*> checkBoom = std::vector<engine::GameObject*>(5, nullptr);
    std::vector<int> numBoom;
    engine::GameObject* shadowMenu = nullptr;
    engine::GameObject* pauseMenu = nullptr;
    engine::GameObject* gameOverMenu = nullptr;
    engine::GameObject* completeMenu = nullptr;
    int maxCombo = 0;
    // The end of the level is being processed.
    bool isProcessing = false;
    // Drifting-cloud template ids.
    std::vector<std::string> Cloud;
    engine::RectTransform* positionCreatCloud1 = nullptr;
    engine::RectTransform* positionCreatCloud2 = nullptr;
    engine::GameObject* listCloudCoatedObj = nullptr;
    engine::RectTransform* cloudMoveRandomObj = nullptr;
    std::array<engine::Animator*, 4> listCloudCoated{};
    // A menu or the loading overlay holds the level: no input, and the level clock stops.
    bool isBusy = false;
    bool isPause = false;
    engine::Camera* cam = nullptr;
    engine::GameObject* LoadingBg = nullptr;
    // The in-level booster shop, opened by an empty booster.
    engine::GameObject* menuItem = nullptr;
    engine::GameObject* hBoosters = nullptr;
    engine::GameObject* vBoosters = nullptr;
    // Raises the booster bar.
    engine::GameObject* helpButton = nullptr;
    engine::Animator* boostersAnim = nullptr;
    // Whether the bar holds a booster this level offers.
    bool offersBoosters() const;
    // The bar was raised with the help button, and how long ago it was last touched.
    bool isClickButtonBoosters = false;
    float timeStartBooster = 0;
    // Mirror of the stored vibration switch; nothing vibrates on it.
    bool isVibrate = true;
    VynGameManager* gm = nullptr;
    static inline UIManager* instance = nullptr;

    // Which end the level reached, and the stars of a win: what the menus show and save.
    enum class Menu { None, CompleteMenu, GameOverMenu };
    Menu menuOpened = Menu::None;
    int stars = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void LimitLeft();
    void Score();
    void ScoreTarget();
    void ClearShaded();
    void ClearRock();
    void ClearLock();
    void ClearIce();
    void ClearBlock();
    void GetTypeGame();
    void TreasureGame();
    void BoombTarget();
    void CompleteMenu();
    void GameOverMenu();
    // Adds one drifting cloud.
    void EffectCloud();
    // Opens the pause menu; refused while a menu is up or the end of the level is being processed.
    void PauseButton();
    // Raises the booster bar, under the same refusal.
    void Help_Button();

    // "1-1" … "15-…" for a global level number.
    static std::string levelLabel(int buildIndex);
    // The time left as shown: seconds, or minutes ":" seconds above 59; empty when it is negative.
    static std::string timeLeftText(float secondsLeft);

private:
    VynWinningConditions* wc() const;
    engine::Routine startRoutineOfLevel();
    engine::Routine completeMenuRoutine();
    engine::Routine pauseBanner();
    void offerInterstitial();
    engine::Routine gameOverMenuRoutine();
    void HideTarget();
    void arrangeCounters();
    void showScoreProgress();
    static void showMenu(engine::GameObject* menu);
};
