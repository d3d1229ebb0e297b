#pragma once
#include <vector>

#include "engine/GameObject.h"

class VynBoard;
class VynGamePiece;
class VynPieceDefinition;

// Turns the finger into moves: keeps the one chain of cells of the program, asks each piece's kind
// whether it may start or join it, lets the player back up, shows markers and lines, and accepts or
// refuses the chain when the finger lifts.
class VynSwipeManager {
public:
    VynSwipeManager() = delete;

    static inline bool rainbowSwipe = false;
    static inline bool limitedSwipe = false;
    static inline bool isSwiping = false;
    static inline bool hasPowerMerge = false;
    static inline std::vector<VynBoard*> swipeChain;
    static inline std::vector<engine::ObjectHandle> swipeIndicatorChain;
    static inline std::vector<engine::ObjectHandle> swipeLineChain;
    static inline int swipeColor = 0;

    static void swipeStart(VynBoard* board);
    static void swipeCall(VynBoard* board);
    static void validateSwipe();
    static void voidSwipeIfNeeded(int x, int y);
    static void voidCurrentSwipe();
    static void allowAnyColorOnce() { rainbowSwipe = true; }
    // A piece of `kind` joins the chain: after a wildcard the chain takes its colour. A special has
    // none to give (a special six joins any chain), so the wildcard stays for the piece after it,
    // rather than leave the chain the colour of the one before.
    static void takeColourOf(const VynPieceDefinition& kind, const VynGamePiece& piece);
    static void stopFurtherSwipes() { limitedSwipe = true; }
    static void allowFurtherSwipes() { limitedSwipe = false; }
    // Forgets a chain left over from another scene without touching its visuals, which went with it.
    static void resetForNewLevel();

    static VynBoard* lastSwipeChainBoard();
    static VynBoard* secondLastSwipeChainBoard();
    static int currentSwipeCount() { return static_cast<int>(swipeChain.size()); }
    static VynGamePiece* getPrevChainedFromHere(VynBoard* refIndex, int num);

private:
    static bool isLegalSwipe(VynBoard* board);
    static void backTrackSelection(VynBoard* board);
    static void swipeAdd(VynBoard* board);
    static void addVisualChain(int x, int y);
    static void addSwipeIndicator(int x, int y);
    static void addSwipeLine(int x, int y);
    static void removeSwipeVisuals(int index);
    static void removeSwipeIndicator(int index);
    static void removeSwipeLine(int index);
    static void clearFlags();
    static int indexOf(VynBoard* board);
};
