/*
 * Runs coroutines and delayed calls against one clock. A wait records the suspended handle in the
 * routine's state and queues a Waiter for a time, the next frame or the next fixed step; runFrame
 * and runFixedStep resume it later. Timed waits due at the same moment can share a group, and a
 * heap yields the groups earliest first. Stopping or cancelling leaves queue entries where they
 * are, to be passed over when read. Records, call slots and groups are reused, so ids and sequence
 * numbers tell a slot's present use from an earlier one.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Clock.h"
#include "engine/Recycler.h"

namespace engine {

namespace {
// A slot given back earlier, or a new one at the end: slots are indices, so they stay valid.
template <class T>
uint32_t takeSlot(std::vector<T>& slots, std::vector<uint32_t>& free) {
    if (free.empty()) {
        slots.emplace_back();
        return static_cast<uint32_t>(slots.size() - 1);
    }
    // A reused element still holds what its last user left in it, so the caller must reset what
    // matters.
    const uint32_t slot = free.back();
    free.pop_back();
    return slot;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& s = *h.promise().state;
    s.scheduler->waitUntil(s, h, seconds);
}
void WaitPoll::await_suspend(Routine::Handle h) const {
    auto& s = *h.promise().state;
    s.scheduler->waitUntil(s, h, seconds, quiet, wakeWithin);
}
void WaitNextFrame::await_suspend(Routine::Handle h) const {
    auto& s = *h.promise().state;
    s.scheduler->waitFrame(s, h);
}
void WaitNextFixedStep::await_suspend(Routine::Handle h) const {
    auto& s = *h.promise().state;
    s.scheduler->waitFixed(s, h);
}

void* Routine::promise_type::operator new(std::size_t size) { return recycler::take(size); }
// The size comes back with the frame, which lets the recycler find its size class without a header
// in the block.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { recycler::give(frame, size); }

Scheduler::~Scheduler() {
    // Routines that ended have left the map; destroying a root frame runs the destructors of the
    // locals still alive in it.
    for (auto& [id, s] : routines_) s->root.destroy();
}

RoutineId Scheduler::start(Component* owner, std::string name, Routine routine) {
    std::unique_ptr<RoutineState> state;
    if (spare_.empty()) {
        state = std::make_unique<RoutineState>();
    } else {
        state = std::move(spare_.back());
        spare_.pop_back();
        // An ended record keeps only its name's buffer: the rest is set below.
        state->running = state->stopped = false;
        state->wait = RoutineState::Wait::None;
        state->quietWake = 0;
    }
    const RoutineId id = nextId_++;
    state->id = id;
    state->owner = owner;
    state->name = std::move(name);
    state->root = routine.release();
    state->current = state->root;
    state->scheduler = this;
    // Must be set before the first resume, because the waits reach the scheduler through the
    // promise's state.
    state->root.promise().state = state.get();
    own(owner);
    // Unnamed routines are not indexed here; they are found by walking routines_.
    if (!state->name.empty()) named_[owner].push_back(id);
    // The record lives on the heap, so this reference outlasts the move into the map.
    RoutineState& s = *state;
    routines_.emplace(id, std::move(state));
    // Runs the routine at once, up to its first wait or its end. It may therefore be over before
    // the caller has its id, which stop then ignores as unknown.
    resume(s);
    return id;
}

void Scheduler::resume(RoutineState& s) {
    s.wait = RoutineState::Wait::None;
    s.quiet = nullptr;
    // While this is set, stop only marks the routine, as a frame must not be destroyed while it
    // executes.
    s.running = true;
    s.current.resume();
    s.running = false;
    // Copied out before finish destroys the frame that holds it, and rethrown last so that the
    // bookkeeping is done first.
    auto error = s.root.promise().error;
    if (s.root.done() || s.stopped) finish(s);
    if (error) std::rethrow_exception(error);
}

void Scheduler::finish(RoutineState& s) {
    const RoutineId id = s.id;
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    s.root.destroy();
    disown(s.owner);
    std::unique_ptr<RoutineState> state = std::move(it->second);
    routines_.erase(it);
    state->id = 0;  // queue entries naming it are skipped when they fall due
    if (!state->name.empty()) {
        if (auto named = named_.find(state->owner); named != named_.end()) {
            std::erase(named->second, id);
            if (named->second.empty()) named_.erase(named);
        }
    }
    state->quiet = nullptr;
    // The record is kept rather than freed because queued Waiters may still point to it and are
    // checked by id.
    spare_.push_back(std::move(state));
}

void Scheduler::stop(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second->running)
        it->second->stopped = true;  // a routine stopping itself ends at its next wait
    else
        finish(*it->second);
}

// An empty name selects the owner's unnamed routines, not all of them; stopAll does that.
void Scheduler::stop(const Component* owner, std::string_view name) {
    if (!owned_.count(owner)) return;
    // Ids are gathered first, since stopping a routine can erase from the containers walked here.
    std::vector<RoutineId> ids;
    if (name.empty()) {
        for (auto& [id, s] : routines_)
            if (s->owner == owner && s->name.empty()) ids.push_back(id);
    } else if (auto named = named_.find(owner); named != named_.end()) {
        // An id in named_ is also in routines_, as finish takes it out of both, so at finds it.
        for (RoutineId id : named->second)
            if (routines_.at(id)->name == name) ids.push_back(id);
    }
    for (auto id : ids) stop(id);
}

void Scheduler::disown(const Component* owner) {
    // lastCount_ points at the count of lastOwner_ inside owned_, sparing a lookup for repeated
    // work by one owner. Both are cleared when the entry goes, or the pointer would dangle.
    if (lastCount_ && owner == lastOwner_) {
        if (--*lastCount_ == 0) {
            owned_.erase(owner);
            lastOwner_ = nullptr;
            lastCount_ = nullptr;
        }
        return;
    }
    if (auto it = owned_.find(owner); it != owned_.end() && --it->second == 0) owned_.erase(it);
}

void Scheduler::stopAll(const Component* owner) {
    if (!owned_.count(owner)) return;
    std::vector<RoutineId> ids;
    for (auto& [id, s] : routines_)
        if (s->owner == owner) ids.push_back(id);
    for (auto id : ids) stop(id);
    cancelAllInvokes(owner);
}

// A routine marked as stopped no longer counts, even while its frame still runs on to its next
// wait.
bool Scheduler::isRunning(const Component* owner, std::string_view name) const {
    if (!owned_.count(owner)) return false;
    if (name.empty()) {
        for (auto& [id, s] : routines_)
            if (s->owner == owner && s->name.empty() && !s->stopped) return true;
        return false;
    }
    const auto named = named_.find(owner);
    if (named == named_.end()) return false;
    for (RoutineId id : named->second)
        if (const RoutineState& s = *routines_.at(id); s.name == name && !s.stopped) return true;
    return false;
}

Scheduler::DelayedCall& Scheduler::takeCallSlot(Component* owner, RoutineId id) {
    own(owner);
    // The reference holds only until calls_ grows again, so the waiter stores the slot's index
    // instead.
    DelayedCall& call = calls_[takeSlot(calls_, freeCalls_)];
    call.id = id;
    call.owner = owner;
    return call;
}

RoutineId Scheduler::invoke(Component* owner, std::string name, double delay, Callback&& fn) {
    const RoutineId id = nextId_++;
    DelayedCall& call = takeCallSlot(owner, id);
    call.name = std::move(name);
    call.fn = std::move(fn);
    // The null state tells runFrame that this entry is a delayed call, not a routine to resume.
    queueTimed(delay, Waiter{id, clock_.frameCount(), nullptr, static_cast<uint32_t>(&call - calls_.data())});
    return id;
}

RoutineId Scheduler::invoke(Component* owner, double delay, Callback&& fn) {
    const RoutineId id = nextId_++;
    DelayedCall& call = takeCallSlot(owner, id);
    // A reused slot keeps its last name; left there, cancelling by that name would hit this call.
    call.name.clear();
    call.fn = std::move(fn);
    queueTimed(delay, Waiter{id, clock_.frameCount(), nullptr, static_cast<uint32_t>(&call - calls_.data())});
    return id;
}

Callback Scheduler::release(DelayedCall& call) {
    disown(call.owner);
    call.id = 0;  // its queue entry is passed over when it falls due
    call.owner = nullptr;
    freeCalls_.push_back(static_cast<uint32_t>(&call - calls_.data()));
    // The callback moves out to the caller: runFrame invokes it, while the cancelling methods let
    // it be destroyed.
    return std::move(call.fn);
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view name) {
    // An id of 0 marks a free slot.
    for (auto& call : calls_)
        if (call.id && call.owner == owner && call.name == name) release(call);
}

void Scheduler::cancelAllInvokes(const Component* owner) {
    if (!owned_.count(owner)) return;
    for (auto& call : calls_)
        if (call.id && call.owner == owner) release(call);
}

bool Scheduler::isInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return c.id && c.owner == owner && c.name == name; });
}

// Returns the slot of a group due at exactly this time, making one when no recent group matches.
// An older match is not searched for, so two groups may share a time.
uint32_t Scheduler::dueGroup(double time) {
    for (size_t n = 1; n <= recentGroups; ++n) {
        // Walks back from the newest entry. The mask needs recentGroups to be a power of two: were
        // it 8, with recentNext_ at 0, n = 1 would wrap to index 7.
        const DueRef& r = recent_[(recentNext_ - n) & (recentGroups - 1)];
        if (r.time == time && r.seq && dues_[r.slot].seq == r.seq) return r.slot;
    }
    const uint32_t slot = takeSlot(dues_, freeDues_);
    Due& group = dues_[slot];
    group.time = time;
    group.seq = nextDueSeq_++;
    const DueRef ref{time, group.seq, slot};
    dueQueue_.push_back(ref);
    std::push_heap(dueQueue_.begin(), dueQueue_.end(), Later{});
    recent_[recentNext_] = ref;
    recentNext_ = (recentNext_ + 1) & (recentGroups - 1);
    return slot;
}

void Scheduler::endGroup(uint32_t slot) {
    // A zero seq makes the entries in recent_ stale, so no wait joins a group that has left the
    // heap.
    dues_[slot].seq = 0;
    dues_[slot].waiters.clear();
    freeDues_.push_back(slot);
}

void Scheduler::queueTimed(double seconds, const Waiter& waiter) {
    // A negative delay counts as zero, and so does NaN, for which max returns its first argument.
    dues_[dueGroup(clock_.time() + std::max(0.0, seconds))].waiters.push_back(waiter);
}

void Scheduler::waitUntil(RoutineState& s, coro::coroutine_handle<> h, double seconds) {
    s.current = h;
    s.wait = RoutineState::Wait::Time;
    s.quietWake = clock_.time();
    queueTimed(seconds, Waiter{s.id, clock_.frameCount(), &s});
}

void Scheduler::waitUntil(RoutineState& s, coro::coroutine_handle<> h, double seconds, std::function<bool()> quiet,
                          double wakeWithin) {
    waitUntil(s, h, seconds);
    // Set after the plain wait, which resets quietWake to the present time.
    s.quiet = std::move(quiet);
    s.quietWake = clock_.time() + std::max(0.0, wakeWithin);
}

void Scheduler::waitFrame(RoutineState& s, coro::coroutine_handle<> h) {
    s.current = h;
    s.wait = RoutineState::Wait::Frame;
    frameWaiters_.push_back({s.id, clock_.frameCount(), &s});
}

void Scheduler::waitFixed(RoutineState& s, coro::coroutine_handle<> h) {
    s.current = h;
    s.wait = RoutineState::Wait::Fixed;
    fixedWaiters_.push_back({s.id, clock_.frameCount(), &s});
}

void Scheduler::runFixedStep() {
    if (fixedWaiters_.empty()) return;  // most steps of a play
    // The list is taken first, so a routine that waits again joins the next step, not this loop.
    auto due = std::move(fixedWaiters_);
    fixedWaiters_.clear();
    for (const auto& w : due)
        if (current(w)) resume(*w.state);
}

std::optional<double> Scheduler::nextTimedWake() const {
    std::optional<double> wake;
    for (const DueRef& ref : dueQueue_) {
        if (wake && ref.time >= *wake) continue;  // nothing due later comes sooner
        for (const Waiter& w : dues_[ref.slot].waiters) {
            if (!current(w)) continue;  // stopped or cancelled: it wakes nothing
            const RoutineState* s = w.state;
            // A poll due at 5 with quietWake at 8 reports 8 while quiet() holds, and 5 otherwise.
            // This affects only the reported wake: a frame run at 5 still resumes it.
            const double due = s && s->quiet && s->quiet() ? std::max(ref.time, s->quietWake) : ref.time;
            // An infinite wait asks for no wake.
            if (std::isfinite(due) && (!wake || due < *wake)) wake = due;
        }
    }
    return wake;
}

void Scheduler::runFrame() {
    const uint64_t frame = clock_.frameCount();
    // Timed waits and delayed calls, earliest first. Something that begins to wait during this pass
    // is marked with this frame and waits for the next, so the pass always ends.
    std::vector<DueRef> heldBack;
    // Groups that keep waits from this frame return to the heap only after the loop; pushed back
    // at once, they would be due again and the loop would not end.
    const auto putBack = [&] {
        for (const auto& ref : heldBack) {
            dueQueue_.push_back(ref);
            std::push_heap(dueQueue_.begin(), dueQueue_.end(), Later{});
        }
    };
    while (!dueQueue_.empty() && dueQueue_.front().time <= clock_.time()) {
        std::pop_heap(dueQueue_.begin(), dueQueue_.end(), Later{});
        const DueRef ref = dueQueue_.back();
        dueQueue_.pop_back();
        // By index: a wait begun in the pass may join this very group, moving its list.
        size_t kept = 0, i = 0;
        try {
            for (; i < dues_[ref.slot].waiters.size(); ++i) {
                // Copied, because a resume can grow the list and move its storage.
                const Waiter w = dues_[ref.slot].waiters[i];
                if (w.frame == frame) {
                    // Kept waits slide to the front; kept never passes i, so no unread entry is
                    // overwritten.
                    dues_[ref.slot].waiters[kept++] = w;
                    continue;
                }
                if (!current(w)) continue;  // stopped or cancelled
                // release frees the slot before the callback runs, so the callback may schedule
                // calls of its own, even into that slot.
                if (!w.state)
                    release(calls_[w.call])();
                else if (w.state->wait == RoutineState::Wait::Time)
                    resume(*w.state);
            }
        } catch (...) {
            // A routine's error leaves queued the waits begun this frame and those not yet read.
            auto& waiters = dues_[ref.slot].waiters;
            // With kept = 1 and an error at i = 3, entries 1 to 3 go, being already dealt with;
            // entry 0 and those from 4 on stay.
            waiters.erase(waiters.begin() + static_cast<std::ptrdiff_t>(kept),
                          waiters.begin() + static_cast<std::ptrdiff_t>(i + 1));
            if (waiters.empty())
                endGroup(ref.slot);
            else
                heldBack.push_back(ref);
            putBack();
            throw;
        }
        if (kept) {
            // The group keeps its slot and seq, so later waits for the same time can still join
            // it.
            dues_[ref.slot].waiters.resize(kept);
            heldBack.push_back(ref);
        } else {
            endGroup(ref.slot);
        }
    }
    putBack();
    if (frameWaiters_.empty()) return;
    auto due = std::move(frameWaiters_);
    frameWaiters_.clear();
    for (const auto& w : due) {
        // The timed pass above may have begun this wait in the present frame, so it goes back for
        // the next one.
        if (w.frame == frame)
            frameWaiters_.push_back(w);
        else if (current(w))
            resume(*w.state);
    }
}

}  // namespace engine
