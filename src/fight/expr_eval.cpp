// expr_eval.cpp: the integer and float evaluators of compiled trees, and the rule
// that decides whether a trigger holds.
#include "deffile/deffile.h"
#include "expr/expr.h"
#include "fight/expr_eval.h"
#include "fight/expr_eval_internal.h"
#include "fight/player.h"
#include "fight/player_input.h"

namespace {

// A missing operand counts as unknown, so every type check below sends it to an undefined result.
int type_of(const ExprNode* node) { return node ? node->value_type : ExprUnknown; }

int32_t truth(bool value) { return value ? 1 : 0; }

// "=" or "!=" with a text operand: the name on the left is tested as a command.
int32_t command_compare(const Player& player, const ExprNode& node) {
    const ExprNode* left = node.left.get();
    const ExprNode* right = node.right.get();
    // A left side that is not a name has no value. A right side that is not text is simply false,
    // for = and != alike.
    if (!left || left->kind != NodeName) return UndefinedValue;
    if (!right || right->kind != NodeText) return 0;
    // The recognizer records the command's window in command_time: the one
    // write that evaluation makes.
    const bool done = command_test(const_cast<Player&>(player), right->text);
    return truth(node.code == OpEqual ? done : !done);
}

int32_t equality(const Player& player, const ExprNode& node) {
    const ExprNode* left = node.left.get();
    const ExprNode* right = node.right.get();
    const int lt = type_of(left);
    const int rt = type_of(right);
    const bool equal_op = node.code == OpEqual;
    // Text on either side makes the whole test a command test, whatever the other side is.
    if (lt == ExprText || rt == ExprText) return command_compare(player, node);
    // A float on either side compares both sides as floats, so 3 = 3.0 holds.
    if (lt == ExprFloat || rt == ExprFloat) {
        const float a = exec_fbtree(player, left);
        const float b = exec_fbtree(player, right);
        if (a == UndefinedFloat || b == UndefinedFloat) return UndefinedValue;
        return truth((a == b) == equal_op);
    }
    // Here the left side is int and the right side is neither int nor float, and only an interval
    // is accepted. Bounds are inclusive: 5 = [3,7] gives 1, 5 != [3,7] gives 0 and 8 = [3,7] gives
    // 0.
    if (lt != ExprInt) return UndefinedValue;
    if (rt == ExprInt) {
        const int32_t a = exec_btree(player, left);
        const int32_t b = exec_btree(player, right);
        if (a == UndefinedValue || b == UndefinedValue) return UndefinedValue;
        return truth((a == b) == equal_op);
    }
    if (right && right->kind == NodeInterval) {
        const int32_t x = exec_btree(player, left);
        const int32_t low = exec_btree(player, right->left.get());
        const int32_t high = exec_btree(player, right->right.get());
        if (x == UndefinedValue || low == UndefinedValue || high == UndefinedValue) return UndefinedValue;
        const bool inside = low <= x && x <= high;
        return truth(inside == equal_op);
    }
    return UndefinedValue;
}

template <typename T>
bool ordered(int code, T a, T b) {
    switch (code) {
        case OpGreater: return a > b;
        case OpLess: return a < b;
        case OpGreaterEqual: return a >= b;
        // OpLessEqual lands here; ordering passes only the four comparison codes.
        default: return a <= b;
    }
}

int32_t ordering(const Player& player, const ExprNode& node) {
    const ExprNode* left = node.left.get();
    const ExprNode* right = node.right.get();
    const int lt = type_of(left);
    const int rt = type_of(right);
    if (lt == ExprText || rt == ExprText) {
        report_error("exec_btree sur du texte : pas encore géré");
        return UndefinedValue;
    }
    if (lt == ExprFloat || rt == ExprFloat) {
        const float a = exec_fbtree(player, left);
        const float b = exec_fbtree(player, right);
        if (a == UndefinedFloat || b == UndefinedFloat) return UndefinedValue;
        return truth(ordered(node.code, a, b));
    }
    // After the float case both sides must be int; any other type has no value.
    if (lt != ExprInt || rt != ExprInt) return UndefinedValue;
    const int32_t a = exec_btree(player, left);
    const int32_t b = exec_btree(player, right);
    if (a == UndefinedValue || b == UndefinedValue) return UndefinedValue;
    return truth(ordered(node.code, a, b));
}

// No short cut: both sides are always evaluated.
int32_t logical(const Player& player, const ExprNode& node) {
    if (type_of(node.left.get()) != ExprInt || type_of(node.right.get()) != ExprInt) return UndefinedValue;
    const int32_t a = exec_btree(player, node.left.get());
    const int32_t b = exec_btree(player, node.right.get());
    if (a == UndefinedValue || b == UndefinedValue) return UndefinedValue;
    switch (node.code) {
        case OpOr: return truth(a != 0 || b != 0);
        case OpAnd: return truth(a != 0 && b != 0);
        // OpXor is true when exactly one side is non-zero, so 2 ^^ 0 is 1 and 2 ^^ 3 is 0.
        default: return truth((a != 0) != (b != 0));
    }
}

// 32-bit signed with wrap-around; division truncates toward zero. A unary
// minus has no left operand and so no value.
int32_t arithmetic(const Player& player, const ExprNode& node) {
    const int32_t a = exec_btree(player, node.left.get());
    const int32_t b = exec_btree(player, node.right.get());
    if (a == UndefinedValue || b == UndefinedValue) return UndefinedValue;
    // Working in 64 bits makes the product of two 32-bit values exact before the wrap. It also
    // keeps INT_MIN / -1 from overflowing: 2147483648 wraps back to -2147483648.
    const int64_t x = a;
    const int64_t y = b;
    int64_t result = 0;
    switch (node.code) {
        case OpAdd: result = x + y; break;
        case OpSub: result = x - y; break;
        case OpMul: result = x * y; break;
        case OpDiv:
            // Division or modulo by zero has no value.
            if (y == 0) return UndefinedValue;
            result = x / y;
            break;
        default:
            if (y == 0) return UndefinedValue;
            result = x % y;
            break;
    }
    // Only the low 32 bits are kept, so 2147483647 + 1 gives -2147483648.
    return int32_t(uint32_t(uint64_t(result)));
}

int32_t operator_int(const Player& player, const ExprNode& node) {
    switch (node.code) {
        case OpEqual:
        case OpNotEqual: return equality(player, node);
        case OpGreater:
        case OpLess:
        case OpGreaterEqual:
        case OpLessEqual: return ordering(player, node);
        case OpOr:
        case OpAnd:
        case OpXor: return logical(player, node);
        case OpAdd:
        case OpSub:
        case OpMul:
        case OpDiv:
        case OpMod: return arithmetic(player, node);
        case OpNot: {
            // Not reads only the right operand: 0 gives 1, and any other defined int gives 0.
            if (type_of(node.right.get()) != ExprInt) return UndefinedValue;
            const int32_t v = exec_btree(player, node.right.get());
            if (v == UndefinedValue) return UndefinedValue;
            return truth(v == 0);
        }
        default: return UndefinedValue;
    }
}

int32_t ifelse_int(const Player& player, const ExprNode& node) {
    // Anything but exactly three items means there is no condition, and so no value.
    const ExprNode* cond = node.items.size() == 3 ? node.items[0].get() : nullptr;
    if (type_of(cond) != ExprInt) return UndefinedValue;
    const int32_t c = exec_btree(player, cond);
    if (c == UndefinedValue) return UndefinedValue;
    // The condition must be exactly 0 or 1. A condition of 2 is reported and gives no value. Only
    // the chosen branch is evaluated.
    if (c != 0 && c != 1) {
        report_error("exec_btree : ifelse->cond ni 0 ni 1");
        return UndefinedValue;
    }
    return exec_btree(player, node.items[c == 1 ? 1 : 2].get());
}

// operator_float indexes this by the operator code less OpEqual.
const char* const FloatMisuseMessages[] = {
    "devrait pas y avoir de = dans exec_fbtree",  "devrait pas y avoir de > dans exec_fbtree",
    "devrait pas y avoir de < dans exec_fbtree",  "devrait pas y avoir de >= dans exec_fbtree",
    "devrait pas y avoir de <= dans exec_fbtree", "devrait pas y avoir de || dans exec_fbtree",
    "devrait pas y avoir de && dans exec_fbtree", "devrait pas y avoir de ^^ dans exec_fbtree",
};

// The undefined value takes part in float arithmetic like any other number.
float operator_float(const Player& player, const ExprNode& node) {
    switch (node.code) {
        case OpEqual:
        case OpGreater:
        case OpLess:
        case OpGreaterEqual:
        case OpLessEqual:
        case OpOr:
        case OpAnd:
        case OpXor:
            // In a float tree, comparisons and logic operators are reported and have no value.
            report_error(FloatMisuseMessages[node.code - OpEqual]);
            return UndefinedFloat;
        case OpAdd: return exec_fbtree(player, node.left.get()) + exec_fbtree(player, node.right.get());
        case OpSub: return exec_fbtree(player, node.left.get()) - exec_fbtree(player, node.right.get());
        case OpMul: return exec_fbtree(player, node.left.get()) * exec_fbtree(player, node.right.get());
        case OpDiv: {
            const float a = exec_fbtree(player, node.left.get());
            const float b = exec_fbtree(player, node.right.get());
            // Division by 0.0 has no value. The sum, difference and product have no such check.
            return b == 0.0f ? UndefinedFloat : a / b;
        }
        case OpMod:
            report_error("modulo sur du flottant??");
            return UndefinedFloat;
        case OpNot: return exec_fbtree(player, node.right.get()) == 0.0f ? 1.0f : 0.0f;
        default: return UndefinedFloat;
    }
}

// Unlike the integer form, any non-zero condition selects the then-value.
float ifelse_float(const Player& player, const ExprNode& node) {
    const ExprNode* cond = node.items.size() == 3 ? node.items[0].get() : nullptr;
    const ExprNode* selected = nullptr;
    // A condition that is not an int is reported, and the then-value is taken. A condition of 2
    // also takes the then-value here, where exec_btree gives no value.
    if (type_of(cond) != ExprInt) {
        report_error("exec_fbtree : ifelse->condition ne devrait pas avoir un returntype autre qu'entier!");
        selected = node.items.size() == 3 ? node.items[1].get() : nullptr;
    } else {
        const int32_t c = exec_btree(player, cond);
        if (c == UndefinedValue) return UndefinedFloat;
        selected = node.items[c != 0 ? 1 : 2].get();
    }
    return exec_fbtree(player, selected);
}

int32_t name_int(const Player& player, const ExprNode& node) {
    // A name without a catalogue row has no value, and so does a name whose row has no reader of
    // this type. A name that can only be read as a float therefore gives UndefinedValue here.
    if (!node.trigger) return UndefinedValue;
    const IntReader read = trigger_readers(*node.trigger).int_value;
    return read ? read(player, node) : UndefinedValue;
}

float name_float(const Player& player, const ExprNode& node) {
    if (!node.trigger) return UndefinedFloat;
    const FloatReader read = trigger_readers(*node.trigger).float_value;
    return read ? read(player, node) : UndefinedFloat;
}

}  // namespace

int32_t exec_btree(const Player& player, const ExprNode* node) {
    if (!node) return UndefinedValue;
    switch (node->kind) {
        // An integer literal keeps its value in code. A float literal has no case here and so has
        // no integer value.
        case NodeInt: return node->code;
        case NodeIfElse: return ifelse_int(player, *node);
        case NodeOperator: return operator_int(player, *node);
        case NodeName:
            return name_int(player, *node);
        // For a const node, code holds the const(...) code, read from the fighter's character.
        case NodeConst: return constant_int(player, node->code);
        default: return UndefinedValue;
    }
}

float exec_fbtree(const Player& player, const ExprNode* node) {
    if (!node) return UndefinedFloat;
    switch (node->kind) {
        case NodeFloat: return node->fvalue;
        // Integer literals convert to float, so 1 + 0.5 in a float tree is 1.5.
        case NodeInt: return float(node->code);
        case NodeOperator: return operator_float(player, *node);
        case NodeConst: return constant_float(player, node->code);
        case NodeIfElse: return ifelse_float(player, *node);
        case NodeName:
            return name_float(player, *node);
        default: return UndefinedFloat;
    }
}

bool trigger_holds(const Player& player, const ExprNode* node) {
    switch (type_of(node)) {
        case ExprInt: {
            const int32_t v = exec_btree(player, node);
            // An undefined result counts as false, so a trigger that divides by zero does not
            // fire.
            return v != 0 && v != UndefinedValue;
        }
        case ExprFloat: {
            const float v = exec_fbtree(player, node);
            return v != 0.0f && v != UndefinedFloat;
        }
        default: return false;
    }
}
