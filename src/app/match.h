// match.h: the arcade mode and the match in progress: arcade steps, round phases, the match
// and round records, the phase timers, the headless fight set-up and the state log. The round
// flow's timings and announcements come from the fight HUD's [Round] (screens/hud.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/deffile.h"

struct Game;
struct Player;
struct RunOptions;
struct HudRound;

// ArcadeStep codes, the values of Arcade::step.
enum : int {
    StepLeave = 200,  // back to the title menu
    StepFight = 500,
    StepSelect = 600,
    StepVersus = 700,
};
using ArcadeStep = int;

// RoundPhase codes, the values of Match::phase.
enum : int {
    PhaseStartWait = 800,
    PhaseIntro = 810,
    PhaseFight = 820,
    PhaseKo = 830,  // KO or time over, with the slow motion
    PhaseWinPoses = 840,
    PhaseRoundEnd = 850,
};
using RoundPhase = int;

// RoundRecord kinds: how a round was decided. The deciding hit writes 100 to 104.
enum : int {
    KoNormal = 100,
    KoSpecial = 101,
    KoHyper = 102,
    KoThrow = 103,
    KoGuarded = 104,
    KoTimeOver = 105,
    RoundLost = 108,
};

// States the round decision sends the fighters to.
enum : int {
    StateTimeOverLose = 170,
    StateDrawGame = 175,
    StateWinPose = 180,
};

// One round's result, filed in the sides' match records when the round is decided.
struct RoundRecord {
    int32_t kind = 0;     // 0 until the round is decided
    uint8_t perfect = 0;  // the winner ended the round with full life

    bool operator==(const RoundRecord&) const = default;
};

// One side's rounds of one match; the fight HUD's win icons read the list.
struct MatchRecord {
    int32_t rounds = 0;      // rounds filed
    int32_t rounds_won = 0;  // filed records whose kind is not RoundLost
    std::vector<RoundRecord> round_records;  // in filing order
    // The Player's list of matches played: set only on the records filed at match end, which
    // the match flow owns; null in the match in progress.
    MatchRecord* next = nullptr;

    bool operator==(const MatchRecord&) const = default;
};

// The phase-810 counter and the times computed from the [Round] values at each reset.
struct IntroTimer {
    int32_t counter = 0;
    int32_t text_at = 0;         // round.time
    int32_t fight_text_end = 0;  // round.time + round.default.displaytime
    int32_t round_snd_at = 0;    // round.time + round.sndtime
    int32_t fight_anim_at = 0;   // fight_text_end + fight.time
    int32_t fight_snd_at = 0;    // fight_text_end + fight.sndtime
    int32_t ctrl_at = 0;         // fight_anim_at + ctrl.time

    bool operator==(const IntroTimer&) const = default;
};

// The phase-830 counter, the slow-motion ticks left and the [Round] times it uses.
struct KoTimer {
    int32_t counter = 0;
    int32_t slow_left = 0;  // slow.time x 3 at reset
    int32_t ko_time = 0;
    int32_t ko_sndtime = 0;
    int32_t over_waittime = 0;

    bool operator==(const KoTimer&) const = default;
};

// The phase-840 counter and the [Round] times it is compared with.
struct OverTimer {
    int32_t counter = 0;
    int32_t over_hittime = 0;
    int32_t over_wintime = 0;
    int32_t over_time = 0;
    int32_t win_time = 0;

    bool operator==(const OverTimer&) const = default;
};

// The fight in progress, a plain value: a copy of it goes on as the original would. Its tick
// counter is fight_tick_count (fight.h), which the learning opponent reads.
struct Match {
    MatchRecord p1_record;  // filed with the Players at match end
    MatchRecord p2_record;
    // The current round's; none from the filing of a won round until the next round starts,
    // so that the hits of the win poses write nothing.
    std::optional<RoundRecord> round_record = RoundRecord{};
    int32_t p1_wins = 0;
    int32_t p2_wins = 0;
    int32_t draws = 0;
    int32_t round_no = 1;  // 1 for the first round
    RoundPhase phase = PhaseStartWait;
    int32_t start_wait = 0;  // ticks left in phase 800
    IntroTimer intro_timer;
    int32_t fight_timer = 0;  // ticks of phase 820 in this round
    KoTimer ko_timer;
    OverTimer over_timer;

    bool operator==(const Match&) const = default;
};

inline Match match;

// The arcade mode's own state.
struct Arcade {
    ArcadeStep step = StepSelect;
    int32_t versus_wait = 0;  // ticks left on the versus screen
    // A --fight run: step 600 passes straight to the versus step with the given set-up, and
    // the program ends after the match.
    uint8_t fight_run = 0;
};

inline Arcade arcade;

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
// For --fight: reads both characters' DEF files and the stage's, and starts the arcade.
// False when a file is missing (reported).
bool arcade_start_fight(const RunOptions& options);
// The fight HUD file named by the configured motif's [Files] `fight` (beside the motif when it
// has no directory); empty without one. Start-up reads it from here until the motif is loaded.
FileName motif_fight_file();

// match_flow.cpp: the match and its rounds

// ai_load for both sides, new records, round 1 in phase 800, the timers reset, P2 played by
// the computer.
void match_setup();
// Step 500, once per logic tick; returns the next step.
ArcadeStep fight_tick(Game& g);
// Runs the current round phase once; returns StepSelect when the match is over.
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
// Learning data at match end (same character: the winner's side alone, if the computer plays it).
void save_learning_data();

// state_log.cpp: --state-log, one line per logic tick
// flush_ticks: each line goes to disk at once, for whoever follows a run in a window as it
// plays; a headless run leaves the lines to the buffer.
bool state_log_open(const std::string& path, bool flush_ticks, std::string& error);
void state_log_tick(int64_t tick);
void state_log_close();
// The line for one tick, without its line feed.
std::string state_log_line(int64_t tick);
extern const char* const StateLogHeader;
