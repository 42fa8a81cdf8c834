// ai_tree.h: the learning opponent's scores as one flat value: nodes sorted by the opponent's
// state, every score in two arrays, links as indices, so a copy is a whole, independent tree.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

constexpr int AiSituationCount = 4;   // near/far x young/old
constexpr int AiWindowTicks = 90;
constexpr int AiTimeThreshold = 10;
constexpr int AiDistanceThreshold = 90;

// A situation's commands are the tree's slots `first` to `first + count - 1`: their use bytes
// are use[slot], their scores the `count` good ones from scores[2 x first], then the bad ones.
struct AiSituation {
    int32_t count = 0;     // commands covered
    int32_t reserved = 0;
    int32_t first = 0;     // first slot
};

struct AiNode {
    int32_t key = -1;      // the opponent's state number
    int32_t time_threshold = AiTimeThreshold;
    int32_t distance_threshold = AiDistanceThreshold;
    int32_t reserved = 0;
    AiSituation situations[AiSituationCount];
};

// Nodes in list order, which is ascending key for every tree grown here (a file's order is
// kept as it was read). Slots are allocated in creation order, so they need not follow it.
struct AiTree {
    std::vector<AiNode> nodes;
    std::vector<int32_t> scores;  // 2 per slot
    std::vector<uint8_t> use;     // 1 per slot, 1 = the command counts as entered
    // Same nodes in the same order with the same scores, wherever their slots lie.
    bool operator==(const AiTree& other) const;
};

// One situation's scores where its tree keeps them, cut to the tree's storage.
template <class Int, class Byte>
struct AiScoresOf {
    std::span<Int> good;
    std::span<Int> bad;
    std::span<Byte> use;
};
using AiScores = AiScoresOf<int32_t, uint8_t>;
using AiConstScores = AiScoresOf<const int32_t, const uint8_t>;

// ai_tree.cpp

// The node at `index`; null when there is none (-1 or out of range).
AiNode* ai_node_at(AiTree& tree, int index);
const AiNode* ai_node_at(const AiTree& tree, int index);
AiScores ai_scores(AiTree& tree, const AiSituation& situation);
AiConstScores ai_scores(const AiTree& tree, const AiSituation& situation);
// Index of the node keyed `key`, created when missing: an empty tree gets a first node with
// `command_count` zero scores per situation; otherwise the walk up from the first node stops
// at the first key not below `key` (or the last node), and a new node placed beside it starts
// with its scores, nothing in use, the default thresholds.
int ai_find_node(AiTree& tree, int key, int command_count);
// Gives `situation` `count` new zero slots at the end of the tree's storage.
void ai_add_slots(AiTree& tree, AiSituation& situation, int count);
// Situation index: far + 2 x old, from the node's thresholds.
int ai_situation_index(const AiNode& node, float own_x, float enemy_x, int enemy_statetime);
// Good and bad score of a command in a situation, 0 beyond its count.
int ai_good(const AiConstScores& scores, int index);
int ai_bad(const AiConstScores& scores, int index);
