/*
 * Drives what the player sees around the board: goal counters, score bar and stars, pause and end
 * menus, the booster panel and cloud covers. The numbers come from the winning conditions and the
 * game manager. start first removes the counters the level does not use, and later calls write
 * what is left into the others. isBusy is the shared gate: while it is set, the pause and help
 * buttons do nothing.
 */
#include "progression/UIManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/GameData.h"
#include "rules/VynWinningConditions.h"
#include "services/AdmobController.h"

using engine::GameObject;
using engine::Label;

namespace {

void setText(Label* label, const std::string& text) {
    if (label) label->text = text;
}

// Null when there is no label or it has no parent; callers take that as having no tile.
GameObject* parentOf(Label* label) {
    if (!label || !label->transform().parent()) return nullptr;
    return &label->transform().parent()->gameObject();
}

// A goal counter: the count left, or the mark and an empty label once it is 0 or less.
void showCount(Label* label, GameObject* mark, int left) {
    if (!label) return;
    if (left <= 0) {
        label->text.clear();
        if (mark) mark->setActive(true);
    } else {
        label->text = std::to_string(left);
    }
}

void showPanelCount(Label* label, GameObject* mark, int left) {
    // Asks for the mark as well as the label. removeCounter nulls both, so a later update of a
    // removed panel ends here.
    if (!label || !mark) return;
    if (GameObject* parent = parentOf(label)) parent->setActive(true);
    showCount(label, mark, left);
}

bool isUnder(const GameObject& object, const GameObject& holder) {
    // The walk starts at the object itself, so an object counts as being under itself.
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &holder) return true;
    return false;
}

// A counter removed from the screen is destroyed, not hidden: the tile that holds its label, and
// its mark with it.
void removeCounter(engine::Scene& scene, Label*& label, GameObject*& mark) {
    GameObject* holder = parentOf(label);
    if (holder) scene.destroy(holder);
    // A mark inside the tile goes with it; only one placed elsewhere needs its own destroy.
    if (mark && !(holder && isUnder(*mark, *holder))) scene.destroy(mark);
    // Both arguments are references to the caller's pointers, so clearing them here makes later
    // updates skip this counter.
    label = nullptr;
    mark = nullptr;
}

}  // namespace

// Looked up anew at each call instead of being kept, and possibly null, which is why callers test
// it.
VynWinningConditions* UIManager::wc() const { return VynUtils::wc; }

void UIManager::awake() {
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    if (auto* camera = scene().find("Camera")) cam = camera->getComponent<engine::Camera>();
    // The covers only hide the board: presses go through them.
    if (cloudMoveRandomObj) cloudMoveRandomObj->raycastTarget = false;
    if (boostersAnim) boostersAnim->play("Boosters Move Down");
    // The setting records "off", so any stored value other than 1 leaves vibration on.
    isVibrate = engine().settings().getInt(keys::VibrateOff) != 1;
    // The loading overlay holds the level from the start, before the level clock's first tick.
    if (LoadingBg) isBusy = true;
    instance = this;
}

void UIManager::start() {
    // A loading overlay holds the level until it starts play itself; without one play starts now.
    if (LoadingBg) {
        isBusy = true;
    } else if (gm) {
        // Play is opened before StartGame runs, so the level begins with moves allowed and the
        // buttons live.
        gm->canMove = true;
        isBusy = false;
        gm->StartGame();
    }
    numBoom.assign(countDownBoomText.size(), 0);
    // The head of the screen shows the level as it starts from the first frame on.
    setText(levelText, levelLabel(scene().buildIndex()));
    // Runs before the score calls below: it clears the pointers of what it destroys, and those
    // calls then skip a bar that is gone.
    HideTarget();
    LimitLeft();
    ScoreTarget();
    Score();
    startRoutine("startRoutineOfLevel", startRoutineOfLevel());
}

void UIManager::update() {
    // The device's back key; read once a frame so that one press is one pause.
    if (engine().input().keyPressed(engine::Key::Escape)) PauseButton();
    // Counts seconds since the last reset, made by Help_Button and at the end of
    // startRoutineOfLevel.
    timeStartBooster += static_cast<float>(engine().clock().deltaTime());
}

void UIManager::PauseButton() {
    // This method sets isBusy itself, so a second press does nothing until the flag is cleared.
    if (isBusy || isProcessing) return;
    showMenu(shadowMenu);
    showMenu(pauseMenu);
    if (boostersAnim) boostersAnim->play("Boosters Move Down");
    if (gm) gm->canMove = false;
    isBusy = true;
    isPause = true;
    startRoutine("pauseBanner", pauseBanner());
}

engine::Routine UIManager::pauseBanner() {
    co_await engine::waitSeconds(1);
    AdmobController::setBanner(true);
}

// One child with its own active flag set is enough; a missing holder counts as no boosters.
bool UIManager::offersBoosters() const {
    if (!hBoosters) return false;
    for (const engine::Transform* child : hBoosters->transform().children())
        if (child->gameObject().activeSelf()) return true;
    return false;
}

void UIManager::Help_Button() {
    if (isBusy || isProcessing) return;
    if (helpButton) helpButton->setActive(false);
    // Opening the panel restarts the booster timer.
    timeStartBooster = 0;
    isClickButtonBoosters = true;
    if (boostersAnim) boostersAnim->play("Boosters Move Up");
    AdmobController::setBanner(false);
}


void UIManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Routine UIManager::startRoutineOfLevel() {
    // The rules are fetched after this wait, so the clouds follow the conditions in force by then.
    co_await engine::waitSeconds(0.2);
    if (VynWinningConditions* rules = wc(); rules && rules->createCloud)
        for (int i = 0; i < rules->numberCloudCreate; ++i) EffectCloud();
    isClickButtonBoosters = false;
    // Reset last, so the wait above is not counted in the booster time.
    timeStartBooster = 0;
}

std::string UIManager::levelLabel(int buildIndex) {
    // World and level within it, so the fifth level of world 2 reads "2-5".
    return std::to_string(progress::worldOf(buildIndex)) + "-" + std::to_string(progress::levelInWorld(buildIndex));
}

std::string UIManager::timeLeftText(float secondsLeft) {
    // The empty string means time has run out; LimitLeft then leaves the last text standing.
    if (secondsLeft < 0) return {};
    // Both parts are cut down, not rounded: 75.9 seconds gives m = 1 and s = 15, shown as "1:15".
    const int m = static_cast<int>(secondsLeft / 60);
    const int s = static_cast<int>(secondsLeft - 60.0f * m);
    return secondsLeft > 59 ? std::to_string(m) + ":" + std::to_string(s) : std::to_string(s);
}

void UIManager::LimitLeft() {
    VynWinningConditions* rules = wc();
    if (!rules || !gm) return;
    // The time limit is looked at first, so a timed level never shows its moves.
    if (rules->isTimerGame) {
        setText(limitText, "Time");
        const std::string left = timeLeftText(rules->TimeGiven - rules->timeKeeper);
        if (!left.empty()) setText(countLimitLeft, left);
        return;
    }
    setText(limitText, "Move");
    // Without a cap on moves there is nothing to count down.
    if (!rules->isMaxMovesGame) {
        setText(countLimitLeft, "∞");
        return;
    }
    // The finale spends moves in whole specials, which can take the count below 0.
    setText(countLimitLeft, std::to_string(std::max(0, rules->allowedMoves - gm->moves)));
}

void UIManager::Score() {
    if (!gm) return;
    setText(score, std::to_string(gm->score));
    // The bar is redrawn with the number so that the two never disagree.
    showScoreProgress();
}

void UIManager::ScoreTarget() {
    if (VynWinningConditions* rules = wc()) setText(scoreTarget, std::to_string(rules->scoreToReach));
    showScoreProgress();
}

// The bar spans the highest of the three thresholds; each star stands at its own and lights once
// the score has earned it.
void UIManager::showScoreProgress() {
    VynWinningConditions* rules = wc();
    // The bar is the parent of the fill. A missing fill, as after HideTarget on a level without a
    // score goal, makes the whole method do nothing.
    auto* bar = scoreBarFill ? scoreBarFill->transform().parent() : nullptr;
    auto* barRect = bar ? bar->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!rules || !gm || !barRect) return;
    const std::array<long long, 3> thresholds{rules->scoreToReach, rules->scoreMilestone2, rules->scoreMilestone3};
    // The 1 keeps the divisor above zero when all three thresholds are 0.
    const auto top = static_cast<double>(std::max({1LL, thresholds[0], thresholds[1], thresholds[2]}));
    const float width = barRect->sizeDelta.x;
    // Turns points into a distance along the bar, held between 0 and its full width. With a top of
    // 4000 and a width of 200, 1000 points lie at 50, and 5000 still at 200.
    const auto along = [&](long long points) {
        return width * static_cast<float>(std::clamp(static_cast<double>(points) / top, 0.0, 1.0));
    };
    scoreBarFill->sizeDelta.x = along(gm->score);
    for (size_t i = 0; i < scoreStars.size(); ++i) {
        if (!scoreStars[i]) continue;
        // The first star lights on reaching its threshold, the other two only on passing theirs:
        // with scoreMilestone2 at 2000, a score of 2000 leaves the second star dark and 2001
        // lights it.
        const bool earned = i == 0 ? gm->score >= thresholds[i] : gm->score > thresholds[i];
        scoreStars[i]->setActive(earned);
        // The star's parent is moved, not the star, so each star must have a parent.
        if (auto* place = scoreStars[i]->transform().parent()->gameObject().getComponent<engine::RectTransform>())
            place->anchoredPosition = {along(thresholds[i]), 0};
    }
}

// This and the four methods after it work alike: they show the tile again and write how many are
// left, or the mark at 0. Each expects its count in the rules to be up to date before the call.
void UIManager::ClearShaded() {
    if (wc()) showPanelCount(shadedTargetText, checkShadedFinishObj, wc()->shadesLeft);
}
void UIManager::ClearRock() {
    if (wc()) showPanelCount(rockTargetText, checkRockFinishObj, wc()->rockLeft);
}
void UIManager::ClearLock() {
    if (wc()) showPanelCount(lockTargetText, checkLockFinishObj, wc()->lockLeft);
}
void UIManager::ClearIce() {
    if (wc()) showPanelCount(iceTargetText, checkIceFinishObj, wc()->iceLeft);
}
void UIManager::ClearBlock() {
    if (wc()) showPanelCount(blockTargetText, checkBlockFinishObj, wc()->blockLeft);
}

void UIManager::GetTypeGame() {
    VynWinningConditions* rules = wc();
    if (!rules || !gm) return;
    // The shortest list sets the limit, so a colour missing from one of the three is left out.
    const size_t n = std::min({rules->numToGet.size(), numType.size(), gm->matchCount.size()});
    for (size_t i = 0; i < n; ++i) {
        // What is still to be matched: a goal of 20 with 14 matched shows 6, and 20 or more
        // matched shows the mark.
        numType[i] = rules->numToGet[i] - gm->matchCount[i];
        showCount(countDownTypeText[i], checkTypeFinish[i], numType[i]);
    }
}

void UIManager::TreasureGame() {
    VynWinningConditions* rules = wc();
    if (!rules) return;
    for (size_t i = 0; i < rules->treasureLimit.size(); ++i)
        showCount(cdTreasureText[i], checkTreasure[i], rules->treasureLimit[i] - rules->numTreasure[i]);
}

void UIManager::BoombTarget() {
    VynWinningConditions* rules = wc();
    if (!rules) return;
    // Kept as long as the label list, since the loop writes one entry per label.
    numBoom.resize(countDownBoomText.size(), 0);
    for (size_t i = 0; i < countDownBoomText.size(); ++i) {
        // A special with no entry in a list counts as 0 on that side, so the lists may be shorter
        // than the labels.
        const int toGet = i < rules->boomToGet.size() ? rules->boomToGet[i] : 0;
        const int made = i < rules->numBoom.size() ? rules->numBoom[i] : 0;
        numBoom[i] = toGet - made;
        showCount(countDownBoomText[i], i < checkBoom.size() ? checkBoom[i] : nullptr, numBoom[i]);
    }
}

void UIManager::HideTarget() {
    VynWinningConditions* rules = wc();
    if (!rules) return;
    engine::Scene& s = scene();
    if (!rules->isScoreGame && scoreTarget) {
        // With its caption and the bar to the stars.
        s.destroy(parentOf(scoreTarget));
        // The score tile takes the bar and stars with it, so their pointers are cleared too;
        // showScoreProgress then finds no bar and returns.
        scoreTarget = nullptr;
        scoreBarFill = nullptr;
        scoreStars = {};
    }
    // The position in this list is the index given to countsPanel, so the order must stay shaded,
    // rock, lock, ice, block. Addresses are held so that removeCounter can clear the members
    // themselves.
    const std::array<std::pair<Label**, GameObject**>, 5> panels{{{&shadedTargetText, &checkShadedFinishObj},
                                                                  {&rockTargetText, &checkRockFinishObj},
                                                                  {&lockTargetText, &checkLockFinishObj},
                                                                  {&iceTargetText, &checkIceFinishObj},
                                                                  {&blockTargetText, &checkBlockFinishObj}}};
    // Panels that stay get no text here; the Clear methods write it.
    for (size_t i = 0; i < panels.size(); ++i)
        if (!rules->countsPanel(i)) removeCounter(s, *panels[i].first, *panels[i].second);
    // Treasure counters that stay start from the full limit.
    for (size_t i = 0; i < cdTreasureText.size(); ++i) {
        if (!rules->countsTreasure(i))
            removeCounter(s, cdTreasureText[i], checkTreasure[i]);
        else
            setText(cdTreasureText[i], std::to_string(rules->treasureLimit[i]));
    }
    for (size_t i = 0; i < countDownTypeText.size(); ++i) {
        if (!rules->countsColour(i))
            removeCounter(s, countDownTypeText[i], checkTypeFinish[i]);
        else
            setText(countDownTypeText[i], std::to_string(rules->numToGet[i]));
    }
    for (size_t i = 0; i < countDownBoomText.size(); ++i) {
        // Gives the reference below something null to bind to when a special has no mark of its
        // own.
        GameObject* noMark = nullptr;
        GameObject*& mark = i < checkBoom.size() ? checkBoom[i] : noMark;
        if (!rules->countsSpecial(i)) {
            removeCounter(s, countDownBoomText[i], mark);
        } else {
            // Specials already made are taken off here, unlike the treasure and colour counters,
            // which begin at the full goal.
            const int made = i < rules->numBoom.size() ? rules->numBoom[i] : 0;
            setText(countDownBoomText[i], std::to_string(rules->boomToGet[i] - made));
        }
    }
    // Comes last because the row is laid out from the labels that are still set.
    arrangeCounters();
}

void UIManager::arrangeCounters() {
    // The counters kept stand side by side, centred, in the order of the goals; a row of many
    // stands closer and smaller so that it keeps inside the narrowest screen.
    std::vector<engine::RectTransform*> kept;
    const auto keep = [&kept](Label* label) {
        GameObject* tile = parentOf(label);
        // A label that was removed, or a tile without a rectangle, takes no place in the row.
        if (auto* rect = tile ? tile->getComponent<engine::RectTransform>() : nullptr) kept.push_back(rect);
    };
    // The order of these calls is the order on screen: panels, colours, treasures, then specials.
    for (Label* panel : {shadedTargetText, rockTargetText, lockTargetText, iceTargetText, blockTargetText}) keep(panel);
    for (Label* l : countDownTypeText) keep(l);
    for (Label* l : cdTreasureText) keep(l);
    for (Label* l : countDownBoomText) keep(l);
    if (kept.empty()) return;
    constexpr float spacing = 100, margin = 24;
    const engine::Canvas* canvas = kept.front()->canvas();
    // A room of 0 stands for an unknown width, and the row then keeps its full size.
    const float room = canvas && canvas->referenceWidth > 0 ? canvas->referenceWidth - 2 * margin : 0;
    const float n = static_cast<float>(kept.size());
    // Shrinks only when the row is too wide: on a reference width of 720 the room is 672, so eight
    // counters needing 800 are scaled to 0.84, and three stay at 1.
    const float scale = room > 0 ? std::min(1.0f, room / (n * spacing)) : 1.0f;
    for (size_t i = 0; i < kept.size(); ++i) {
        // Centred on 0: three counters at full scale stand at -100, 0 and 100. The step shrinks
        // with the scale, so the gaps keep their proportion.
        kept[i]->anchoredPosition = {(static_cast<float>(i) - (n - 1) / 2) * spacing * scale, 0};
        kept[i]->transform().setLocalScale({scale, scale, 1});
    }
}

void UIManager::showMenu(GameObject* menu) {
    if (menu) menu->setActive(true);
}

void UIManager::CompleteMenu() {
    menuOpened = Menu::CompleteMenu;
    // The stars are fixed from the score at this moment, before the wait that precedes the menu.
    if (VynWinningConditions* rules = wc(); rules && gm) stars = rules->starsFor(gm->score);
    startRoutine("completeMenu", completeMenuRoutine());
    // Offered at once, while the menu itself is still 1.5 seconds away.
    offerInterstitial();
}

engine::Routine UIManager::completeMenuRoutine() {
    showMenu(shadowMenu);
    // The shadow is already up during this pause, so the screen darkens before the menu appears.
    co_await engine::waitSeconds(1.5);
    showMenu(completeMenu);  // its WinMenu holds the level
}

void UIManager::GameOverMenu() {
    menuOpened = Menu::GameOverMenu;
    startRoutine("gameOverMenu", gameOverMenuRoutine());
}

engine::Routine UIManager::gameOverMenuRoutine() {
    showMenu(shadowMenu);
    if (boostersAnim) boostersAnim->play("Boosters Move Down");
    co_await engine::waitSeconds(0.7);
    // Offered between the two waits, 0.7 seconds in; the menu follows 1.9 seconds after the start.
    offerInterstitial();
    co_await engine::waitSeconds(1.2);
    showMenu(gameOverMenu);  // its LoseMenu stops play and holds the level
}

// The banner, and an interstitial when the ad controller decides that this end of a level gets one.
void UIManager::offerInterstitial() {
    // Without an ad controller the end of the level goes on with no ads.
    if (!AdmobController::instance) return;
    AdmobController::instance->ShowBanner();
    AdmobController::instance->ShowInterstitial();
}

void UIManager::EffectCloud() {
    const int r = engine().random().range(0, 8);
    // One draw makes two choices: the remainder picks the cloud and the half picks the place. A
    // draw of 6 takes Cloud[2] at positionCreatCloud2.
    const size_t which = static_cast<size_t>(r % 4);
    engine::RectTransform* spawn = r <= 3 ? positionCreatCloud1 : positionCreatCloud2;
    // A draw that points at a missing cloud or place is dropped, not repeated, so fewer clouds
    // than numberCloudCreate may appear.
    if (which >= Cloud.size() || !spawn) return;
    GameObject* cloud = engine().templates().instantiate(Cloud[which], scene());
    if (!cloud) return;
    GameObject* allCloud = scene().find("All Cloud");
    // Gathers every object tagged "Cloud" under the holder, not just the new one. Without the
    // holder they stay where they are.
    for (GameObject* tagged : scene().findAllWithTag("Cloud"))
        if (allCloud) tagged->transform().setParent(&allCloud->transform(), false);
    // Set after the move to the holder, because an anchored position is measured from the parent.
    if (auto* rect = cloud->getComponent<engine::RectTransform>()) rect->anchoredPosition = spawn->anchoredPosition;
}
