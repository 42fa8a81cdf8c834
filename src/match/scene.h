// scene.h: the fight scene as the rest of the engine sees it: the camera, the
// timed effect items (announcements and hit sparks) and the fight's drawing.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "fight/effects.h"
#include "fight/explod.h"
#include "stage/camera.h"
#include "stage/stage.h"

struct Player;

// ---------------------------------------------------------------------------
// camera.cpp: the fight camera's moves (its record and bounds are in stage/camera.h)

// Keypad nudges (6/4/8/2), on every call while held.
void debug_camera_keys();
// Follows the fighters horizontally, then clamps to the stage's bounds.
void camera_update();

// ---------------------------------------------------------------------------
// fight_scene.cpp: the fight frame

// World to screen, truncated toward zero after the floating-point sum.
int32_t world_to_screen_x(float world_x);
int32_t world_to_screen_y(float world_y);

// Draws the fighter when layer equals its sprite priority.
void draw_fighter(const Player& player, BITMAP* target, int layer);
// The whole fight frame into scene, then stretched into frame.
void draw_fight(BITMAP* scene, BITMAP* frame);
// The same into the shell's scene_buffer and frame_buffer.
void draw_fight();
// A fight frame that is not drawn (training draws only the frames it saves): what drawing it
// would have changed, the HUD bars' slide, so a later frame shows what it would have shown.
void skip_fight_frame();

// Passes of the fight frame whose drawing belongs to other parts of the
// engine; each lives in the file named after it.
void draw_fight_hud_layer(BITMAP* target, int layer);                           // fight_hud_layer.cpp
void step_fight_hud_bars();  // one HUD pass's bar step, nothing drawn             // fight_hud_layer.cpp
// fight_explods_layer.cpp; `frame_sprites` lives for one frame, shared by its layers.
void draw_fight_explods_layer(const Player& player, BITMAP* target, int layer, ExplodDrawCache& frame_sprites);
void draw_fight_clsn_overlay(BITMAP* scene);                                   // fight_debug_overlays.cpp
void draw_fight_player_debug(BITMAP* frame);                                   // fight_debug_overlays.cpp

// fight_debug_overlays.cpp: the overlays themselves, for any two sides (the fight passes P1, P2).
// Widths, ground points and the current frame's collision boxes, on the 320x240 scene.
void draw_clsn_overlay(BITMAP* scene, const Player& p1, const Player& p2);
// p1's key history and fields, both positions, the camera and p1's opponent scores, on the
// 640x480 frame.
void draw_player_debug(BITMAP* frame, const Player& p1, const Player& p2);
