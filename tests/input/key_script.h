// key_script.h: builds a side's key history from a readable script of ticks.
#pragma once
#include <string_view>

#include "input/key_state.h"

// One tick's keys: '<' Left, '>' Right, '^' Up, 'v' Down, the button letters
// a b c d w x y z s, and 'G' 'T' 'R' for Guard, Turn, Run. Anything else: nothing.
inline KeyState keys_of(std::string_view tick) {
    KeyState k;
    for (char c : tick) {
        switch (c) {
            case '<': k.key[KeyLeft] = 1; break;
            case '>': k.key[KeyRight] = 1; break;
            case '^': k.key[KeyUp] = 1; break;
            case 'v': k.key[KeyDown] = 1; break;
            case 'a': k.key[KeyA] = 1; break;
            case 'b': k.key[KeyB] = 1; break;
            case 'c': k.key[KeyC] = 1; break;
            case 'd': k.key[KeyD] = 1; break;
            case 'w': k.key[KeyW] = 1; break;
            case 'x': k.key[KeyX] = 1; break;
            case 'y': k.key[KeyY] = 1; break;
            case 'z': k.key[KeyZ] = 1; break;
            case 's': k.key[KeyS] = 1; break;
            case 'G': k.key[KeyGuard] = 1; break;
            case 'T': k.key[KeyTurn] = 1; break;
            case 'R': k.key[KeyRun] = 1; break;
            default: break;
        }
    }
    return k;
}
