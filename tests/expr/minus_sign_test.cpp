// minus_sign_test.cpp: when a minus subtracts and when it is a sign, as the authoring guide
// tells content authors (docs/authoring.md, "Writing expressions").
#include <gtest/gtest.h>

#include <vector>

#include "expr_fixture.h"

namespace {

struct MinusCase {
    const char* text;
    int32_t expected;
};

class MinusSignTest : public ExprFixture {};

TEST_F(MinusSignTest, GuideExamplesEvaluateAsTheGuideSays) {
    self.statetime = 0;
    self.var[1] = 4;
    const std::vector<MinusCase> cases = {
        // After a digit, a letter, a closing bracket, a point or a quote: a subtraction.
        {"Time - 5", -5},
        {"Time-5", -5},
        {"Time -5", -5},
        {"Var(1) - 1", 3},
        {"(Time) - 1", -1},
        {"Time - -5", 5},
        {"0 - Var(1)", -4},
        // One level groups to the right.
        {"10 - 3 - 2", 9},
        {"Time - 5 + 1", -6},
        {"(Time - 5) + 1", -4},
        // At the start or after an operator: the sign of a number, nothing else.
        {"Var(1) * -2", -8},
        {"Var(1) > -5", 1},
        {"-Time", UndefinedValue},
        {"-Var(1)", UndefinedValue},
        {"2 * -Var(1)", UndefinedValue},
        {"Var(1) * -1", -4},
        // Two operator characters side by side are one unknown token.
        {"Time--5", UndefinedValue},
        {"Var(1)=-4", UndefinedValue},
    };
    for (const MinusCase& c : cases) EXPECT_EQ(ival(c.text), c.expected) << c.text;
}

}  // namespace
