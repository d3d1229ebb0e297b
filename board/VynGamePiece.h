#pragma once
#include <string_view>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class GameObject;
}
class VynBoard;
class VynPieceDefinition;
class VynPieceTracker;

// The piece record of a cell: its kind, colour and visual. A record without a kind is an empty
// cell. The record owns its visual and releases it before making another.
class VynGamePiece {
public:
    static constexpr std::string_view piecePoolName = "Pieces";

    VynGamePiece(VynPieceDefinition* newPd, VynBoard* newMaster, int type, engine::Vec3 newPosition);
    VynGamePiece(const VynGamePiece&) = delete;
    VynGamePiece& operator=(const VynGamePiece&) = delete;

    int slotNum = 0;  // colour = skin index
    engine::GameObject* thisPiece = nullptr;
    // The visual's input tracker, kept with it: falling pieces point it at each cell they enter.
    VynPieceTracker* tracker = nullptr;
    VynBoard* master = nullptr;
    engine::TweenId extraEffectID = 0;
    bool markedForDestroy = false;
    bool justCreated = false;
    VynPieceDefinition* pd = nullptr;
    engine::Vec3 position{};

    void init() { dressMe(); }
    // (Re)makes the visual from the kind's skin for `slotNum`.
    void dressMe();
    // Counts the piece, tells its kind, shows the destroy effect and removes the visual.
    void destroy();
    // Empties the record without counting and without an effect.
    void removePiece();
    void resetMe(VynPieceDefinition* pieceType, int skinNum);
    void specialMe(VynPieceDefinition* specialType);
    // Releases the visual.
    void destroyCall();
};
