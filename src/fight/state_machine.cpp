// state_machine.cpp: one fighter's tick, the firing rule, entering states, setting and playing actions.
#include <allegro.h>
#include <algorithm>
#include <climits>

#include "fight/fight.h"
#include "fight/ai.h"
#include "fight/player_input.h"

namespace {

bool has_value(int32_t value) { return value != UndefinedValue; }
bool has_value(float value) { return value != UndefinedFloat; }

// Header type keys: absent or without a value gives the default, U keeps the field.
void apply_type_key(const Player& player, const ExprTree& tree, int fallback, int& field) {
    const int32_t value = tree ? exec_btree(player, tree) : UndefinedValue;
    if (!has_value(value)) field = fallback;
    else if (value != TypeU) field = value;
}

void apply_header(Player& player, const Statedef& state) {
    apply_type_key(player, state.type, TypeS, player.type);
    apply_type_key(player, state.movetype, TypeI, player.movetype);
    apply_type_key(player, state.physics, TypeN, player.physics);
    if (state.anim) {
        const int32_t anim = exec_btree(player, state.anim);
        if (has_value(anim)) {
            // The header's action always comes from the fighter's own list, even in a state
            // borrowed from the enemy.
            player.anim_owner_actions = player.chardata ? player.chardata->actions.get() : nullptr;
            set_action(player, anim);
        }
    }
    if (state.velset) {
        const float x = exec_fbtree(player, list_item(1, state.velset.get()));
        const float y = exec_fbtree(player, list_item(2, state.velset.get()));
        if (has_value(x)) player.x_speed = x;
        if (has_value(y)) player.y_speed = y;
    }
    if (state.ctrl) {
        const int32_t ctrl = exec_btree(player, state.ctrl);
        if (has_value(ctrl)) player.ctrl = ctrl != 0 ? 1 : 0;
    }
    if (state.poweradd) {
        const int32_t add = exec_btree(player, state.poweradd);
        // A file can write any add; the sum saturates instead of wrapping, and the tick's end
        // brings it back within the fighter's range.
        if (has_value(add)) player.power = int32_t(std::clamp<int64_t>(int64_t(player.power) + add, INT32_MIN, INT32_MAX));
    }
    if (state.facep2 && player.enemy) {
        const int32_t face = exec_btree(player, state.facep2);
        if (face != 0 && has_value(face)) player.facing = player.enemy->x_pos <= player.x_pos ? -1 : 1;
    }
    const int32_t hitdefpersist = state.hitdefpersist ? exec_btree(player, state.hitdefpersist) : UndefinedValue;
    if (hitdefpersist == 0 || !has_value(hitdefpersist)) player.Hitdefactive = 0;
    const int32_t movehitpersist = state.movehitpersist ? exec_btree(player, state.movehitpersist) : UndefinedValue;
    if (movehitpersist == 0 || !has_value(movehitpersist)) {
        player.MoveContact = 0;
        player.MoveGuarded = 0;
        player.MoveHit = 0;
        player.MoveReversed = 0;
    }
    if (state.sprpriority) {
        const int32_t priority = exec_btree(player, state.sprpriority);
        if (has_value(priority)) player.sprpriority = priority;
    }
}

// The vertical step and the clocks of the movement step, before the animation advance.
void advance_clocks(Player& player) {
    // ChangeAnim's elem can put the action time at the end of an int; it stays there.
    if (player.actiontime < INT_MAX) ++player.actiontime;
    player.y_pos += player.y_speed;
    ++player.pos_time;
}

}  // namespace


bool group_holds(const Player& player, const TriggerGroup& group) {
    const std::vector<ExprTree>& lines = group.lines;
    if (lines.size() <= 1) return !lines.empty() && trigger_holds(player, lines[0]);
    // The lines are ANDed as the "&&" operator joins them, left to right: both sides of each
    // join are always evaluated (Command and Random have effects), and a join with a side that
    // is not an integer has no value without evaluating that side or what came before it.
    auto is_int = [](const ExprTree& line) { return line && line->value_type == ExprInt; };
    size_t first = 0;
    bool typed = true;
    for (size_t k = lines.size() - 1; k >= 1 && typed; --k) {
        if (!is_int(lines[k]) || (k == 1 && !is_int(lines[0]))) {
            first = k + 1;
            typed = false;
        }
    }
    bool holds = typed;
    for (size_t k = first; k < lines.size(); ++k) {
        const int32_t value = exec_btree(player, lines[k]);
        if (value == 0 || value == UndefinedValue) holds = false;
    }
    return holds;
}

bool controller_fires(const Player& player, const StateController& controller) {
    if (controller.triggerall && !group_holds(player, *controller.triggerall)) return false;
    for (const TriggerGroup* group = controller.triggers.get(); group; group = group->next.get())
        if (group_holds(player, *group)) return true;
    return false;
}

void run_controller(Player& player, const StateController& controller) {
    if (controller_fires(player, controller)) execute_controller(player, controller);
}

void run_state_minus1(Player& player) {
    if (!player.state_minus1) return;
    // Run to the end even when a controller changes the state: later ones see the new state.
    for (const StateController* c = player.state_minus1->controllers.get(); c; c = c->next.get())
        run_controller(player, *c);
}

void run_current_state(Player& player) {
    if (player.hitpause == 0) {
        if (player.MoveContact != 0) ++player.MoveContact;
        if (player.MoveGuarded != 0) ++player.MoveGuarded;
        if (player.MoveHit != 0) ++player.MoveHit;
        if (player.MoveReversed != 0) ++player.MoveReversed;
    }
    const int number = player.stateno;
    const Statedef* state = find_statedef(player.state_owner_states, number);
    if (state) {
        // A state change skips the rest of the old state; the new one first runs next tick.
        for (const StateController* c = state->controllers.get(); c && player.stateno == number;
             c = c->next.get())
            run_controller(player, *c);
    }
    if (player.stateno == number) ++player.statetime;
}

void change_state(Player& player, int number) {
    if (number == 20 && special_flag(player, FlagNoWalk)) return;
    const Statedef* state = find_statedef(player.state_owner_states, number);
    if (!state) return;
    if (number != player.stateno) player.prevstateno = player.stateno;
    player.stateno = number;
    player.statetime = 0;
    apply_header(player, *state);
}

void set_action(Player& player, int number) {
    if (const Action* found = find_action(player.anim_owner_actions, number)) player.action = found;
    player.elemno = 0;
    player.actiontime = 1;
    player.pos_time = 0;
    const Action* action = player.action;
    player.curlooptime = action ? action->total_time : 0;
    player.duree_pos = action && !action->frames.empty() ? action->frames[0].time : 0;
}

int32_t frame_ticks_left(const AnimFrame& frame) { return frame.time > INT_MIN ? frame.time - 1 : INT_MIN; }

void advance_animation(Player& player) {
    const Action* action = player.action;
    if (player.duree_pos != 0) {
        // Frames of zero or negative time count down for ever and are never left.
        if (player.duree_pos > INT_MIN) --player.duree_pos;
        return;
    }
    if (!action || action->frames.empty()) return;
    const int frame_count = static_cast<int>(action->frames.size());
    ++player.elemno;
    if (player.elemno >= frame_count || player.elemno < 0) {
        player.elemno = action->loop_start >= 0 && action->loop_start < frame_count ? action->loop_start : 0;
    }
    player.pos_time = 0;
    player.duree_pos = frame_ticks_left(action->frames[static_cast<size_t>(player.elemno)]);
}

void player_tick(Player& player) { player_tick(player, sample_keys(player.keymap, key)); }

void player_tick(Player& player, const KeyState& keys) {
    ai_step(player, fight_tick_count);
    update_explods(player);
    update_input(player, keys);
    tick_command_times(player);
    guard_step(player);
    player.draw_offset_x = 0;
    player.draw_offset_y = 0;
    if (player.hitpause > 0) {
        if (player.movetype == TypeH) player.draw_offset_x = player.hitpause % 2;
        --player.hitpause;
    }
    if (player.hitpause == 0) {
        if (player.Hittime > 0) --player.Hittime;
        if (player.liedown_time > 0) --player.liedown_time;
        if (player.recover_time > 0) --player.recover_time;
        apply_hit(player);
        physics_step(player);
        engine_transitions(player);
        move_step(player);
        advance_clocks(player);
        advance_animation(player);
        run_state_minus1(player);
        set_special_flag(player, FlagNoWalk, false);
        run_current_state(player);
        auto_turn(player);
    }
    const int power_max = player.chardata ? player.chardata->power : 0;
    if (player.power > power_max) player.power = power_max;
    if (player.power < 0) player.power = 0;
}
