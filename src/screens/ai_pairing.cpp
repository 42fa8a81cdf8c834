// ai_pairing.cpp: loading and saving a side's opponent data under the name of its current pairing,
// or, in a replay, from what its recording loaded.
#include "fight/ai.h"
#include "fight/player.h"
#include "screens/ai_pairing.h"

AiPairingHooks ai_pairing_hooks;

void ai_load(Player& player) {
    if (ai_pairing_hooks.load) {
        ai_pairing_hooks.load(player);
        return;
    }
    FileName file;
    set_file_name(file, ai_file_name(player), WholePath);
    const bool replaced = !file.fullname.empty() && ai_load(player, file);
    if (ai_pairing_hooks.loaded) ai_pairing_hooks.loaded(player, replaced);
}

void ai_save(Player& player) {
    if (ai_pairing_hooks.saves_off) return;
    FileName file;
    set_file_name(file, ai_file_name(player), WholePath);
    if (!file.fullname.empty()) ai_save(player, file);
}
