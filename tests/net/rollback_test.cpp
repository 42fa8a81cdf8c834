// The rollback core on a toy game whose truth is easy to compute: each tick folds both inputs
// and the tick number into one number, so any input run on the wrong tick, any tick run twice
// without its restore and any tick missed changes every later state.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "net/rollback.h"

namespace {

uint64_t fold(uint64_t value, int64_t tick, const std::array<uint32_t, 2>& in) {
    return value * 1000003u + uint64_t(in[0]) * 31u + uint64_t(in[1]) * 131u + uint64_t(tick);
}

struct ToyGame : RollbackGame {
    uint64_t value = 7;
    std::map<int64_t, uint64_t> saves;
    std::map<int64_t, uint64_t> after;  // the value each tick's latest run left
    std::vector<int64_t> restores;
    std::vector<std::pair<int64_t, bool>> runs;  // tick, again
    std::vector<std::array<uint32_t, 2>> ran_with;
    struct Confirmed {
        int64_t tick;
        std::array<uint32_t, 2> inputs;
        uint64_t value;
        std::optional<uint64_t> checksum;
    };
    std::vector<Confirmed> confirmed_ticks;

    void save(int64_t tick) override { saves[tick] = value; }
    void restore(int64_t tick) override {
        restores.push_back(tick);
        value = saves.at(tick);
    }
    void run_tick(int64_t tick, const std::array<uint32_t, 2>& in, bool again) override {
        runs.emplace_back(tick, again);
        ran_with.push_back(in);
        value = fold(value, tick, in);
        after[tick] = value;
    }
    uint64_t checksum() override { return value ^ 0xabcdef; }
    void confirmed(int64_t tick, const std::array<uint32_t, 2>& in, std::optional<uint64_t> sum) override {
        confirmed_ticks.push_back({tick, in, after.at(tick), sum});
    }
};

RollbackConfig config_of(int delay, int window, int side = 0) {
    RollbackConfig c;
    c.local_side = side;
    c.input_delay = delay;
    c.window = window;
    return c;
}

TEST(RollbackCore, RunsAheadOnPredictionsThenWaitsAtTheWindow) {
    ToyGame game;
    RollbackSession session(game, config_of(0, 8));
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(session.add_local_input(1));
        ASSERT_EQ(session.advance(), AdvanceResult::Ran) << "tick " << i;
    }
    ASSERT_TRUE(session.add_local_input(1));
    EXPECT_EQ(session.advance(), AdvanceResult::Waiting);
    EXPECT_EQ(session.advance(), AdvanceResult::Waiting);
    EXPECT_EQ(session.current_tick(), 8);
    EXPECT_EQ(session.figures().ticks_waited, 2);
    EXPECT_EQ(session.confirmed_ticks(), 0);
    // One remote input frees one tick.
    session.add_remote_input(0, 0);
    EXPECT_EQ(session.advance(), AdvanceResult::Ran);
    EXPECT_EQ(session.confirmed_ticks(), 1);
}

TEST(RollbackCore, LocalInputsWaitOutTheDelayAndAreNeededToRun) {
    ToyGame game;
    RollbackSession session(game, config_of(2, 8));
    EXPECT_EQ(session.local_ticks_known(), 2);
    EXPECT_EQ(session.local_input(0), std::optional<uint32_t>(0));
    EXPECT_TRUE(session.wants_local_input());
    ASSERT_TRUE(session.add_local_input(9));  // the input of tick 2
    EXPECT_FALSE(session.wants_local_input());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(session.advance(), AdvanceResult::Ran);
    EXPECT_EQ(session.advance(), AdvanceResult::NoLocalInput);
    ASSERT_EQ(game.ran_with.size(), 3u);
    EXPECT_EQ(game.ran_with[0][0], 0u);
    EXPECT_EQ(game.ran_with[1][0], 0u);
    EXPECT_EQ(game.ran_with[2][0], 9u);
}

TEST(RollbackCore, PredictsTheNearestEarlierKnownRemoteInput) {
    ToyGame game;
    RollbackSession session(game, config_of(0, 8, 1));  // local is P2: the remote is P1
    session.add_remote_input(0, 5);
    session.add_remote_input(2, 6);  // arrived before tick 1's
    for (int i = 0; i < 5; ++i) {
        session.add_local_input(0);
        ASSERT_EQ(session.advance(), AdvanceResult::Ran);
    }
    std::vector<uint32_t> remote;
    for (const auto& in : game.ran_with) remote.push_back(in[0]);
    EXPECT_EQ(remote, (std::vector<uint32_t>{5, 5, 6, 6, 6}));
    EXPECT_EQ(session.confirmed_ticks(), 1);
}

TEST(RollbackCore, AWrongPredictionRestoresThatTickAndRunsToThePresentInOneCall) {
    ToyGame game;
    RollbackSession session(game, config_of(0, 8));
    for (int i = 0; i < 6; ++i) {
        session.add_local_input(uint32_t(i));
        session.advance();
    }
    session.add_remote_input(0, 0);  // as predicted: nothing to redo
    session.add_remote_input(1, 0);
    session.add_remote_input(3, 4);  // tick 2 is still unknown: still predicted from tick 1
    session.add_remote_input(2, 3);  // the earliest wrong one
    game.runs.clear();
    session.settle();
    EXPECT_EQ(game.restores, (std::vector<int64_t>{2}));
    EXPECT_EQ(game.runs, (std::vector<std::pair<int64_t, bool>>{{2, true}, {3, true}, {4, true}, {5, true}}));
    EXPECT_EQ(session.figures().rollbacks, 1);
    EXPECT_EQ(session.figures().longest_rollback, 4);
    EXPECT_EQ(session.current_tick(), 6);
    EXPECT_EQ(session.confirmed_ticks(), 4);
    // Tick 4 and 5 ran again on a new prediction: the last known input, tick 3's.
    EXPECT_EQ(game.ran_with.back()[1], 4u);
}

TEST(RollbackCore, DuplicatesAndLateConflictsChangeNothing) {
    ToyGame game;
    RollbackSession session(game, config_of(0, 8));
    for (int i = 0; i < 3; ++i) {
        session.add_local_input(0);
        session.advance();
    }
    EXPECT_TRUE(session.add_remote_input(0, 0));
    EXPECT_TRUE(session.add_remote_input(0, 0));
    EXPECT_TRUE(session.add_remote_input(1, 2));
    EXPECT_FALSE(session.add_remote_input(1, 3));  // the first word for a tick stands
    session.settle();
    EXPECT_FALSE(session.add_remote_input(0, 1));  // confirmed already: ignored
    EXPECT_FALSE(session.add_remote_input(-1, 0));
    EXPECT_FALSE(session.add_remote_input(RollbackSession::RingSize + 5, 0));
    session.settle();
    EXPECT_EQ(session.figures().rollbacks, 1);
    EXPECT_EQ(session.remote_ticks_known(), 2);
    ASSERT_EQ(game.confirmed_ticks.size(), 2u);
    EXPECT_EQ(game.confirmed_ticks[1].inputs, (std::array<uint32_t, 2>{0, 2}));
}

TEST(RollbackCore, ChecksumsComeWithTheTicksTheIntervalPicks) {
    ToyGame game;
    RollbackConfig c = config_of(0, 8);
    c.checksum_interval = 4;
    RollbackSession session(game, c);
    for (int i = 0; i < 9; ++i) {
        session.add_local_input(0);
        session.add_remote_input(i, uint32_t(i));
        session.advance();
    }
    ASSERT_EQ(game.confirmed_ticks.size(), 9u);
    for (const auto& t : game.confirmed_ticks) {
        if ((t.tick + 1) % 4 == 0)
            EXPECT_EQ(t.checksum, std::optional<uint64_t>(t.value ^ 0xabcdef)) << t.tick;
        else
            EXPECT_FALSE(t.checksum) << t.tick;
    }
}

TEST(RollbackCore, WithoutPredictionATickWaitsForItsRemoteInput) {
    ToyGame game;
    RollbackSession session(game, config_of(0, 8));
    ASSERT_TRUE(session.add_local_input(1));
    EXPECT_EQ(session.advance(false), AdvanceResult::Waiting);
    EXPECT_EQ(session.current_tick(), 0);
    session.add_remote_input(0, 3);
    EXPECT_EQ(session.advance(false), AdvanceResult::Ran);
    // Run on known inputs only, a tick is confirmed as soon as it has run.
    EXPECT_EQ(session.confirmed_ticks(), 1);
    ASSERT_EQ(game.ran_with.size(), 1u);
    EXPECT_EQ(game.ran_with[0], (std::array<uint32_t, 2>{1, 3}));
}

TEST(RollbackCore, ALongerDelayWantsInputsInARowAndAShorterNoneUntilCaughtUp) {
    ToyGame game;
    RollbackSession session(game, config_of(2, 8));
    session.set_input_delay(5);
    int added = 0;
    while (session.wants_local_input()) {
        ASSERT_TRUE(session.add_local_input(7));
        ++added;
    }
    EXPECT_EQ(added, 4);  // ticks 2 to 5: the keys of tick 0 + 5
    EXPECT_EQ(session.local_ticks_known(), 6);
    session.set_input_delay(1);
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_FALSE(session.wants_local_input()) << tick;
        ASSERT_EQ(session.advance(), AdvanceResult::Ran);
    }
    EXPECT_TRUE(session.wants_local_input());  // tick 5 + 1
    session.set_input_delay(MaxScreenInputDelay + 10);
    EXPECT_EQ(session.config().input_delay, MaxScreenInputDelay);
}

// A game whose tick 3, once confirmed, changes what every later tick runs.
struct SwitchingGame : ToyGame {
    bool switch_now = false;
    void confirmed(int64_t tick, const std::array<uint32_t, 2>& in, std::optional<uint64_t> sum) override {
        ToyGame::confirmed(tick, in, sum);
        switch_now = tick == 3;
    }
    bool restarts_after_confirmed() override { return std::exchange(switch_now, false); }
};

TEST(RollbackCore, ATickThatRestartsForgetsTheTicksRunPastIt) {
    SwitchingGame game;
    RollbackSession session(game, config_of(0, 8));
    for (int i = 0; i < 7; ++i) {
        session.add_local_input(uint32_t(i));
        session.advance();
    }
    for (int i = 0; i < 6; ++i) session.add_remote_input(i, 0);
    game.runs.clear();
    session.settle();
    // Confirming stops at tick 3; ticks 4 to 6 are to run again, neither restored nor confirmed.
    EXPECT_EQ(session.confirmed_ticks(), 4);
    EXPECT_EQ(session.current_tick(), 4);
    EXPECT_TRUE(game.restores.empty());
    EXPECT_TRUE(game.runs.empty());
    ASSERT_EQ(session.advance(), AdvanceResult::Ran);
    EXPECT_EQ(game.runs, (std::vector<std::pair<int64_t, bool>>{{4, false}}));
    EXPECT_EQ(session.confirmed_ticks(), 5);
    EXPECT_EQ(game.confirmed_ticks.back().tick, 4);
}

// Two sessions, each with its toy game, play each other through a channel that delays, drops,
// duplicates and reorders packets. Each packet carries every input the receiver has not yet
// acknowledged, so losses heal. Both sides' confirmed ticks must be the truth: the fold of the
// real inputs in order.
struct ChannelCase {
    int delay[2];
    int window;
    int max_latency;  // frames, each way
    int loss_percent;
    int dup_percent;
    unsigned seed;
};

struct Packet {
    int due;
    int64_t first;
    std::vector<uint32_t> inputs;
    int64_t ack;
};

class RollbackChannel : public testing::TestWithParam<ChannelCase> {};

TEST_P(RollbackChannel, ConfirmedTicksEqualARunOfTheTrueInputs) {
    const ChannelCase& cc = GetParam();
    constexpr int64_t Ticks = 1500;
    std::mt19937 rng(cc.seed);
    // Each side holds a key word for a few ticks, as a player does.
    std::vector<uint32_t> pressed[2];
    for (auto& list : pressed) {
        while (list.size() < size_t(Ticks) + 8) {
            const uint32_t word = rng() % 16;
            for (unsigned n = 1 + rng() % 12; n > 0; --n) list.push_back(word);
        }
    }
    auto truth_input = [&](int side, int64_t tick) {
        return tick < cc.delay[side] ? 0u : pressed[side][size_t(tick - cc.delay[side])];
    };
    uint64_t truth = 7;
    std::vector<uint64_t> truth_after;
    for (int64_t t = 0; t < Ticks; ++t) {
        truth = fold(truth, t, {truth_input(0, t), truth_input(1, t)});
        truth_after.push_back(truth);
    }

    ToyGame games[2];
    RollbackSession a(games[0], config_of(cc.delay[0], cc.window, 0));
    RollbackSession b(games[1], config_of(cc.delay[1], cc.window, 1));
    RollbackSession* sessions[2] = {&a, &b};
    std::vector<Packet> in_flight[2];  // to side i
    int64_t acked_by_peer[2] = {0, 0};
    size_t sampled[2] = {0, 0};
    int frame = 0;
    for (; frame < Ticks * 20 && (a.confirmed_ticks() < Ticks || b.confirmed_ticks() < Ticks); ++frame) {
        for (int side = 0; side < 2; ++side) {
            RollbackSession& s = *sessions[side];
            auto& queue = in_flight[side];
            std::shuffle(queue.begin(), queue.end(), rng);  // equal due frames arrive in any order
            for (auto it = queue.begin(); it != queue.end();) {
                if (it->due > frame) {
                    ++it;
                    continue;
                }
                for (size_t i = 0; i < it->inputs.size(); ++i) s.add_remote_input(it->first + int64_t(i), it->inputs[i]);
                acked_by_peer[side] = std::max(acked_by_peer[side], it->ack);
                it = queue.erase(it);
            }
            if (s.wants_local_input() && s.current_tick() < Ticks) s.add_local_input(pressed[side][sampled[side]++]);
            if (s.current_tick() < Ticks) s.advance(); else s.settle();
            ASSERT_LE(s.current_tick() - s.remote_ticks_known(), cc.window);
            // Everything the peer has not acknowledged, in one packet.
            Packet p{frame + int(rng() % unsigned(cc.max_latency + 1)), acked_by_peer[side], {}, s.remote_ticks_known()};
            for (int64_t t = p.first; t < s.local_ticks_known(); ++t) p.inputs.push_back(*s.local_input(t));
            if (int(rng() % 100) < cc.loss_percent) continue;
            if (int(rng() % 100) < cc.dup_percent) {
                Packet copy = p;
                copy.due += int(rng() % 3);
                in_flight[1 - side].push_back(copy);
            }
            in_flight[1 - side].push_back(std::move(p));
        }
    }
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const ToyGame& g = games[side];
        ASSERT_GE(g.confirmed_ticks.size(), size_t(Ticks)) << "stalled at frame " << frame;
        for (int64_t t = 0; t < Ticks; ++t) {
            const auto& c = g.confirmed_ticks[size_t(t)];
            ASSERT_EQ(c.tick, t);
            ASSERT_EQ(c.value, truth_after[size_t(t)]) << "tick " << t;
        }
        const RollbackFigures& f = sessions[side]->figures();
        EXPECT_LE(f.longest_rollback, cc.window);
        if (cc.max_latency > 0) {
            EXPECT_GT(f.rollbacks, 0);
        }
        EXPECT_EQ(g.value, truth);  // the live state too, not only the confirmed records
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, RollbackChannel,
                         testing::Values(ChannelCase{{0, 0}, 8, 0, 0, 0, 1}, ChannelCase{{2, 2}, 8, 3, 0, 0, 2},
                                         ChannelCase{{2, 2}, 8, 8, 5, 5, 3}, ChannelCase{{0, 4}, 8, 6, 20, 10, 4},
                                         ChannelCase{{4, 1}, 3, 10, 10, 20, 5}, ChannelCase{{1, 3}, 16, 12, 30, 30, 6}));

}  // namespace
