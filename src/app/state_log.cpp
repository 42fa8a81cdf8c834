// state_log.cpp: --state-log: one line per logic tick with the arcade step, the round, both
// fighters and the game mode, so that headless runs and tests can follow a match tick by tick.
#include <cstdio>

#include "app/app.h"
#include "fight/player.h"
#include "match/match.h"
#include "match/training.h"

const char* const StateLogHeader =
    "# tick step phase round p1_wins p2_wins draws"
    " | P1: stateno life power x_pos y_pos ctrl alive is_computer"
    " | P2: stateno life power x_pos y_pos ctrl alive is_computer"
    " | mode";

namespace {

RunLog state_log{"state log"};
bool flush_each_tick = false;

void append_side(std::string& line, const Player& p) {
    char text[160];
    std::snprintf(text, sizeof text, " | %d %d %d %.2f %.2f %d %d %d", p.stateno, p.life, p.power,
                  double(p.x_pos), double(p.y_pos), int(p.ctrl), int(p.alive), int(p.is_computer));
    line += text;
}

}  // namespace

bool state_log_open(const std::string& path, bool flush_ticks, std::string& error) {
    if (!run_log_open(state_log, path, error)) return false;
    flush_each_tick = flush_ticks;
    run_log_write(state_log, StateLogHeader, flush_each_tick);
    return true;
}

std::string state_log_line(int64_t tick) {
    char text[128];
    std::snprintf(text, sizeof text, "%lld %d %d %d %d %d %d", static_cast<long long>(tick), arcade.step,
                  match.phase, match.round_no, match.p1_wins, match.p2_wins, match.draws);
    std::string line = text;
    append_side(line, P1);
    append_side(line, P2);
    // Versus, training and watch run the arcade's steps: the mode tells them apart.
    line += " | " + std::to_string(game.mode);
    line += training_log_fields();
    return line;
}

void state_log_tick(int64_t tick) {
    if (state_log.file) run_log_write(state_log, state_log_line(tick), flush_each_tick);
}

void state_log_write(const std::string& line) {
    if (state_log.file) run_log_write(state_log, line, flush_each_tick);
}

void state_log_close() { run_log_close(state_log); }
