// state_machine_test.cpp: the firing rule, the order of a state's controllers, entering states,
// setting actions and playing them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "error_capture.h"
#include "rig.h"

namespace {

using rig::controller;
using rig::Rig;

TEST(ControllerFires, TriggerallAndTheFirstHoldingGroup) {
    struct Case {
        const char* triggers;
        bool fires;
    };
    const Case cases[] = {
        {"trigger1 = 1\n", true},
        {"trigger1 = 0\n", false},
        {"trigger1 = 1\ntrigger1 = 0\n", false},                // lines of one group are ANDed
        {"trigger1 = 0\ntrigger2 = 1\n", true},                 // groups are ORed
        {"triggerall = 1\n", false},                            // no triggern: never fires
        {"triggerall = 0\ntrigger1 = 1\n", false},
        {"triggerall = 1\ntriggerall = 0\ntrigger1 = 1\n", false},
        {"triggerall = 1\ntrigger1 = 1\n", true},
        {"trigger1 = 1.5\n", true},                             // a float tree holds when not 0.0
        {"trigger1 = 0.0\n", false},
        {"trigger1 = 1\ntrigger1 = 0.5\n", false},              // "&&" needs integer operands
        {"trigger1 = Var(60)\n", false},                        // undefined never holds
        {"trigger1 = \n", false},
        {"trigger1 = ((Time\n", false},                        // malformed: compiles to nothing
        {"trigger1 = Time=-1\n", false},
        {"trigger1 = \"text\"\n", false},
        {"", false},
    };
    Rig r("[Statedef 0]\n");
    for (const Case& c : cases) {
        auto parsed = controller(std::string("type = Null\n") + c.triggers);
        EXPECT_EQ(controller_fires(r.p, *parsed), c.fires) << c.triggers;
    }
}

TEST(ControllerFires, GroupsAreEvaluatedOnlyAsFarAsNeeded) {
    Rig r("[Statedef 0]\n");
    // This ifelse reports a message each time it is evaluated, which shows what was evaluated.
    const std::string noisy = "ifelse(2, 1, 0)";
    struct Case {
        std::string triggers;
        bool fires;
        size_t messages;
    };
    const Case cases[] = {
        {"triggerall = 0\ntrigger1 = " + noisy + "\n", false, 0},
        {"trigger1 = 1\ntrigger2 = " + noisy + "\n", true, 0},
        {"trigger2 = 1\ntrigger1 = " + noisy + "\n", true, 0},  // group 2 was written first
        {"trigger1 = 0\ntrigger2 = " + noisy + "\n", false, 1},
    };
    for (const Case& c : cases) {
        auto parsed = controller("type = Null\n" + c.triggers);
        ErrorCapture errors;
        EXPECT_EQ(controller_fires(r.p, *parsed), c.fires) << c.triggers;
        EXPECT_EQ(errors.messages.size(), c.messages) << c.triggers;
    }
}

// The lines of one group joined as they used to be: a tree of "&&" nodes, left-nested.
ExprTree and_of_lines(const std::vector<std::string>& lines) {
    ExprTree tree = parse_expression(lines[0]);
    for (size_t k = 1; k < lines.size(); ++k) {
        auto join = std::make_unique<ExprNode>();
        join->kind = NodeOperator;
        join->value_type = ExprInt;
        join->code = OpAnd;
        join->left = std::move(tree);
        join->right = parse_expression(lines[k]);
        tree = std::move(join);
    }
    return tree;
}

TEST(ControllerFires, AGroupsLinesAreEvaluatedAsTheAndOperatorJoinsThem) {
    Rig r("[Statedef 0]\n");
    // Reports a message at each evaluation and has no value.
    const std::string noisy = "ifelse(2, 1, 0)";
    struct Case {
        std::vector<std::string> lines;
        bool fires;
        size_t evaluated;  // of the noisy lines
    };
    const Case cases[] = {
        {{"1", "1", "1"}, true, 0},
        {{"1", "1", "0"}, false, 0},
        {{"0.5"}, true, 0},                       // one line: a float holds when not 0.0
        {{"1", "0.5"}, false, 0},                 // more: every line must be an integer
        {{"1", noisy}, false, 1},
        {{noisy, "0", noisy}, false, 2},          // no short cut after a false line
        {{noisy, "1.5", noisy}, false, 1},        // a float cuts off what comes before it
        {{"1.5", noisy}, false, 0},
        {{noisy, noisy, "\"x\""}, false, 0},
        {{noisy, "\"x\"", noisy, noisy}, false, 2},
        {{noisy, "", noisy}, false, 1},
    };
    for (const Case& c : cases) {
        std::string text = "type = Null\n";
        for (const std::string& line : c.lines) text += "trigger1 = " + line + "\n";
        auto parsed = controller(text);
        ErrorCapture errors;
        EXPECT_EQ(controller_fires(r.p, *parsed), c.fires) << text;
        EXPECT_EQ(errors.messages.size(), c.evaluated) << text;

        ErrorCapture joined_errors;
        EXPECT_EQ(trigger_holds(r.p, and_of_lines(c.lines)), c.fires) << text;
        EXPECT_EQ(joined_errors.messages.size(), c.evaluated) << text;
    }
}

TEST(ControllerFires, AGroupOfManyLinesIsEvaluatedAndFreedWithoutDeepRecursion) {
    // Far more lines than the stack has room for one call per line.
    const int lines = 400000;
    std::string text = "type = Null\n";
    text.reserve(text.size() + 14 * lines);
    for (int i = 0; i < lines; ++i) text += "trigger1 = 1\n";
    Rig r("[Statedef 0]\n");
    EXPECT_TRUE(controller_fires(r.p, *controller(text)));
    EXPECT_FALSE(controller_fires(r.p, *controller(text + "trigger1 = 0\n")));
}

const char* const FourControllers =
    "[Statedef 200]\n"
    "[State 200, 1]\ntype = VarAdd\ntrigger1 = 1\nv = 1\nvalue = 1\n"
    "[State 200, 2]\ntype = ChangeState\ntrigger1 = Var(1) = 1\nvalue = 300\n"
    "[State 200, 3]\ntype = VarAdd\ntrigger1 = 1\nv = 3\nvalue = 1\n"
    "[State 200, 4]\ntype = VarAdd\ntrigger1 = 1\nv = 4\nvalue = 1\n"
    "[Statedef 300]\n"
    "[State 300, 1]\ntype = VarSet\ntrigger1 = 1\nv = 30\nvalue = Time\n";

TEST(RunCurrentState, AStateChangeSkipsTheRestAndTheNewStateWaits) {
    Rig r(FourControllers);
    change_state(r.p, 200);
    r.p.var[30] = -1;
    run_current_state(r.p);
    EXPECT_EQ(r.p.stateno, 300);
    EXPECT_EQ(r.p.prevstateno, 200);
    EXPECT_EQ(r.p.var[3], 0);
    EXPECT_EQ(r.p.var[4], 0);
    EXPECT_EQ(r.p.var[30], -1);   // state 300 has not run yet
    EXPECT_EQ(r.p.statetime, 0);  // and its time stays 0 for the rest of the tick
    run_current_state(r.p);
    EXPECT_EQ(r.p.var[30], 0);    // Time was 0 while its controllers ran
    EXPECT_EQ(r.p.statetime, 1);
}

TEST(RunCurrentState, WithoutAStatedefNoControllerRunsButTimeCounts) {
    Rig r(FourControllers);
    r.p.stateno = 999;
    r.p.statetime = 4;
    run_current_state(r.p);
    EXPECT_EQ(r.p.statetime, 5);
    EXPECT_EQ(r.p.var[1], 0);
}

TEST(RunCurrentState, MoveCountersCountOnlyOnceStartedAndOutsideHitPause) {
    Rig r("[Statedef 0]\n");
    r.p.MoveContact = 1;
    r.p.MoveHit = 3;
    run_current_state(r.p);
    EXPECT_EQ(r.p.MoveContact, 2);
    EXPECT_EQ(r.p.MoveHit, 4);
    EXPECT_EQ(r.p.MoveGuarded, 0);
    r.p.hitpause = 2;
    run_current_state(r.p);
    EXPECT_EQ(r.p.MoveContact, 2);
}

TEST(RunStateMinus1, RunsToTheEndAndTheCurrentStateIsTheNewOne) {
    Rig r("[Statedef -1]\n"
          "[State -1, 1]\ntype = ChangeState\ntrigger1 = StateNo = 0\nvalue = 300\n"
          "[State -1, 2]\ntype = VarSet\ntrigger1 = 1\nv = 5\nvalue = StateNo\n"
          "[Statedef 0]\n[State 0, 1]\ntype = VarSet\ntrigger1 = 1\nv = 6\nvalue = 1\n"
          "[Statedef 300]\n[State 300, 1]\ntype = VarSet\ntrigger1 = 1\nv = 7\nvalue = 1\n");
    ASSERT_NE(r.p.state_minus1, nullptr);
    run_state_minus1(r.p);
    run_current_state(r.p);
    EXPECT_EQ(r.p.var[5], 300);
    EXPECT_EQ(r.p.var[6], 0);
    EXPECT_EQ(r.p.var[7], 1);
}

TEST(ChangeState, HeaderIsAppliedInOrder) {
    Rig r("[Statedef 0]\n"
          "[Statedef 40]\ntype = A\nmovetype = H\nphysics = A\nanim = 5\nvelset = 2.5, -4\nctrl = 7\n"
          "poweradd = 50\nfacep2 = 1\nsprpriority = 3\nhitdefpersist = 1\nmovehitpersist = 1\n"
          "[Statedef 41]\n"
          "[Statedef 42]\ntype = U\nmovetype = U\nphysics = U\nvelset = , 3\nctrl = 0\n"
          "[Statedef 43]\ntype = Var(60)\nanim = 99\n");
    Player& p = r.p;
    p.power = 100;
    p.Hitdefactive = 1;
    p.MoveHit = 4;
    r.e.x_pos = -50;  // the enemy is behind
    change_state(p, 40);
    EXPECT_EQ(p.type, TypeA);
    EXPECT_EQ(p.movetype, TypeH);
    EXPECT_EQ(p.physics, TypeA);
    ASSERT_NE(p.action, nullptr);
    EXPECT_EQ(p.action->number, 5);
    EXPECT_FLOAT_EQ(p.x_speed, 2.5f);
    EXPECT_FLOAT_EQ(p.y_speed, -4.0f);
    EXPECT_EQ(p.ctrl, 1);
    EXPECT_EQ(p.power, 150);
    EXPECT_EQ(p.facing, -1);
    EXPECT_EQ(p.sprpriority, 3);
    EXPECT_EQ(p.Hitdefactive, 1);
    EXPECT_EQ(p.MoveHit, 4);

    // Keys not given: S, I, N; the HitDef and the Move counters are reset; the rest stays.
    change_state(p, 41);
    EXPECT_EQ(p.type, TypeS);
    EXPECT_EQ(p.movetype, TypeI);
    EXPECT_EQ(p.physics, TypeN);
    EXPECT_EQ(p.action->number, 5);
    EXPECT_EQ(p.ctrl, 1);
    EXPECT_EQ(p.Hitdefactive, 0);
    EXPECT_EQ(p.MoveHit, 0);
    EXPECT_EQ(p.sprpriority, 3);

    p.type = TypeC;
    p.movetype = TypeA;
    p.physics = TypeC;
    change_state(p, 42);
    EXPECT_EQ(p.type, TypeC);
    EXPECT_EQ(p.movetype, TypeA);
    EXPECT_EQ(p.physics, TypeC);
    EXPECT_FLOAT_EQ(p.x_speed, 2.5f);  // an empty item keeps its axis
    EXPECT_FLOAT_EQ(p.y_speed, 3.0f);
    EXPECT_EQ(p.ctrl, 0);

    // An undefined type is S; an action that does not exist keeps the action and restarts it.
    p.elemno = 2;
    change_state(p, 43);
    EXPECT_EQ(p.type, TypeS);
    EXPECT_EQ(p.action->number, 5);
    EXPECT_EQ(p.elemno, 0);
    EXPECT_EQ(p.duree_pos, 3);
}

// The header's power add reaches the limits of an int and stops there instead of wrapping
// round to the other sign.
TEST(ChangeState, HeaderPowerAddSaturates) {
    struct Case {
        int32_t power;
        const char* add;
        int32_t result;
    };
    const std::vector<Case> cases = {
        {100, "50", 150},
        {INT32_MAX - 2, "8", INT32_MAX},
        {INT32_MAX, "2147483647", INT32_MAX},
        {INT32_MIN + 1, "-8", INT32_MIN},
        {-5, "-2147483647 - 1", INT32_MIN},
    };
    for (const Case& c : cases) {
        Rig r(std::string("[Statedef 0]\n[Statedef 60]\npoweradd = ") + c.add + "\n");
        r.p.power = c.power;
        change_state(r.p, 60);
        EXPECT_EQ(r.p.power, c.result) << c.power << " + " << c.add;
    }
}

TEST(ChangeState, FacingTheEnemyAndReenteringTheSameState) {
    Rig r("[Statedef 0]\n[Statedef 50]\nfacep2 = 1\nanim = 5\n");
    r.p.facing = -1;
    r.e.x_pos = 100;  // in front when facing right
    change_state(r.p, 50);
    EXPECT_EQ(r.p.facing, 1);
    EXPECT_EQ(r.p.prevstateno, 0);
    r.p.statetime = 9;
    r.p.elemno = 2;
    change_state(r.p, 50);
    EXPECT_EQ(r.p.prevstateno, 0);  // unchanged when the state is the same
    EXPECT_EQ(r.p.statetime, 0);
    EXPECT_EQ(r.p.elemno, 0);       // the header's anim is applied again
}

TEST(ChangeState, MissingStatesAndNoWalkLeaveTheStateAlone) {
    Rig r("[Statedef 0]\n[Statedef 20]\n");
    r.p.statetime = 3;
    change_state(r.p, 77);
    EXPECT_EQ(r.p.stateno, 0);
    EXPECT_EQ(r.p.statetime, 3);
    set_special_flag(r.p, FlagNoWalk, true);
    change_state(r.p, 20);
    EXPECT_EQ(r.p.stateno, 0);
    set_special_flag(r.p, FlagNoWalk, false);
    change_state(r.p, 20);
    EXPECT_EQ(r.p.stateno, 20);
}

// The frame shown on each tick after set_action, for the given number of ticks.
std::vector<int> frames_over(Player& p, int action, int ticks) {
    set_action(p, action);
    std::vector<int> frames;
    for (int t = 0; t < ticks; ++t) {
        frames.push_back(p.elemno);
        advance_animation(p);
    }
    return frames;
}

TEST(Animation, FrameTimesAndLoops) {
    Rig r("[Statedef 0]\n");
    // The first frame shows time + 1 ticks, later frames time ticks.
    EXPECT_EQ(frames_over(r.p, 5, 14), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0}));
    // Looping goes back to loopstart.
    EXPECT_EQ(frames_over(r.p, 20, 10), (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 1, 1, 2}));
    // A first frame of -1 never ends; a later frame of 0 is never left.
    EXPECT_EQ(frames_over(r.p, 7, 50), std::vector<int>(50, 0));
    std::vector<int> held = frames_over(r.p, 8, 40);
    EXPECT_EQ(held[3], 0);
    EXPECT_EQ(held[4], 1);
    EXPECT_EQ(held[39], 1);
}

TEST(Animation, SetActionTimingFields) {
    Rig r("[Statedef 0]\n");
    set_action(r.p, 5);
    EXPECT_EQ(r.p.actiontime, 1);
    EXPECT_EQ(r.p.curlooptime, 12);
    EXPECT_EQ(r.p.duree_pos, 3);
    EXPECT_EQ(r.p.pos_time, 0);
}

TEST(PlayerTick, HitPauseShakesAndHoldsTheControllers) {
    Rig r("[Statedef 0]\n[State 0, count]\ntype = VarAdd\ntrigger1 = 1\nv = 0\nvalue = 1\n");
    r.p.movetype = TypeH;
    r.p.hitpause = 3;
    std::vector<int> offsets;
    std::vector<int> counts;
    for (int t = 0; t < 3; ++t) {
        player_tick(r.p);
        offsets.push_back(r.p.draw_offset_x);
        counts.push_back(r.p.var[0]);
    }
    EXPECT_EQ(offsets, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1}));
}

TEST(PlayerTick, ClocksMovementAndPowerLimit) {
    Rig r("[Statedef 0]\n");
    r.data.power = 1000;
    r.p.power = 3000;
    r.p.y_speed = -2;
    r.p.Hittime = 2;
    r.p.recover_time = 0;
    const int time = r.p.actiontime;
    player_tick(r.p);
    EXPECT_EQ(r.p.power, 1000);
    EXPECT_FLOAT_EQ(r.p.y_pos, -2.0f);
    EXPECT_EQ(r.p.actiontime, time + 1);
    EXPECT_EQ(r.p.Hittime, 1);
    EXPECT_EQ(r.p.recover_time, 0);
    EXPECT_EQ(r.p.statetime, 1);
    r.p.power = -5;
    player_tick(r.p);
    EXPECT_EQ(r.p.power, 0);
}

TEST(PlayerTick, ActionClocksStopAtTheEndsOfAnInt) {
    // Action 0: two frames as long as an int allows, then one of 5; action 1: one tick, then a
    // frame that counts down for ever from the lowest int.
    Rig r("[Statedef 0]\n", "[Begin Action 0]\n0,0, 0,0, 2147483647\n0,1, 0,0, 2147483647\n0,2, 0,0, 5\n"
                              "[Begin Action 1]\n1,0, 0,0, 1\n1,1, 0,0, -2147483648\n");
    r.run("type = ChangeAnim\nvalue = 0\nelem = 3");
    EXPECT_EQ(r.p.actiontime, INT_MAX);
    player_tick(r.p);
    EXPECT_EQ(r.p.actiontime, INT_MAX);

    set_action(r.p, 1);
    player_tick(r.p);
    player_tick(r.p);
    EXPECT_EQ(r.p.elemno, 1);
    EXPECT_EQ(r.p.duree_pos, INT_MIN);
}

TEST(PlayerTick, NoWalkLastsUntilTheCommandStateHasRun) {
    Rig r("[Statedef -1]\n[State -1, 1]\ntype = AssertSpecial\ntrigger1 = 1\nflag = NoWalk\n"
          "[Statedef 0]\n[State 0, 1]\ntype = VarSet\ntrigger1 = 1\nv = 0\nvalue = 1\n"
          "[Statedef 20]\n");
    player_tick(r.p);
    EXPECT_FALSE(special_flag(r.p, FlagNoWalk));  // cleared between the command state and the current one
    EXPECT_EQ(r.p.var[0], 1);
}

TEST(PlayerTick, AStateThatChangesEveryTickStaysResponsive) {
    Rig r("[Statedef 0]\n[State 0, 1]\ntype = ChangeState\ntrigger1 = 1\nvalue = 1\n"
          "[Statedef 1]\n[State 1, 1]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n");
    for (int t = 0; t < 1000; ++t) player_tick(r.p);
    EXPECT_EQ(r.p.stateno, 0);  // each change waits a tick: 1000 ticks, 1000 changes
    EXPECT_EQ(r.p.prevstateno, 1);
    EXPECT_EQ(r.p.statetime, 0);
}

}  // namespace
