// options_screen.cpp: the OPTIONS screen: round time, window, volumes, both players' keys and
// pad buttons, changed from the keyboard (a pad button from its pad), applied at once where they
// can be, saved into the configuration.
#include <algorithm>
#include <climits>

#include "audio/music.h"
#include "input/input.h"
#include "input/pad.h"
#include "screens/screens.h"

// The one screen state shared by the tick and draw functions; on_disk and on_disk_known outlive
// each visit, while open, selected and first are reset when the tick leaves the screen.
OptionsScreen options_screen;

namespace {

// The file a save writes to; only the differences between the last record known to be on disk and
// the current one are written.
const char* const ConfigPath = "data/vostri.cfg";
// Rows drawn at once: with rows 10 apart from 34, the last visible row's lower edge is 34 + 16 *
// 10 = 194, above the note drawn at 205.
constexpr int32_t VisibleRows = 17;
constexpr int32_t RowSpacing = 10;
constexpr int32_t FirstRowY = 34;  // lower edge of the first row shown

// The configuration slots a player's key rows show, in the file's order (the reserved slot
// has no row).
constexpr int KeyRowSlots[OptionKeyRows] = {
    ConfigKeyJump, ConfigKeyCrouch, ConfigKeyLeft, ConfigKeyRight, ConfigKeyA, ConfigKeyB,
    ConfigKeyC, ConfigKeyD, ConfigKeyW, ConfigKeyX, ConfigKeyY, ConfigKeyZ,
    ConfigKeyStart, ConfigKeyGuard, ConfigKeyRun, ConfigKeyTurn,
};
// Shared by key rows and, for their first OptionPadRows entries, by pad rows; both index it by the
// row's offset modulo the per-player count.
constexpr const char* KeyRowNames[OptionKeyRows] = {
    "Jump", "Crouch", "Left", "Right", "A", "B", "C", "D", "W", "X", "Y", "Z", "Start", "Guard", "Run", "Turn",
};

// The game's own keys, which a player key would fight with (F4 shows the online figures, F5 to
// F7 are training's).
constexpr int ReservedKeys[] = {KEY_P, KEY_V, KEY_SPACE, KEY_F1, KEY_F2, KEY_F4, KEY_F5, KEY_F6, KEY_F7,
                                KEY_SCRLOCK, KEY_2_PAD, KEY_4_PAD, KEY_6_PAD, KEY_8_PAD};

// Seconds in ascending order, with -1 (no limit) last, so stepping right from 300 reaches no limit
// and stepping left from it gives 300.
constexpr int32_t RoundTimes[] = {15, 30, 45, 60, 90, 99, 120, 180, 300, -1};
struct WindowSize {
    int32_t width, height;
};
// Ordered by width; the steps compare width only, so a width not listed steps to the nearest
// listed one in that direction.
constexpr WindowSize WindowSizes[] = {{320, 240},  {640, 480},   {800, 600},   {960, 720},
                                      {1024, 768}, {1280, 960}, {1600, 1200}, {1920, 1440}};
// Each Left or Right moves a volume by this much, clamped to 0..255: 250 up gives 255, 10 down
// gives 0.
constexpr int32_t VolumeStep = 15;

// A menu sound: the [Option Info] one when the motif gives it, else the title menu's.
const MotifSnd& option_sound(const MotifSnd& own, const MotifSnd& title) { return own.group >= 0 ? own : title; }

// Rows run as the general settings, then both players' key rows, then both pads' rows, then the
// closing rows; these tests depend on that order.
bool is_key_row(int row) { return row >= OptionFirstKey && row < OptionFirstPad; }
bool is_pad_row(int row) { return row >= OptionFirstPad && row < OptionSave; }
// The side (0 or 1) whose pad a pad row sets.
int pad_row_side(int row) { return (row - OptionFirstPad) / OptionPadRows; }

// Offsets below OptionPadRows are player 1's pad and the rest player 2's, so offset OptionPadRows
// + 1 is player 2's second button slot.
template <class Record>
auto* pad_slot(Record& config, int row) {
    const int index = row - OptionFirstPad;
    auto* buttons = index < OptionPadRows ? config.P1Joystick : config.P2Joystick;
    return &buttons[index % OptionPadRows];
}

// Goes through KeyRowSlots, so the reserved slot has no row; offset OptionKeyRows + 2 selects
// P2Keys[ConfigKeyLeft].
template <class Record>
auto* key_slot(Record& config, int row) {
    const int index = row - OptionFirstKey;
    auto* keys = index < OptionKeyRows ? config.P1Keys : config.P2Keys;
    return &keys[KeyRowSlots[index % OptionKeyRows]];
}

// Code 0 means no key; a code without a known name is shown as its number.
std::string key_text(int code) {
    if (code == 0) return "none";
    const std::string_view name = key_name_of_code(code);
    return name.empty() ? int_to_text(code) : std::string(name);
}

// Volumes reach the mixer now; every sound started from now on takes the new one too.
void apply_config(const ConfigRecord& config) {
    // Config is replaced first, so the key maps and volumes below are rebuilt from the new values.
    set_config(config);
    init_key_maps(Config);
    // Wave and MIDI volumes go to the mixer only when a sound driver exists and it is not the null
    // one.
    if (digi_driver && digi_driver->id != DIGI_NONE) set_volume(Config.SoundWavVolume, Config.SoundMidiVolume);
    music_apply_volume();  // the music playing takes a new music volume at once
}

void scroll_to_selected(OptionsScreen& s) {
    // Keeps the selection inside the VisibleRows rows from first: with selected 20 and first 0,
    // first becomes max(0, 20 - 17 + 1) = 4, showing rows 4 to 20; a selection above the window
    // pulls first up to it.
    s.first = std::clamp(s.first, std::max(0, s.selected - VisibleRows + 1), s.selected);
}

// Keys that went down since the last tick.
bool pressed(const OptionsScreen& s, int code) { return key[code] && !s.held[code]; }

// The lowest-numbered button of the side's pad that went down since the last tick; 0: none.
int pad_button_pressed(const OptionsScreen& s, int side) {
    // Bits set now but not on the last tick; bit n - 1 stands for button n, so down 0b0110 returns
    // button 2.
    const uint32_t down = pad_held[side].buttons & ~s.pad_held[side];
    for (int button = 1; button <= PadButtonCount; ++button)
        if (down >> (button - 1) & 1u) return button;
    return 0;
}

std::string button_text(int button) { return button == 0 ? "none" : "button " + int_to_text(button); }

// The wait for a pad row's button: Esc keeps the old one.
void wait_for_pad_button(OptionsScreen& s, const MotifSnd& done_snd, const MotifSnd& cancel_snd) {
    // Esc is tested before any button, so Esc and a button going down together cancel.
    if (pressed(s, KEY_ESC)) {
        play_motif_sound(cancel_snd);
        s.waiting = false;
        s.note.clear();
        return;
    }
    const int button = pad_button_pressed(s, pad_row_side(s.selected));
    // With no new button the wait simply continues on the next tick.
    if (button == 0) return;
    // The change goes through a copy applied as a whole, so Config is replaced by set_config
    // rather than edited in place.
    ConfigRecord config = Config;
    *pad_slot(config, s.selected) = std::uint8_t(button);
    apply_config(config);
    play_motif_sound(done_snd);
    s.waiting = false;
    // A duplicate within the same pad is kept, only noted.
    s.note = option_key_conflict(Config, s.selected) ? button_text(button) + " is used twice" : "";
}

void open_screen(OptionsScreen& s, const ScreenModeControl& control) {
    // on_disk is taken once, on the first visit; later visits keep what the last successful save
    // set, so the save compares against the file's contents rather than against the state on
    // entry.
    if (!s.on_disk_known) {
        s.on_disk = Config;
        s.on_disk_known = true;
        bg_link(Motif.option_bg);
    }
    // entry is what Back restores; the full-screen state comes from the control's query, or off
    // when it has none.
    s.entry = Config;
    s.entry_full_screen = control.is_full ? control.is_full() : false;
    s.full_screen = s.entry_full_screen;
    s.waiting = false;
    s.note.clear();
    s.open = true;
}

void save_and_close(Game& g, OptionsScreen& s, const ScreenModeControl& control) {
    // Window size and full screen are the only settings deferred to saving; every other row is
    // applied as it changes.
    const bool video_changed = Config.Width != s.entry.Width || Config.Height != s.entry.Height ||
                               s.full_screen != s.entry_full_screen;
    // When the switch fails, the entry size is put back into Config before saving, so the refused
    // size is not written.
    if (video_changed && control.set && !control.set(s.full_screen)) {
        report_error(fill_message("can't set a %s x %s screen, the screen stays as it was",
                                  {int_to_text(Config.Width), int_to_text(Config.Height)}));
        ConfigRecord config = Config;
        config.Width = s.entry.Width;
        config.Height = s.entry.Height;
        set_config(config);
        s.full_screen = s.entry_full_screen;
        // Without any screen the next frame could not be shown.
        if (!control.set(s.entry_full_screen)) {
            report_error("can't set the screen mode back");
            // Quitting is requested, but the save below still runs.
            g.quit = 1;
        }
    }
    std::string error;
    const std::vector<ConfigChange> changes = config_changes(s.on_disk, Config);
    // on_disk advances only on success, so after a failure the next save again compares against
    // the older record.
    if (save_config_changes(ConfigPath, changes, error))
        s.on_disk = Config;
    else
        report_error(fill_message("can't save the configuration in %s: %s", {ConfigPath, error}));
}

}  // namespace

// Returns the next listed time beyond the current one in the given direction, or the same time at
// the end: 50 right gives 60, 50 left gives 45, no limit right stays no limit.
int32_t option_round_time_step(int32_t time, int direction) {
    // No limit counts as the longest time.
    const auto rank = [](int32_t t) { return t < 0 ? INT32_MAX : t; };
    if (direction > 0) {
        for (int32_t t : RoundTimes)
            if (rank(t) > rank(time)) return t;
    } else {
        for (auto it = std::rbegin(RoundTimes); it != std::rend(RoundTimes); ++it)
            if (rank(*it) < rank(time)) return *it;
    }
    return time;
}

// Width and height stay unchanged when no listed width lies further that way; width 700 right
// gives 800 x 600, left gives 640 x 480.
void option_window_step(int32_t& width, int32_t& height, int direction) {
    if (direction > 0) {
        for (const WindowSize& size : WindowSizes)
            if (size.width > width) {
                width = size.width;
                height = size.height;
                return;
            }
    } else {
        for (auto it = std::rbegin(WindowSizes); it != std::rend(WindowSizes); ++it)
            if (it->width < width) {
                width = it->width;
                height = it->height;
                return;
            }
    }
}

// Pad buttons are compared only within one side's pad rows, but keys across both players' key
// rows, so P2 taking P1's key is a conflict; empty slots and other rows never conflict.
bool option_key_conflict(const ConfigRecord& config, int row) {
    if (is_pad_row(row)) {
        const int button = *pad_slot(config, row);
        if (button == 0) return false;
        // The chosen side's first pad row.
        const int first = OptionFirstPad + pad_row_side(row) * OptionPadRows;
        for (int other = first; other < first + OptionPadRows; ++other)
            if (other != row && *pad_slot(config, other) == button) return true;
        return false;
    }
    if (!is_key_row(row)) return false;
    const int code = *key_slot(config, row);
    if (code == 0) return false;
    for (int other = OptionFirstKey; other < OptionFirstPad; ++other)
        if (other != row && *key_slot(config, other) == code) return true;
    return false;
}

std::string option_row_label(int row) {
    static const char* const labels[] = {"Round time", "Window size", "Full screen", "Sound volume", "Music volume"};
    // Rows before OptionFirstKey index the labels array directly.
    if (row < OptionFirstKey) return labels[row];
    if (is_key_row(row)) {
        const int index = row - OptionFirstKey;
        return std::string(index < OptionKeyRows ? "P1 " : "P2 ") + KeyRowNames[index % OptionKeyRows];
    }
    // The pad's game buttons are the keys' first thirteen, in the same order.
    if (is_pad_row(row)) {
        const int index = row - OptionFirstPad;
        return std::string(index < OptionPadRows ? "P1 pad " : "P2 pad ") + KeyRowNames[index % OptionPadRows];
    }
    return row == OptionSave ? "Save and back" : "Back without saving";
}

// General values come from the given record, except full screen, which comes from s; the selected
// row's value gives way to a prompt while waiting, and a conflict appends " !".
std::string option_row_value(const OptionsScreen& s, const ConfigRecord& config, int row) {
    switch (row) {
        case OptionTime: return config.Time < 0 ? "no limit" : int_to_text(config.Time) + " s";
        case OptionWindow: return int_to_text(config.Width) + " x " + int_to_text(config.Height);
        case OptionFullScreen: return s.full_screen ? "on" : "off";
        case OptionWavVolume: return int_to_text(config.SoundWavVolume);
        case OptionMidiVolume: return int_to_text(config.SoundMidiVolume);
        default: break;
    }
    // The closing rows show no value.
    if (row >= OptionSave) return "";
    if (is_pad_row(row)) {
        if (s.waiting && row == s.selected) return "press a pad button";
        return button_text(*pad_slot(config, row)) + (option_key_conflict(config, row) ? " !" : "");
    }
    if (s.waiting && row == s.selected) return "press a key";
    return key_text(*key_slot(config, row)) + (option_key_conflict(config, row) ? " !" : "");
}

// Runs one frame: the opening tick only captures state, later ticks either wait for a pad button,
// wait for a key, or move and change rows; it then records key and pad states for the next tick's
// press tests and returns ModeOptions to stay or ModeTitle to leave.
int options_tick(Game& g, const ScreenModeControl& control) {
    OptionsScreen& s = options_screen;
    const MotifTitleInfo& title = Motif.title;
    const MotifSnd& move_snd = option_sound(Motif.option.cursor.move_snd, title.cursor.move_snd);
    const MotifSnd& done_snd = option_sound(Motif.option.cursor.done_snd, title.cursor.done_snd);
    const MotifSnd& cancel_snd = option_sound(Motif.option.cancel_snd, title.cancel_snd);
    bg_tick(Motif.option_bg);
    int result = ModeOptions;
    // The keys that chose this screen are still down on its first tick: only what goes down
    // later counts.
    if (!s.open) {
        // Nothing else is handled on the opening tick, though the held keys are still recorded
        // below.
        open_screen(s, control);
    } else if (s.waiting && is_pad_row(s.selected)) {
        wait_for_pad_button(s, done_snd, cancel_snd);
    } else if (s.waiting) {
        if (pressed(s, KEY_ESC)) {
            play_motif_sound(cancel_snd);
            s.waiting = false;
            s.note.clear();
        } else {
            // Codes are scanned upward and the first fresh key not reserved is taken; a reserved
            // key only sets a note and the wait goes on.
            for (int code = 1; code < KEY_MAX; ++code) {
                if (!pressed(s, code)) continue;
                if (std::find(std::begin(ReservedKeys), std::end(ReservedKeys), code) != std::end(ReservedKeys)) {
                    s.note = key_text(code) + " belongs to the game";
                    continue;
                }
                ConfigRecord config = Config;
                *key_slot(config, s.selected) = std::uint8_t(code);
                apply_config(config);
                play_motif_sound(done_snd);
                s.waiting = false;
                s.note = option_key_conflict(Config, s.selected) ? key_text(code) + " is used twice" : "";
                break;
            }
        }
    } else {
        // Every change this tick edits this one copy, taken before any of them.
        ConfigRecord config = Config;
        // Right wins when both Right and Left go down together.
        const int direction = pressed(s, KEY_RIGHT) ? 1 : pressed(s, KEY_LEFT) ? -1 : 0;
        if (pressed(s, KEY_UP)) {
            play_motif_sound(move_snd);
            // Up and Down wrap around the rows; both together leave the selection where it was.
            s.selected = s.selected > 0 ? s.selected - 1 : OptionCount - 1;
            s.note.clear();
        }
        if (pressed(s, KEY_DOWN)) {
            play_motif_sound(move_snd);
            s.selected = s.selected < OptionCount - 1 ? s.selected + 1 : 0;
            s.note.clear();
        }
        scroll_to_selected(s);
        // The direction acts on the row selected after this tick's Up or Down.
        if (direction != 0) {
            switch (s.selected) {
                case OptionTime: config.Time = option_round_time_step(config.Time, direction); break;
                case OptionWindow: option_window_step(config.Width, config.Height, direction); break;
                // Only the screen state flips; the mode itself is set when saving.
                case OptionFullScreen: s.full_screen = !s.full_screen; break;
                case OptionWavVolume:
                    config.SoundWavVolume = std::clamp(config.SoundWavVolume + direction * VolumeStep, 0, 255);
                    break;
                case OptionMidiVolume:
                    config.SoundMidiVolume = std::clamp(config.SoundMidiVolume + direction * VolumeStep, 0, 255);
                    break;
                default: break;
            }
            // Only the general rows take Left or Right; key and pad rows ignore it.
            if (s.selected < OptionFirstKey) {
                apply_config(config);
                play_motif_sound(move_snd);  // after the change: it sounds at the new volume
            }
        }
        // Enter with Alt held does nothing here.
        if (pressed(s, KEY_ENTER) && !key[KEY_ALT]) {
            if (s.selected == OptionFullScreen) {
                s.full_screen = !s.full_screen;
                play_motif_sound(done_snd);
            } else if (is_pad_row(s.selected) && !pad_side_present[pad_row_side(s.selected)]) {
                play_motif_sound(cancel_snd);
                s.note = "player " + int_to_text(pad_row_side(s.selected) + 1) + " has no gamepad";
            } else if (s.selected >= OptionFirstKey && s.selected < OptionSave) {
                play_motif_sound(done_snd);
                s.waiting = true;
                s.note.clear();
            } else if (s.selected == OptionSave) {
                play_motif_sound(done_snd);
                // Unlike Back, Save keeps every change already applied.
                save_and_close(g, s, control);
                result = ModeTitle;
            } else if (s.selected == OptionBack) {
                play_motif_sound(cancel_snd);
                // Back restores the record taken on opening; a full-screen change was never
                // applied, so nothing more is undone.
                apply_config(s.entry);
                result = ModeTitle;
            }
        }
        // A pad button is taken off its game button with Delete.
        if (is_pad_row(s.selected) && pressed(s, KEY_DEL) && *pad_slot(config, s.selected) != 0) {
            *pad_slot(config, s.selected) = 0;
            // Shares the copy with this tick's other changes, so they are applied together.
            apply_config(config);
            play_motif_sound(done_snd);
            s.note.clear();
        }
        // Esc saves like the Save row; testing result keeps a Save or Back chosen this tick from
        // being handled twice.
        if (result == ModeOptions && pressed(s, KEY_ESC)) {
            play_motif_sound(cancel_snd);
            save_and_close(g, s, control);
            result = ModeTitle;
        }
    }
    // Esc here only leaves this screen (or a key's choice): the shell must not take it as the
    // end of the program, nor the title menu as its own Esc.
    if (g.hold_esc == 1) g.hold_esc = 2;
    // Recorded on every tick, the opening and waiting ones too, so pressed() on the next tick sees
    // only new presses.
    for (int code = 0; code < KEY_MAX; ++code) s.held[code] = key[code] ? 1 : 0;
    for (int side = 0; side < 2; ++side) s.pad_held[side] = pad_held[side].buttons;
    if (result != ModeOptions) {
        // The next visit starts at the top, and so does the frame drawn before its first tick.
        s.open = false;
        s.selected = s.first = 0;
    }
    return result;
}

// Reads Config and the screen state without changing them, so it may run any number of times
// between ticks.
void options_draw() {
    const OptionsScreen& s = options_screen;
    BITMAP* scene = scene_buffer;
    // Without a scene buffer nothing is drawn or presented.
    if (!scene) return;
    clear_to_color(scene, makecol(0, 0, 0));
    bg_draw_layer(Motif.option_bg, scene, 0);
    const int white = makecol(255, 255, 255), grey = makecol(170, 170, 170), red = makecol(255, 80, 80),
              yellow = makecol(255, 230, 90);
    const auto text = [&](const std::string& line, int x, int y_bottom, int colour, bool right) {
        const int top = y_bottom - text_height(font);
        if (right)
            textout_right_ex(scene, font, line.c_str(), x, top, colour, -1);
        else
            textout_ex(scene, font, line.c_str(), x, top, colour, -1);
    };
    textout_centre_ex(scene, font, "OPTIONS", SceneWidth / 2, 12, white, -1);
    // last stops the visible rows at the end of the list.
    const int32_t last = std::min<int32_t>(OptionCount, s.first + VisibleRows);
    for (int32_t row = s.first; row < last; ++row) {
        // With first at 4, row 6 has its lower edge at 34 + 2 * 10 = 54.
        const int y = FirstRowY + (row - s.first) * RowSpacing;
        const bool selected = row == s.selected;
        // The highlight runs from 9 pixels above the row's lower edge to 1 below it.
        if (selected) rectfill(scene, 6, y - 9, SceneWidth - 7, y + 1, makecol(40, 40, 110));
        // Checked against Config, so a conflicting value shows red even on the selected row.
        const bool conflict = option_key_conflict(Config, row);
        text(option_row_label(row), 12, y, selected ? yellow : white, false);
        text(option_row_value(s, Config, row), SceneWidth - 12, y, conflict ? red : selected ? yellow : grey, true);
    }
    // The note is centred by measuring its width.
    text(s.note, SceneWidth / 2 - text_length(font, s.note.c_str()) / 2, 205, red, false);
    const char* help1 = s.waiting                  ? (is_pad_row(s.selected) ? "Press the pad button" : "Press the new key")
                        : is_pad_row(s.selected) ? "Up/Down: choose  Delete: none"
                                                 : "Up/Down: choose  Left/Right: change";
    const char* help2 = s.waiting ? "Esc: keep the old one" : "Enter: set  Esc: save and back";
    // Above and below the shell's bottom line.
    textout_centre_ex(scene, font, help1, SceneWidth / 2, 208, grey, -1);
    textout_centre_ex(scene, font, help2, SceneWidth / 2, 231, grey, -1);
    present_scene();
}
