#include "engine/Recycler.h"

#include <array>

namespace engine::recycler {

namespace {

thread_local bool storeGone = false;  // a block given back while the thread ends goes to the heap

// Freed blocks by size, in steps of 16 bytes, each class a list threaded through the blocks
// themselves: taking or giving one touches only its list's head.
class Store {
public:
    static constexpr std::size_t step = 16, classes = 256;
    ~Store() {
        storeGone = true;
        for (void* block : heads_)
            while (block) {
                void* next = *static_cast<void**>(block);
                ::operator delete(block);
                block = next;
            }
    }
    // Even an empty request takes a block that can hold the list's link.
    static std::size_t classOf(std::size_t size) { return size == 0 ? 1 : (size + step - 1) / step; }
    void* take(std::size_t size) {
        const std::size_t c = classOf(size);
        void* block = heads_[c];
        if (!block) return ::operator new(c * step);
        heads_[c] = *static_cast<void**>(block);
        return block;
    }
    void give(void* block, std::size_t size) noexcept {
        const std::size_t c = classOf(size);
        *static_cast<void**>(block) = heads_[c];
        heads_[c] = block;
    }

private:
    std::array<void*, classes> heads_{};
};

Store& store() {
    thread_local Store s;
    return s;
}

bool kept(std::size_t size) { return !storeGone && Store::classOf(size) < Store::classes; }

}  // namespace

void* take(std::size_t size) {
    if (!kept(size)) return ::operator new(size);
    return store().take(size);
}

void give(void* block, std::size_t size) noexcept {
    if (!kept(size)) {
        ::operator delete(block);
        return;
    }
    store().give(block, size);
}

}  // namespace engine::recycler
