// training.cpp: the dummy's behaviours, the input history, the hit figures and the hooks the
// match flow calls around each fight tick of a training match.
#include "match/training.h"

#include <algorithm>

#include "fight/fight.h"
#include "fight/fight_state.h"
#include "input/input.h"
#include "match/match.h"
#include "screens/ai_pairing.h"
#include "screens/game.h"

namespace {

constexpr const char* dummy_mode_names[DummyModeCount] = {
    "Stand", "Crouch", "Jump", "Guard all", "Guard after 1st hit", "Computer", "Play back",
};

constexpr int button_bytes[InputButtonCount] = {KeyA, KeyB, KeyC, KeyX, KeyY, KeyZ, KeyS};
constexpr int pick_bytes[] = {KeyA, KeyB, KeyC, KeyX, KeyY, KeyZ, KeyS};

// guardflag bits that cover a standing and a crouching guard.
constexpr int GuardStanding = 1;
constexpr int GuardCrouching = 2;

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// Holding back (and down, against an attack only a crouching guard stops) while the enemy
// attacks; nothing otherwise, so the dummy does not walk away.
KeyState guard_keys(const Player& dummy, const Player& enemy) {
    KeyState keys;
    if (enemy.movetype != TypeA) return keys;
    keys.key[dummy.facing >= 0 ? KeyLeft : KeyRight] = 1;
    const int flag = enemy.hitdef.guardflag;
    if ((flag & GuardCrouching) && !(flag & GuardStanding)) keys.key[KeyDown] = 1;
    return keys;
}

// Left and right swapped, to turn a side's keys from facing left to facing right and back.
KeyState mirrored(KeyState keys) {
    std::swap(keys.key[KeyLeft], keys.key[KeyRight]);
    return keys;
}

KeyState facing_relative(const KeyState& keys, const Player& side) { return side.facing >= 0 ? keys : mirrored(keys); }

// Free: the tick ends with the side under control; after a guard, also once its guard stun
// is over and it stands in a guard pose (where the engine keeps ctrl 0 while the attack lasts).
bool is_free(const Player& side, bool after_guard) {
    if (side.ctrl) return true;
    return after_guard && in_range(side.stateno, 120, 132);
}

// A held count that moves on while `down` and is 0 otherwise; true on the tick it goes down.
bool pressed(int32_t& held, bool down) {
    held = down ? std::min(held + 1, 2) : 0;
    return held == 1;
}

bool any_pick(const KeyState& keys) {
    for (int byte : pick_bytes)
        if (keys.key[byte]) return true;
    return false;
}

void refill(Player& side) {
    if (!side.chardata) return;
    side.life = side.chardata->life;
    side.power = side.chardata->power;
}

bool needs_refill(const Player& side) {
    return side.chardata && (side.life != side.chardata->life || side.power != side.chardata->power);
}

void set_mode(int mode) {
    training.mode = std::clamp(mode, 0, DummyModeCount - 1);
    training.dummy = DummyMemory{};
    // The learning opponent plays from the data of its pairing, read now; a training match
    // never saves them.
    if (training.mode == DummyComputer) ai_load(P2);
}

// The menu, open: player 1's Up and Down move its row, a button takes the row's mode.
void menu_step(const KeyState& p1_keys) {
    if (pressed(training.menu_up_held, p1_keys.key[KeyUp] != 0))
        training.menu_row = (training.menu_row + DummyModeCount - 1) % DummyModeCount;
    if (pressed(training.menu_down_held, p1_keys.key[KeyDown] != 0))
        training.menu_row = (training.menu_row + 1) % DummyModeCount;
    if (pressed(training.menu_pick_held, any_pick(p1_keys))) {
        set_mode(training.menu_row);
        training.menu_open = 0;
    }
}

void training_key(int code) {
    switch (code) {
    case TrainingKeyMenu:
        training.menu_open = training.menu_open ? 0 : 1;
        training.menu_row = training.mode;
        // The button that opened nothing must not pick at once: keys held now count as held.
        training.menu_up_held = training.menu_down_held = training.menu_pick_held = 2;
        break;
    case TrainingKeyRecord:
        training.recording_now = training.recording_now ? 0 : 1;
        if (training.recording_now) training.recording.clear();
        break;
    case TrainingKeyPlayback:
        training.recording_now = 0;
        set_mode(training.mode == DummyPlayback ? DummyStand : DummyPlayback);
        break;
    default: break;
    }
}

// Where Space puts both sides back: the fight as it stood the first tick both had control.
FightState start_positions;
uint8_t have_start_positions = 0;

}  // namespace

const char* dummy_mode_name(int mode) { return mode >= 0 && mode < DummyModeCount ? dummy_mode_names[mode] : ""; }

KeyState dummy_keys(int mode, const Player& dummy, const Player& enemy, DummyMemory& memory,
                    const std::vector<KeyState>& recording) {
    KeyState keys;
    switch (mode) {
    case DummyCrouch: keys.key[KeyDown] = 1; break;
    case DummyJump: keys.key[KeyUp] = 1; break;
    case DummyGuardAll: keys = guard_keys(dummy, enemy); break;
    case DummyGuardAfterFirst:
        if (memory.was_hit) keys = guard_keys(dummy, enemy);
        break;
    case DummyPlayback:
        if (recording.empty()) break;
        if (memory.playback_pos >= recording.size()) memory.playback_pos = 0;
        keys = facing_relative(recording[memory.playback_pos++], dummy);
        break;
    default: break;  // standing, and the computer, which does not read keys
    }
    return keys;
}

void dummy_observe(DummyMemory& memory, const Player& dummy) {
    const bool calm = dummy.ctrl && dummy.movetype != TypeH && !dummy.got_hit;
    memory.calm = calm ? std::min(memory.calm + 1, DummyCalmTicks) : 0;
    if (dummy.got_hit) memory.was_hit = 1;
    if (memory.calm >= DummyCalmTicks) memory.was_hit = 0;
}

InputEntry input_entry_of(const KeyState& keys) {
    InputEntry entry;
    entry.dx = static_cast<int8_t>((keys.key[KeyRight] ? 1 : 0) - (keys.key[KeyLeft] ? 1 : 0));
    entry.dy = static_cast<int8_t>((keys.key[KeyDown] ? 1 : 0) - (keys.key[KeyUp] ? 1 : 0));
    for (int i = 0; i < InputButtonCount; ++i)
        if (keys.key[button_bytes[i]]) entry.buttons = static_cast<uint16_t>(entry.buttons | (1u << i));
    entry.ticks = 1;
    return entry;
}

void input_history_push(InputHistory& history, const KeyState& keys) {
    InputEntry entry = input_entry_of(keys);
    InputEntry& newest = history.rows[0];
    if (history.count > 0 && newest.dx == entry.dx && newest.dy == entry.dy && newest.buttons == entry.buttons) {
        newest.ticks = std::min(newest.ticks + 1, MaxHeldCount);
        return;
    }
    std::copy_backward(history.rows, history.rows + InputHistoryRows - 1, history.rows + InputHistoryRows);
    history.rows[0] = entry;
    history.count = std::min(history.count + 1, InputHistoryRows);
}

std::string input_entry_text(const InputEntry& entry) {
    std::string text;
    for (int i = 0; i < InputButtonCount; ++i)
        if (entry.buttons & (1u << i)) text += InputButtonLetters[i];
    if (!text.empty()) text += ' ';
    text += std::to_string(entry.ticks);
    return text;
}

void hit_figures_observe(HitFigures& f, const Player& attacker, const Player& defender, int32_t now) {
    if (defender.got_hit) {
        const bool guarded = defender.gethit.Guarded != 0;
        f.last_damage = defender.gethit.Damage;
        f.last_guarded = guarded ? 1 : 0;
        if (guarded) {
            f.combo_live = 0;
        } else {
            if (!f.combo_live) f.combo_hits = f.combo_damage = 0;
            f.combo_live = 1;
            f.combo_hits++;
            f.combo_damage += defender.gethit.Damage;
        }
        f.exchange = guarded ? 2 : 1;
        f.exchange_tick = now;
        f.attacker_free = f.defender_free = -1;
    } else if (f.combo_live && defender.ctrl) {
        f.combo_live = 0;
    }
    if (!f.exchange) return;
    const bool after_guard = f.exchange == 2;
    if (f.attacker_free < 0 && attacker.ctrl) f.attacker_free = now;
    if (f.defender_free < 0 && is_free(defender, after_guard)) f.defender_free = now;
    if (f.attacker_free < 0 || f.defender_free < 0) return;
    const int32_t advantage = f.defender_free - f.attacker_free;
    if (after_guard) {
        f.advantage_guard = advantage;
        f.have_guard = 1;
    } else {
        f.advantage_hit = advantage;
        f.have_hit = 1;
    }
    f.exchange = 0;
}

void training_start() {
    training = Training{};
    training.on = 1;
    have_start_positions = 0;
}

void training_stop() {
    training = Training{};
    have_start_positions = 0;
}

void training_before_tick(int code) {
    if (!training.on) return;
    training_key(code);
    const KeyState p1_keys = tick_keys[0];
    if (training.menu_open) {
        menu_step(p1_keys);
        tick_keys[0] = KeyState{};
    }
    if (training.recording_now) {
        // Player 1's keys drive the dummy, kept as if it faced right.
        tick_keys[1] = training.menu_open ? KeyState{} : p1_keys;
        tick_keys[0] = KeyState{};
        if (static_cast<int>(training.recording.size()) < MaxRecordingTicks)
            training.recording.push_back(facing_relative(tick_keys[1], P2));
        else
            training.recording_now = 0;
        P2.is_computer = 0;
        return;
    }
    P2.is_computer = training.mode == DummyComputer ? 1 : 0;
    tick_keys[1] = dummy_keys(training.mode, P2, P1, training.dummy, training.recording);
}

void training_after_tick() {
    if (!training.on) return;
    input_history_push(training.history[0], tick_keys[0]);
    input_history_push(training.history[1], tick_keys[1]);
    hit_figures_observe(training.figures[0], P1, P2, fight_tick_count);
    hit_figures_observe(training.figures[1], P2, P1, fight_tick_count);
    dummy_observe(training.dummy, P2);
    if (!have_start_positions && match.phase == PhaseFight && P1.ctrl && P2.ctrl) {
        fight_save(start_positions);
        have_start_positions = 1;
    }
    // A knockout does not end a training round: the side falls, keeps 1 life and gets up.
    for (Player* side : {&P1, &P2}) {
        if (side->alive) continue;
        side->alive = 1;
        side->life = std::max(side->life, 1);
    }
    // Life and power come back a moment after the dummy has recovered.
    if (training.dummy.calm >= DummyCalmTicks && P1.ctrl && (needs_refill(P1) || needs_refill(P2))) {
        refill(P1);
        refill(P2);
    }
}

void training_reset_positions() {
    if (!training.on || !have_start_positions) return;
    // The sides' learning data and who plays them stay as they are now; the tick counter runs on.
    FightState back = start_positions;
    for (int side = 0; side < 2; ++side) {
        back.players[side].ai_tree = fight_state.players[side].ai_tree;
        back.players[side].is_computer = fight_state.players[side].is_computer;
    }
    back.fight_tick_count = fight_tick_count;
    fight_restore(back);
    training.figures[0] = training.figures[1] = HitFigures{};
    training.dummy.calm = 0;
    training.dummy.was_hit = 0;
}

std::string training_log_fields() {
    if (!training.on) return {};
    const HitFigures& f = training.figures[0];
    auto measured = [](uint8_t have, int32_t value) { return have ? std::to_string(value) : std::string("-"); };
    return " | T: " + std::to_string(f.combo_hits) + ' ' + std::to_string(f.combo_damage) + ' ' +
           std::to_string(f.last_damage) + ' ' + std::to_string(int(f.last_guarded)) + ' ' +
           measured(f.have_hit, f.advantage_hit) + ' ' + measured(f.have_guard, f.advantage_guard) + ' ' +
           std::to_string(training.mode) + ' ' + std::to_string(int(training.recording_now)) + ' ' +
           std::to_string(training.menu_open ? training.menu_row + 1 : 0);
}

int training_key_of(const Game& g) {
    if (g.hold_f5 == 1) return TrainingKeyMenu;
    if (g.hold_f6 == 1) return TrainingKeyRecord;
    if (g.hold_f7 == 1) return TrainingKeyPlayback;
    return TrainingKeyNone;
}

void set_training_key(Game& g, int code) {
    g.hold_f5 = code == TrainingKeyMenu ? 1 : 0;
    g.hold_f6 = code == TrainingKeyRecord ? 1 : 0;
    g.hold_f7 = code == TrainingKeyPlayback ? 1 : 0;
}
