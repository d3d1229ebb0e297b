#pragma once
#include "board/VynPieceDefinition.h"

// The plain coloured piece: element 0 of a level's piece kinds, the one random refills use. It
// chains by colour and is destroyed without a power, as every kind does by default; colour weights
// for refills join it with the piece kinds.
class VynNormalPiece : public VynPieceDefinition {};
