#pragma once
#include <array>

// The board's shared enumerations, with the values the level files and the kinds rely on.

enum class VynBoardType { Square = 0, Hexagon = 1 };
enum class VynsquareMode { CrossType = 0, Box9x9Type = 1 };
enum class VynNewPieceMethod { Appear = 0, FallByGravity = 1 };
enum class VynGameState { GamePending = 0, GameActive = 1, GameFinalizing = 2, GameOver = 3 };
// Top is +y, Right is +x.
enum class VynBoardDirection { Top = 0, Bottom = 1, Left = 2, Right = 3, BottomRight = 4, BottomLeft = 5, TopLeft = 6, TopRight = 7 };
enum class VynGravity { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };
enum class SkinList { Auto = 0, SquareList = 1, HexList = 2 };
enum class VynanimType {
    GLOBALDESTROY = 0,
    NOMOREMOVES = 1,
    ARROWH = 2,
    ARROWV = 3,
    ARROWVH = 4,
    ARROWTRBL = 5,
    ARROWTLBR = 6,
    ARROWTX = 7,
    BOMB = 8,
    Special5 = 9,
    Special6 = 10,
    ROCKHIT = 11,
    BLOCKHIT = 12,
    LOCKHIT = 13,
    ICEHIT = 14,
    SHADEHIT = 15,
    CONVERTSPEC = 16,
    TREASURECOLLECTED = 17,
    CIRCLEZOOM = 18,
};

// A cell reference [x, y]: x = 0 is the left column, y = 0 the bottom row.
using ArrayRef = std::array<int, 2>;
