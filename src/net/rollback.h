// rollback.h: the rollback core of an online fight, independent of what it runs.
//
// Ticks are numbered from 0. Each tick needs both sides' inputs (a 32-bit word each). The local
// side's inputs are known at once, `input_delay` ticks after the frame that sampled them (the
// first `input_delay` ticks have no keys down); the remote side's arrive when they arrive: late,
// twice, out of order. `advance` runs the next tick at once on the local input and, where the
// remote one is missing, a prediction (the remote side's nearest earlier known input). When a
// remote input later differs from what a tick ran with, the next `advance` restores the state
// saved before that tick and runs it and every tick after it again, up to the present. A tick
// is confirmed once both inputs of it and of every tick before it are known and it has run on
// them: its results are final and the game is told so, in tick order, once per tick.
//
// The game is reached through RollbackGame only, so a toy game can stand in for the fight.
//
// A frame of online play, in this order: hand every arrived remote input to add_remote_input;
// if wants_local_input(), add the keys sampled this frame; advance() (Waiting: draw the frame
// and try again next frame); send the peer local_input(t) for every t from the last tick it
// acknowledged up to local_ticks_known(), with remote_ticks_known() as this side's
// acknowledgement.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

// The game the core runs. save(t) is asked before tick t runs and restore(t) only for a tick
// whose save is at most `window` + 1 ticks old, so a ring of `window` + 2 states is enough.
class RollbackGame {
public:
    virtual ~RollbackGame() = default;
    // Keeps the state as it stands before tick `tick` runs.
    virtual void save(int64_t tick) = 0;
    // Puts back the state saved for `tick`.
    virtual void restore(int64_t tick) = 0;
    // Runs tick `tick`; `inputs` are P1's and P2's words. `again` is true when the tick has
    // already run on other inputs (a rollback).
    virtual void run_tick(int64_t tick, const std::array<uint32_t, 2>& inputs, bool again) = 0;
    // A hash of the state as it stands, the same on every machine for the same state.
    virtual uint64_t checksum() = 0;
    // Tick `tick` is final. `checksum` is the state's checksum after it on the ticks the
    // checksum interval picks (the desync check), else empty.
    virtual void confirmed(int64_t tick, const std::array<uint32_t, 2>& inputs, std::optional<uint64_t> checksum) = 0;
    // Asked right after confirmed(tick): true when that tick changed what the later ticks run
    // (a match's end hands them from the fight to the screens), so the ticks already run past it
    // are forgotten and run again from tick + 1, on the inputs known for them.
    virtual bool restarts_after_confirmed() { return false; }
};

struct RollbackConfig {
    int local_side = 0;         // 0: the local player is P1; 1: P2
    int input_delay = 2;        // 0..MaxInputDelay
    int window = 8;             // 1..MaxWindow: ticks run ahead of the last confirmed remote input
    int checksum_interval = 60; // a checksum after every tick T with (T + 1) % interval == 0; 0: none
};

constexpr int MaxInputDelay = 4;
// The screens around a fight run on confirmed inputs only, with a longer delay that hides the
// round trip; set_input_delay takes up to this.
constexpr int MaxScreenInputDelay = 16;
constexpr int MaxWindow = 32;

struct RollbackFigures {
    int64_t rollbacks = 0;        // restores
    int64_t longest_rollback = 0; // most ticks run again by one restore
    int64_t ticks_run_again = 0;
    int64_t ticks_waited = 0;     // advance calls refused by the window
};

enum class AdvanceResult {
    Ran,          // the next tick ran
    Waiting,      // the window is full: the remote side is too far behind; call again later
    NoLocalInput, // add_local_input first
};

class RollbackSession {
public:
    // Out-of-range delay and window are held to their ranges.
    RollbackSession(RollbackGame& game, RollbackConfig config);

    // The local side's input sampled this frame; it is the input of tick local_ticks_known().
    // Add one when wants_local_input(), once per frame, before advance.
    // False (and nothing kept) when the local side is already a whole ring ahead.
    bool add_local_input(uint32_t input);
    // A remote input as it arrived. A duplicate changes nothing (true). False, and nothing kept:
    // a tick too far ahead to be kept (a resend brings it again) or before 0, or a word that
    // differs from the one already known for that tick (the first one counts).
    bool add_remote_input(int64_t tick, uint32_t input);

    // True while the local input of tick current_tick() + input_delay is not yet known: the
    // frame's sampled keys are wanted before it advances.
    bool wants_local_input() const { return local_known_ <= current_ + config_.input_delay; }
    // Rolls back if a remote input showed a prediction wrong, confirms what is final, then runs
    // the next tick if the window allows.
    // `may_predict` false: the tick runs only once the remote input of it is known (for what
    // cannot be restored, such as the screens between fights).
    AdvanceResult advance(bool may_predict = true);
    // Changes the delay from the next local input on (0..MaxScreenInputDelay). A longer one
    // wants several inputs in a row before the next tick (the same keys fill the gap); a
    // shorter one wants none until the ticks catch up with the inputs already given.
    void set_input_delay(int delay);
    // Rolls back and confirms only, without running a new tick (for frames that wait).
    void settle();

    // The tick `advance` runs next (= ticks run so far).
    int64_t current_tick() const { return current_; }
    // Every tick below this is confirmed.
    int64_t confirmed_ticks() const { return confirmed_; }
    // Remote inputs are known for every tick below this (what to acknowledge to the peer).
    int64_t remote_ticks_known() const { return remote_known_; }
    // Local inputs are known for every tick below this.
    int64_t local_ticks_known() const { return local_known_; }
    // The local input of `tick`, for sending; empty when not known or no longer kept.
    std::optional<uint32_t> local_input(int64_t tick) const;
    const RollbackFigures& figures() const { return figures_; }
    const RollbackConfig& config() const { return config_; }

    // Ticks of inputs kept: local inputs older than this from the newest are forgotten.
    static constexpr int RingSize = 256;

private:
    struct Slot {
        int64_t tick = -1;        // the tick this slot holds, -1 when empty
        uint32_t input[2] = {0, 0};
        bool known[2] = {false, false};
        uint32_t ran_with = 0;    // the remote input the tick last ran with
        std::optional<uint64_t> checksum;
    };
    Slot& slot(int64_t tick) { return ring_[size_t(tick % RingSize)]; }
    const Slot* find(int64_t tick) const;
    Slot& claim(int64_t tick);
    uint32_t remote_for(int64_t tick) const;
    void run(int64_t tick, bool again);
    void confirm_ready();

    RollbackGame& game_;
    RollbackConfig config_;
    int remote_side_ = 1;
    std::array<Slot, RingSize> ring_{};
    int64_t current_ = 0;
    int64_t confirmed_ = 0;
    int64_t local_known_ = 0;
    int64_t remote_known_ = 0;
    uint32_t remote_head_ = 0;       // the remote input of tick remote_known_ - 1 (0 before any)
    int64_t first_wrong_ = -1;       // the earliest run tick whose prediction proved wrong, -1 none
    RollbackFigures figures_;
};
