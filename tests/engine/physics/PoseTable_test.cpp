/*
 * Tests a table that lists several entries under one pointer key, newest first. Both tests read it
 * through one helper that walks a key's chain and collects ids. The first checks small cases by
 * hand; the second applies the same random additions and removals to the table and to a std::map,
 * then compares every key.
 */
#include "engine/physics/internal/PoseTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// The link lives in the entry itself and the table sets it, so an entry can be under only one key
// at a time and must outlive its stay in the table.
struct PosedThing {
    int Id = 0;
    PosedThing* NextOnPose = nullptr;
};

using PosedTable = PoseTable<int, PosedThing>;

std::vector<int> ListedPoses(const PosedTable& table, const int* key) {
    std::vector<int> ids;
    for (PosedThing* t = table.First(key); t; t = t->NextOnPose) ids.push_back(t->Id);
    return ids;
}

TEST(PoseTableTest, EachKeyListsItsOwnEntriesNewestFirstAndLosesOnlyThoseTakenOut) {
    PosedTable table;
    int keys[3];
    PosedThing a{1}, b{2}, c{3}, d{4};
    EXPECT_EQ(table.First(&keys[0]), nullptr) << "an empty table finds nothing";
    table.Add(&keys[0], &a);
    table.Add(&keys[0], &b);
    table.Add(&keys[0], &c);
    table.Add(&keys[1], &d);
    EXPECT_EQ(ListedPoses(table, &keys[0]), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ListedPoses(table, &keys[1]), (std::vector<int>{4}));
    EXPECT_TRUE(ListedPoses(table, &keys[2]).empty());

    // The list reads 3, 2, 1, so this takes an entry from the middle and must join 3 to 1.
    table.Remove(&keys[0], &b);
    EXPECT_EQ(ListedPoses(table, &keys[0]), (std::vector<int>{3, 1})) << "the others keep their order";
    // Two kinds of miss: a key that was never added, then a key that holds only d while a sits
    // under another key.
    table.Remove(&keys[2], &a);
    table.Remove(&keys[1], &a);
    EXPECT_EQ(ListedPoses(table, &keys[0]), (std::vector<int>{3, 1}))
        << "taking out what a key does not hold changes nothing";
    EXPECT_EQ(ListedPoses(table, &keys[1]), (std::vector<int>{4}));
    table.Remove(&keys[1], &d);
    EXPECT_TRUE(ListedPoses(table, &keys[1]).empty());
    // Only keys[0] still holds anything; a key whose last entry is gone no longer counts.
    EXPECT_EQ(table.Keys(), 1u);
}

TEST(PoseTableTest, ThousandsOfKeysComingAndGoingInAnyOrderAreAllFoundAsAMapFindsThem) {
    // Enough keys to grow the table several times, at addresses spread at random as objects on the heap are,
    // which puts runs of neighbouring slots together: taking one out of the middle of a run must move the later
    // ones back for them to be found.
    constexpr int Count = 5000;
    // Only the addresses matter, never the ints. Since places is a permutation, the 5000 keys are
    // all different.
    std::vector<int> memory(Count * 64);
    std::mt19937 random(17);
    std::vector<size_t> places(memory.size());
    for (size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::shuffle(places.begin(), places.end(), random);
    std::vector<const int*> keys(Count);
    for (int k = 0; k < Count; ++k) keys[size_t(k)] = &memory[places[size_t(k)]];
    // Two things share each key: 7 and 5007 both go to key 7, because 5007 % 5000 = 7.
    std::vector<PosedThing> things(2 * Count);
    for (int i = 0; i < 2 * Count; ++i) things[size_t(i)].Id = i;
    PosedTable table;
    std::map<const int*, std::vector<int>> expected; // newest first
    std::vector<int> order(2 * Count);
    for (int i = 0; i < 2 * Count; ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (int i : order) {
        const int* key = keys[size_t(i % Count)];
        table.Add(key, &things[size_t(i)]);
        expected[key].insert(expected[key].begin(), i);
    }
    std::shuffle(order.begin(), order.end(), random);
    // Takes out 7500 of the 10000, so a key may be left with both of its things, one or none.
    for (size_t n = 0; n < order.size() * 3 / 4; ++n) {
        int i = order[n];
        const int* key = keys[size_t(i % Count)];
        table.Remove(key, &things[size_t(i)]);
        std::erase(expected[key], i);
        // Emptied keys leave the map too, or its size could not be compared with Keys() at the
        // end.
        if (expected[key].empty()) expected.erase(key);
    }
    // Counted rather than asserted per key, so a broken table reports one number instead of
    // thousands of failures.
    size_t mismatched = 0;
    for (int k = 0; k < Count; ++k) {
        auto found = expected.find(keys[size_t(k)]);
        std::vector<int> want = found == expected.end() ? std::vector<int>() : found->second;
        if (ListedPoses(table, keys[size_t(k)]) != want) ++mismatched;
    }
    EXPECT_EQ(mismatched, 0u);
    EXPECT_EQ(table.Keys(), expected.size());
}

} // namespace
