#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Blocks of memory that the routines and their scheduler take and give back by the thousand in a
// play (a routine's frame, the entries that track its wait), kept per thread by size and handed out
// again instead of going back to the heap. Blocks above a few kilobytes go to the heap.
namespace recycler {
void* take(std::size_t size);
void give(void* block, std::size_t size) noexcept;
}  // namespace recycler

// An allocator that takes its blocks from the recycler: the nodes of node-based containers, and the
// storage of small lists made and dropped by the thousand (an object's components).
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(recycler::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { recycler::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
