// Program entry: the command line, a replay to play or record, start-up, the main loop, then
// Allegro's exit.
#include <cstdio>
#include <ctime>

#include "app/app.h"
#include "app/replay.h"

int main(int argc, char** argv) {
    std::string error;
    if (!parse_run_options(argc, argv, run_options, error) || !prepare_run(run_options, error)) {
        std::fprintf(stderr, "vostri: %s\n%s", error.c_str(), run_options_usage().c_str());
        return 2;
    }
    if (run_options.check) return run_check(run_options);
    if (run_options.host_port >= 0 || !run_options.join.empty()) return run_online(run_options);
    if (!replay_open(run_options, error)) {
        std::fprintf(stderr, "vostri: %s\n", error.c_str());
        return 1;
    }
    // Fixed here, so that a recording keeps the seed the run started from.
    if (run_options.seed < 0) run_options.seed = int64_t(uint32_t(std::time(nullptr)));
    replay_start(run_options);
    if (!install_shell(run_options)) return 1;
    bool started = game_init(run_options);
    if (started) main_loop(game);
    const bool recorded = replay_finish();
    shutdown_shell();
    return started && run_logs_complete() && recorded ? 0 : 1;
}
