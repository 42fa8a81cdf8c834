// fight_scene.cpp: the fight frame: background, HUD, effects and fighters in
// their fixed layer order, then the stretch to the frame buffer.
#include <string>

#include "character/character.h"
#include "fight/player.h"
#include "match/match.h"
#include "match/scene.h"
#include "match/training.h"
#include "screens/game.h"

namespace {

// Draws one fight frame into the scene bitmap in a fixed order. The background's layer 0 and
// overlay layer 0 come first. Fighters and their explods follow, priority by priority from -7 to
// 7. Then come overlay layer 1, the background's layer 1, top-layer explods, collision boxes,
// overlay layer 2, training, pause and AI marks. Last, the scene is stretched to the frame buffer.
// world_to_screen_x/y apply the same camera shift that draw_fighter uses, so overlays line up with
// the sprites.
constexpr int LowestPriority = -7;
constexpr int HighestPriority = 7;
constexpr int ExplodsOnTopLayer = 8;
// skip_fight_frame steps the HUD bars this many times, once for each overlay pass a drawn frame
// makes.
constexpr int OverlayLayers = 3;  // draw_fight passes layers 0, 1 and 2 of the overlays

// Layer n of everything that is not a fighter or the background.
void draw_overlay_layer(BITMAP* scene, int layer) {
    draw_fight_hud_layer(scene, layer);
    effect_draw_layer(announce_texts, scene, layer);
    effect_draw_layer(announce_anims, scene, layer);
    effect_draw_layer(spark_list, scene, layer);
}

}  // namespace

// Example: with camera.x at 10, world x 10 lands on SceneCentreX.
int32_t world_to_screen_x(float world_x) {
    return screen_coord(double(SceneCentreX) - camera.x + world_x);
}

int32_t world_to_screen_y(float world_y) {
    return screen_coord(double(camera_zoffset()) - camera.y + world_y);
}

void draw_fighter(const Player& player, BITMAP* target, int layer) {
    // A fighter is drawn only on the pass whose priority equals its sprpriority, so it appears
    // once per frame.
    if (layer != player.sprpriority || !player.action || !player.chardata) return;
    const Action& action = *player.action;
    if (player.elemno < 0 || player.elemno >= static_cast<int>(action.frames.size())) return;
    const AnimFrame& frame = action.frames[player.elemno];
    const int32_t ox = frame.offset_x + player.draw_offset_x;
    const int32_t oy = frame.offset_y + player.draw_offset_y;
    const double left = double(SceneCentreX) - camera.x + player.x_pos;
    const double top = double(camera_zoffset()) - camera.y + player.y_pos;

    const Sprite* s = find_sprite(player.chardata->sprites, frame.group, frame.number);
    // A missing sprite or one without image data shows the text "image <action> <elem> vide" at
    // the frame's offset point instead.
    if (!s || !s->pcx_data) {
        const std::string text =
            "image " + std::to_string(action.number) + " " + std::to_string(player.elemno) + " vide";
        textout_centre_ex(target, font, text.c_str(), screen_coord(left + ox), screen_coord(top + oy), -1,
                          _textmode);
        return;
    }
    // The fighter's own draw palette wins over the sprite's palette unless it is empty.
    const uint8_t* colours =
        palette_empty(player.draw_palette) ? s->palette.table.get() : player.draw_palette.table.get();
    const bool facing_right = player.facing == 1;
    // Facing and flip_h combine like an exclusive or: facing left with flip_h 0 mirrors, and
    // facing right with flip_h 0 does not.
    const bool mirror = facing_right ? frame.flip_h != 0 : frame.flip_h == 0;
    BitmapPtr bmp = decode_pcx_flipped(s->pcx_data.get(), static_cast<size_t>(s->pcx_size), colours, mirror,
                                       frame.flip_v != 0, true);
    if (!bmp) return;
    const int32_t y = screen_coord(top + oy - s->axis_y);
    // Example: left 100, ox 5, axis_x 10, w 40. Facing right this gives x 95, spanning 95..135.
    // Facing left it gives 100-5+10-40 = 65, spanning 65..105, the mirror image around x 100.
    const int32_t x = facing_right ? screen_coord(left + ox - s->axis_x)
                                   : screen_coord(left - ox + s->axis_x - bmp->w);
    draw_sprite(target, bmp.get(), x, y);
}

void draw_fight(BITMAP* scene, BITMAP* frame) {
    // Without a scene nothing is drawn. A null frame only skips the stretch and the debug listing.
    if (!scene) return;
    Background* bg = camera.stage ? &camera.stage->background : nullptr;
    if (bg) bg_draw_layer(*bg, scene, 0);
    draw_overlay_layer(scene, 0);
    // Sprites decoded for this frame's explods; freed with the frame, before any archive goes.
    ExplodDrawCache explod_sprites;
    // At equal priority P1 is drawn over P2.
    for (int priority = LowestPriority; priority <= HighestPriority; ++priority) {
        draw_fighter(P2, scene, priority);
        draw_fight_explods_layer(P2, scene, priority, explod_sprites);
        draw_fighter(P1, scene, priority);
        draw_fight_explods_layer(P1, scene, priority, explod_sprites);
    }
    draw_overlay_layer(scene, 1);
    if (bg) bg_draw_layer(*bg, scene, 1);
    // Layer 8 explods come after the background's layer 1, so they sit over it.
    draw_fight_explods_layer(P2, scene, ExplodsOnTopLayer, explod_sprites);
    draw_fight_explods_layer(P1, scene, ExplodsOnTopLayer, explod_sprites);
    if (show_clsn) draw_fight_clsn_overlay(scene);
    draw_overlay_layer(scene, 2);
    draw_training_overlay(scene);
    if (paused) {
        rectfill(scene, 132, 157, 187, 169, 0);
        textout_centre_ex(scene, font, "Paused", 160, 160, -1, _textmode);
    }
    if (P1.is_computer) textout_ex(scene, font, "AI", 0, 200, -1, _textmode);
    if (P2.is_computer) textout_right_ex(scene, font, "AI", 320, 200, -1, _textmode);
    if (!frame) return;
    // The debug listing is drawn after the stretch, straight onto the frame, so its text is not
    // scaled.
    stretch_from_origin(scene, frame, SceneWidth, SceneHeight, FrameBufferWidth, FrameBufferHeight);
    if (show_player_debug) draw_fight_player_debug(frame);
}

void draw_fight() { draw_fight(scene_buffer, frame_buffer); }

void skip_fight_frame() {
    if (!scene_buffer) return;  // as draw_fight, which draws nothing then
    for (int layer = 0; layer < OverlayLayers; ++layer) step_fight_hud_bars();
}
