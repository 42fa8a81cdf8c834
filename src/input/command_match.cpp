// command_match.cpp: the command recognizer, walking a side's key history backwards.
#include "input/input.h"

namespace {

struct Facing {
    int fwd;   // KeyState byte of forward
    int back;  // and of back
};

// Facing right, forward is Right; facing left, forward is Left.
Facing facing_bytes(int facing) {
    return facing < 0 ? Facing{KeyLeft, KeyRight} : Facing{KeyRight, KeyLeft};
}

int button_byte(int code) {
    switch (code) {
        case SymA: return KeyA;
        case SymBtnB: return KeyB;
        case SymC: return KeyC;
        case SymBtnD: return KeyD;
        case SymW: return KeyW;
        case SymX: return KeyX;
        case SymY: return KeyY;
        case SymZ: return KeyZ;
        case SymS: return KeyS;
        case SymL: return KeyL;
        default: return -1;
    }
}

// The byte a single direction tests, or -1 for anything else.
int direction_byte(int code, Facing f) {
    switch (code) {
        case SymF: return f.fwd;
        case SymB: return f.back;
        case SymU: return KeyUp;
        case SymD: return KeyDown;
        default: return -1;
    }
}

bool is_diagonal(int code) { return code >= SymDF && code <= SymUB; }

bool diagonal_held(const KeyState& e, int code, Facing f) {
    const int vertical = (code == SymDF || code == SymDB) ? KeyDown : KeyUp;
    const int horizontal = (code == SymDF || code == SymUF) ? f.fwd : f.back;
    return e.key[vertical] && e.key[horizontal];
}

// A single direction without `loose` needs the crossing axis free.
inline bool has_symbol(const KeyState& e, int code, bool loose, Facing f) {
    switch (code) {
        case SymF: return e.key[f.fwd] && (loose || (!e.key[KeyUp] && !e.key[KeyDown]));
        case SymB: return e.key[f.back] && (loose || (!e.key[KeyUp] && !e.key[KeyDown]));
        case SymU: return e.key[KeyUp] && (loose || (!e.key[KeyLeft] && !e.key[KeyRight]));
        case SymD: return e.key[KeyDown] && (loose || (!e.key[KeyLeft] && !e.key[KeyRight]));
        case SymDF: return e.key[KeyDown] && e.key[f.fwd];
        case SymUF: return e.key[KeyUp] && e.key[f.fwd];
        case SymDB: return e.key[KeyDown] && e.key[f.back];
        case SymUB: return e.key[KeyUp] && e.key[f.back];
        default: {
            const int button = button_byte(code);
            return button >= 0 && e.key[button];
        }
    }
}

// Down without `loose` is let go as soon as it stops counting as Down alone,
// so sliding into a diagonal releases it; the other directions need their own
// byte to drop.
bool let_go(const KeyState& e, int code, bool loose, Facing f) {
    if (is_diagonal(code)) return !diagonal_held(e, code, f);
    if (code == SymD && !loose) return !has_symbol(e, SymD, false, f);
    const int dir = direction_byte(code, f);
    const int byte = dir >= 0 ? dir : button_byte(code);
    return byte < 0 || !e.key[byte];
}

bool symbol_matches(const CommandSymbol& s, const KeyState* buf, int pos, int newest, Facing f) {
    if (s.release) {
        const int r = pos == newest ? pos : ring_next(pos);
        if (!let_go(buf[r], s.code, s.loose, f)) return false;
        // Going back 400 entries from r comes round to r itself, which was let go.
        if (s.release_time >= KeyHistorySize) return false;
        int q = r;
        for (int k = 0; k < s.release_time; ++k) {
            q = ring_prev(q);
            if (!has_symbol(buf[q], s.code, s.loose, f)) return false;
        }
        return true;
    }
    if (s.hold) {
        // Every entry from pos up to the newest, which is left out. Checked from
        // the recent end, where a key that is not held fails at once.
        if (pos == newest) return true;
        for (int q = ring_prev(newest);; q = ring_prev(q)) {
            if (!has_symbol(buf[q], s.code, s.loose, f)) return false;
            if (q == pos) return true;
        }
    }
    return has_symbol(buf[pos], s.code, s.loose, f) &&
           !has_symbol(buf[ring_prev(pos)], s.code, s.loose, f);
}

bool step_matches(const CommandStep& step, const KeyState* buf, int pos, int newest, Facing f) {
    for (const CommandSymbol& s : step.symbols)
        if (!symbol_matches(s, buf, pos, newest, f)) return false;
    return true;
}

// The key byte of a step that is one button pressed (no hold, no release), or -1. Most steps
// are, and the walk tests them at every entry of the window: the byte is looked up once.
int pressed_button(const CommandStep& step) {
    if (step.symbols.size() != 1) return -1;
    const CommandSymbol& s = step.symbols[0];
    return s.release || s.hold ? -1 : button_byte(s.code);
}

}  // namespace

bool command_in_history(const Command& command, const KeyState* keybuf, int keybuf_pos,
                        int facing, int& timeleft) {
    if (keybuf_pos < 0 || keybuf_pos >= KeyHistorySize) return false;
    const Facing f = facing_bytes(facing);
    const int oldest = ring_next(keybuf_pos);
    size_t remaining = command.steps.size();  // steps still to find, matched from the back
    int left = command.time;
    int pos = ring_prev(keybuf_pos);  // the newest entry is never examined
    int button = remaining > 0 ? pressed_button(command.steps[remaining - 1]) : -1;
    while (left > 0 && remaining > 0) {
        const bool matched = button >= 0
                                 ? keybuf[pos].key[button] && !keybuf[ring_prev(pos)].key[button]
                                 : step_matches(command.steps[remaining - 1], keybuf, pos, keybuf_pos, f);
        if (matched && --remaining > 0) button = pressed_button(command.steps[remaining - 1]);
        pos = ring_prev(pos);
        --left;
        if (remaining == 0) {
            timeleft = left;
            return true;
        }
        if (pos == oldest) return false;
    }
    return false;
}
