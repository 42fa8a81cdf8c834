// Number readers, booleans and number output.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "deffile/deffile.h"
#include "error_capture.h"

// One integer case: the text, the index to start reading at, and the value expected.
struct IntCase {
    std::string text;
    int pos;
    std::int32_t expected;
};

// read_int_at skips spaces, then takes a '-' only if a digit follows at once ("- 5" gives 0). A
// '+' is not read. It stops at the first non-digit ("1.9" gives 1). A start past the end gives 0,
// while a negative start reads from 0. Values beyond the int32 range saturate to its max or min.
TEST(ReadIntAt, SkipsSpacesTakesMinusThenDigits) {
    const std::vector<IntCase> cases = {
        {"  -12x", 0, -12}, {"abc", 0, 0},   {"12abc", 0, 12},    {"", 0, 0},
        {"- 5", 0, 0},      {"x = 42", 2, 0}, {"x = 42", 4, 42},  {"7", 5, 0},
        {"7", -3, 7},       {"0042", 0, 42},  {"+3", 0, 0},       {"1.9", 0, 1},
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 0, std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999", 0, std::numeric_limits<std::int32_t>::max()},
        {"-99999999999999999999", 0, std::numeric_limits<std::int32_t>::min()},
    };
    for (const IntCase& c : cases) EXPECT_EQ(read_int_at(c.text, c.pos), c.expected) << c.text << " @" << c.pos;
}

// A run of about a million nines still saturates to the maximum instead of wrapping.
TEST(ReadIntAt, HugeDigitRunSaturates) {
    EXPECT_EQ(read_int_at(std::string(1 << 20, '9'), 0), std::numeric_limits<std::int32_t>::max());
}

// read_int_or returns the fallback (77) when no digit is found, even for a lone "-". Unlike
// read_int_at, it allows spaces between the '-' and the digits ("- 7" gives -7).
TEST(ReadIntOr, GivesTheFallbackWithoutDigits) {
    const std::vector<IntCase> cases = {
        {"", 0, 77},     {"- 7", 0, -7},  {"  - 7", 0, -7}, {"abc", 0, 77}, {"-", 0, 77},
        {"12", 2, 77},   {"12", 9, 77},   {"x 5", 1, 5},    {"5x", 0, 5},   {" ", 0, 77},
    };
    for (const IntCase& c : cases) EXPECT_EQ(read_int_or(c.text, c.pos, 77), c.expected) << c.text;
}

// From the given index it skips spaces and any '=' signs, then reads a number. A '-' separated
// from its digits gives 0, as does a start past the end.
TEST(ReadIntAfterEquals, SkipsBlanksAndEqualsSigns) {
    const std::vector<IntCase> cases = {
        {"columns = 5", 7, 5}, {"columns=-3", 7, -3}, {"columns = ", 7, 0}, {"columns == 8", 7, 8},
        {"columns = x", 7, 0}, {"c", 40, 0},          {"= - 4", 0, 0},
    };
    for (const IntCase& c : cases) EXPECT_EQ(read_int_after_equals(c.text, c.pos), c.expected) << c.text;
}

// The count comes from the first digits after the colon, with other characters skipped and no sign
// read, so "Clsn2: -3" gives 3. The digits before the colon ("Clsn2[0]") are ignored. It is -1
// when there is no colon or no digit after it.
TEST(ReadCountAfterColon, FindsTheFirstDigitAfterTheColon) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"Clsn2: 3", 3}, {"Clsn1Default: 12", 12}, {"Clsn2: -3", 3}, {"Clsn2:", -1},
        {"Clsn2 3", -1}, {"", -1},                 {"a:b:7", 7},      {"Clsn2[0]: 4", 4},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_count_after_colon(text), expected) << text;
}

// read_float_at skips no spaces (" 1.5" gives 0). It takes a leading '.' and an optional '-', and
// stops at a second dot ("1.2.3" gives 1.2). Long fractions end at float precision.
TEST(ReadFloatAt, ReadsSignIntegerAndFraction) {
    const std::vector<std::tuple<std::string, int, float>> cases = {
        {"1.5", 0, 1.5f},   {".5", 0, 0.5f},    {"-.25", 0, -0.25f}, {"3.", 0, 3.0f},
        {"2.25", 0, 2.25f}, {"-0.5", 0, -0.5f}, {" 1.5", 0, 0.0f},   {"12abc", 0, 12.0f},
        {"1.2.3", 0, 1.2f}, {"", 0, 0.0f},      {"x=0.75", 2, 0.75f}, {"7", 10, 0.0f},
        {"0.1234567890123456789", 0, 0.12345679f},
    };
    for (const auto& [text, pos, expected] : cases) EXPECT_FLOAT_EQ(read_float_at(text, pos), expected) << text;
}

// 100000 nines give a finite value either way, and "0." followed by them comes out within 1e-6 of
// 1.
TEST(ReadFloatAt, AbsurdDigitRunsStayFinite) {
    const float whole = read_float_at(std::string(100000, '9'), 0);
    EXPECT_TRUE(std::isfinite(whole));
    const float fraction = read_float_at("0." + std::string(100000, '9'), 0);
    EXPECT_TRUE(std::isfinite(fraction));
    EXPECT_NEAR(fraction, 1.0f, 1e-6f);
}

// An integer text is an optional '-' followed only by digits, with no blanks or '+'. A number text
// also allows any number of dots, so "1.2.3" and even "-." pass, but never an exponent.
TEST(NumberTexts, IntegerAndNumberValidity) {
    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        // text, is_integer_text, is_number_text
        {"-3", true, true},    {"3", true, true},     {"3\t", false, false}, {"+3", false, false},
        {"3.0", false, true},  {"", false, false},    {"-", false, false},   {"0.5", false, true},
        {".5", false, true},   {"5.", false, true},   {"1e3", false, false}, {"1.2.3", false, true},
        {"--3", false, false}, {" 3", false, false},  {"3 ", false, false},  {"-.", false, true},
    };
    for (const auto& [text, integer, number] : cases) {
        EXPECT_EQ(is_integer_text(text), integer) << '"' << text << '"';
        EXPECT_EQ(is_number_text(text), number) << '"' << text << '"';
    }
}

// After spaces and '=' only "1" or "0" set the target. Anything else, such as "-1", "2", "true" or
// an empty text, leaves it unchanged and reports one message naming the text.
TEST(ReadBool, OneAndZeroSetOtherValuesReport) {
    struct Case {
        std::string text;
        bool before;
        bool after;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"= 1", false, true, false}, {"0", true, false, false}, {"1", false, true, false},
        {" = 0", true, false, false}, {"=-1", true, true, true}, {"2", false, false, true},
        {"true", true, true, true},  {"", false, false, true},  {"yes", false, false, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so messages from one case cannot show up in the next.
        ErrorCapture errors;
        bool target = c.before;
        read_bool(target, c.text);
        EXPECT_EQ(target, c.after) << c.text;
        if (c.reported) {
            EXPECT_EQ(errors.messages, std::vector<std::string>{"no boolean value in " + c.text}) << c.text;
        } else {
            EXPECT_TRUE(errors.messages.empty()) << c.text;
        }
    }
}

// The int32 minimum is included because it has no positive counterpart.
TEST(NumberOutput, IntToText) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "0"}, {7, "7"}, {-42, "-42"}, {2147483647, "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(int_to_text(value), text);
}

TEST(NumberOutput, FloatToTextTruncatesToTwoDecimals) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0.00"},   {1.5f, "1.50"},   {-0.25f, "-0.25"}, {3.0f, "3.00"},     {0.75f, "0.75"},
        {-2.5f, "-2.50"}, {1.05f, "1.04"},  {0.999f, "0.99"},  {123.456f, "123.45"},
        {16777216.0f, "16777216.00"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(float_to_text(value), text) << value;
    // The largest float still gives its digits and two decimals.
    const std::string big = float_to_text(std::numeric_limits<float>::max());
    // Around 3.4e38 has 39 integer digits, plus the three characters ".00".
    EXPECT_EQ(big.size(), 39u + 3u);
    EXPECT_EQ(big.substr(big.size() - 3), ".00");
}
