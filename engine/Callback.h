#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Something to call once later, as a delayed call keeps it. A small plain callable (up to three
// words that copy bit for bit: the rules' fall steps, a cell and two numbers) is held in place, so
// keeping, moving and calling it neither allocates nor goes through a manager; any other one is
// kept on the heap, as std::function would.
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_v<D&>, int> = 0>
    Callback(F&& f) {
        if constexpr (heldInPlace<D>) {
            ::new (static_cast<void*>(store_)) D(std::forward<F>(f));
            run_ = [](void* store) { (*std::launder(static_cast<D*>(store)))(); };
        } else {
            D* held = new D(std::forward<F>(f));
            std::memcpy(store_, &held, sizeof held);
            run_ = [](void* store) { (*heldAt<D>(store))(); };
            drop_ = [](void* store) { delete heldAt<D>(store); };
        }
    }
    Callback(Callback&& o) noexcept : run_(o.run_), drop_(o.drop_) {
        std::memcpy(store_, o.store_, sizeof store_);
        o.run_ = nullptr;
        o.drop_ = nullptr;
    }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            reset();
            std::memcpy(store_, o.store_, sizeof store_);
            run_ = std::exchange(o.run_, nullptr);
            drop_ = std::exchange(o.drop_, nullptr);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { reset(); }

    explicit operator bool() const { return run_ != nullptr; }
    void operator()() { run_(store_); }

private:
    static constexpr std::size_t words = 3;
    template <class D>
    static constexpr bool heldInPlace = sizeof(D) <= words * sizeof(void*) && alignof(D) <= alignof(void*) &&
                                        std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
    template <class D>
    static D* heldAt(void* store) {
        D* held;
        std::memcpy(&held, store, sizeof held);
        return held;
    }
    void reset() {
        if (drop_) drop_(store_);
        run_ = nullptr;
        drop_ = nullptr;
    }
    alignas(void*) unsigned char store_[words * sizeof(void*)]{};
    void (*run_)(void*) = nullptr;
    void (*drop_)(void*) = nullptr;  // only for one kept on the heap
};

}  // namespace engine
