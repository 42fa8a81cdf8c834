// expression_test.cpp: operators, precedence, literals, intervals, ifelse,
// code letters and const names, evaluated from parsed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_capture.h"
#include "expr_fixture.h"

namespace {

struct IntCase {
    const char* text;
    int32_t expected;
};

class ExpressionTest : public ExprFixture {};

// Time reads statetime and Var(n) reads var[n]. With 7, -1 and 4 set here, "Time - 5" gives 7 - 5
// = 2 and "Var(1) - 1" gives 4 - 1 = 3.
TEST_F(ExpressionTest, IntegerOperatorsAndPrecedence) {
    self.statetime = 7;
    self.var[0] = -1;
    self.var[1] = 4;
    // Operators of one level group to the right, so "8 / 4 / 2" is 8 / (4 / 2) = 4. Division and %
    // truncate toward zero, so -7 / 2 is -3 and -7 % 2 is -1. A literal outside int32 clamps to
    // the nearest limit, while an arithmetic result wraps modulo 2^32: 65536 * 65536 = 2^32 wraps
    // to 0.
    const std::vector<IntCase> cases = {
        {"10 - 3 - 2", 9},  // one level groups to the right
        {"8 / 4 / 2", 4},
        {"2 * 3 + 4", 10},
        {"2 + 3 * 4", 14},
        {"(10 - 3) * 2", 14},
        {"((5))", 5},
        {"7 / 2", 3},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
        {"7 % 3", 1},
        {"1 < 2 < 3", 0},  // 1 < (2 < 3)
        {"3 = 3", 1},
        {"3 != 3", 0},
        {"2 >= 2", 1},
        {"2 <= 1", 0},
        {"2 > 1", 1},
        {"2 < 1", 0},
        {"1 || 0", 1},
        {"0 || 0", 0},
        {"1 && 0", 0},
        {"1 && 2", 1},
        {"1 ^^ 1", 0},
        {"1 ^^ 0", 1},
        {"!0", 1},
        {"!5", 0},
        {"1 = 1 || 1 = 2 && 0", 1},  // || binds least
        {"1 + 1 = 2", 1},
        {"Time = 3 || Time = 7", 1},
        {"Time - 5", 2},       // a minus after a name is binary
        {"Var(1) - 1", 3},     // and after a closing bracket
        {"Var(0) = -1", 1},
        {"Var(1)>=-1", 1},     // the sign is skipped with the operator: 4 >= 1
        {"Var(0)>=-1", 0},     // -1 >= 1
        {"1 &&!0", 0},         // the ! is skipped: 1 && 0
        {"2147483647 + 1", INT32_MIN},  // wraps
        {"-2147483647 - 2", INT32_MAX},
        {"99999999999", INT32_MAX},     // saturates
        {"-99999999999", INT32_MIN},
        {"65536 * 65536", 0},
        {"-2147483647 - 1 / -1", -2147483646},  // 1 / -1 first
        {"-2147483648 / -1", INT32_MIN},        // wraps instead of trapping
        {"-2147483648 % -1", 0},
    };
    // The text is streamed into each check, so a failure names the case that broke.
    for (const IntCase& c : cases) EXPECT_EQ(ival(c.text), c.expected) << c.text;
}

// value_type is fixed at parse time. Comparisons and logical operators are ExprInt even when an
// operand is float, such as 1.5 or vel x.
TEST_F(ExpressionTest, ComparisonsAndLogicalOperatorsGiveIntegers) {
    for (const char* text : {"1 = 1", "1.5 > 1", "vel x < 1", "1 && 1", "!1", "2 ^^ 0"}) {
        EXPECT_EQ(parse_expression(text)->value_type, ExprInt) << text;
    }
    // Arithmetic becomes ExprFloat as soon as one operand is float. 2 * 3 stays int, while 2 * 1.5
    // and vel x + 1 become float.
    EXPECT_EQ(parse_expression("2 * 3")->value_type, ExprInt);
    EXPECT_EQ(parse_expression("2 * 1.5")->value_type, ExprFloat);
    EXPECT_EQ(parse_expression("vel x + 1")->value_type, ExprFloat);
    EXPECT_EQ(parse_expression("-vel x")->kind, NodeEmpty);  // a name after a minus sign is no atom rule
}

// FloatCase pairs a text with the value fval must give. EXPECT_FLOAT_EQ compares it within a few
// ULPs.
struct FloatCase {
    const char* text;
    float expected;
};

// x_speed 2.5 backs the "vel x" cases: vel x * 2 = 5.0, and !vel x = 0.0 because 2.5 is non-zero.
// The literal reader stops at a second point and keeps at most nine digits, so the 1 in
// "0.000000000001" is dropped and the result is 0.0. An interval has no float value.
TEST_F(ExpressionTest, FloatArithmetic) {
    self.x_speed = 2.5f;
    self.statetime = 1;
    const std::vector<FloatCase> cases = {
        {"1.5 + 2", 3.5f},
        {"1.5 * 2", 3.0f},
        {"7.0 / 2", 3.5f},
        {"10 - 2.5 - 0.5", 8.0f},  // 10 - (2.5 - 0.5)
        {".5", 0.5f},
        {"-2.25", -2.25f},
        {"3.", 3.0f},
        {"1.2.3", 1.2f},  // reading stops at the second point
        {"0.000000000001", 0.0f},  // digits past the ninth are ignored
        {"3.14159265358979", 3.14159265f},
        {"vel x * 2", 5.0f},
        {"!0.0", 1.0f},
        {"!vel x", 0.0f},
        {"7", 7.0f},
        {"(1,5)", UndefinedFloat},
    };
    for (const FloatCase& c : cases) EXPECT_FLOAT_EQ(fval(c.text), c.expected) << c.text;
}

// While vel x is 0.0 the product is 0.0. After x_speed becomes 2.0, the undefined value takes part
// in the multiplication like any other number.
TEST_F(ExpressionTest, FloatEvaluationComputesWithTheUndefinedValue) {
    self.statetime = 1;
    // Time has no float value, so the product uses 2000004992.0.
    EXPECT_FLOAT_EQ(fval("vel x * Time"), 0.0f);
    self.x_speed = 2.0f;
    EXPECT_FLOAT_EQ(fval("vel x * Time"), 2.0f * UndefinedFloat);
    EXPECT_FLOAT_EQ(fval("-1.5"), -1.5f);
    // A unary minus node subtracts from the undefined value.
    EXPECT_FLOAT_EQ(fval("- -512"), UndefinedFloat + 512.0f);
    // In float evaluation, division by zero gives UndefinedFloat, whether the zero is a literal or
    // computed as (1 - 1).
    EXPECT_FLOAT_EQ(fval("1.5 / 0"), UndefinedFloat);
    EXPECT_FLOAT_EQ(fval("1.5 / (1 - 1)"), UndefinedFloat);
}

// Each comparison or logical operator that reaches the float evaluator makes fval return
// UndefinedFloat and records exactly one message of its own. % with a float operand has a separate
// message.
TEST_F(ExpressionTest, FloatEvaluatorRefusesComparisonsWithTheirMessage) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"1 = 1", "devrait pas y avoir de = dans exec_fbtree"},
        {"1 > 1", "devrait pas y avoir de > dans exec_fbtree"},
        {"1 < 1", "devrait pas y avoir de < dans exec_fbtree"},
        {"1 >= 1", "devrait pas y avoir de >= dans exec_fbtree"},
        {"1 <= 1", "devrait pas y avoir de <= dans exec_fbtree"},
        {"1 || 1", "devrait pas y avoir de || dans exec_fbtree"},
        {"1 && 1", "devrait pas y avoir de && dans exec_fbtree"},
        {"1 ^^ 1", "devrait pas y avoir de ^^ dans exec_fbtree"},
        {"1.5 % 2", "modulo sur du flottant??"},
    };
    for (const auto& [text, message] : cases) {
        // The capture is built inside the loop, so each case sees only the messages of its own
        // evaluation.
        ErrorCapture errors;
        EXPECT_EQ(fval(text), UndefinedFloat) << text;
        EXPECT_EQ(errors.messages, std::vector<std::string>{message}) << text;
    }
    // != also gives UndefinedFloat in float evaluation, but it records no message.
    ErrorCapture errors;
    EXPECT_EQ(fval("1 != 2"), UndefinedFloat);
    EXPECT_TRUE(errors.messages.empty());
}

// When either side is float, the comparison is done in float and ival still returns 0 or 1, so vel
// x at 0.5 equals 0.5 exactly. FVar(40) has no value, and comparing with it gives UndefinedValue
// rather than 0.
TEST_F(ExpressionTest, FloatOperandsMakeComparisonsFloat) {
    self.x_speed = 0.5f;
    const std::vector<IntCase> cases = {
        {"vel x > 0", 1},
        {"vel x = 0.5", 1},
        {"vel x != 0.5", 0},
        {"vel x < 0.25", 0},
        {"1.5 >= 1", 1},
        {"FVar(0) = 0", 1},
        {"FVar(40) = 0", UndefinedValue},
        {"FVar(40) > 0", UndefinedValue},
    };
    for (const IntCase& c : cases) EXPECT_EQ(ival(c.text), c.expected) << c.text;
}

// Square brackets include their end and round brackets exclude it. For example, [1,5) gives 0 for
// 5 and 1 for 1. != is the negation of = over the same interval. Spaces inside the brackets are
// allowed, and a negative bound reads as a signed number.
TEST_F(ExpressionTest, IntervalsWithOpenAndClosedEnds) {
    struct Case {
        const char* text;
        int var;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"Var(1) = [3,5]", 2, 0}, {"Var(1) = [3,5]", 3, 1}, {"Var(1) = [3,5]", 4, 1},
        {"Var(1) = [3,5]", 5, 1}, {"Var(1) = [3,5]", 6, 0},
        {"Var(1) = (3,5)", 3, 0}, {"Var(1) = (3,5)", 4, 1}, {"Var(1) = (3,5)", 5, 0},
        {"Var(1) != (3,5)", 3, 1}, {"Var(1) != (3,5)", 4, 0}, {"Var(1) != (3,5)", 5, 1},
        {"Var(1) = [1,5)", 5, 0}, {"Var(1) = [1,5)", 4, 1}, {"Var(1) = [1,5)", 1, 1},
        {"Var(1) = (1,5]", 1, 0}, {"Var(1) = (1,5]", 2, 1}, {"Var(1) = (1,5]", 5, 1},
        {"Var(1) = [ -3 , 3 ]", -3, 1}, {"Var(1) = [-3,3]", -4, 0},
        {"Var(1) != [3,5]", 4, 0}, {"Var(1) != [3,5]", 9, 1},
        {"Var(60) = [3,5]", 4, UndefinedValue},
        {"Var(1) > [3,5]", 4, UndefinedValue},  // only = and != take intervals
    };
    // var[1] is set before each evaluation, so the same text is tried at several values.
    for (const Case& c : cases) {
        self.var[1] = c.var;
        EXPECT_EQ(ival(c.text), c.expected) << c.text << " with " << c.var;
    }
    // A bare "(1,5)" parses to an interval node instead of being unwrapped like ordinary
    // parentheses, and its ends carry the codes checked below.
    ExprTree pair = parse_expression("(1,5)");
    ASSERT_EQ(pair->kind, NodeInterval);  // not stripped as parentheses
    EXPECT_EQ(pair->left->code, 2);
    EXPECT_EQ(pair->right->code, 4);
}

// The name is matched ignoring letter case. With a false condition and no else-value, the result
// is UndefinedValue. An ifelse can feed arithmetic: at time 9 it gives 10, plus 1 is 11.
TEST_F(ExpressionTest, IfElseSelectsByItsCondition) {
    struct Case {
        const char* text;
        int time;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"ifelse(Time > 5, 10, 20)", 6, 10},
        {"ifelse(Time > 5, 10, 20)", 5, 20},
        {"ifelse(Time, 10, 20)", 1, 10},
        {"ifelse(Time, 10, 20)", 0, 20},
        {"IfElse(Time = 1, ifelse(1, 3, 4), 5)", 1, 3},
        {"ifelse(Var(60), 10, 20)", 0, UndefinedValue},
        {"ifelse(vel x, 10, 20)", 0, UndefinedValue},  // the condition must be an integer
        {"ifelse(1, 10)", 0, 10},
        {"ifelse(0, 10)", 0, UndefinedValue},  // no else-value
        {"ifelse(1, 2, 3, 4)", 0, 2},          // text after a third comma is dropped
        {"ifelse(Time > 5, 10, 20) + 1", 9, 11},
    };
    // statetime is set before each case, so the condition can pick either branch.
    for (const Case& c : cases) {
        self.statetime = c.time;
        EXPECT_EQ(ival(c.text), c.expected) << c.text << " at time " << c.time;
    }
}

// The integer evaluator accepts only 0 and 1 as a condition. Time at 2 gives UndefinedValue and
// one message. fval records nothing for the same text, so the message count stays at 1 after both
// float calls.
TEST_F(ExpressionTest, IntegerIfElseRejectsConditionsOtherThanZeroOrOne) {
    self.statetime = 2;
    ErrorCapture errors;
    EXPECT_EQ(ival("ifelse(Time, 10, 20)"), UndefinedValue);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"exec_btree : ifelse->cond ni 0 ni 1"});
    // The float form takes any non-zero condition as true.
    EXPECT_FLOAT_EQ(fval("ifelse(Time, 1.5, 2)"), 1.5f);
    self.statetime = 0;
    EXPECT_FLOAT_EQ(fval("ifelse(Time, 1.5, 2)"), 2.0f);
    EXPECT_EQ(errors.messages.size(), 1u);
}

// The result type follows the branches: one float branch makes the ifelse ExprFloat. A quoted text
// branch makes it ExprText and records a message during parsing.
TEST_F(ExpressionTest, IfElseResultTypes) {
    EXPECT_EQ(parse_expression("ifelse(Time > 5, 1, 2)")->value_type, ExprInt);
    EXPECT_EQ(parse_expression("ifelse(Time, 1.5, 2)")->value_type, ExprFloat);
    ErrorCapture errors;
    EXPECT_EQ(parse_expression("ifelse(1, \"a\", 2)")->value_type, ExprText);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"texte dans un ifelse"});
}

// A float condition records one message in the float evaluator, and the then-value is chosen even
// though vel x is 0.0.
TEST_F(ExpressionTest, FloatIfElseWithANonIntegerConditionTakesTheThenValue) {
    self.x_speed = 0.0f;
    ErrorCapture errors;
    EXPECT_FLOAT_EQ(fval("ifelse(vel x, 1.5, 2.5)"), 1.5f);
    EXPECT_EQ(errors.messages,
              std::vector<std::string>{
                  "exec_fbtree : ifelse->condition ne devrait pas avoir un returntype autre qu'entier!"});
}

// Item codes of a code-letter or comma list, with NodeEmpty items as -1.
std::vector<int> item_codes(const ExprNode& list) {
    std::vector<int> codes;
    // The items sit under the list's right child. An item that compiled to NodeEmpty maps to -1,
    // so an unrecognised letter still keeps its place in the vector.
    for (const ExprTree& item : list.right->items) codes.push_back(item->kind == NodeEmpty ? -1 : item->code);
    return codes;
}

// A code-letter text becomes a NodeCodeList whose code is the item count. Each letter becomes its
// Type code, and digits become a number item, so "S 12 A" gives S, 12, A. A comma text becomes a
// NodeCommaList of whole expressions, so "2+3" shows up as OpAdd.
TEST_F(ExpressionTest, CodeLetterLists) {
    struct Case {
        const char* text;
        int kind;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"SCA", NodeCodeList, {TypeS, TypeC, TypeA}},
        {"S7000", NodeCodeList, {TypeS, 7000}},
        {"S 12 A", NodeCodeList, {TypeS, 12, TypeA}},
        {"HLAF", NodeCodeList, {TypeH, TypeL, TypeA, TypeF}},
        {"SDA", NodeCodeList, {TypeS, -1, TypeA}},  // D is no symbol
        {"NA", NodeCodeList, {TypeN, TypeA}},
        {"s7000", NodeCodeList, {TypeS, 7000}},  // letter prefix: S and the rest
        {"F20", NodeCodeList, {TypeF, 20}},
        {"1, 2+3", NodeCommaList, {1, OpAdd}},
    };
    for (const Case& c : cases) {
        ExprTree tree = parse_expression(c.text);
        ASSERT_EQ(tree->kind, c.kind) << c.text;
        EXPECT_EQ(tree->code, int(c.codes.size())) << c.text;
        EXPECT_EQ(item_codes(*tree), c.codes) << c.text;
    }
    // A lone letter that is no symbol compiles to nothing.
    EXPECT_EQ(parse_expression("D")->kind, NodeEmpty);
    EXPECT_EQ(parse_expression("M")->kind, NodeEmpty);

    // A comma list can hold code lists: "S, NA" has a plain S name followed by a two-item list.
    ExprTree mixed = parse_expression("S, NA");
    ASSERT_EQ(mixed->kind, NodeCommaList);
    ASSERT_EQ(mixed->right->items.size(), 2u);
    EXPECT_EQ(mixed->right->items[0]->code, TypeS);
    EXPECT_EQ(item_codes(*mixed->right->items[1]), (std::vector<int>{TypeN, TypeA}));
    // Lists have no value of their own.
    EXPECT_EQ(ival("SCA"), UndefinedValue);
}

// const names are matched ignoring letter case and the spaces inside the parentheses. Size
// constants read as integers and can feed arithmetic, so size.height + 1 gives 61. A velocity has
// no integer value.
TEST_F(ExpressionTest, ConstNamesReadTheCharacterConstants) {
    const std::vector<IntCase> ints = {
        {"const(size.ground.back)", 15}, {"const( size.ground.front )", 16}, {"CONST(Size.Air.Back)", 12},
        {"const(size.air.front)", 13},   {"const(size.height)", 60},         {"const(size.head.pos.x)", -5},
        {"const(size.head.pos.y)", -90}, {"const(size.mid.pos.x)", -4},      {"const(size.mid.pos.y)", -60},
        {"const(size.height) + 1", 61},  {"const(velocity.walk.fwd.x)", UndefinedValue},
    };
    for (const IntCase& c : ints) EXPECT_EQ(ival(c.text), c.expected) << c.text;

    // A parsed const name carries its constant code. velocity.jump.y gets 6008, the same code as
    // jump.neu.y at index 7 of the stored order (6001 + 7). airjump.y gets 6018, which is 6001 +
    // 17.
    EXPECT_EQ(parse_expression("const( size.ground.front )")->code, ConstGroundFront);
    EXPECT_EQ(parse_expression("const(velocity.jump.y)")->code, 6008);
    EXPECT_EQ(parse_expression("const(velocity.airjump.y)")->code, 6018);
    // Velocities in their stored order: 6001 is velocity[0].
    for (int code = ConstVelocityFirst; code <= ConstVelocityLast; ++code) {
        // The index into names must equal code - ConstVelocityFirst. Each velocity then reads
        // data.velocity at that index as a float.
        const std::string names[] = {"walk.fwd.x", "walk.back.x", "run.fwd.x", "run.fwd.y", "run.back.x",
                                     "run.back.y", "jump.neu.x", "jump.neu.y", "jump.back.x", "jump.back.y",
                                     "jump.fwd.x", "jump.fwd.y", "runjump.back.x", "runjump.back.y",
                                     "runjump.fwd.x", "runjump.fwd.y", "airjump.neu.x", "airjump.neu.y",
                                     "airjump.back.x", "airjump.back.y", "airjump.fwd.x", "airjump.fwd.y"};
        const std::string text = "const(velocity." + names[code - ConstVelocityFirst] + ")";
        EXPECT_FLOAT_EQ(fval(text), data.velocity[code - ConstVelocityFirst]) << text;
        EXPECT_EQ(ival(text), UndefinedValue) << text;
    }
    EXPECT_FLOAT_EQ(fval("const(movement.yaccel)"), 0.44f);
    // Size constants have no float value, just as velocities have no integer value.
    EXPECT_FLOAT_EQ(fval("const(size.height)"), UndefinedFloat);

    // An unknown constant name parses to NodeEmpty and records one message.
    ErrorCapture errors;
    EXPECT_EQ(parse_expression("const(size.width)")->kind, NodeEmpty);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"undefined constant found loading player cns"});
}

// A quoted text in + - * / % makes the node ExprText and records the message during parsing. Such
// a tree has no integer value and never holds. A comparison with text is reported later, at
// evaluation time.
TEST_F(ExpressionTest, ArithmeticOnTextIsReportedAndHasNoValue) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"\"a\" + 1", "+ - sur du texte"}, Case{"2 * \"b\"", "* / % sur du texte"}}) {
        ErrorCapture errors;
        ExprTree tree = parse_expression(c.text);
        EXPECT_EQ(tree->value_type, ExprText) << c.text;
        EXPECT_EQ(errors.messages, std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(exec_btree(self, tree), UndefinedValue) << c.text;
        EXPECT_FALSE(trigger_holds(self, tree)) << c.text;
    }
    ErrorCapture errors;
    EXPECT_EQ(ival("\"a\" > 1"), UndefinedValue);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"exec_btree sur du texte : pas encore géré"});
}

// Division and % by zero, whether literal or computed, give UndefinedValue, and so do Var and
// SysVar indexes outside their arrays. An undefined operand makes every operator undefined,
// including || and &&. "Time = 3 || Random" is 1 only because both sides have values. Two operator
// characters in a row form one unknown token, and tabs are not trimmed from a name.
TEST_F(ExpressionTest, UndefinedValueRules) {
    self.statetime = 3;
    const std::vector<IntCase> cases = {
        {"Time / 0", UndefinedValue},
        {"Time % 0", UndefinedValue},
        {"Time / (2 - 2)", UndefinedValue},
        {"Var(60)", UndefinedValue},
        {"Var(-1)", UndefinedValue},
        {"SysVar(5)", UndefinedValue},
        {"Var(60) + 1", UndefinedValue},
        {"Var(60) = 1", UndefinedValue},
        {"Var(60) || 1", UndefinedValue},  // no short cut
        {"1 && Var(60)", UndefinedValue},
        {"!Var(60)", UndefinedValue},
        {"-Time", UndefinedValue},          // a name after a minus sign compiles to nothing
        {"- -5", UndefinedValue},           // a unary minus has no integer value
        {"~1", UndefinedValue},
        {"Var", UndefinedValue},            // missing argument
        {"abs(Var(60))", UndefinedValue},
        {"vel x", UndefinedValue},          // a float name in integer evaluation
        {"1.5", UndefinedValue},
        {"\"x\"", UndefinedValue},
        {"Hit", UndefinedValue},            // a symbol without a value
        {"Time = 3 || Random", 1},          // defined on both sides
        {"Time = 4 || Random > 1000", 0},
        {"x=-1", UndefinedValue},           // two operator characters make one unknown token
        {"1 := 1", UndefinedValue},
        {"P2Dist  X", UndefinedValue},      // two spaces: not the name
        {"\tTime", UndefinedValue},         // a tab stays part of the name
    };
    for (const IntCase& c : cases) EXPECT_EQ(ival(c.text), c.expected) << c.text;
    // These are the float counterparts: out-of-range FVar and SysFVar, an unread hit field, and an
    // integer name all give UndefinedFloat.
    EXPECT_FLOAT_EQ(fval("FVar(40)"), UndefinedFloat);
    EXPECT_FLOAT_EQ(fval("SysFVar(5)"), UndefinedFloat);
    EXPECT_FLOAT_EQ(fval("GetHitVar(fall.xvel)"), UndefinedFloat);
    EXPECT_FLOAT_EQ(fval("Time"), UndefinedFloat);
}

// A tree holds only when its value is defined and non-zero. A symbol such as S holds because it
// evaluates to its own code. Text, an interval and an empty text never hold.
TEST_F(ExpressionTest, TriggerHoldsOnlyForDefinedNonZeroValues) {
    self.statetime = 3;
    struct Case {
        const char* text;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"Time = 3", true},   {"Time = 4", false}, {"Time", true},     {"0", false},
        {"Time / 0", false},  {"Time % 0", false}, {"0.0001", true},   {"0.0", false},
        {"1.5 / 0", false},   {"\"x\"", false},    {"(1,5)", false},   {"", false},
        {"S", true},          {"Var(60)", false},  {"vel x + 1", true}, {"Hit", false},
    };
    for (const Case& c : cases) EXPECT_EQ(holds(c.text), c.holds) << c.text;
    // A null tree is accepted and never holds.
    EXPECT_FALSE(trigger_holds(self, nullptr));
}

}  // namespace
