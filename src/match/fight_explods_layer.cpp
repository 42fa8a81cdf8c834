// fight_explods_layer.cpp: one fighter's explods of one layer inside the fight frame.
#include "fight/fight.h"
#include "match/scene.h"

void draw_fight_explods_layer(const Player& player, BITMAP* target, int layer, ExplodDrawCache& frame_sprites) {
    draw_explods(player, target, layer, &frame_sprites);
}
