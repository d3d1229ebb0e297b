#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Callback.h"
#include "engine/Coro.h"
#include "engine/Recycler.h"

namespace engine {

class Component;
class Scheduler;
struct RoutineState;

// A cooperative routine: a coroutine that waits in game seconds, for the next frame or for the next
// fixed step. Start one through Component::startRoutine; it runs at once up to its first wait.
// `co_await other()` runs another routine inside this one and continues when it ends.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // the scheduler's record of the outermost routine
        coro::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames are recycled: the rules start a routine for every piece that falls, and most end
        // within a second.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().continuation = parent;
        handle_.promise().state = parent.promise().state;
        return handle_;
    }
    void await_resume() {
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    friend class Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

using RoutineId = uint64_t;

// Waits. Each always suspends: even a wait of zero seconds resumes on a later frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// A timed wait of a routine that polls: while `quiet()` answers true, its next pass would change
// nothing, so its waking does not keep a sleeping backend awake (Engine::idleSeconds), except
// `wakeWithin` seconds after it began to wait, for a change it can foresee (a countdown's next
// step). It still resumes on time in every frame that runs; after a sleep, in the first frame.
struct WaitPoll {
    double seconds;
    std::function<bool()> quiet;
    double wakeWithin;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double s) { return {s}; }
inline WaitPoll pollSeconds(double s, std::function<bool()> quiet,
                            double wakeWithin = std::numeric_limits<double>::infinity()) {
    return {s, std::move(quiet), wakeWithin};
}
inline WaitNextFrame nextFrame() { return {}; }
inline WaitNextFixedStep nextFixedStep() { return {}; }

struct RoutineState {
    enum class Wait { None, Time, Frame, Fixed };
    RoutineId id = 0;  // 0 once ended
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    coro::coroutine_handle<> current;  // innermost frame to resume
    Scheduler* scheduler = nullptr;
    bool running = false, stopped = false;
    Wait wait = Wait::None;
    std::function<bool()> quiet;  // of a timed wait that only polls (WaitPoll)
    double quietWake = 0;         // the game time a quiet poll still wakes at
};

// Runs the routines and delayed calls of one scene, in game time. They wake in time order; ties
// wake in the order they began to wait.
class Scheduler {
public:
    explicit Scheduler(const class Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineId start(Component* owner, std::string name, Routine routine);
    void stop(RoutineId id);
    void stop(const Component* owner, std::string_view name);
    void stopAll(const Component* owner);
    bool isRunning(const Component* owner, std::string_view name) const;
    bool isRunning(RoutineId id) const { return routines_.count(id) != 0; }
    size_t routineCount() const { return routines_.size(); }
    // The game time at which the earliest timed wait or delayed call falls due, if any; polls that
    // are quiet now are passed over.
    std::optional<double> nextTimedWake() const;
    // Whether a routine waits for the next frame or fixed step: the game moves on every frame.
    bool waitsEveryFrame() const { return !frameWaiters_.empty() || !fixedWaiters_.empty(); }

    // Delayed calls: `fn` runs once after `delay` game seconds. Owner may be null (engine-wide calls).
    // One without a name can be cancelled only with all of its owner's.
    RoutineId invoke(Component* owner, std::string name, double delay, Callback&& fn);
    RoutineId invoke(Component* owner, double delay, Callback&& fn);
    void cancelInvoke(const Component* owner, std::string_view name);
    void cancelAllInvokes(const Component* owner);
    bool isInvoking(const Component* owner, std::string_view name) const;

    // Frame phases, called by the scene.
    void runFixedStep();
    void runFrame();

    // Called by the waits.
    void waitUntil(RoutineState& s, coro::coroutine_handle<> h, double seconds);
    void waitUntil(RoutineState& s, coro::coroutine_handle<> h, double seconds, std::function<bool()> quiet,
                   double wakeWithin);
    void waitFrame(RoutineState& s, coro::coroutine_handle<> h);
    void waitFixed(RoutineState& s, coro::coroutine_handle<> h);

private:
    struct DelayedCall {
        RoutineId id = 0;  // 0: the slot is free
        Component* owner = nullptr;
        std::string name;
        Callback fn;
    };
    struct Waiter {
        RoutineId id;
        uint64_t frame;       // frame in which the wait began: never woken in the same frame
        RoutineState* state;  // the routine's record, still its own while it holds `id`; null for a call
        uint32_t call = 0;    // a delayed call's slot, its own while it holds `id`
    };
    // The timed waits due at one game time, in the order they began. Most waits share their time
    // with others (the pieces of one fall step), so the queue orders times, not waits.
    struct Due {
        double time = 0;
        uint64_t seq = 0;  // the group's, among groups; 0 once it has ended
        std::vector<Waiter> waiters;
    };
    // A group's place in the time queue, a heap: earliest time on top, and of equal times the group
    // begun first, every wait of which began before those of the later one.
    struct DueRef {
        double time;
        uint64_t seq;
        uint32_t slot;
    };
    struct Later {
        bool operator()(const DueRef& a, const DueRef& b) const {
            return a.time != b.time ? b.time < a.time : b.seq < a.seq;
        }
    };
    // The group a wait due at `time` joins: the newest of that time among those begun last, or a new one.
    uint32_t dueGroup(double time);
    void endGroup(uint32_t slot);
    void queueTimed(double seconds, const Waiter& waiter);
    // Whether the waiter's routine or call is still the one that began to wait.
    bool current(const Waiter& w) const {
        return w.state ? w.state->id == w.id : calls_[w.call].id == w.id;
    }
    // A free slot for a new call, its id and owner set.
    DelayedCall& takeCallSlot(Component* owner, RoutineId id);
    // Frees a call's slot, handing back what it would have run.
    Callback release(DelayedCall& call);

    void resume(RoutineState& s);
    void finish(RoutineState& s);
    void own(const Component* owner) {
        if (!lastCount_ || owner != lastOwner_) {
            lastCount_ = &owned_[owner];
            lastOwner_ = owner;
        }
        ++*lastCount_;
    }
    void disown(const Component* owner);

    const Clock& clock_;
    uint64_t nextId_ = 1;
    template <class K, class V>
    using Map = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, RecyclingAllocator<std::pair<const K, V>>>;
    Map<RoutineId, std::unique_ptr<RoutineState>> routines_;
    // Delayed calls in slots that are used again, so that one costs no table entry.
    std::vector<DelayedCall> calls_;
    std::vector<uint32_t> freeCalls_;
    // Routines and delayed calls alike; waits of those that ended are passed over when due. Groups
    // sit in slots that are used again, keeping their lists' memory.
    std::vector<Due> dues_;
    std::vector<uint32_t> freeDues_;
    std::vector<DueRef> dueQueue_;
    std::vector<DueRef> heldBack_;  // groups read in this frame that keep waits begun in it
    // The groups begun last, in a ring: a new group evicts the oldest, so of two groups of one time
    // the newer one, which any later wait must join, is always the one found.
    static constexpr size_t recentGroups = 4;  // a power of two
    DueRef recent_[recentGroups]{};
    size_t recentNext_ = 0;
    uint64_t nextDueSeq_ = 1;
    std::vector<Waiter> frameWaiters_, fixedWaiters_;
    // How many routines and delayed calls each component has: most components that end have none.
    Map<const Component*, size_t> owned_;
    // The last owner counted and its count (none yet: null), owner null being engine-wide calls: a
    // play's delayed calls nearly all belong to its game manager. The map's entries stay where they
    // are until erased.
    const Component* lastOwner_ = nullptr;
    size_t* lastCount_ = nullptr;
    // The named routines of each component, in the order they began: stopping one by its name looks
    // at these alone, not at every piece's fall.
    std::unordered_map<const Component*, std::vector<RoutineId>> named_;
    // States of ended routines, kept to be used again.
    std::vector<std::unique_ptr<RoutineState>> spare_;
};

}  // namespace engine
