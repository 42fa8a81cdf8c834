// triggers.cpp: the catalogue of trigger names and symbols, what each reads
// from the fighter, its enemy and the match, and the const(...) names.
#include <algorithm>
#include <cstdlib>

#include "fight/fight_random.h"
#include "fight/match_record.h"
#include "stage/camera.h"
#include "character/character.h"
#include "deffile/deffile.h"
#include "expr/expr.h"
#include "expr/expr_internal.h"
#include "fight/player.h"

namespace {

// Half the 320-unit logical screen: the camera x is its centre.
constexpr float HalfScreen = 160.0f;

// Keeps the low 32 bits of a 64-bit result as two's complement, so 2^31 comes back as INT32_MIN
// and -1 stays -1; sums done in 64 bits then wrap the way 32-bit arithmetic would.
int32_t wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// Index arguments are integers; an undefined one gives undefined.
int32_t argument(const Player& p, const ExprNode& n) { return exec_btree(p, n.right.get()); }

// Takes the array only to deduce its element count, so each variable reader checks against its own
// array's size; a negative index is rejected before the size_t cast could turn it into a large
// positive one.
template <typename T, size_t Count>
bool in_range(int32_t index, const T (&)[Count]) { return index >= 0 && size_t(index) < Count; }

// abs gives -2x for a negative x, so abs(-3) is 6.
int32_t abs_int(const Player& p, const ExprNode& n) {
    const int32_t x = argument(p, n);
    // An undefined argument passes through untouched rather than being doubled into an ordinary
    // number.
    if (x == UndefinedValue) return UndefinedValue;
    // The product is formed in 64 bits and only then cut to 32 bits, so abs(-3) is wrap(6), which
    // is 6.
    return x >= 0 ? x : wrap(int64_t(x) * -2);
}
// The float form follows the same rule as the integer one, so abs(-1.5) gives 3.0.
float abs_float(const Player& p, const ExprNode& n) {
    const float x = exec_fbtree(p, n.right.get());
    return x >= 0.0f ? x : -2.0f * x;
}

// Anim is the number of the action currently set, or undefined while no action is set.
int32_t anim(const Player& p, const ExprNode&) { return p.action ? p.action->number : UndefinedValue; }
// Gives the one-based element number only on a tick where pos_time is zero, and -1 on every other
// tick. An AnimElem = n comparison with a valid element n can therefore hold only on that one
// tick.
int32_t anim_elem(const Player& p, const ExprNode&) { return p.pos_time == 0 ? p.elemno + 1 : -1; }

// Ticks since element n started; zero or negative while it is still to come.
int32_t anim_elem_time(const Player& p, const ExprNode& n) {
    const int32_t elem = argument(p, n);
    const Action* action = p.action;
    // An undefined argument and a missing action both give undefined before any frame is read.
    if (elem == UndefinedValue || !action) return UndefinedValue;
    // Bounded by the frames actually held, whatever the count says.
    const int count = std::min(action->frame_count, int32_t(action->frames.size()));
    // Element numbers are one-based, so 0, negatives and numbers past the frames held all give
    // undefined.
    if (elem < 1 || elem > count) return UndefinedValue;
    const int k = elem - 1;
    const int e = p.elemno;
    // The current element must also lie inside the frames, because the loops below index from it.
    if (e < 0 || e >= count) return UndefinedValue;
    int64_t t = p.pos_time;
    // Worked example with frame times 5, 4 and 3, current element index 1 and pos_time 2: for
    // element 1 (k=0) the first loop adds frames[0].time, giving 7. For element 3 (k=2) the second
    // loop subtracts frames[1].time, giving -2. For any pair of k and e, at most one of the two
    // loops runs.
    for (int j = k; j < e; ++j) t += action->frames[j].time;
    for (int j = e; j < k; ++j) t -= action->frames[j].time;
    // The running sum is kept in 64 bits and wrapped only at the end, so long frame times behave
    // as 32-bit arithmetic would.
    return wrap(t);
}

int32_t action_exists(const Action* list, int32_t number) {
    // An undefined number stays undefined instead of counting as a lookup that found nothing.
    if (number == UndefinedValue) return UndefinedValue;
    return find_action(list, number) ? 1 : 0;
}
// Looks in anim_owner_actions, the list ChangeAnim and ChangeAnim2 store before setting an action,
// so after ChangeAnim2 this checks numbers against the enemy's actions.
int32_t anim_exist(const Player& p, const ExprNode& n) { return action_exists(p.anim_owner_actions, argument(p, n)); }
int32_t self_anim_exist(const Player& p, const ExprNode& n) {
    // Always looks in the fighter's own character actions. Without character data, find_action is
    // given a null list.
    return action_exists(p.chardata ? p.chardata->actions.get() : nullptr, argument(p, n));
}

// Distances from the fighter's position to the screen limits. The left one is
// measured from camera x + 160 - screenleft, as character files expect.
struct EdgeDistances {
    float left;
    float right;
};
EdgeDistances edge_distances(const Player& p) {
    const Stage* stage = camera.stage;
    const float screenleft = stage ? float(stage->screenleft) : 0.0f;
    const float screenright = stage ? float(stage->screenright) : 0.0f;
    // Worked example with camera x 0, screenleft 15, screenright 15 and the fighter at x -100:
    // left is -100 - 0 - 160 + 15 = -245, and right is 0 - 15 + 160 + 100 = 245. A missing stage
    // counts both limits as 0.
    return {p.x_pos - float(camera.x) - HalfScreen + screenleft,
            float(camera.x) - screenright + HalfScreen - p.x_pos};
}
// Plain absolute value, without the doubling rule of abs, so each edge distance comes out positive
// whichever side of the limit the difference lands on.
float magnitude(float v) { return v < 0.0f ? -v : v; }
float back_edge_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // A facing of 1 puts the back toward the left limit; any other facing value uses the right
    // limit.
    return magnitude(p.facing == 1 ? d.left : d.right);
}
float back_edge_body_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // The body variant shifts by edge_back before taking the magnitude: left minus edge_back, or
    // right plus edge_back. With left -245 and edge_back 20, the result is 265.
    return magnitude(p.facing == 1 ? d.left - float(p.edge_back) : d.right + float(p.edge_back));
}
float front_edge_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // The front is the side opposite BackEdgeDist: the right limit for facing 1, the left limit
    // otherwise.
    return magnitude(p.facing == 1 ? d.right : d.left);
}
float front_edge_body_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // edge_front shifts the same way edge_back does above: it is added to right and subtracted
    // from left.
    return magnitude(p.facing == 1 ? d.right + float(p.edge_front) : d.left - float(p.edge_front));
}

int32_t can_recover(const Player& p, const ExprNode&) {
    // A hit that was not set up as recoverable gives 0, whatever recover_time holds.
    if (p.gethit.Fall_Recover == 0) return 0;
    // Otherwise the result is 1 only once recover_time has reached zero.
    return p.recover_time == 0 ? 1 : 0;
}

// The four variable readers share one rule. An argument outside the array, whether negative or
// past its end, gives the undefined value of the trigger's type instead of reading memory.
float fvar(const Player& p, const ExprNode& n) {
    const int32_t i = argument(p, n);
    return in_range(i, p.fvar) ? p.fvar[i] : UndefinedFloat;
}
int32_t var(const Player& p, const ExprNode& n) {
    const int32_t i = argument(p, n);
    return in_range(i, p.var) ? p.var[i] : UndefinedValue;
}
float sysfvar(const Player& p, const ExprNode& n) {
    const int32_t i = argument(p, n);
    return in_range(i, p.sysfvar) ? p.sysfvar[i] : UndefinedFloat;
}
int32_t sysvar(const Player& p, const ExprNode& n) {
    const int32_t i = argument(p, n);
    return in_range(i, p.sysvar) ? p.sysvar[i] : UndefinedValue;
}

// The GetHitVar argument is a field symbol; only six fields have a value.
int field_code(const ExprNode& n) { return (n.right && n.right->kind == NodeName) ? n.right->code : 0; }
// Integer fields that appear in the catalogue but have no case here, such as Damage or HitTime,
// give undefined.
int32_t get_hit_var_int(const Player& p, const ExprNode& n) {
    switch (field_code(n)) {
        case FieldAnimType: return p.gethit.AnimType;
        case FieldGroundType: return p.gethit.GroundType;
        case FieldFall: return p.gethit.Fall;
        default: return UndefinedValue;
    }
}
// The float half covers only XVel, YVel and YAccel; Fall.XVel and the other float fields give
// UndefinedFloat.
float get_hit_var_float(const Player& p, const ExprNode& n) {
    switch (field_code(n)) {
        case FieldXVel: return p.gethit.XVel;
        case FieldYVel: return p.gethit.YVel;
        case FieldYAccel: return p.gethit.YAccel;
        default: return UndefinedFloat;
    }
}

// No argument, or a negative one, counts every explod.
int32_t num_explod(const Player& p, const ExprNode& n) {
    const int32_t id = argument(p, n);
    // Explod ids are compared as given. With explods of ids 5, 5 and 7, NumExplod(5) gives 2,
    // while NumExplod(-1) or a bare NumExplod gives 3.
    const bool all = id == UndefinedValue || id < 0;
    int32_t count = 0;
    for (const Explod& e : p.explods) {
        if (all || e.id == id) ++count;
    }
    return count;
}

// Gap between the bodies along x, positive while they are apart.
float p2_body_dist_x(const Player& p, const ExprNode&) {
    const Player* e = p.enemy;
    // Without an enemy the distance is undefined rather than measured to some default position.
    if (!e) return UndefinedFloat;
    // When the fighter is on the left, each side's front width is taken toward the other. A
    // fighter at 0 with player_front 20 and an enemy at 100 with player_front 15 gives (100 - 15)
    // - (0 + 20) = 65.
    if (p.x_pos < e->x_pos) return (e->x_pos - float(e->player_front)) - (p.x_pos + float(p.player_front));
    // Equal positions also fall here. The mirrored form keeps the gap positive while the bodies
    // are apart and negative once they overlap, so two bodies at the same x with fronts 20 and 15
    // give -35.
    return (p.x_pos - float(p.player_front)) - (e->x_pos + float(e->player_front));
}
// P2Dist X is the signed difference, enemy minus fighter, not a magnitude, and it is not adjusted
// for facing.
float p2_dist_x(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->x_pos - p.x_pos : UndefinedFloat; }
float p2_dist_y(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->y_pos - p.y_pos : UndefinedFloat; }
// Each P2 reader follows the same rule: without an enemy it gives the undefined value of its type.
int32_t p2_life(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->life : UndefinedValue; }
int32_t p2_move_type(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->movetype : UndefinedValue; }
int32_t p2_state_no(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->stateno : UndefinedValue; }
int32_t p2_state_type(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->type : UndefinedValue; }

// LifeMax and PowerMax read life and power from the character data, not the fighter's current
// values, and are undefined without character data.
int32_t life_max(const Player& p, const ExprNode&) { return p.chardata ? p.chardata->life : UndefinedValue; }
int32_t power_max(const Player& p, const ExprNode&) { return p.chardata ? p.chardata->power : UndefinedValue; }

int32_t round_state(const Player&, const ExprNode&) {
    // Maps the match phase onto the numbers 0 to 4, in the order start wait, intro, fight, KO, win
    // poses; any other phase gives undefined.
    switch (match.phase) {
        case PhaseStartWait: return 0;
        case PhaseIntro: return 1;
        case PhaseFight: return 2;
        case PhaseKo: return 3;
        case PhaseWinPoses: return 4;
        default: return UndefinedValue;
    }
}

// Lets a bare symbol such as S or Light evaluate to its own code. StateType = S then compares the
// code that StateTypeSet stores in type with TypeS.
int32_t own_code(const Player&, const ExprNode& n) { return n.code; }

// Captureless lambdas convert to plain function pointers, which lets them sit in the constexpr
// Catalogue.
#define INT_FIELD(field) [](const Player& p, const ExprNode&) -> int32_t { return p.field; }
#define FLOAT_FIELD(field) [](const Player& p, const ExprNode&) -> float { return p.field; }

// abs and GetHitVar have both an int and a float reader, so the argument's type decides which of
// the two runs.
constexpr int ArgType = ExprUnknown;  // the node takes its argument's type

// Tried in this order; the first match wins, so Varx is Var with the argument x.
constexpr TriggerDef Catalogue[] = {
    {"abs", TrigAbs, ArgType, true, abs_int, abs_float},
    {"Alive", TrigAlive, ExprInt, false, INT_FIELD(alive), nullptr},
    {"Anim", TrigAnim, ExprInt, false, anim, nullptr},
    {"AnimElem", TrigAnimElem, ExprInt, false, anim_elem, nullptr},
    {"AnimElemTime", TrigAnimElemTime, ExprInt, true, anim_elem_time, nullptr},
    {"AnimExist", TrigAnimExist, ExprInt, true, anim_exist, nullptr},
    {"AnimTime", TrigAnimTime, ExprInt, false,
     [](const Player& p, const ExprNode&) -> int32_t { return wrap(int64_t(p.actiontime) - p.curlooptime); }, nullptr},
    {"BackEdgeBodyDist", TrigBackEdgeBodyDist, ExprFloat, false, nullptr, back_edge_body_dist},
    {"BackEdgeDist", TrigBackEdgeDist, ExprFloat, false, nullptr, back_edge_dist},
    {"CanRecover", TrigCanRecover, ExprInt, false, can_recover, nullptr},
    {"Ceil", TrigCeil, ExprInt, true, argument, nullptr},
    {"Command", TrigCommand, ExprText, false, nullptr, nullptr},
    {"Ctrl", TrigCtrl, ExprInt, false, INT_FIELD(ctrl), nullptr},
    {"Facing", TrigFacing, ExprInt, false, INT_FIELD(facing), nullptr},
    {"Floor", TrigFloor, ExprInt, true, argument, nullptr},
    {"FrontEdgeBodyDist", TrigFrontEdgeBodyDist, ExprFloat, false, nullptr, front_edge_body_dist},
    {"FrontEdgeDist", TrigFrontEdgeDist, ExprFloat, false, nullptr, front_edge_dist},
    {"FVar", TrigFVar, ExprFloat, true, nullptr, fvar},
    {"GetHitVar", TrigGetHitVar, ArgType, true, get_hit_var_int, get_hit_var_float},
    {"HitFall", TrigHitFall, ExprInt, false, INT_FIELD(gethit.Fall), nullptr},
    {"HitOver", TrigHitOver, ExprInt, false,
     [](const Player& p, const ExprNode&) -> int32_t { return p.Hittime == 0 ? 1 : 0; }, nullptr},
    {"HitShakeOver", TrigHitShakeOver, ExprInt, false,
     [](const Player& p, const ExprNode&) -> int32_t { return p.hitpause == 0 ? 1 : 0; }, nullptr},
    {"Life", TrigLife, ExprInt, false, INT_FIELD(life), nullptr},
    {"LifeMax", TrigLifeMax, ExprInt, false, life_max, nullptr},
    {"MoveContact", TrigMoveContact, ExprInt, false, INT_FIELD(MoveContact), nullptr},
    {"MoveGuarded", TrigMoveGuarded, ExprInt, false, INT_FIELD(MoveGuarded), nullptr},
    {"MoveHit", TrigMoveHit, ExprInt, false, INT_FIELD(MoveHit), nullptr},
    {"MoveReversed", TrigMoveReversed, ExprInt, false, INT_FIELD(MoveReversed), nullptr},
    {"MoveType", TrigMoveType, ExprInt, false, INT_FIELD(movetype), nullptr},
    {"NumExplod", TrigNumExplod, ExprInt, true, num_explod, nullptr},
    {"P2BodyDist X", TrigP2BodyDistX, ExprFloat, false, nullptr, p2_body_dist_x},
    {"P2BodyDist Y", TrigP2BodyDistY, ExprFloat, false, nullptr, p2_dist_y},
    {"P2Dist X", TrigP2DistX, ExprFloat, false, nullptr, p2_dist_x},
    {"P2Dist Y", TrigP2DistY, ExprFloat, false, nullptr, p2_dist_y},
    {"P2Life", TrigP2Life, ExprInt, false, p2_life, nullptr},
    {"P2MoveType", TrigP2MoveType, ExprInt, false, p2_move_type, nullptr},
    {"P2StateNo", TrigP2StateNo, ExprInt, false, p2_state_no, nullptr},
    {"P2StateType", TrigP2StateType, ExprInt, false, p2_state_type, nullptr},
    {"pos x", TrigPosX, ExprFloat, false, nullptr, FLOAT_FIELD(x_pos)},
    {"pos y", TrigPosY, ExprFloat, false, nullptr, FLOAT_FIELD(y_pos)},
    {"Power", TrigPower, ExprInt, false, INT_FIELD(power), nullptr},
    {"PowerMax", TrigPowerMax, ExprInt, false, power_max, nullptr},
    {"PrevStateNo", TrigPrevStateNo, ExprInt, false, INT_FIELD(prevstateno), nullptr},
    {"Random", TrigRandom, ExprInt, false,
     [](const Player&, const ExprNode&) -> int32_t { return fight_rand() % 1000; }, nullptr},
    {"RoundNo", TrigRoundNo, ExprInt, false,
     [](const Player&, const ExprNode&) -> int32_t { return match.round_no; }, nullptr},
    {"RoundState", TrigRoundState, ExprInt, false, round_state, nullptr},
    {"SelfAnimExist", TrigSelfAnimExist, ExprInt, true, self_anim_exist, nullptr},
    {"StateNo", TrigStateNo, ExprInt, false, INT_FIELD(stateno), nullptr},
    {"StateType", TrigStateType, ExprInt, false, INT_FIELD(type), nullptr},
    {"SysFVar", TrigSysFVar, ExprFloat, true, nullptr, sysfvar},
    {"SysVar", TrigSysVar, ExprInt, true, sysvar, nullptr},
    {"Time", TrigTime, ExprInt, false, INT_FIELD(statetime), nullptr},
    {"StateTime", TrigTime, ExprInt, false, INT_FIELD(statetime), nullptr},
    {"Var", TrigVar, ExprInt, true, var, nullptr},
    {"vel x", TrigVelX, ExprFloat, false, nullptr, FLOAT_FIELD(x_speed)},
    {"vel y", TrigVelY, ExprFloat, false, nullptr, FLOAT_FIELD(y_speed)},
    {"XVelAdd", TrigXVelAdd, ExprFloat, false, nullptr, nullptr},
    {"YVelAdd", TrigYVelAdd, ExprFloat, false, nullptr, nullptr},
    // GetHitVar field names; alone they have no value.
    {"Type", FieldType, ExprInt, false, nullptr, nullptr},
    {"AnimType", FieldAnimType, ExprInt, false, nullptr, nullptr},
    {"AirType", FieldAirType, ExprInt, false, nullptr, nullptr},
    {"GroundType", FieldGroundType, ExprInt, false, nullptr, nullptr},
    {"Damage", FieldDamage, ExprInt, false, nullptr, nullptr},
    {"HitCount", FieldHitCount, ExprInt, false, nullptr, nullptr},
    {"FallCount", FieldFallCount, ExprInt, false, nullptr, nullptr},
    {"HitShakeTime", FieldHitShakeTime, ExprInt, false, nullptr, nullptr},
    {"HitTime", FieldHitTime, ExprInt, false, nullptr, nullptr},
    {"SlideTime", FieldSlideTime, ExprInt, false, nullptr, nullptr},
    {"CtrlTime", FieldCtrlTime, ExprInt, false, nullptr, nullptr},
    {"RecoverTime", FieldRecoverTime, ExprInt, false, nullptr, nullptr},
    {"XOff", FieldXOff, ExprFloat, false, nullptr, nullptr},
    {"YOff", FieldYOff, ExprFloat, false, nullptr, nullptr},
    {"ZOff", FieldZOff, ExprFloat, false, nullptr, nullptr},
    {"XVel", FieldXVel, ExprFloat, false, nullptr, nullptr},
    {"YVel", FieldYVel, ExprFloat, false, nullptr, nullptr},
    {"YAccel", FieldYAccel, ExprFloat, false, nullptr, nullptr},
    {"ChainID", FieldChainID, ExprInt, false, nullptr, nullptr},
    {"Guarded", FieldGuarded, ExprInt, false, nullptr, nullptr},
    {"Fall", FieldFall, ExprInt, false, nullptr, nullptr},
    {"Fall.Damage", FieldFallDamage, ExprInt, false, nullptr, nullptr},
    {"Fall.XVel", FieldFallXVel, ExprFloat, false, nullptr, nullptr},
    {"Fall.YVel", FieldFallYVel, ExprFloat, false, nullptr, nullptr},
    {"Fall.Recover", FieldFallRecover, ExprInt, false, nullptr, nullptr},
    {"Fall.RecoverTime", FieldFallRecoverTime, ExprInt, false, nullptr, nullptr},
    {"Fall.Kill", FieldFallKill, ExprInt, false, nullptr, nullptr},
    {"Fall.EnvShake.Time", FieldFallEnvShakeTime, ExprInt, false, nullptr, nullptr},
    {"Fall.EnvShake.Freq", FieldFallEnvShakeFreq, ExprFloat, false, nullptr, nullptr},
    {"Fall.EnvShake.Ampl", FieldFallEnvShakeAmpl, ExprInt, false, nullptr, nullptr},
    {"Fall.EnvShake.Phase", FieldFallEnvShakePhase, ExprFloat, false, nullptr, nullptr},
    // Symbols read by the controllers only.
    {"p1", PosP1, ExprInt, false, nullptr, nullptr},
    {"p2", PosP2, ExprInt, false, nullptr, nullptr},
    {"Front", PosFront, ExprInt, false, nullptr, nullptr},
    {"Left", PosLeft, ExprInt, false, nullptr, nullptr},
    {"Right", PosRight, ExprInt, false, nullptr, nullptr},
    // Symbols whose value is their own code.
    {"S", TypeS, ExprInt, false, own_code, nullptr},
    {"C", TypeC, ExprInt, false, own_code, nullptr},
    {"A", TypeA, ExprInt, false, own_code, nullptr},
    {"L", TypeL, ExprInt, false, own_code, nullptr},
    {"U", TypeU, ExprInt, false, own_code, nullptr},
    {"N", TypeN, ExprInt, false, own_code, nullptr},
    {"H", TypeH, ExprInt, false, own_code, nullptr},
    {"I", TypeI, ExprInt, false, own_code, nullptr},
    {"T", TypeT, ExprInt, false, own_code, nullptr},
    {"P", TypeP, ExprInt, false, own_code, nullptr},
    {"F", TypeF, ExprInt, false, own_code, nullptr},
    {"Light", HitLight, ExprInt, false, own_code, nullptr},
    {"Medium", HitMedium, ExprInt, false, own_code, nullptr},
    {"Med", HitMedium, ExprInt, false, own_code, nullptr},
    {"Hard", HitHard, ExprInt, false, own_code, nullptr},
    {"Back", HitBack, ExprInt, false, own_code, nullptr},
    {"Up", HitUp, ExprInt, false, own_code, nullptr},
    {"DiagUp", HitDiagUp, ExprInt, false, own_code, nullptr},
    {"Hit", PriorityHit, ExprInt, false, nullptr, nullptr},
    {"Miss", PriorityMiss, ExprInt, false, nullptr, nullptr},
    {"Dodge", PriorityDodge, ExprInt, false, nullptr, nullptr},
    {"High", GroundHigh, ExprInt, false, own_code, nullptr},
    {"Low", GroundLow, ExprInt, false, own_code, nullptr},
    {"Trip", GroundTrip, ExprInt, false, own_code, nullptr},
    {"None", SymbolNone, ExprInt, false, nullptr, nullptr},
    {"Intro", FlagIntro, ExprInt, false, own_code, nullptr},
    {"Invisible", FlagInvisible, ExprInt, false, own_code, nullptr},
    {"RoundNotOver", FlagRoundNotOver, ExprInt, false, own_code, nullptr},
    {"NoBarDisplay", FlagNoBarDisplay, ExprInt, false, own_code, nullptr},
    {"NoBG", FlagNoBG, ExprInt, false, own_code, nullptr},
    {"NoFG", FlagNoFG, ExprInt, false, own_code, nullptr},
    {"NoStandGuard", FlagNoStandGuard, ExprInt, false, own_code, nullptr},
    {"NoCrouchGuard", FlagNoCrouchGuard, ExprInt, false, own_code, nullptr},
    {"NoAirGuard", FlagNoAirGuard, ExprInt, false, own_code, nullptr},
    {"NoAutoTurn", FlagNoAutoTurn, ExprInt, false, own_code, nullptr},
    {"NoJuggleCheck", FlagNoJuggleCheck, ExprInt, false, own_code, nullptr},
    {"NoKOSnd", FlagNoKOSnd, ExprInt, false, own_code, nullptr},
    {"NoKOSlow", FlagNoKOSlow, ExprInt, false, own_code, nullptr},
    {"NoShadow", FlagNoShadow, ExprInt, false, own_code, nullptr},
    {"GlobalNoShadow", FlagGlobalNoShadow, ExprInt, false, own_code, nullptr},
    {"NoMusic", FlagNoMusic, ExprInt, false, own_code, nullptr},
    {"NoWalk", FlagNoWalk, ExprInt, false, own_code, nullptr},
    {"TimerFreeze", FlagTimerFreeze, ExprInt, false, own_code, nullptr},
    {"Unguardable", FlagUnguardable, ExprInt, false, own_code, nullptr},
};

#undef INT_FIELD
#undef FLOAT_FIELD

// One const(...) name. The full text, including const( and the closing parenthesis, is matched.
// code is what constant_int or constant_float switch on, and value_type tells the caller which of
// the two to call.
struct ConstantDef {
    const char* name;
    int code;
    int value_type;
};

// Aliases share a code: const(velocity.jump.y) reads the same slot as const(velocity.jump.neu.y),
// and const(velocity.airjump.y) the same slot as const(velocity.airjump.neu.y).
constexpr ConstantDef Constants[] = {
    {"const(velocity.walk.fwd.x)", 6001, ExprFloat},
    {"const(velocity.walk.back.x)", 6002, ExprFloat},
    {"const(velocity.run.fwd.x)", 6003, ExprFloat},
    {"const(velocity.run.fwd.y)", 6004, ExprFloat},
    {"const(velocity.run.back.x)", 6005, ExprFloat},
    {"const(velocity.run.back.y)", 6006, ExprFloat},
    {"const(velocity.jump.neu.x)", 6007, ExprFloat},
    {"const(velocity.jump.neu.y)", 6008, ExprFloat},
    {"const(velocity.jump.y)", 6008, ExprFloat},
    {"const(velocity.jump.back.x)", 6009, ExprFloat},
    {"const(velocity.jump.back.y)", 6010, ExprFloat},
    {"const(velocity.jump.fwd.x)", 6011, ExprFloat},
    {"const(velocity.jump.fwd.y)", 6012, ExprFloat},
    {"const(velocity.runjump.back.x)", 6013, ExprFloat},
    {"const(velocity.runjump.back.y)", 6014, ExprFloat},
    {"const(velocity.runjump.fwd.x)", 6015, ExprFloat},
    {"const(velocity.runjump.fwd.y)", 6016, ExprFloat},
    {"const(velocity.airjump.neu.x)", 6017, ExprFloat},
    {"const(velocity.airjump.neu.y)", 6018, ExprFloat},
    {"const(velocity.airjump.y)", 6018, ExprFloat},
    {"const(velocity.airjump.back.x)", 6019, ExprFloat},
    {"const(velocity.airjump.back.y)", 6020, ExprFloat},
    {"const(velocity.airjump.fwd.x)", 6021, ExprFloat},
    {"const(velocity.airjump.fwd.y)", 6022, ExprFloat},
    {"const(movement.yaccel)", ConstYAccel, ExprFloat},
    {"const(size.ground.back)", ConstGroundBack, ExprInt},
    {"const(size.ground.front)", ConstGroundFront, ExprInt},
    {"const(size.air.back)", ConstAirBack, ExprInt},
    {"const(size.air.front)", ConstAirFront, ExprInt},
    {"const(size.height)", ConstHeight, ExprInt},
    {"const(size.head.pos.x)", ConstHeadPosX, ExprInt},
    {"const(size.head.pos.y)", ConstHeadPosY, ExprInt},
    {"const(size.mid.pos.x)", ConstMidPosX, ExprInt},
    {"const(size.mid.pos.y)", ConstMidPosY, ExprInt},
};

}  // namespace

const TriggerDef* find_trigger(std::string_view text) {
    // A linear search in catalogue order that returns the first matching entry. An entry that
    // takes an argument matches when its name starts the text, so the argument may follow; the
    // others must match the whole text. The pointer returned is into the static table.
    for (const TriggerDef& def : Catalogue) {
        const std::string_view name = def.name;
        if (def.takes_argument ? starts_with_word(text, name, int(name.size())) : same_word(text, name)) return &def;
    }
    // Null tells the caller the name is not a known trigger or symbol.
    return nullptr;
}

int find_constant(std::string_view name, int& type_out) {
    for (const ConstantDef& def : Constants) {
        // Only an exact whole-name match counts, and the first one found wins.
        if (same_word(name, def.name)) {
            type_out = def.value_type;
            return def.code;
        }
    }
    // When nothing matches, 0 comes back and type_out is left as the caller set it.
    return 0;
}

int32_t constant_int(const Player& player, int code) {
    const CharacterData* data = player.chardata;
    // Without character data, every constant is undefined.
    if (!data) return UndefinedValue;
    switch (code) {
        case ConstGroundBack: return data->ground_back;
        case ConstGroundFront: return data->ground_front;
        case ConstAirBack: return data->air_back;
        case ConstAirFront: return data->air_front;
        case ConstHeight: return data->height;
        case ConstHeadPosX: return data->head_pos_x;
        case ConstHeadPosY: return data->head_pos_y;
        case ConstMidPosX: return data->mid_pos_x;
        case ConstMidPosY: return data->mid_pos_y;
        // Float codes and unknown codes reach the default and give undefined, so calling the int
        // reader for a float constant yields no number.
        default: return UndefinedValue;
    }
}

// Ties the velocity code range to VelocityCount, so each code from ConstVelocityFirst to
// ConstVelocityLast maps to exactly one index from 0 to VelocityCount - 1 in the subtraction
// below.
static_assert(ConstVelocityLast - ConstVelocityFirst + 1 == VelocityCount);

float constant_float(const Player& player, int code) {
    const CharacterData* data = player.chardata;
    if (!data) return UndefinedFloat;
    // A velocity code indexes the array by its offset from the first code, so ConstVelocityFirst
    // reads velocity[0].
    if (code >= ConstVelocityFirst && code <= ConstVelocityLast) return data->velocity[code - ConstVelocityFirst];
    if (code == ConstYAccel) return data->yaccel;
    // Integer codes reach this line and give UndefinedFloat.
    return UndefinedFloat;
}
