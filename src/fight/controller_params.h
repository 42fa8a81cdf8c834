// controller_params.h: reading a controller's parameter slots as values (fight internals).
#pragma once
#include "fight/fight.h"

// The tree of a slot, or null when the key was not given.
inline const ExprNode* param(const StateController& controller, size_t slot) {
    return slot < controller.params.size() ? controller.params[slot].get() : nullptr;
}

// A parameter "has a value" when its key was given and it does not evaluate to the undefined
// value; out is written only then.
inline bool int_param(const Player& player, const ExprNode* tree, int32_t& out) {
    if (!tree) return false;
    const int32_t value = exec_btree(player, tree);
    if (value == UndefinedValue) return false;
    out = value;
    return true;
}

inline bool float_param(const Player& player, const ExprNode* tree, float& out) {
    if (!tree) return false;
    const float value = exec_fbtree(player, tree);
    if (value == UndefinedFloat) return false;
    out = value;
    return true;
}
