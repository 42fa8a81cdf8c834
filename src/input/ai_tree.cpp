// ai_tree.cpp: the learning opponent's score nodes, their ordered list and their storage.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "input/input.h"

namespace {

// Every node lives here; the lists only link them. Players keep plain pointers.
std::vector<std::unique_ptr<AiNode>>& node_store() {
    static std::vector<std::unique_ptr<AiNode>> store;
    return store;
}

void size_situation(AiSituation& situation, int count) {
    situation.count = count;
    situation.reserved = 0;
    situation.good.assign(count, 0);
    situation.bad.assign(count, 0);
    situation.use.assign(count, 0);
}

// A node made beside an existing one starts with its scores, nothing in use.
AiNode* copy_beside(const AiNode& model, int key) {
    AiNode* node = ai_new_node(key, 0);
    for (int k = 0; k < AiSituationCount; ++k) {
        AiSituation& situation = node->situations[k];
        situation = model.situations[k];
        std::fill(situation.use.begin(), situation.use.end(), uint8_t{0});
    }
    return node;
}

}  // namespace

AiNode* ai_new_node(int key, int count) {
    auto node = std::make_unique<AiNode>();
    node->key = key;
    for (AiSituation& situation : node->situations) size_situation(situation, std::max(count, 0));
    node_store().push_back(std::move(node));
    return node_store().back().get();
}

AiNode* ai_find_node(AiNode*& tree, int key, int command_count) {
    if (!tree) {
        tree = ai_new_node(key, command_count);
        return tree;
    }
    AiNode* node = tree;
    while (node->key > key && node->lower) node = node->lower;
    while (node->key < key && node->higher) node = node->higher;
    if (node->key == key) return node;

    AiNode* fresh = copy_beside(*node, key);
    if (node->key < key) {  // stopped at the higher end
        fresh->lower = node;
        fresh->higher = node->higher;
        if (node->higher) node->higher->lower = fresh;
        node->higher = fresh;
    } else {
        fresh->higher = node;
        fresh->lower = node->lower;
        if (node->lower) node->lower->higher = fresh;
        node->lower = fresh;
    }
    return fresh;
}

const AiNode* ai_lowest(const AiNode* tree) {
    if (!tree) return nullptr;
    while (tree->lower) tree = tree->lower;
    return tree;
}

void ai_release_tree(AiNode*& tree) {
    if (!tree) return;
    std::unordered_set<const AiNode*> doomed;
    for (const AiNode* n = ai_lowest(tree); n; n = n->higher) doomed.insert(n);
    auto& store = node_store();
    std::erase_if(store, [&](const std::unique_ptr<AiNode>& n) { return doomed.count(n.get()) != 0; });
    tree = nullptr;
}

int ai_situation_index(const AiNode& node, float own_x, float enemy_x, int enemy_statetime) {
    // |trunc(d)| > threshold, without converting an out-of-range float to int.
    const float distance = std::fabs(enemy_x - own_x);
    const bool far = !(distance < 2147483648.0f) || static_cast<int>(distance) > node.distance_threshold;
    const bool old = enemy_statetime > node.time_threshold;
    return (far ? 1 : 0) + (old ? 2 : 0);
}

int ai_good(const AiSituation& situation, int index) {
    return index >= 0 && index < static_cast<int>(situation.good.size()) ? situation.good[index] : 0;
}

int ai_bad(const AiSituation& situation, int index) {
    return index >= 0 && index < static_cast<int>(situation.bad.size()) ? situation.bad[index] : 0;
}
