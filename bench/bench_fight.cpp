// bench_fight: one fighter's tick for the test fighter with a command state of about 40
// controllers, idle and under a rolling key pattern.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "character/character.h"
#include "fight/fight.h"
#include "input/input.h"

namespace {

namespace fs = std::filesystem;

const fs::path FixtureDir = fs::path(__FILE__).parent_path() / ".." / "tests" / "fixtures" / "chars" / "fixo";

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

FileName file_name(const fs::path& path) {
    FileName name;
    set_file_name(name, path.string());
    return name;
}

// Command state controllers of the usual shapes: a command in triggerall, then the state
// type, control and a state or variable test, most of which do not hold on a given tick.
std::string extra_command_state(int count) {
    const char* commands[] = {"QCF_a", "a", "b", "holdfwd", "holdback", "holddown", "holdup"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "[State -1, extra " + std::to_string(i) + "]\n";
        text += i % 3 == 0 ? "type = VarSet\nv = 20\nvalue = " + std::to_string(i) + "\n"
                           : "type = ChangeState\nvalue = " + std::to_string(i % 2 ? 200 : 210) + "\n";
        text += std::string("triggerall = command = \"") + commands[i % 7] + "\"\n";
        text += "triggerall = Var(10) != " + std::to_string(i + 1) + "\n";
        text += "trigger1 = statetype = S && ctrl\n";
        text += "trigger1 = p2dist x > 500\n";
        text += "trigger2 = stateno = [20, 22] && Time > 3 && power >= 1000\n";
    }
    return text;
}

struct Fight {
    CharacterData data;
    Player p;
    Player e;
    KeyMap map;

    Fight() {
        static bool installed = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
        (void)installed;
        DefFile cmd = def_file_from_text(read_text(FixtureDir / "fixo.cmd") + extra_command_state(37));
        load_commands(data.commands, cmd);
        load_states(data, cmd);
        DefFile common;
        load_def_file(common, file_name(FixtureDir / "common.cns"));
        load_states(data, common);
        DefFile own;
        load_def_file(own, file_name(FixtureDir / "fixo.cns"));
        load_constants(data, own);
        load_states(data, own);
        load_animations(data.actions, file_name(FixtureDir / "fixo.air"));
        map.code[SlotLeft] = KEY_LEFT;
        map.code[SlotRight] = KEY_RIGHT;
        map.code[SlotJump] = KEY_UP;
        map.code[SlotCrouch] = KEY_DOWN;
        map.code[SlotA] = KEY_A;
        map.code[SlotB] = KEY_B;
        for (Player* side : {&p, &e}) {
            player_construct(*side);
            side->chardata = &data;
            player_reset_for_match(*side);
            side->keymap = &map;
        }
        p.enemy = &e;
        e.enemy = &p;
        e.x_pos = 100;
        e.facing = -1;
        change_state(p, 0);
    }

    int controllers_in_command_state() const {
        int n = 0;
        for (const StateController* c = p.state_minus1->controllers.get(); c; c = c->next.get()) ++n;
        return n;
    }
};

void BM_PlayerTickIdle(benchmark::State& state) {
    Fight f;
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    for (auto _ : state) {
        player_tick(f.p);
        sample_starts.clear();  // the match would start them; nothing here to hear
        benchmark::DoNotOptimize(f.p.stateno);
    }
    state.counters["controllers"] = f.controllers_in_command_state();
}
BENCHMARK(BM_PlayerTickIdle);

// Keys change every tick: walks, crouches, jabs and specials start and end as in a match.
void BM_PlayerTickKeys(benchmark::State& state) {
    Fight f;
    const std::initializer_list<int> patterns[] = {
        {KEY_DOWN}, {KEY_DOWN, KEY_RIGHT}, {KEY_RIGHT}, {KEY_RIGHT, KEY_A}, {}, {KEY_RIGHT}, {KEY_RIGHT}, {},
        {KEY_B},    {},                    {KEY_LEFT},  {KEY_UP},             {}, {},          {KEY_A},     {},
    };
    size_t tick = 0;
    for (auto _ : state) {
        for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
        for (int code : patterns[tick++ % std::size(patterns)]) key[code] = 1;
        player_tick(f.p);
        sample_starts.clear();  // the match would start them; nothing here to hear
        benchmark::DoNotOptimize(f.p.stateno);
    }
    state.counters["controllers"] = f.controllers_in_command_state();
}
BENCHMARK(BM_PlayerTickKeys);

}  // namespace

BENCHMARK_MAIN();
