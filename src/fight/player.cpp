// player.cpp: the two fighter records and their construction, match reset and
// round reset.
#include "fight/player.h"

#include <algorithm>

#include "stage/camera.h"
#include "character/character.h"
#include "fight/player_input.h"
#include "stage/stage.h"


namespace {

// Each record points at the other from the start, so nothing ever reads a
// missing enemy.
[[maybe_unused]] const bool players_linked = (P1.enemy = &P2, P2.enemy = &P1, true);

// A side without a character reads the constants' initial values.
const CharacterData& character_of(const Player& player) {
    static const CharacterData none;
    return player.chardata ? *player.chardata : none;
}

int last_command_index(const CharacterData& data) { return int(data.commands.size()) - 1; }

struct SideStart {
    float x;
    float y;
    int facing;
};

void reset_side_for_round(Player& player, Player& other, int id, const SideStart& start, const KeyMap* keys) {
    const CharacterData& data = character_of(player);
    player.enemy = &other;
    player.player_id = id;
    player.life = data.life;
    player.alive = 1;
    player.power = RoundStartPower;
    player.player_back = data.ground_back;
    player.player_front = data.ground_front;
    player.edge_back = data.ground_back;
    player.edge_front = data.ground_front;
    player.x_pos = start.x;
    player.y_pos = start.y;
    player.x_speed = 0.0f;
    player.y_speed = 0.0f;
    player.facing = start.facing == 1 ? 1 : -1;
    player.type = TypeS;
    player.movetype = TypeI;
    player.physics = TypeN;
    player.action = find_action(player.anim_owner_actions, 0);
    player.elemno = 0;
    player.duree_pos = 5;
    player.actiontime = 1;
    player.curlooptime = 0;
    player.last_command = last_command_index(data);
    player.ctrl = 0;
    // Entered by number only: the state's header is not applied.
    player.stateno = RoundStartState;
    player.statetime = 0;
    reset_key_history(player, keys);
}

}  // namespace

void player_construct(Player& player) {
    // The links between the records and to the key tables outlive a reset.
    Player* enemy = player.enemy;
    const KeyMap* keymap = player.keymap;
    player = Player();
    player.enemy = enemy;
    player.keymap = keymap;
}

void player_reset_for_match(Player& player) {
    const CharacterData& data = character_of(player);
    std::fill(std::begin(player.special), std::end(player.special), uint8_t(0));
    player.no_push = 0;
    player.player_id = 0;
    player.TargetID = 0;
    player.actiontime = 1;
    player.AirJumpNo = 0;
    player.is_computer = 0;
    player.alive = 1;

    player.anim_owner_actions = data.actions.get();
    player.action = find_action(player.anim_owner_actions, 0);
    player.elemno = 0;
    player.duree_pos = 0;
    player.pos_time = 0;
    player.curlooptime = 0;

    player.attack_mul = 1.0f;
    player.defence_mul = 1.0f;
    player.ctrl = 1;
    player.facing = 1;

    player.command_time.assign(data.commands.size(), 0);
    player.last_command = last_command_index(data);

    player.got_hit = 0;
    player.hit_success = 0;
    player.clsn_contact = 0;
    player.Hitdefactive = 0;
    player.Hittime = 0;
    player.hitpause = 0;
    player.liedown_time = 0;
    player.recover_time = 0;

    player.life = data.life;
    player.power = data.power;
    player.MoveContact = 0;
    player.MoveGuarded = 0;
    player.MoveHit = 0;
    player.MoveReversed = 0;

    player.movetype = TypeI;
    player.physics = TypeS;
    player.type = TypeS;
    player.stateno = 0;
    player.prevstateno = 0;
    player.statetime = 0;
    player.sprpriority = 0;

    player.state_owner_states = data.states.get();
    // A character without a command state runs none (rather than running its
    // last state as one every tick).
    player.state_minus1 = find_statedef(data.states.get(), -1);

    player.player_back = data.ground_back;
    player.player_front = data.ground_front;
    player.x_pos = 0.0f;
    player.y_pos = 0.0f;
    player.x_speed = 0.0f;
    player.y_speed = 0.0f;

    std::fill(std::begin(player.var), std::end(player.var), 0);
    std::fill(std::begin(player.fvar), std::end(player.fvar), 0.0f);
    std::fill(std::begin(player.sysvar), std::end(player.sysvar), 0);
    std::fill(std::begin(player.sysfvar), std::end(player.sysfvar), 0.0f);
}

void player_reset_for_round(Player& p1, Player& p2, const Stage* stage) {
    static const Stage no_stage;
    const Stage& s = stage ? *stage : no_stage;
    reset_side_for_round(p1, p2, P1PlayerId, {s.p1startx, s.p1starty, s.p1facing}, &p1_keymap);
    reset_side_for_round(p2, p1, P2PlayerId, {s.p2startx, s.p2starty, s.p2facing}, &p2_keymap);
}

void player_reset_for_round() { player_reset_for_round(P1, P2, camera.stage); }

void instantiate_character(Player& player, CharacterEntry& entry, int palette) {
    load_character_data(entry);
    player.chardata = entry.data.get();
    // The select screen offers 1 to 6; anything outside the twelve slots takes the first.
    const int slot = palette >= 1 && palette < PaletteSlots ? palette : 1;
    player.char_palette = entry.data->palettes[slot];
    player.draw_palette = player.char_palette;
    player_reset_for_match(player);
}
