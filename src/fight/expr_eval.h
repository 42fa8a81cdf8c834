// expr_eval.h: evaluating compiled trees against a fighter, its enemy and the match.
#pragma once
#include <cstdint>

#include "expr/expr.h"

struct Player;

int32_t exec_btree(const Player& player, const ExprNode* node);
float exec_fbtree(const Player& player, const ExprNode* node);
// An integer tree holds when its value is neither 0 nor UndefinedValue, a float
// tree when neither 0.0 nor UndefinedFloat; any other tree, or none, never holds.
bool trigger_holds(const Player& player, const ExprNode* node);

inline int32_t exec_btree(const Player& player, const ExprTree& node) { return exec_btree(player, node.get()); }
inline float exec_fbtree(const Player& player, const ExprTree& node) { return exec_fbtree(player, node.get()); }
inline bool trigger_holds(const Player& player, const ExprTree& node) { return trigger_holds(player, node.get()); }
