// ai.h: the learning computer opponent during a fight: its decision windows, what it answers
// the recognizer, and a side's learning data read from and written to a pairing's file.
#pragma once

struct FileName;
struct Player;

// First step of a fighter's tick; `now` is the fight tick counter.
void ai_step(Player& player, int now);
// No window open: the snapshots 0, no node in use. A new window opens on the next step.
void ai_close_window(Player& player);
// What the recognizer answers for a computer side.
bool ai_command_active(const Player& player, int index);

// ai_data.cpp: a missing file changes nothing; a file with nodes replaces the side's tree
// (true then).
bool ai_load(Player& player, const FileName& file);
void ai_save(Player& player, const FileName& file);
