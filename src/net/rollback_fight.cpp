// rollback_fight.cpp: the fight as the rollback core's game: saves, runs, sounds, checksum.
#include "net/rollback_fight.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fight/fight.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/match.h"
#include "screens/game.h"
#include "screens/hud.h"
#include "stage/camera.h"

// Bit i holds key[i]. Bits at or above KeyStateSize stay 0 here and are ignored by unpack_keys.
uint32_t pack_keys(const KeyState& keys) {
    uint32_t word = 0;
    for (int i = 0; i < KeyStateSize; ++i)
        if (keys.key[i]) word |= uint32_t(1) << i;
    return word;
}

KeyState unpack_keys(uint32_t word) {
    KeyState keys;
    for (int i = 0; i < KeyStateSize; ++i) keys.key[i] = (word >> i) & 1;
    return keys;
}

// Each byte is xored in, then multiplied by the 64-bit FNV prime. Passing an earlier result as
// `hash` continues the same stream, which is how Hasher chains values.
uint64_t net_fnv1a64(const void* data, size_t size, uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

namespace {

// Values are hashed one by one, never as whole structs: padding bytes are not the state's.
struct Hasher {
    // This starts at the FNV-1a 64-bit offset basis, the same default as net_fnv1a64's.
    uint64_t hash = 14695981039346656037ull;
    template <typename T>
    void add(const T& value) {
        // The value's own bytes are hashed, so both machines must share byte order and float
        // representation for checksums to agree.
        hash = net_fnv1a64(&value, sizeof value, hash);
    }
    template <typename T, size_t N>
    void add_all(const T (&values)[N]) {
        for (const T& v : values) add(v);
    }
};

// The order of the values is part of the hash: reordering them changes every checksum, so both
// sides must hash in the same order. Explods enter by count only.
void hash_player(Hasher& h, const Player& p) {
    for (int v : {p.stateno, p.prevstateno, p.statetime, p.life, p.power, p.type, p.movetype, p.physics, p.elemno,
                  p.actiontime, p.duree_pos, p.pos_time, p.Hittime, p.hitpause, p.MoveContact, p.MoveHit,
                  p.MoveGuarded, p.keybuf_pos, p.AirJumpNo, p.liedown_time, p.recover_time, p.last_command})
        h.add(v);
    for (float v : {p.x_pos, p.y_pos, p.x_speed, p.y_speed}) h.add(v);
    for (uint8_t v : {p.ctrl, p.alive, p.is_computer, p.Hitdefactive, p.hit_success, p.got_hit, p.clsn_contact})
        h.add(v);
    h.add(p.facing);
    h.add_all(p.var);
    h.add_all(p.fvar);
    h.add_all(p.sysvar);
    h.add_all(p.sysfvar);
    h.add(uint64_t(p.explods.size()));
}

}  // namespace

uint64_t fight_checksum() {
    Hasher h;
    hash_player(h, P1);
    hash_player(h, P2);
    // This hashes P1, then P2, then the match, camera and random generator, so a desync in any of
    // them shows.
    for (int32_t v : {match.p1_wins, match.p2_wins, match.draws, match.round_no, int32_t(match.phase), match.start_wait,
                      match.fight_timer, match.intro_timer.counter, match.ko_timer.counter, match.ko_timer.slow_left,
                      match.over_timer.counter, fight_tick_count, camera.x, camera.y, fight_random.front,
                      fight_random.rear})
        h.add(v);
    h.add_all(fight_random.words);
    h.add(uint64_t(sound_queue.size()));
    return h.hash;
}

// This is true in the round end phase once either side has reached match_wins. With match_wins 2,
// wins of 2 to 0 end the match, while wins of 1 to 1 lead to another round.
bool fight_match_ending() {
    return match.phase == PhaseRoundEnd &&
           !(match.p1_wins < FightHud.round.match_wins && match.p2_wins < FightHud.round.match_wins);
}

// Both rings are clamped as the core clamps its window and hold window + 2 ticks, which is what
// the RollbackGame contract needs.
FightRollback::FightRollback(int window, FightRollbackHooks hooks)
    : saved_(size_t(std::clamp(window, 1, MaxWindow) + 2)),
      records_(size_t(std::clamp(window, 1, MaxWindow) + 2)),
      hooks_(std::move(hooks)) {}

void FightRollback::save(int64_t tick) {
    // With window 8 there are 10 slots, so ticks 13 and 23 share slot 3. The stored tick tells
    // restore which one the slot holds.
    Saved& slot = saved_[size_t(tick % int64_t(saved_.size()))];
    fight_save(slot.state);
    slot.tick = tick;
}

void FightRollback::restore(int64_t tick) {
    const Saved& slot = saved_[size_t(tick % int64_t(saved_.size()))];
    // The core restores only ticks it saved within the window; anything else keeps the fight.
    if (slot.tick == tick) fight_restore(slot.state);
}

void FightRollback::start_now(const SampleStart& sample) {
    play_sample_unlogged(sample);
    samples_started_++;
}

// On a first run, every captured sound starts and becomes the record. On a run again, suppose the
// earlier run started A and B and this run captures B and C: B is kept, C starts, A is stopped,
// and the record becomes B, C.
void FightRollback::sounds_of_run(TickRecord& rec, bool again) {
    if (!again) {
        for (const SampleStart& sample : captured_) start_now(sample);
        std::swap(rec.started, captured_);
        return;
    }
    // Each sound asked again matches one started by the earlier run and is left playing.
    std::vector<bool>& kept = kept_;
    kept.assign(rec.started.size(), false);
    for (const SampleStart& sample : captured_) {
        size_t i = 0;
        while (i < rec.started.size() && (kept[i] || !(rec.started[i] == sample))) ++i;
        if (i < rec.started.size())
            kept[i] = true;
        else
            start_now(sample);
    }
    for (size_t i = 0; i < rec.started.size(); ++i)
        if (!kept[i]) {
            stop_sample_start(rec.started[i]);
            samples_stopped_++;
        }
    // After the swap, the record holds this run's sounds. captured_ holds the old list until
    // run_tick clears it.
    std::swap(rec.started, captured_);
}

void FightRollback::run_tick(int64_t tick, const std::array<uint32_t, 2>& inputs, bool again) {
    TickRecord& rec = record(tick);
    if (rec.tick != tick) {
        rec.tick = tick;
        rec.started.clear();
        again = false;  // nothing of an earlier run of this tick is left to match
    }
    // The tick that files the match and leaves for the select screen is the caller's to run.
    const bool ends_match = fight_match_ending();
    // This is read before the tick runs, and it decides whether the tick runs at all.
    rec.match_over = ends_match;
    captured_.clear();
    // A match-ending tick captures nothing, so if it runs again it stops every sound an earlier
    // run of it started.
    if (!ends_match) {
        tick_keys[0] = unpack_keys(inputs[0]);
        tick_keys[1] = unpack_keys(inputs[1]);
        Game no_keys;
        set_sample_capture(&captured_);
        fight_tick(no_keys);
        set_sample_capture(nullptr);
    }
    sounds_of_run(rec, again);
    if (hooks_.state_line) rec.state_line = hooks_.state_line(tick);
    // The music is taken on every run, but only the last run's value reaches confirmed.
    rec.music = screen_music(mode_of_kind(arcade.kind));
    release_no_music();
}

void FightRollback::confirmed(int64_t tick, const std::array<uint32_t, 2>& inputs, std::optional<uint64_t> checksum) {
    const TickRecord& rec = record(tick);
    // A slot already reused by a later tick leaves nothing to log for this tick.
    if (rec.tick != tick) return;
    // With the default base 1, tick 0 is logged at sound-log tick 1.
    set_sound_log_tick(sound_log_base_ + tick);
    for (const SampleStart& sample : rec.started) log_sample(sample);
    // The music follows the final run of the tick: a NoMusic or a decision that a correction
    // took back is never heard.
    if (!rec.match_over) {
        music_cue(rec.music);
        music_tick();
    }
    if (!hooks_.on_confirmed) return;
    ConfirmedFightTick out;
    out.tick = tick;
    out.inputs = inputs;
    out.checksum = checksum;
    // These point into the record, which a later run of a tick in the same slot overwrites. The
    // hook must copy what it keeps.
    out.samples = &rec.started;
    out.state_line = &rec.state_line;
    out.match_over = rec.match_over;
    hooks_.on_confirmed(out);
}
