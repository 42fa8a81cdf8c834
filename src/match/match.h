// match.h: the arcade mode and the match flow: arcade steps, the rounds' phases run (the
// records and timers they use are in fight/match_record.h), the headless fight set-up and the
// sounds of a fight tick. The round flow's timings and announcements come from the fight HUD's
// [Round] (screens/hud.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/deffile.h"
#include "fight/match_record.h"
#include "screens/game.h"

struct Player;
struct HudRound;
struct SoundArchive;

// The arcade mode's own state.
struct Arcade {
    ArcadeStep step = StepSelect;
    // Who plays each side and what learning data are touched; set from the mode at each tick
    // of the menus, from the set-up in a --fight-like run.
    MatchKind kind = KindArcade;
    // A --fight run: step 600 passes straight to the versus step with the given set-up, and
    // the program ends after the match.
    uint8_t fight_run = 0;
};

inline Arcade arcade;

// What the shell adds to a --fight run's matches (training, replays); unset, a run is one match.
struct FightRunHooks {
    void (*match_start)() = nullptr;  // after each match's set-up
    // At each match's end: true when another match follows (its set-up chosen again, if it
    // changes, through arcade_choose_fight); false ends the run.
    bool (*next_match)() = nullptr;
};

inline FightRunHooks fight_run_hooks;

// The fight's own switches: F1 pauses the arcade, Ctrl+C shows the boxes, Ctrl+D the listing.
inline uint8_t paused = 0;
inline uint8_t show_player_debug = 0;
inline uint8_t show_clsn = 0;

// ---------------------------------------------------------------------------
// music_cues.cpp: the music of each screen

struct MusicCue;
// What the screen of `mode` asks to hear now: the title menu (and OPTIONS) the motif's
// title.bgm, the select screen select.bgm, the versus screen vs.bgm or else select.bgm, a fight
// the stage's bgmusic (silent while a fighter asserts NoMusic; in WATCH only when the motif's
// fight.playbgm is set) and, once the match is decided, the motif's victory.bgm when it has one.
MusicCue screen_music(GameMode mode);
// NoMusic holds only for the ticks in which a state asserts it: its reader lets it go after each
// tick, as the other flags' readers do.
void release_no_music();
// The screen's music asked for after a logic tick (NoMusic then let go), and that tick's
// decoding when no sound driver plays it.
void music_after_tick(GameMode mode);

// ---------------------------------------------------------------------------
// arcade.cpp: the arcade mode's steps

// One arcade tick (mode 40); returns the next GameMode.
int arcade_logic(Game& g);
// Draws the current step's screen into frame_buffer.
void arcade_draw();
// For a frame that is not drawn: what arcade_draw would have changed besides the pixels.
void arcade_skip_draw();
// Step 700; returns the next step. On its last tick the characters are put on the sides and
// the match is set up.
ArcadeStep versus_tick(Game& g);
// Until the select screen exists: with a --fight set-up the choices are made and the stage
// chosen at once (700); Esc leaves (200).
ArcadeStep select_tick_standin(Game& g);
// For --fight: `files` names both characters' DEF files and the stage's (as the roster names
// them, or any files), played with palettes pal1 and pal2. Reads them and starts the arcade;
// false when a file is missing (reported). The matches are played as `kind`.
bool arcade_start_fight(const std::vector<std::string>& files, int pal1, int pal2, MatchKind kind = KindArcade);
// The same set-up for the next match of a run, the arcade left as it is.
bool arcade_choose_fight(const std::vector<std::string>& files, int pal1, int pal2, MatchKind kind = KindArcade);
// The fight HUD file named by the configured motif's [Files] `fight` (beside the motif when it
// has no directory); empty without one. Start-up reads it from here until the motif is loaded.
FileName motif_fight_file();

// match_flow.cpp: the match and its rounds

// New records, round 1 in phase 800, the timers reset, and the sides as the match's kind has
// them: the arcade reads both sides' learning data and gives P2 to the computer; versus and
// training read none and give both sides to the keys; watch reads both and gives both to the
// computer.
void match_setup();
// A training round goes on whatever the lives and the clock say.
bool training_round_continues();
// Step 500, once per logic tick; returns the next step.
ArcadeStep fight_tick(Game& g);
// Runs the current round phase once, then starts the samples it asked for; returns StepSelect
// when the match is over.
ArcadeStep run_round_phase();
// The world step of phases 820 and 830 (hits, both fighters, pushing, contacts, camera).
void world_step(bool release);
void match_reset();
// The timers from the fight HUD's [Round] values.
void reset_intro_timer(IntroTimer& timer, const HudRound& round);
void reset_ko_timer(KoTimer& timer, const HudRound& round);
void reset_over_timer(OverTimer& timer, const HudRound& round);
// Phase 840's decision: wins, draws, the 170/175/180 states and the filed records.
void decide_round();
// Phase 840's result text (win or draw) into announce_texts.
void show_result_text();
// An announcement text: the first %d, %i, %u or %s takes `arg` (none: null) as text, %% is
// one %, and every other placeholder stays as written, so a format never reads a missing
// argument.
std::string format_announcement(std::string_view format, const std::string* arg);
// Learning data at match end (same character: the winner's side alone, if the computer plays
// it); none in the kinds that read none.
void save_learning_data();

// fight_sounds.cpp: the sounds of a fight tick

// Appends a record that plays (archive, group, number) once its delay has run down.
void queue_sound(const SoundArchive* archive, int32_t group, int32_t number, int32_t delay);
// Once per unpaused fight tick, before the round logic: a record queued with delay n during a
// tick asks for its sample (sample_starts) n + 1 ticks later.
void sound_queue_tick();
// Starts the samples the tick asked for, in order, and empties sample_starts.
void start_fight_samples();
