// text_compare_test.cpp: the nearest known name, as --check offers it for a misspelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deffile/deffile.h"

namespace {

// Distance is counted with letter case folded, and a swap of two neighbouring letters counts as
// one edit ("ab"/"ba" is 1). Yet "abc"/"ca" is still 3. Both argument orders are checked to give
// the same value.
TEST(EditDistance, CountsEditsIgnoringLetterCase) {
    const struct {
        const char* a;
        const char* b;
        size_t distance;
    } cases[] = {
        {"Explod", "Explod", 0}, {"explod", "EXPLOD", 0}, {"Explode", "Explod", 1}, {"sparkxz", "sparkxy", 1},
        {"AnimElemt", "AnimElem", 1}, {"", "abc", 3}, {"abc", "", 3}, {"kitten", "sitting", 3},
        {"ab", "ba", 1}, {"lfie", "LIFE", 1}, {"crtl", "ctrl", 1}, {"abc", "ca", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edit_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(edit_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

// The result points into the known list, or is null when nothing is close enough. "ChangeAnim3" is
// one edit from both ChangeAnim and ChangeAnim2 and yields ChangeAnim, the earlier of the two. An
// empty known list gives null.
TEST(NearestName, TheClosestNameWithinAThirdOfTheLetters) {
    const std::vector<const char*> known = {"ChangeState", "ChangeAnim", "ChangeAnim2", "Explod", "sparkxy",
                                            "sparkno", "State"};
    const struct {
        const char* name;
        const char* nearest;  // null: none is near enough
    } cases[] = {
        {"Explode", "Explod"},         {"EXPLOD", "Explod"},        {"changestat", "ChangeState"},
        {"ChangeAnim3", "ChangeAnim"}, {"sparkxz", "sparkxy"},      {"Stat", "State"},
        {"VelSet", nullptr},           {"x", nullptr},              {"", nullptr},
    };
    for (const auto& c : cases) {
        const char* found = nearest_name(c.name, known);
        if (!c.nearest) {
            EXPECT_EQ(found, nullptr) << c.name << " -> " << found;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_STREQ(found, c.nearest) << c.name;
        }
    }
    EXPECT_EQ(nearest_name("Explode", std::vector<const char*>{}), nullptr);
}

}  // namespace
