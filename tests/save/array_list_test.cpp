// The inventory list follows the runtime's untyped list wherever the save file sees it:
// backing capacity and change counter.
#include <gtest/gtest.h>

#include "state/savefile/array_list.h"

namespace {

using save::ArrayList;

std::vector<int> entries(const ArrayList& l) { return {l.begin(), l.end()}; }

TEST(ArrayList, CapacityStartsAtZeroThenFourThenDoubles) {
    struct Case {
        int adds, capacity;
    };
    const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {300, 512}};
    for (const auto& c : cases) {
        ArrayList l;
        for (int i = 0; i < c.adds; ++i) l.add(i);
        EXPECT_EQ(l.capacity(), c.capacity) << c.adds << " adds";
        EXPECT_EQ(l.version(), c.adds) << c.adds << " adds";
        EXPECT_EQ(l.size(), c.adds);
    }
}

TEST(ArrayList, RemoveTakesTheFirstEqualEntryAndKeepsCapacity) {
    ArrayList l;
    for (int v : {0, 0, 0, 0, 4, 9, 4}) l.add(v);
    ASSERT_EQ(l.capacity(), 8);
    EXPECT_TRUE(l.remove(4));
    EXPECT_EQ(entries(l), (std::vector<int>{0, 0, 0, 0, 9, 4}));
    EXPECT_EQ(l.version(), 8);
    EXPECT_EQ(l.capacity(), 8);

    // Nothing equal: no change at all, the counter included.
    EXPECT_FALSE(l.remove(5));
    EXPECT_EQ(l.version(), 8);
    EXPECT_EQ(l.size(), 6);

    while (!l.empty()) l.removeAt(0);
    EXPECT_EQ(l.capacity(), 8);
    EXPECT_EQ(l.version(), 14);
}

TEST(ArrayList, EveryChangeCountsOnce) {
    struct Case {
        const char* what;
        void (*change)(ArrayList&);
        std::vector<int> after;
    };
    const Case cases[] = {
        {"set", [](ArrayList& l) { l.set(1, 7); }, {1, 7, 3}},
        {"insert", [](ArrayList& l) { l.insert(0, 9); }, {9, 1, 2, 3}},
        {"insert at end", [](ArrayList& l) { l.insert(3, 9); }, {1, 2, 3, 9}},
        {"removeAt", [](ArrayList& l) { l.removeAt(2); }, {1, 2}},
        {"remove", [](ArrayList& l) { l.remove(2); }, {1, 3}},
        {"clear", [](ArrayList& l) { l.clear(); }, {}},
    };
    for (const auto& c : cases) {
        ArrayList l;
        for (int v : {1, 2, 3}) l.add(v);
        c.change(l);
        EXPECT_EQ(entries(l), c.after) << c.what;
        EXPECT_EQ(l.version(), 4) << c.what;
        EXPECT_EQ(l.capacity(), 4) << c.what;
    }
}

TEST(ArrayList, InsertGrowsLikeAdd) {
    ArrayList l;
    for (int v : {1, 2, 3, 4}) l.add(v);
    l.insert(2, 8);
    EXPECT_EQ(l.capacity(), 8);
    EXPECT_EQ(entries(l), (std::vector<int>{1, 2, 8, 3, 4}));
}

TEST(ArrayList, IndexOfFindsTheFirst) {
    ArrayList l;
    for (int v : {3, 5, 3}) l.add(v);
    EXPECT_EQ(l.indexOf(3), 0);
    EXPECT_EQ(l.indexOf(5), 1);
    EXPECT_EQ(l.indexOf(4), -1);
    EXPECT_TRUE(l.contains(5));
    EXPECT_FALSE(l.contains(0));
}

TEST(ArrayList, RestoredListGrowsFromItsStoredCapacity) {
    ArrayList l = ArrayList::restore({1, 2, 3}, 3, 41);
    EXPECT_EQ(l.capacity(), 3);
    EXPECT_EQ(l.version(), 41);
    l.add(4);
    EXPECT_EQ(l.capacity(), 6);
    EXPECT_EQ(l.version(), 42);

    // A huge stored capacity is only a number: adding below it does not grow anything.
    ArrayList big = ArrayList::restore({1}, 0x7FEFFFFF, 0);
    big.add(2);
    EXPECT_EQ(big.capacity(), 0x7FEFFFFF);
    EXPECT_EQ(ArrayList::restore({1, 2}, 0, 0).capacity(), 2);  // never less than the entries
}

TEST(ArrayList, ChangeCounterWrapsAround) {
    ArrayList l = ArrayList::restore({}, 4, 0x7FFFFFFF);
    l.add(1);
    EXPECT_EQ(l.version(), static_cast<int>(0x80000000u));
}

}  // namespace
