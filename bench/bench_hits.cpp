// bench_hits: the work between two fighters' ticks: the collision test over frames with several
// attack and body boxes, the hit check of a trade, and the push.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "fight/fight.h"

namespace {

// A one-frame action with `attack` Clsn1 boxes and `body` Clsn2 boxes, stacked upwards; only
// the highest attack box reaches 60 units in front.
std::unique_ptr<Action> boxed_action(int number, int attack, int body) {
    auto action = std::make_unique<Action>();
    action->number = number;
    action->frame_count = 1;
    AnimFrame frame;
    frame.time = -1;
    for (int i = 0; i < attack; ++i)
        frame.clsn1.push_back({10, -20 * (i + 1), i + 1 == attack ? 60 : 25, -20 * i - 5});
    for (int i = 0; i < body; ++i) frame.clsn2.push_back({-12, -15 * (i + 1), 12, -15 * i});
    frame.clsn1_count = attack;
    frame.clsn2_count = body;
    action->frames.push_back(std::move(frame));
    return action;
}

struct Pair {
    std::unique_ptr<Action> action = boxed_action(200, 4, 6);
    Player p1;
    Player p2;

    Pair() {
        for (Player* p : {&p1, &p2}) {
            p->action = action.get();
            p->elemno = 0;
            p->player_front = 16;
            p->player_back = 15;
            p->hitdef.hitflag = 15;
            p->movetype = TypeA;
        }
        p1.enemy = &p2;
        p2.enemy = &p1;
        p1.player_id = P1PlayerId;
        p2.player_id = P2PlayerId;
        p2.x_pos = 50;
        p2.facing = -1;
    }
};

void BM_ClsnTest(benchmark::State& state) {
    Pair pair;
    for (auto _ : state) {
        pair.p1.clsn_contact = pair.p2.clsn_contact = 0;
        clsn_test(pair.p1, pair.p2);
        benchmark::DoNotOptimize(pair.p1.clsn_contact);
    }
}
BENCHMARK(BM_ClsnTest);

void BM_CheckHitsTrade(benchmark::State& state) {
    Pair pair;
    for (auto _ : state) {
        pair.p1.Hitdefactive = pair.p2.Hitdefactive = 1;
        pair.p1.clsn_contact = pair.p2.clsn_contact = 1;
        check_hits(pair.p1, pair.p2);
        benchmark::DoNotOptimize(pair.p1.got_hit);
    }
}
BENCHMARK(BM_CheckHitsTrade);

void BM_PushPlayers(benchmark::State& state) {
    Pair pair;
    for (auto _ : state) {
        pair.p1.x_pos = 0;
        pair.p2.x_pos = 20;
        push_players(pair.p1, pair.p2);
        benchmark::DoNotOptimize(pair.p2.x_pos);
    }
}
BENCHMARK(BM_PushPlayers);

}  // namespace

BENCHMARK_MAIN();
