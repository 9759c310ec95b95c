#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SlotList.h"

namespace {

using engine::SlotList;

struct SlotMutation {
    const char* name;
    int actor;   // which entry mutates the list while visited
    int target;  // entry removed (-1: none)
    bool add;    // also appends a new entry
    std::vector<int> visited;
    std::vector<int> after;
};

// Each row mutates a list of 0..3 while walking it and checks what the walk
// visited and what the next walk sees.
TEST(SlotListTest, MutationsDuringAWalkFollowTheRule) {
    const std::vector<SlotMutation> cases = {
        {"remove self", 1, 1, false, {0, 1, 2, 3}, {0, 2, 3}},
        {"remove earlier", 2, 0, false, {0, 1, 2, 3}, {1, 2, 3}},
        {"remove later", 1, 2, false, {0, 1, 3}, {0, 1, 3}},
        {"add", 0, -1, true, {0, 1, 2, 3}, {0, 1, 2, 3, 9}},
        {"remove later and add", 0, 3, true, {0, 1, 2}, {0, 1, 2, 9}},
    };
    for (const SlotMutation& m : cases) {
        SlotList<int> list;
        for (int i = 0; i < 4; ++i) list.Add(i);
        std::vector<int> visited;
        list.ForEach([&](int& v) {
            visited.push_back(v);
            if (v != m.actor) return;
            if (m.target >= 0) list.Remove(m.target);
            if (m.add) list.Add(9);
        });
        std::vector<int> after;
        list.ForEach([&](int& v) { after.push_back(v); });
        EXPECT_EQ(visited, m.visited) << m.name;
        EXPECT_EQ(after, m.after) << m.name;
    }
}

TEST(SlotListTest, NestedWalksSkipWhatAnInnerWalkRemovedAndCompactOnlyAtTheEnd) {
    SlotList<std::string> list;
    for (const char* s : {"a", "b", "c"}) list.Add(s);
    std::vector<std::string> outer;
    list.ForEach([&](std::string& v) {
        outer.push_back(v);
        if (v == "a") list.ForEach([&](std::string& w) {
            if (w == "c") list.Remove("c");
        });
        EXPECT_TRUE(list.Walking());
    });
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.LiveCount(), 2u);
    EXPECT_FALSE(list.Walking());
}

TEST(SlotListTest, ClearDuringAWalkStopsTheRestOfIt) {
    SlotList<int> list;
    for (int i = 0; i < 3; ++i) list.Add(i);
    int seen = 0;
    list.ForEach([&](int&) {
        ++seen;
        list.Clear();
    });
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(list.Empty());
}

} // namespace

namespace {

// A callback holds a reference to its own entry while it adds to and removes from
// the list: neither may move or destroy that entry under it.
TEST(SlotListTest, AnEntryStaysValidWhileItsCallbackAddsAndRemovesItself) {
    struct Handler {
        std::string name;
        bool operator==(const Handler& o) const { return name == o.name; }
    };
    SlotList<Handler> list;
    list.Add(Handler{"self"});
    std::vector<std::string> seen;
    list.ForEach([&](Handler& h) {
        for (int i = 0; i < 1000; ++i) list.Add(Handler{"added"});
        list.Remove(h);
        seen.push_back(h.name);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"self"}));
    EXPECT_EQ(list.LiveCount(), 1000u);
}

} // namespace
