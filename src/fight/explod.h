// explod.h: the free-standing effect animations a fighter spawns with the Explod controller.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/assets.h"
#include "character/controller_catalogue.h"
#include "expr/expr.h"

struct Player;

// postype takes the codes of the symbols p1, p2, Front, Left and Right; Back is the hit word's.
constexpr int PosBack = HitBack;

constexpr int ExplodRemoveAtActionEnd = -2;  // removetime default: the action's total time

// Live explods a player may have; an Explod controller beyond it creates nothing, so a state
// that spawns one every tick and never removes them cannot slow the fight down without end.
constexpr int MaxLiveExplods = 256;

// One live effect, held by value in its owner's list, so that copying a fighter copies them.
struct Explod {
    int anim_prefix = 0;  // 3013 (F) when the animation comes from the common fight effects
    int anim = -1;
    int id = -1;
    float pos_x = 0.0f;
    float pos_y = 0.0f;
    float x = 0.0f;  // current position, world units
    float y = 0.0f;
    int postype = PosP1;
    int facing = 1;   // mirrored horizontally when negative
    int vfacing = 1;  // flipped vertically when negative
    int bindtime = 0;  // ticks left bound to its anchor; -1 for ever
    float vel_x = 0.0f;
    float vel_y = 0.0f;
    float accel_x = 0.0f;
    float accel_y = 0.0f;
    int random_x = 0;
    int random_y = 0;
    int removetime = ExplodRemoveAtActionEnd;  // ticks left; -1 never removes
    uint8_t supermove = 0;
    int supermovetime = 0;
    int pausemovetime = 0;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    int sprpriority = 0;
    uint8_t ontop = 0;
    int shadow[3] = {0, 0, 0};
    uint8_t ownpal = 0;
    uint8_t removeongethit = 0;
    uint8_t ignorehitpause = 0;
    int trans = 0;
    int alpha = 0;
    int elemno = 0;  // current frame
    int duree = 0;   // ticks left in the frame
    const Action* action = nullptr;
    const SpriteArchive* sprites = nullptr;
    bool operator==(const Explod&) const = default;
};

// The common fight effects that explods written with the F prefix play (loaded with the fight HUD).
extern const Action* fight_effect_actions;
extern const SpriteArchive* fight_effect_sprites;

// explod_create.cpp: the Explod controller
struct StateController;
void create_explod(Player& player, const StateController& controller);
// Where an explod of that postype stands now (creation, and every tick while bound).
void place_explod(Explod& explod, const Player& player);
int explod_count(const Player& player);

// explod_update.cpp: the per-tick update, early in a fighter's tick and also during hit pause
void update_explods(Player& player);

// explod_draw.cpp: the player's explods of one layer of the fight frame: those whose
// sprpriority is the layer (-7 to 7) and are not on top, or in layer 8 those on top.
// Sprites decoded for one frame, so that many explods showing one image decode it once.
// Emptied at the start of each frame: archives may be unloaded between frames.
struct ExplodDecodedSprite {
    const uint8_t* pcx_data = nullptr;
    const uint8_t* palette = nullptr;
    bool mirror = false;
    bool flip = false;
    BitmapPtr bitmap;
};
using ExplodDrawCache = std::vector<ExplodDecodedSprite>;
void draw_explods(const Player& player, BITMAP* target, int layer, ExplodDrawCache* cache = nullptr);
