// camera.cpp: the fight camera's place and start, the follow rule, and the screen edges and
// stage bounds it gives the fighters.
#include "stage/camera.h"

Camera camera;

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

int32_t camera_left_edge() {
    return camera.x - SceneCentreX + (camera.stage ? camera.stage->screenleft : 0);
}

int32_t camera_right_edge() {
    return camera.x + SceneCentreX - (camera.stage ? camera.stage->screenright : 0);
}

int32_t stage_left_bound() { return camera.stage ? camera.stage->leftbound : 0; }
int32_t stage_right_bound() { return camera.stage ? camera.stage->rightbound : 0; }
int32_t camera_zoffset() { return camera.stage ? camera.stage->zoffset : 0; }
