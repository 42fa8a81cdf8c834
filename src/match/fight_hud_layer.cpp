// fight_hud_layer.cpp: the fight HUD's pass of one layer inside the fight frame, fed with
// the fighters, the match and the configured round time.
#include "character/character.h"
#include "fight/player.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/hud.h"
#include "screens/screens.h"

namespace {

HudFighter hud_fighter(const Player& player, int32_t wins, const MatchRecord& record) {
    HudFighter fighter;
    fighter.life = player.life;
    fighter.power = player.power;
    if (player.chardata) {
        fighter.life_max = player.chardata->life;
        fighter.power_max = player.chardata->power;
        fighter.face_sprites = &player.chardata->sprites;
    }
    if (player.roster_entry) fighter.displayname = player.roster_entry->displayname.c_str();
    fighter.wins = wins;
    fighter.rounds = &record.round_records;
    return fighter;
}

HudView fight_hud_view() {
    HudView view;
    view.side[0] = hud_fighter(P1, match.p1_wins, match.p1_record);
    view.side[1] = hud_fighter(P2, match.p2_wins, match.p2_record);
    view.fight_timer = match.fight_timer;
    view.time_limit = Config.Time;
    return view;
}

}  // namespace

void draw_fight_hud_layer(BITMAP* target, int layer) { draw_hud(FightHud, target, layer, fight_hud_view()); }

void step_fight_hud_bars() { hud_bars_step(FightHud, fight_hud_view()); }
