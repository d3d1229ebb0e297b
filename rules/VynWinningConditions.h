#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/VynEnums.h"
#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Camera;
class RectTransform;
}
class UIManager;
class VynGamePiece;
class VynPanelDefinition;
class VynPieceDefinition;

// The level designer's values of the level rules, with their start values, in declaration order.
struct VynWinningConditionsSettings {
    bool startGameImmediately = true;
    float checkSpeed = 1;
    bool specialTheLeftovers = true;
    float secondsPerSpecial = 5;
    int movesPerSpecial = 5;
    bool popSpecialsBeforeEnd = true;
    bool isTimerGame = false;
    float TimeGiven = 120;
    bool isMaxMovesGame = false;
    int allowedMoves = 40;

    // Gravity turns and camera turns.
    bool gravityRotateLeft = false, gravityRotateRight = false, gravityLeftRight = false, gravityUpDown = false,
         gravityLeftRightUp = false, gravityLeftRightDown = false, gravityUpDownLeft = false,
         gravityUpDownRight = false, gravityRandom = false, gravityStartRandom = false,
         gravityStartRandomLR = false, gravityStartRandomUD = false;
    bool rotateCameraLeft = false, rotateCameraRight = false, rotateCameraLeftRight = false, rotateLeft45 = false,
         rotateRight45 = false, rotateLeftRight45 = false, rotateCameraRandom = false,
         rotateCameraRandom90_45 = false;

    // Cloud cover.
    bool cloudCoated = false;
    bool cloudRandom = false;
    bool createCloud = false;
    int numberCloudCreate = 1;
    float minScaleCloud = 0.2f, maxScaleCloud = 2.5f;
    float minSpeedMove = 10, maxSpeedMove = 100;

    // Spreads after a move ("Create Pannel for Moves And Time").
    bool lockConvertRandom = false;
    int numLockConvert = 1, strengLock = 1;
    bool iceConvertRandom = false;
    int numIceConvert = 1, strengIce = 1;
    bool rockConvertRandom = false;
    int numRockConvert = 1, strengRock = 1;
    bool blockConvertRandom = false;
    int numBlockConvert = 1, strengBlock = 1;
    bool pieceConvertRandom = false;
    int numPieceConvert = 1;
    bool shadedConvertRandom = false;
    bool playGame = false;
    int numShaded = 1, strengShaded = 1;
    // Timed creations ("Create Pannel for Time Random").
    bool isPannelCreateForTime = false;
    int timeCreatePiece = 0, numCreatePiece = 0;
    int timeCreateShaded = 0, numCreateShaded = 0, strengShadedCreate = 1;
    int timeCreateRock = 0, numCreatRock = 0, strengRockCreate = 1;
    int timeCreateIce = 0, numCreateIce = 0, strengIceCreate = 1;
    int timeCreateLock = 0, numCreateLock = 0, strengLockCreate = 1;
    int timeCreateBlock = 0, numCreateBlock = 0, strengBlockCreate = 1;

    // Goals.
    bool isScoreGame = true;
    int scoreToReach = 1000;
    // Scores a win must pass for two and three stars. A score level whose goal lies near or above
    // 20000 sets its own, spaced above its goal, so its stars still tell a bare win from a good one.
    // Three stars at two-star score + 10000 unless the level sets a higher one.
    int scoreMilestone2 = 20000;
    int scoreMilestone3 = 0;
    bool clearShaded = false, clearRock = false, clearIce = false, clearLock = false, clearBlock = false;
    bool getTypesGame = false;
    std::vector<int> numToGet;  // per colour
    bool boomTarget = false;
    // 0:BoomH, 1:BoomV, 2:BoomZpow, 3:BoomRaibow, 4:BoomS6
    std::vector<int> boomToGet;
    bool isTreasureGame = false;
    int numOfTreasures = 3;
    int maxOnScreen = 2;
    int chanceToSpawn = 10;
    std::array<int, 4> treasureLimit{};
    std::vector<ArrayRef> treasureGoal;  // goal cells

    // Whether the level screen keeps a goal's counter: a panel's (shaded, rock, lock, ice, block),
    // a colour's, a treasure's or a special's (in boomToGet's order).
    bool countsPanel(size_t panel) const;
    bool countsColour(size_t colour) const;
    bool countsTreasure(size_t treasure) const;
    bool countsSpecial(size_t special) const;
};

// One level's rules, on "GameManagerPanel": the limit of moves or seconds, the goals, the end of the
// level and its finale, the board changes the level schedules (spreads, timed creations, gravity
// and camera turns, clouds) and the fitting of the camera to the screen.
class VynWinningConditions : public engine::Component, public VynWinningConditionsSettings {
public:
    // Hits still needed to clear every panel of a kind; 1 until first counted.
    int shadesLeft = 1, rockLeft = 1, iceLeft = 1, lockLeft = 1, blockLeft = 1;
    bool collectedAllType = false;
    // Specials made by chains, indexed like `boomToGet`; as long as the screen's counters.
    std::vector<int> numBoom;
    bool collectedAllBoom = false;
    // The treasure pieces on the board (weak: a treasure may go without being collected).
    std::vector<std::weak_ptr<VynGamePiece>> treasureList;
    int treasuresCollected = 0;
    int treasuresSpawned = 0;
    bool collectedAllTreasure = false;
    std::array<int, 4> numTreasure{};
    // Special powers now running; the end check waits while it is above 0.
    int totalProcessing = 0;
    float timeKeeper = 0;
    bool collectedAll = false;
    bool isGameOver = false;
    // Runtime: the board has no chain and no reshuffle can give it one (the game manager finds it);
    // the end check then ends the level.
    bool boardCannotMove = false;
    int xoay = 1;
    engine::Vec3 currentAngle{0, 0, 1};
    bool endGame = false;
    bool createFirst = false;
    int lockTotalPrevious = 0, iceTotalPrevious = 0, rockTotalPrevious = 0, blockTotalPrevious = 0,
        shadedTotalPrevious = 0;
    int timeKeeperCreatePanel = 0;

    VynGameManager* gm() const;
    UIManager* ui() const;
    // The in-level screen's camera, else the scene's main camera.
    engine::Camera* camera() const;

    void awake() override { CheckScreen(); }
    void start() override;
    void update() override;

    // Start of play.
    void StartData();
    // Starts play's routines; again each time play resumes after bought moves or seconds.
    void GamePlay();
    void startThisGame();

    // Goal counters: each recounts and refreshes its counter on the screen.
    void CheckTotalShade();
    void CheckTotalRock();
    void CheckTotalIce();
    void CheckTotalLock();
    void CheckTotalBlock();
    void CheckTreasure();
    void CheckGetTypeGame();
    void CheckBoombTarget();
    // The treasure kind lists each treasure piece it makes.
    void addTreasure(VynGamePiece& gp);
    bool canSpawnTreasure();
    // The board counts a special a chain has made: the line pieces and the bomb through the form
    // without a new colour, the special five and six through the form with one.
    void countNewSpecial(const VynPieceDefinition* pd, bool withNewColour);

    // The end.
    void CheckEndGame();
    void validateWinLose();
    void GameOverMenu() { validateWinLose(); }
    // The banner, when the ad controller is there.
    void ShowBannerAds();
    // 1 to 3 stars for a final score.
    int starsFor(int64_t score) const;

    // The finale.
    bool convertTime();
    bool convertMoves();
    void randomSpecialABoard();
    bool hasRemainingSpecials() const;
    void popASpecialPiece();
    // A random cell holding a plain piece, else one holding any piece that is not special; null when
    // there is none (the caller then skips its change).
    VynBoard* getRandomBoard();

    // Board changes.
    void SetConvertPanel();
    void ConvertPannel();
    void IceConvertPannel();
    void LockConvertPannel();
    void RockConvertPannel();
    void BlockConvertPannel();
    void PieceConvert();
    void RandomShadedStartGame();
    void ConvertPannelHandling(VynPanelDefinition* pnd, int streng);
    void CreateShadedRandomForTime();
    void CreateBlockRandomForTime();
    void CreateIceRandomForTime();
    void CreateLockRandomForTime();
    void CreatePieceRandomForTime();
    void CreateRockRandomForTime();

    // Gravity and camera turns.
    void CheckGravity();
    void HandlingGravity();
    void HandlingCamera();
    void RotateCameraLEFT();
    void RotateCameraRIGHT();
    void RotateCameraLEFT45();
    void RotateCameraRIGHT45();
    void RotateCameraRandomLeftRight();
    void RotateCameraRandomLeftRight45();
    void RotateCameraRandom();
    void RotateCameraRandom90_45();
    bool hasCameraRotation() const;
    bool hasQuarterTurn() const;
    bool hasEighthTurn() const;

    // Clouds.
    void StartCreateCloudCoated();
    void CreateCloudCoated();
    void RunCloudMoveRandom();

    // Fitting the board to the screen: at once when the level is made, so that its first frame is
    // already fitted, and again whenever the screen changes shape.
    void CheckScreen();
    void SetCameraSquare(float camOr);
    void SetCameraHexagon(float camOr, const std::string& ratio);

    // Routines.
    engine::Routine updateStatus();
    engine::Routine routineCheck();
    // A pass of a check looks at the board and the limits: until the board changes or settles
    // again, or while a clock runs, a sleeping window need not wake for the next pass.
    std::function<bool()> unchangedSinceNow() const;
    engine::Routine timer();
    engine::Routine gameOver();
    engine::Routine EndGame();
    engine::Routine DelayStartRandomShaded();
    engine::Routine RotateTo90(float angle, int angleRotation);
    engine::Routine ConvertAfterRotation();
    engine::Routine CloudMoveRandom();

private:
    float squareSize(const VynGameManager& g, float camOr) const;
    float hexagonSize(const VynGameManager& g, float camOr, std::string_view ratio) const;
    bool hasGoalCounters() const;
    void growToHoldBoard(const VynGameManager& g, engine::Camera& cam);
    engine::RectTransform* findRect(std::string_view name) const;
    int fittedWidth_ = 0, fittedHeight_ = 0;

    // One spread after a move: recount, grow while some is left and the move wore none of it down.
    void spreadAfterMove(bool enabled, int& left, int& totalPrevious, void (VynWinningConditions::*recount)(),
                         VynPanelDefinition* pnd, int count, int streng);
    // One timed creation: recount, and thicken the kind only while some of it is left.
    void createForTime(int& left, void (VynWinningConditions::*recount)(), VynPanelDefinition* pnd, int count,
                       int streng);
    // Hits still needed by every panel of kind T.
    template <class T>
    int countPanels() const;
    // The component of kind T on the game manager's piece or panel manager.
    template <class T>
    T* pieceKind() const;
    template <class T>
    T* panelKind() const;
    void playConvertingSound() const;
    void recolourRandomPiece();
    void turnByTable(const std::array<float, 4>& table, int sign);
    void setBoosterBars(float degrees) const;
};

template <class T>
int VynWinningConditions::countPanels() const {
    int left = 0;
    // Neighbouring cells mostly share a panel kind: each new kind met is asked once.
    const VynPanelDefinition* asked = nullptr;
    bool isT = false;
    if (VynGameManager* g = gm())
        g->forEachCell([&](const VynBoard& cell) {
            if (!cell.panel) return;
            if (cell.panel->pnd != asked) {
                asked = cell.panel->pnd;
                isT = dynamic_cast<const T*>(asked) != nullptr;
            }
            if (isT) left += cell.panel->durability + 1;
        });
    return left;
}

template <class T>
T* VynWinningConditions::pieceKind() const {
    VynGameManager* g = gm();
    return g && g->pieceManager ? g->pieceManager->getComponent<T>() : nullptr;
}

template <class T>
T* VynWinningConditions::panelKind() const {
    VynGameManager* g = gm();
    return g && g->panelManager ? g->panelManager->getComponent<T>() : nullptr;
}
