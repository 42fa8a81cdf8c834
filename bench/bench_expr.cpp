// bench_expr.cpp: compiling trigger texts and evaluating a typical command
// trigger on a prepared pair of fighters.
#include <benchmark/benchmark.h>

#include <string>

#include "fight/expr_eval.h"
#include "fight/player_input.h"
#include "character/character.h"
#include "expr/expr.h"
#include "fight/player.h"
#include "input/input.h"

namespace {

constexpr const char* TypicalTrigger = "ctrl && statetype != A && p2bodydist x < 30 && command = \"x\"";

// A character with a command file of common size; "x" comes late in it, as
// the single buttons usually do.
struct Prepared {
    CharacterData data;
    Player self;
    Player other;

    Prepared() {
        const char* names[][2] = {
            {"QCF_x", "~D, DF, F, x"}, {"QCF_y", "~D, DF, F, y"}, {"QCB_a", "~D, DB, B, a"},
            {"QCB_b", "~D, DB, B, b"}, {"FF", "F, F"},             {"BB", "B, B"},
            {"recovery", "x+y"},       {"a", "a"},                 {"b", "b"},
            {"c", "c"},                {"y", "y"},                 {"z", "z"},
            {"x", "x"},                {"holdfwd", "/$F"},         {"holdback", "/$B"},
            {"holdup", "/$U"},         {"holddown", "/$D"},
        };
        for (const auto& [name, text] : names) {
            Command c;
            c.name = name;
            c.steps = compile_command(text);
            data.commands.push_back(std::move(c));
        }
        self.chardata = &data;
        other.chardata = &data;
        self.enemy = &other;
        other.enemy = &self;
        self.command_time.assign(data.commands.size(), 0);
        self.keymap = &p1_keymap;
        self.ctrl = 1;
        self.type = TypeS;
        self.x_pos = 0.0f;
        self.player_front = 16;
        other.x_pos = 40.0f;
        other.player_front = 16;
    }
};

void BM_ParseTypicalTrigger(benchmark::State& state) {
    for (auto _ : state) {
        ExprTree tree = parse_expression(TypicalTrigger);
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_ParseTypicalTrigger);

void BM_ParseIfElseWithConst(benchmark::State& state) {
    for (auto _ : state) {
        ExprTree tree = parse_expression("ifelse(Var(3) = [1,5), const(velocity.run.fwd.x) * 2, vel x - 0.5)");
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_ParseIfElseWithConst);

// The command has not been entered: the recognizer walks its time window.
void BM_EvalTypicalTriggerCommandIdle(benchmark::State& state) {
    Prepared p;
    ExprTree tree = parse_expression(TypicalTrigger);
    for (auto _ : state) benchmark::DoNotOptimize(trigger_holds(p.self, tree));
}
BENCHMARK(BM_EvalTypicalTriggerCommandIdle);

// The command is active: answered from its window without walking the history.
void BM_EvalTypicalTriggerCommandActive(benchmark::State& state) {
    Prepared p;
    for (size_t i = 0; i < p.data.commands.size(); ++i) {
        if (p.data.commands[i].name == "x") p.self.command_time[i] = 1 << 30;
    }
    ExprTree tree = parse_expression(TypicalTrigger);
    if (!trigger_holds(p.self, tree)) state.SkipWithError("the prepared trigger should hold");
    for (auto _ : state) benchmark::DoNotOptimize(trigger_holds(p.self, tree));
}
BENCHMARK(BM_EvalTypicalTriggerCommandActive);

// The same trigger without its command test, and the command test alone.
void BM_EvalTriggerWithoutCommand(benchmark::State& state) {
    Prepared p;
    ExprTree tree = parse_expression("ctrl && statetype != A && p2bodydist x < 30");
    for (auto _ : state) benchmark::DoNotOptimize(trigger_holds(p.self, tree));
}
BENCHMARK(BM_EvalTriggerWithoutCommand);

void BM_CommandTestIdle(benchmark::State& state) {
    Prepared p;
    for (auto _ : state) benchmark::DoNotOptimize(command_test(p.self, "x"));
}
BENCHMARK(BM_CommandTestIdle);

void BM_EvalArithmetic(benchmark::State& state) {
    Prepared p;
    p.self.var[3] = 4;
    ExprTree tree = parse_expression("(Var(3) * 2 + Time) % 7 = [1,5]");
    for (auto _ : state) benchmark::DoNotOptimize(exec_btree(p.self, tree));
}
BENCHMARK(BM_EvalArithmetic);

}  // namespace

BENCHMARK_MAIN();
