// The state log's line: the arcade step, the round and both fighters, tick by tick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "fight/player.h"
#include "match/match.h"

namespace {

struct Side {
    int stateno, life, power;
    float x, y;
    uint8_t ctrl, alive, is_computer;
};

void put(Player& p, const Side& s) {
    p.stateno = s.stateno;
    p.life = s.life;
    p.power = s.power;
    p.x_pos = s.x;
    p.y_pos = s.y;
    p.ctrl = s.ctrl;
    p.alive = s.alive;
    p.is_computer = s.is_computer;
}

TEST(StateLog, OneLineHoldsTheRoundBothFightersAndTheMode) {
    arcade.step = StepFight;
    match.phase = PhaseKo;
    match.round_no = 2;
    match.p1_wins = 1;
    match.draws = 3;
    put(P1, {200, 650, 20, -30.5f, 0.0f, 0, 1, 0});
    put(P2, {5000, 0, 3000, 41.25f, -12.0f, 0, 0, 1});
    game.mode = ModeWatch;
    EXPECT_EQ(state_log_line(77),
              "77 500 830 2 1 0 3 | 200 650 20 -30.50 0.00 0 1 0 | 5000 0 3000 41.25 -12.00 0 0 1 | 120");
    match = Match();
    arcade = Arcade();
    game.mode = 0;
}

// A test in a window follows the run through its log, so there every tick's line is on disk
// when the tick ends, before the log is closed.
TEST(StateLog, InAWindowEachTicksLineIsOnDiskAtOnce) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vostri_state_log_" + std::to_string(::getpid()));
    RunOptions options;
    options.headless = false;
    options.state_log = path.string();
    std::string error;
    ASSERT_TRUE(prepare_run(options, error)) << error;
    state_log_tick(1);
    state_log_tick(2);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    state_log_close();
    std::filesystem::remove(path);
    const std::string lines = text.str();
    EXPECT_EQ(lines.rfind(StateLogHeader, 0), 0u) << lines;
    EXPECT_NE(lines.find("\n1 "), std::string::npos) << lines;
    EXPECT_NE(lines.find("\n2 "), std::string::npos) << lines;
    EXPECT_TRUE(!lines.empty() && lines.back() == '\n');
}

}  // namespace
