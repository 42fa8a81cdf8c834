// explod_update.cpp: the per-tick life of a fighter's explods.
#include "fight/fight.h"

// Moving, binding, animating and removing explods come with the fight's effects; until then a
// created explod stays as it was made.
void update_explods(Player& player) {}
