// player_input.h: a side's keys and commands during a fight: its key history and the recognizer
// answering for it (the learning opponent's choices for a computer side).
#pragma once
#include <string_view>

#include "input/input.h"

struct Player;

// True offline. An online run clears it: both machines must run every fight tick alike, so a
// tick then reads no key of the keyboard itself, only the sides' keys of the tick (tick_keys),
// which both have: the keypad leaves the camera alone, and turning reads the side's Crouch key
// there.
extern bool fight_keyboard_live;

// Moves keybuf_pos on and records `keys` there.
void update_input(Player& player, const KeyState& keys);
// The same with the side's keys sampled from Allegro's `key` (tests and tools drive it so).
void update_input(Player& player);
// Round start: key map set again, history cleared, keybuf_pos 0.
void reset_key_history(Player& player, const KeyMap* map);

// The recognizer for command `index` of the player's character.
bool tester_commande(Player& player, int index);
// True when a command of that name (letter case ignored) is active.
bool command_test(Player& player, std::string_view name);
// Every running command window loses one tick, once per fighter tick.
void tick_command_times(Player& player);
