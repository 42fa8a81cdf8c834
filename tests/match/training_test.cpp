// The training mode's figures: the input history's runs, the combo and frame advantage read off
// the fighters tick by tick, and the keys each dummy behaviour gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/player.h"
#include "match/training.h"

namespace {

KeyState keys_of(std::initializer_list<int> bytes) {
    KeyState k;
    for (int b : bytes) k.key[b] = 1;
    return k;
}

// ---------------------------------------------------------------------------
// Input history

TEST(TrainingHistory, RunsOfTheSameKeysAreOneRowNewestFirst) {
    InputHistory h;
    const KeyState down_forward = keys_of({KeyDown, KeyRight});
    const KeyState punch = keys_of({KeyRight, KeyX});
    for (int i = 0; i < 5; ++i) input_history_push(h, KeyState{});
    for (int i = 0; i < 3; ++i) input_history_push(h, down_forward);
    input_history_push(h, punch);
    ASSERT_EQ(h.count, 3);
    EXPECT_EQ(h.rows[0], (InputEntry{1, 0, 1u << 3, 1}));  // right + x
    EXPECT_EQ(h.rows[1], (InputEntry{1, 1, 0, 3}));
    EXPECT_EQ(h.rows[2], (InputEntry{0, 0, 0, 5}));
    EXPECT_EQ(input_entry_text(h.rows[0]), "x 1");
    EXPECT_EQ(input_entry_text(h.rows[2]), "5");
}

TEST(TrainingHistory, KeepsTheNewestRowsAndCapsTheCount) {
    InputHistory h;
    for (int i = 0; i < InputHistoryRows + 3; ++i) input_history_push(h, i % 2 ? keys_of({KeyUp}) : KeyState{});
    EXPECT_EQ(h.count, InputHistoryRows);
    // The last push (i = 14) held nothing; the rows alternate back from it.
    EXPECT_EQ(h.rows[0].dy, 0);
    EXPECT_EQ(h.rows[1].dy, -1);
    EXPECT_EQ(h.rows[InputHistoryRows - 1].dy, -1);  // i = 3: pushes 0 to 2 have gone
    InputHistory held;
    for (int i = 0; i < MaxHeldCount + 50; ++i) input_history_push(held, keys_of({KeyA, KeyB, KeyS}));
    EXPECT_EQ(held.count, 1);
    EXPECT_EQ(input_entry_text(held.rows[0]), "abs 999");
}

TEST(TrainingHistory, OppositeDirectionsCancel) {
    const InputEntry e = input_entry_of(keys_of({KeyLeft, KeyRight, KeyUp}));
    EXPECT_EQ(e.dx, 0);
    EXPECT_EQ(e.dy, -1);
}

// ---------------------------------------------------------------------------
// Hit figures: one row per fight tick, what the two sides' records show after it.

struct Tick {
    uint8_t attacker_ctrl;
    uint8_t got_hit;
    uint8_t guarded;
    int damage;
    uint8_t defender_ctrl;
    int defender_state;
};

HitFigures run_ticks(const std::vector<Tick>& ticks) {
    Player attacker, defender;
    HitFigures f;
    int32_t now = 100;
    for (const Tick& t : ticks) {
        attacker.ctrl = t.attacker_ctrl;
        defender.got_hit = t.got_hit;
        defender.gethit = GetHitVars{};
        defender.gethit.Guarded = t.guarded;
        defender.gethit.Damage = t.got_hit ? t.damage : 0;
        defender.ctrl = t.defender_ctrl;
        defender.stateno = t.defender_state;
        hit_figures_observe(f, attacker, defender, now++);
    }
    return f;
}

TEST(TrainingFigures, ComboCountsCleanHitsUntilTheDefenderIsFree) {
    // Two hits while the defender is stunned, it recovers, then one more: a new combo of 1.
    const HitFigures f = run_ticks({
        {0, 1, 0, 30, 0, 5000},
        {0, 0, 0, 0, 0, 5000},
        {0, 1, 0, 45, 0, 5000},
        {1, 0, 0, 0, 0, 5000},
        {1, 0, 0, 0, 1, 0},
    });
    EXPECT_EQ(f.combo_hits, 2);
    EXPECT_EQ(f.combo_damage, 75);
    EXPECT_EQ(f.last_damage, 45);
    EXPECT_EQ(f.combo_live, 0);
    // The exchange from the second hit: attacker free at its tick + 1, defender at + 2.
    EXPECT_EQ(f.have_hit, 1);
    EXPECT_EQ(f.advantage_hit, 1);
    EXPECT_EQ(f.have_guard, 0);

    std::vector<Tick> again = {{0, 1, 0, 30, 0, 5000}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 20, 0, 5000}};
    const HitFigures g = run_ticks(again);
    EXPECT_EQ(g.combo_hits, 1);
    EXPECT_EQ(g.combo_damage, 20);
    EXPECT_EQ(g.advantage_hit, 0);  // both free on the same tick after the first hit
}

TEST(TrainingFigures, GuardEndsTheComboAndCountsTheGuardPoseAsFree) {
    const HitFigures f = run_ticks({
        {0, 1, 0, 30, 0, 5000},
        {0, 1, 1, 4, 0, 150},   // guarded: chip damage, no combo hit
        {0, 0, 0, 0, 0, 150},
        {0, 0, 0, 0, 0, 130},   // guard pose: the defender's stun is over, ctrl stays 0
        {0, 0, 0, 0, 0, 130},
        {0, 0, 0, 0, 0, 130},
        {1, 0, 0, 0, 0, 130},   // the attacker recovers 3 ticks later
    });
    EXPECT_EQ(f.combo_hits, 1);
    EXPECT_EQ(f.combo_damage, 30);
    EXPECT_EQ(f.last_damage, 4);
    EXPECT_EQ(f.last_guarded, 1);
    EXPECT_EQ(f.have_guard, 1);
    EXPECT_EQ(f.advantage_guard, -3);
    EXPECT_EQ(f.have_hit, 0);  // the hit's exchange was cut short by the guarded one
}

TEST(TrainingFigures, AdvantageWaitsForBothSides) {
    const HitFigures f = run_ticks({{0, 1, 0, 10, 0, 5000}, {1, 0, 0, 0, 0, 5000}, {1, 0, 0, 0, 0, 5000}});
    EXPECT_EQ(f.have_hit, 0);
    EXPECT_EQ(f.exchange, 1);
    EXPECT_EQ(f.attacker_free, 101);
}

// ---------------------------------------------------------------------------
// Dummy behaviours

struct DummyCase {
    const char* name;
    int mode;
    int8_t dummy_facing;
    int enemy_movetype;
    int enemy_guardflag;
    std::vector<int> held;
};

void PrintTo(const DummyCase& c, std::ostream* os) { *os << c.name; }

class DummyKeys : public testing::TestWithParam<DummyCase> {};

TEST_P(DummyKeys, GivesTheBehavioursKeys) {
    const DummyCase& c = GetParam();
    Player dummy, enemy;
    dummy.facing = c.dummy_facing;
    enemy.movetype = c.enemy_movetype;
    enemy.hitdef.guardflag = c.enemy_guardflag;
    DummyMemory memory;
    memory.was_hit = 1;
    std::vector<KeyState> none;
    KeyState want;
    for (int b : c.held) want.key[b] = 1;
    EXPECT_EQ(dummy_keys(c.mode, dummy, enemy, memory, none), want);
}

// guardflag 1 standing, 2 crouching: "H" = 1, "L" = 2, "M" = 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, DummyKeys,
    testing::Values(DummyCase{"stand", DummyStand, -1, TypeA, 3, {}},
                    DummyCase{"crouch", DummyCrouch, -1, TypeI, 0, {KeyDown}},
                    DummyCase{"jump", DummyJump, 1, TypeI, 0, {KeyUp}},
                    DummyCase{"guard_idle_enemy", DummyGuardAll, -1, TypeI, 3, {}},
                    DummyCase{"guard_mid_facing_left", DummyGuardAll, -1, TypeA, 3, {KeyRight}},
                    DummyCase{"guard_mid_facing_right", DummyGuardAll, 1, TypeA, 3, {KeyLeft}},
                    DummyCase{"guard_low", DummyGuardAll, -1, TypeA, 2, {KeyRight, KeyDown}},
                    DummyCase{"guard_high", DummyGuardAll, -1, TypeA, 1, {KeyRight}},
                    DummyCase{"guard_after_hit", DummyGuardAfterFirst, -1, TypeA, 2, {KeyRight, KeyDown}},
                    DummyCase{"computer", DummyComputer, -1, TypeA, 3, {}}),
    [](const testing::TestParamInfo<DummyCase>& info) { return std::string(info.param.name); });

TEST(DummyMemoryTest, GuardAfterFirstHitWaitsForTheHitAndDropsWhenCalm) {
    Player dummy, enemy;
    dummy.facing = 1;
    enemy.movetype = TypeA;
    enemy.hitdef.guardflag = 3;
    DummyMemory memory;
    const std::vector<KeyState> none;
    EXPECT_EQ(dummy_keys(DummyGuardAfterFirst, dummy, enemy, memory, none), KeyState{});
    dummy.got_hit = 1;
    dummy.movetype = TypeH;
    dummy_observe(memory, dummy);
    EXPECT_EQ(dummy_keys(DummyGuardAfterFirst, dummy, enemy, memory, none), keys_of({KeyLeft}));
    dummy.got_hit = 0;
    dummy.movetype = TypeI;
    dummy.ctrl = 1;
    for (int i = 0; i < DummyCalmTicks - 1; ++i) dummy_observe(memory, dummy);
    EXPECT_EQ(memory.was_hit, 1);
    dummy_observe(memory, dummy);
    EXPECT_EQ(memory.was_hit, 0);
    EXPECT_EQ(dummy_keys(DummyGuardAfterFirst, dummy, enemy, memory, none), KeyState{});
}

TEST(DummyMemoryTest, PlaybackLoopsAndTurnsWithTheDummy) {
    // Recorded facing right: forward, then forward + x.
    const std::vector<KeyState> rec = {keys_of({KeyRight}), keys_of({KeyRight, KeyX})};
    Player dummy, enemy;
    DummyMemory memory;
    dummy.facing = 1;
    EXPECT_EQ(dummy_keys(DummyPlayback, dummy, enemy, memory, rec), rec[0]);
    dummy.facing = -1;  // the same moves face the other way now
    EXPECT_EQ(dummy_keys(DummyPlayback, dummy, enemy, memory, rec), keys_of({KeyLeft, KeyX}));
    EXPECT_EQ(dummy_keys(DummyPlayback, dummy, enemy, memory, rec), keys_of({KeyLeft}));
    EXPECT_EQ(dummy_keys(DummyPlayback, dummy, enemy, memory, {}), KeyState{});
}

}  // namespace
