#pragma once
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class VynGamePiece;

// A hook with any number of subscribers, called in subscription order. A hook with a result
// answers the result of its last subscriber.
template <class Signature>
class VynHook;

template <class R, class... Args>
class VynHook<R(Args...)> {
public:
    void subscribe(std::function<R(Args...)> fn) { subscribers_.push_back(std::move(fn)); }
    void clear() { subscribers_.clear(); }
    bool empty() const { return subscribers_.empty(); }
    size_t count() const { return subscribers_.size(); }
    // Subscribers added while the hook runs wait for its next call.
    R operator()(Args... args) {
        if (subscribers_.empty()) return R();  // most hooks of a level have none: nothing to copy
        const auto snapshot = subscribers_;
        if constexpr (std::is_void_v<R>) {
            for (auto& fn : snapshot) fn(args...);
        } else {
            R result{};
            for (auto& fn : snapshot) result = fn(args...);
            return result;
        }
    }

private:
    std::vector<std::function<R(Args...)>> subscribers_;
};

using onEventDelegate = VynHook<void()>;
using onEventDelegateSwipe = VynHook<void(VynGamePiece&, bool)>;
using onEventDelegateSwipeValidating = VynHook<void(VynGamePiece&)>;
using onEventDelegateSwipeValidated = VynHook<void(bool, int)>;
using onEventDelegateScore = VynHook<int(int, int, int)>;
using onEventDelegateClick = VynHook<void(int, int)>;

// Announces the events of a level: the kinds concerned first, in a fixed order, then the hook.
// The hooks are static and outlive a scene; a level's game manager clears them when it is created.
class VynRelay {
public:
    VynRelay() = delete;

    static inline onEventDelegate dlgOnGameStart, dlgOnPlayerMove, dlgOnBoardStabilize, dlgOnCombo, dlgOnComboEnd,
        dlgOnNoMoreMoves, dlgOnBoardReset;
    static inline onEventDelegateSwipe dlgOnSwipeAdded, dlgOnSwipeRemoved, dlgOnSwipeBackTracked;
    static inline onEventDelegateSwipeValidating dlgOnSwipeFailed, dlgOnSwipeValidating;
    static inline onEventDelegateSwipeValidated dlgOnSwipeValidated;
    static inline onEventDelegateScore dlgOnScoreIssue;
    static inline onEventDelegateClick dlgOnPieceClick, dlgOnPanelClick;

    // Clears all sixteen hooks.
    static void onPreGameStart();
    static void onGameStart();
    static void onPlayerMove();
    static void onBoardStabilize();
    static void onCombo();
    // The combo sound by the combo the move reached, then the combo starts again from 0.
    static void onComboEnd();
    static void onNoMoreMoves();
    static void onBoardReset();
    // A click on a piece is also a click on its panel.
    static void onPieceClick(int x, int y);
    static void onPanelClick(int x, int y);
    static int onScoreIssue(int scoreGain, int x, int y);
    static void onSwipeAdded(VynGamePiece& gp, bool isBoardCheck);
    static void onSwipeRemoved(VynGamePiece& gp, bool isBoardCheck);
    static void onSwipeBackTracked(VynGamePiece& gp, bool isBoardCheck);
    static void onSwipeFailed(VynGamePiece& gp);
    static void onSwipeValidating(VynGamePiece& gp);
    static void onSwipeValidated(bool status, int ChainLength);
};
