// screen_run.cpp: driving the title, select and versus screens for the screen harnesses.
#include "screen_run.h"

#include <allegro.h>

#include "app/app.h"
#include "match/match.h"
#include "match/scene.h"
#include "fight/player.h"
#include "harness.h"
#include "input/input.h"
#include "screens/screens.h"

namespace {

// Arrows, A to C and Enter for P1; J, L, I, K, Q to E for P2 (configuration slot order:
// jump, crouch, left, right, a, b, c).
void set_key_maps() {
    uint8_t keys1[KeyMapSize] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_B, KEY_C};
    uint8_t keys2[KeyMapSize] = {KEY_I, KEY_K, KEY_J, KEY_L, KEY_Q, KEY_W, KEY_E};
    fill_key_map(p1_keymap, keys1);
    fill_key_map(p2_keymap, keys2);
    P1.keymap = &p1_keymap;
    P2.keymap = &p2_keymap;
}

constexpr int DrivenKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_B, KEY_C,
                              KEY_I,  KEY_K,    KEY_J,    KEY_L,     KEY_Q, KEY_W, KEY_E};

// Holds a few keys for this tick, and the shell's counters that go with Up, Down and Enter.
void press_keys(uint32_t& seed, Game& g) {
    for (int k : DrivenKeys) {
        seed = seed * 1103515245u + 12345u;
        key[k] = (seed >> 16) % 5 == 0;
    }
    g.hold_up = key[KEY_UP] ? g.hold_up + 1 : 0;
    g.hold_down = key[KEY_DOWN] ? g.hold_down + 1 : 0;
    seed = seed * 1103515245u + 12345u;
    g.hold_enter = (seed >> 16) % 7 == 0 ? g.hold_enter + 1 : 0;
}

void release_keys() {
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
}

}  // namespace

void copy_source_file(const char* source, const char* target) {
    write_scratch_file(target, read_source_file(source));
}

void prepare_screens() {
    scene_buffer = create_bitmap(SceneWidth, SceneHeight);
    frame_buffer = create_bitmap(FrameBufferWidth, FrameBufferHeight);
    mask_colour = makecol(255, 0, 255);
    set_key_maps();
    const Bytes sprites = sample_sprite_archive(12, 8);
    const Bytes sounds = sample_sound_archive();
    write_scratch_file("data/system.sff", sprites.data(), sprites.size());
    write_scratch_file("data/system.snd", sounds.data(), sounds.size());
    write_scratch_file("stages/harbour.sff", sprites.data(), sprites.size());
    copy_source_file("game/stages/harbour.def", "stages/harbour.def");
    write_sample_character("chars/sparro/");
}

void run_screens(uint32_t seed) {
    for (Player* side : {&P1, &P2}) player_construct(*side);
    P1.enemy = &P2;
    P2.enemy = &P1;
    game = Game{};
    game.mode = ModeArcade;
    arcade = Arcade{};

    title_init();
    for (int tick = 0; tick < 30; ++tick) {
        press_keys(seed, game);
        title_tick(game);
        if (tick % 10 == 0) title_draw();
    }

    game.hold_enter = game.hold_up = game.hold_down = 0;
    select_init();
    bool versus = false;
    for (int tick = 0; tick < 90 && !versus; ++tick) {
        press_keys(seed, game);
        versus = select_tick(game) == StepVersus;
        if (tick % 15 == 0) select_draw();
    }
    if (versus) {
        versus_init();
        versus_reset();
        versus_draw();
    }

    release_keys();
    // The chosen stage belongs to the roster, which the next input replaces.
    camera.stage = nullptr;
    for (Player* side : {&P1, &P2}) player_construct(*side);
}
