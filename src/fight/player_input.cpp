// player_input.cpp: a side's key history and the recognizer's answers for it.
#include <allegro.h>

#include "character/character.h"
#include "fight/ai.h"
#include "fight/player.h"
#include "fight/player_input.h"

bool fight_keyboard_live = true;

void update_input(Player& player, const KeyState& keys) {
    player.keybuf_pos = ring_next(player.keybuf_pos);
    player.keybuf[player.keybuf_pos] = keys;
}

void update_input(Player& player) { update_input(player, sample_keys(player.keymap, key)); }

void reset_key_history(Player& player, const KeyMap* map) {
    player.keymap = map;
    for (KeyState& entry : player.keybuf) entry = KeyState{};
    player.keybuf_pos = 0;
}

bool tester_commande(Player& player, int index) {
    if (!player.chardata || index < 0 || index >= static_cast<int>(player.chardata->commands.size()))
        return false;
    if (player.is_computer) return ai_command_active(player, index);

    // Once recognised, a command is answered from its window until it runs out.
    const bool has_window = index < static_cast<int>(player.command_time.size());
    if (has_window && player.command_time[index] != 0) {
        player.last_command = index;
        return true;
    }
    int timeleft = 0;
    if (!command_in_history(player.chardata->commands[index], player.keybuf, player.keybuf_pos,
                            player.facing, timeleft))
        return false;
    if (has_window) player.command_time[index] = timeleft;
    player.last_command = index;
    return true;
}

bool command_test(Player& player, std::string_view name) {
    if (!player.chardata) return false;
    const std::vector<Command>& commands = player.chardata->commands;
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::string& candidate = commands[i].name;
        // Every command state line asks by name, so most candidates must fail
        // cheaply; names of a family usually differ in their last letter.
        if (candidate.size() != name.size()) continue;
        if (!name.empty() && fold(candidate.back()) != fold(name.back())) continue;
        if (same_word(candidate, name) && tester_commande(player, static_cast<int>(i))) return true;
    }
    return false;
}

void tick_command_times(Player& player) {
    for (int& left : player.command_time)
        if (left > 0) --left;
}
