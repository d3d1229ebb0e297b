#pragma once
#include <memory>
#include <vector>

#include "board/VynEnums.h"
#include "engine/Math.h"

namespace engine {
class Component;
}
class VynBoard;
class VynGamePiece;
class VynPieceDefinition;

// What the special pieces share: lines and the board sweep of timed destructions, sounds and
// effects, the pulse of a piece waiting to go off, and the count of running powers that holds the
// level end.
namespace piecekinds {

// The level rules' count of running powers (`VynWinningConditions.totalProcessing`); 0 in a scene
// without level rules, where nothing waits for it.
int runningPowers();
void raiseRunningPowers();
// `DelayTimeProcess`: on `owner`, a routine that waits 2 seconds and lowers the count.
void startDelayTimeProcess(engine::Component& owner);

// The audio player's sounds of the powers (the player sits in a higher layer, so headers name them
// here).
enum class PowerSound { Arrow, Bomb, MatchFive, SpecialMatch, TreasureCollected, Match, BadMove };

// Through the level's audio player and effects; either may be absent.
void playSound(PowerSound sound);
void showEffect(VynanimType type, ArrayRef at);

// Destroys the line in direction `d` from `from` (the cell itself excluded), nearest first: the
// first cell at 0 s and each next one 0.1 s later. With `skipFirst` the first cell is left to a
// blast and the second goes at 0.1 s.
void destroyLine(const VynBoard& from, VynBoardDirection d, int score, bool skipFirst = false);
// Destroys every cell, spreading from `centre` as a diamond: 0.05 s later per step of row plus
// column distance. Cells in the centre's row or column are issued twice, the centre four times.
void boardSweep(ArrayRef centre, int score);

// The chain's last piece becomes `kind` (with a new colour when one is given) and its panel takes a
// hit; answers yes for `createPowerAtSwipeEnd`.
bool becomeSpecial(VynGamePiece& gp, VynPieceDefinition& kind, const int* newSlotNum = nullptr);

// A piece of the plain coloured kind, or of a kind derived from it.
bool isPlain(const VynGamePiece& gp);
// Kinds of the pieces a merge pairs (false for none); each kind is asked once a play.
bool isLineKind(const VynPieceDefinition* kind);
bool isBombKind(const VynPieceDefinition* kind);
bool isFiveKind(const VynPieceDefinition* kind);
// The shared record of a piece on the board, which routines hold across their waits (gravity may
// move the piece, a refill may replace it in its cell); null when no cell holds it.
std::shared_ptr<VynGamePiece> recordOf(VynGamePiece& gp);

// The press tracker goes off, and the visual swells to 1.45 × `s` (z kept) and back, over and over,
// until it goes.
void pulse(VynGamePiece& gp, engine::Vec3 s);
// The local scale of the piece's visual; unit when it has none.
engine::Vec3 visualScale(const VynGamePiece& gp);

}  // namespace piecekinds
