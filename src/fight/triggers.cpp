// triggers.cpp: the catalogue of trigger names and symbols, what each reads
// from the fighter, its enemy and the match, and the const(...) names.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "fight/fight_random.h"
#include "fight/match_record.h"
#include "stage/camera.h"
#include "character/character.h"
#include "deffile/deffile.h"
#include "expr/expr.h"
#include "expr/trigger_catalogue.h"
#include "fight/expr_eval.h"
#include "fight/expr_eval_internal.h"
#include "fight/player.h"

namespace {

// Half the 320-unit logical screen: the camera x is its centre.
constexpr float HalfScreen = 160.0f;

// Keeps the low 32 bits of a 64-bit result, so sums and products wrap instead of overflowing; for
// example, 2^31 becomes INT32_MIN.
int32_t wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// Index arguments are integers; an undefined one gives undefined.
int32_t argument(const Player& p, const ExprNode& n) { return exec_btree(p, n.right.get()); }

// The array's element count is deduced from the reference. A negative index is rejected before the
// cast to size_t, so it cannot turn into a huge positive one.
template <typename T, size_t Count>
bool in_range(int32_t index, const T (&)[Count]) { return index >= 0 && size_t(index) < Count; }

// abs gives -2x for a negative x, so abs(-3) is 6.
int32_t abs_int(const Player& p, const ExprNode& n) {
    const int32_t x = argument(p, n);
    if (x == UndefinedValue) return UndefinedValue;
    // The product is formed in 64 bits. For INT32_MIN it is 2^32, which wraps to 0.
    return x >= 0 ? x : wrap(int64_t(x) * -2);
}
float abs_float(const Player& p, const ExprNode& n) {
    // There is no undefined test here, unlike the integer form. For example, -2.5 gives 5.0.
    const float x = exec_fbtree(p, n.right.get());
    return x >= 0.0f ? x : -2.0f * x;
}

int32_t anim(const Player& p, const ExprNode&) { return p.action ? p.action->number : UndefinedValue; }
// Elements are numbered from 1. The number is reported only on the tick an element starts, when
// pos_time is still 0; on every later tick of that element the result is -1.
int32_t anim_elem(const Player& p, const ExprNode&) { return p.pos_time == 0 ? p.elemno + 1 : -1; }

// Ticks since element n started; zero or negative while it is still to come.
int32_t anim_elem_time(const Player& p, const ExprNode& n) {
    const int32_t elem = argument(p, n);
    const Action* action = p.action;
    if (elem == UndefinedValue || !action) return UndefinedValue;
    // Bounded by the frames actually held, whatever the count says.
    const int count = std::min(action->frame_count, int32_t(action->frames.size()));
    if (elem < 1 || elem > count) return UndefinedValue;
    const int k = elem - 1;
    const int e = p.elemno;
    if (e < 0 || e >= count) return UndefinedValue;
    // The sum starts at the time spent in the current element. For an earlier element it adds the
    // frame times from that element up to the current one; for a later one it subtracts the times
    // of the frames still between them. With frame times 3, 4, 5 and current element 3 (elemno 2)
    // at pos_time 1, element 1 gives 1 + 3 + 4 = 8. From element 1 (elemno 0) at pos_time 2,
    // element 3 gives 2 - 3 - 4 = -5.
    int64_t t = p.pos_time;
    for (int j = k; j < e; ++j) t += action->frames[j].time;
    for (int j = e; j < k; ++j) t -= action->frames[j].time;
    return wrap(t);
}

int32_t action_exists(const Action* list, int32_t number) {
    // An undefined action number stays undefined instead of reading as absent.
    if (number == UndefinedValue) return UndefinedValue;
    return find_action(list, number) ? 1 : 0;
}
// This searches whichever list the current animation is drawn from, which can belong to another
// fighter.
int32_t anim_exist(const Player& p, const ExprNode& n) { return action_exists(p.anim_owner_actions, argument(p, n)); }
// This always searches the fighter's own action list, or nothing when it has no character data.
int32_t self_anim_exist(const Player& p, const ExprNode& n) {
    return action_exists(p.chardata ? p.chardata->actions.get() : nullptr, argument(p, n));
}

// Distances from the fighter's position to the screen limits. The left one is
// measured from camera x + 160 - screenleft, as character files expect.
struct EdgeDistances {
    float left;
    float right;
};
EdgeDistances edge_distances(const Player& p) {
    // With no stage, both screen limits count as zero.
    const Stage* stage = camera.stage;
    const float screenleft = stage ? float(stage->screenleft) : 0.0f;
    const float screenright = stage ? float(stage->screenright) : 0.0f;
    // For example, with camera x 100, screenleft 15 and x_pos 50, the left value is 50 - 100 - 160
    // + 15 = -195. The sign is kept here and removed by the callers.
    return {p.x_pos - float(camera.x) - HalfScreen + screenleft,
            float(camera.x) - screenright + HalfScreen - p.x_pos};
}
float magnitude(float v) { return v < 0.0f ? -v : v; }
float back_edge_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // Facing 1 puts the back toward the left limit; any other facing puts it toward the right.
    return magnitude(p.facing == 1 ? d.left : d.right);
}
float back_edge_body_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // The body's back extent, edge_back, is taken off the left value or added to the right one
    // before the sign is dropped.
    return magnitude(p.facing == 1 ? d.left - float(p.edge_back) : d.right + float(p.edge_back));
}
float front_edge_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    return magnitude(p.facing == 1 ? d.right : d.left);
}
float front_edge_body_dist(const Player& p, const ExprNode&) {
    const EdgeDistances d = edge_distances(p);
    // Mirrors the back-body case, using edge_front with the opposite signs on each side.
    return magnitude(p.facing == 1 ? d.right + float(p.edge_front) : d.left - float(p.edge_front));
}

int32_t can_recover(const Player& p, const ExprNode&) {
    // A hit without Fall_Recover can never be recovered from. Otherwise recovery waits until
    // recover_time has counted down to 0.
    if (p.gethit.Fall_Recover == 0) return 0;
    return p.recover_time == 0 ? 1 : 0;
}

float fvar(const Player& p, const ExprNode& n) {
    const int32_t i = argument(p, n);
    // An index outside the array gives undefined. The same rule holds for var, sysfvar and sysvar
    // below.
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
int32_t get_hit_var_int(const Player& p, const ExprNode& n) {
    // The integer form answers only AnimType, GroundType and Fall; the float form answers only the
    // three velocity and acceleration fields. Every other symbol gives undefined.
    switch (field_code(n)) {
        case FieldAnimType: return p.gethit.AnimType;
        case FieldGroundType: return p.gethit.GroundType;
        case FieldFall: return p.gethit.Fall;
        default: return UndefinedValue;
    }
}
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
    const bool all = id == UndefinedValue || id < 0;
    int32_t count = 0;
    for (const Explod& e : p.explods) {
        // For example, with explods of ids 5, 5 and 7, NumExplod(5) is 2, while NumExplod(-1) and
        // NumExplod with no argument are both 3.
        if (all || e.id == id) ++count;
    }
    return count;
}

// Gap between the bodies along x, positive while they are apart.
float p2_body_dist_x(const Player& p, const ExprNode&) {
    const Player* e = p.enemy;
    if (!e) return UndefinedFloat;
    // Each body's front extent, player_front, is used on its facing side. For example, the fighter
    // at 0 and the enemy at 50, both with player_front 10, give (50 - 10) - (0 + 10) = 30.
    // Overlapping bodies give a negative gap.
    if (p.x_pos < e->x_pos) return (e->x_pos - float(e->player_front)) - (p.x_pos + float(p.player_front));
    return (p.x_pos - float(p.player_front)) - (e->x_pos + float(e->player_front));
}
float p2_dist_x(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->x_pos - p.x_pos : UndefinedFloat; }
float p2_dist_y(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->y_pos - p.y_pos : UndefinedFloat; }
int32_t p2_life(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->life : UndefinedValue; }
int32_t p2_move_type(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->movetype : UndefinedValue; }
int32_t p2_state_no(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->stateno : UndefinedValue; }
int32_t p2_state_type(const Player& p, const ExprNode&) { return p.enemy ? p.enemy->type : UndefinedValue; }

int32_t life_max(const Player& p, const ExprNode&) { return p.chardata ? p.chardata->life : UndefinedValue; }
int32_t power_max(const Player& p, const ExprNode&) { return p.chardata ? p.chardata->power : UndefinedValue; }

int32_t round_state(const Player&, const ExprNode&) {
    // Match phases map to 0 through 4 in the order they are listed; any other phase gives
    // undefined.
    switch (match.phase) {
        case PhaseStartWait: return 0;
        case PhaseIntro: return 1;
        case PhaseFight: return 2;
        case PhaseKo: return 3;
        case PhaseWinPoses: return 4;
        default: return UndefinedValue;
    }
}


// Each macro expands to a captureless lambda reading one Player field, so it can stand where a
// reader pointer is stored in the constexpr table.
#define INT_FIELD(field) [](const Player& p, const ExprNode&) -> int32_t { return p.field; }
#define FLOAT_FIELD(field) [](const Player& p, const ExprNode&) -> float { return p.field; }

// A row maps a catalogue code to its two readers. A trigger with only one reader has no value in
// the other kind of evaluation.
struct ReaderRow {
    int code;
    IntReader int_value;      // null: no value in integer evaluation
    FloatReader float_value;  // null: no value in float evaluation
};

// Keyed by the catalogue's codes; Time and StateTime share theirs.
constexpr ReaderRow Readers[] = {
    {TrigAbs, abs_int, abs_float},
    {TrigAlive, INT_FIELD(alive), nullptr},
    {TrigAnim, anim, nullptr},
    {TrigAnimElem, anim_elem, nullptr},
    {TrigAnimElemTime, anim_elem_time, nullptr},
    {TrigAnimExist, anim_exist, nullptr},
    {TrigAnimTime, [](const Player& p, const ExprNode&) -> int32_t { return wrap(int64_t(p.actiontime) - p.curlooptime); }, nullptr},
    {TrigBackEdgeBodyDist, nullptr, back_edge_body_dist},
    {TrigBackEdgeDist, nullptr, back_edge_dist},
    {TrigCanRecover, can_recover, nullptr},
    {TrigCeil, argument, nullptr},
    {TrigCtrl, INT_FIELD(ctrl), nullptr},
    {TrigFacing, INT_FIELD(facing), nullptr},
    {TrigFloor, argument, nullptr},
    {TrigFrontEdgeBodyDist, nullptr, front_edge_body_dist},
    {TrigFrontEdgeDist, nullptr, front_edge_dist},
    {TrigFVar, nullptr, fvar},
    {TrigGetHitVar, get_hit_var_int, get_hit_var_float},
    {TrigHitFall, INT_FIELD(gethit.Fall), nullptr},
    {TrigHitOver, [](const Player& p, const ExprNode&) -> int32_t { return p.Hittime == 0 ? 1 : 0; }, nullptr},
    {TrigHitShakeOver, [](const Player& p, const ExprNode&) -> int32_t { return p.hitpause == 0 ? 1 : 0; }, nullptr},
    {TrigLife, INT_FIELD(life), nullptr},
    {TrigLifeMax, life_max, nullptr},
    {TrigMoveContact, INT_FIELD(MoveContact), nullptr},
    {TrigMoveGuarded, INT_FIELD(MoveGuarded), nullptr},
    {TrigMoveHit, INT_FIELD(MoveHit), nullptr},
    {TrigMoveReversed, INT_FIELD(MoveReversed), nullptr},
    {TrigMoveType, INT_FIELD(movetype), nullptr},
    {TrigNumExplod, num_explod, nullptr},
    {TrigP2BodyDistX, nullptr, p2_body_dist_x},
    {TrigP2BodyDistY, nullptr, p2_dist_y},
    {TrigP2DistX, nullptr, p2_dist_x},
    {TrigP2DistY, nullptr, p2_dist_y},
    {TrigP2Life, p2_life, nullptr},
    {TrigP2MoveType, p2_move_type, nullptr},
    {TrigP2StateNo, p2_state_no, nullptr},
    {TrigP2StateType, p2_state_type, nullptr},
    {TrigPosX, nullptr, FLOAT_FIELD(x_pos)},
    {TrigPosY, nullptr, FLOAT_FIELD(y_pos)},
    {TrigPower, INT_FIELD(power), nullptr},
    {TrigPowerMax, power_max, nullptr},
    {TrigPrevStateNo, INT_FIELD(prevstateno), nullptr},
    {TrigRandom, [](const Player&, const ExprNode&) -> int32_t { return fight_rand() % 1000; }, nullptr},
    {TrigRoundNo, [](const Player&, const ExprNode&) -> int32_t { return match.round_no; }, nullptr},
    {TrigRoundState, round_state, nullptr},
    {TrigSelfAnimExist, self_anim_exist, nullptr},
    {TrigStateNo, INT_FIELD(stateno), nullptr},
    {TrigStateType, INT_FIELD(type), nullptr},
    {TrigSysFVar, nullptr, sysfvar},
    {TrigSysVar, sysvar, nullptr},
    {TrigTime, INT_FIELD(statetime), nullptr},
    {TrigVar, var, nullptr},
    {TrigVelX, nullptr, FLOAT_FIELD(x_speed)},
    {TrigVelY, nullptr, FLOAT_FIELD(y_speed)},
};

#undef INT_FIELD
#undef FLOAT_FIELD

}  // namespace

// Catalogue row by row, built at compile time: a symbol standing for its own code reads that
// code (in integer evaluation only), any other name what its code's readers read.
constinit const std::array<TriggerReaders, TriggerCatalogueSize> TriggerReadersByRow = [] {
    // Value-initialised, so a catalogue row that matches no Readers entry keeps both readers null.
    std::array<TriggerReaders, TriggerCatalogueSize> out{};
    for (size_t row = 0; row < TriggerCatalogueSize; ++row) {
        if (TriggerCatalogue[row].own_value) {
            // For such symbols the value is the node's own code, which is why they have no float
            // reader.
            out[row].int_value = [](const Player&, const ExprNode& n) -> int32_t { return n.code; };
            continue;
        }
        // This is a linear scan with no break, so a duplicated code would take the last matching
        // entry. Catalogue rows that share a code, like Time and StateTime, all get the same
        // readers.
        for (const ReaderRow& r : Readers) {
            if (r.code == TriggerCatalogue[row].code) out[row] = {r.int_value, r.float_value};
        }
    }
    return out;
}();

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
        default: return UndefinedValue;
    }
}

// This ties the span of velocity codes to VelocityCount, so code minus ConstVelocityFirst below
// runs from 0 to VelocityCount - 1.
static_assert(ConstVelocityLast - ConstVelocityFirst + 1 == VelocityCount);

float constant_float(const Player& player, int code) {
    const CharacterData* data = player.chardata;
    if (!data) return UndefinedFloat;
    // Velocity constants are read by offset from the first code; any code outside that range,
    // other than the y acceleration, gives undefined.
    if (code >= ConstVelocityFirst && code <= ConstVelocityLast) return data->velocity[code - ConstVelocityFirst];
    if (code == ConstYAccel) return data->yaccel;
    return UndefinedFloat;
}
