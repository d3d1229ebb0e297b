#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Recycler.h"

namespace engine {

float applyEase(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Smooth:  // in-out quad
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::Linear:
            return t;
        case Ease::OutElastic: {
            constexpr float c4 = 2 * 3.14159265358979f / 3;
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        }
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

namespace {

// Exact at both ends, and a component that does not change stays exactly as it was.
Vec3 mix(Vec3 a, Vec3 b, float t) { return t == 1 ? b : lerp(a, b, t); }
float mix(float a, float b, float t) { return t == 1 ? b : lerp(a, b, t); }

Vec3 bezier(const std::array<Vec3, 4>& p, float u) {
    const float v = 1 - u;
    return p[0] * (v * v * v) + p[1] * (3 * v * v * u) + p[2] * (3 * v * u * u) + p[3] * (u * u * u);
}

// A game-time sum of frames lands a hair short of a round duration; it still counts as reached.
constexpr double timeSlack = 1e-9;

// std::floor without the library call on every tween of every frame: a positive double below 2^52
// rounds down exactly by dropping its fraction; anything else goes to std::floor.
double floorOf(double x) {
    if (!(x > 0 && x < 4503599627370496.0)) return std::floor(x);
    return static_cast<double>(static_cast<int64_t>(x));
}

}  // namespace

struct Tweener::Tween {
    // Every fall starts one: their memory is recycled.
    static void* operator new(std::size_t size) { return recycler::take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { recycler::give(p, size); }
    enum class Kind { Move, Curve, Scale, Rotate, Value };
    TweenId id = 0;
    Kind kind = Kind::Value;
    // Null for a value tween without an object. Alive while the tween is: a scene cancels an
    // object's tweens as it destroys it, and frees it only after.
    GameObject* target = nullptr;
    // Start, the two curve controls, end. Rotate holds its added angles in `path[3]` until it starts.
    std::array<Vec3, 4> path{};
    float from = 0, to = 0;
    std::function<void(float)> apply;
    std::function<void()> complete;
    double duration = 0, elapsed = 0;
    Ease ease = Ease::Smooth;
    LoopMode loop = LoopMode::Once;
    int legsLeft = 1;  // -1: forever
    bool forward = true, started = false, dead = false;
};

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

Tweener::Tween& Tweener::add(GameObject* object, double seconds) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->target = object;
    t->duration = seconds > 0 ? seconds : 0;  // NaN too
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

TweenId Tweener::move(GameObject& object, Vec3 to, double seconds) {
    Tween& t = add(&object, seconds);
    t.kind = Tween::Kind::Move;
    t.path[3] = to;
    return t.id;
}

TweenId Tweener::moveCurve(GameObject& object, std::array<Vec3, 4> path, double seconds) {
    Tween& t = add(&object, seconds);
    t.kind = Tween::Kind::Curve;
    t.path = path;
    return t.id;
}

TweenId Tweener::scale(GameObject& object, Vec3 to, double seconds) {
    Tween& t = add(&object, seconds);
    t.kind = Tween::Kind::Scale;
    t.path[3] = to;
    return t.id;
}

TweenId Tweener::rotateAround(GameObject& object, Vec3 axis, float degrees, double seconds) {
    Tween& t = add(&object, seconds);
    t.kind = Tween::Kind::Rotate;
    t.path[3] = axis * degrees;
    return t.id;
}

TweenId Tweener::value(GameObject* object, float from, float to, double seconds, std::function<void(float)> apply) {
    Tween& t = add(object, seconds);
    t.kind = Tween::Kind::Value;
    t.from = from;
    t.to = to;
    t.apply = std::move(apply);
    return t.id;
}

// Tweens are kept in the order they were made, so by id.
Tweener::Tween* Tweener::find(TweenId id) const {
    const auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                     [](const std::unique_ptr<Tween>& t, TweenId wanted) { return t->id < wanted; });
    return it != tweens_.end() && (*it)->id == id && !(*it)->dead ? it->get() : nullptr;
}

Tweener& Tweener::setEase(TweenId id, Ease ease) {
    if (auto* t = find(id)) t->ease = ease;
    return *this;
}

Tweener& Tweener::setLoop(TweenId id, LoopMode mode, int count) {
    if (auto* t = find(id)) {
        t->loop = mode;
        t->legsLeft = mode == LoopMode::Once ? 1 : count < 0 ? -1 : std::max(count, 1);
    }
    return *this;
}

Tweener& Tweener::onComplete(TweenId id, std::function<void()> fn) {
    if (auto* t = find(id)) t->complete = std::move(fn);
    return *this;
}

void Tweener::cancel(GameObject& object) {
    bool any = false;
    for (auto& t : tweens_)
        if (t->target == &object) any = t->dead = true;
    if (any) {
        anyDead_ = true;
        sweep();
    }
}

void Tweener::cancel(TweenId id) {
    if (auto* t = find(id)) {
        t->dead = anyDead_ = true;
        sweep();
    }
}

bool Tweener::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->dead && t->target == &object; });
}

bool Tweener::isRunning(TweenId id) const { return find(id) != nullptr; }

size_t Tweener::count() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; });
}

// While an update runs, cancelled tweens are only marked; the update removes them when it ends.
void Tweener::sweep() {
    if (updating_ || !anyDead_) return;
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    anyDead_ = false;
}

void Tweener::update(double deltaTime) {
    if (updating_) return;  // a callback asking for another update gets none
    const double dt = deltaTime > 0 ? deltaTime : 0;
    updating_ = true;
    // Tweens started by callbacks join after the ones already running and begin next update.
    const size_t running = tweens_.size();
    for (size_t i = 0; i < running; ++i)
        if (!tweens_[i]->dead) advance(*tweens_[i], dt);
    updating_ = false;
    sweep();
}

// The eased value of a step: the falls' default easing is worked out here, the rest by applyEase.
inline float eased(Ease ease, float t) {
    if (ease != Ease::Smooth) return applyEase(ease, t);
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

inline void Tweener::show(Tween& t, float e) {
    switch (t.kind) {
        case Tween::Kind::Move: t.target->transform().setLocalPosition(mix(t.path[0], t.path[3], e)); break;
        case Tween::Kind::Curve: t.target->transform().setLocalPosition(bezier(t.path, e)); break;
        case Tween::Kind::Scale: t.target->transform().setLocalScale(mix(t.path[0], t.path[3], e)); break;
        case Tween::Kind::Rotate: t.target->transform().setLocalEuler(mix(t.path[0], t.path[3], e)); break;
        case Tween::Kind::Value:
            if (t.apply) t.apply(mix(t.from, t.to, e));
            break;
    }
}

void Tweener::advance(Tween& t, double dt) {
    // The object is written before this step runs any callback, so one that frees it is harmless.
    GameObject* obj = t.target;
    if (obj && obj->isDestroyed()) {
        t.dead = anyDead_ = true;
        return;
    }
    if (!t.started) {
        t.started = true;
        switch (t.kind) {
            case Tween::Kind::Move: t.path[0] = obj->transform().localPosition(); break;
            case Tween::Kind::Scale: t.path[0] = obj->transform().localScale(); break;
            case Tween::Kind::Rotate:
                t.path[0] = obj->transform().localEuler();
                t.path[3] = t.path[0] + t.path[3];
                break;
            case Tween::Kind::Curve:
            case Tween::Kind::Value: break;
        }
    }

    t.elapsed += dt;
    if (t.duration > 0) {
        // Legs finished in this step: a large step may pass several loops at once.
        const double legs = floorOf((t.elapsed + timeSlack) / t.duration);
        t.elapsed = std::max(0.0, t.elapsed - legs * t.duration);
        if (legs >= 1 && endsLegs(t, legs)) return;
        const float s = static_cast<float>(std::min(t.elapsed / t.duration, 1.0));
        show(t, eased(t.ease, t.forward ? s : 1 - s));
        return;
    }
    t.elapsed = 0;
    if (endsLegs(t, 1)) return;
    show(t, eased(t.ease, t.forward ? 0.0f : 1.0f));
}

// Counts the legs a step finished; at the last, shows the end, runs the completion and says so.
bool Tweener::endsLegs(Tween& t, double legs) {
    if (t.legsLeft >= 0 && legs >= t.legsLeft) {
        // Ends where its last leg ends: a ping-pong turns at each leg but the last.
        const bool lastForward = t.loop == LoopMode::PingPong && (t.legsLeft - 1) % 2 == 1 ? !t.forward : t.forward;
        show(t, lastForward ? 1 : 0);
        if (t.dead) return true;  // cancelled by its own apply
        t.dead = true;
        anyDead_ = true;
        if (auto done = std::move(t.complete)) done();
        return true;
    }
    if (t.legsLeft >= 0) t.legsLeft -= static_cast<int>(legs);
    if (t.loop == LoopMode::PingPong && std::fmod(legs, 2.0) == 1) t.forward = !t.forward;
    return false;
}

}  // namespace engine
