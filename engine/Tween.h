#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// Named easings over t in [0, 1]; each maps 0 to 0 and 1 to 1.
enum class Ease { Smooth, Linear, OutElastic, OutBounce };
float applyEase(Ease ease, float t);

enum class LoopMode { Once, PingPong, Restart };

using TweenId = uint64_t;

// Tweens of object transforms and of plain values, advanced in game time once per frame.
// Every starter returns the tween's id; `setLoop`, `setEase` and `onComplete` adjust a running tween.
// A tween takes its start value at its first update, so one started from a callback begins moving
// on the next update. Tweens of an object end, silently, when it is destroyed.
class Tweener {
public:
    Tweener();
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    TweenId move(GameObject& object, Vec3 to, double seconds);                        // local position, straight
    TweenId moveCurve(GameObject& object, std::array<Vec3, 4> path, double seconds);  // cubic Bezier
    TweenId scale(GameObject& object, Vec3 to, double seconds);                       // local scale
    // Adds axis * degrees to the local Euler angles over the time.
    TweenId rotateAround(GameObject& object, Vec3 axis, float degrees, double seconds);
    // Calls `apply` with each eased value; with a null object only `cancel(id)` stops it early.
    TweenId value(GameObject* object, float from, float to, double seconds, std::function<void(float)> apply);

    Tweener& setEase(TweenId id, Ease ease);
    // Loops `count` times (-1: forever). PingPong counts each way as one.
    Tweener& setLoop(TweenId id, LoopMode mode, int count = -1);
    // Runs once when the tween ends by itself, never when it is cancelled.
    Tweener& onComplete(TweenId id, std::function<void()> fn);

    void cancel(GameObject& object);  // every tween of the object
    void cancel(TweenId id);
    bool isTweening(const GameObject& object) const;
    bool isRunning(TweenId id) const;
    size_t count() const;

    void update(double deltaTime);

private:
    struct Tween;
    Tween& add(GameObject* object, double seconds);
    Tween* find(TweenId id) const;
    void advance(Tween& t, double deltaTime);
    void show(Tween& t, float eased);
    bool endsLegs(Tween& t, double legs);
    void sweep();

    // Held by pointer so a callback that starts a tween never moves the one being updated.
    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
    bool updating_ = false;
    bool anyDead_ = false;  // some tween is marked dead and not yet removed
};

}  // namespace engine
