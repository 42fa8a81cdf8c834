// bench_input: cost of the command tests of one fighter tick and of the opponent's step.
#include <benchmark/benchmark.h>

#include <string>

#include "fight/player_input.h"
#include "fight/ai.h"
#include "character/character.h"
#include "fight/player.h"
#include "input/input.h"

namespace {

// A command file of the usual shape: motions with buttons, plain buttons, holds.
const char* const CommandTexts[] = {
    "~D, DF, F, a", "~D, DF, F, b", "~D, DF, F, c", "~D, DB, B, a", "~D, DB, B, b",
    "~F, D, DF, x", "~F, D, DF, y", "~D, DF, F, D, DF, F, a", "~D, DB, B, D, DB, B, c",
    "F, F", "B, B", "a+b", "x+y", "~30$B, F, a", "~30$D, U, x", "a", "b", "c", "x", "y", "z",
    "s", "/$F", "/$B", "/$D", "/$U", "/F", "/B", "~a", "~b", "D+a", "D+x", "F+a", "B+b",
    "~D, D, a", "DF, a", "UF, x", "UB, y", "/c, a", "/z, x",
};

struct Bench {
    CharacterData data;
    Player player, enemy;
    Bench() {
        for (const char* text : CommandTexts) {
            Command c;
            c.name = text;  // names of varied lengths, as in a real file
            c.steps = compile_command(text);
            c.time = 20;
            data.commands.push_back(c);
        }
        player.chardata = &data;
        player.command_time.assign(data.commands.size(), 0);
        player.enemy = &enemy;
        enemy.enemy = &player;
        player.life = enemy.life = 1000;
    }
};

// One tick: a new history entry, the window countdown, then every command tested by name,
// as a command state of about 40 controllers does.
void BM_CommandTestsPerTick(benchmark::State& state) {
    Bench b;
    const char* keys[] = {"v", "v>", ">", "a", "", "<", "", "x"};
    int tick = 0;
    for (auto _ : state) {
        b.player.keybuf_pos = ring_next(b.player.keybuf_pos);
        KeyState& entry = b.player.keybuf[b.player.keybuf_pos];
        entry = KeyState{};
        for (const char* k = keys[tick++ % 8]; *k; ++k) {
            if (*k == 'v') entry.key[KeyDown] = 1;
            if (*k == '>') entry.key[KeyRight] = 1;
            if (*k == '<') entry.key[KeyLeft] = 1;
            if (*k == 'a') entry.key[KeyA] = 1;
            if (*k == 'x') entry.key[KeyX] = 1;
        }
        tick_command_times(b.player);
        int active = 0;
        for (const Command& c : b.data.commands) active += command_test(b.player, c.name);
        benchmark::DoNotOptimize(active);
    }
    state.counters["commands"] = static_cast<double>(b.data.commands.size());
}
BENCHMARK(BM_CommandTestsPerTick);

// The opponent's step over many windows and opponent states.
void BM_AiStep(benchmark::State& state) {
    Bench b;
    b.player.is_computer = 1;
    int now = 0;
    for (auto _ : state) {
        b.enemy.stateno = (now / 30) % 50 * 10;
        if (now % 7 == 0) b.enemy.life -= 1;
        ai_step(b.player, now++);
        int active = 0;
        for (int i = 0; i < static_cast<int>(b.data.commands.size()); ++i) active += ai_command_active(b.player, i);
        benchmark::DoNotOptimize(active);
    }
}
BENCHMARK(BM_AiStep);

}  // namespace

BENCHMARK_MAIN();
