// bench_fight_state: saving and restoring the whole fight, on the shipped game in its fight
// phase: the state's size, fight_save, fight_restore, a plain memcpy of as many bytes for
// comparison, and a rollback step (a restore, then 8 fight ticks). Between two people (what
// online play rolls back) and against the computer (whose learning data grow as it fights).
// Run from anywhere: it reads the game from the source tree.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "fight/fight_state.h"
#include "match/match.h"
#include "match/scene.h"

namespace {

namespace fs = std::filesystem;

struct Pairing {
    const char* p1;
    const char* p2;
    const char* stage;
};

constexpr Pairing Pairings[] = {
    {"chars/kestra/kestra.def", "chars/gorran/gorran.def", "stages/harbour.def"},
    {"chars/kestra/kestra.def", "chars/kestra/kestra.def", "stages/temple.def"},
    {"chars/gorran/gorran.def", "chars/gorran/gorran.def", "stages/harbour.def"},
    {"chars/gorran/gorran.def", "chars/kestra/kestra.def", "stages/temple.def"},
};

bool started = false;

bool start_game() {
    if (started) return true;
    fs::current_path(fs::path(__FILE__).parent_path() / ".." / "game");
    RunOptions options;
    options.headless = true;
    options.seed = 5;
    std::string error;
    if (!prepare_run(options, error) || !install_shell(options) || !game_init(options)) return false;
    for (int i = 0; i < 200 && game.mode != ModeTitle; ++i) logic_tick(game);
    ConfigRecord config = Config;
    config.Time = -1;  // no time over while measuring
    set_config(config);
    started = true;
    return true;
}

void top_up(Player& p) {
    if (p.chardata && p.life < p.chardata->life / 2) p.life = p.chardata->life;
}

void fight_tick() {
    logic_tick(game);
    top_up(P1);
    top_up(P2);
}

// The pairing in its fight phase, a few hundred ticks in, so that explods and effects live.
bool reach_fight(const Pairing& pairing, bool computer) {
    if (!start_game()) return false;
    match_reset();
    RunOptions fight;
    fight.fight = {pairing.p1, pairing.p2, pairing.stage};
    if (!arcade_start_fight(fight.fight, fight.pal1, fight.pal2)) return false;
    game.mode = ModeArcade;
    for (int i = 0; i < 2000 && !(arcade.step == StepFight && match.phase == PhaseFight); ++i) fight_tick();
    if (match.phase != PhaseFight) return false;
    P1.is_computer = 1;  // the computer moves P1 too, so the fight is busy
    P2.is_computer = computer ? 1 : 0;
    for (int i = 0; i < 300; ++i) fight_tick();
    if (!computer) P1.is_computer = 0;
    return match.phase == PhaseFight;
}

// Bytes a save copies: the record and what its containers hold.
size_t state_bytes(const FightState& s) {
    size_t bytes = sizeof s;
    for (const Player& p : s.players) {
        bytes += p.explods.size() * sizeof(Explod) + p.command_time.size() * sizeof(int);
        bytes += (p.char_palette.table ? PaletteBytes : 0) + (p.draw_palette.table ? PaletteBytes : 0);
    }
    bytes += s.match.p1_record.round_records.size() * sizeof(RoundRecord) * 2;
    bytes += (s.announce_anims.items.size() + s.spark_list.items.size()) * sizeof(EffectAnim);
    bytes += s.announce_texts.items.size() * sizeof(EffectText);
    bytes += s.sound_queue.size() * sizeof(SoundRequest) + s.background.size() * sizeof(BgMotion);
    for (const Player& p : s.players)
        bytes += p.ai_tree.nodes.size() * sizeof(AiNode) + p.ai_tree.scores.size() * sizeof(int32_t) +
                 p.ai_tree.use.size();
    return bytes;
}

const char* label(int pairing, bool computer) {
    static std::string text;
    text = std::string(fs::path(Pairings[pairing].p1).stem()) + " vs " + fs::path(Pairings[pairing].p2).stem().string() +
           ", " + fs::path(Pairings[pairing].stage).stem().string() + (computer ? ", computer" : ", two people");
    return text.c_str();
}

// The pairing and side of the benchmark's arguments in its fight phase, saved once into `saved`
// (its storage then in place, as a rollback buffer keeps it), the label set.
bool prepare(benchmark::State& state, FightState& saved) {
    const bool computer = state.range(1) != 0;
    if (!reach_fight(Pairings[state.range(0)], computer)) {
        state.SkipWithError("no fight phase");
        return false;
    }
    fight_save(saved);
    state.SetLabel(label(int(state.range(0)), computer));
    return true;
}

void BM_Save(benchmark::State& state) {
    FightState saved;
    if (!prepare(state, saved)) return;
    for (auto _ : state) {
        fight_save(saved);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(state_bytes(saved));
    state.counters["record_bytes"] = double(sizeof(FightState));
}

void BM_Restore(benchmark::State& state) {
    FightState saved;
    if (!prepare(state, saved)) return;
    for (auto _ : state) {
        fight_restore(saved);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(state_bytes(saved));
}

// The floor a save is compared with: one memcpy of as many bytes as that save copies.
void BM_Memcpy(benchmark::State& state) {
    FightState saved;
    if (!prepare(state, saved)) return;
    const size_t bytes = state_bytes(saved);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(bytes);
}

// What a late input costs online: back to the saved tick, then 8 ticks run again.
void BM_RollbackStep(benchmark::State& state) {
    FightState saved;
    if (!prepare(state, saved)) return;
    for (auto _ : state) {
        fight_restore(saved);
        for (int i = 0; i < 8; ++i) fight_tick();
    }
}

void pairings(benchmark::internal::Benchmark* b) {
    for (int computer = 0; computer < 2; ++computer)
        for (int p = 0; p < int(std::size(Pairings)); ++p) b->Args({p, computer});
}

}  // namespace

BENCHMARK(BM_Save)->Apply(pairings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Restore)->Apply(pairings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Apply(pairings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RollbackStep)->Apply(pairings)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
