// key_state.h: one tick of one side's keys, as recorded in the key history, and the key map.
#pragma once
#include <cstdint>

// Byte order of a KeyState, fixed by the command symbols that test each byte.
enum : int {
    KeyLeft = 0, KeyUp = 1, KeyRight = 2, KeyDown = 3,
    KeyA = 4, KeyB = 5, KeyC = 6, KeyD = 7,
    KeyW = 8, KeyX = 9, KeyY = 10, KeyZ = 11,
    KeyL = 12,      // slot without a configuration key, never down
    KeyS = 13,      // Start
    KeyGuard = 14, KeyTurn = 15, KeyRun = 16,
    KeyStateSize = 17
};

constexpr int KeyHistorySize = 400;

struct KeyState {
    uint8_t key[KeyStateSize] = {};  // 1 while the key was down at that tick
    bool operator==(const KeyState&) const = default;
};

// Slot order of a key map (the configuration stores Jump, Crouch first; the map
// puts Left, Right first).
enum : int {
    SlotLeft = 0, SlotRight = 1, SlotJump = 2, SlotCrouch = 3,
    SlotA = 4, SlotB = 5, SlotC = 6, SlotD = 7,
    SlotW = 8, SlotX = 9, SlotY = 10, SlotZ = 11,
    SlotStart = 12,
    SlotReserved = 13,  // no configuration key, always 0
    SlotGuard = 14, SlotRun = 15, SlotTurn = 16,
    KeyMapSize = 17
};

// One side's 17 key codes: indexes into Allegro's `key` array (0 = no key).
struct KeyMap {
    uint8_t code[KeyMapSize] = {};
};
