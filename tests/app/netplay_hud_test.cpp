// The online fight's figures as its frames take them: F4 shows and hides them, the rollbacks of
// the session are counted over the last second, and only a window's frames are paced.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/app.h"
#include "app/netplay_hud.h"

namespace {

struct StillGame : RollbackGame {
    void save(int64_t) override {}
    void restore(int64_t) override {}
    void run_tick(int64_t, const std::array<uint32_t, 2>&, bool) override {}
    uint64_t checksum() override { return 0; }
    void confirmed(int64_t, const std::array<uint32_t, 2>&, std::optional<uint64_t>) override {}
};

RollbackConfig no_delay() {
    RollbackConfig config;
    config.input_delay = 0;
    return config;
}

class OnlineFiguresTest : public testing::Test {
protected:
    void TearDown() override {
        key[OnlineFiguresKey] = 0;
        run_options = RunOptions{};
    }
    StillGame game;
    RollbackSession session{game, no_delay()};
    NetSession net;
    OnlineFigures figures;
};

TEST_F(OnlineFiguresTest, F4ShowsAndHidesOncePerPress) {
    const struct {
        const char* name;
        std::vector<int> key_by_frame;
        bool shown;
    } cases[] = {
        {"shown at first", {0, 0, 0}, true},
        {"a press hides", {0, 1, 0}, false},
        {"held for many frames hides once", {1, 1, 1, 1, 1}, false},
        {"a second press shows again", {1, 0, 0, 1, 0}, true},
        {"held, let go, held again", {1, 1, 0, 1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        OnlineFigures fresh;
        int64_t clock = 0;
        for (int down : c.key_by_frame) {
            key[OnlineFiguresKey] = char(down);
            online_figures_update(fresh, session, net, clock++);
        }
        EXPECT_EQ(fresh.shown, c.shown) << c.name;
    }
}

TEST_F(OnlineFiguresTest, CountsTheSessionsRollbacksOfTheLastSecond) {
    // The other side's keys change every 10 ticks and each arrives a tick late, so each change
    // proves one prediction wrong: 6 rollbacks a second while they change, none once they stop.
    auto remote_word = [](int64_t tick) { return uint32_t(tick < 300 ? (tick / 10) % 2 : 0); };
    for (int64_t frame = 0; frame < 420; ++frame) {
        if (frame > 0) session.add_remote_input(frame - 1, remote_word(frame - 1));
        ASSERT_TRUE(session.add_local_input(0));
        ASSERT_EQ(session.advance(), AdvanceResult::Ran) << frame;
        online_figures_update(figures, session, net, 1000 + frame);
        const int64_t expected = frame >= 70 && frame < 300 ? 6 : frame >= 362 ? 0 : -1;
        if (expected >= 0) {
            ASSERT_EQ(figures.rollbacks_per_second, expected) << "frame " << frame;
        }
    }
    EXPECT_EQ(figures.rollbacks_counted, session.figures().rollbacks);
    EXPECT_GT(session.figures().rollbacks, 25);
}

TEST_F(OnlineFiguresTest, OnlyAWindowsFramesThatRanArePaced) {
    // This side's keys are known 100 ticks ahead of the other's: far ahead.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(session.add_local_input(0));
    const struct {
        const char* name;
        bool headless, held;
        bool paced;
    } cases[] = {
        {"a window", false, false, true},
        {"headless: ticks back to back", true, false, false},
        {"after a frame the window held", false, true, false},
    };
    for (const auto& c : cases) {
        run_options.headless = c.headless;
        OnlineFigures fresh;
        int skipped = 0;
        for (int frame = 0; frame < 200; ++frame) skipped += online_tick_skipped(fresh, session, net, c.held);
        EXPECT_EQ(skipped > 0, c.paced) << c.name << ": " << skipped << " skipped";
        EXPECT_EQ(fresh.pacing.skipped, skipped) << c.name;
        EXPECT_LE(skipped, 200 / PacingGap) << c.name;
    }
}

}  // namespace
