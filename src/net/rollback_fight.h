// rollback_fight.h: the fight in progress as the rollback core's game.
//
// FightRollback saves and restores the fight (fight_save / fight_restore into a ring of saved
// states whose storage is reused), runs one fight tick from both sides' key words as the shell
// does during a fight (tick_keys set, fight_tick with no system key down), and hashes the state.
//
// Sounds: a tick's sounds start at once, as offline, but a tick run again starts only those its
// earlier run did not already start and stops those it no longer makes. Nothing is logged until
// the tick is confirmed: then its sounds go to the sound log, stamped sound_log_base + tick, and
// the on_confirmed hook gets the tick's final record (for the state log line and the replay).
//
// The end of a match (the round end that files the match and leaves for the select screen)
// cannot be undone, so it is not run here: from the tick it would run on, ticks leave the
// state as it is and their records say match_over. Once such a tick is confirmed, the caller
// runs the end itself (the state then is the one before that tick).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/music.h"
#include "fight/fight_state.h"
#include "input/key_state.h"
#include "net/rollback.h"

// A side's keys of one tick as a word, bit i for KeyState::key[i], and back.
uint32_t pack_keys(const KeyState& keys);
KeyState unpack_keys(uint32_t word);

// FNV-1a, 64 bits, continuing from `hash`.
uint64_t net_fnv1a64(const void* data, size_t size, uint64_t hash = 14695981039346656037ull);
// The checksum of the fight in progress: only what a tick can change and only plain values
// (no addresses), so two machines with the same fight get the same number.
uint64_t fight_checksum();

// True when the next fight tick would end the match (file it and leave for the select screen).
bool fight_match_ending();

// What a confirmed tick leaves.
struct ConfirmedFightTick {
    int64_t tick = 0;
    std::array<uint32_t, 2> inputs{};       // P1's and P2's key words
    std::optional<uint64_t> checksum;       // on the ticks the checksum interval picks
    const std::vector<SampleStart>* samples = nullptr;  // the sounds it started, in order
    const std::string* state_line = nullptr;            // state_line's text after the tick, if set
    bool match_over = false;                // the tick would end the match: not run (see above)
};

struct FightRollbackHooks {
    // Called after every run of a tick; its text for the final run is handed on at confirmation.
    std::function<std::string(int64_t tick)> state_line;
    std::function<void(const ConfirmedFightTick&)> on_confirmed;
};

class FightRollback : public RollbackGame {
public:
    // `window` as in RollbackConfig; the rings hold window + 2 ticks.
    explicit FightRollback(int window, FightRollbackHooks hooks = {});
    void save(int64_t tick) override;
    void restore(int64_t tick) override;
    void run_tick(int64_t tick, const std::array<uint32_t, 2>& inputs, bool again) override;
    uint64_t checksum() override { return fight_checksum(); }
    void confirmed(int64_t tick, const std::array<uint32_t, 2>& inputs, std::optional<uint64_t> checksum) override;

    // The sound log's tick of core tick 0 (the shell's tick number the fight starts on).
    void set_sound_log_base(int64_t base) { sound_log_base_ = base; }
    // Samples started, and stopped because a run again no longer made them; for the figures.
    int64_t samples_started() const { return samples_started_; }
    int64_t samples_stopped() const { return samples_stopped_; }

private:
    struct Saved {
        int64_t tick = -1;
        FightState state;
    };
    struct TickRecord {
        int64_t tick = -1;
        std::vector<SampleStart> started;  // what this tick's runs have started and not stopped
        std::string state_line;
        MusicCue music;  // what the screen asks to hear after this tick's last run
        bool match_over = false;
    };
    TickRecord& record(int64_t tick) { return records_[size_t(tick % int64_t(records_.size()))]; }
    void sounds_of_run(TickRecord& rec, bool again);
    void start_now(const SampleStart& sample);

    std::vector<Saved> saved_;
    std::vector<TickRecord> records_;
    std::vector<SampleStart> captured_;
    std::vector<bool> kept_;  // which earlier starts a run again asked for once more
    FightRollbackHooks hooks_;
    int64_t sound_log_base_ = 1;
    int64_t samples_started_ = 0;
    int64_t samples_stopped_ = 0;
};
