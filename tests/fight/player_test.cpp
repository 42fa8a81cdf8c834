// player_test.cpp: construction of the fighter record and its match and round
// resets, field by field.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/scene.h"
#include "character/character.h"
#include "fight/fight.h"
#include "fight/player.h"
#include "input/input.h"

namespace {

struct FieldCase {
    const char* field;
    std::function<double(const Player&)> read;
    double expected;
};

// Runs every case against one record with EXPECT_EQ, not ASSERT_EQ, so one wrong field does not
// hide the rest; each failure message names the side and the field, such as "P1 side: x_pos".
void expect_fields(const Player& player, const std::vector<FieldCase>& cases, const std::string& who) {
    for (const FieldCase& c : cases) EXPECT_EQ(c.read(player), c.expected) << who << ": " << c.field;
}

// The expression is pasted after "p.", so a form like "action == p.chardata->actions->next.get()"
// reads p.action and compares it with the record's own list; the lambda has no captures, so it
// fits std::function and converts ints, floats, enums, sizes and comparisons to one double.
#define FIELD(expr) [](const Player& p) -> double { return double(p.expr); }

// Builds a one-frame action whose frame lasts frame_time, with frame_count 1 and total_time equal
// to that frame; callers chain the results through next.
std::unique_ptr<Action> action(int number, int frame_time) {
    auto a = std::make_unique<Action>();
    a->number = number;
    AnimFrame frame;
    frame.time = frame_time;
    a->frames.push_back(frame);
    a->frame_count = 1;
    a->total_time = frame_time;
    return a;
}

std::unique_ptr<Statedef> statedef(int number) {
    auto s = std::make_unique<Statedef>();
    s->number = number;
    return s;
}

// A fighter with everything that a round or a match changes set to a stale value.
void make_stale(Player& p) {
    // Every history slot gets KeyA set, so a reset that clears only the slot at keybuf_pos would
    // still leave 1s behind.
    for (KeyState& k : p.keybuf) k.key[KeyA] = 1;
    p.keybuf_pos = 123;
    p.cell = 4;
    p.choice = 5;
    p.col = 2;
    p.row = 1;
    p.palette = 3;
    // Stale values differ from every expected reset value, so a field the reset never touches
    // fails its check instead of passing by chance.
    p.player_id = 99;
    p.TargetID = 33;
    std::fill(std::begin(p.special), std::end(p.special), uint8_t(1));
    p.no_push = 1;
    p.ai_window_start = 50;
    p.ai_window_end = 140;
    p.ai_life_at_start = 7;
    p.ai_enemy_life_at_start = 7;
    p.ai_power_at_start = 7;
    p.ai_enemy_power_at_start = 7;
    p.is_computer = 1;
    p.alive = 0;
    p.life = 3;
    p.power = 4;
    p.attack_mul = 2.0f;
    p.defence_mul = 2.0f;
    // Both edges and both player widths start at 1, so the resets must copy the character's ground
    // widths, 15 and 17, into all four.
    p.player_back = p.player_front = p.edge_back = p.edge_front = 1;
    p.x_pos = p.y_pos = p.x_speed = p.y_speed = 9.0f;
    p.facing = -1;
    p.type = TypeA;
    p.movetype = TypeH;
    p.physics = TypeA;
    p.sprpriority = 3;
    p.clsn_contact = p.hit_success = p.got_hit = 1;
    p.hitdef.attr_state = TypeS;
    p.hitdef.p1stateno = 200;
    p.Hitdefactive = 1;
    p.gethit.Damage = 40;
    p.MoveContact = p.MoveGuarded = p.MoveHit = p.MoveReversed = 6;
    p.Hittime = p.hitpause = p.liedown_time = p.recover_time = 8;
    p.AirJumpNo = 2;
    p.elemno = 3;
    p.actiontime = 40;
    p.duree_pos = 7;
    p.pos_time = 7;
    p.curlooptime = 77;
    p.stateno = 300;
    p.prevstateno = 301;
    p.statetime = 55;
    // Zero differs from the 2 that a reset derives from the three commands.
    p.last_command = 0;
    p.ctrl = 0;
    // Sets both a low and a high index of var, so clearing only part of the array shows up.
    p.var[0] = p.var[59] = 5;
    p.fvar[39] = 5.0f;
    p.sysvar[4] = 5;
    p.sysfvar[4] = 5.0f;
}

// One CharacterData is shared by both records through chardata; the stage gives the two sides
// different start positions, heights and facings so their placement can be told apart.
class PlayerTest : public testing::Test {
protected:
    CharacterData data;
    Player one;
    Player two;
    Stage stage;

    void SetUp() override {
        data.life = 1200;
        data.power = 2500;
        data.ground_back = 15;
        data.ground_front = 17;
        // The list head is action 5 and action 0 is its next node; the resets are expected to
        // select action 0, the second node, so they must search by number rather than take the
        // head.
        data.actions = action(5, 4);
        data.actions->next = action(0, 6);
        // States are 0, then -1, then a second -1; state_minus1 is expected to be the first -1
        // node, so the lookup stops at its first match.
        data.states = statedef(0);
        data.states->next = statedef(-1);
        data.states->next->next = statedef(-1);
        // Three commands give command_time a size of 3 and make 2, the index of "holdback", the
        // expected last_command.
        for (const char* name : {"a", "b", "holdback"}) {
            Command c;
            c.name = name;
            data.commands.push_back(std::move(c));
        }
        one.chardata = &data;
        two.chardata = &data;
        // P1 starts at y -2 and P2 at 0, so the test sees whether each side's y comes from its own
        // stage field.
        stage.p1startx = -70.0f;
        stage.p1starty = -2.0f;
        stage.p1facing = 1;
        stage.p2startx = 70.0f;
        stage.p2starty = 0.0f;
        stage.p2facing = -1;
    }
};

// Construction resets cell, choice, the AI window and ai_node to -1 and drops chardata and
// roster_entry, yet "enemy kept" expects enemy to stay non-null after construction.
TEST_F(PlayerTest, ConstructionEmptiesTheRecord) {
    make_stale(one);
    one.enemy = &two;
    player_construct(one);
    expect_fields(one, {
        {"keybuf_pos", FIELD(keybuf_pos), 0},
        {"cell", FIELD(cell), -1},
        {"choice", FIELD(choice), -1},
        {"col", FIELD(col), 0},
        {"row", FIELD(row), 0},
        {"palette", FIELD(palette), 0},
        {"roster_entry", FIELD(roster_entry != nullptr), 0},
        {"chardata", FIELD(chardata != nullptr), 0},
        {"ai_tree", FIELD(ai_tree.nodes.size()), 0},
        {"ai_window_start", FIELD(ai_window_start), -1},
        {"ai_window_end", FIELD(ai_window_end), -1},
        {"ai_life_at_start", FIELD(ai_life_at_start), 0},
        {"ai_enemy_life_at_start", FIELD(ai_enemy_life_at_start), 0},
        {"ai_power_at_start", FIELD(ai_power_at_start), 0},
        {"ai_enemy_power_at_start", FIELD(ai_enemy_power_at_start), 0},
        {"ai_node", FIELD(ai_node), -1},
        // HitDef slots without a default of their own are "not given".
        {"hitdef.attr_state", FIELD(hitdef.attr_state), UndefinedValue},
        {"hitdef.p1stateno", FIELD(hitdef.p1stateno), UndefinedValue},
        {"hitdef.p2stateno", FIELD(hitdef.p2stateno), UndefinedValue},
        {"hitdef.guard_pausetime", FIELD(hitdef.guard_pausetime[1]), UndefinedValue},
        {"hitdef.fall_xvelocity", FIELD(hitdef.fall_xvelocity), UndefinedFloat},
        {"hitdef.guard_velocity", FIELD(hitdef.guard_velocity[0]), UndefinedFloat},
        {"hitdef.mindist", FIELD(hitdef.mindist[0]), UndefinedValue},
        {"enemy kept", FIELD(enemy == nullptr), 0},
    }, "construct");
    // Checks every history slot, not only the one at keybuf_pos.
    for (const KeyState& k : one.keybuf) EXPECT_EQ(k.key[KeyA], 0);
}

TEST_F(PlayerTest, GlobalRecordsPointAtEachOther) {
    // The global records are linked before any fixture code runs, so no setup is needed here.
    EXPECT_EQ(P1.enemy, &P2);
    EXPECT_EQ(P2.enemy, &P1);
}

// After a match reset, life and power come from the character (1200 and 2500), the widths come
// from its ground values (15 and 17), facing is 1 despite the stale -1, and all variables and hit
// counters are zero.
TEST_F(PlayerTest, MatchResetStartsFromTheCharacter) {
    make_stale(one);
    player_reset_for_match(one);
    expect_fields(one, {
        {"special flags", [](const Player& p) -> double {
             // Sums every special flag, so any flag left at 1 makes the total non-zero.
             int set = 0;
             for (uint8_t f : p.special) set += f;
             return set;
         }, 0},
        {"no_push", FIELD(no_push), 0},
        {"player_id", FIELD(player_id), 0},
        {"TargetID", FIELD(TargetID), 0},
        {"actiontime", FIELD(actiontime), 1},
        {"AirJumpNo", FIELD(AirJumpNo), 0},
        {"is_computer", FIELD(is_computer), 0},
        {"alive", FIELD(alive), 1},
        {"anim_owner_actions is the own list", FIELD(anim_owner_actions == p.chardata->actions.get()), 1},
        {"action is own action 0", FIELD(action == p.chardata->actions->next.get()), 1},
        {"elemno", FIELD(elemno), 0},
        {"duree_pos", FIELD(duree_pos), 0},
        {"pos_time", FIELD(pos_time), 0},
        {"curlooptime", FIELD(curlooptime), 0},
        {"attack_mul", FIELD(attack_mul), 1.0},
        {"defence_mul", FIELD(defence_mul), 1.0},
        {"ctrl", FIELD(ctrl), 1},
        {"facing", FIELD(facing), 1},
        {"command_time size", FIELD(command_time.size()), 3},
        {"command_time[2]", FIELD(command_time[2]), 0},
        {"last_command", FIELD(last_command), 2},
        {"got_hit", FIELD(got_hit), 0},
        {"hit_success", FIELD(hit_success), 0},
        {"clsn_contact", FIELD(clsn_contact), 0},
        {"Hitdefactive", FIELD(Hitdefactive), 0},
        {"Hittime", FIELD(Hittime), 0},
        {"hitpause", FIELD(hitpause), 0},
        {"liedown_time", FIELD(liedown_time), 0},
        {"recover_time", FIELD(recover_time), 0},
        {"life", FIELD(life), 1200},
        {"power", FIELD(power), 2500},
        {"MoveContact", FIELD(MoveContact), 0},
        {"MoveGuarded", FIELD(MoveGuarded), 0},
        {"MoveHit", FIELD(MoveHit), 0},
        {"MoveReversed", FIELD(MoveReversed), 0},
        {"movetype", FIELD(movetype), TypeI},
        {"physics", FIELD(physics), TypeS},
        {"type", FIELD(type), TypeS},
        {"stateno", FIELD(stateno), 0},
        {"prevstateno", FIELD(prevstateno), 0},
        {"statetime", FIELD(statetime), 0},
        {"sprpriority", FIELD(sprpriority), 0},
        {"state_owner_states is the own list", FIELD(state_owner_states == p.chardata->states.get()), 1},
        {"state_minus1 is the first -1", FIELD(state_minus1 == p.chardata->states->next.get()), 1},
        {"player_back", FIELD(player_back), 15},
        {"player_front", FIELD(player_front), 17},
        {"x_pos", FIELD(x_pos), 0},
        {"y_pos", FIELD(y_pos), 0},
        {"x_speed", FIELD(x_speed), 0},
        {"y_speed", FIELD(y_speed), 0},
        {"var[0]", FIELD(var[0]), 0},
        {"var[59]", FIELD(var[59]), 0},
        {"fvar[39]", FIELD(fvar[39]), 0},
        {"sysvar[4]", FIELD(sysvar[4]), 0},
        {"sysfvar[4]", FIELD(sysfvar[4]), 0},
    }, "match reset");
}

TEST_F(PlayerTest, CharacterWithoutCommandStateRunsNone) {
    // Dropping both -1 states leaves only state 0, so state_minus1 must be null rather than
    // falling back to state 0.
    data.states->next.reset();
    player_reset_for_match(one);
    EXPECT_EQ(one.state_minus1, nullptr);
}

TEST_F(PlayerTest, RoundResetPlacesBothSidesAndKeepsWhatCarriesOver) {
    // Match resets run first so the records have a character and valid list pointers; make_stale
    // then dirties the fields before the round reset.
    player_reset_for_match(one);
    player_reset_for_match(two);
    make_stale(one);
    make_stale(two);
    one.anim_owner_actions = data.actions.get();
    two.anim_owner_actions = data.actions.get();
    // One call resets both sides: the first argument takes the stage's p1 fields and the first
    // keymap, the second takes the p2 fields, and each becomes the other's enemy.
    player_reset_for_round(one, two, &stage);

    // Values both sides must share: power becomes RoundStartPower instead of the character's 2500,
    // physics becomes TypeN where a match reset gives TypeS, and ctrl is 0.
    const std::vector<FieldCase> both = {
        {"life", FIELD(life), 1200},
        {"alive", FIELD(alive), 1},
        {"power", FIELD(power), RoundStartPower},
        {"player_back", FIELD(player_back), 15},
        {"player_front", FIELD(player_front), 17},
        {"edge_back", FIELD(edge_back), 15},
        {"edge_front", FIELD(edge_front), 17},
        {"x_speed", FIELD(x_speed), 0},
        {"y_speed", FIELD(y_speed), 0},
        {"type", FIELD(type), TypeS},
        {"movetype", FIELD(movetype), TypeI},
        {"physics", FIELD(physics), TypeN},
        {"action is action 0", FIELD(action == p.chardata->actions->next.get()), 1},
        {"elemno", FIELD(elemno), 0},
        {"duree_pos", FIELD(duree_pos), 5},
        {"actiontime", FIELD(actiontime), 1},
        {"curlooptime", FIELD(curlooptime), 0},
        {"last_command", FIELD(last_command), 2},
        {"ctrl", FIELD(ctrl), 0},
        {"stateno", FIELD(stateno), RoundStartState},
        {"statetime", FIELD(statetime), 0},
        {"keybuf_pos", FIELD(keybuf_pos), 0},
        {"keybuf cleared", FIELD(keybuf[KeyHistorySize - 1].key[KeyA]), 0},
        // Carried over from the previous round.
        {"var[59]", FIELD(var[59]), 5},
        {"fvar[39]", FIELD(fvar[39]), 5},
        {"sysvar[4]", FIELD(sysvar[4]), 5},
        {"special flag", FIELD(special[FlagNoWalk - FlagIntro]), 1},
        {"hitdef.p1stateno", FIELD(hitdef.p1stateno), 200},
        {"Hitdefactive", FIELD(Hitdefactive), 1},
        {"gethit.Damage", FIELD(gethit.Damage), 40},
        {"MoveHit", FIELD(MoveHit), 6},
        {"prevstateno", FIELD(prevstateno), 301},
    };
    expect_fields(one, both, "P1 side");
    expect_fields(two, both, "P2 side");
    // Only placement, identity and input differ between the sides: P1 gets (-70, -2) facing 1 and
    // p1_keymap.
    expect_fields(one, {
        {"enemy", [this](const Player& p) -> double { return p.enemy == &two; }, 1},
        {"player_id", FIELD(player_id), P1PlayerId},
        {"x_pos", FIELD(x_pos), -70},
        {"y_pos", FIELD(y_pos), -2},
        {"facing", FIELD(facing), 1},
        {"keymap", FIELD(keymap == &p1_keymap), 1},
    }, "P1 side");
    // P2 gets (70, 0) facing -1 and p2_keymap.
    expect_fields(two, {
        {"enemy", [this](const Player& p) -> double { return p.enemy == &one; }, 1},
        {"player_id", FIELD(player_id), P2PlayerId},
        {"x_pos", FIELD(x_pos), 70},
        {"y_pos", FIELD(y_pos), 0},
        {"facing", FIELD(facing), -1},
        {"keymap", FIELD(keymap == &p2_keymap), 1},
    }, "P2 side");
}

TEST_F(PlayerTest, OnlyAStartFacingOfOneFacesRight) {
    // Pairs of stage start facing and expected facing: only 1 gives 1, while 0, -1 and 2 all give
    // -1, so the reset does not copy the value and does not test only its sign.
    for (const auto& [stage_facing, expected] : std::vector<std::pair<int, int>>{{1, 1}, {0, -1}, {-1, -1}, {2, -1}}) {
        stage.p1facing = stage_facing;
        stage.p2facing = stage_facing;
        player_reset_for_round(one, two, &stage);
        EXPECT_EQ(one.facing, expected) << stage_facing;
        EXPECT_EQ(two.facing, expected) << stage_facing;
    }
}

TEST_F(PlayerTest, RoundStartPowerIsClampedByTheFirstTick) {
    // Before the tick, power equals RoundStartPower whatever the maximum. After one tick, a
    // maximum of 1000 gives 1000 and a maximum of 5000 gives 3000, so the clamp happens in
    // player_tick and not in the reset.
    for (const auto& [maximum, expected] : std::vector<std::pair<int, int>>{{1000, 1000}, {5000, 3000}}) {
        data.power = maximum;
        // The match resets re-read the changed maximum before each round reset.
        player_reset_for_match(one);
        player_reset_for_match(two);
        player_reset_for_round(one, two, &stage);
        EXPECT_EQ(one.power, RoundStartPower) << maximum;
        player_tick(one);
        EXPECT_EQ(one.power, expected) << maximum;
    }
}

#undef FIELD

}  // namespace
