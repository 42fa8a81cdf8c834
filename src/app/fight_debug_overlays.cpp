// fight_debug_overlays.cpp: the fight's debug overlays (collision boxes on the
// scene, the fighters' listing on the frame).
#include "app/scene.h"

// Both overlays are drawn here once they exist; until then they draw nothing.
void draw_fight_clsn_overlay(BITMAP* scene) { (void)scene; }
void draw_fight_player_debug(BITMAP* frame) { (void)frame; }
