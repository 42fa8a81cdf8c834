// scene.h: the fight scene as the rest of the engine sees it: the camera, the
// timed effect items (announcements and hit sparks) and the fight's drawing.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "fight/explod.h"
#include "stage/stage.h"

struct Player;

// World x 0 is drawn at this screen column; backgrounds measure x from it too.
constexpr int SceneCentreX = 160;

// ---------------------------------------------------------------------------
// camera.cpp: the fight camera

struct Camera {
    int32_t x = 0;  // world units
    int32_t y = 0;
    Stage* stage = nullptr;  // set when a stage is chosen; kept afterwards
    bool operator==(const Camera&) const = default;
};

extern Camera camera;

// Keypad nudges (6/4/8/2), on every call while held.
void debug_camera_keys();
// To the stage's start position; nothing without a stage.
void camera_reset();
// Follows the fighters horizontally, then clamps to the stage's bounds.
void camera_update();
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
// A stage chosen for a match: its background read (once) and linked, and the
// camera's stage from now on.
void choose_stage(Stage& stage, const FileName& file);

// ---------------------------------------------------------------------------
// effects.cpp: announcements and hit sparks

constexpr int32_t SystemOwner = 10000341;  // owner of the round flow's announcements
constexpr int32_t AnyOwner = -1;

// An animation at a position: announcements in screen coordinates, sparks in
// world coordinates.
struct EffectAnim {
    int32_t owner = -1;
    int32_t action_no = -1;  // negative: the item is not kept
    float x = 0;
    float y = 0;
    float vel_x = 0;
    float vel_y = 0;
    int32_t layerno = 0;      // 0, 1 or 2
    int32_t frame = 0;        // current frame index
    int32_t frame_ticks = 0;  // ticks left in the frame
    int32_t display_time = 0;  // ticks the item lasts; 1 at creation means the action's total
    int32_t facing = 1;
    // Given as the head of an action list; effect_add replaces it by the
    // action numbered action_no.
    const Action* action = nullptr;
    const SpriteArchive* archive = nullptr;
    uint8_t transparent = 0;  // the current frame's trans is not TransNone
    const Palette* palette = nullptr;  // none: the sprite's own colours
    int32_t delay = 0;        // ticks before the item starts

    bool operator==(const EffectAnim&) const = default;
};

constexpr size_t EffectTextWidth = 199;

// A text at a screen position, in Allegro's built-in font.
struct EffectText {
    int32_t owner = -1;
    std::string text;  // up to 199 characters; empty: the item is not kept
    float x = 0;
    float y = 0;
    float vel_x = 0;
    float vel_y = 0;
    float acc_x = 0;
    float acc_y = 0;
    int32_t layerno = 0;
    int32_t display_time = 0;
    // The font triple (number, bank, alignment) of the [Round] element that
    // made it; only the alignment is used: -1 left, 0 centred, 1 right.
    int32_t font[3] = {-1, 0, 0};
    int32_t delay = 0;

    bool operator==(const EffectText&) const = default;
};

// How a list's animations are placed: announcements on the screen with their
// sprites' own colours, sparks in the world, mirrored by facing.
enum class EffectPlacement : uint8_t { Screen, World };

// The lists hold their items by value in creation order, so a copy of a list is a list
// that goes on exactly as the original would.
struct EffectAnimList {
    std::vector<EffectAnim> items;
    EffectPlacement placement = EffectPlacement::Screen;

    bool operator==(const EffectAnimList&) const = default;
};

struct EffectTextList {
    std::vector<EffectText> items;

    bool operator==(const EffectTextList&) const = default;
};

// Filled by the round flow; drawn here.
extern EffectAnimList announce_anims;
extern EffectTextList announce_texts;
// Filled by hit resolution through spark_add. The match's spark list.
extern EffectAnimList spark_list;

// Appends the item, or drops it when it cannot be shown (empty text, negative
// action number, action not found in the list it names).
void effect_add(EffectAnimList& list, EffectAnim item);
void effect_add(EffectTextList& list, EffectText item);
// A hit spark at a world position; nothing when the action is not in the list.
void spark_add(int32_t action_no, const Action* actions, const SpriteArchive* archive, float x,
               float y, int32_t facing, const Palette* palette);
// One tick of every item of that owner (AnyOwner: all); expired items leave the
// list, the others keep their order.
void effect_tick(EffectAnimList& list, int32_t owner);
void effect_tick(EffectTextList& list, int32_t owner);
void effect_draw_layer(const EffectAnimList& list, BITMAP* target, int layer);
void effect_draw_layer(const EffectTextList& list, BITMAP* target, int layer);
void effect_free_all(EffectAnimList& list, int32_t owner);
void effect_free_all(EffectTextList& list, int32_t owner);
int32_t effect_count(const EffectAnimList& list);
int32_t effect_count(const EffectTextList& list);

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
