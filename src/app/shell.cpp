// shell.cpp: start-up, the fixed-rate main loop, the game-mode table and the shell's own keys.
#include "app/app.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/replay.h"
#include "audio/audio.h"
#include "audio/music.h"
#include "deffile/deffile.h"
#include "fight/fight_random.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "fight/ai.h"
#include "fight/player_input.h"
#include "screens/ai_pairing.h"

std::atomic<int32_t> pending_ticks{1};  // the first pass of the loop runs one tick at once
int32_t screenshot_no = 1;
std::atomic<int32_t> frames_this_second{0}, frames_last_second{0};
std::atomic<int32_t> ticks_this_second{0}, ticks_last_second{0};
uint8_t vsync_on = 0;
uint8_t fullscreen_on = 0;
int64_t ticks_run = 0;

namespace {

// Allegro cannot destroy bitmaps once it has left (allegro_exit may run from atexit
// before these owners go), and the process frees their memory then anyway.
struct BitmapDeleter {
    void operator()(BITMAP* bitmap) const {
        if (system_driver) destroy_bitmap(bitmap);
    }
};
using BitmapOwner = std::unique_ptr<BITMAP, BitmapDeleter>;

// The buffers live for the whole run; shutdown_shell empties the owners before allegro_exit.
BitmapOwner frame_buffer_owner, scene_buffer_owner;
BitmapOwner headless_screen;  // stands in for the screen when there is no graphics driver

bool headless = false;
KeyScript key_script;
bool key_script_loaded = false;
std::vector<ShotRequest> pending_shots;  // by rising tick
size_t next_shot = 0;
int64_t tick_limit = -1;

// Without a graphics driver SCREEN_W is 0, so the headless screen reports its own size.
int screen_width() { return gfx_driver ? SCREEN_W : (screen ? screen->w : 0); }
int screen_height() { return gfx_driver ? SCREEN_H : (screen ? screen->h : 0); }

bool tick_limit_reached() { return tick_limit > 0 && ticks_run >= tick_limit; }

// Each mode's logic takes the Game and returns the next mode. Modes that other
// subsystems own are reached through the calls below.

GameMode leave_logic(Game& g) {
    g.quit = 1;
    return ModeLeave;
}

struct ModeRow {
    int mode;
    GameMode (*logic)(Game&);  // nullptr: show message and go back to the title
    const char* message;
};

bool set_screen_mode(bool full_screen);

constexpr ModeRow mode_table[] = {
    {ModeFirstStart, [](Game&) -> GameMode { return ModeSecondStart; }, nullptr},
    {ModeSecondStart, [](Game&) -> GameMode { return ModeTitle; }, nullptr},
    {ModeTitle, title_tick, nullptr},
    {ModeArcade, arcade_logic, nullptr},
    {ModeVersus, arcade_logic, nullptr},
    {ModeTeamArcade, nullptr, "TEAMARCADE mode is not supported yet"},
    {ModeTeamVersus, nullptr, "TEAMVERSUS mode is not supported yet"},
    {ModeTeamCoop, nullptr, "TEAMCOOP mode is not supported yet"},
    {ModeSurvival, nullptr, "SURVIVAL mode is not supported yet"},
    {ModeSurvivalCoop, nullptr, "SURVIVALCOOP mode is not supported yet"},
    {ModeTraining, arcade_logic, nullptr},
    {ModeWatch, arcade_logic, nullptr},
    {ModeOptions,
     [](Game& g) -> GameMode {
         // A saved window size or full screen is set here; a headless run has no window to set.
         return options_tick(g, {[] { return fullscreen_on != 0; },
                                 [](bool full) {
                                     if (!headless && !set_screen_mode(full)) return false;
                                     fullscreen_on = full;
                                     return true;
                                 }});
     },
     nullptr},
    {ModeLeave, leave_logic, nullptr},
};

// Training runs and watch play their matches on the same set-up; a replay of several matches
// sets each one up as its file says.
bool next_fight_match() {
    if (train_next_match()) return true;
    if (!run_options.replay.empty())
        return replay_next_fight(run_options) &&
               arcade_choose_fight(run_options.fight, run_options.pal1, run_options.pal2, run_options.kind);
    return run_options.kind == KindWatch;
}

bool shift_held() { return key[KEY_LSHIFT] || key[KEY_RSHIFT]; }
bool ctrl_held() { return key[KEY_LCONTROL] || key[KEY_RCONTROL]; }

struct HoldRow {
    int32_t Game::*counter;
    bool (*held)();
};

constexpr HoldRow hold_table[] = {
    {&Game::hold_enter, [] { return key[KEY_ENTER] != 0 || pad_menu_key(PadMenuEnter); }},
    {&Game::hold_esc, [] { return key[KEY_ESC] != 0; }},
    {&Game::hold_ctrl_c, [] { return key[KEY_LCONTROL] && key[KEY_C]; }},
    {&Game::hold_ctrl_d, [] { return key[KEY_LCONTROL] && key[KEY_D]; }},
    {&Game::hold_down, [] { return key[KEY_DOWN] != 0 || pad_menu_key(PadMenuDown); }},
    {&Game::hold_space, [] { return key[KEY_SPACE] != 0; }},
    {&Game::hold_up, [] { return key[KEY_UP] != 0 || pad_menu_key(PadMenuUp); }},
    {&Game::hold_v, [] { return key[KEY_V] != 0; }},
    {&Game::hold_p, [] { return key[KEY_P] != 0; }},
    {&Game::hold_alt_enter, [] { return key[KEY_ALT] && key[KEY_ENTER]; }},
    {&Game::hold_f1, [] { return key[KEY_F1] && !shift_held(); }},
    {&Game::hold_scroll_lock, [] { return key[KEY_SCRLOCK] != 0; }},
    {&Game::hold_shift_f1, [] { return shift_held() && key[KEY_F1]; }},
    {&Game::hold_shift_f2, [] { return shift_held() && key[KEY_F2]; }},
    {&Game::hold_ctrl_s, [] { return ctrl_held() && key[KEY_S]; }},
    {&Game::hold_ctrl_l, [] { return ctrl_held() && key[KEY_L]; }},
    {&Game::hold_f5, [] { return key[KEY_F5] != 0; }},
    {&Game::hold_f6, [] { return key[KEY_F6] != 0; }},
    {&Game::hold_f7, [] { return key[KEY_F7] != 0; }},
    {&Game::hold_r, [] { return key[KEY_R] != 0; }},
};

bool create_buffers() {
    frame_buffer_owner.reset(create_bitmap(FrameBufferWidth, FrameBufferHeight));
    scene_buffer_owner.reset(create_bitmap(SceneWidth, SceneHeight));
    frame_buffer = frame_buffer_owner.get();
    scene_buffer = scene_buffer_owner.get();
    return frame_buffer && scene_buffer;
}

// Returns whether the wanted mode is set. A failed switch is not left without a screen:
// the caller restores the previous mode.
bool set_screen_mode(bool full_screen) {
    int card = full_screen ? GFX_AUTODETECT : GFX_AUTODETECT_WINDOWED;
    return set_gfx_mode(card, Config.Width, Config.Height, 0, 0) == 0;
}

}  // namespace

void tick_timer() {
    int32_t due = pending_ticks.load();
    while (due < MaxPendingTicks && !pending_ticks.compare_exchange_weak(due, due + 1)) {
    }
}

void fps_timer() { frames_last_second = frames_this_second.exchange(0); }

void tps_timer() { ticks_last_second = ticks_this_second.exchange(0); }

bool prepare_run(const RunOptions& options, std::string& error) {
    // A log that lost a line ends the run.
    set_run_log_failure_action([] { game.quit = 1; });
    key_script_loaded = false;
    if (!options.keys_path.empty()) {
        FileName keys_file;
        set_file_name(keys_file, options.keys_path, WholePath);
        if (!load_key_script(key_script, keys_file, error)) return false;
        key_script_loaded = true;
    }
    if (!train_prepare(options, error)) return false;
    if (!pads_prepare(options, error)) return false;
    pending_shots = options.shots;
    std::stable_sort(pending_shots.begin(), pending_shots.end(),
                     [](const ShotRequest& a, const ShotRequest& b) { return a.tick < b.tick; });
    next_shot = 0;
    tick_limit = options.ticks;
    if (!options.sound_log.empty() && !open_sound_log(options.sound_log, error)) return false;
    if (!options.state_log.empty() && !state_log_open(options.state_log, !options.headless, error))
        return false;
    if (!options.dir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(options.dir, ec);
        if (ec) {
            error = "can't enter directory " + options.dir + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool install_shell(const RunOptions& options) {
    headless = options.headless;
    if (headless) set_error_sink(headless_sink);
    // The engine's text is 8-bit. In its default UTF-8, Allegro reads a byte from 0xC0 up as
    // the start of a longer character, so a name ending in one (a Latin-1 "caf\xe9") has its
    // terminating zero stepped over and the bytes after it read as part of the name.
    set_uformat(U_ASCII);
    if (install_allegro(headless ? SYSTEM_NONE : SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        // Allegro gives no reason of its own when its X display cannot be used.
        const char* display = std::getenv("DISPLAY");
        if (allegro_error[0] != '\0')
            std::fprintf(stderr, "vostri: can't start Allegro: %s\n", allegro_error);
        else if (display && display[0] != '\0')
            std::fprintf(stderr, "vostri: can't start Allegro: the X display DISPLAY=%s could not be used\n",
                         display);
        else
            std::fprintf(stderr, "vostri: can't start Allegro: DISPLAY is not set, no X display to use\n");
        return false;
    }
    if (headless) return true;
    install_timer();
    install_keyboard();  // no joystick, no mouse
    return true;
}

bool game_init(const RunOptions& options) {
    headless = options.headless;
    allegro_404_char = 0;  // glyphs missing from a font are skipped, not replaced
    fight_random_seed(fight_random, options.seed >= 0 ? unsigned(options.seed) : unsigned(std::time(nullptr)));
    FileName config_file;
    set_file_name(config_file, "data/vostri.cfg");
    ConfigRecord config;
    load_config(config, config_file);
    set_config(config);
    set_color_depth(Config.Depth);
    P1.keymap = &p1_keymap;
    P2.keymap = &p2_keymap;
    init_key_maps(Config);
    pads_start(Config, headless);

    if (headless) {
        headless_screen.reset(create_bitmap(Config.Width, Config.Height));
        screen = headless_screen.get();
        if (!screen) {
            report_error(fill_message("can't create a %s x %s screen",
                                      {int_to_text(Config.Width), int_to_text(Config.Height)}));
            return false;
        }
    } else {
        // Going on without a screen would crash at the first frame, so this ends the run.
        if (!set_screen_mode(false)) {
            report_error(fill_message("can't open a %s x %s window: %s",
                                      {int_to_text(Config.Width), int_to_text(Config.Height),
                                       allegro_error}));
            return false;
        }
        set_window_title(ProductAddress);
    }
    mask_colour = makecol(255, 0, 255);
    if (!create_buffers()) {
        report_error("not enough memory for the frame buffers");
        return false;
    }
    if (Config.Sound != 0 && !headless) {
        // Without a sound device the game goes on silent.
        if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0)
            set_volume(Config.SoundWavVolume, Config.SoundMidiVolume);
    }
    // The motif, then the roster (sized by the motif's select grid; its faults end the
    // program), then the fight HUD named by the motif.
    load_motif(Motif, Config.motif);
    load_roster(Roster, Motif.files.select, roster_capacity(Motif.select));
    if (const FileName& hud_file = Motif.files.fight; !hud_file.fullname.empty()) {
        load_fight_hud(FightHud, hud_file);
        use_fight_hud(FightHud);
    }

    clear_to_color(frame_buffer, makecol(0, 0, 0));
    if (!headless) {
        install_int_ex(tick_timer, BPS_TO_TIMER(game.ticks_per_second));
        install_int(fps_timer, 1000);
        install_int(tps_timer, 1000);
    }
    game.mode = ModeFirstStart;
    title_init();
    arcade.step = StepSelect;
    select_init();
    versus_init();
    fight_run_hooks = {train_match_start, next_fight_match};
    // --fight and its kin skip the title: the match's kind starts at once with the given set-up.
    if (!options.fight.empty()) {
        if (!arcade_start_fight(options.fight, options.pal1, options.pal2, options.kind)) return false;
        game.mode = mode_of_kind(options.kind);
    }
    return true;
}

void update_system_keys(Game& g) {
    for (const HoldRow& row : hold_table) {
        int32_t& counter = g.*row.counter;
        // Saturates: a key held for a year and more must not wrap back to 1.
        counter = row.held() ? (counter < INT32_MAX ? counter + 1 : counter) : 0;
    }
}

void release_system_keys(Game& g) {
    for (const HoldRow& row : hold_table) g.*row.counter = 0;
}

GameMode run_game_mode(Game& g) {
    for (const ModeRow& row : mode_table) {
        if (row.mode != g.mode) continue;
        if (row.logic) return row.logic(g);
        report_error(row.message);
        return ModeTitle;
    }
    report_error("unsupported game mode, sorry");
    return ModeLeave;
}

void take_screenshot() {
    char name[16];
    std::snprintf(name, sizeof name, "%d.pcx", int(screenshot_no));
    save_bitmap(name, frame_buffer, nullptr);  // a failed save is not retried
    screenshot_no++;
}

void toggle_screen_mode() {
    fullscreen_on = !fullscreen_on;
    if (headless) return;  // no graphics driver to switch
    if (set_screen_mode(fullscreen_on)) return;
    fullscreen_on = !fullscreen_on;
    if (set_screen_mode(fullscreen_on)) return;
    report_error(fill_message("can't set the screen mode: %s", {allegro_error}));
    game.quit = 1;
}

void apply_run_key_script(int64_t tick) {
    if (key_script_loaded) apply_key_script(key_script, tick, key);
}

void logic_tick(Game& g) {
    ticks_run++;
    set_sound_log_tick(ticks_run);
    if (key_script_loaded) apply_key_script(key_script, ticks_run, key);
    apply_p1_key_script(ticks_run, key);
    pads_tick(ticks_run);
    replay_tick_begin(g);
    debug_camera_keys();
    update_system_keys(g);
    tick_keys[0] = side_keys(0);
    tick_keys[1] = side_keys(1);
    replay_tick_inputs(g);
    // The arcade's own screens and the fighters' ticks record them there.
    if (!runs_arcade_flow(g.mode)) {
        update_input(P1, tick_keys[0]);
        update_input(P2, tick_keys[1]);
    }
    pending_ticks--;
    const GameMode before = g.mode;
    g.mode = run_game_mode(g);
    // VERSUS with [Netplay] set is played online, once this tick is over.
    if (before == ModeTitle && g.mode == ModeVersus && online_versus_configured()) {
        g.mode = ModeTitle;
        online_requested = true;
    }
    // A replay whose recording ended on this tick ends the run on it too.
    if (replay_tick_end(g)) tick_limit = ticks_run;
    state_log_tick(ticks_run);
    music_after_tick(g.mode);
    if (g.hold_p == 1) take_screenshot();
    if (g.hold_v == 1) vsync_on = !vsync_on;
    if (g.hold_alt_enter == 1) toggle_screen_mode();
    ticks_this_second++;
}

void draw_info_line(uint8_t vsync) {
    BITMAP* b = frame_buffer;
    textprintf_ex(b, font, 0, 5, -1, 0, "Resolution: %d x %d", screen_width(), screen_height());
    textout_ex(b, font, vsync ? "Vsync ON" : "Vsync OFF", 200, 5, -1, 0);
    textprintf_ex(b, font, 300, 5, -1, 0, "FPS: %d (%d)", int(frames_last_second),
                  int(frames_this_second));
    textprintf_ex(b, font, 440, 5, -1, 0, "GameSpeed: %d (%d)", int(ticks_last_second),
                  int(ticks_this_second));
    textout_ex(b, font, ProductAddress, 0, 450, -1, 0);
}

void draw_frame(Game& g, const std::function<void(BITMAP* frame)>& overlay) {
    // The other modes leave the last frame in place.
    if (g.mode == ModeTitle)
        title_draw();
    else if (runs_arcade_flow(g.mode))
        arcade_draw();
    else if (g.mode == ModeOptions)
        options_draw();
    draw_info_line(vsync_on);
    if (overlay) overlay(frame_buffer);
    if (vsync_on && gfx_driver) vsync();
    present_frame();
    frames_this_second++;
}

void present_frame() {
    if (screen)
        stretch_from_origin(frame_buffer, screen, FrameBufferWidth, FrameBufferHeight, screen_width(),
                            screen_height());
}

bool online_requested = false;

void save_due_shots() {
    while (next_shot < pending_shots.size() && pending_shots[next_shot].tick <= ticks_run) {
        const std::string& path = pending_shots[next_shot++].path;
        if (save_bitmap(path.c_str(), frame_buffer, nullptr) != 0)
            std::fprintf(stderr, "vostri: can't write screenshot %s\n", path.c_str());
    }
}

void run_frame(Game& g) {
    while (pending_ticks > 0 && !tick_limit_reached() && !online_requested) logic_tick(g);
    if (online_requested) {
        online_requested = false;
        run_online_from_menu(g);
    }
    // Training plays its matches back to back: only the frames a --shot asks for are drawn,
    // and the others leave what drawing would have left, so a shot shows what a normal run
    // shows at that tick.
    const bool shot_due = next_shot < pending_shots.size() && pending_shots[next_shot].tick <= ticks_run;
    if (!training_run() || shot_due)
        draw_frame(g);
    else if (runs_arcade_flow(g.mode))
        arcade_skip_draw();
    save_due_shots();
    music_frame();
}

void main_loop(Game& g) {
    if (g.hold_esc == 1) return;
    while (!g.quit) {
        // Headless runs do not wait for the timer: one tick, then its frame.
        if (headless) pending_ticks = 1;
        run_frame(g);
        // A headless second is 60 ticks, so the status line reads as in a window.
        if (headless && ticks_run % g.ticks_per_second == 0) {
            fps_timer();
            tps_timer();
        }
        if (g.hold_esc == 1 || tick_limit_reached()) break;
    }
}

void shutdown_shell() {
    pads_stop();
    music_shutdown();
    state_log_close();
    close_sound_log();
    if (headless_screen && screen == headless_screen.get()) screen = nullptr;
    headless_screen.reset();
    frame_buffer_owner.reset();
    scene_buffer_owner.reset();
    frame_buffer = scene_buffer = nullptr;
    allegro_exit();
}
