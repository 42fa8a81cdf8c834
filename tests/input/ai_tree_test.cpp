// The opponent's node list: lookup, ordered insertion, copies of the neighbour, situations,
// and trees as values.
#include <gtest/gtest.h>

#include <vector>

#include "ai_scores_test.h"
#include "input/input.h"

namespace {

// Collects node keys in storage order so one expectation can check the whole ordering; an empty
// tree gives an empty vector.
std::vector<int> keys_of(const AiTree& tree) {
    std::vector<int> keys;
    for (const AiNode& n : tree.nodes) keys.push_back(n.key);
    return keys;
}

// Every situation owns its own slots, all inside the storage, and every slot has an owner.
bool slots_partition_storage(const AiTree& tree) {
    // Counts how many situations claim each use slot; the check passes only when every count ends
    // at exactly 1, so both overlapping ranges and slots owned by no situation fail.
    std::vector<int> owners(tree.use.size(), 0);
    // The scores vector must hold exactly two entries per use slot; any other size fails before
    // the slots are walked.
    if (tree.scores.size() != 2 * tree.use.size()) return false;
    for (const AiNode& n : tree.nodes)
        for (const AiSituation& s : n.situations) {
            // Rejects a negative start or count, and any range that runs past the end, before
            // owners is indexed; the sums are done in size_t so first + count cannot overflow int.
            // For example, first 4 and count 3 over 6 slots gives 7 > 6, which fails.
            if (s.first < 0 || s.count < 0 || size_t(s.first) + size_t(s.count) > owners.size()) return false;
            for (int i = 0; i < s.count; ++i) ++owners[size_t(s.first + i)];
        }
    for (int o : owners)
        if (o != 1) return false;
    return true;
}

// A lookup on an empty tree creates node 0 with the default thresholds and the requested count of
// 5 in every situation, and every score starts at zero.
TEST(AiTree, FirstNodeHasZeroScoresForEveryCommand) {
    AiTree tree;
    ASSERT_EQ(ai_find_node(tree, 0, 5), 0);
    ASSERT_EQ(tree.nodes.size(), 1u);
    const AiNode& node = tree.nodes[0];
    EXPECT_EQ(node.key, 0);
    EXPECT_EQ(node.time_threshold, 10);
    EXPECT_EQ(node.distance_threshold, 90);
    for (int k = 0; k < AiSituationCount; ++k) {
        EXPECT_EQ(node.situations[k].count, 5);
        // std::as_const selects the const overload of scores_at, which returns read-only views.
        const AiConstScores s = scores_at(std::as_const(tree), 0, k);
        EXPECT_EQ(as_vector(s.good), std::vector<int>(5, 0));
        EXPECT_EQ(as_vector(s.bad), std::vector<int>(5, 0));
        EXPECT_EQ(as_vector(s.use), std::vector<uint8_t>(5, 0));
    }
    EXPECT_TRUE(slots_partition_storage(tree));
}

// Insertion keeps keys ascending; a new node copies counts, reserved values and good and bad
// scores from the node where the search stopped, but its use bytes and thresholds start fresh.
TEST(AiTree, NodesStaySortedAndANewNodeCopiesWhereTheWalkStopped) {
    AiTree tree;
    ai_find_node(tree, 0, 3);
    ai_find_node(tree, 200, 3);
    ai_find_node(tree, 5000, 3);
    EXPECT_EQ(keys_of(tree), (std::vector<int>{0, 200, 5000}));

    // Node 200 sits at index 1 before the insert; marking it lets the copy be told apart from the
    // defaults.
    const AiScores at200 = scores_at(tree, 1, 2);
    set_values(at200.good, {7, 8, 9});
    set_values(at200.bad, {1, 2, 3});
    set_values(at200.use, {1, 1, 0});
    tree.nodes[1].situations[2].reserved = 6;
    tree.nodes[1].time_threshold = 33;
    tree.nodes[1].distance_threshold = 44;

    EXPECT_EQ(ai_find_node(tree, 100, 99), 1);  // the count comes from the neighbour
    EXPECT_EQ(keys_of(tree), (std::vector<int>{0, 100, 200, 5000}));
    EXPECT_TRUE(slots_partition_storage(tree));
    // After 100 is inserted, node 200 moves to index 2 and index 1 is the new node.
    const AiNode& n100 = tree.nodes[1];
    EXPECT_EQ(n100.situations[2].count, 3);
    EXPECT_EQ(n100.situations[2].reserved, 6);
    const AiConstScores fresh = scores_at(std::as_const(tree), 1, 2);
    EXPECT_EQ(as_vector(fresh.good), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(as_vector(fresh.bad), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(as_vector(fresh.use), (std::vector<uint8_t>{0, 0, 0}));
    // The thresholds 33 and 44 on the neighbour are not copied; the new node keeps the defaults.
    EXPECT_EQ(n100.time_threshold, 10);
    EXPECT_EQ(n100.distance_threshold, 90);
    EXPECT_EQ(as_vector(scores_at(std::as_const(tree), 2, 2).use), (std::vector<uint8_t>{1, 1, 0}));  // the model keeps its own
}

// Keys are inserted out of order, existing keys are looked up, then keys are added below the
// smallest and above the largest. A new minimum copies its right neighbour and a new maximum
// copies the last node.
TEST(AiTree, LookupFindsExistingNodesAndAddsAtBothEnds) {
    AiTree tree;
    for (int key : {300, 100, 200}) ai_find_node(tree, key, 2);
    EXPECT_EQ(keys_of(tree), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(ai_find_node(tree, 100, 2), 0);
    set_values(scores_at(tree, 0, 0).good, {5, 6});
    EXPECT_EQ(ai_find_node(tree, 300, 2), 2);
    set_values(scores_at(tree, 2, 1).bad, {4, 4});

    // Key -1 is below every key, so it goes to index 0 and pushes 100 to index 1; index 0 is then
    // read to check the copy.
    EXPECT_EQ(ai_find_node(tree, -1, 2), 0);
    EXPECT_EQ(as_vector(scores_at(tree, 0, 0).good), (std::vector<int>{5, 6}));  // copied from 100
    EXPECT_EQ(ai_find_node(tree, 9999, 2), 4);
    EXPECT_EQ(as_vector(scores_at(tree, 4, 1).bad), (std::vector<int>{4, 4}));   // copied from 300
    EXPECT_EQ(keys_of(tree), (std::vector<int>{-1, 100, 200, 300, 9999}));
    EXPECT_TRUE(slots_partition_storage(tree));

    // A repeat lookup of 200, now at index 2 after -1 was added, returns that node without growing
    // the tree.
    EXPECT_EQ(ai_find_node(tree, 200, 2), 2);
    EXPECT_EQ(keys_of(tree).size(), 5u);
}

TEST(AiTree, ATreeReadOutOfOrderKeepsItsOrderAndGrowsWhereTheWalkUpStops) {
    // What a hand-made file may hold: the walk starts at its first node and goes up.
    AiTree tree;
    // The nodes are built directly, without ai_find_node, so the vector holds 300 before 100 and
    // is not sorted; ai_add_slots gives each situation one slot.
    for (int key : {300, 100}) {
        AiNode node;
        node.key = key;
        for (AiSituation& s : node.situations) ai_add_slots(tree, s, 1);
        tree.nodes.push_back(node);
    }
    // Distinct good values at the first slot show which node each new node copied.
    scores_at(tree, 0, 0).good[0] = 30;
    scores_at(tree, 1, 0).good[0] = 10;
    struct Case {
        int key;
        int index;
        std::vector<int> keys;
        int copied_good;
    };
    // The cases run in sequence on the same tree, so each expected key list includes the nodes
    // that earlier cases added.
    const std::vector<Case> cases = {
        {100, 0, {100, 300, 100}, 30},        // 300 is not below 100: a second 100 goes before it
        {200, 1, {100, 200, 300, 100}, 30},   // stops at 300, the first key not below
        {400, 4, {100, 200, 300, 100, 400}, 10},  // no key above on the way: after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ai_find_node(tree, c.key, 7), c.index);
        EXPECT_EQ(keys_of(tree), c.keys);
        EXPECT_EQ(scores_at(tree, c.index, 0).good[0], c.copied_good);
    }
}

// A copy has value semantics: its edits, new nodes and threshold change leave the source
// unchanged, both by == and by its serialised bytes.
TEST(AiTree, ACopyIsIndependentOfItsSource) {
    AiTree source;
    for (int key : {0, 200, 5000}) ai_find_node(source, key, 3);
    set_values(scores_at(source, 1, 2).good, {7, 8, 9});
    // Two snapshots of the source, one structural and one as bytes, catch a change seen by either
    // kind of check.
    const AiTree before = source;
    const std::vector<uint8_t> bytes_before = ai_serialise(source);

    AiTree copy = source;
    EXPECT_TRUE(copy == source);
    scores_at(copy, 1, 2).good[1] = -1;
    scores_at(copy, 0, 3).use[0] = 1;
    copy.nodes[2].time_threshold = 1;
    EXPECT_FALSE(copy == source);
    ai_find_node(copy, 100, 3);
    ai_find_node(copy, 6000, 3);
    EXPECT_EQ(keys_of(copy), (std::vector<int>{0, 100, 200, 5000, 6000}));
    EXPECT_EQ(as_vector(scores_at(copy, 1, 2).good), (std::vector<int>{7, -1, 9}));

    EXPECT_TRUE(source == before);
    EXPECT_EQ(ai_serialise(source), bytes_before);
    EXPECT_EQ(as_vector(scores_at(source, 1, 2).good), (std::vector<int>{7, 8, 9}));

    // Copied back over a larger tree, it is the source again.
    copy = source;
    // Assignment over the grown five-node copy must bring it back to three nodes and the source's
    // scores.
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(ai_serialise(copy), bytes_before);
}

TEST(AiTree, EqualityIsAboutNodesAndScoresNotWhereTheSlotsLie) {
    // The same scores grown in two orders sit in different slots.
    AiTree up, down;
    for (int key : {1, 2}) ai_find_node(up, key, 2);
    for (int key : {2, 1}) ai_find_node(down, key, 2);
    // Growing 1 then 2 puts node 1's slots at a different offset than growing 2 then 1; the ASSERT
    // makes sure of this, so the equality that follows is meaningful.
    ASSERT_NE(up.nodes[0].situations[0].first, down.nodes[0].situations[0].first);
    // Equality follows each situation's slots to compare the scores, not the raw slot offsets.
    EXPECT_TRUE(up == down);
    scores_at(down, 0, 3).bad[1] = 4;
    EXPECT_FALSE(up == down);
    scores_at(up, 0, 3).bad[1] = 4;
    EXPECT_TRUE(up == down);
    // Changing only a reserved field breaks equality, so reserved values take part in the
    // comparison.
    up.nodes[1].situations[1].reserved = 2;
    EXPECT_FALSE(up == down);
}

// The index combines a far flag and an old flag. With the default thresholds the cases give 0 for
// near and young, 1 for far, 2 for near with statetime past the threshold, and 3 for both; a value
// equal to a threshold still counts as near or young.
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
    // With threshold 200, a distance of 150 is near, and a statetime of 1 is past threshold 0,
    // which gives index 2.
    node.distance_threshold = 200;
    node.time_threshold = 0;
    EXPECT_EQ(ai_situation_index(node, 0, 150, 1), 2);
}

TEST(AiTree, ScoresBeyondASituationsCountOrItsStorageReadAsZero) {
    AiTree tree;
    ai_find_node(tree, 0, 2);
    const AiScores s = scores_at(tree, 0, 0);
    set_values(s.good, {3, 4});
    set_values(s.bad, {5, 6});
    const AiConstScores read = scores_at(std::as_const(tree), 0, 0);
    // Indices 0 and 1 are within count 2 and read the stored values; 2 and -1 fall outside and
    // read zero.
    EXPECT_EQ(ai_good(read, 1), 4);
    EXPECT_EQ(ai_bad(read, 0), 5);
    EXPECT_EQ(ai_good(read, 2), 0);
    EXPECT_EQ(ai_bad(read, -1), 0);

    // A count set past the storage is cut to it.
    AiSituation& last = tree.nodes[0].situations[3];
    // Even with count 50, the view has size 2, the part of storage that remains from this last
    // situation's first slot.
    last.count = 50;
    EXPECT_EQ(ai_scores(tree, last).use.size(), 2u);
    // A first past the end of storage leaves an empty view, and ai_good on that view reads 0.
    last.first = 1000;
    EXPECT_TRUE(ai_scores(tree, last).use.empty());
    EXPECT_EQ(ai_good(ai_scores(std::as_const(tree), last), 0), 0);
    // ai_node_at returns a pointer only for an index inside the node list; 1 and -1 give nullptr.
    EXPECT_EQ(ai_node_at(tree, 1), nullptr);
    EXPECT_EQ(ai_node_at(tree, -1), nullptr);
    EXPECT_EQ(ai_node_at(tree, 0), &tree.nodes[0]);
}

}  // namespace
