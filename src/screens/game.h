// game.h: what the screens and everything above them share with the program shell: the game
// mode and arcade step codes, the Game record with the system keys' hold counters, and the two
// off-screen buffers every screen composes into (the shell creates them at start-up).
#pragma once
#include <allegro.h>
#include <cstdint>

// GameMode codes, the values of Game::mode. Screens return them as their next mode.
enum : int {
    ModeFirstStart = 10,
    ModeSecondStart = 20,
    ModeTitle = 30,
    ModeArcade = 40,
    ModeVersus = 50,
    ModeTeamArcade = 60,
    ModeTeamVersus = 70,
    ModeTeamCoop = 80,
    ModeSurvival = 90,
    ModeSurvivalCoop = 100,
    ModeTraining = 110,
    ModeWatch = 120,
    ModeOptions = 130,
    ModeLeave = 200
};
using GameMode = int;

// What a match of the arcade flow is played as: who plays each side and whether learning data
// are read and saved. The modes that run the arcade's steps each give one.
enum MatchKind : uint8_t { KindArcade, KindVersus, KindTraining, KindWatch };
constexpr int MatchKindCount = 4;

struct MatchKindMode {
    MatchKind kind;
    GameMode mode;
};
constexpr MatchKindMode MatchKindModes[] = {
    {KindArcade, ModeArcade}, {KindVersus, ModeVersus}, {KindTraining, ModeTraining}, {KindWatch, ModeWatch}};

// The modes that run select, versus screen and fight, each in its own mode code.
constexpr bool runs_arcade_flow(GameMode mode) {
    for (const MatchKindMode& row : MatchKindModes)
        if (row.mode == mode) return true;
    return false;
}
// The kind a mode of the arcade flow plays; the arcade's for any other mode.
constexpr MatchKind kind_of_mode(GameMode mode) {
    for (const MatchKindMode& row : MatchKindModes)
        if (row.mode == mode) return row.kind;
    return KindArcade;
}
constexpr GameMode mode_of_kind(MatchKind kind) {
    for (const MatchKindMode& row : MatchKindModes)
        if (row.kind == kind) return row.mode;
    return ModeArcade;
}
// Whether the kind's computer sides read and save learning data.
constexpr bool kind_uses_learning(MatchKind kind) { return kind == KindArcade || kind == KindWatch; }

// ArcadeStep codes, the values of the arcade's step; the select screen returns them.
enum : int {
    StepLeave = 200,  // back to the title menu
    StepFight = 500,
    StepSelect = 600,
    StepVersus = 700,
};
using ArcadeStep = int;

constexpr int FrameBufferWidth = 640, FrameBufferHeight = 480;
constexpr int SceneWidth = 320, SceneHeight = 240;

// Each hold counter counts the consecutive ticks its key condition has held, 0 while
// it does not. Consumers test "== 1" so that holding a key never repeats its action.
struct Game {
    int32_t hold_enter = 0;
    int32_t hold_esc = 0;
    int32_t hold_ctrl_c = 0;
    int32_t hold_ctrl_d = 0;
    int32_t hold_down = 0;
    int32_t hold_space = 0;
    int32_t hold_up = 0;
    int32_t hold_v = 0;
    int32_t hold_p = 0;
    int32_t hold_alt_enter = 0;
    int32_t hold_f1 = 0;
    int32_t hold_scroll_lock = 0;
    int32_t hold_shift_f1 = 0;
    int32_t hold_shift_f2 = 0;
    int32_t hold_ctrl_s = 0;
    int32_t hold_ctrl_l = 0;
    int32_t hold_f5 = 0;  // the training keys
    int32_t hold_f6 = 0;
    int32_t hold_f7 = 0;
    int32_t hold_r = 0;  // watch's select screen: picks at random
    int32_t mode = 0;               // GameMode; start-up sets ModeFirstStart
    uint8_t quit = 0;               // set by ModeLeave; the loop stops before its next frame
    int32_t ticks_per_second = 60;  // fixed logic rate
};

extern Game game;
extern BITMAP* frame_buffer;  // 640x480, what is presented; created once by the shell's start-up
extern BITMAP* scene_buffer;  // 320x240, where screens compose before stretching
extern int mask_colour;       // makecol(255, 0, 255)
