// app.h: the program shell (start-up, main loop, game modes, headless runs) as the rest of the engine sees it.
#pragma once
#include <allegro.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "input/pad.h"
#include "screens/game.h"

// Shown as the window title and at the bottom of every frame.
constexpr const char* ProductAddress = "https://vostri.example.org";

constexpr int MaxPendingTicks = 60;

// options.cpp: the command line. Without arguments the program runs as a player expects;
// the options drive headless, scripted runs for tests and tools.
struct ShotRequest {
    int64_t tick = 0;  // save frame_buffer after the frame that ran this logic tick
    std::string path;  // absolute, so --dir does not move it
};

struct RunOptions {
    bool headless = false;  // no window, keyboard, sound or timer; ticks run back to back
    int64_t ticks = -1;     // end after this many logic ticks; -1: no limit
    std::string keys_path;  // key script, empty: none
    std::string pad_script; // --pad-script: pads held from a script, as a driver would report them
    std::vector<ShotRequest> shots;
    std::string dir;        // working directory, empty: unchanged
    std::string sound_log;  // one line per sample started, empty: no log
    // --fight P1 P2 STAGE (or --versus, --training, --watch): the two characters' DEF files and
    // the stage's, relative to the working directory; empty: the arcade starts at its select step.
    std::vector<std::string> fight;
    MatchKind kind = KindArcade;  // --versus, --training, --watch: the set-up's kind
    int pal1 = 1;           // palettes of the --fight characters
    int pal2 = 1;
    std::string state_log;  // one line per logic tick, empty: none
    int64_t train = 0;         // --train: matches to play in a row on the --fight set-up, 0: one
    std::string p1_keys_path;  // --p1-keys: a looping key script for P1 alone, empty: none
    bool p1_cpu = false;       // --p1-cpu: the computer plays P1 too in --fight matches
    int64_t seed = -1;         // --seed: the random generator's seed, -1: the current time
    bool check = false;        // --check: load everything, report, exit; nothing is played
    bool strict = false;       // --strict: with --check, warnings make the exit code 1 too
    std::string record;        // --record: the replay file to write, empty: none
    std::string replay;        // --replay: the replay file to play, empty: none
    int32_t host_port = -1;    // --host: the port to take the other player on (0: any free one), -1: none
    std::string join;          // --join: ADDRESS:PORT of the host to play, empty: none
    int64_t net_test_desync = -1;  // --net-test-desync: for tests, this side's first checksum
                                   // from that tick on is made wrong; -1: none
};

extern RunOptions run_options;

// Fills `out` from argv[1..]; on a wrong option, or options that cannot go together, returns
// false with a one-line reason in `error`.
bool parse_run_options(int argc, char** argv, RunOptions& out, std::string& error);
std::string run_options_usage();

// key_script.cpp: scripted keys for headless runs. Each line "TICK KEY KEY ..." holds exactly
// those keys from that logic tick on (the first tick is 1); a tick alone releases them all.
struct KeyScriptStep {
    int64_t tick = 0;
    std::vector<uint8_t> keys;  // Allegro key codes
};

struct KeyScript {
    std::vector<KeyScriptStep> steps;  // by rising tick
    bool owned[KEY_MAX] = {};          // keys the script names; it writes only these
    size_t next_step = 0;              // steps before it have started; the last of them holds
};

// Allegro key name without its "KEY_" prefix ("ESC", "LCONTROL", "F1", "0_PAD"), any letter
// case, or a key code 1..126; -1 when unknown.
int key_code_by_name(const std::string& name);
bool parse_key_script(const std::string& text, KeyScript& out, std::string& error);
bool load_key_script(KeyScript& out, const FileName& file, std::string& error);
// Writes the keys held at `tick` into `keys` (Allegro's key array); ticks must not go back.
void apply_key_script(KeyScript& script, int64_t tick, volatile char* keys);

// Pad scripts (--pad-script): each line "TICK ITEM ..." holds exactly those pad items from that
// tick on (a tick alone releases everything). An item is PADn.LEFT, PADn.RIGHT, PADn.UP,
// PADn.DOWN or PADn.Bk: pad 1 or 2, button 1 to 32.
struct PadScriptStep {
    int64_t tick = 0;
    std::array<PadState, 2> pads{};
};

struct PadScript {
    std::vector<PadScriptStep> steps;  // by rising tick
    size_t next_step = 0;
};

bool parse_pad_script(const std::string& text, PadScript& out, std::string& error);
bool load_pad_script(PadScript& out, const FileName& file, std::string& error);
// The pads the script holds at `tick`; ticks must not go back.
const std::array<PadState, 2>& pad_script_at(PadScript& script, int64_t tick);

// pads.cpp: gamepads, through Allegro's joystick driver or a pad script.
// Before Allegro starts: loads --pad-script.
bool pads_prepare(const RunOptions& options, std::string& error);
// After the configuration is read: the pad maps, and the driver when a side asks for a pad (in a
// window, and without a pad script); a pad asked for and not there is reported once.
void pads_start(const ConfigRecord& config, bool headless_run);
// At the start of every tick: the pads' state for it.
void pads_tick(int64_t tick);
void pads_stop();
// A side's keys for the tick: the keyboard's through its key map, and its pad's.
KeyState side_keys(int side);
// The title and the other menus move on the keyboard's arrows and Enter, or either pad's.
enum PadMenuKey { PadMenuUp, PadMenuDown, PadMenuEnter };
bool pad_menu_key(PadMenuKey which);

// training.cpp: training runs. --train N plays N matches in a row on the --fight set-up and
// prints one line per match; --p1-keys holds P1's keys from a script that starts again after
// its last line's tick.

// Before Allegro starts: checks --train's set-up and loads the P1 script.
bool train_prepare(const RunOptions& options, std::string& error);
// Writes the keys P1's script holds at `tick` (counted like --keys) into `keys`.
void apply_p1_key_script(int64_t tick, volatile char* keys);
// At the start of every --fight match, after its set-up: --p1-cpu hands P1 to the computer.
void train_match_start();
// At the end of a --fight match: reports it when training and tells whether another follows.
bool train_next_match();
// True while a --train run has matches left to report.
bool training_run();

// check.cpp: --check loads, headless, the configuration, the motif, the roster, the fight HUD,
// every roster character's files and every roster stage with its background, as a run would,
// and prints every message on its own line, then the lint's findings ("FILE:LINE: message",
// warnings marked); it returns the exit code: 1 after any message or lint error, or any warning
// with --strict, else 0.
// Runs instead of the game, after prepare_run; of the other options only --dir matters.
int run_check(const RunOptions& options);

// netplay.cpp: --host and --join: the handshake, then the match through the rollback core,
// logging confirmed ticks only. Runs instead of the game after prepare_run; returns the exit code.
int run_online(RunOptions& options);
// The title menu's VERSUS plays online when [Netplay] names a port: hosting on it when no peer
// is named, else joining Peer:Port.
bool online_versus_configured();
// The session started from the title: waits for the other side (Esc gives up), plays until it
// ends, tells the player why, and leaves the game on the title.
void run_online_from_menu(Game& g);
extern bool online_requested;  // set by a tick that chose VERSUS on the title with [Netplay] set

// shell.cpp: the shell's globals, start-up and the main loop.
extern std::atomic<int32_t> pending_ticks;  // raised by tick_timer, never above MaxPendingTicks
extern int32_t screenshot_no;               // next screenshot's number, from 1 in every run
extern std::atomic<int32_t> frames_this_second, frames_last_second;
extern std::atomic<int32_t> ticks_this_second, ticks_last_second;
extern uint8_t vsync_on;           // V
extern uint8_t fullscreen_on;      // Alt+Enter

// Timer callbacks (Allegro's timer thread); they only raise and copy counters.
void tick_timer();
void fps_timer();
void tps_timer();

extern int64_t ticks_run;
// Holds the keys the --keys script gives at `tick` (ticks must not go back); nothing without one.
void apply_run_key_script(int64_t tick);                   // logic ticks since start-up; key scripts and --shot count them

// Before Allegro starts: loads the key script and moves to --dir. False with a reason in
// `error` when the command line cannot be followed.
bool prepare_run(const RunOptions& options, std::string& error);
// Steps 1-3 of start-up: Allegro, and in a window also the timer and keyboard.
bool install_shell(const RunOptions& options);
// Everything from the library's installation to the first loop pass. False when the
// program cannot go on (no graphics mode); the reason has been reported.
bool game_init(const RunOptions& options);
void main_loop(Game& g);
// One pass of the loop: every pending tick (up to the --ticks limit), then one frame and
// the --shot files due.
void run_frame(Game& g);
// Frees the buffers while Allegro still runs, then leaves Allegro.
void shutdown_shell();

void update_system_keys(Game& g);
// Every shell key counted as up: for ticks that must not depend on one machine's keyboard.
void release_system_keys(Game& g);
// One logic tick's dispatch: runs the current mode's logic and returns the next mode.
GameMode run_game_mode(Game& g);
// One logic tick: system keys, input, mode dispatch and the shell's own keys.
void logic_tick(Game& g);
// Composes and presents one frame: the mode's screen, the status line, `overlay` (when given,
// on frame_buffer), the stretch to screen.
void draw_frame(Game& g, const std::function<void(BITMAP* frame)>& overlay = {});
// Saves the --shot files due by now, of the frame last drawn.
void save_due_shots();
// The frame buffer stretched over the whole screen.
void present_frame();
void draw_info_line(uint8_t vsync);
void take_screenshot();
void toggle_screen_mode();

// state_log.cpp: --state-log, one line per logic tick
// flush_ticks: each line goes to disk at once, for whoever follows a run in a window as it
// plays; a headless run leaves the lines to the buffer.
bool state_log_open(const std::string& path, bool flush_ticks, std::string& error);
void state_log_tick(int64_t tick);
// Writes a line made earlier by state_log_line (an online run logs its ticks once confirmed).
void state_log_write(const std::string& line);
void state_log_close();
// The line for one tick, without its line feed.
std::string state_log_line(int64_t tick);
extern const char* const StateLogHeader;
