// ai_pairing.h: a side's learning data under the name of its current pairing, which the roster
// entries of both sides give.
#pragma once
#include <string>

struct Player;

// The pairing's file name for a side and its enemy, from their roster entries; empty when a
// side has no roster entry or no enemy.
std::string ai_file_name(const Player& player);
// Missing file: nothing happens. A file with nodes replaces the side's tree. A file that exists
// but fails to load is never saved over for the rest of the run.
void ai_load(Player& player);
// Reports "can't save AI data, disk full?" when the file cannot be written.
void ai_save(Player& player);

// When set, a side's loads and saves of its pairing's data go through these: a replay hands
// each load the data its recording loaded and saves nothing; a recording is told of each load.
struct AiPairingHooks {
    void (*load)(Player& player) = nullptr;                        // instead of reading the file
    void (*loaded)(const Player& player, bool replaced) = nullptr;  // after reading it
    bool saves_off = false;
};
extern AiPairingHooks ai_pairing_hooks;
