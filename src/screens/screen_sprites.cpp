// screen_sprites.cpp: what the motif screens share when they draw: sprites placed by their
// axis, portraits, texts in the built-in font, the menu sounds, and the stretch to the frame.
#include "audio/audio.h"
#include "screens/screens.h"

namespace {

BitmapPtr decode_masked(const Sprite& sprite, bool mirror) {
    if (!sprite.pcx_data || sprite.pcx_size <= 0) return nullptr;
    // Index 0 becomes the mask colour, so the sprite's own colour 0 is see-through.
    return decode_pcx_flipped(sprite.pcx_data.get(), size_t(sprite.pcx_size), sprite.palette.table.get(), mirror,
                              false, true);
}

}  // namespace

void draw_motif_sprite(BITMAP* target, const Sprite* sprite, int32_t x, int32_t y) {
    if (!target || !sprite) return;
    BitmapPtr bmp = decode_masked(*sprite, false);
    if (bmp) draw_sprite(target, bmp.get(), x - sprite->axis_x, y - sprite->axis_y);
}

void draw_portrait(BITMAP* target, const Sprite& portrait, int32_t x, int32_t y, bool mirror) {
    if (!target) return;
    BitmapPtr bmp = decode_masked(portrait, mirror);
    if (bmp) draw_sprite(target, bmp.get(), x, y);
}

void write_screen_text(BITMAP* target, const std::string& text, int32_t x, int32_t y, int align) {
    if (!target || text.empty()) return;
    // The text background is Allegro's default text mode, as for every text of the game.
    const int top = y - text_height(font);
    if (align < 0)
        textout_ex(target, font, text.c_str(), x, top, -1, _textmode);
    else if (align == 0)
        textout_centre_ex(target, font, text.c_str(), x, top, -1, _textmode);
    else
        textout_right_ex(target, font, text.c_str(), x, top, -1, _textmode);
}

void play_motif_sound(const MotifSnd& snd) { play_sound(&Motif.sounds, snd.group, snd.number); }

int32_t screen_clamp(int64_t value) {
    return int32_t(value < -ScreenClampLimit ? -ScreenClampLimit : value > ScreenClampLimit ? ScreenClampLimit : value);
}

void present_scene() {
    if (scene_buffer && frame_buffer)
        stretch_from_origin(scene_buffer, frame_buffer, SceneWidth, SceneHeight, frame_buffer->w, frame_buffer->h);
}
