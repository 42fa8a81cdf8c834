// fixo_fight_test.cpp: the test fighter driven by keys through its command state and states.
#include <gtest/gtest.h>

#include <vector>

#include "fixture_character.h"

namespace {

using fixture::Duel;

// Down, down-forward, forward, then the button, one tick each (P1 faces right).
void quarter_circle_a(Duel& duel) {
    duel.tick({KEY_DOWN});
    duel.tick({KEY_DOWN, KEY_RIGHT});
    duel.tick({KEY_RIGHT});
    duel.tick({KEY_RIGHT, KEY_A});
}

TEST(FixoFight, MotionCommandEntersTheSpecialOnTheTickAfterTheButton) {
    Duel duel("fight_qcf");
    duel.p1.power = 1000;
    quarter_circle_a(duel);
    EXPECT_NE(duel.p1.stateno, 210);  // the newest key entry is not examined yet
    duel.tick();
    EXPECT_EQ(duel.p1.stateno, 210);
    EXPECT_EQ(duel.p1.type, TypeS);
    EXPECT_EQ(duel.p1.movetype, TypeA);
    EXPECT_EQ(duel.p1.ctrl, 0);
    EXPECT_EQ(duel.p1.power, 1050);
    EXPECT_EQ(duel.p1.sprpriority, 2);
    ASSERT_NE(duel.p1.action, nullptr);
    EXPECT_EQ(duel.p1.action->number, 210);
    // The jab's command completed on the same tick, but the special took control first.
    EXPECT_EQ(duel.p1.var[1] > 0, true);

    // The special spawns its effect on its second element and ends back in state 0 with control.
    bool saw_explod = false;
    for (int t = 0; t < 20 && duel.p1.stateno == 210; ++t) {
        duel.tick();
        saw_explod |= explod_count(duel.p1) > 0;
    }
    EXPECT_TRUE(saw_explod);
    EXPECT_EQ(duel.p1.stateno, 0);
    EXPECT_EQ(duel.p1.ctrl, 1);
    EXPECT_EQ(duel.p1.prevstateno, 210);
}

TEST(FixoFight, MotionCommandNeedsItsWindowAndItsFacing) {
    {
        Duel duel("fight_slow");
        duel.tick({KEY_DOWN});
        for (int t = 0; t < 25; ++t) duel.tick();
        duel.tick({KEY_DOWN, KEY_RIGHT});
        duel.tick({KEY_RIGHT});
        duel.tick({KEY_RIGHT, KEY_A});
        duel.tick();
        EXPECT_NE(duel.p1.stateno, 210);
    }
    {
        Duel duel("fight_mirrored");
        duel.p1.facing = -1;  // forward is now Left, towards P2
        duel.p2.x_pos = -100;
        quarter_circle_a(duel);
        duel.tick();
        EXPECT_EQ(duel.p1.facing, -1);
        EXPECT_NE(duel.p1.stateno, 210);
    }
}

TEST(FixoFight, JabAppliesItsHeaderAndReturnsToStanding) {
    Duel duel("fight_jab");
    duel.p1.facing = -1;  // facep2 turns it towards P2 at x 100
    duel.p1.x_speed = 3;
    duel.tick({KEY_A});
    duel.tick();
    ASSERT_EQ(duel.p1.stateno, 200);
    EXPECT_EQ(duel.p1.facing, 1);
    EXPECT_FLOAT_EQ(duel.p1.x_speed, 0.0f);
    EXPECT_EQ(duel.p1.sprpriority, 2);
    EXPECT_EQ(duel.p1.ctrl, 0);
    EXPECT_EQ(duel.p1.action->number, 200);
    EXPECT_EQ(duel.p1.statetime, 1);  // entered through the command state, so its controllers ran
    int ticks = 0;
    while (duel.p1.stateno == 200 && ticks < 40) {
        duel.tick();
        ++ticks;
    }
    EXPECT_EQ(duel.p1.stateno, 0);
    EXPECT_EQ(duel.p1.ctrl, 1);
    EXPECT_EQ(ticks, 11);  // the action lasts 12 ticks; state 200 ran on the first of them
}

TEST(FixoFight, WalkingFollowsTheHeldDirection) {
    Duel duel("fight_walk");
    duel.tick({KEY_RIGHT});
    EXPECT_EQ(duel.p1.stateno, 0);  // a hold needs one recorded tick before the newest
    duel.tick({KEY_RIGHT});
    EXPECT_EQ(duel.p1.stateno, 20);
    duel.tick({KEY_RIGHT});
    EXPECT_FLOAT_EQ(duel.p1.x_speed, 2.4f);
    EXPECT_EQ(duel.p1.action->number, 20);
    duel.tick();
    duel.tick();
    EXPECT_EQ(duel.p1.stateno, 0);
    EXPECT_FLOAT_EQ(duel.p1.x_speed, 0.0f);  // state 0's velset
}

TEST(FixoFight, CrouchingAndStandingUp) {
    Duel duel("fight_crouch");
    std::vector<int> states;
    for (int t = 0; t < 8; ++t) {
        duel.tick({KEY_DOWN});
        states.push_back(duel.p1.stateno);
    }
    EXPECT_EQ(states.front(), 0);
    EXPECT_EQ(states[1], 10);
    EXPECT_EQ(states.back(), 11);
    EXPECT_EQ(duel.p1.type, TypeC);
    for (int t = 0; t < 10; ++t) duel.tick();
    EXPECT_EQ(duel.p1.stateno, 0);
    EXPECT_EQ(duel.p1.type, TypeS);
    EXPECT_EQ(duel.p1.prevstateno, 12);
}

TEST(FixoFight, JumpArcLandsBackOnTheGround) {
    Duel duel("fight_jump");
    duel.tick({KEY_UP});
    duel.tick({KEY_UP});
    EXPECT_EQ(duel.p1.stateno, 40);
    std::vector<int> visited;
    float highest = 0;
    for (int t = 0; t < 80; ++t) {
        duel.tick();
        if (visited.empty() || visited.back() != duel.p1.stateno) visited.push_back(duel.p1.stateno);
        highest = std::min(highest, duel.p1.y_pos);
    }
    EXPECT_EQ(visited, (std::vector<int>{50, 52, 0}));
    EXPECT_LT(highest, -60.0f);
    EXPECT_FLOAT_EQ(duel.p1.y_pos, 0.0f);
    EXPECT_EQ(duel.p1.ctrl, 1);
}

TEST(FixoFight, RoundStartStateAndTheMergedStandingState) {
    Duel duel("fight_5900");
    duel.p1.var[7] = 5;
    duel.p1.stateno = RoundStartState;  // entered by number only, as a round starts
    duel.p1.ctrl = 0;
    duel.tick();
    EXPECT_EQ(duel.p1.var[7], 0);  // 5900 cleared the vars before handing over
    EXPECT_EQ(duel.p1.stateno, 0);
    EXPECT_EQ(duel.p1.ctrl, 1);
    duel.tick();
    duel.tick();
    EXPECT_EQ(duel.p1.var[1], 2);   // the character's own state 0 controller
    EXPECT_EQ(duel.p1.var[59], 0);  // the common file's state 0 controller was replaced
    EXPECT_EQ(duel.p1.physics, TypeS);  // the header key that only the common file gives
}

TEST(FixoFight, BothSidesShareOneCharacterButNotTheirState) {
    Duel duel("fight_shared");
    quarter_circle_a(duel);
    duel.tick();
    EXPECT_EQ(duel.p1.chardata, duel.p2.chardata);
    EXPECT_EQ(duel.p1.stateno, 210);
    EXPECT_EQ(duel.p2.stateno, 0);
    EXPECT_EQ(explod_count(duel.p2), 0);
}

}  // namespace
