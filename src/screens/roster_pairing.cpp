// roster_pairing.cpp: the learning opponent's file name for a side, from the roster entries of
// the side and of its enemy.
#include "fight/player.h"
#include "input/input.h"
#include "screens/screens.h"

std::string ai_file_name(const Player& player) {
    const RosterEntry* own = player.roster_entry;
    const RosterEntry* other = player.enemy ? player.enemy->roster_entry : nullptr;
    if (!own || !other) return {};
    const std::string_view ai = own->info ? std::string_view(own->info->def.ai.fullname) : std::string_view{};
    return ai_file_name(ai, own->def.fullname, other->def.name);
}
