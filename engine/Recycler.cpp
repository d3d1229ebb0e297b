#include "engine/Recycler.h"

#include <array>
#include <vector>

namespace engine::recycler {

namespace {

thread_local bool storeGone = false;  // a block given back while the thread ends goes to the heap

// Freed blocks by size, in steps of 16 bytes.
class Store {
public:
    static constexpr std::size_t step = 16, classes = 256;
    ~Store() {
        storeGone = true;
        for (auto& list : free_)
            for (void* block : list) ::operator delete(block);
    }
    static std::size_t classOf(std::size_t size) { return (size + step - 1) / step; }
    void* take(std::size_t size) {
        const std::size_t c = classOf(size);
        auto& list = free_[c];
        if (list.empty()) return ::operator new(c * step);
        void* block = list.back();
        list.pop_back();
        return block;
    }
    void give(void* block, std::size_t size) noexcept {
        try {
            free_[classOf(size)].push_back(block);
        } catch (...) {
            ::operator delete(block);
        }
    }

private:
    std::array<std::vector<void*>, classes> free_;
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
