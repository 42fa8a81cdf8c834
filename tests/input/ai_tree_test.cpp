// The opponent's node list: lookup, ordered insertion, copies of the neighbour, situations.
#include <gtest/gtest.h>

#include <vector>

#include "input/input.h"

namespace {

std::vector<int> keys_of(const AiNode* tree) {
    std::vector<int> keys;
    for (const AiNode* n = ai_lowest(tree); n; n = n->higher) keys.push_back(n->key);
    return keys;
}

// Every link has its partner.
bool links_agree(const AiNode* tree) {
    for (const AiNode* n = ai_lowest(tree); n; n = n->higher)
        if (n->higher && n->higher->lower != n) return false;
    return true;
}

struct TreeGuard {
    AiNode* tree = nullptr;
    ~TreeGuard() { ai_release_tree(tree); }
};

TEST(AiTree, FirstNodeHasZeroScoresForEveryCommand) {
    TreeGuard g;
    AiNode* node = ai_find_node(g.tree, 0, 5);
    ASSERT_EQ(g.tree, node);
    EXPECT_EQ(node->key, 0);
    EXPECT_EQ(node->time_threshold, 10);
    EXPECT_EQ(node->distance_threshold, 90);
    for (const AiSituation& s : node->situations) {
        EXPECT_EQ(s.count, 5);
        EXPECT_EQ(s.good, std::vector<int>(5, 0));
        EXPECT_EQ(s.bad, std::vector<int>(5, 0));
        EXPECT_EQ(s.use, std::vector<uint8_t>(5, 0));
    }
}

TEST(AiTree, NodesStaySortedAndANewNodeCopiesWhereTheWalkStopped) {
    TreeGuard g;
    ai_find_node(g.tree, 0, 3);
    AiNode* n200 = ai_find_node(g.tree, 200, 3);
    ai_find_node(g.tree, 5000, 3);
    EXPECT_EQ(keys_of(g.tree), (std::vector<int>{0, 200, 5000}));

    n200->situations[2].good = {7, 8, 9};
    n200->situations[2].bad = {1, 2, 3};
    n200->situations[2].use = {1, 1, 0};
    n200->time_threshold = 33;
    n200->distance_threshold = 44;

    AiNode* n100 = ai_find_node(g.tree, 100, 99);  // the count comes from the neighbour
    EXPECT_EQ(keys_of(g.tree), (std::vector<int>{0, 100, 200, 5000}));
    EXPECT_TRUE(links_agree(g.tree));
    EXPECT_EQ(n100->lower->key, 0);
    EXPECT_EQ(n100->higher, n200);
    EXPECT_EQ(n100->situations[2].count, 3);
    EXPECT_EQ(n100->situations[2].good, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(n100->situations[2].bad, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(n100->situations[2].use, (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(n100->time_threshold, 10);
    EXPECT_EQ(n100->distance_threshold, 90);
    EXPECT_EQ(n200->situations[2].use, (std::vector<uint8_t>{1, 1, 0}));  // the model keeps its own
}

TEST(AiTree, LookupFindsTheSameNodeFromAnyStartAndAddsAtBothEnds) {
    TreeGuard g;
    for (int key : {300, 100, 200}) ai_find_node(g.tree, key, 2);
    ASSERT_EQ(g.tree->key, 300);  // the first node created stays the entry point
    AiNode* n100 = ai_find_node(g.tree, 100, 2);
    n100->situations[0].good = {5, 6};
    AiNode* high = ai_find_node(g.tree, 300, 2);
    high->situations[1].bad = {4, 4};

    AiNode* below = ai_find_node(g.tree, -1, 2);
    EXPECT_EQ(below->situations[0].good, (std::vector<int>{5, 6}));  // copied from 100
    AiNode* above = ai_find_node(g.tree, 9999, 2);
    EXPECT_EQ(above->situations[1].bad, (std::vector<int>{4, 4}));   // copied from 300
    EXPECT_EQ(keys_of(g.tree), (std::vector<int>{-1, 100, 200, 300, 9999}));
    EXPECT_TRUE(links_agree(g.tree));

    AiNode* from_low = below;
    EXPECT_EQ(ai_find_node(from_low, 200, 2), ai_find_node(g.tree, 200, 2));
    EXPECT_EQ(keys_of(g.tree).size(), 5u);
}

TEST(AiTree, SituationIndexFromDistanceAndStateTime) {
    AiNode node;
    struct Case {
        float own_x, enemy_x;
        int statetime;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, 90, 10, 0},        // exactly at both thresholds: near and young
        {0, 90.9f, 10, 0},     // the distance is truncated
        {0, 91, 10, 1},
        {100, 0, 11, 3},       // the distance counts either way
        {0, -30, 11, 2},
        {0, 3e9f, 0, 1},       // beyond int range: far, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy_x);
        EXPECT_EQ(ai_situation_index(node, c.own_x, c.enemy_x, c.statetime), c.expected);
    }
    node.distance_threshold = 200;
    node.time_threshold = 0;
    EXPECT_EQ(ai_situation_index(node, 0, 150, 1), 2);
}

TEST(AiTree, ScoresBeyondASituationsCountReadAsZero) {
    AiSituation s;
    s.count = 2;
    s.good = {3, 4};
    s.bad = {5, 6};
    EXPECT_EQ(ai_good(s, 1), 4);
    EXPECT_EQ(ai_bad(s, 0), 5);
    EXPECT_EQ(ai_good(s, 2), 0);
    EXPECT_EQ(ai_bad(s, -1), 0);
}

}  // namespace
