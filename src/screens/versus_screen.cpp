// versus_screen.cpp: the versus screen between the select and the fight: its set-up, its
// reset when it ends, and its frame. The arcade runs its timer.
#include "fight/player.h"
#include "screens/screens.h"

VersusScreen versus_screen;

namespace {

void draw_side(BITMAP* scene, const Player& player, const ScreenSide& style) {
    const RosterEntry* entry = player.roster_entry;
    if (!entry) return;
    // Facings other than 1 and -1 hide the portrait.
    if (style.facing == 1 || style.facing == -1)
        draw_portrait(scene, entry->bigportrait, style.pos.x, style.pos.y, style.facing == -1);
    if (entry->info) write_screen_text(scene, entry->info->def.displayname.text, style.name_pos.x, style.name_pos.y, 0);
}

}  // namespace

void versus_init() {
    bg_link(Motif.versus_bg);
    versus_screen.wait = Motif.vs.time;
}

void versus_reset() {
    bg_reset(Motif.versus_bg);
    versus_screen.wait = Motif.vs.time;
}

void versus_draw() {
    BITMAP* scene = scene_buffer;
    if (!scene) return;
    bg_draw_layer(Motif.versus_bg, scene, 0);
    draw_side(scene, P1, Motif.vs.p[0]);
    draw_side(scene, P2, Motif.vs.p[1]);
    bg_draw_layer(Motif.versus_bg, scene, 1);
    present_scene();
}
