// Program entry: the command line, start-up, the main loop, then Allegro's exit.
#include <cstdio>

#include "app/app.h"

int main(int argc, char** argv) {
    std::string error;
    if (!parse_run_options(argc, argv, run_options, error) || !prepare_run(run_options, error)) {
        std::fprintf(stderr, "vostri: %s\n%s", error.c_str(), run_options_usage().c_str());
        return 2;
    }
    if (run_options.check) return run_check(run_options);
    if (run_options.bench > 0) return run_bench(run_options);
    if (!install_shell(run_options)) return 1;
    bool started = game_init(run_options);
    if (started) main_loop(game);
    shutdown_shell();
    return started && run_logs_complete() ? 0 : 1;
}
