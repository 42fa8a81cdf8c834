// ai_pairing.cpp: loading and saving a side's opponent data under the name of its current pairing.
#include "fight/player.h"
#include "input/input.h"

void ai_load(Player& player) {
    const std::string path = ai_file_name(player);
    if (!path.empty()) ai_load(player, path);
}

void ai_save(Player& player) {
    const std::string path = ai_file_name(player);
    if (!path.empty()) ai_save(player, path);
}
