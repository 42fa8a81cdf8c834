// rollback.cpp: input queues by tick, prediction, restore and run again, confirmation.
#include "net/rollback.h"

#include <algorithm>

// The side is forced to 0 or 1 and the config is clamped before anything reads it. The delay ticks
// are then claimed with local input 0 marked known, so with input_delay 2 ticks 0 and 1 are ready
// and the first add_local_input fills tick 2.
RollbackSession::RollbackSession(RollbackGame& game, RollbackConfig config) : game_(game), config_(config) {
    config_.local_side = config_.local_side == 1 ? 1 : 0;
    config_.input_delay = std::clamp(config_.input_delay, 0, MaxInputDelay);
    config_.window = std::clamp(config_.window, 1, MaxWindow);
    config_.checksum_interval = std::max(config_.checksum_interval, 0);
    remote_side_ = 1 - config_.local_side;
    // The ticks before the delay has passed have no local keys down; both sides know it.
    for (int64_t tick = 0; tick < config_.input_delay; ++tick) {
        Slot& s = claim(tick);
        s.known[config_.local_side] = true;
    }
    local_known_ = config_.input_delay;
}

// A slot answers only for the tick it holds. Tick 300 maps to slot 44, and while that slot still
// holds tick 44 the result is null.
const RollbackSession::Slot* RollbackSession::find(int64_t tick) const {
    if (tick < 0) return nullptr;
    const Slot& s = ring_[size_t(tick % RingSize)];
    return s.tick == tick ? &s : nullptr;
}

// A slot taken over for a new tick is wiped whole, so the inputs, known flags, ran_with and
// checksum of tick - RingSize never carry over.
RollbackSession::Slot& RollbackSession::claim(int64_t tick) {
    Slot& s = slot(tick);
    if (s.tick != tick) {
        s = Slot{};
        s.tick = tick;
    }
    return s;
}

bool RollbackSession::add_local_input(uint32_t input) {
    // The ring keeps ticks from confirmed_ on. An input RingSize past it would overwrite an
    // unconfirmed slot, so it is refused.
    if (local_known_ >= confirmed_ + RingSize) return false;
    Slot& s = claim(local_known_);
    s.input[config_.local_side] = input;
    s.known[config_.local_side] = true;
    local_known_++;
    return true;
}

bool RollbackSession::add_remote_input(int64_t tick, uint32_t input) {
    if (tick < 0 || tick >= confirmed_ + RingSize) return false;
    // Every tick below remote_known_ is already known. If an old resend's slot has been reused,
    // find is null and there is nothing to compare, so the resend is accepted.
    if (tick < remote_known_) {  // a duplicate or an old resend
        const Slot* known = find(tick);
        return !known || known->input[remote_side_] == input;
    }
    Slot& s = claim(tick);
    if (s.known[remote_side_]) return s.input[remote_side_] == input;
    s.input[remote_side_] = input;
    s.known[remote_side_] = true;
    // Only a tick that has already run, and ran on another word, calls for a rollback. The
    // earliest such tick is kept, since restoring there runs every later tick again anyway.
    if (tick < current_ && s.ran_with != input && (first_wrong_ < 0 || tick < first_wrong_)) first_wrong_ = tick;
    // This moves the known prefix forward. If 5 and 6 arrived before 4, then when 4 comes
    // remote_known_ goes from 4 to 7 and remote_head_ becomes tick 6's word.
    for (const Slot* head = find(remote_known_); head && head->known[remote_side_]; head = find(remote_known_)) {
        remote_head_ = head->input[remote_side_];
        remote_known_++;
    }
    return true;
}

uint32_t RollbackSession::remote_for(int64_t tick) const {
    // The nearest earlier known input: what the remote player held last is what they most
    // likely still hold.
    if (tick < remote_known_) return find(tick) ? find(tick)->input[remote_side_] : remote_head_;
    // Past the known prefix, an input that arrived out of order beats remote_head_. The search
    // runs down from the tick to the nearest one.
    for (int64_t t = tick; t >= remote_known_; --t)
        if (const Slot* s = find(t); s && s->known[remote_side_]) return s->input[remote_side_];
    return remote_head_;
}

void RollbackSession::run(int64_t tick, bool again) {
    Slot& s = claim(tick);
    std::array<uint32_t, 2> inputs{};
    inputs[config_.local_side] = s.input[config_.local_side];
    inputs[remote_side_] = remote_for(tick);
    // add_remote_input compares a late input against this word to tell whether the tick ran on a
    // wrong prediction.
    s.ran_with = inputs[remote_side_];
    game_.run_tick(tick, inputs, again);
    // The checksum is reset so that a run again never keeps one from an earlier run. With interval
    // 60, ticks 59, 119, ... get one.
    s.checksum.reset();
    if (config_.checksum_interval > 0 && (tick + 1) % config_.checksum_interval == 0) s.checksum = game_.checksum();
}

void RollbackSession::confirm_ready() {
    // Ticks are confirmed in order, each only once it has run, its remote input is known and it
    // lies before any pending rollback.
    while (confirmed_ < current_ && confirmed_ < remote_known_ && (first_wrong_ < 0 || confirmed_ < first_wrong_)) {
        const Slot& s = slot(confirmed_);
        game_.confirmed(confirmed_, {s.input[0], s.input[1]}, s.checksum);
        confirmed_++;
        if (game_.restarts_after_confirmed()) {
            // The ticks run past it ran as something they are no longer: forgotten, not restored.
            current_ = confirmed_;
            first_wrong_ = -1;
            break;
        }
    }
}

void RollbackSession::settle() {
    if (first_wrong_ >= 0) {
        const int64_t from = first_wrong_;
        first_wrong_ = -1;
        // The restore gives the state before `from`, which is still right. Each later tick's state
        // before it has changed, so it is saved again before it runs.
        game_.restore(from);
        for (int64_t tick = from; tick < current_; ++tick) {
            // The state before a later tick has changed: its save is made again.
            if (tick > from) game_.save(tick);
            run(tick, true);
        }
        figures_.rollbacks++;
        figures_.ticks_run_again += current_ - from;
        figures_.longest_rollback = std::max(figures_.longest_rollback, current_ - from);
    }
    confirm_ready();
}

// This accepts up to MaxScreenInputDelay, above the constructor's MaxInputDelay. local_known_ is
// untouched, so wants_local_input makes up the difference over later frames.
void RollbackSession::set_input_delay(int delay) { config_.input_delay = std::clamp(delay, 0, MaxScreenInputDelay); }

AdvanceResult RollbackSession::advance(bool may_predict) {
    settle();
    if (local_known_ <= current_) return AdvanceResult::NoLocalInput;
    // With prediction, ticks may run up to window ticks past the known remote ones: window 8 and
    // remote_known_ 10 allow ticks up to 17. Without prediction, a tick runs only once its remote
    // input is known.
    if (current_ >= remote_known_ + (may_predict ? config_.window : 0)) {
        figures_.ticks_waited++;
        return AdvanceResult::Waiting;
    }
    // The save comes before the run, so a later restore of this tick finds the state that precedes
    // it.
    game_.save(current_);
    run(current_, false);
    current_++;
    confirm_ready();
    return AdvanceResult::Ran;
}

// The result is also empty once the tick's slot has been reused for a later tick.
std::optional<uint32_t> RollbackSession::local_input(int64_t tick) const {
    const Slot* s = find(tick);
    if (!s || !s->known[config_.local_side]) return std::nullopt;
    return s->input[config_.local_side];
}
