// camera.h: the fight camera's place, and the screen edges and stage bounds it gives the
// fighters, the effects and the backgrounds.
#pragma once
#include <cstdint>

#include "stage/stage.h"

// World x 0 is drawn at this screen column; backgrounds measure x from it too.
constexpr int SceneCentreX = 160;

struct Camera {
    int32_t x = 0;  // world units
    int32_t y = 0;
    Stage* stage = nullptr;  // set when a stage is chosen; kept afterwards
    bool operator==(const Camera&) const = default;
};

extern Camera camera;

// To the stage's start position; nothing without a stage.
void camera_reset();
// The follow rule alone: c is the camera x before the update, tension the
// stage's, the left and right fighters' x and world velocity (facing * x_speed).
int32_t camera_follow(int32_t c, int32_t tension, float left_x, float left_v, float right_x,
                      float right_v);
// Screen edges in world x, and the fighters' x limits, for triggers and movement.
int32_t camera_left_edge();
int32_t camera_right_edge();
int32_t stage_left_bound();
int32_t stage_right_bound();
// The stage's zoffset, 0 without a stage.
int32_t camera_zoffset();
