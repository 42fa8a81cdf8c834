// controllers_test.cpp: what each controller does to the fighter that runs it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "match/scene.h"
#include "rig.h"

namespace {

using rig::Rig;

// Three Statedefs for the Rig: 0 standing with ctrl and physics S, 200 crouching with ctrl, and
// 300 aerial with no anim or ctrl. The cases expect the player to be in state 0 unless a
// controller changes it.
const char* const States =
    "[Statedef 0]\ntype = S\nphysics = S\nanim = 0\nctrl = 1\n"
    "[Statedef 200]\ntype = C\nanim = 0\nctrl = 1\n"
    "[Statedef 300]\ntype = A\n";

// One controller run. `setup` prepares a fresh player, the controller text is executed once, then
// `check` inspects the player.
struct Case {
    const char* name;
    std::function<void(Player&)> setup;  // may be empty
    const char* controller;
    std::function<void(const Player&)> check;
};

// Each case builds its own Rig, so per-player state never carries over. Globals such as camera are
// the cases' own business. SCOPED_TRACE comes after the run, so only failures inside `check` carry
// the case name.
void run_cases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        Rig r(States);
        if (c.setup) c.setup(r.p);
        r.run(c.controller);
        SCOPED_TRACE(c.name);
        c.check(r.p);
    }
}

TEST(Controllers, VariablesActAsWritten) {
    const Case cases[] = {
        {"VarSet v", nullptr, "type = VarSet\nv = 3\nvalue = 7", [](const Player& p) { EXPECT_EQ(p.var[3], 7); }},
        {"VarSet v wins over var form", nullptr, "type = VarSet\nvar(4) = 9\nv = 3\nvalue = 7",
         [](const Player& p) {
             // When both forms are given, v and value decide: var 3 gets 7 and "var(4) = 9" writes
             // nothing.
             EXPECT_EQ(p.var[3], 7);
             EXPECT_EQ(p.var[4], 0);
         }},
        {"VarSet var form", nullptr, "type = VarSet\nvar(59) = 5", [](const Player& p) { EXPECT_EQ(p.var[59], 5); }},
        {"VarSet index 60 writes nothing", [](Player& p) { p.var[59] = 1; }, "type = VarSet\nvar(60) = 5",
         [](const Player& p) {
             // Index 60 is past var 59, the last one written above. Nothing changes: var 59 keeps
             // 1 and nothing spills into fvar 0. The negative index in the next case writes no var
             // either.
             EXPECT_EQ(p.var[59], 1);
             EXPECT_EQ(p.fvar[0], 0.0f);
         }},
        {"VarSet negative index", nullptr, "type = VarSet\nv = -1\nvalue = 5", [](const Player& p) { EXPECT_EQ(p.var[0], 0); }},
        {"VarSet fv", nullptr, "type = VarSet\nfv = 39\nvalue = 2.5", [](const Player& p) { EXPECT_FLOAT_EQ(p.fvar[39], 2.5f); }},
        {"VarSet fvar form", nullptr, "type = VarSet\nfvar(40) = 2.5", [](const Player& p) {
             // fv = 39 works but fvar(40) writes nothing, so every fvar stays 0.
             for (float f : p.fvar) EXPECT_EQ(f, 0.0f);
         }},
        {"VarSet sysvar 4", nullptr, "type = VarSet\nsysvar(4) = 8", [](const Player& p) { EXPECT_EQ(p.sysvar[4], 8); }},
        {"VarSet sysvar 5", nullptr, "type = VarSet\nsysvar(5) = 8", [](const Player& p) {
             // sysvar(4) is written but sysvar(5) is not, so no sysvar changes here.
             for (int v : p.sysvar) EXPECT_EQ(v, 0);
         }},
        {"VarSet sysfvar", nullptr, "type = VarSet\nsysfvar(0) = -1.25", [](const Player& p) { EXPECT_FLOAT_EQ(p.sysfvar[0], -1.25f); }},
        {"VarSet without value", [](Player& p) { p.var[3] = 4; }, "type = VarSet\nv = 3",
         [](const Player& p) { EXPECT_EQ(p.var[3], 4); }},
        {"VarAdd", [](Player& p) { p.var[2] = 10; }, "type = VarAdd\nv = 2\nvalue = -3", [](const Player& p) { EXPECT_EQ(p.var[2], 7); }},
        {"VarAdd fvar", [](Player& p) { p.fvar[1] = 1.0f; }, "type = VarAdd\nfvar(1) = 0.5", [](const Player& p) { EXPECT_FLOAT_EQ(p.fvar[1], 1.5f); }},
        {"VarRangeSet all", [](Player& p) { for (int& v : p.var) v = 3; }, "type = VarRangeSet\nvalue = 0",
         [](const Player& p) { for (int v : p.var) EXPECT_EQ(v, 0); }},
        {"VarRangeSet part", nullptr, "type = VarRangeSet\nvalue = 2\nfirst = 5\nlast = 6",
         [](const Player& p) {
             // With first 5 and last 6, both ends are set and nothing outside them. The case
             // before, with no first or last, covered every var.
             EXPECT_EQ(p.var[4], 0);
             EXPECT_EQ(p.var[5], 2);
             EXPECT_EQ(p.var[6], 2);
             EXPECT_EQ(p.var[7], 0);
         }},
        {"VarRangeSet fvalue clamps to the array", nullptr, "type = VarRangeSet\nfvalue = 1.5\nfirst = -3\nlast = 500",
         [](const Player& p) {
             // first -3 and last 500 are clamped to the fvar array, filling all of it. fvalue
             // touches only fvar, so every var stays 0.
             for (float f : p.fvar) EXPECT_FLOAT_EQ(f, 1.5f);
             for (int v : p.var) EXPECT_EQ(v, 0);
         }},
        {"VarRangeSet first after last", nullptr, "type = VarRangeSet\nvalue = 2\nfirst = 9\nlast = 3",
         [](const Player& p) { for (int v : p.var) EXPECT_EQ(v, 0); }},
    };
    // A first after last sets nothing (the case just above).
    run_cases(cases, std::size(cases));
}

TEST(Controllers, LifePowerAndPosition) {
    // LifeAdd with absolute 0 divides by defence_mul: -50 / 2 = -25, so 100 becomes 75. Without
    // absolute the full -50 applies. With kill 0, life 10 stops at 1 instead of -40, while the
    // default lets it reach -40. A LifeSet whose value cannot be read leaves life at 5.
    const Case cases[] = {
        {"LifeAdd absolute 0 divides", [](Player& p) { p.life = 100; p.defence_mul = 2.0f; },
         "type = LifeAdd\nvalue = -50\nabsolute = 0", [](const Player& p) { EXPECT_EQ(p.life, 75); }},
        {"LifeAdd without absolute", [](Player& p) { p.life = 100; p.defence_mul = 2.0f; },
         "type = LifeAdd\nvalue = -50", [](const Player& p) { EXPECT_EQ(p.life, 50); }},
        {"LifeAdd kill 0 keeps 1", [](Player& p) { p.life = 10; }, "type = LifeAdd\nvalue = -50\nkill = 0",
         [](const Player& p) { EXPECT_EQ(p.life, 1); }},
        {"LifeAdd kills", [](Player& p) { p.life = 10; }, "type = LifeAdd\nvalue = -50",
         [](const Player& p) { EXPECT_EQ(p.life, -40); }},
        {"LifeAdd with defence 0", [](Player& p) { p.life = 10; p.defence_mul = 0.0f; },
         "type = LifeAdd\nvalue = -5\nabsolute = 0", [](const Player& p) { EXPECT_EQ(p.life, 10 - 2147483647 - 1); }},
        {"LifeSet", nullptr, "type = LifeSet\nvalue = 33", [](const Player& p) { EXPECT_EQ(p.life, 33); }},
        {"LifeSet without value", [](Player& p) { p.life = 5; }, "type = LifeSet\nvalue = Var(70)",
         [](const Player& p) { EXPECT_EQ(p.life, 5); }},
        {"PowerAdd", [](Player& p) { p.power = 100; }, "type = PowerAdd\nvalue = 250", [](const Player& p) { EXPECT_EQ(p.power, 350); }},
        {"PowerSet", nullptr, "type = PowerSet\nvalue = 99999", [](const Player& p) { EXPECT_EQ(p.power, 99999); }},
        {"PosAdd follows facing", [](Player& p) { p.x_pos = 10; p.facing = -1; }, "type = PosAdd\nx = 4\ny = -2",
         [](const Player& p) {
             // x follows facing: facing -1 turns +4 into -4, so 10 becomes 6. y is not mirrored.
             EXPECT_FLOAT_EQ(p.x_pos, 6.0f);
             EXPECT_FLOAT_EQ(p.y_pos, -2.0f);
         }},
        {"PosSet from the camera", [](Player& p) { camera.x = 30; }, "type = PosSet\nx = 5\ny = 0",
         [](const Player& p) {
             // PosSet's x counts from camera.x: 30 + 5 = 35.
             EXPECT_FLOAT_EQ(p.x_pos, 35.0f);
             EXPECT_FLOAT_EQ(p.y_pos, 0.0f);
             // camera is global and the Rig does not reset it, so the check puts it back for the
             // cases after.
             camera.x = 0;
         }},
        {"PosSet y only", [](Player& p) { p.x_pos = 12; p.y_pos = -30; }, "type = PosSet\ny = 0",
         [](const Player& p) {
             // Only the given axis is set: y goes to 0 while x stays 12.
             EXPECT_FLOAT_EQ(p.x_pos, 12.0f);
             EXPECT_FLOAT_EQ(p.y_pos, 0.0f);
         }},
        {"SprPriority", nullptr, "type = SprPriority\nvalue = -3", [](const Player& p) { EXPECT_EQ(p.sprpriority, -3); }},
        {"CtrlSet", [](Player& p) { p.ctrl = 1; }, "type = CtrlSet\nvalue = 0", [](const Player& p) { EXPECT_EQ(p.ctrl, 0); }},
        {"CtrlSet non-zero", [](Player& p) { p.ctrl = 0; }, "type = CtrlSet\nvalue = 5", [](const Player& p) { EXPECT_EQ(p.ctrl, 1); }},
        {"AttackMulSet", nullptr, "type = AttackMulSet\nvalue = 1.5", [](const Player& p) { EXPECT_FLOAT_EQ(p.attack_mul, 1.5f); }},
        {"DefenseMulSet", nullptr, "type = DefenseMulSet\nvalue = .5", [](const Player& p) { EXPECT_FLOAT_EQ(p.defence_mul, 0.5f); }},
    };
    run_cases(cases, std::size(cases));
}

TEST(Controllers, VelocitiesAndWidths) {
    const Case cases[] = {
        {"VelSet", [](Player& p) { p.x_speed = 9; p.y_speed = 9; }, "type = VelSet\nx = 2.5",
         [](const Player& p) {
             // VelSet without a y key leaves y_speed as it was.
             EXPECT_FLOAT_EQ(p.x_speed, 2.5f);
             EXPECT_FLOAT_EQ(p.y_speed, 9.0f);
         }},
        {"VelAdd", [](Player& p) { p.x_speed = 1; p.y_speed = 1; }, "type = VelAdd\nx = 2\ny = -0.5",
         [](const Player& p) {
             // VelAdd adds on each axis: 1 + 2 = 3 and 1 - 0.5 = 0.5.
             EXPECT_FLOAT_EQ(p.x_speed, 3.0f);
             EXPECT_FLOAT_EQ(p.y_speed, 0.5f);
         }},
        {"VelMul", [](Player& p) { p.x_speed = 4; p.y_speed = 2; }, "type = VelMul\nx = 0.5\ny = -1",
         [](const Player& p) {
             // VelMul multiplies on each axis: 4 × 0.5 = 2 and 2 × -1 = -2.
             EXPECT_FLOAT_EQ(p.x_speed, 2.0f);
             EXPECT_FLOAT_EQ(p.y_speed, -2.0f);
         }},
        {"Gravity", [](Player& p) { p.y_speed = -4; }, "type = Gravity", [](const Player& p) { EXPECT_FLOAT_EQ(p.y_speed, -3.5f); }},
        {"Turn keeps speed", [](Player& p) { p.facing = 1; p.x_speed = 2; }, "type = Turn",
         [](const Player& p) {
             // Gravity moved y_speed from -4 to -3.5 in the case above. Turn flips facing and
             // leaves x_speed unchanged.
             EXPECT_EQ(p.facing, -1);
             EXPECT_FLOAT_EQ(p.x_speed, 2.0f);
         }},
        {"Width player", [](Player& p) { p.player_front = 16; p.player_back = 15; p.edge_front = 16; },
         "type = Width\nplayer = 10, 5", [](const Player& p) {
             // "player = 10, 5" adds to the player widths: 16 + 10 = 26 and 15 + 5 = 20. The edge
             // widths are untouched.
             EXPECT_EQ(p.player_front, 26);
             EXPECT_EQ(p.player_back, 20);
             EXPECT_EQ(p.edge_front, 16);
         }},
        {"Width edge and value", [](Player& p) { p.player_front = p.player_back = p.edge_front = p.edge_back = 0; },
         "type = Width\nedge = 1, 2\nvalue = 10, 20", [](const Player& p) {
             // value adds to both width pairs, and edge adds again to the edge pair. Edge front is
             // 0 + 10 + 1 = 11 and edge back 0 + 20 + 2 = 22. The player pair gets only 10 and 20.
             EXPECT_EQ(p.edge_front, 11);
             EXPECT_EQ(p.edge_back, 22);
             EXPECT_EQ(p.player_front, 10);
             EXPECT_EQ(p.player_back, 20);
         }},
        {"StateTypeSet", nullptr, "type = StateTypeSet\nstatetype = A\nmovetype = H\nphysics = N",
         [](const Player& p) {
             EXPECT_EQ(p.type, TypeA);
             EXPECT_EQ(p.movetype, TypeH);
             EXPECT_EQ(p.physics, TypeN);
         }},
        {"StateTypeSet refuses other letters", nullptr, "type = StateTypeSet\nstatetype = I\nmovetype = S\nphysics = L",
         [](const Player& p) {
             EXPECT_EQ(p.type, TypeS);
             EXPECT_EQ(p.movetype, TypeI);
             EXPECT_EQ(p.physics, TypeS);
         }},
        {"AssertSpecial", nullptr, "type = AssertSpecial\nflag = NoWalk\nflag2 = Intro\nflag3 = 42",
         [](const Player& p) {
             // The numeric flag3 names no flag and sets nothing, so NoAutoTurn stays clear.
             EXPECT_TRUE(special_flag(p, FlagNoWalk));
             EXPECT_TRUE(special_flag(p, FlagIntro));
             EXPECT_FALSE(special_flag(p, FlagNoAutoTurn));
         }},
        {"HitFallSet", nullptr, "type = HitFallSet\nvalue = 1\nxvel = -2\nyvel = -6",
         [](const Player& p) {
             // With value 1, Fall is set and xvel and yvel go to XVel and YVel. The fall
             // velocities are untouched. Value 2 in the next case leaves Fall as it was.
             EXPECT_EQ(p.gethit.Fall, 1);
             EXPECT_FLOAT_EQ(p.gethit.XVel, -2.0f);
             EXPECT_FLOAT_EQ(p.gethit.YVel, -6.0f);
             EXPECT_FLOAT_EQ(p.gethit.Fall_XVel, 0.0f);
         }},
        {"HitFallSet other value", [](Player& p) { p.gethit.Fall = 1; }, "type = HitFallSet\nvalue = 2",
         [](const Player& p) { EXPECT_EQ(p.gethit.Fall, 1); }},
        {"HitVelSet", [](Player& p) { p.gethit.XVel = -3; p.gethit.YVel = -1; p.y_speed = 5; },
         "type = HitVelSet\nx = 1\ny = 0", [](const Player& p) {
             // HitVelSet with x = 1 copies gethit.XVel (-3) into x_speed. y = 0 leaves y_speed at
             // 5.
             EXPECT_FLOAT_EQ(p.x_speed, -3.0f);
             EXPECT_FLOAT_EQ(p.y_speed, 5.0f);
         }},
        {"HitFallVel", [](Player& p) { p.gethit.Fall_XVel = -1.5f; p.gethit.Fall_YVel = -4.5f; },
         "type = HitFallVel", [](const Player& p) {
             // HitFallVel copies both fall velocities into the speeds.
             EXPECT_FLOAT_EQ(p.x_speed, -1.5f);
             EXPECT_FLOAT_EQ(p.y_speed, -4.5f);
         }},
        {"HitFallDamage", [](Player& p) { p.life = 100; p.enemy->hitdef.fall_damage = 30; }, "type = HitFallDamage",
         [](const Player& p) { EXPECT_EQ(p.life, 70); }},
    };
    // HitFallDamage reads fall_damage from the enemy's hitdef, which is why its setup writes
    // through p.enemy: 100 - 30 = 70.
    run_cases(cases, std::size(cases));
}

TEST(Controllers, ArithmeticOnContentValuesSaturates) {
    const Case cases[] = {
        {"Width up", nullptr,
         "type = Width\nvalue = 2147483647, 2147483647\nplayer = 2147483647, 2147483647\n"
         "edge = 2147483647, 2147483647",
         [](const Player& p) {
             // Adding value, then player, and for the edges also edge, would overflow more than
             // once. Each sum stops at INT_MAX.
             for (int width : {p.player_front, p.player_back, p.edge_front, p.edge_back}) EXPECT_EQ(width, INT_MAX);
         }},
        {"Width down", [](Player& p) { p.player_front = p.player_back = p.edge_front = p.edge_back = 16; },
         "type = Width\nvalue = -2147483648, -2147483648\nplayer = -2147483648, -2147483648",
         [](const Player& p) {
             // The player widths stop at INT_MIN. The edges get only value, since there is no edge
             // key, so edge front is 16 + INT_MIN with no overflow.
             EXPECT_EQ(p.player_front, INT_MIN);
             EXPECT_EQ(p.player_back, INT_MIN);
             EXPECT_EQ(p.edge_front, INT_MIN + 16);
         }},
        {"VarAdd up", [](Player& p) { p.var[2] = INT_MAX; }, "type = VarAdd\nv = 2\nvalue = 1",
         [](const Player& p) { EXPECT_EQ(p.var[2], INT_MAX); }},
        {"VarAdd down", [](Player& p) { p.sysvar[1] = -1; }, "type = VarAdd\nsysvar(1) = -2147483648",
         [](const Player& p) { EXPECT_EQ(p.sysvar[1], INT_MIN); }},
        {"LifeAdd", [](Player& p) { p.life = 1000; }, "type = LifeAdd\nvalue = 2147483647",
         [](const Player& p) { EXPECT_EQ(p.life, INT_MAX); }},
        {"PowerAdd", [](Player& p) { p.power = -5; }, "type = PowerAdd\nvalue = -2147483648",
         [](const Player& p) { EXPECT_EQ(p.power, INT_MIN); }},
        {"Explod facing turned by its owner", [](Player& p) { p.facing = -1; },
         "type = Explod\nanim = 0\nfacing = -2147483648\nbindtime = 0",
         [](const Player& p) {
             // With bindtime 0 the explod's facing is taken relative to its owner's. INT_MIN times
             // facing -1 would overflow, so it stops at INT_MAX.
             ASSERT_FALSE(p.explods.empty());
             EXPECT_EQ(p.explods.front().facing, INT_MAX);
         }},
    };
    run_cases(cases, std::size(cases));
}

TEST(Controllers, StatesAndActions) {
    const Case cases[] = {
        {"ChangeState ctrl overrides the header", nullptr, "type = ChangeState\nvalue = 200\nctrl = 0",
         [](const Player& p) {
             // The state type C comes from Statedef 200's header. The ctrl key 0 overrides the
             // header's ctrl = 1.
             EXPECT_EQ(p.stateno, 200);
             EXPECT_EQ(p.type, TypeC);
             EXPECT_EQ(p.ctrl, 0);
         }},
        {"ChangeState without value does nothing", [](Player& p) { p.ctrl = 1; },
         "type = ChangeState\nctrl = 0\nanim = 5", [](const Player& p) {
             // Without a value nothing applies: stateno, ctrl and the action all stay as they
             // were.
             EXPECT_EQ(p.stateno, 0);
             EXPECT_EQ(p.ctrl, 1);
             EXPECT_EQ(p.action->number, 0);
         }},
        {"ChangeState anim", nullptr, "type = ChangeState\nvalue = 300\nanim = 5",
         [](const Player& p) {
             // Statedef 300 names no anim, so action 5 comes from the controller's anim key.
             EXPECT_EQ(p.stateno, 300);
             EXPECT_EQ(p.action->number, 5);
         }},
        {"SelfState returns to the own states", [](Player& p) { p.state_owner_states = nullptr; },
         "type = SelfState\nvalue = 200", [](const Player& p) {
             // SelfState points state_owner_states back at the player's own states before it
             // enters the value state.
             EXPECT_EQ(p.state_owner_states, p.chardata->states.get());
             EXPECT_EQ(p.stateno, 200);
         }},
        {"SelfState without value still resets the list", [](Player& p) { p.state_owner_states = nullptr; },
         "type = SelfState\nctrl = 1", [](const Player& p) {
             // Without a value the state list is still reset, but stateno stays 0.
             EXPECT_EQ(p.state_owner_states, p.chardata->states.get());
             EXPECT_EQ(p.stateno, 0);
         }},
        {"ChangeAnim elem", nullptr, "type = ChangeAnim\nvalue = 5\nelem = 3",
         [](const Player& p) {
             // elem counts from 1, so elem 3 gives the zero-based elemno 2.
             EXPECT_EQ(p.action->number, 5);
             EXPECT_EQ(p.elemno, 2);
             EXPECT_EQ(p.duree_pos, 5);
             EXPECT_EQ(p.actiontime, 8);
             EXPECT_EQ(p.curlooptime, 12);
         }},
        {"ChangeAnim elem beyond the frames", nullptr, "type = ChangeAnim\nvalue = 5\nelem = 4",
         [](const Player& p) {
             // elem 4 is past action 5's frames, so the action starts at its first element with
             // actiontime 1. elem 0 in the next case also gives element 0.
             EXPECT_EQ(p.action->number, 5);
             EXPECT_EQ(p.elemno, 0);
             EXPECT_EQ(p.actiontime, 1);
         }},
        {"ChangeAnim elem 0", nullptr, "type = ChangeAnim\nvalue = 5\nelem = 0",
         [](const Player& p) { EXPECT_EQ(p.elemno, 0); }},
        {"ChangeAnim without value ignores elem", nullptr, "type = ChangeAnim\nelem = 2",
         [](const Player& p) {
             // Without a value, elem is ignored: action 0 and element 0 stay.
             EXPECT_EQ(p.action->number, 0);
             EXPECT_EQ(p.elemno, 0);
         }},
        {"ChangeAnim2 uses the enemy's actions", nullptr, "type = ChangeAnim2\nvalue = 5",
         [](const Player& p) {
             // The action comes from the enemy's character, which is recorded in
             // anim_owner_actions.
             EXPECT_EQ(p.anim_owner_actions, p.enemy->chardata->actions.get());
             EXPECT_EQ(p.action->number, 5);
         }},
        {"unknown type", nullptr, "type = Teleport\nvalue = 200", [](const Player& p) { EXPECT_EQ(p.stateno, 0); }},
        {"Null", nullptr, "type = Null", [](const Player& p) { EXPECT_EQ(p.stateno, 0); }},
    };
    // An unknown type and Null both leave the player in state 0.
    run_cases(cases, std::size(cases));
}

TEST(Controllers, KeysWithoutValuesChangeNothing) {
    const Case cases[] = {
        {"VelSet x =", [](Player& p) { p.x_speed = 3; }, "type = VelSet\nx =\ny", [](const Player& p) {
             // An empty "x =" and a bare "y" line set nothing: x_speed keeps 3 and y_speed keeps
             // 0.
             EXPECT_FLOAT_EQ(p.x_speed, 3.0f);
             EXPECT_FLOAT_EQ(p.y_speed, 0.0f);
         }},
        {"LifeSet value =", [](Player& p) { p.life = 50; }, "type = LifeSet\nvalue =", [](const Player& p) { EXPECT_EQ(p.life, 50); }},
        {"VarSet index without value", nullptr, "type = VarSet\nv =\nvalue = 3", [](const Player& p) {
             // An index key without a value writes no var, even though value is 3.
             for (int v : p.var) EXPECT_EQ(v, 0);
         }},
        {"VarSet var() without index", nullptr, "type = VarSet\nvar = 3", [](const Player& p) {
             // A bare "var" key without an index in brackets writes nothing.
             for (int v : p.var) EXPECT_EQ(v, 0);
         }},
        {"PosAdd garbage", [](Player& p) { p.x_pos = 7; }, "type = PosAdd\nx = ((\ny = \"up\"", [](const Player& p) {
             // Expressions that cannot be parsed leave both positions as they were.
             EXPECT_FLOAT_EQ(p.x_pos, 7.0f);
             EXPECT_FLOAT_EQ(p.y_pos, 0.0f);
         }},
        // The value key is there without a value: the state stays, but ctrl still applies.
        {"ChangeState value =", [](Player& p) { p.ctrl = 1; }, "type = ChangeState\nvalue =\nctrl = 0", [](const Player& p) {
             EXPECT_EQ(p.stateno, 0);
             EXPECT_EQ(p.ctrl, 0);
         }},
        {"Width value =", [](Player& p) { p.player_front = 16; }, "type = Width\nvalue =\nplayer = ,", [](const Player& p) {
             // An empty value and "player = ," with two empty items leave the widths as they were.
             EXPECT_EQ(p.player_front, 16);
         }},
    };
    run_cases(cases, std::size(cases));
}

// One range text and the values VarRandom must stay within. "5, 10" gives 5 to 9, so the upper end
// is excluded. A single "10" gives 0 to 9, and "-3, -1" gives -3 to -2.
TEST(Controllers, VarRandomStaysInItsRange) {
    struct Range {
        const char* text;
        int low;
        int high;  // inclusive
    };
    const Range ranges[] = {{"5, 10", 5, 9}, {"10", 0, 9}, {"-3, -1", -3, -2}};
    for (const Range& range : ranges) {
        Rig r(States);
        auto c = rig::controller(std::string("type = VarRandom\nv = 2\nrange = ") + range.text);
        bool seen_low = false;
        bool seen_high = false;
        // Runs the same controller 2000 times. Each result must lie in range, and both ends must
        // appear at least once, so the range is neither too narrow nor too wide.
        for (int i = 0; i < 2000; ++i) {
            execute_controller(r.p, *c);
            ASSERT_GE(r.p.var[2], range.low) << range.text;
            ASSERT_LE(r.p.var[2], range.high) << range.text;
            seen_low |= r.p.var[2] == range.low;
            seen_high |= r.p.var[2] == range.high;
        }
        EXPECT_TRUE(seen_low && seen_high) << range.text;
    }
    Rig r(States);
    // 77 must survive all three texts. With the upper end excluded, "5, 5" holds no value. v = 60
    // is past the last var, and the last text has no range at all.
    r.p.var[2] = 77;
    for (const char* text : {"type = VarRandom\nv = 2\nrange = 5, 5", "type = VarRandom\nv = 60\nrange = 3",
                             "type = VarRandom\nv = 2"}) {
        r.run(text);
        EXPECT_EQ(r.p.var[2], 77) << text;
    }
}

// One PlaySnd parameter text and the request fields it must produce.
TEST(Controllers, PlaySndRequestFields) {
    struct Case {
        const char* params;
        int prefix, group, number, volume, pan;
        uint8_t abspan;
        float freqmul;
    };
    // A single value 5 gives sound number 0, and the F prefix becomes TypeF. pan -40 is kept
    // unless abspan is given, in which case pan takes 30 and the abspan flag is 1. A group from
    // Var(80) yields no value and becomes -1.
    const Case cases[] = {
        {"value = 5, 2", SoundPrefixNone, 5, 2, 0, 0, 0, 1.0f},
        {"value = F7, 1\nvolume = 20\nfreqmul = 1.5", TypeF, 7, 1, 20, 0, 0, 1.5f},
        {"value = 5", SoundPrefixNone, 5, 0, 0, 0, 0, 1.0f},
        {"value = 5, 1\npan = -40", SoundPrefixNone, 5, 1, 0, -40, 0, 1.0f},
        {"value = 5, 1\npan = -40\nabspan = 30", SoundPrefixNone, 5, 1, 0, 30, 1, 1.0f},
        {"value = Var(80), 1", SoundPrefixNone, -1, 1, 0, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        Rig r(States);
        auto controller = rig::controller(std::string("type = PlaySnd\n") + c.params);
        SoundRequest request;
        // Only fills the request from the parameters. Every case expects channel -1 because none
        // names a channel.
        build_sound_request(r.p, *controller, request);
        SCOPED_TRACE(c.params);
        EXPECT_EQ(request.prefix, c.prefix);
        EXPECT_EQ(request.group, c.group);
        EXPECT_EQ(request.number, c.number);
        EXPECT_EQ(request.volume, c.volume);
        EXPECT_EQ(request.pan, c.pan);
        EXPECT_EQ(request.abspan, c.abspan);
        EXPECT_FLOAT_EQ(request.freqmul, c.freqmul);
        EXPECT_EQ(request.channel, -1);
    }
}

TEST(Controllers, ExplodIsCreatedFromItsParameters) {
    // Action 30 has two frames of 3 and 4 ticks, so its total time is 7. That is where the first
    // explod's removetime comes from.
    Rig r(States, "[Begin Action 0]\n0,0, 0,0, 10\n[Begin Action 30]\n30,0, 0,0, 3\n30,1, 0,0, 4\n");
    r.p.x_pos = 50;
    r.p.facing = -1;
    // pos x 10 is measured in front of the player. Facing left at x 50, that gives 40.
    r.run("type = Explod\nanim = 30\nid = 7\npos = 10, -20\nsprpriority = 3\nvel = 1, 2");
    // postype p2 measures pos from the enemy, not from the player.
    r.run("type = Explod\nanim = 30\npostype = p2\npos = 5, 0\nremovetime = -1\nfacing = -1\nbindtime = -1");
    r.run("type = Explod\nanim = 99");  // no such action: not kept
    r.run("type = Explod\nid = 3");     // no anim: not kept
    // Only the two explods with an existing action are kept.
    ASSERT_EQ(explod_count(r.p), 2);
    const Explod& first = r.p.explods.front();
    EXPECT_EQ(first.id, 7);
    EXPECT_FLOAT_EQ(first.x, 40.0f);  // 10 units in front of a player facing left
    EXPECT_FLOAT_EQ(first.y, -20.0f);
    EXPECT_EQ(first.facing, -1);      // bindtime 0: relative to the player's facing
    EXPECT_EQ(first.removetime, 7);   // the action's total time
    EXPECT_EQ(first.sprpriority, 3);
    EXPECT_FLOAT_EQ(first.vel_y, 2.0f);
    // duree starts at the first frame's duration, 3.
    EXPECT_EQ(first.duree, 3);
    ASSERT_NE(first.action, nullptr);
    // The explod draws from the Rig character's sprite archive.
    EXPECT_EQ(first.sprites, &r.data.sprites);
    const Explod& second = r.p.explods[1];
    EXPECT_EQ(second.postype, PosP2);
    EXPECT_FLOAT_EQ(second.x, 95.0f);  // 5 units in front of the enemy, who faces left
    EXPECT_EQ(second.removetime, -1);
    EXPECT_EQ(second.facing, -1);      // bound: still relative
}

// One postype and facing, and the screen position the explod must get.
TEST(Controllers, ExplodScreenPositions) {
    struct Case {
        const char* postype;
        int facing;
        float x;
        float y;
    };
    // Camera at (20, 10), margins 15 and 25.
    const Case cases[] = {
        {"Front", 1, 20 - 25 + 160 + 10, 10 - 120 + 4},
        {"Front", -1, 20 + 15 - 160 - 10, 10 - 120 + 4},
        {"Back", 1, 20 + 15 - 160 - 10, 10 - 120 + 4},
        {"Back", -1, 20 - 25 + 160 + 10, 10 - 120 + 4},
        {"Left", 1, 20 - 160 + 10, 10 - 120 + 4},
        {"Right", 1, 20 + 160 - 10, 10 - 120 + 4},
    };
    // Screen half-width 160, top at camera.y - 120. Front, facing right: 20 + 160 - 25 + 10 = 165.
    // Facing left, Front measures from the left edge: 20 - 160 + 15 - 10 = -135. Back is the
    // opposite edge. Left and Right take no margin: 20 - 160 + 10 and 20 + 160 - 10. y is 10 - 120
    // + 4 in every case.
    Stage stage;
    stage.screenleft = 15;
    stage.screenright = 25;
    for (const Case& c : cases) {
        Rig r(States);
        // camera is global, so each case sets it before the run.
        camera.x = 20;
        camera.y = 10;
        camera.stage = &stage;
        r.p.facing = static_cast<int8_t>(c.facing);
        r.run(std::string("type = Explod\nanim = 0\npos = 10, 4\npostype = ") + c.postype);
        // Put back before the asserts, so a failing ASSERT cannot leave the camera changed for
        // later tests.
        camera = Camera{};
        ASSERT_EQ(explod_count(r.p), 1) << c.postype;
        EXPECT_FLOAT_EQ(r.p.explods.front().x, c.x) << c.postype << " " << c.facing;
        EXPECT_FLOAT_EQ(r.p.explods.front().y, c.y) << c.postype;
    }
}

}  // namespace
