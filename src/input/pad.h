// pad.h: gamepads as a side's keys. Whatever reads the pad (Allegro's joystick driver, or a pad
// script for tests) turns it into a PadState; a side's pad map says which of its buttons is
// which game button, and its sticks and hats are the directions.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "deffile/config.h"
#include "input/key_state.h"

constexpr int PadButtonCount = 32;  // buttons 1 to 32, as the configuration numbers them

struct PadState {
    bool left = false, right = false, up = false, down = false;
    uint32_t buttons = 0;  // bit n - 1 while button n is down
    bool operator==(const PadState&) const = default;
};

inline bool pad_button_down(const PadState& pad, int button) {
    return button >= 1 && button <= PadButtonCount && (pad.buttons >> (button - 1)) & 1u;
}

// A side's button numbers in the configuration's order (Jump, Crouch, Left, Right, A, B, C, D,
// W, X, Y, Z, Start); 0: none.
struct PadMap {
    uint8_t button[ConfigJoystickCount] = {};
};

// Adds to `keys` what the pad holds: its directions, and each mapped button's game key. The
// keyboard's keys stay down: both work together for the same player.
void merge_pad_keys(KeyState& keys, const PadMap& map, const PadState& pad);

// Which `joy` index each side reads (-1: none), from which sides ask for a pad: player 1's pad
// is the first one, player 2's the next, or the first when player 1 has none.
std::array<int, 2> pad_indexes(bool p1_wants, bool p2_wants);
// What start-up says of the sides' pads, once: a side that asked for a pad the driver does not
// have (none at all when `driver` is false) is told the keyboard goes on, and loses its pad.
std::vector<std::string> pad_presence_report(std::array<int, 2>& indexes, const bool wants[2], bool driver,
                                             int pads_found);

// Each side's pad Start on the tick being run (set before it runs): the select screen takes the
// stage on it as on the keyboard's Enter.
extern bool pad_start_down[2];
// Each side's pad on the tick being run, and whether the side has a pad at all (asked for and
// found, or scripted): the OPTIONS screen takes a pad button from them.
extern PadState pad_held[2];
extern bool pad_side_present[2];
