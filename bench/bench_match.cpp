// bench_match: one fight tick (the world step of the fight phase with the effect lists, the
// sound queue and the background around it) for two Duelo fighters on the Ring stage, idle and
// trading jabs.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "match/match.h"
#include "match/scene.h"
#include "audio/audio.h"
#include "character/character.h"
#include "fight/fight.h"
#include "input/input.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

namespace fs = std::filesystem;

const fs::path GameDir = fs::path(__FILE__).parent_path() / ".." / "tests" / "fixtures" / "match" / "game";

FileName file_name(const fs::path& path) {
    FileName name;
    set_file_name(name, path.lexically_normal().string());
    return name;
}

// Both sides play Duelo, in the fight phase of a round without a time limit.
struct MatchBench {
    CharacterEntry duelo;
    std::unique_ptr<Stage> ring;
    RosterEntry entry;

    MatchBench() {
        static bool installed = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
        (void)installed;
        set_color_depth(16);
        ConfigRecord config = Config;
        config.Time = -1;
        set_config(config);
        init_key_maps(Config);
        load_character_def(duelo.def, file_name(GameDir / "chars" / "duelo" / "duelo.def"));
        load_stage(ring, file_name(GameDir / "stages" / "ring.def"));
        camera.stage = ring.get();
        camera_reset();
        DefFile hud;
        load_def_file(hud, file_name(GameDir / "data" / "fight.def"));
        read_fight_hud(FightHud, hud);
        entry.info = &duelo;
        entry.def = file_name(fs::temp_directory_path() / "vostri_bench_duelo.def");
        Player* sides[2] = {&P1, &P2};
        const KeyMap* maps[2] = {&p1_keymap, &p2_keymap};
        for (int i = 0; i < 2; ++i) {
            sides[i]->keymap = maps[i];
            sides[i]->roster_entry = &entry;
            instantiate_character(*sides[i], duelo, 1);
        }
        player_reset_for_round();
        match_setup();
        P2.is_computer = 0;
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
        Game g;
        while (match.phase != PhaseFight) fight_tick(g);
    }
};

void BM_FightTickIdle(benchmark::State& state) {
    MatchBench bench;
    Game g;
    for (auto _ : state) {
        fight_tick(g);
        benchmark::DoNotOptimize(P1.stateno);
    }
}
BENCHMARK(BM_FightTickIdle);

// Both press their jab every 8 ticks, so attacks are armed, boxes meet and hits land; lives
// are topped up so that nobody falls and the round goes on.
void BM_FightTickJabs(benchmark::State& state) {
    MatchBench bench;
    Game g;
    int tick = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const bool press = tick++ % 8 == 0;
        key[p1_keymap.code[SlotA]] = press;
        key[p2_keymap.code[SlotA]] = press;
        fight_tick(g);
        hits += P2.got_hit;
        if (P1.life < 400) P1.life = 1000;
        if (P2.life < 400) P2.life = 1000;
        benchmark::DoNotOptimize(P2.life);
    }
    state.counters["hits_per_1000_ticks"] = 1000.0 * double(hits) / double(std::max<int64_t>(tick, 1));
}
BENCHMARK(BM_FightTickJabs);

}  // namespace

BENCHMARK_MAIN();
