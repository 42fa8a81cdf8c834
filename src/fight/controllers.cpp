// controllers.cpp: what each state controller does when it fires.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "fight/fight_random.h"
#include "stage/camera.h"
#include "fight/controller_params.h"
#include "fight/fight.h"

namespace {

// Both slot readers leave out untouched when the key is missing or evaluates to undefined, so a
// field passed straight in keeps its earlier value.
bool int_slot(const Player& player, const StateController& c, int slot, int32_t& out) {
    return int_param(player, param(c, slot), out);
}

bool float_slot(const Player& player, const StateController& c, int slot, float& out) {
    return float_param(player, param(c, slot), out);
}

// Sums that character files can push past the 32-bit range saturate instead of overflowing.
int32_t saturate(int64_t value) {
    // Example: life 2,000,000,000 plus 500,000,000 stops at INT32_MAX, which is 2,147,483,647.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t truncate_to_int(double value) {
    // NaN has no integer value, so it becomes 0. Values beyond the int32 range are clamped before
    // the cast, because casting them would be undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

const Action* own_actions(const Player& player) {
    return player.chardata ? player.chardata->actions.get() : nullptr;
}

const Statedef* own_states(const Player& player) {
    return player.chardata ? player.chardata->states.get() : nullptr;
}

void assert_special(Player& p, const StateController& c) {
    // Each of the three flag slots is read on its own. Missing keys and values outside
    // FlagIntro..FlagUnguardable are skipped without stopping the others.
    for (int slot : {SpecialFlag, SpecialFlag2, SpecialFlag3}) {
        int32_t flag;
        if (int_slot(p, c, slot, flag) && flag >= FlagIntro && flag <= FlagUnguardable)
            set_special_flag(p, flag, true);
    }
}

void change_anim(Player& p, const StateController& c, const Action* actions) {
    int32_t value;
    // Without a value key nothing changes, not even the action owner.
    if (!int_slot(p, c, AnimValue, value)) return;
    // The owner list is stored before set_action, and the AnimExist trigger checks numbers against
    // this same list.
    p.anim_owner_actions = actions;
    set_action(p, value);
    int32_t elem;
    // With no elem key, or no action after set_action, the elem step is skipped.
    if (!int_slot(p, c, AnimElem, elem) || !p.action) return;
    // An elem outside the action's frames would read past them: it is ignored.
    const int frame_count = static_cast<int>(p.action->frames.size());
    if (elem < 1 || elem > frame_count) return;
    p.elemno = elem - 1;
    p.duree_pos = p.action->frames[static_cast<size_t>(elem - 1)].time;
    int64_t before = 0;
    // Example with frame times 5, 4 and 3 and elem 3: elemno becomes 2, duree_pos becomes 3, and
    // actiontime becomes 1 + 5 + 4 = 10.
    for (int i = 0; i < elem - 1; ++i) before += p.action->frames[static_cast<size_t>(i)].time;
    p.actiontime = saturate(1 + before);
}

// ChangeState and SelfState: nothing at all without a value key; ctrl and anim override the header.
void change_state_controller(Player& p, const StateController& c) {
    // A value key that evaluates to undefined still lets ctrl and anim apply.
    if (!param(c, StateValue)) return;
    int32_t value;
    if (int_slot(p, c, StateValue, value)) change_state(p, value);
    int32_t ctrl;
    // Any nonzero ctrl value becomes 1.
    if (int_slot(p, c, StateCtrl, ctrl)) p.ctrl = ctrl != 0 ? 1 : 0;
    int32_t anim;
    if (int_slot(p, c, StateAnim, anim)) {
        // The anim is always looked up in the fighter's own actions, even after ChangeAnim2 has
        // set the enemy's list.
        p.anim_owner_actions = own_actions(p);
        set_action(p, anim);
    }
}

void life_add(Player& p, const StateController& c) {
    int32_t value;
    if (!int_slot(p, c, LifeAddValue, value)) return;
    const ExprNode* absolute = param(c, LifeAddAbsolute);
    // When absolute is given and evaluates to 0, the amount is first divided by defence_mul, so a
    // value of -100 with defence_mul 2 becomes -50. A missing absolute key leaves the value as
    // written.
    if (absolute && exec_btree(p, absolute) == 0) value = truncate_to_int(value / static_cast<double>(p.defence_mul));
    p.life = saturate(static_cast<int64_t>(p.life) + value);
    const ExprNode* kill = param(c, LifeAddKill);
    // A kill key given as 0 keeps the fighter at 1 life; without a kill key, life may drop to 0 or
    // below.
    if (p.life < 1 && kill && exec_btree(p, kill) == 0) p.life = 1;
}

void state_type_set(Player& p, const StateController& c) {
    int32_t value;
    // Each of the three keys is checked against its own allowed codes; any other value leaves that
    // field as it was.
    if (int_slot(p, c, TypeSetStatetype, value) && (value == TypeS || value == TypeA || value == TypeC || value == TypeL))
        p.type = value;
    if (int_slot(p, c, TypeSetPhysics, value) && (value == TypeS || value == TypeA || value == TypeC || value == TypeN))
        p.physics = value;
    if (int_slot(p, c, TypeSetMovetype, value) && (value == TypeA || value == TypeI || value == TypeH))
        p.movetype = value;
}

// VarSet and VarAdd: the first form whose key was given decides the target.
void var_set(Player& p, const StateController& c, bool add) {
    auto store_int = [add](int& target, int32_t value) {
        target = add ? saturate(static_cast<int64_t>(target) + value) : value;
    };
    auto store_float = [add](float& target, float value) { target = add ? target + value : value; };

    struct Form {
        int index_slot;
        int value_slot;
        bool is_float;
        int count;
        int* ints;
        float* floats;
    };
    const Form forms[] = {
        {VarSlotV, VarSlotValue, false, VarCount, p.var, nullptr},
        {VarSlotFv, VarSlotValue, true, FVarCount, nullptr, p.fvar},
        {VarSlotVarIndex, VarSlotVarValue, false, VarCount, p.var, nullptr},
        {VarSlotFvarIndex, VarSlotFvarValue, true, FVarCount, nullptr, p.fvar},
        {VarSlotSysvarIndex, VarSlotSysvarValue, false, SysVarCount, p.sysvar, nullptr},
        {VarSlotSysfvarIndex, VarSlotSysfvarValue, true, SysFVarCount, nullptr, p.sysfvar},
    };
    // Forms are tried in table order. The first form whose index key was given decides, and later
    // forms are not looked at even if that one fails. Example: v = 3 with value = 7 sets var[3] to
    // 7 for VarSet, or adds 7 for VarAdd.
    for (const Form& form : forms) {
        if (!param(c, form.index_slot)) continue;
        int32_t index;
        // An undefined or out-of-range index ends the controller without writing anything.
        if (!int_slot(p, c, form.index_slot, index) || index < 0 || index >= form.count) return;
        if (form.is_float) {
            float value;
            if (float_slot(p, c, form.value_slot, value)) store_float(form.floats[index], value);
        } else {
            int32_t value;
            if (int_slot(p, c, form.value_slot, value)) store_int(form.ints[index], value);
        }
        // After a valid index, the controller stops whether or not the value was readable.
        return;
    }
}

void var_random(Player& p, const StateController& c) {
    int32_t index;
    if (!int_slot(p, c, RandomV, index) || index < 0 || index >= VarCount) return;
    const ExprNode* range = param(c, RandomRange);
    int32_t low = 0;
    int32_t high = UndefinedValue;
    // A two-item range gives low and high; a single value is taken as high, with low 0. Example:
    // range = 5, 10 gives a span of 5 and a result of fight_rand() % 5 + 5.
    if (list_count(range) >= 2) {
        low = exec_btree(p, list_item(1, range));
        high = exec_btree(p, list_item(2, range));
    } else if (range) {
        high = exec_btree(p, range);
    }
    // An empty or reversed range, or either end undefined, leaves the variable as it was. This
    // also keeps span above zero for the modulo.
    if (low == UndefinedValue || high == UndefinedValue || low >= high) return;
    const int64_t span = static_cast<int64_t>(high) - low;
    p.var[index] = static_cast<int32_t>(fight_rand() % span + low);
}

// first and last outside the arrays are brought back inside them.
void var_range_set(Player& p, const StateController& c) {
    int32_t first;
    if (!int_slot(p, c, RangeFirst, first)) first = 0;
    int32_t last;
    // The integer value key wins over fvalue when both are given.
    if (param(c, RangeValue)) {
        // A missing last runs to the end of the array being written.
        if (!int_slot(p, c, RangeLast, last)) last = VarCount - 1;
        int32_t value;
        if (!int_slot(p, c, RangeValue, value)) return;
        // Example: first -3 and last 100 write every var from 0 to VarCount - 1, and a first past
        // last writes nothing.
        for (int32_t i = std::max(first, 0); i <= last && i < VarCount; ++i) p.var[i] = value;
    } else if (param(c, RangeFvalue)) {
        if (!int_slot(p, c, RangeLast, last)) last = FVarCount - 1;
        float value;
        if (!float_slot(p, c, RangeFvalue, value)) return;
        for (int32_t i = std::max(first, 0); i <= last && i < FVarCount; ++i) p.fvar[i] = value;
    }
}

void width(Player& p, const StateController& c) {
    // list_item picks the k-th item of a pair. A missing key or item leaves that width unchanged.
    auto item = [&](int slot, int k, int32_t& out) { return int_param(p, list_item(k, param(c, slot)), out); };
    // Widths are increased by the given amounts, not set, and the sums saturate like the other
    // sums here.
    auto widen = [](int& width, int32_t by) { width = saturate(static_cast<int64_t>(width) + by); };
    int32_t v;
    if (item(WidthEdge, 1, v)) widen(p.edge_front, v);
    if (item(WidthEdge, 2, v)) widen(p.edge_back, v);
    if (item(WidthPlayer, 1, v)) widen(p.player_front, v);
    if (item(WidthPlayer, 2, v)) widen(p.player_back, v);
    // value applies to both the edge and the player widths: its first item goes to the fronts and
    // its second to the backs.
    if (item(WidthValue, 1, v)) {
        widen(p.edge_front, v);
        widen(p.player_front, v);
    }
    if (item(WidthValue, 2, v)) {
        widen(p.edge_back, v);
        widen(p.player_back, v);
    }
}

enum class VelOp { Add, Mul, Set };

void velocity(Player& p, const StateController& c, VelOp op) {
    // Add, Mul and Set differ only in how the value meets the current speed, and x and y are
    // handled independently.
    auto apply = [op](float& target, float value) {
        if (op == VelOp::Add) target += value;
        else if (op == VelOp::Mul) target *= value;
        else target = value;
    };
    float value;
    if (float_slot(p, c, ParamX, value)) apply(p.x_speed, value);
    if (float_slot(p, c, ParamY, value)) apply(p.y_speed, value);
}

// Controllers small enough to say in one line each.
void set_attack_mul(Player& p, const StateController& c) { float_slot(p, c, ValueParam, p.attack_mul); }
// set_defence_mul writes straight into defence_mul, which life_add divides by.
void set_defence_mul(Player& p, const StateController& c) { float_slot(p, c, ValueParam, p.defence_mul); }
void change_own_anim(Player& p, const StateController& c) { change_anim(p, c, own_actions(p)); }
void change_enemy_anim(Player& p, const StateController& c) {
    // ChangeAnim2 falls back to the fighter's own actions when there is no enemy or the enemy has
    // no character data.
    change_anim(p, c, p.enemy && p.enemy->chardata ? p.enemy->chardata->actions.get() : own_actions(p));
}
void self_state(Player& p, const StateController& c) {
    // SelfState points state lookups back at the fighter's own states before the state changes.
    p.state_owner_states = own_states(p);
    change_state_controller(p, c);
}
void ctrl_set(Player& p, const StateController& c) {
    int32_t i;
    if (int_slot(p, c, ValueParam, i)) p.ctrl = i != 0 ? 1 : 0;
}
void gravity(Player& p, const StateController&) {
    // Gravity adds the character's yaccel once each time it fires; without character data it does
    // nothing.
    if (p.chardata) p.y_speed += p.chardata->yaccel;
}
void hit_fall_damage(Player& p, const StateController&) {
    // Subtracts the enemy's HitDef fall damage with saturation; life is not stopped at 0 here.
    if (p.enemy) p.life = saturate(static_cast<int64_t>(p.life) - p.enemy->hitdef.fall_damage);
}
void hit_fall_set(Player& p, const StateController& c) {
    int32_t i;
    // Only 0 and 1 are accepted for Fall; other values are ignored.
    if (int_slot(p, c, FallSetValue, i) && (i == 0 || i == 1)) p.gethit.Fall = i;
    float_slot(p, c, FallSetXvel, p.gethit.XVel);
    float_slot(p, c, FallSetYvel, p.gethit.YVel);
}
void hit_fall_vel(Player& p, const StateController&) {
    p.x_speed = p.gethit.Fall_XVel;
    p.y_speed = p.gethit.Fall_YVel;
}
void hit_vel_set(Player& p, const StateController& c) {
    int32_t i;
    // The keys act as switches: a nonzero x or y copies the stored get-hit velocity into that
    // speed.
    if (int_slot(p, c, ParamX, i) && i != 0) p.x_speed = p.gethit.XVel;
    if (int_slot(p, c, ParamY, i) && i != 0) p.y_speed = p.gethit.YVel;
}
void life_set(Player& p, const StateController& c) { int_slot(p, c, ValueParam, p.life); }
void play_snd(Player& p, const StateController& c) {
    // Without a value key, no sound request is built.
    if (!param(c, SndValue)) return;
    SoundRequest request;
    build_sound_request(p, c, request);
    play_snd_request(p, request);
}
void pos_add(Player& p, const StateController& c) {
    float f;
    // x moves along the facing, so PosAdd x = 10 moves right when facing is 1 and left when it is
    // -1.
    if (float_slot(p, c, ParamX, f)) p.x_pos += p.facing * f;
    if (float_slot(p, c, ParamY, f)) p.y_pos += f;
}
void pos_set(Player& p, const StateController& c) {
    float f;
    // x is set relative to the camera x, while y is set as an absolute value.
    if (float_slot(p, c, ParamX, f)) p.x_pos = static_cast<float>(camera.x) + f;
    float_slot(p, c, ParamY, p.y_pos);
}
void power_add(Player& p, const StateController& c) {
    int32_t i;
    if (int_slot(p, c, ValueParam, i)) p.power = saturate(static_cast<int64_t>(p.power) + i);
}
void power_set(Player& p, const StateController& c) { int_slot(p, c, ValueParam, p.power); }
void spr_priority(Player& p, const StateController& c) { int_slot(p, c, ValueParam, p.sprpriority); }
// Negates facing, so 1 becomes -1 and -1 becomes 1.
void turn(Player& p, const StateController&) { p.facing = static_cast<int8_t>(-p.facing); }
void var_add(Player& p, const StateController& c) { var_set(p, c, true); }
void var_assign(Player& p, const StateController& c) { var_set(p, c, false); }
void vel_add(Player& p, const StateController& c) { velocity(p, c, VelOp::Add); }
void vel_mul(Player& p, const StateController& c) { velocity(p, c, VelOp::Mul); }
void vel_set(Player& p, const StateController& c) { velocity(p, c, VelOp::Set); }
// Null and TargetBind run this handler and change nothing.
void nothing(Player&, const StateController&) {}

using Handler = void (*)(Player&, const StateController&);

struct HandlerRow {
    int code;
    Handler run;
};

// Each code should appear once; a repeated code leaves only its last handler in the table.
constexpr HandlerRow handler_rows[] = {
    {CtrlAssertSpecial, assert_special},   {CtrlAttackMulSet, set_attack_mul},
    {CtrlChangeAnim, change_own_anim},     {CtrlChangeAnim2, change_enemy_anim},
    {CtrlChangeState, change_state_controller}, {CtrlCtrlSet, ctrl_set},
    {CtrlDefenceMulSet, set_defence_mul},  {CtrlExplod, create_explod},
    {CtrlGravity, gravity},                {CtrlHitDef, execute_hitdef},
    {CtrlHitFallDamage, hit_fall_damage},  {CtrlHitFallSet, hit_fall_set},
    {CtrlHitFallVel, hit_fall_vel},        {CtrlHitVelSet, hit_vel_set},
    {CtrlLifeAdd, life_add},               {CtrlLifeSet, life_set},
    {CtrlNull, nothing},                   {CtrlPlaySnd, play_snd},
    {CtrlPosAdd, pos_add},                 {CtrlPosSet, pos_set},
    {CtrlPowerAdd, power_add},             {CtrlPowerSet, power_set},
    {CtrlSelfState, self_state},           {CtrlSprPriority, spr_priority},
    {CtrlStateTypeSet, state_type_set},    {CtrlTargetBind, nothing},
    {CtrlTurn, turn},                      {CtrlVarAdd, var_add},
    {CtrlVarRandom, var_random},           {CtrlVarRangeSet, var_range_set},
    {CtrlVarSet, var_assign},              {CtrlVelAdd, vel_add},
    {CtrlVelMul, vel_mul},                 {CtrlVelSet, vel_set},
    {CtrlWidth, width},
};

// Handlers by code, so that running a controller is one index.
struct HandlerTable {
    // Value-initialised to null, so any code in range without a row gets no handler.
    Handler by_code[CtrlLast - CtrlFirst + 1] = {};
};

consteval HandlerTable build_handlers() {
    HandlerTable table;
    // Rows are placed by their offset from CtrlFirst. A row code outside CtrlFirst..CtrlLast stops
    // the compile, because consteval evaluation rejects an out-of-bounds write.
    for (const HandlerRow& row : handler_rows) table.by_code[row.code - CtrlFirst] = row.run;
    return table;
}
constexpr HandlerTable handlers = build_handlers();

// Codes, not the function addresses, are compared: a sanitizer build cannot compare those
// while compiling.
consteval bool every_controller_has_a_handler() {
    // Walks each controller in controller_catalogue and makes the static_assert below fail when
    // any of them lacks a row.
    for (const ControllerDef& def : controller_catalogue) {
        bool found = false;
        for (const HandlerRow& row : handler_rows) found = found || row.code == def.code;
        if (!found) return false;
    }
    return true;
}
static_assert(every_controller_has_a_handler(), "a catalogued controller has no handler");

}  // namespace

// Unknown types (ControllerNone) do nothing.
void execute_controller(Player& p, const StateController& c) {
    // The range check comes before the index, so no code outside CtrlFirst..CtrlLast reads past
    // the table.
    if (c.type < CtrlFirst || c.type > CtrlLast) return;
    // A null entry skips the controller.
    if (const Handler run = handlers.by_code[c.type - CtrlFirst]) run(p, c);
}
