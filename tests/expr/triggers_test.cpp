// triggers_test.cpp: every trigger name and symbol evaluated on a prepared
// pair of fighters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fight/fight_random.h"
#include "match/match.h"
#include "expr_fixture.h"

namespace {

// SetUp changes the global camera and match state and TearDown restores them, so later tests start
// from the saved values.
class TriggerTest : public ExprFixture {
protected:
    // enemy_data lends other its action list, which holds action 20 only.
    CharacterData enemy_data;
    Stage stage;
    Camera saved_camera;
    int32_t saved_round_no = 0;
    RoundPhase saved_phase = PhaseStartWait;

    // The camera at x 100 with screen margins 15 and 25 feeds the edge distances: left = 150 - 100
    // - 160 + 15 = -95 and right = 85.
    void SetUp() override {
        ExprFixture::SetUp();
        saved_camera = camera;
        saved_round_no = match.round_no;
        saved_phase = match.phase;
        stage.screenleft = 15;
        stage.screenright = 25;
        camera.x = 100;
        camera.stage = &stage;
        match.round_no = 2;
        match.phase = PhaseFight;

        // Action lists: the enemy's holds 20, while self's own data holds 10, as AnimExist and
        // SelfAnimExist show.
        enemy_data.actions = make_action(20, {1});
        other.chardata = &enemy_data;

        // Frames last 3, 4 and 5 ticks; the fighter is 2 ticks into the second.
        self.action = data.actions.get();
        // actiontime 5 is 3 ticks of the first frame plus 2 of the second. curlooptime 12 is 3 + 4
        // + 5. AnimTime is expected at 5 - 12 = -7.
        self.elemno = 1;
        self.pos_time = 2;
        self.actiontime = 5;
        self.curlooptime = 12;
        // Action numbers are looked up in the enemy's list (after ChangeAnim2).
        self.anim_owner_actions = enemy_data.actions.get();

        // x_pos 150 with player_front 16, edge_back 10 and edge_front 12 feed the distance
        // triggers. y_pos -5 is the base for P2Dist Y.
        self.alive = 1;
        self.ctrl = 1;
        self.facing = 1;
        self.life = 900;
        self.power = 1500;
        self.x_pos = 150.0f;
        self.y_pos = -5.0f;
        self.x_speed = 1.5f;
        self.y_speed = -2.0f;
        self.player_front = 16;
        self.edge_back = 10;
        self.edge_front = 12;
        self.type = TypeS;
        self.movetype = TypeA;
        self.stateno = 200;
        self.prevstateno = 20;
        self.statetime = 11;
        self.Hittime = 0;
        self.hitpause = 2;
        self.recover_time = 0;
        self.MoveContact = 3;
        self.MoveGuarded = 0;
        self.MoveHit = 3;
        self.MoveReversed = 0;
        self.var[2] = 8;
        self.var[59] = 42;
        self.fvar[3] = 2.5f;
        self.sysvar[4] = 9;
        self.sysfvar[1] = 1.25f;
        self.gethit.AnimType = 2;
        self.gethit.GroundType = 1;
        self.gethit.Fall = 1;
        self.gethit.XVel = -3.5f;
        self.gethit.YVel = -4.0f;
        self.gethit.YAccel = 0.5f;
        self.gethit.Damage = 70;
        self.gethit.Fall_Recover = 1;
        // The first command slot is the one the cases name "x", and a non-zero time makes it
        // active.
        self.command_time[0] = 3;
        // Two explods with id 7 and one with id 3: NumExplod gives 3, NumExplod(7) gives 2, and -1
        // counts them all.
        for (int id : {7, 7, 3}) {
            Explod explod;
            explod.id = id;
            self.explods.push_back(explod);
        }

        // P2Dist X = 250 - 150 = 100. P2Dist Y = -20 - (-5) = -15.
        other.x_pos = 250.0f;
        other.y_pos = -20.0f;
        other.player_front = 14;
        other.life = 800;
        other.movetype = TypeH;
        other.stateno = 5000;
        other.type = TypeA;
    }

    // Restores the globals saved in SetUp.
    void TearDown() override {
        camera = saved_camera;
        match.round_no = saved_round_no;
        match.phase = saved_phase;
    }
};

// Eval picks whether a case is checked with ival or fval.
enum Eval { Int, Float };

struct TriggerCase {
    const char* text;
    Eval eval;
    // A double holds both the int32 and the float expectations exactly, and each is cast back
    // before the comparison.
    double expected;
};

// PhaseFight gives RoundState 2. "Varx" reads as Var with the argument x and has no value.
// StateType compares equal both to S and to its code number.
TEST_F(TriggerTest, EveryNameReadsItsValue) {
    const std::vector<TriggerCase> cases = {
        {"abs(-3)", Int, 6},  // -2x for a negative argument
        {"abs(3)", Int, 3},
        {"abs(-1.5)", Float, 3.0},
        {"Alive", Int, 1},
        {"Anim", Int, 0},
        {"AnimElem", Int, -1},  // not on the element's first tick
        {"AnimElemTime(1)", Int, 5},   // 2 + 3
        {"AnimElemTime(2)", Int, 2},
        {"AnimElemTime(3)", Int, -2},  // 2 - 4: still to come
        {"AnimElemTime(4)", Int, UndefinedValue},
        {"AnimElemTime(0)", Int, UndefinedValue},
        {"AnimExist(20)", Int, 1},  // in the list in use, the enemy's
        {"AnimExist(10)", Int, 0},
        {"AnimTime", Int, -7},
        // left = 150 - 100 - 160 + 15 = -95, right = 100 - 25 + 160 - 150 = 85
        {"BackEdgeBodyDist", Float, 105},
        {"BackEdgeDist", Float, 95},
        {"CanRecover", Int, 1},
        {"Ceil(Var(2))", Int, 8},
        {"Ceil(1.5)", Int, UndefinedValue},
        {"Command = \"x\"", Int, 1},
        {"Command != \"x\"", Int, 0},
        {"Command = \"y\"", Int, 0},  // no such command
        {"Command", Int, UndefinedValue},
        {"Ctrl", Int, 1},
        {"Facing", Int, 1},
        {"Floor(7)", Int, 7},
        {"FrontEdgeBodyDist", Float, 97},
        {"FrontEdgeDist", Float, 85},
        {"FVar(3)", Float, 2.5},
        {"GetHitVar(animtype)", Int, 2},
        {"GetHitVar(groundtype)", Int, 1},
        {"GetHitVar(fall)", Int, 1},
        {"GetHitVar(xvel)", Float, -3.5},
        {"GetHitVar(yvel)", Float, -4.0},
        {"GetHitVar(yaccel)", Float, 0.5},
        {"GetHitVar(damage)", Int, UndefinedValue},  // stored, no value
        {"GetHitVar(xvel)", Int, UndefinedValue},
        {"GetHitVar(fall.xvel)", Float, UndefinedFloat},
        {"HitFall", Int, 1},
        {"HitOver", Int, 1},
        {"HitShakeOver", Int, 0},
        {"Life", Int, 900},
        {"LifeMax", Int, 1000},
        {"MoveContact", Int, 3},
        {"MoveGuarded", Int, 0},
        {"MoveHit", Int, 3},
        {"MoveReversed", Int, 0},
        {"MoveType", Int, TypeA},
        {"NumExplod", Int, 3},
        {"NumExplod(7)", Int, 2},
        {"NumExplod(3)", Int, 1},
        {"NumExplod(9)", Int, 0},
        {"NumExplod(-1)", Int, 3},
        // (250 - 14) - (150 + 16)
        {"P2BodyDist X", Float, 70},
        {"P2BodyDist Y", Float, -15},
        {"P2Dist X", Float, 100},
        {"P2Dist Y", Float, -15},
        {"P2Life", Int, 800},
        {"P2MoveType", Int, TypeH},
        {"P2StateNo", Int, 5000},
        {"P2StateType", Int, TypeA},
        {"pos x", Float, 150},
        {"pos y", Float, -5},
        {"Power", Int, 1500},
        {"PowerMax", Int, 3000},
        {"PrevStateNo", Int, 20},
        {"RoundNo", Int, 2},
        {"RoundState", Int, 2},
        {"SelfAnimExist(10)", Int, 1},  // in the character's own list
        {"SelfAnimExist(20)", Int, 0},
        {"StateNo", Int, 200},
        {"StateType", Int, TypeS},
        {"SysFVar(1)", Float, 1.25},
        {"SysVar(4)", Int, 9},
        {"Time", Int, 11},
        {"StateTime", Int, 11},
        {"Var(59)", Int, 42},
        {"vel x", Float, 1.5},
        {"vel y", Float, -2.0},
        {"XVelAdd", Float, UndefinedFloat},
        {"YVelAdd", Float, UndefinedFloat},
        // Letter case is ignored; spaces are not.
        {"ANIMELEMTIME(2)", Int, 2},
        {"p2dist x", Float, 100},
        {"VEL X", Float, 1.5},
        {"Varx", Int, UndefinedValue},  // Var with the argument x
        {"StateType = S", Int, 1},
        {"StateType = 3001", Int, 1},
        {"P2StateType = A", Int, 1},
        {"MoveType = H", Int, 0},
        // Integer names have no float value and float names no integer value.
        {"Life", Float, UndefinedFloat},
        {"pos x", Int, UndefinedValue},
    };
    for (const TriggerCase& c : cases) {
        if (c.eval == Int) {
            EXPECT_EQ(ival(c.text), int32_t(c.expected)) << c.text;
        } else {
            EXPECT_FLOAT_EQ(fval(c.text), float(c.expected)) << c.text;
        }
    }
}

// Each symbol parses to a NodeName holding its code. Those with has_value evaluate to that same
// code, and the others give UndefinedValue.
TEST_F(TriggerTest, SymbolsAreTheirOwnCode) {
    struct Case {
        const char* text;
        int code;
        bool has_value;
    };
    const std::vector<Case> cases = {
        {"S", TypeS, true}, {"C", TypeC, true}, {"A", TypeA, true}, {"L", TypeL, true},
        {"U", TypeU, true}, {"N", TypeN, true}, {"H", TypeH, true}, {"I", TypeI, true},
        {"T", TypeT, true}, {"P", TypeP, true}, {"F", TypeF, true},
        {"Light", HitLight, true}, {"Medium", HitMedium, true}, {"Med", HitMedium, true},
        {"Hard", HitHard, true}, {"Back", HitBack, true}, {"Up", HitUp, true}, {"DiagUp", HitDiagUp, true},
        {"High", GroundHigh, true}, {"Low", GroundLow, true}, {"Trip", GroundTrip, true},
        {"Hit", PriorityHit, false}, {"Miss", PriorityMiss, false}, {"Dodge", PriorityDodge, false},
        {"None", SymbolNone, false}, {"p1", PosP1, false}, {"p2", PosP2, false},
        {"Front", PosFront, false}, {"Left", PosLeft, false}, {"Right", PosRight, false},
        {"Intro", FlagIntro, true}, {"Invisible", FlagInvisible, true}, {"RoundNotOver", FlagRoundNotOver, true},
        {"NoBarDisplay", FlagNoBarDisplay, true}, {"NoBG", FlagNoBG, true}, {"NoFG", FlagNoFG, true},
        {"NoStandGuard", FlagNoStandGuard, true}, {"NoCrouchGuard", FlagNoCrouchGuard, true},
        {"NoAirGuard", FlagNoAirGuard, true}, {"NoAutoTurn", FlagNoAutoTurn, true},
        {"NoJuggleCheck", FlagNoJuggleCheck, true}, {"NoKOSnd", FlagNoKOSnd, true},
        {"NoKOSlow", FlagNoKOSlow, true}, {"NoShadow", FlagNoShadow, true},
        {"GlobalNoShadow", FlagGlobalNoShadow, true}, {"NoMusic", FlagNoMusic, true},
        {"NoWalk", FlagNoWalk, true}, {"TimerFreeze", FlagTimerFreeze, true},
        {"Unguardable", 9018, true},
        // GetHitVar field names alone: recognised, no value.
        {"Type", FieldType, false}, {"AnimType", FieldAnimType, false}, {"AirType", FieldAirType, false},
        {"GroundType", FieldGroundType, false}, {"Damage", FieldDamage, false},
        {"HitCount", FieldHitCount, false}, {"FallCount", FieldFallCount, false},
        {"HitShakeTime", FieldHitShakeTime, false}, {"HitTime", FieldHitTime, false},
        {"SlideTime", FieldSlideTime, false}, {"CtrlTime", FieldCtrlTime, false},
        {"RecoverTime", FieldRecoverTime, false}, {"XOff", FieldXOff, false}, {"YOff", FieldYOff, false},
        {"ZOff", FieldZOff, false}, {"XVel", FieldXVel, false}, {"YVel", FieldYVel, false},
        {"YAccel", FieldYAccel, false}, {"ChainID", FieldChainID, false}, {"Guarded", FieldGuarded, false},
        {"Fall", FieldFall, false}, {"Fall.Damage", FieldFallDamage, false},
        {"Fall.XVel", FieldFallXVel, false}, {"Fall.YVel", FieldFallYVel, false},
        {"Fall.Recover", FieldFallRecover, false}, {"Fall.RecoverTime", FieldFallRecoverTime, false},
        {"Fall.Kill", FieldFallKill, false}, {"Fall.EnvShake.Time", FieldFallEnvShakeTime, false},
        {"Fall.EnvShake.Freq", FieldFallEnvShakeFreq, false}, {"Fall.EnvShake.Ampl", FieldFallEnvShakeAmpl, false},
        {"Fall.EnvShake.Phase", FieldFallEnvShakePhase, false},
    };
    for (const Case& c : cases) {
        ExprTree tree = parse_expression(c.text);
        EXPECT_EQ(tree->kind, NodeName) << c.text;
        EXPECT_EQ(tree->code, c.code) << c.text;
        EXPECT_EQ(exec_btree(self, tree), c.has_value ? c.code : UndefinedValue) << c.text;
    }
}

// Facing left swaps the edges: BackEdgeBodyDist = 85 + 10 = 95, FrontEdgeDist = |-95| = 95, and
// FrontEdgeBodyDist = |-95 - 12| = 107.
TEST_F(TriggerTest, ScreenEdgesWhenFacingLeft) {
    self.facing = -1;
    const std::vector<TriggerCase> cases = {
        {"BackEdgeDist", Float, 85},       // right
        {"BackEdgeBodyDist", Float, 95},   // right + edge_back
        {"FrontEdgeDist", Float, 95},      // |left|
        {"FrontEdgeBodyDist", Float, 107},  // |left - edge_front|
    };
    for (const TriggerCase& c : cases) EXPECT_FLOAT_EQ(fval(c.text), float(c.expected)) << c.text;
}

// The body distance subtracts the facing sides, so it stays positive while the bodies are apart on
// either side and turns negative once they overlap.
TEST_F(TriggerTest, BodyDistanceIsPositiveWhileApartOnEitherSide) {
    other.x_pos = 50.0f;  // now behind: (150 - 16) - (50 + 14)
    EXPECT_FLOAT_EQ(fval("P2BodyDist X"), 70.0f);
    other.x_pos = 170.0f;  // overlapping bodies: (170 - 14) - (150 + 16)
    EXPECT_FLOAT_EQ(fval("P2BodyDist X"), -10.0f);
}

// elemno counts from zero, so AnimElem = 2 holds at elemno 1 with pos_time 0. It fails one tick
// later and on the next element.
TEST_F(TriggerTest, AnimElemHoldsOnlyOnTheFirstTickOfTheElement) {
    ExprTree trigger = parse_expression("AnimElem = 2");
    self.elemno = 1;
    self.pos_time = 0;
    EXPECT_TRUE(trigger_holds(self, trigger));
    self.pos_time = 1;
    EXPECT_FALSE(trigger_holds(self, trigger));
    self.elemno = 2;
    self.pos_time = 0;
    EXPECT_FALSE(trigger_holds(self, trigger));
}

// An elemno past the frame count, or a null action, gives no value instead of reading outside the
// frames.
TEST_F(TriggerTest, AnimElemTimeStaysWithinTheActionsFrames) {
    self.elemno = 7;  // stale index from a longer action
    EXPECT_EQ(ival("AnimElemTime(1)"), UndefinedValue);
    self.elemno = 0;
    self.action = nullptr;
    EXPECT_EQ(ival("AnimElemTime(1)"), UndefinedValue);
    EXPECT_EQ(ival("Anim"), UndefinedValue);
}

// Phases map to RoundState 0 to 4, and PhaseRoundEnd has no value. Both sides of the || are then
// undefined, so the trigger fails even though the two sides are complementary.
TEST_F(TriggerTest, RoundStateFollowsThePhase) {
    const std::vector<std::pair<int, int32_t>> cases = {
        {PhaseStartWait, 0}, {PhaseIntro, 1}, {PhaseFight, 2}, {PhaseKo, 3}, {PhaseWinPoses, 4},
        {PhaseRoundEnd, UndefinedValue},
    };
    for (const auto& [phase, expected] : cases) {
        match.phase = phase;
        EXPECT_EQ(ival("RoundState"), expected) << phase;
    }
    match.phase = PhaseRoundEnd;
    EXPECT_FALSE(holds("RoundState = 4 || RoundState != 4"));
}

// Seed 7 makes the draws repeatable. Each of the 201 evaluations must lie in 0..999, and not all
// of them may be equal.
TEST_F(TriggerTest, RandomIsDrawnAnewBetweenZeroAnd999) {
    fight_random_seed(fight_random, 7);
    ExprTree random = parse_expression("Random");
    bool differed = false;
    const int32_t first = exec_btree(self, random);
    for (int i = 0; i < 200; ++i) {
        const int32_t v = exec_btree(self, random);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 999);
        differed = differed || v != first;
    }
    EXPECT_TRUE(differed);
}

// Without an enemy or character data, the P2 names, LifeMax, PowerMax and const names have no
// value. SelfAnimExist gives 0.
TEST_F(TriggerTest, NamesWithoutAnEnemyOrCharacterHaveNoValue) {
    self.enemy = nullptr;
    self.chardata = nullptr;
    for (const char* text : {"P2Life", "P2StateNo", "P2MoveType", "P2StateType", "LifeMax", "PowerMax",
                             "const(size.height)"}) {
        EXPECT_EQ(ival(text), UndefinedValue) << text;
    }
    for (const char* text : {"P2Dist X", "P2Dist Y", "P2BodyDist X", "P2BodyDist Y", "const(movement.yaccel)"}) {
        EXPECT_FLOAT_EQ(fval(text), UndefinedFloat) << text;
    }
    EXPECT_EQ(ival("SelfAnimExist(10)"), 0);  // no actions at all
}

// command_time 0 means the command is inactive, and any positive time makes it active.
TEST_F(TriggerTest, CommandTestsTheNamedCommandOfThisPlayer) {
    self.command_time[0] = 0;
    EXPECT_EQ(ival("Command = \"x\""), 0);
    EXPECT_EQ(ival("Command != \"x\""), 1);
    self.command_time[0] = 2;
    EXPECT_EQ(ival("command = \"X\""), 1);  // names compared ignoring letter case
    // The left side must be a name and the right side a quoted text.
    EXPECT_EQ(ival("1 = \"x\""), UndefinedValue);
    EXPECT_EQ(ival("Command = x"), 0);  // x is no quoted text
}

}  // namespace
