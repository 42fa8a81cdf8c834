// pad.cpp: a pad's state merged into a side's keys.
#include "input/pad.h"

// Turns a gamepad into a side's keys and picks which joystick index each side reads.
// merge_pad_keys only ever sets key bytes and never clears them, so the keyboard's presses survive
// the merge. pad_indexes hands out indexes first, and pad_presence_report then takes back any the
// driver cannot back.
bool pad_start_down[2] = {false, false};
PadState pad_held[2];
bool pad_side_present[2] = {false, false};

namespace {

// The key state byte of each configuration slot a pad button can stand for.
constexpr int ByteOfPadSlot[ConfigJoystickCount] = {
    KeyUp, KeyDown, KeyLeft, KeyRight, KeyA, KeyB, KeyC, KeyD, KeyW, KeyX, KeyY, KeyZ, KeyS,
};

}  // namespace

void merge_pad_keys(KeyState& keys, const PadMap& map, const PadState& pad) {
    if (pad.left) keys.key[KeyLeft] = 1;
    if (pad.right) keys.key[KeyRight] = 1;
    if (pad.up) keys.key[KeyUp] = 1;
    if (pad.down) keys.key[KeyDown] = 1;
    // Pad maps follow the configuration's order, so slot 0 (Jump) sets KeyUp. An unmapped slot
    // holds 0, which pad_button_down rejects, so it adds nothing.
    for (int slot = 0; slot < ConfigJoystickCount; ++slot)
        if (pad_button_down(pad, map.button[slot])) keys.key[ByteOfPadSlot[slot]] = 1;
}

std::array<int, 2> pad_indexes(bool p1_wants, bool p2_wants) {
    // Example: only player 2 wants a pad, giving {-1, 0}; both want one, giving {0, 1}.
    return {p1_wants ? 0 : -1, p2_wants ? (p1_wants ? 1 : 0) : -1};
}

std::vector<std::string> pad_presence_report(std::array<int, 2>& indexes, const bool wants[2], bool driver,
                                             int pads_found) {
    std::vector<std::string> out;
    for (int side = 0; side < 2; ++side) {
        if (!wants[side]) continue;
        // Indexes count from 0. With one pad found, player 2's index 1 fails here and becomes -1.
        if (!driver || indexes[size_t(side)] >= pads_found) {
            out.push_back("no gamepad found for player " + std::to_string(side + 1) + ": the keyboard goes on");
            indexes[size_t(side)] = -1;
        }
    }
    return out;
}
