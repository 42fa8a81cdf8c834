// The online fight's figures over time: the sliding second of rollbacks shown on the HUD, and
// the pacing that lets a side running ahead give up a tick now and then.
#include <gtest/gtest.h>

#include <random>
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

TEST(PacingLead, IsTheInputsAheadLessTheHalfRoundTrip) {
    const struct {
        int64_t local_known, remote_known;
        uint32_t round_trip_ms;
        double lead;
    } cases[] = {
        {100, 100, 0, 0.0},
        {110, 100, 0, 10.0},
        {100, 110, 0, -10.0},
        // 100 ms out and back: the other side's inputs are 3 ticks old when they arrive.
        {103, 100, 100, 0.0},
        {110, 100, 100, 7.0},
        {100, 100, 250, -7.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pacing_lead(c.local_known, c.remote_known, c.round_trip_ms), c.lead)
            << c.local_known << " " << c.remote_known << " " << c.round_trip_ms;
}

TEST(PacingDecide, StartsAndStopsAtTwoThresholdsAndKeepsTheGap) {
    const struct {
        double mean;
        int since_skip;
        bool catching_up;
        bool skip, still_catching_up;
    } cases[] = {
        {0.0, PacingGap, false, false, false},
        {-20.0, PacingGap, false, false, false},
        {1.9, PacingGap, false, false, false},
        {2.0, PacingGap, false, true, true},
        {2.0, PacingGap - 2, false, false, true},  // too soon after the last one
        {2.0, PacingGap - 1, true, true, true},
        {1.0, PacingGap, true, true, true},        // already catching up: goes on below the start
        {0.5, PacingGap, true, false, false},      // down to the stop
        {1.0, PacingGap, false, false, false},     // between the two: stays as it was
    };
    for (const auto& c : cases) {
        const PacingStep step = pacing_decide(c.mean, c.since_skip, c.catching_up);
        EXPECT_EQ(step.skip, c.skip) << c.mean << " " << c.since_skip << " " << c.catching_up;
        EXPECT_EQ(step.catching_up, c.still_catching_up) << c.mean << " " << c.since_skip << " " << c.catching_up;
    }
}

// The frames (from 0) a run of pacing lets go, the lead of frame i given by `lead(i, skipped)`.
template <class Lead>
std::vector<int> skipped_frames(Pacing& pacing, int frames, Lead lead) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i)
        if (pacing_skips(pacing, lead(i, int64_t(out.size())))) out.push_back(i);
    return out;
}

TEST(Pacing, FarAheadLetsTicksGoAtABoundedRateOnlyAfterASecond) {
    // A lead that nothing brings down (the other side keeps falling behind).
    Pacing pacing;
    const std::vector<int> skipped = skipped_frames(pacing, 600, [](int, int64_t) { return 20.0; });
    ASSERT_FALSE(skipped.empty());
    EXPECT_EQ(skipped.front(), PacingFrames - 1);
    for (size_t i = 1; i < skipped.size(); ++i) EXPECT_EQ(skipped[i] - skipped[i - 1], PacingGap) << i;
    EXPECT_EQ(pacing.skipped, int64_t(skipped.size()));
}

TEST(Pacing, EvenOrBehindNeverLetsATickGo) {
    const struct {
        const char* name;
        double centre, noise;
    } cases[] = {
        {"even", 0.0, 0.0},
        {"even, noisy", 0.0, 2.5},
        {"a little ahead, noisy", 1.0, 2.0},
        {"behind", -6.0, 0.0},
        {"far behind, noisy", -30.0, 10.0},
    };
    for (const auto& c : cases) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> noise(-c.noise, c.noise);
        Pacing pacing;
        const auto skipped = skipped_frames(pacing, 3000, [&](int, int64_t) { return c.centre + noise(random); });
        EXPECT_TRUE(skipped.empty()) << c.name << ": first at frame " << skipped.front();
        EXPECT_FALSE(pacing.catching_up) << c.name;
    }
}

TEST(Pacing, CatchesUpOnceOnANoisyLeadWithoutSwingingBack) {
    // The side starts some ticks ahead; every tick it lets go brings the true lead down by one,
    // and each frame measures it give or take 1.5 ticks.
    for (int start : {3, 6, 12}) {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> noise(-1.5, 1.5);
        Pacing pacing;
        std::vector<bool> catching;
        const auto skipped = skipped_frames(pacing, 6000, [&](int, int64_t gone) {
            catching.push_back(pacing.catching_up);
            return double(start - gone) + noise(random);
        });
        const int64_t final_lead = start - int64_t(skipped.size());
        EXPECT_GE(final_lead, -1) << "from " << start << ": went past even";
        EXPECT_LE(final_lead, 1) << "from " << start << ": stopped short";
        // Caught up in a few seconds, then left alone.
        ASSERT_FALSE(skipped.empty()) << start;
        EXPECT_LT(skipped.back(), PacingFrames + PacingGap * (start + 2)) << start;
        int switches = 0;
        for (size_t i = 1; i < catching.size(); ++i) switches += catching[i] != catching[i - 1];
        EXPECT_LE(switches, 2) << "from " << start << ": caught up in bouts";
    }
}

}  // namespace
