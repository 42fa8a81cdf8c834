// ai_scores_test.h: a learning tree's scores as plain vectors, to compare and to set in tests.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "input/ai_tree.h"

template <class T>
std::vector<std::remove_const_t<T>> as_vector(std::span<T> values) {
    return {values.begin(), values.end()};
}

// Writes `values` from the first entry on; they must fit.
template <class T>
void set_values(std::span<T> to, std::type_identity_t<std::initializer_list<T>> values) {
    ASSERT_LE(values.size(), to.size());
    std::copy(values.begin(), values.end(), to.begin());
}

// The node `index` of `tree`, situation k.
inline AiScores scores_at(AiTree& tree, int index, int k) {
    return ai_scores(tree, tree.nodes.at(size_t(index)).situations[k]);
}
inline AiConstScores scores_at(const AiTree& tree, int index, int k) {
    return ai_scores(tree, tree.nodes.at(size_t(index)).situations[k]);
}

// Every score of the tree different, node by node in order: good 1, bad -2, good 3, ...;
// the use bytes alternate.
inline void fill_distinct_scores(AiTree& tree) {
    int v = 1;
    for (const AiNode& node : tree.nodes)
        for (const AiSituation& situation : node.situations) {
            const AiScores s = ai_scores(tree, situation);
            for (size_t i = 0; i < s.use.size(); ++i) {
                s.good[i] = v++;
                s.bad[i] = -v++;
                s.use[i] = static_cast<uint8_t>(v % 2);
            }
        }
}
