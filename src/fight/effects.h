// effects.h: the timed effect items of a fight: the round flow's announcements (in screen
// coordinates) and hit sparks (in the world).
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/assets.h"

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

// The fight's effect lists, in fight_state (fight/fight_state.h). Announcements are filled by the
// round flow, sparks by hit resolution through spark_add; effect_draw_layer draws them.
extern EffectAnimList& announce_anims;
extern EffectTextList& announce_texts;
extern EffectAnimList& spark_list;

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
