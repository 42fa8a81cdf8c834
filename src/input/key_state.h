// key_state.h: one tick of one side's keys, as recorded in the key history.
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
};
