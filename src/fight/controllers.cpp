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

bool int_slot(const Player& player, const StateController& c, size_t slot, int32_t& out) {
    return int_param(player, param(c, slot), out);
}

bool float_slot(const Player& player, const StateController& c, size_t slot, float& out) {
    return float_param(player, param(c, slot), out);
}

// Sums that character files can push past the 32-bit range saturate instead of overflowing.
int32_t saturate(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t truncate_to_int(double value) {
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
    for (size_t slot = 0; slot < 3; ++slot) {
        int32_t flag;
        if (int_slot(p, c, slot, flag) && flag >= FlagIntro && flag <= FlagUnguardable)
            set_special_flag(p, flag, true);
    }
}

void change_anim(Player& p, const StateController& c, const Action* actions) {
    int32_t value;
    if (!int_slot(p, c, 0, value)) return;
    p.anim_owner_actions = actions;
    set_action(p, value);
    int32_t elem;
    if (!int_slot(p, c, 1, elem) || !p.action) return;
    // An elem outside the action's frames would read past them: it is ignored.
    const int frame_count = static_cast<int>(p.action->frames.size());
    if (elem < 1 || elem > frame_count) return;
    p.elemno = elem - 1;
    p.duree_pos = p.action->frames[static_cast<size_t>(elem - 1)].time;
    int64_t before = 0;
    for (int i = 0; i < elem - 1; ++i) before += p.action->frames[static_cast<size_t>(i)].time;
    p.actiontime = saturate(1 + before);
}

// ChangeState and SelfState: nothing at all without a value key; ctrl and anim override the header.
void change_state_controller(Player& p, const StateController& c) {
    if (!param(c, 0)) return;
    int32_t value;
    if (int_slot(p, c, 0, value)) change_state(p, value);
    int32_t ctrl;
    if (int_slot(p, c, 1, ctrl)) p.ctrl = ctrl != 0 ? 1 : 0;
    int32_t anim;
    if (int_slot(p, c, 2, anim)) {
        p.anim_owner_actions = own_actions(p);
        set_action(p, anim);
    }
}

void life_add(Player& p, const StateController& c) {
    int32_t value;
    if (!int_slot(p, c, 0, value)) return;
    const ExprNode* absolute = param(c, 2);
    if (absolute && exec_btree(p, absolute) == 0) value = truncate_to_int(value / static_cast<double>(p.defence_mul));
    p.life = saturate(static_cast<int64_t>(p.life) + value);
    const ExprNode* kill = param(c, 1);
    if (p.life < 1 && kill && exec_btree(p, kill) == 0) p.life = 1;
}

void state_type_set(Player& p, const StateController& c) {
    int32_t value;
    if (int_slot(p, c, 0, value) && (value == TypeS || value == TypeA || value == TypeC || value == TypeL))
        p.type = value;
    if (int_slot(p, c, 2, value) && (value == TypeS || value == TypeA || value == TypeC || value == TypeN))
        p.physics = value;
    if (int_slot(p, c, 1, value) && (value == TypeA || value == TypeI || value == TypeH))
        p.movetype = value;
}

// VarSet and VarAdd: the first form whose key was given decides the target.
void var_set(Player& p, const StateController& c, bool add) {
    auto store_int = [add](int& target, int32_t value) {
        target = add ? saturate(static_cast<int64_t>(target) + value) : value;
    };
    auto store_float = [add](float& target, float value) { target = add ? target + value : value; };

    struct Form {
        size_t index_slot;
        size_t value_slot;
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
    for (const Form& form : forms) {
        if (!param(c, form.index_slot)) continue;
        int32_t index;
        if (!int_slot(p, c, form.index_slot, index) || index < 0 || index >= form.count) return;
        if (form.is_float) {
            float value;
            if (float_slot(p, c, form.value_slot, value)) store_float(form.floats[index], value);
        } else {
            int32_t value;
            if (int_slot(p, c, form.value_slot, value)) store_int(form.ints[index], value);
        }
        return;
    }
}

void var_random(Player& p, const StateController& c) {
    int32_t index;
    if (!int_slot(p, c, 0, index) || index < 0 || index >= VarCount) return;
    const ExprNode* range = param(c, 1);
    int32_t low = 0;
    int32_t high = UndefinedValue;
    if (list_count(range) >= 2) {
        low = exec_btree(p, list_item(1, range));
        high = exec_btree(p, list_item(2, range));
    } else if (range) {
        high = exec_btree(p, range);
    }
    if (low == UndefinedValue || high == UndefinedValue || low >= high) return;
    const int64_t span = static_cast<int64_t>(high) - low;
    p.var[index] = static_cast<int32_t>(fight_rand() % span + low);
}

// first and last outside the arrays are brought back inside them.
void var_range_set(Player& p, const StateController& c) {
    int32_t first;
    if (!int_slot(p, c, 2, first)) first = 0;
    int32_t last;
    if (param(c, 0)) {
        if (!int_slot(p, c, 3, last)) last = VarCount - 1;
        int32_t value;
        if (!int_slot(p, c, 0, value)) return;
        for (int32_t i = std::max(first, 0); i <= last && i < VarCount; ++i) p.var[i] = value;
    } else if (param(c, 1)) {
        if (!int_slot(p, c, 3, last)) last = FVarCount - 1;
        float value;
        if (!float_slot(p, c, 1, value)) return;
        for (int32_t i = std::max(first, 0); i <= last && i < FVarCount; ++i) p.fvar[i] = value;
    }
}

void width(Player& p, const StateController& c) {
    auto item = [&](size_t slot, int k, int32_t& out) { return int_param(p, list_item(k, param(c, slot)), out); };
    auto widen = [](int& width, int32_t by) { width = saturate(static_cast<int64_t>(width) + by); };
    int32_t v;
    if (item(0, 1, v)) widen(p.edge_front, v);
    if (item(0, 2, v)) widen(p.edge_back, v);
    if (item(1, 1, v)) widen(p.player_front, v);
    if (item(1, 2, v)) widen(p.player_back, v);
    if (item(2, 1, v)) {
        widen(p.edge_front, v);
        widen(p.player_front, v);
    }
    if (item(2, 2, v)) {
        widen(p.edge_back, v);
        widen(p.player_back, v);
    }
}

enum class VelOp { Add, Mul, Set };

void velocity(Player& p, const StateController& c, VelOp op) {
    auto apply = [op](float& target, float value) {
        if (op == VelOp::Add) target += value;
        else if (op == VelOp::Mul) target *= value;
        else target = value;
    };
    float value;
    if (float_slot(p, c, 0, value)) apply(p.x_speed, value);
    if (float_slot(p, c, 1, value)) apply(p.y_speed, value);
}

}  // namespace

void execute_controller(Player& p, const StateController& c) {
    int32_t i;
    float f;
    switch (c.type) {
    case CtrlAssertSpecial: assert_special(p, c); break;
    case CtrlAttackMulSet:
        if (float_slot(p, c, 0, f)) p.attack_mul = f;
        break;
    case CtrlDefenceMulSet:
        if (float_slot(p, c, 0, f)) p.defence_mul = f;
        break;
    case CtrlChangeAnim: change_anim(p, c, own_actions(p)); break;
    case CtrlChangeAnim2:
        change_anim(p, c, p.enemy && p.enemy->chardata ? p.enemy->chardata->actions.get() : own_actions(p));
        break;
    case CtrlChangeState: change_state_controller(p, c); break;
    case CtrlSelfState:
        p.state_owner_states = own_states(p);
        change_state_controller(p, c);
        break;
    case CtrlCtrlSet:
        if (int_slot(p, c, 0, i)) p.ctrl = i != 0 ? 1 : 0;
        break;
    case CtrlGravity:
        if (p.chardata) p.y_speed += p.chardata->yaccel;
        break;
    case CtrlHitDef: execute_hitdef(p, c); break;
    case CtrlExplod: create_explod(p, c); break;
    case CtrlHitFallDamage:
        if (p.enemy) p.life = saturate(static_cast<int64_t>(p.life) - p.enemy->hitdef.fall_damage);
        break;
    case CtrlHitFallSet:
        if (int_slot(p, c, 0, i) && (i == 0 || i == 1)) p.gethit.Fall = i;
        if (float_slot(p, c, 1, f)) p.gethit.XVel = f;
        if (float_slot(p, c, 2, f)) p.gethit.YVel = f;
        break;
    case CtrlHitFallVel:
        p.x_speed = p.gethit.Fall_XVel;
        p.y_speed = p.gethit.Fall_YVel;
        break;
    case CtrlHitVelSet:
        if (int_slot(p, c, 0, i) && i != 0) p.x_speed = p.gethit.XVel;
        if (int_slot(p, c, 1, i) && i != 0) p.y_speed = p.gethit.YVel;
        break;
    case CtrlLifeAdd: life_add(p, c); break;
    case CtrlLifeSet:
        if (int_slot(p, c, 0, i)) p.life = i;
        break;
    case CtrlPlaySnd:
        if (param(c, 0)) {
            SoundRequest request;
            build_sound_request(p, c, request);
            play_snd_request(p, request);
        }
        break;
    case CtrlPosAdd:
        if (float_slot(p, c, 0, f)) p.x_pos += p.facing * f;
        if (float_slot(p, c, 1, f)) p.y_pos += f;
        break;
    case CtrlPosSet:
        if (float_slot(p, c, 0, f)) p.x_pos = static_cast<float>(camera.x) + f;
        if (float_slot(p, c, 1, f)) p.y_pos = f;
        break;
    case CtrlPowerAdd:
        if (int_slot(p, c, 0, i)) p.power = saturate(static_cast<int64_t>(p.power) + i);
        break;
    case CtrlPowerSet:
        if (int_slot(p, c, 0, i)) p.power = i;
        break;
    case CtrlSprPriority:
        if (int_slot(p, c, 0, i)) p.sprpriority = i;
        break;
    case CtrlStateTypeSet: state_type_set(p, c); break;
    case CtrlTurn: p.facing = static_cast<int8_t>(-p.facing); break;
    case CtrlVarAdd: var_set(p, c, true); break;
    case CtrlVarSet: var_set(p, c, false); break;
    case CtrlVarRandom: var_random(p, c); break;
    case CtrlVarRangeSet: var_range_set(p, c); break;
    case CtrlVelAdd: velocity(p, c, VelOp::Add); break;
    case CtrlVelMul: velocity(p, c, VelOp::Mul); break;
    case CtrlVelSet: velocity(p, c, VelOp::Set); break;
    case CtrlWidth: width(p, c); break;
    default: break;  // Null, TargetBind and unknown types do nothing
    }
}
