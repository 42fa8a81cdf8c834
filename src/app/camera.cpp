// camera.cpp: the fight camera: following the fighters, the stage's limits,
// the screen edges it offers, and the keypad nudges.
#include <cstdint>

#include "app/scene.h"
#include "fight/player.h"

Camera camera;

// A stage's bounds may reach the ends of an int; a nudge there stops instead of wrapping.
void debug_camera_keys() {
    if (key[KEY_6_PAD] && camera.x < INT32_MAX) camera.x += 1;
    if (key[KEY_4_PAD] && camera.x > INT32_MIN) camera.x -= 1;
    if (key[KEY_8_PAD] && camera.y > INT32_MIN) camera.y -= 1;
    if (key[KEY_2_PAD] && camera.y < INT32_MAX) camera.y += 1;
}

void camera_reset() {
    if (!camera.stage) return;
    camera.x = camera.stage->startx;
    camera.y = camera.stage->starty;
}

int32_t camera_follow(int32_t c, int32_t tension, float left_x, float left_v, float right_x,
                      float right_v) {
    const double left_limit = double(c) - SceneCentreX + tension;
    const double right_limit = double(c) + SceneCentreX - tension;
    const bool push_left = left_x < left_limit && left_v <= 0;
    const bool push_right = right_x > right_limit && right_v >= 0;
    const double vl = left_v, vr = right_v;
    if (push_left && push_right) {
        // One walking out while the other stands still at its edge: the
        // camera cannot serve both, so it stays.
        if (vl < 0 && vr == 0) return c;
        if (vl == 0) return screen_coord(c + vl - (vl - vr) * 0.5);
        return screen_coord(c + vr - (vr - vl) * 0.5);
    }
    if (push_left) return screen_coord(c + vl);
    if (push_right) return screen_coord(c + vr);
    return c;
}

void camera_update() {
    // On equal positions P2 counts as the left fighter.
    const Player& left = P1.x_pos < P2.x_pos ? P1 : P2;
    const Player& right = &left == &P1 ? P2 : P1;
    camera.x = camera_follow(camera.x, camera.stage ? camera.stage->tension : 0, left.x_pos,
                             left.facing * left.x_speed, right.x_pos, right.facing * right.x_speed);
    if (!camera.stage) return;
    const Stage& s = *camera.stage;
    if (camera.x < s.boundleft)
        camera.x = s.boundleft;
    else if (camera.x > s.boundright)
        camera.x = s.boundright;
    if (camera.y < s.boundhigh)
        camera.y = s.boundhigh;
    else if (camera.y > s.boundlow)
        camera.y = s.boundlow;
}

int32_t camera_left_edge() {
    return camera.x - SceneCentreX + (camera.stage ? camera.stage->screenleft : 0);
}

int32_t camera_right_edge() {
    return camera.x + SceneCentreX - (camera.stage ? camera.stage->screenright : 0);
}

int32_t stage_left_bound() { return camera.stage ? camera.stage->leftbound : 0; }
int32_t stage_right_bound() { return camera.stage ? camera.stage->rightbound : 0; }
int32_t camera_zoffset() { return camera.stage ? camera.stage->zoffset : 0; }

void choose_stage(Stage& stage, const FileName& file) {
    load_stage_background(stage, file);
    bg_link(stage.background);
    camera.stage = &stage;
}
