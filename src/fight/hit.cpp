// hit.cpp: arming attacks (the HitDef controller), guarding, and being hit.
#include "fight/fight.h"

// The HitDef's parameters are compiled with the controller; evaluating them into the active
// HitDef and resolving hits come with hit resolution. Until then a HitDef arms nothing.
void execute_hitdef(Player& player, const StateController& controller) {}

void guard_step(Player& player) {}

void apply_hit(Player& player) {}
