// stage.h: stage definitions and the layered, scrolling backgrounds shared by
// stages and the motif screens.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "deffile/deffile.h"

// ---------------------------------------------------------------------------
// background.cpp: a [BGDef]-family background and its elements

// Element types; the numbers are part of the data.
constexpr int BgNormal = 9101;
constexpr int BgAnim = 1004;
constexpr int BgParallax = 9103;

// Bounds that keep hostile files from sizing huge allocations or drawing loops.
constexpr int MaxBgElements = 4096;
constexpr int MaxBgTileCopies = 4096;  // per axis, for tile counts above 1

struct BgIntPair {
    int32_t x = 0;
    int32_t y = 0;
};

struct BgFloatPair {
    float x = 0;
    float y = 0;
    bool operator==(const BgFloatPair&) const = default;
};

struct BgWindow {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

struct BackgroundElement {
    int32_t type = BgNormal;
    BgIntPair spriteno = {-1, -1};  // group, number
    int32_t actionno = -1;
    int32_t anim_frame = 0;  // current frame index
    int32_t anim_ticks = 0;  // ticks left in the current frame
    int32_t id = -1;
    int32_t layerno = 0;     // 0 back, 1 front; any other value is never drawn
    BgIntPair start;
    BgFloatPair delta = {1.0f, 1.0f};  // parallax: how much of the camera's motion applies
    int32_t trans = TransNone;
    uint8_t mask = 0;
    BgIntPair tile;
    BgIntPair tilespacing;
    uint8_t window_set = 0;
    BgWindow window;  // screen pixels x1 <= px < x2, y1 <= py < y2
    BgFloatPair windowdelta;
    uint8_t positionlink = 0;
    BgFloatPair velocity;  // added to the position every tick
    float xscale[2] = {1.0f, 1.0f};
    float yscalestart = 100.0f;
    float yscaledelta = 1.0f;
    BgFloatPair position;  // from start, moved by velocity
    const Sprite* sprite = nullptr;
    const Action* action = nullptr;
};

struct BgClearColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t given = 0;  // set by bgclearcolor
};

struct Background {
    BgClearColour clear_colour;
    uint8_t debugbg = 0;
    FileName file;               // the sprite archive's file, from spr
    SpriteArchive archive;       // loaded from file
    // The archive elements draw from: &archive, unless the owner lends its own
    // (the motif does for backgrounds that name none).
    const SpriteArchive* sprites = nullptr;
    const Action* actions = nullptr;  // set by the owner; anim elements look up here
    std::vector<BackgroundElement> elements;  // in file order
};

// A floating-point screen position truncated toward zero; values far off the
// screen saturate instead of overflowing.
int32_t screen_coord(double value);
// draw_sprite with the sprite's own colour 0 (its key_colour) as the mask colour: pixels
// of that colour are skipped, all others are drawn. Both bitmaps are memory bitmaps of one
// depth, as decoded sprites and the scene are.
void draw_sprite_keyed(BITMAP* target, BITMAP* image, int32_t key_colour, int x, int y);

// Reads a [BGDef]-family slice (its first line is the header). A header that is
// none of the family leaves the background unchanged.
void bg_load(Background& bg, const std::vector<std::string>& lines, int32_t first, int32_t count);
// The archive the elements draw from (the owner's loan, else the background's own).
const SpriteArchive& bg_sprites(const Background& bg);
// Resolves sprites and actions; run after bg_load and after the owner set actions.
void bg_link(Background& bg);
// Positions back to start, anims to their first frame.
void bg_reset(Background& bg);
// One logic tick of the screen that shows the background.
void bg_tick(Background& bg);
// Layer 0 (back, with the clear colour) or 1 (front), moved by the camera.
void bg_draw_layer(const Background& bg, BITMAP* target, int layer);

// ---------------------------------------------------------------------------
// stage.cpp: the stage DEF file

struct Stage {
    std::string name;  // up to 99 characters
    uint8_t name_set = 0;
    // [Camera]
    int32_t startx = 0;
    int32_t starty = 0;
    int32_t boundleft = 0;
    int32_t boundright = 0;
    int32_t boundhigh = 0;
    int32_t boundlow = 0;
    float verticalfollow = 0;
    int32_t floortension = 0;
    int32_t tension = 0;
    // [PlayerInfo]
    float p1startx = 0;
    float p1starty = 0;
    float p1startz = 0;
    int32_t p1facing = 0;  // only 1 faces right
    float p2startx = 0;
    float p2starty = 0;
    float p2startz = 0;
    int32_t p2facing = 0;
    int32_t leftbound = 0;
    int32_t rightbound = 0;
    int32_t topbound = 0;
    int32_t botbound = 0;
    // [Bound]
    int32_t screenleft = 0;
    int32_t screenright = 0;
    // [StageInfo]
    int32_t zoffset = 0;  // screen line of world y 0 when the camera is at y 0
    int32_t zoffsetlink = 0;
    uint8_t zoffset_linked = 0;
    uint8_t autoturn = 0;
    uint8_t resetBG = 0;
    // [Music]
    FileName bgmusic;
    uint8_t bgm_loop = 0;

    Background background;
    std::unique_ptr<Action> stage_actions;  // the background's action list
    uint8_t background_loaded = 0;          // the file's background and actions were read
};

constexpr size_t StageNameWidth = 99;

// Creates the stage from its file when slot is empty; a stage already loaded is
// kept as it is.
void load_stage(std::unique_ptr<Stage>& slot, const FileName& file);
// The keys of the stage file's sections read at start-up.
struct StageSection {
    SectionCode code;
    std::span<const KeyRow> keys;
};
constexpr int StageSectionCount = 6;
extern const StageSection StageSections[StageSectionCount];
// The keys of a background's header ([BGDef] and its kin) and of each of its elements.
std::span<const KeyRow> bg_header_keys();
std::span<const KeyRow> bg_element_keys();
// Reads the background and the actions of the stage file, once; later calls
// leave the stage as it is.
void load_stage_background(Stage& stage, const FileName& file);
