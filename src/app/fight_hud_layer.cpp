// fight_hud_layer.cpp: the fight HUD's pass of one layer inside the fight frame.
#include "app/scene.h"

// The fight HUD (life and power bars, faces, names, win icons, timer) is drawn
// here, layer by layer, once the HUD exists; until then the pass draws nothing.
void draw_fight_hud_layer(BITMAP* target, int layer) {
    (void)target;
    (void)layer;
}
