// pads.cpp: gamepads. Allegro's joystick driver is installed when the configuration asks for a
// pad (P1.Joystick.type or P2.Joystick.type not 0); a pad script (--pad-script) writes its pads
// into Allegro's `joy` array instead, so every screen reads a scripted pad as it reads a real
// one. Each tick reads the array once, before the keys are sampled.
#include <allegro.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "deffile/deffile.h"
#include "fight/player.h"
#include "input/input.h"
#include "input/pad.h"

namespace {

std::array<PadMap, 2> pad_maps;
std::array<int, 2> side_pad = {-1, -1};  // the `joy` index each side reads, -1: none
std::array<PadState, 2> pads_now;        // what each side's pad held on this tick
bool driver_installed = false;
PadScript pad_script;
bool pad_script_loaded = false;

// A stick's or a hat's first two axes, as Allegro reports them digitally.
PadState read_pad(const JOYSTICK_INFO& pad) {
    PadState state;
    for (int s = 0; s < pad.num_sticks && s < MAX_JOYSTICK_STICKS; ++s) {
        const JOYSTICK_STICK_INFO& stick = pad.stick[s];
        if (stick.num_axis < 2) continue;
        state.left = state.left || stick.axis[0].d1;
        state.right = state.right || stick.axis[0].d2;
        state.up = state.up || stick.axis[1].d1;
        state.down = state.down || stick.axis[1].d2;
    }
    for (int b = 0; b < pad.num_buttons && b < MAX_JOYSTICK_BUTTONS && b < PadButtonCount; ++b)
        if (pad.button[b].b) state.buttons |= 1u << b;
    return state;
}

// Writes a scripted pad into the array as a driver would: one stick, two axes, 32 buttons.
void write_pad(JOYSTICK_INFO& pad, const PadState& state) {
    pad.flags = JOYFLAG_DIGITAL;
    pad.num_sticks = 1;
    pad.num_buttons = PadButtonCount;
    JOYSTICK_STICK_INFO& stick = pad.stick[0];
    stick.flags = JOYFLAG_DIGITAL;
    stick.num_axis = 2;
    stick.axis[0].d1 = state.left;
    stick.axis[0].d2 = state.right;
    stick.axis[0].pos = state.left ? -128 : state.right ? 128 : 0;
    stick.axis[1].d1 = state.up;
    stick.axis[1].d2 = state.down;
    stick.axis[1].pos = state.up ? -128 : state.down ? 128 : 0;
    for (int b = 0; b < PadButtonCount; ++b) pad.button[b].b = pad_button_down(state, b + 1);
}

}  // namespace

bool pads_prepare(const RunOptions& options, std::string& error) {
    pad_script_loaded = false;
    if (options.pad_script.empty()) return true;
    FileName file;
    set_file_name(file, options.pad_script, WholePath);
    if (!load_pad_script(pad_script, file, error)) return false;
    pad_script_loaded = true;
    return true;
}

void pads_start(const ConfigRecord& config, bool headless_run) {
    for (int i = 0; i < ConfigJoystickCount; ++i) {
        pad_maps[0].button[i] = config.P1Joystick[i];
        pad_maps[1].button[i] = config.P2Joystick[i];
    }
    const bool wants[2] = {config.P1JoystickType != 0, config.P2JoystickType != 0};
    side_pad = pad_indexes(wants[0], wants[1]);
    pads_now = {};
    if (pad_script_loaded) {
        num_joysticks = 2;
        return;
    }
    if ((!wants[0] && !wants[1]) || headless_run) return;
    // Allegro's types are driver codes; the configuration's 1 to 23 all ask it to find the pad.
    driver_installed = install_joystick(JOY_TYPE_AUTODETECT) == 0;
    for (const std::string& message : pad_presence_report(side_pad, wants, driver_installed, num_joysticks))
        report_error(message);
    for (int side = 0; side < 2; ++side)
        if (side_pad[size_t(side)] >= 0)
            std::fprintf(stderr, "vostri: gamepad %d (%d buttons) plays player %d\n", side_pad[size_t(side)] + 1,
                         joy[side_pad[size_t(side)]].num_buttons, side + 1);
}

void pads_tick(int64_t tick) {
    if (pad_script_loaded) {
        const std::array<PadState, 2>& held = pad_script_at(pad_script, tick);
        for (int i = 0; i < 2; ++i) write_pad(joy[i], held[size_t(i)]);
    } else if (driver_installed) {
        poll_joystick();
    }
    for (int side = 0; side < 2; ++side) {
        const int index = side_pad[size_t(side)];
        pads_now[size_t(side)] = index >= 0 && index < num_joysticks ? read_pad(joy[index]) : PadState{};
        pad_held[side] = pads_now[size_t(side)];
        pad_side_present[side] = index >= 0 && index < num_joysticks;
        pad_start_down[side] = pad_button_down(pads_now[size_t(side)], pad_maps[size_t(side)].button[ConfigKeyStart]);
    }
}

void pads_stop() {
    if (driver_installed) remove_joystick();
    driver_installed = false;
}

KeyState side_keys(int side) {
    const Player& player = side == 0 ? P1 : P2;
    KeyState keys = sample_keys(player.keymap, key);
    merge_pad_keys(keys, pad_maps[size_t(side)], pads_now[size_t(side)]);
    return keys;
}

bool pad_menu_key(PadMenuKey which) {
    for (int side = 0; side < 2; ++side) {
        const PadState& pad = pads_now[size_t(side)];
        const PadMap& map = pad_maps[size_t(side)];
        switch (which) {
            case PadMenuUp: if (pad.up || pad_button_down(pad, map.button[ConfigKeyJump])) return true; break;
            case PadMenuDown: if (pad.down || pad_button_down(pad, map.button[ConfigKeyCrouch])) return true; break;
            case PadMenuEnter:
                if (pad_button_down(pad, map.button[ConfigKeyStart]) || pad_button_down(pad, map.button[ConfigKeyA]))
                    return true;
                break;
        }
    }
    return false;
}
