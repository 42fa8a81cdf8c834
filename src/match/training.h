// training.h: the TRAINING mode's own parts: the dummy's behaviours, both sides' input history,
// the figures of the last hit, the combo and the frame advantage, the recording the dummy plays
// back, and the overlay that shows them. The match flow calls the hooks at the end; the rest is
// pure and works on any two sides.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

#include "input/key_state.h"

struct Game;
struct Player;

// ---------------------------------------------------------------------------
// What the dummy (player 2) does, in the order of the menu.
enum DummyMode : int {
    DummyStand = 0,
    DummyCrouch,
    DummyJump,
    DummyGuardAll,
    DummyGuardAfterFirst,  // guards from its first hit on, until it has been left alone a while
    DummyComputer,         // the learning opponent, its data read and never saved
    DummyPlayback,         // the recording, in a loop
    DummyModeCount
};

// The menu's text of each mode.
const char* dummy_mode_name(int mode);

// Ticks the dummy must spend with control and unhurt before "guard after the first hit" drops
// its guard again, and before life and power are refilled.
constexpr int DummyCalmTicks = 40;
// A recording holds at most this many ticks (30 seconds).
constexpr int MaxRecordingTicks = 1800;

// What the dummy remembers between ticks.
struct DummyMemory {
    int32_t calm = 0;         // ticks in a row with control and not hit
    uint8_t was_hit = 0;      // "guard after the first hit": hit since it was last calm
    size_t playback_pos = 0;  // next recorded tick to play
};

// The dummy's keys for this tick (directions on the screen, as a KeyState holds them). `enemy`
// is the side it faces; the guard reads its attack. `recording` is what DummyPlayback plays.
KeyState dummy_keys(int mode, const Player& dummy, const Player& enemy, DummyMemory& memory,
                    const std::vector<KeyState>& recording);
// After the fight tick: the dummy's calm count and its "was hit" memory.
void dummy_observe(DummyMemory& memory, const Player& dummy);

// ---------------------------------------------------------------------------
// Input history: one entry per run of identical keys, newest first.
constexpr int InputHistoryRows = 12;
constexpr int MaxHeldCount = 999;

struct InputEntry {
    int8_t dx = 0;         // -1 left, 1 right
    int8_t dy = 0;         // -1 up, 1 down
    uint16_t buttons = 0;  // bit per letter of InputButtonLetters
    int32_t ticks = 0;     // how long it was held, at most MaxHeldCount
    bool operator==(const InputEntry&) const = default;
};

// The buttons shown, in this order, and the KeyState byte of each.
constexpr char InputButtonLetters[] = "abcxyzs";
constexpr int InputButtonCount = 7;

struct InputHistory {
    InputEntry rows[InputHistoryRows];
    int count = 0;
    bool operator==(const InputHistory&) const = default;
};

InputEntry input_entry_of(const KeyState& keys);
// One tick of keys: lengthens the newest entry when they are the same, else starts a new one.
void input_history_push(InputHistory& history, const KeyState& keys);
// The entry as text: the buttons' letters and the count ("ab 12"); the arrow is drawn.
std::string input_entry_text(const InputEntry& entry);

// ---------------------------------------------------------------------------
// Figures of the hits one side lands on the other.
//
// A hit lands on the tick the hit check marks the defender as hit. A combo is the run of clean
// hits that land while the defender has not had control back since the first of them; a
// guarded hit ends it. The frame advantage of an exchange is measured from the tick its hit
// or guard lands: each side's first tick under control after it (the tick ends with ctrl set),
// and the advantage is the defender's tick less the attacker's, so a positive figure says how
// many ticks earlier the attacker could act again. A new hit before both are free starts the
// exchange again.
struct HitFigures {
    int32_t last_damage = 0;
    uint8_t last_guarded = 0;
    int32_t combo_hits = 0;    // the current combo, or the last one once it is over
    int32_t combo_damage = 0;
    uint8_t combo_live = 0;    // the defender has not had control back since its first hit
    int32_t advantage_hit = 0;
    int32_t advantage_guard = 0;
    uint8_t have_hit = 0;      // advantage_hit / advantage_guard measured at least once
    uint8_t have_guard = 0;
    // The exchange being measured
    uint8_t exchange = 0;       // 0 none, 1 after a hit, 2 after a guard
    int32_t exchange_tick = 0;  // its hit's tick
    int32_t attacker_free = -1;
    int32_t defender_free = -1;
    bool operator==(const HitFigures&) const = default;
};

// After a fight tick numbered `now`: what happened to `defender` at `attacker`'s hands.
void hit_figures_observe(HitFigures& figures, const Player& attacker, const Player& defender, int32_t now);

// ---------------------------------------------------------------------------
// The mode's state. A match set-up clears it, so a replay starts it as the recording did.
struct Training {
    uint8_t on = 0;        // the match in progress is a training one
    int32_t mode = DummyStand;
    uint8_t menu_open = 0;
    int32_t menu_row = 0;
    uint8_t recording_now = 0;   // player 1's keys drive the dummy and are recorded
    std::vector<KeyState> recording;
    DummyMemory dummy;
    InputHistory history[2];
    HitFigures figures[2];  // [0]: player 1's hits on the dummy, [1]: the dummy's on player 1
    int32_t menu_up_held = 0;   // player 1's keys moving the menu, held counts
    int32_t menu_down_held = 0;
    int32_t menu_pick_held = 0;
};

inline Training training;

// The training keys, as the shell reads them and a replay keeps them: each acts on the tick
// its key goes down.
enum TrainingKey : int {
    TrainingKeyNone = 0,
    TrainingKeyMenu = 1,      // F5: the overlay menu opens or closes
    TrainingKeyRecord = 2,    // F6: recording starts or stops
    TrainingKeyPlayback = 3,  // F7: the dummy plays the recording back, or stops
};

// The training key that went down on this tick, by the shell's hold counters.
int training_key_of(const Game& g);
// The hold counters as a replay's tick sets them: the code's key down (1), the others not.
void set_training_key(Game& g, int code);

// ---------------------------------------------------------------------------
// training.cpp: the hooks

// A training match is set up: everything cleared, the mode on.
void training_start();
// Not a training match any more.
void training_stop();
// Before the fight tick: the training key of this tick, the menu moved by player 1's keys
// (which then leave the fighter still), and the dummy's keys put into tick_keys[1].
void training_before_tick(int training_key);
// After the fight tick: input history, figures, the dummy's memory, a knocked-out side back on
// its feet with 1 life, and the refill.
void training_after_tick();
// Both fighters back at their start positions with full life and power, under control.
void training_reset_positions();
// The figures as the state log's last group, in a training match (empty otherwise):
// " | T: HITS DAMAGE LAST GUARDED ADV_HIT ADV_GUARD MODE RECORDING MENU", player 1's hits on
// the dummy; an advantage not measured yet is "-"; MENU is 0 while the menu is closed, else
// its row from 1.
std::string training_log_fields();

// training_overlay.cpp: the menu, the input history and the figures on the 320x240 scene.
void draw_training_overlay(BITMAP* scene);
