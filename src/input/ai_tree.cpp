// ai_tree.cpp: the learning opponent's score nodes, their order and their flat storage.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "input/input.h"

namespace {

// The situation's slots, cut to what the tree holds, so that a count changed by hand never
// reads past the storage.
template <class Tree>
auto scores_of(Tree& tree, const AiSituation& situation) {
    // A slot needs one use byte and two scores, so the usable slot count is the smaller of the
    // two: 10 use bytes and 16 scores serve 8 slots.
    const size_t slots = std::min(tree.use.size(), tree.scores.size() / 2);
    // A negative first or count is taken as 0, then cut to the usable slots. With 8 slots, first 6
    // and count 5 give slots 6 and 7.
    const size_t first = std::min<size_t>(static_cast<size_t>(std::max(situation.first, 0)), slots);
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(situation.count, 0)), slots - first);
    // The bad scores follow the good ones inside the 2 x count block that starts at 2 x first.
    // Since first + count never exceeds slots, both spans end inside scores. The element types
    // carry the tree's constness, so the one template serves both ai_scores overloads.
    return AiScoresOf<std::remove_reference_t<decltype(tree.scores[0])>, std::remove_reference_t<decltype(tree.use[0])>>{
        std::span(tree.scores).subspan(2 * first, count), std::span(tree.scores).subspan(2 * first + count, count),
        std::span(tree.use).subspan(first, count)};
}

template <class Tree>
auto node_at(Tree& tree, int index) {
    return index >= 0 && static_cast<size_t>(index) < tree.nodes.size() ? &tree.nodes[size_t(index)] : nullptr;
}

}  // namespace

bool AiTree::operator==(const AiTree& other) const {
    if (nodes.size() != other.nodes.size()) return false;
    for (size_t n = 0; n < nodes.size(); ++n) {
        const AiNode& a = nodes[n];
        const AiNode& b = other.nodes[n];
        if (a.key != b.key || a.time_threshold != b.time_threshold || a.distance_threshold != b.distance_threshold ||
            a.reserved != b.reserved)
            return false;
        for (int k = 0; k < AiSituationCount; ++k) {
            const AiSituation& x = a.situations[k];
            const AiSituation& y = b.situations[k];
            // Slot positions are not compared. Scores are read through their spans, so trees with
            // the same scores in another layout are equal.
            if (x.count != y.count || x.reserved != y.reserved) return false;
            const AiConstScores sx = ai_scores(*this, x);
            const AiConstScores sy = ai_scores(other, y);
            if (!std::ranges::equal(sx.good, sy.good) || !std::ranges::equal(sx.bad, sy.bad) ||
                !std::ranges::equal(sx.use, sy.use))
                return false;
        }
    }
    return true;
}

AiNode* ai_node_at(AiTree& tree, int index) { return node_at(tree, index); }
const AiNode* ai_node_at(const AiTree& tree, int index) { return node_at(tree, index); }

AiScores ai_scores(AiTree& tree, const AiSituation& situation) { return scores_of(tree, situation); }
AiConstScores ai_scores(const AiTree& tree, const AiSituation& situation) { return scores_of(tree, situation); }

void ai_add_slots(AiTree& tree, AiSituation& situation, int count) {
    count = std::max(count, 0);
    // Slots the situation held before are left in storage and are no longer reached. With 12 slots
    // and count 5, first becomes 12, use grows to 17 and scores to 34.
    situation.first = static_cast<int32_t>(tree.use.size());
    situation.count = count;
    tree.use.resize(tree.use.size() + size_t(count), 0);
    tree.scores.resize(tree.scores.size() + 2 * size_t(count), 0);
}

int ai_find_node(AiTree& tree, int key, int command_count) {
    std::vector<AiNode>& nodes = tree.nodes;
    AiNode fresh;
    fresh.key = key;
    if (nodes.empty()) {
        for (AiSituation& situation : fresh.situations) ai_add_slots(tree, situation, command_count);
        nodes.push_back(fresh);
        return 0;
    }
    // With keys 3, 7, 9, key 8 stops at index 2 and is placed before 9. Key 12 also stops at 2 and
    // is placed at 3.
    size_t at = 0;
    while (nodes[at].key < key && at + 1 < nodes.size()) ++at;
    if (nodes[at].key == key) return static_cast<int>(at);

    // The node where the walk stopped is the model: the next key up, or the last node.
    for (int k = 0; k < AiSituationCount; ++k) {
        const AiSituation model = nodes[at].situations[k];
        const int count = static_cast<int>(ai_scores(tree, model).use.size());
        AiSituation& situation = fresh.situations[k];
        ai_add_slots(tree, situation, count);
        situation.reserved = model.reserved;
        // Both spans are taken after ai_add_slots, since resizing can move the vectors' storage
        // and leave earlier spans dangling.
        const AiConstScores from = ai_scores(std::as_const(tree), model);
        const AiScores to = ai_scores(tree, situation);
        std::ranges::copy(from.good.first(to.good.size()), to.good.begin());
        std::ranges::copy(from.bad.first(to.bad.size()), to.bad.begin());
    }
    if (nodes[at].key < key) ++at;  // stopped at the last node, below the key
    // Nodes from at on move up one index, so an index kept from before this call may name another
    // node.
    nodes.insert(nodes.begin() + ptrdiff_t(at), fresh);
    return static_cast<int>(at);
}

int ai_situation_index(const AiNode& node, float own_x, float enemy_x, int enemy_statetime) {
    // |trunc(d)| > threshold, without converting an out-of-range float to int.
    const float distance = std::fabs(enemy_x - own_x);
    // NaN and distances of 2^31 or more count as far; other distances are truncated. Own 100 and
    // enemy 190.5 give 90, which is not above the default 90, so near. A statetime of 11, over 10,
    // makes it old, so the index is 2.
    const bool far = !(distance < 2147483648.0f) || static_cast<int>(distance) > node.distance_threshold;
    const bool old = enemy_statetime > node.time_threshold;
    return (far ? 1 : 0) + (old ? 2 : 0);
}

int ai_good(const AiConstScores& scores, int index) {
    // A negative index, or one at or past the span's end, reads as 0.
    return index >= 0 && index < static_cast<int>(scores.good.size()) ? scores.good[size_t(index)] : 0;
}

int ai_bad(const AiConstScores& scores, int index) {
    return index >= 0 && index < static_cast<int>(scores.bad.size()) ? scores.bad[size_t(index)] : 0;
}
