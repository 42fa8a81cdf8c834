// fight_explods_layer.cpp: one fighter's explods of one layer inside the fight frame.
#include "app/scene.h"
#include "fight/player.h"

// The explod drawing of the fight engine goes here (layers -7 to 7 by sprite
// priority, 8 for those on top); until it exists the pass draws nothing.
void draw_fight_explods_layer(const Player& player, BITMAP* target, int layer) {
    (void)player;
    (void)target;
    (void)layer;
}
