// malformed_test.cpp: texts from careless or hostile character files compile
// to something evaluable, never crash, and stay within the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_capture.h"
#include "expr_fixture.h"

namespace {

// The class only groups these tests; every helper and piece of state comes from ExprFixture.
class MalformedTest : public ExprFixture {};

// Appends piece times times; zero or a negative count gives an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each text must give a non-null tree that all three evaluators accept. Results are ignored, so
// only crashes and reads past the text fail the test. The NUL case is built with an explicit
// length of 8 so that the characters after the zero byte are kept.
TEST_F(MalformedTest, BrokenTextsCompileToNothingOrToASafeTree) {
    const std::vector<std::string> texts = {
        "", " ", "(", ")", "()", "((1)", "(1))", "[", "]", "[1,", "[1,5", "(1,", "1,", ",", ",,",
        "1 +", "+", "* 3", "1 ++ 2", "&&", "a ||", "||", "!", "-", "- ", "~", ":", "=", "!=",
        "((((", "))))", "[[[]]", "([)]", "ifelse", "ifelse(", "ifelse()", "ifelse(,,,,)", "IFELSE(1",
        "const(", "const()", "const(size.", "\"", "\"abc", "abc\"", "\"\"", "Var(", "Var(]", "Var)",
        "abs", "abs(", "GetHitVar", "GetHitVar()", "GetHitVar(", "NumExplod(", "AnimElemTime(",
        "Command = ", "= \"x\"", "1.", "..", ".-.", "-.", "--5", "S+", "SS-", "F", "F,", "F(1,5)",
        "[1,5]]", "[-,5]", "[1,-]", "(F1,5)", "S7000000000000", "1e10", "0x10", "\t", "Time\t= 1",
        std::string("Time\0= 1", 8), "Var(1) = [3,", "Var(1) = (", "ifelse(Time > 5, 1, 2",
    };
    for (const std::string& text : texts) {
        ErrorCapture errors;  // messages are fine; crashes and overruns are not
        ExprTree tree = parse_expression(text);
        ASSERT_NE(tree, nullptr) << text;
        exec_btree(self, tree);
        exec_fbtree(self, tree);
        trigger_holds(self, tree);
    }
}

// An unknown name alone parses to NodeEmpty. Compared with 1, it still builds an operator node,
// and that node's value is undefined.
TEST_F(MalformedTest, EmptyAndUnbalancedTextsHaveNoValue) {
    for (const std::string text : {"", "   ", "(", ")", "((1)", "[1,", "1 +", "* 3", "&&", "ifelse("}) {
        ExprTree tree = parse_expression(text);
        EXPECT_EQ(exec_btree(self, tree), UndefinedValue) << text;
        EXPECT_FALSE(trigger_holds(self, tree)) << text;
    }
    EXPECT_EQ(parse_expression("")->kind, NodeEmpty);
    EXPECT_EQ(parse_expression("Unknown")->kind, NodeEmpty);
    EXPECT_EQ(parse_expression("Unknown = 1")->kind, NodeOperator);
    EXPECT_EQ(ival("Unknown = 1"), UndefinedValue);
}

// Past the nesting limit, parsing records exactly one message and still returns a tree both
// evaluators can run. 10000 "!" form one token and never nest. 50 parentheses stay under the limit
// and give 7, and 100 chained additions give 101.
TEST_F(MalformedTest, DeepNestingIsRefusedWithOneMessage) {
    struct Case {
        std::string text;
        bool refused;
    };
    const std::vector<Case> cases = {
        {repeat("(", 10000) + "1" + repeat(")", 10000), true},
        {repeat("(", 10000), true},
        {repeat("[", 10000) + "1,2", true},
        {repeat("!", 10000) + "1", false},  // one token: compiles to nothing
        {repeat("1 + ", 10000) + "1", true},  // each + splits the rest again
        {repeat("ifelse(1, ", 2000) + "1" + repeat(", 0)", 2000), true},
        {"S" + repeat("s", 10000), true},  // a letter prefix splits off one letter at a time
        {repeat("(", 50) + "7" + repeat(")", 50), false},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        ExprTree tree = parse_expression(c.text);
        ASSERT_NE(tree, nullptr);
        const size_t expected = c.refused ? 1u : 0u;
        EXPECT_EQ(errors.messages.size(), expected) << c.text.substr(0, 40);
        // messages[0] is read only for refused texts, so an empty vector is never indexed.
        if (c.refused) {
            EXPECT_EQ(errors.messages[0], "expression trop imbriquée") << c.text.substr(0, 40);
        }
        exec_btree(self, tree);
        exec_fbtree(self, tree);
    }
    EXPECT_EQ(ival(repeat("(", 50) + "7" + repeat(")", 50)), 7);
    EXPECT_EQ(ival(repeat("1 + ", 100) + "1"), 101);
}

// 5000 nines clamp to the int32 limits. The interval [INT32_MAX, INT32_MIN) contains nothing, so
// the test gives 0. In float, the integer part overflows to infinity, and "0." followed by nines
// keeps nine digits, which rounds to 1.0f.
TEST_F(MalformedTest, HugeNumbersSaturate) {
    const std::string digits = repeat("9", 5000);
    EXPECT_EQ(ival(digits), INT32_MAX);
    EXPECT_EQ(ival("-" + digits), INT32_MIN);
    EXPECT_EQ(ival("Var(1) = [" + digits + ",-" + digits + ")"), 0);
    const float big = fval(digits + ".5");
    EXPECT_TRUE(big > 1e30f) << big;  // infinite, but a value
    EXPECT_FLOAT_EQ(fval("0." + digits), 1.0f);
    EXPECT_FLOAT_EQ(fval("1.5 / 0.0"), UndefinedFloat);
    EXPECT_EQ(ival("1 / 0"), UndefinedValue);
    EXPECT_EQ(ival("1 % 0"), UndefinedValue);
}

TEST_F(MalformedTest, QuotesDoNotProtectOperators) {
    // The quoted name is split at its plus sign, so the command test never
    // sees it.
    self.command_time[0] = 5;
    // The right side parses as an addition, not a text. The = therefore compares Command against
    // an operator node and gives 0, although command_time[0] is set.
    ExprTree tree = parse_expression("Command = \"a+b\"");
    ASSERT_EQ(tree->code, OpEqual);
    EXPECT_EQ(tree->right->kind, NodeOperator);
    EXPECT_EQ(tree->right->code, OpAdd);
    EXPECT_EQ(exec_btree(self, tree), 0);
}

}  // namespace
