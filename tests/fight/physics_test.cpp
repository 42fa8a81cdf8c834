// physics_test.cpp: friction, gravity and landing, widths, the engine-driven transitions, the
// stage and screen limits, turning and the push, alone and through whole fight ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fight/player_input.h"
#include "bout.h"
#include "rig.h"

namespace {

using bout::Bout;
using bout::hold_in_history;

// Each case starts in the stand state with sentinel widths, runs one physics_step and checks
// speeds, landing and widths. From the numbers, standing friction keeps 0.85 of x speed (3.0 to
// 2.55), crouching keeps 0.82 (-2.0 to -1.64), and air physics adds 0.44 to y speed (-5.0 to
// -4.56).
TEST(PhysicsStep, FrictionGravityLandingAndWidthsByType) {
    struct Case {
        const char* name;
        int physics;
        int type;
        float x_speed;
        float y_speed;
        float y_pos;
        float want_x_speed;
        float want_y_speed;
        int want_state;  // Sparro's stand state 0 unless landing
        int want_front;
        int want_back;
    };
    // Widths follow type, not physics. Type S gives 16/15 even with TypeN physics, type A gives
    // 13/12, and type L leaves the sentinels. A speed of 0.11 drops to zero, while 0.12 still
    // slides to 0.102.
    const Case cases[] = {
        {"standing friction", TypeS, TypeS, 3.0f, 0.0f, 0.0f, 2.55f, 0.0f, 0, 16, 15},
        {"crouching friction", TypeC, TypeC, -2.0f, 0.0f, 0.0f, -1.64f, 0.0f, 0, 16, 15},
        {"slow speeds stop", TypeS, TypeS, 0.11f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 16, 15},
        {"just above the stop", TypeS, TypeS, 0.12f, 0.0f, 0.0f, 0.102f, 0.0f, 0, 16, 15},
        {"gravity in the air", TypeA, TypeA, 2.0f, -5.0f, -30.0f, 2.0f, -4.56f, 0, 13, 12},
        {"exactly on the ground is not a landing", TypeA, TypeA, 0.0f, 1.0f, 0.0f, 0.0f, 1.44f, 0, 13, 12},
        {"below the ground lands", TypeA, TypeA, 0.0f, 1.0f, 0.5f, 0.0f, 1.44f, 52, 16, 15},
        {"no physics", TypeN, TypeS, 3.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0, 16, 15},
        {"lying keeps its widths", TypeN, TypeL, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 99, 98},
    };
    Bout b("physics_step");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = b.p1;
        // Returning to state 0 undoes a landing from the case before, so every case starts where
        // want_state expects.
        change_state(p, 0);
        p.physics = c.physics;
        p.type = c.type;
        p.x_speed = c.x_speed;
        p.y_speed = c.y_speed;
        p.y_pos = c.y_pos;
        // 99 and 98 match no real width, so seeing them afterwards shows physics_step left the
        // widths alone.
        p.player_front = p.edge_front = 99;
        p.player_back = p.edge_back = 98;
        physics_step(p);
        EXPECT_FLOAT_EQ(p.x_speed, c.want_x_speed);
        EXPECT_FLOAT_EQ(p.y_speed, c.want_y_speed);
        EXPECT_EQ(p.stateno, c.want_state);
        EXPECT_EQ(p.player_front, c.want_front);
        EXPECT_EQ(p.edge_front, c.want_front);
        EXPECT_EQ(p.player_back, c.want_back);
        EXPECT_EQ(p.edge_back, c.want_back);
    }
}

// Each case sets a state, the held directions and optional ctrl, action and NoWalk overrides, then
// runs engine_transitions once. Holds are read from the slot before the newest in the key ring, so
// the keys go there.
TEST(EngineTransitions, WalkStandCrouchJumpTable) {
    // Bit flags let one case hold several directions, as Down | Fwd does.
    enum Dir { None = 0, Fwd = 1, Back = 2, Up = 4, Down = 8 };
    struct Case {
        const char* name;
        int state;
        int held;           // directions in the history, P1 facing right
        int ctrl;           // -1: as the state's header gives it
        int action;         // -1: as the state's header gives it
        bool no_walk;
        int want_state;
        int want_prev;      // -1: not checked
    };
    const Case cases[] = {
        {"walking without a direction stands", 20, None, -1, -1, false, 0, 20},
        {"walking forwards walks again", 20, Fwd, -1, -1, false, 20, -1},
        {"walking with down only stops first", 20, Down, -1, -1, false, 0, 20},
        {"down while standing starts crouching", 0, Down, -1, -1, false, 10, 0},
        {"down and forward crouches before walking", 0, Down | Fwd, -1, -1, false, 10, 0},
        {"down without control does nothing", 0, Down, 0, -1, false, 0, -1},
        {"crouch start is not restarted", 10, Down, 1, -1, false, 10, -1},
        {"crouching without down stands up", 11, None, -1, -1, false, 12, 11},
        {"crouching without control stays", 11, None, 0, -1, false, 11, -1},
        {"crouching with down stays", 11, Down, -1, -1, false, 11, -1},
        {"up jumps", 0, Up, -1, -1, false, 40, 0},
        {"up and forward jumps rather than walks", 0, Up | Fwd, -1, -1, false, 40, 0},
        {"up in the air does not jump", 50, Up, -1, -1, false, 50, -1},
        {"back walks", 0, Back, -1, -1, false, 20, 0},
        {"forward walks", 0, Fwd, -1, -1, false, 20, 0},
        {"the stand-up action holds the walk", 0, Fwd, -1, 12, false, 0, -1},
        {"NoWalk holds the walk", 0, Fwd, -1, -1, true, 0, -1},
        {"idle without keys", 0, None, -1, -1, false, 0, -1},
    };
    Bout b("engine_transitions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = b.p1;
        // Resetting stateno first keeps any case from inheriting the state the one before reached.
        p.stateno = 0;
        change_state(p, c.state);
        if (c.ctrl >= 0) p.ctrl = static_cast<uint8_t>(c.ctrl);
        if (c.action >= 0) set_action(p, c.action);
        set_special_flag(p, FlagNoWalk, c.no_walk);
        std::vector<int> bytes;
        // With P1 facing right, forward is KeyRight and back is KeyLeft.
        if (c.held & Fwd) bytes.push_back(KeyRight);
        if (c.held & Back) bytes.push_back(KeyLeft);
        if (c.held & Up) bytes.push_back(KeyUp);
        if (c.held & Down) bytes.push_back(KeyDown);
        KeyState& previous = p.keybuf[ring_prev(p.keybuf_pos)];
        previous = KeyState{};
        for (int byte : bytes) previous.key[byte] = 1;
        // Zeroing every command timer keeps commands from earlier cases from still counting.
        for (int& left : p.command_time) left = 0;
        // A nonzero statetime makes a state entry visible, because it reads 0 only if the engine
        // entered a state.
        p.statetime = 4;
        engine_transitions(p);
        EXPECT_EQ(p.stateno, c.want_state);
        // Walking re-enters state 20 on each tick it goes on, so statetime resets even when the
        // number stays 20.
        if (c.want_state != c.state || c.want_state == 20) {
            EXPECT_EQ(p.statetime, 0);
        }
        if (c.want_prev >= 0) {
            EXPECT_EQ(p.prevstateno, c.want_prev);
        }
        // NoWalk is cleared after the checks so it does not carry into the next case on the same
        // fighter.
        set_special_flag(p, FlagNoWalk, false);
    }
}

TEST(EngineTransitions, LyingDownGettingUpLandingAndAirJumps) {
    Bout b("engine_lie_land");
    Player& p = b.p1;
    const CharacterData& data = *p.chardata;

    // Lying down: the engine sets the time on the first tick and gets up once it has run out.
    change_state(p, 5110);
    // A timer at 0 on the first tick is loaded from the character data, and the state stays 5110.
    p.liedown_time = 0;
    engine_transitions(p);
    EXPECT_EQ(p.liedown_time, data.liedown_time);
    EXPECT_EQ(p.stateno, 5110);
    // statetime 3 makes this a later tick. Here the timer is set by hand to 1 (still lying) and
    // then 0 (time up, so 5120).
    p.statetime = 3;
    p.liedown_time = 1;
    engine_transitions(p);
    EXPECT_EQ(p.stateno, 5110);
    p.liedown_time = 0;
    engine_transitions(p);
    EXPECT_EQ(p.stateno, 5120);

    // Landing resets the air jumps on its second tick only.
    change_state(p, 52);
    // One air jump is marked used. It is still 1 after the landing tick with statetime 0 and is 0
    // after the one with statetime 1.
    p.AirJumpNo = 1;
    engine_transitions(p);
    EXPECT_EQ(p.AirJumpNo, 1);
    p.statetime = 1;
    engine_transitions(p);
    EXPECT_EQ(p.AirJumpNo, 0);

    // Air jump: a fresh press of Jump, control, in the air, high enough, jumps left.
    struct Case {
        const char* name;
        bool pressed_now;
        bool pressed_before;
        // -35 jumps and -34.9 does not, so the fighter must be at least 35 above the ground.
        float y_pos;
        int air_jumps;
        int state;
        int want_state;
    };
    const Case cases[] = {
        {"fresh press high enough", true, false, -35.0f, 0, 50, 45},
        {"held from before", true, true, -60.0f, 0, 50, 50},
        {"not pressed", false, false, -60.0f, 0, 50, 50},
        {"too low", true, false, -34.9f, 0, 50, 50},
        {"no air jump left", true, false, -60.0f, 1, 50, 50},
        {"already air jumping", true, false, -60.0f, 0, 45, 45},
        {"not in the air", true, false, 0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        change_state(p, c.state);
        p.y_pos = c.y_pos;
        p.AirJumpNo = c.air_jumps;
        // A fresh press is KeyUp down in the newest slot and up in the slot before. Down in both
        // counts as held.
        p.keybuf[p.keybuf_pos] = KeyState{};
        p.keybuf[p.keybuf_pos].key[KeyUp] = c.pressed_now ? 1 : 0;
        p.keybuf[ring_prev(p.keybuf_pos)] = KeyState{};
        p.keybuf[ring_prev(p.keybuf_pos)].key[KeyUp] = c.pressed_before ? 1 : 0;
        for (int& left : p.command_time) left = 0;
        engine_transitions(p);
        EXPECT_EQ(p.stateno, c.want_state);
        // AirJumpNo rises by one only when state 45 is entered from another state. Otherwise it
        // keeps the value the case set.
        EXPECT_EQ(p.AirJumpNo, c.want_state == 45 && c.state != 45 ? c.air_jumps + 1 : c.air_jumps);
    }
}

TEST(EngineTransitions, WithoutTheHoldCommandsNothingIsDriven) {
    // A character whose command file names none of the four hold commands.
    rig::Rig r("[Statedef 0]\ntype = S\nctrl = 1\n[Statedef 10]\n[Statedef 20]\n[Statedef 40]\n"
               "[Statedef 120]\n");
    Player& p = r.p;
    // Each direction is held alone, and the fighter stays in state 0 for all four, since the walk,
    // crouch and jump are driven by hold commands this character lacks.
    for (int byte : {KeyLeft, KeyRight, KeyUp, KeyDown}) {
        SCOPED_TRACE(byte);
        hold_in_history(p, {byte});
        engine_transitions(p);
        EXPECT_EQ(p.stateno, 0);
    }
    // Holding KeyLeft while an attacking movetype is set is still no guard, so guard_step keeps
    // state 0.
    hold_in_history(p, {KeyLeft});
    r.e.movetype = TypeA;
    EXPECT_FALSE(is_guarding(p));
    guard_step(p);
    EXPECT_EQ(p.stateno, 0);
}

// The screen spans 160 either side of camera.x, less screenleft or screenright. The fighter's
// front width counts on the side it faces and its back width on the other. Facing right at camera
// 0, the limits are 160 - 15 - 16 = 129 and -160 + 15 + 15 = -130. A clipped move halves x_speed.
TEST(MoveStep, StageAndScreenLimits) {
    struct Case {
        const char* name;
        int leftbound;
        int rightbound;
        int screenleft;
        int screenright;
        int camera_x;
        int facing;
        float x_pos;
        float x_speed;  // relative to facing
        float want_x;
        float want_speed;
    };
    // Widths: front 16, back 15.
    const Case cases[] = {
        {"free motion", -300, 300, 15, 15, 0, 1, 0.0f, 2.0f, 2.0f, 2.0f},
        {"facing left moves left", -300, 300, 15, 15, 0, -1, 0.0f, 2.0f, -2.0f, 2.0f},
        {"right screen edge less the front", -300, 300, 15, 15, 0, 1, 128.0f, 2.0f, 129.0f, 1.0f},
        {"right screen edge less the back when facing left", -300, 300, 15, 15, 0, -1, 129.0f, -2.0f, 130.0f, -1.0f},
        {"left screen edge plus the back", -300, 300, 15, 15, 0, 1, -129.0f, -2.0f, -130.0f, -1.0f},
        {"left screen edge plus the front when facing left", -300, 300, 15, 15, 0, -1, -128.0f, 2.0f, -129.0f, 1.0f},
        {"the screen follows the camera", -300, 300, 15, 15, 100, 1, 228.0f, 2.0f, 229.0f, 1.0f},
        {"stage right bound inside the screen", -300, 50, 15, 15, 0, 1, 49.0f, 2.0f, 50.0f, 1.0f},
        {"stage left bound inside the screen", -60, 300, 15, 15, 0, 1, -59.0f, -2.0f, -60.0f, -1.0f},
        {"standing exactly at a limit halves the speed", -60, 300, 15, 15, 0, 1, -60.0f, 0.0f, -60.0f, 0.0f},
        {"where they disagree the screen wins", -300, 300, 200, 15, 0, 1, 0.0f, -1.0f, 55.0f, -0.5f},
    };
    // In the last case, screenleft 200 puts the left limit at -160 + 200 + 15 = 55, far inside
    // leftbound -300. A step of -1 from 0 is pulled up to 55 and the speed halves to -0.5.
    // rightbound 50 clips 51 to 50 in the same way.
    Bout b("move_step");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.stage.leftbound = c.leftbound;
        b.stage.rightbound = c.rightbound;
        b.stage.screenleft = c.screenleft;
        b.stage.screenright = c.screenright;
        // camera.x shifts both screen limits; at 100 the right one becomes 229.
        camera.x = c.camera_x;
        Player& p = b.p1;
        p.edge_front = 16;
        p.edge_back = 15;
        // x_speed is relative to facing, so facing -1 with speed 2 moves x by -2.
        p.facing = static_cast<int8_t>(c.facing);
        p.x_pos = c.x_pos;
        p.x_speed = c.x_speed;
        move_step(p);
        EXPECT_FLOAT_EQ(p.x_pos, c.want_x);
        EXPECT_FLOAT_EQ(p.x_speed, c.want_speed);
    }
}

// From 120 at 2.4 the fighter reaches 122.4, 124.8 and 127.2 unclipped. Then 129.6 is cut to 129
// and the speed halves to 1.2. Every later tick clips and halves again, and the first three
// unchanged speeds show move_step applies no friction.
TEST(MoveStep, PressedAgainstTheEdgeTheSpeedHalvesEveryTick) {
    Bout b("move_edge");
    Player& p = b.p1;
    p.edge_front = 16;
    p.x_pos = 120.0f;
    p.x_speed = 2.4f;
    std::vector<float> speeds;
    for (int t = 0; t < 6; ++t) {
        move_step(p);
        speeds.push_back(p.x_speed);
        EXPECT_LE(p.x_pos, 129.0f);
    }
    EXPECT_FLOAT_EQ(p.x_pos, 129.0f);
    EXPECT_EQ(speeds, (std::vector<float>{2.4f, 2.4f, 2.4f, 1.2f, 0.6f, 0.3f}));
}

TEST(MoveStep, WithoutAStageOnlyTheScreenHoldsTheFighter) {
    Bout b("move_nostage");
    // With camera.stage null there are no stage bounds. Forty steps of 5 would reach 200, but the
    // screen stops the fighter at 144.
    camera.stage = nullptr;
    Player& p = b.p1;
    p.edge_front = 16;
    p.edge_back = 15;
    p.x_pos = 0.0f;
    p.x_speed = 5.0f;
    for (int t = 0; t < 40; ++t) move_step(p);
    EXPECT_FLOAT_EQ(p.x_pos, 144.0f);  // camera 0 + 160 - no margin - front 16
}

// Every case has P1 facing right at x_speed 1.5, with the enemy at -40 or 40. A turn flips facing
// and the sign of x_speed. It goes to state 0 with action 5 when standing, or state 11 with action
// 6 when crouching; without a turn the state stays 33.
TEST(AutoTurn, TurningTable) {
    struct Case {
        const char* name;
        int type;
        int ctrl;
        int movetype;
        bool crouch_key;
        int action;
        bool enemy_behind;
        bool no_auto_turn;
        int want_facing;
        int want_state;   // the state set before the turn: 33
        int want_action;  // -1: unchanged
        int want_type;
    };
    const Case cases[] = {
        {"standing idle turns to the enemy", TypeS, 1, TypeI, false, 0, true, false, -1, 0, 5, TypeS},
        {"enemy in front", TypeS, 1, TypeI, false, 0, false, false, 1, 33, -1, TypeS},
        {"NoAutoTurn", TypeS, 1, TypeI, false, 0, true, true, 1, 33, -1, TypeS},
        {"without control", TypeS, 0, TypeI, false, 0, true, false, 1, 33, -1, TypeS},
        {"while attacking", TypeS, 1, TypeA, false, 0, true, false, 1, 33, -1, TypeS},
        {"while being hit", TypeS, 1, TypeH, false, 0, true, false, 1, 33, -1, TypeS},
        {"already in the turn action", TypeS, 1, TypeI, false, 5, true, false, 1, 33, -1, TypeS},
        {"standing with the Crouch key turns crouching", TypeS, 1, TypeI, true, 0, true, false, -1, 11, 6, TypeC},
        {"crouching turns crouching", TypeC, 1, TypeI, false, 11, true, false, -1, 11, 6, TypeC},
        {"already in the crouch turn action", TypeC, 1, TypeI, false, 6, true, false, 1, 33, -1, TypeC},
        {"in the air", TypeA, 1, TypeI, false, 0, true, false, 1, 33, -1, TypeA},
    };
    Bout b("auto_turn", -40.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = b.p1;
        p.stateno = 33;  // no such state: only the engine's own change shows
        // A turn is refused when the action already is the turn action for the type, 5 standing or
        // 6 crouching.
        set_action(p, c.action);
        p.type = c.type;
        p.ctrl = static_cast<uint8_t>(c.ctrl);
        p.movetype = c.movetype;
        p.facing = 1;
        p.x_speed = 1.5f;
        b.p2.x_pos = c.enemy_behind ? -40.0f : 40.0f;
        set_special_flag(p, FlagNoAutoTurn, c.no_auto_turn);
        Bout::clear_keys();
        // KEY_DOWN in the global key array is the Crouch key here. It turns a standing fighter
        // into a crouching turn and sets type C.
        if (c.crouch_key) key[KEY_DOWN] = 1;
        auto_turn(p);
        EXPECT_EQ(p.facing, c.want_facing);
        EXPECT_FLOAT_EQ(p.x_speed, c.want_facing == 1 ? 1.5f : -1.5f);
        EXPECT_EQ(p.stateno, c.want_state);
        if (c.want_action >= 0) {
            EXPECT_EQ(p.action->number, c.want_action);
        }
        EXPECT_EQ(p.type, c.want_type);
        EXPECT_FALSE(special_flag(p, FlagNoAutoTurn));  // cleared every tick
    }
}

// Online the keyboard is one machine's: turning reads the Crouch key of the tick's keys instead.
TEST(AutoTurn, OnlineTheCrouchKeyIsTheTicksNotTheKeyboards) {
    struct Case {
        const char* name;
        bool keyboard;  // the Crouch key down in the key array
        bool tick;      // down in the side's keys of the tick
        int want_action;
        int want_type;
    };
    const Case cases[] = {
        {"held on this keyboard only: a standing turn", true, false, 5, TypeS},
        {"held in the tick only: a crouching turn", false, true, 6, TypeC},
    };
    Bout b("auto_turn_online", -40.0f);
    // With the keyboard not live, only the KeyDown given to update_input decides a crouching turn,
    // whatever key[KEY_DOWN] holds.
    fight_keyboard_live = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = b.p1;
        set_action(p, 0);
        p.type = TypeS;
        p.ctrl = 1;
        p.movetype = TypeI;
        p.facing = 1;
        Bout::clear_keys();
        KeyState keys;
        keys.key[KeyDown] = c.tick ? 1 : 0;
        update_input(p, keys);
        if (c.keyboard) key[KEY_DOWN] = 1;
        auto_turn(p);
        EXPECT_EQ(p.facing, -1);
        ASSERT_NE(p.action, nullptr);
        EXPECT_EQ(p.action->number, c.want_action);
        EXPECT_EQ(p.type, c.want_type);
    }
    // The live keyboard and empty keys are restored so later tests read the keyboard again.
    fight_keyboard_live = true;
    Bout::clear_keys();
}

// The overlap is the gap between the facing edges, each truncated toward zero, and each fighter
// moves out by half of it, also truncated. At 0 and 10 with fronts of 15, the edges are 15 and -5,
// the overlap is 20, and each moves 10, to -10 and 20. An overlap of 1 halves to 0, so nobody
// moves.
TEST(PushPlayers, PushTable) {
    struct Side {
        float x;
        float y;
        int facing;
        int front;
        int back;
        bool no_push;
    };
    struct Case {
        const char* name;
        Side p1;
        Side p2;
        float want_x1;
        float want_x2;
    };
    const Case cases[] = {
        {"10 apart with fronts adding to 30", {0, 0, 1, 15, 15, false}, {10, 0, -1, 15, 15, false}, -10, 20},
        {"an overlap of 1 moves nobody", {0, 0, 1, 15, 15, false}, {29, 0, -1, 15, 15, false}, 0, 29},
        {"no overlap", {0, 0, 1, 15, 15, false}, {40, 0, -1, 15, 15, false}, 0, 40},
        {"P1 on the right", {10, 0, -1, 15, 15, false}, {0, 0, 1, 15, 15, false}, 20, -10},
        {"equal positions count as P1 on the left", {5, 0, 1, 15, 15, false}, {5, 0, -1, 15, 15, false}, -10, 20},
        {"backs when turned away", {0, 0, -1, 30, 5, false}, {10, 0, 1, 5, 15, false}, -5, 15},
        {"edges truncated, an odd overlap halved towards zero", {0.5f, 0, 1, 15, 15, false}, {10.9f, 0, -1, 15, 15, false}, -8.5f, 19.9f},
        {"above the other's head", {0, -61, 1, 15, 15, false}, {10, 0, -1, 15, 15, false}, 0, 10},
        {"at the top of the other's height", {0, -60, 1, 15, 15, false}, {10, 0, -1, 15, 15, false}, -10, 20},
        {"below the other's feet", {0, 1, 1, 15, 15, false}, {10, 0, -1, 15, 15, false}, 0, 10},
        {"the right one in the air is no band for the left one", {0, 0, 1, 15, 15, false}, {10, -30, -1, 15, 15, false}, 0, 10},
        {"no_push on P1", {0, 0, 1, 15, 15, true}, {10, 0, -1, 15, 15, false}, 0, 10},
        {"no_push on P2", {0, 0, 1, 15, 15, false}, {10, 0, -1, 15, 15, true}, 0, 10},
    };
    // For the odd case, 0.5 + 15 truncates to 15 and 10.9 - 15 to -4, an overlap of 19, so each
    // moves 9, to -8.5 and 19.9. Turned away, the backs count: 0 + 5 against 10 - 15 overlaps by
    // 10, so each moves 5.
    Bout b("push_table");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto place = [](Player& p, const Side& s) {
            p.x_pos = s.x;
            p.y_pos = s.y;
            p.facing = static_cast<int8_t>(s.facing);
            p.player_front = s.front;
            p.player_back = s.back;
            p.no_push = s.no_push ? 1 : 0;
        };
        place(b.p1, c.p1);
        place(b.p2, c.p2);
        // Pushing needs the left fighter's y to be level with the right one's or up to 60 above
        // it. -60 pushes; -61 and 1 do not, nor does 0 against -30.
        push_players(b.p1, b.p2);
        EXPECT_FLOAT_EQ(b.p1.x_pos, c.want_x1);
        EXPECT_FLOAT_EQ(b.p2.x_pos, c.want_x2);
        // push_players clears no_push on both fighters on every call, whether or not it pushed.
        EXPECT_EQ(b.p1.no_push, 0);
        EXPECT_EQ(b.p2.no_push, 0);
    }
}

// Whole fight ticks from here on.

TEST(PhysicsFight, JumpFollowsItsArcAndLandsInTheLandingState) {
    Bout b("fight_jump", 100.0f);
    Player& p = b.p1;
    b.tick({KEY_UP});
    b.tick({KEY_UP});  // "holdup" reads the tick before the newest
    ASSERT_EQ(p.stateno, 40);
    // State 40 gives way to 50 within 10 ticks, still on the ground with y_speed -8.4.
    b.tick_until([&] { return p.stateno != 40; }, 10);
    ASSERT_EQ(p.stateno, 50);
    ASSERT_FLOAT_EQ(p.y_speed, -8.4f);
    ASSERT_FLOAT_EQ(p.y_pos, 0.0f);

    // Gravity is added before the move, and the landing is seen at the start of the tick after
    // the fighter went below the ground.
    const float yaccel = p.chardata->yaccel;
    float vy = p.y_speed;
    float y = 0.0f;
    float highest = 0.0f;
    int air_ticks = 0;
    bool landed = false;
    // The loop keeps its own y and vy. landed is judged on y before this tick's gravity, so on the
    // tick after y passed 0 the tick is the landing and its position is not compared.
    while (!landed && air_ticks < 80) {
        landed = y > 0.0f;
        vy += yaccel;
        b.tick();
        if (landed) break;
        y += vy;
        ++air_ticks;
        ASSERT_EQ(p.stateno, 50);
        EXPECT_FLOAT_EQ(p.y_pos, y);
        EXPECT_FLOAT_EQ(p.x_pos, 0.0f);
        // Up is negative, so the highest point is the smallest y.
        highest = std::min(highest, p.y_pos);
    }
    // y after k ticks is k * (-8.4 + 0.22 * (k + 1)): highest at k = 19, below ground after 38.
    EXPECT_EQ(air_ticks, 38);
    EXPECT_NEAR(highest, -76.0f, 0.01f);
    EXPECT_EQ(p.stateno, 52);
    EXPECT_FLOAT_EQ(p.y_pos, 0.0f);  // the landing state puts the fighter back on the ground
    EXPECT_FLOAT_EQ(p.y_speed, 0.0f);
    EXPECT_EQ(p.player_front, 16);    // ground widths again
    // The landing state hands back to state 0 with control within 10 ticks.
    b.tick_until([&] { return p.stateno != 52; }, 10);
    EXPECT_EQ(p.stateno, 0);
    EXPECT_EQ(p.ctrl, 1);
}

TEST(PhysicsFight, OneAirJumpUntilTheLandingHasRun) {
    Bout b("fight_airjump", 100.0f);
    Player& p = b.p1;
    b.tick({KEY_UP});
    b.tick({KEY_UP});
    // Waiting until more than 40 above the ground clears the 35 height rule for the air jump.
    b.tick_until([&] { return p.stateno == 50 && p.y_pos < -40.0f; }, 30);
    ASSERT_EQ(p.stateno, 50);
    b.tick({KEY_UP});  // a fresh press, high enough
    EXPECT_EQ(p.stateno, 45);
    EXPECT_EQ(p.AirJumpNo, 1);
    EXPECT_FLOAT_EQ(p.y_speed, -8.1f);
    // The empty tick releases Up so the next press is fresh. That press is still refused because
    // the one air jump is used.
    b.tick();
    b.tick({KEY_UP});  // the second one is refused
    EXPECT_EQ(p.stateno, 45);
    EXPECT_EQ(p.AirJumpNo, 1);
    b.tick_until([&] { return p.stateno == 52; }, 100);
    ASSERT_EQ(p.stateno, 52);
    // On the landing's first tick, with statetime 0, the count is still 1.
    EXPECT_EQ(p.AirJumpNo, 1);
    b.tick();
    EXPECT_EQ(p.AirJumpNo, 0);  // reset on the landing's tick with statetime 1
}

TEST(PhysicsFight, WalkingEntersTheWalkEveryTickAndStopsOnRelease) {
    Bout b("fight_walk", 100.0f);
    Player& p = b.p1;
    b.tick({KEY_RIGHT});
    EXPECT_EQ(p.stateno, 0);  // a hold is read from the tick before the newest
    for (int t = 0; t < 5; ++t) {
        b.tick({KEY_RIGHT});
        EXPECT_EQ(p.stateno, 20);
        EXPECT_EQ(p.statetime, 1);   // entered again this tick, its controllers saw Time 0
        EXPECT_EQ(p.prevstateno, 0);
    }
    EXPECT_GT(p.x_pos, 8.0f);
    // After release, state 20 runs one more tick before the stand state takes over.
    b.tick();
    EXPECT_EQ(p.stateno, 20);  // the release is read one tick later
    b.tick();
    EXPECT_EQ(p.stateno, 0);
    const float stopped_at = p.x_pos;
    // Friction then slows the remaining x_speed to zero, carrying the fighter further.
    b.tick_until([&] { return p.x_speed == 0.0f; }, 40);
    EXPECT_FLOAT_EQ(p.x_speed, 0.0f);  // friction ends the slide
    EXPECT_GT(p.x_pos, stopped_at);
}

TEST(PhysicsFight, WalkingBackStopsAtTheScreenEdgeOrTheStageBound) {
    struct Case {
        const char* name;
        int leftbound;
        int screenleft;
        float want_x;
    };
    const Case cases[] = {
        {"screen edge plus the back width", -300, 15, -130.0f},
        {"stage bound inside the screen", -60, 15, -60.0f},
        {"wider screen margin", -300, 40, -105.0f},
    };
    // Each case builds a new Bout so positions do not carry over. The limit is -160 + screenleft +
    // back 15, or leftbound if further in: -130 and -105, or -60 when leftbound -60 is inside
    // -130.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bout b("fight_edge", 100.0f);
        b.stage.leftbound = c.leftbound;
        b.stage.screenleft = c.screenleft;
        Player& p = b.p1;
        for (int t = 0; t < 120; ++t) {
            b.tick({KEY_LEFT});
            // Checking on every tick shows the fighter never passes the limit on the way.
            ASSERT_GE(p.x_pos, c.want_x);
        }
        EXPECT_EQ(p.stateno, 20);
        EXPECT_EQ(p.facing, 1);  // walked backwards
        EXPECT_FLOAT_EQ(p.x_pos, c.want_x);
    }
}

TEST(PhysicsFight, FightersWalkingIntoEachOtherArePushedApart) {
    Bout b("fight_push", 40.0f);
    b.p1.x_pos = -40.0f;
    float closest = 80.0f;
    for (int t = 0; t < 80; ++t) {
        // P1 starts at -40 and P2 at 40. Each walks forward for 80 ticks until the push holds them
        // between 29 and 33 apart.
        b.tick({KEY_RIGHT, KEY_J});  // both walk forwards
        closest = std::min(closest, b.p2.x_pos - b.p1.x_pos);
    }
    EXPECT_EQ(b.p1.stateno, 20);
    EXPECT_EQ(b.p2.stateno, 20);
    EXPECT_GE(closest, 29.0f);  // fronts of 16 each: they never pass or sink into each other
    EXPECT_LE(b.p2.x_pos - b.p1.x_pos, 33.0f);
    // Mirrored starts and equal walks keep the positions symmetric, which fails if the push
    // favours one side.
    EXPECT_FLOAT_EQ(b.p1.x_pos, -b.p2.x_pos);  // equal walks, equal pushes
    EXPECT_EQ(b.p1.facing, 1);
    EXPECT_EQ(b.p2.facing, -1);
}

TEST(PhysicsFight, CrouchingAndStandingUpThroughTheEngine) {
    Bout b("fight_crouch", 100.0f);
    Player& p = b.p1;
    std::vector<int> states;
    for (int t = 0; t < 8; ++t) {
        b.tick({KEY_DOWN});
        // A state is recorded only when it changes. Down is seen from the second tick, giving 0,
        // then 10, then 11.
        if (states.empty() || states.back() != p.stateno) states.push_back(p.stateno);
    }
    b.tick_until([&] { return p.stateno == 0; }, 20);
    // After release, prevstateno shows that state 0 was reached from the stand-up state 12.
    states.push_back(p.prevstateno);
    states.push_back(p.stateno);
    EXPECT_EQ(states, (std::vector<int>{0, 10, 11, 12, 0}));
    EXPECT_EQ(p.type, TypeS);
}

TEST(PhysicsFight, TurningToFaceTheEnemyWhoJumpedOver) {
    Bout b("fight_turn", 40.0f);
    b.p2.x_pos = -40.0f;  // now behind P1, which faces right; P2 faces left, away from P1
    // One tick turns both fighters to face each other, P1 with the standing turn action 5. The
    // second tick shows no further turn.
    b.tick();
    EXPECT_EQ(b.p1.facing, -1);
    EXPECT_EQ(b.p1.action->number, 5);
    EXPECT_EQ(b.p2.facing, 1);
    b.tick();
    EXPECT_EQ(b.p1.facing, -1);  // already facing it: no more turns
    EXPECT_EQ(b.p2.facing, 1);
}

}  // namespace
