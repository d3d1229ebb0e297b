#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "board/VynBoard.h"
#include "board/VynEnums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class UIManager;
class VynAudioPlayer;
class VynComboPopUp;
class VynDefaultAnimations;
class VynPanelDefinition;
class VynPieceDefinition;
class VynWinningConditions;

// The level designer's settings of the game manager, with their start values.
struct VynGameManagerSettings {
    VynBoardType boardType = VynBoardType::Square;
    VynsquareMode squareSwipeMode = VynsquareMode::Box9x9Type;
    VynsquareMode squareSplashMode = VynsquareMode::Box9x9Type;
    bool usingSpawnery = false;
    int boardWidth = 4;
    int boardHeight = 4;
    float size = 4;
    float spacingPercentage = 0;
    float paddingPercentage = 20;
    bool showCorners = false, showGrid = false, showPaddedTile = false, showToolTips = false;
    int NumOfActiveType = 3;
    bool moveOnlyAfterSettle = false;
    float gameUpdateSpeed = 0.2f;
    float noMoreMoveResetTime = 2;
    float suggestionTimer = 5;
    int minSwipeMatch = 3;
    bool showSwipedIndicator = true;
    bool showSwipeLine = true;
    VynNewPieceMethod newPieceMode = VynNewPieceMethod::Appear;
    float appearModeDelay = 0.6f;
    float appearModeSpeed = 0.8f;
    float gravityDropSpeed = 0.25f;
    bool pieceDropExtraEffect = true;
    bool acceleratedVelocity = true;
    bool delayedGravity = true;
    float gravityDelayTime = 0.3f;
    VynGravity currentGravity = VynGravity::DOWN;
};

// The controller of one level, on "GameManagerPanel": builds the board when created, dresses it
// when the scene starts, runs the update tick once play starts, counts moves, combo and score, and
// offers the timed destructions the powers use.
class VynGameManager : public engine::Component, public VynGameManagerSettings {
public:
    float boxPadding = 0.8f;  // computed when the board is built
    engine::Vec3 gravityVector{};
    std::array<VynBoardDirection, 3> bd{};
    engine::GameObject* pieceManager = nullptr;
    engine::GameObject* panelManager = nullptr;
    std::vector<VynPieceDefinition*> pieceTypes;
    std::vector<VynPanelDefinition*> panelTypes;
    // board[x][y]; y = 0 is the bottom row.
    std::vector<std::vector<std::unique_ptr<VynBoard>>> board;
    int64_t score = 0;
    int currentCombo = 0;
    int maxCombo = 0;
    VynComboPopUp* comboScript = nullptr;
    int moves = 0;
    std::array<int, 9> matchCount{};
    bool checkedPossibleMove = false;
    bool isCheckingPossibleMoves = false;
    // Counts the times the board has settled and been examined.
    int settles = 0;
    bool hasPowerMerge = false;
    engine::Vec3 pieceOriginalSize{};
    // Weak: a hinted piece may be destroyed before its hint shows.
    std::vector<engine::ObjectHandle> suggestedPieces;
    bool canMove = true;
    VynAudioPlayer* audioScript = nullptr;
    // The in-level screen and the level rules, found when the scene starts; either may be absent.
    UIManager* ui = nullptr;
    VynWinningConditions* wc = nullptr;
    VynDefaultAnimations* animScript = nullptr;
    VynGameState gameState = VynGameState::GameActive;
    bool isCheckMove = false;
    // Hint routines still in their wait: only those can be stopped by a change of the board.
    int hintsWaiting = 0;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    // The level's statics go with it, so nothing reaches into a scene that has ended.
    void onDestroy() override;

    // Grid access; null outside the board.
    VynBoard* iBoard(ArrayRef arrayRef) const { return iBoard(arrayRef[0], arrayRef[1]); }
    VynBoard* iBoard(int x, int y) const {
        if (x < 0 || y < 0 || x >= static_cast<int>(board.size()) || y >= static_cast<int>(board[x].size())) return nullptr;
        return board[x][y].get();
    }
    engine::Vec3 getBoardPosition(ArrayRef boardPosition) const;
    engine::Vec3 getBoardPosition(int x, int y) const;
    bool isLegalSwipe(const VynBoard& cell) const { return cell.isLegalSwipe(); }
    // A random plain colour: a skin index of the plain piece below NumOfActiveType.
    int ranType();

    int boardRadiusDistance(const VynBoard& boardA, const VynBoard& boardB) const;
    int boardRadiusDistance(ArrayRef bPosA, ArrayRef bPosB) const;
    // The cells at exactly `dist` (or from distMin to distMax, nearest first), in grid order.
    std::vector<VynBoard*> getBoardsFromDistance(const VynBoard& point, int dist) const;
    std::vector<VynBoard*> getBoardsFromDistance(ArrayRef point, int dist) const;
    std::vector<VynBoard*> getBoardsFromDistance(const VynBoard& point, int distMin, int distMax) const;
    std::vector<VynBoard*> getBoardsFromDistance(ArrayRef point, int distMin, int distMax) const;
    static ArrayRef hexUnsquiggleArray(ArrayRef array);

    void StartGame();
    void playerMadeAMove();
    void notifyBoardHasChanged();
    void increaseCombo();
    void increaseScore(int num, ArrayRef arrayRef) { increaseScore(num, arrayRef[0], arrayRef[1]); }
    void increaseScore(int num, int x, int y);

    // Each starts one routine and returns at once.
    void destroyInTime(ArrayRef arrayRef, float delay, int mScore) { destroyInTime(arrayRef[0], arrayRef[1], delay, mScore); }
    void destroyInTime(int x, int y, float delay, int mScore);
    void destroyInTime(const VynBoard& cell, float delay, int mScore) { destroyInTime(cell.arrayRef, delay, mScore); }
    void destroyInTimeMarked(ArrayRef arrayRef, float delay, int mScore) {
        destroyInTimeMarked(arrayRef[0], arrayRef[1], delay, mScore);
    }
    void destroyInTimeMarked(const VynBoard& cell, float delay, int mScore) { destroyInTimeMarked(cell.arrayRef, delay, mScore); }
    void destroyInTimeMarked(int x, int y, float delay, int mScore);
    void lockJustCreated(int x, int y, float time);

    // Visits every cell, x from left to right outer, y from bottom to top inner.
    template <class F>
    void forEachCell(F&& f) const {
        for (VynBoard* cell : cellsInOrder) f(*cell);
    }

    // Refill. Every tick offers every cell a refill; a cell that wants a piece starts a routine of
    // its own: a piece grows in place (appear mode) or is pulled from the neighbour against gravity.
    void gravityCheck();
    void dropPieces(int x, int y);
    void dropPieces(VynBoard& cell);
    // Whether offering a refill to a cell free to want one would change nothing: its panel answers
    // steadily, and it takes no piece or would pull in vain from a source that cannot give.
    bool offerIdles(const VynBoard& cell) const;
    // The landing bounce: four points ending on the cell.
    std::array<engine::Vec3, 4> getVectorEffect(int x, int y) const;
    // Cells beyond (x, y) in the gravity direction that want a piece, up to the first panel that
    // holds its piece. Asking may move a piece through a portal.
    int countUnfilled(int x, int y, bool ignoreTotalCount);
    // The same, stopping also at panels that take no part in gravity, less one for each hole that
    // pieces pass through; 0 when the cell's own panel holds its piece.
    int countBlockedUnfilled(int x, int y, bool ignoreTotalCount);
    int countBlockedUnfilled(const VynBoard& cell, bool ignoreTotalCount);

    // Settling and the move search. Each tick, once no cell is moving any more, the board is
    // announced as settled and searched for one chain the player could draw: it becomes the hint,
    // or, with none, the board is reshuffled.
    void detectPossibleMoves();
    // The board has settled and been examined, no chain waits to be validated and no cell wants a
    // refill: an update tick now would change nothing, so a sleeping window need not wake for it.
    bool atRest() const;
    // For a routine that polls what the board shows (WaitPoll): quiet while the board stays at
    // rest as it was when this was asked, so the pass just made has seen its last change.
    std::function<bool()> quietSinceNow() const;
    // One valid chain (last cell first), or empty. Asks the kinds in check mode only.
    std::vector<VynBoard*> findSuggestionMove();
    std::vector<VynBoard*> recursiveFindSuggestion(std::vector<VynBoard*> list, VynBoard* _board);
    // Whether some reshuffle would give the board a chain: every cell a reshuffle fills is given a
    // plain piece of one colour, colour after colour, and searched. The board is left as it was.
    bool aReshuffleCanGiveAMove();
    // One step of a hint pulse; the pulse ends by itself once the board has changed.
    void suggestPieceScaler(float val, engine::GameObject& go);
    // A hint pulses this many times and then rests until the board changes and settles again, so a
    // level left alone draws nothing (a phone's battery is not spent on three rocking pieces).
    static constexpr int hintPulses = 3;

private:
    static void resetStatics();
    void initializeGame();
    void preGameSetup();
    engine::Routine updater();
    void destroyNow(VynBoard& cell, int mScore);
    engine::Routine destroyInTimeMarkedRoutine(int x, int y, float delay, int mScore);
    engine::Routine lockJustCreatedRoutine(std::shared_ptr<VynGamePiece> piece, float time);

    engine::Routine appearModePieces(int x, int y);
    // A cell takes the piece gravity brings it, after the level's gravity delay when it must wait.
    // The waits of a fall are delayed calls: one falls due exactly where a routine's single wait
    // would, in the same order, without a routine's keeping.
    void delayedMovePieces(VynBoard& cell);
    void movePieces(VynBoard& cell);
    // The source's piece moves into the target, which is cleared of any record first.
    void takePiece(VynBoard& target, VynBoard& source);
    // A piece moves into the cell from the cell behind it, or a new one comes in at the edge; once
    // it is in, it lands or the next cell pulls it on.
    void animateMove(VynBoard& cell);
    void spawnNew(VynBoard& cell, engine::Vec3 spawnPoint);
    void arriveAfter(VynBoard& cell, float seconds, int distance, bool spawned);
    void arrive(VynBoard& cell, int distance, bool spawned);
    engine::Routine resetBoard();
    engine::Routine suggestPiece();
    // Stops a hinted piece's pulse and gives it back the look it had before the hint.
    void restHintedPiece(engine::GameObject& go);
    // Sets `gravityVector` and `bd` for the current gravity and answers the cell the target's piece
    // comes from (none at the edge).
    VynBoard* gravityStep(VynBoard& target) {
        if (currentGravity != stepGravity || size != stepSize) return newGravityStep(target);
        return target.*stepSource;
    }
    // The step when gravity or the cell size differs from the last straight step's, or on a hexagon
    // board's sideways gravity (whose source is drawn each time).
    VynBoard* newGravityStep(VynBoard& target);
    // The same for a hexagon board's sideways gravity: one of two neighbours, drawn.
    VynBoard* hexagonSidewaysSource(VynBoard& target);
    // A diagonal source around the blocked `source`, moving `target` down a blocked column when it
    // has to; the blocked source itself when there is none.
    VynBoard* landslideSource(VynBoard* source, VynBoard*& target);
    // The kind and colour of a new piece for the cell: a kind that claims it, else a random plain one.
    std::pair<VynPieceDefinition*, int> choosePiece(int x, int y);
    // Time of one step into the cell, from the cells beyond it that still want a piece.
    float dropSpeedFor(int distance) const;
    void landPiece(VynBoard& cell);

    // The board's cells in the order forEachCell visits them.
    std::vector<VynBoard*> cellsInOrder;
    // The last straight gravity step: `gravityVector` and `bd` hold its values, and a target's piece
    // comes from its `stepSource` neighbour. No gravity matches before the first step or after a drawn one.
    static constexpr auto noStep = static_cast<VynGravity>(-1);
    VynGravity stepGravity = noStep;
    float stepSize = 0;
    VynBoard* VynBoard::*stepSource = &VynBoard::top;
};
