// physics.cpp: the engine's own movement: friction, gravity and landing, widths, the
// engine-driven state changes, horizontal motion within the stage and the screen, turning, and
// the push that keeps the two bodies apart.
#include <allegro.h>

#include "stage/camera.h"
#include "fight/fight.h"
#include "fight/player_input.h"

namespace {

// States every character shares, entered by the engine.
enum : int {
    Stand = 0,
    CrouchStart = 10,
    Crouch = 11,
    CrouchEnd = 12,
    Walk = 20,
    JumpStart = 40,
    AirJump = 45,
    Land = 52,
    LieDown = 5110,
    GetUp = 5120,
};
// Actions the engine sets itself.
enum : int {
    StandTurnAction = 5,
    CrouchTurnAction = 6,
    CrouchEndAction = 12,
};

// Speeds this close to 0 stop, so friction ends a slide.
constexpr float RestSpeed = 0.1f;
// A limit keeps the body in place and halves its speed every tick it is pressed against it.
constexpr float LimitSpeedFactor = 0.5f;

int action_number(const Player& player) { return player.action ? player.action->number : -1; }

// The Jump key went down on this tick: set in the newest history entry, not in the one before.
bool fresh_jump_press(const Player& player) {
    const int now = player.keybuf_pos;
    if (now < 0 || now >= KeyHistorySize) return false;
    return player.keybuf[now].key[KeyUp] != 0 && player.keybuf[ring_prev(now)].key[KeyUp] == 0;
}

// The live Crouch key of the side, not its history. Online, the side's Crouch key of the tick,
// the newest history entry: the keyboard is this machine's, the tick both machines'.
bool crouch_key_held(const Player& player) {
    if (!fight_keyboard_live) {
        const int now = player.keybuf_pos;
        return now >= 0 && now < KeyHistorySize && player.keybuf[now].key[KeyDown] != 0;
    }
    if (!player.keymap) return false;
    const int code = player.keymap->code[SlotCrouch];
    return code > 0 && code < KEY_MAX && key[code] != 0;
}

bool enemy_behind(const Player& player) {
    const Player* enemy = player.enemy;
    if (!enemy) return false;
    return player.facing > 0 ? enemy->x_pos < player.x_pos : enemy->x_pos > player.x_pos;
}

void turn_around(Player& player) {
    player.facing = static_cast<int8_t>(-player.facing);
    player.x_speed = -player.x_speed;
}

// x at the limit, speed halved, when x has reached or passed it on the given side.
void stop_at_right(Player& player, float limit) {
    if (player.x_pos < limit) return;
    player.x_pos = limit;
    player.x_speed *= LimitSpeedFactor;
}

void stop_at_left(Player& player, float limit) {
    if (player.x_pos > limit) return;
    player.x_pos = limit;
    player.x_speed *= LimitSpeedFactor;
}

// One step of the push, with the players by side: the left one's front body edge against the
// right one's, when the left one stands within the right one's height.
void push_apart(Player& left, Player& right) {
    const int left_reach = left.facing > 0 ? left.player_front : left.player_back;
    const int right_reach = right.facing < 0 ? right.player_front : right.player_back;
    const int64_t right_edge = whole_units(static_cast<double>(left.x_pos + static_cast<float>(left_reach)));
    const int64_t left_edge = whole_units(static_cast<double>(right.x_pos - static_cast<float>(right_reach)));
    const int64_t overlap = right_edge - left_edge;
    const float height = right.chardata ? static_cast<float>(right.chardata->height) : 0.0f;
    if (overlap <= 0 || right.y_pos - height > left.y_pos || left.y_pos > right.y_pos) return;
    const float d = static_cast<float>(overlap / 2);
    left.x_pos -= d;
    right.x_pos += d;
}

}  // namespace

void physics_step(Player& player) {
    if (!player.chardata) return;
    const CharacterData& c = *player.chardata;
    switch (player.physics) {
    case TypeS: player.x_speed *= c.stand_friction; break;
    case TypeC: player.x_speed *= c.crouch_friction; break;
    case TypeA:
        player.y_speed += c.yaccel;
        if (player.y_pos > 0.0f) change_state(player, Land);
        break;
    default: break;  // N: the states move the player themselves
    }
    if (player.type == TypeS || player.type == TypeC) {
        player.player_back = player.edge_back = c.ground_back;
        player.player_front = player.edge_front = c.ground_front;
    } else if (player.type == TypeA) {
        player.player_back = player.edge_back = c.air_back;
        player.player_front = player.edge_front = c.air_front;
    }
    if (player.x_speed > -RestSpeed && player.x_speed < RestSpeed) player.x_speed = 0.0f;
}

void engine_transitions(Player& player) {
    if (!player.chardata) return;
    const CharacterData& c = *player.chardata;
    const int state = player.stateno;
    const bool standing = player.type == TypeS;
    const bool control = player.ctrl == 1;
    // At most one of the walk, stand, crouch and jump changes. While a direction is held the
    // walk is entered again every tick.
    if (state == Walk && !command_test(player, HoldBack) && !command_test(player, HoldFwd)) {
        change_state(player, Stand);
    } else if (state != Crouch && command_test(player, HoldDown) && control && state != CrouchStart && standing) {
        change_state(player, CrouchStart);
    } else if (state == Crouch && !command_test(player, HoldDown) && control) {
        change_state(player, CrouchEnd);
    } else if (state != JumpStart && command_test(player, HoldUp) && control && standing) {
        change_state(player, JumpStart);
    } else if ((command_test(player, HoldBack) || command_test(player, HoldFwd)) && control &&
               action_number(player) != CrouchEndAction && standing) {
        change_state(player, Walk);
    }

    // Then at most one of lying down, getting up, landing and the air jump, by the state now.
    const int now = player.stateno;
    if (now == LieDown && player.statetime == 0) {
        player.liedown_time = c.liedown_time;
    } else if (now == LieDown && player.statetime > 0 && player.liedown_time == 0) {
        change_state(player, GetUp);
    } else if (now == Land && player.statetime == 1) {
        player.AirJumpNo = 0;
    } else if (fresh_jump_press(player) && player.ctrl == 1 && player.type == TypeA && now != AirJump &&
               static_cast<float>(c.airjump_height) <= -player.y_pos && player.AirJumpNo < c.airjump_num) {
        ++player.AirJumpNo;
        change_state(player, AirJump);
    }
}

void move_step(Player& player) {
    player.x_pos += static_cast<float>(player.facing) * player.x_speed;
    // Stage limits first, so where they and the screen disagree the screen wins.
    const bool stage = camera.stage != nullptr;
    if (stage) stop_at_right(player, static_cast<float>(stage_right_bound()));
    const int right_width = player.facing > 0 ? player.edge_front : player.edge_back;
    stop_at_right(player, static_cast<float>(static_cast<int64_t>(camera_right_edge()) - right_width));
    if (stage) stop_at_left(player, static_cast<float>(stage_left_bound()));
    const int left_width = player.facing < 0 ? player.edge_front : player.edge_back;
    stop_at_left(player, static_cast<float>(static_cast<int64_t>(camera_left_edge()) + left_width));
}

void auto_turn(Player& player) {
    if (!special_flag(player, FlagNoAutoTurn) && player.movetype == TypeI && player.ctrl == 1 &&
        enemy_behind(player)) {
        const bool crouch_held = crouch_key_held(player);
        const int action = action_number(player);
        if (player.type == TypeS && !crouch_held && action != StandTurnAction) {
            turn_around(player);
            change_state(player, Stand);
            set_action(player, StandTurnAction);
        } else if ((player.type == TypeC || (player.type == TypeS && crouch_held)) && action != CrouchTurnAction) {
            turn_around(player);
            player.type = TypeC;
            change_state(player, Crouch);
            set_action(player, CrouchTurnAction);
        }
    }
    // NoAutoTurn holds only for the ticks in which a state asserts it.
    set_special_flag(player, FlagNoAutoTurn, false);
}

void push_players(Player& p1, Player& p2) {
    if (!p1.no_push && !p2.no_push) {
        // Equal positions count as P1 on the left.
        if (p1.x_pos <= p2.x_pos) push_apart(p1, p2);
        else push_apart(p2, p1);
    }
    p1.no_push = 0;
    p2.no_push = 0;
}
