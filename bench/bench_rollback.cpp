// bench_rollback: the worst frame of online play on the shipped game: a late remote input
// shows the oldest prediction of the window wrong, so the frame restores the state of that
// tick, runs the whole window again (saving before each tick, matching its sounds), then runs
// its own new tick and takes the desync checksum. Kestra against Gorran on the harbour, both
// sides pressing keys, in the fight phase. Target: 2 ms a frame.
// Run from anywhere: it reads the game from the source tree.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "match/match.h"
#include "net/rollback.h"
#include "net/rollback_fight.h"

namespace {

namespace fs = std::filesystem;

// The shipped game in a versus fight's fight phase, 300 busy ticks in.
bool fight_under_way() {
    static bool ready = false;
    if (ready) return true;
    fs::current_path(fs::path(__FILE__).parent_path() / ".." / "game");
    RunOptions options;
    options.headless = true;
    options.seed = 9;
    options.fight = {"chars/kestra/kestra.def", "chars/gorran/gorran.def", "stages/harbour.def"};
    options.kind = KindVersus;
    std::string error;
    if (!prepare_run(options, error) || !install_shell(options) || !game_init(options)) return false;
    ConfigRecord config = Config;
    config.Time = -1;  // no time over while measuring
    set_config(config);
    for (int i = 0; i < 3000 && !(arcade.step == StepFight && match.phase == PhaseFight); ++i) logic_tick(game);
    if (match.phase != PhaseFight) return false;
    P1.is_computer = P2.is_computer = 1;  // busy fighters for the ticks before the measure
    for (int i = 0; i < 300; ++i) logic_tick(game);
    P1.is_computer = P2.is_computer = 0;
    ready = match.phase == PhaseFight;
    return ready;
}

// Both sides' key words, a different pair each tick: walking in, attacking, jumping.
std::array<uint32_t, 2> keys_of(int64_t tick) {
    constexpr uint32_t Words[] = {1u << KeyRight, (1u << KeyRight) | (1u << KeyA), 1u << KeyB, 1u << KeyX,
                                  (1u << KeyUp) | (1u << KeyLeft), 1u << KeyDown, (1u << KeyDown) | (1u << KeyC), 0};
    return {Words[tick % 8], Words[(tick * 3 + 1) % 8]};
}

void BM_WorstFrame(benchmark::State& state) {
    if (!fight_under_way()) {
        state.SkipWithError("no fight phase");
        return;
    }
    const int window = int(state.range(0));
    FightRollback fight(window);
    // The window's ticks once, as predicted: their saves and sound records in place.
    for (int64_t t = 0; t < window; ++t) {
        fight.save(t);
        fight.run_tick(t, keys_of(t), false);
    }
    for (auto _ : state) {
        fight.restore(0);
        for (int64_t t = 0; t < window; ++t) {
            if (t > 0) fight.save(t);
            fight.run_tick(t, keys_of(t + 1), true);
        }
        fight.save(window);
        fight.run_tick(window, keys_of(window), false);
        benchmark::DoNotOptimize(fight.checksum());  // a frame's desync checksum, at worst
    }
    state.counters["ticks"] = double(window + 1);
}

}  // namespace

BENCHMARK(BM_WorstFrame)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
