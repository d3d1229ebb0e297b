#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/Recycler.h"

using namespace engine;

// A block given back is handed out again only for a request it can hold; blocks of the heap's
// sizes are never kept.
TEST(Recycler, ABlockComesBackOnlyForARequestItHolds) {
    void* small = recycler::take(24);
    recycler::give(small, 24);
    void* larger = recycler::take(40);
    EXPECT_NE(larger, small);  // a 24-byte block cannot hold 40 bytes
    std::memset(larger, 0xab, 40);
    EXPECT_EQ(recycler::take(24), small);
    recycler::give(small, 24);
    recycler::give(larger, 40);

    // An empty request still gets a block the free list can thread through.
    void* empty = recycler::take(0);
    recycler::give(empty, 0);
    void* again = recycler::take(1);
    EXPECT_EQ(again, empty);
    std::memset(again, 0xcd, 1);
    recycler::give(again, 1);

    void* huge = recycler::take(1 << 20);
    std::memset(huge, 0, 1 << 20);
    recycler::give(huge, 1 << 20);
}

// Containers on recycled nodes keep their order and contents through churn.
TEST(Recycler, AMapOnRecycledNodesMatchesOneOnTheHeap) {
    std::map<int, int, std::less<int>, RecyclingAllocator<std::pair<const int, int>>> recycled;
    std::map<int, int> heap;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 40; ++i) {
            const int key = (round * 37 + i * 11) % 101;
            recycled[key] = round + i;
            heap[key] = round + i;
        }
        for (int i = 0; i < 25; ++i) {
            const int key = (round * 13 + i * 7) % 101;
            recycled.erase(key);
            heap.erase(key);
        }
    }
    EXPECT_TRUE(std::equal(recycled.begin(), recycled.end(), heap.begin(), heap.end()));
}
