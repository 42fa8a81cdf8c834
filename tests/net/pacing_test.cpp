// The online fight's figures over time: the sliding second of rollbacks shown on the HUD.
#include <gtest/gtest.h>

#include <vector>

#include "net/pacing.h"

namespace {

struct Added {
    int64_t time;
    int64_t events;
};

TEST(SecondCount, CountsTheEventsOfTheSecondEndingAtTheTimeAsked) {
    const struct {
        const char* name;
        std::vector<Added> added;
        int64_t asked;
        int64_t total;
    } cases[] = {
        {"nothing yet", {}, 100, 0},
        {"one second's events", {{0, 3}, {30, 2}, {59, 1}}, 59, 6},
        {"the oldest slot leaves a tick later", {{0, 3}, {30, 2}, {59, 1}}, 60, 3},
        {"read on", {{0, 3}, {30, 2}, {59, 1}}, 89, 3},
        {"and on", {{0, 3}, {30, 2}, {59, 1}}, 90, 1},
        {"a second after the last event", {{0, 3}, {30, 2}, {59, 1}}, 119, 0},
        {"same time twice adds up", {{10, 2}, {10, 5}}, 10, 7},
        {"a slot reused a second later starts empty", {{5, 4}, {65, 1}}, 65, 1},
        {"a gap of many seconds forgets all", {{5, 4}, {20, 1}, {5000, 2}}, 5000, 2},
        {"a slot skipped over is emptied", {{0, 1}, {1, 1}, {2, 1}, {61, 1}}, 61, 2},
        {"a time going back counts as the latest", {{100, 1}, {90, 4}}, 100, 5},
        {"asked before the latest reads to the latest", {{100, 1}, {140, 2}}, 120, 3},
        {"a negative time counts as 0", {{-8, 2}, {0, 1}}, 0, 3},
        {"a long run of rollbacks", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, 62, 2},
    };
    for (const auto& c : cases) {
        SecondCount count;
        for (const Added& a : c.added) second_count_add(count, a.time, a.events);
        EXPECT_EQ(second_count_total(count, c.asked), c.total) << c.name;
    }
}

TEST(SecondCount, ASteadyRateReadsTheSameEverySecond) {
    // One rollback every fourth tick reads 15 a second from the first whole second on.
    SecondCount count;
    for (int64_t t = 1000; t < 1600; ++t) {
        if (t % 4 == 0) second_count_add(count, t, 1);
        if (t >= 1059) {
            ASSERT_EQ(second_count_total(count, t), 15) << "at " << t;
        }
    }
}

}  // namespace
