// match_record.h: the match in progress as the fight sees it: the round phases, the match and
// round records, and the phase timers. The match flow (app/) runs them; hits and triggers read
// and write them.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// RoundPhase codes, the values of Match::phase.
enum : int {
    PhaseStartWait = 800,
    PhaseIntro = 810,
    PhaseFight = 820,
    PhaseKo = 830,  // KO or time over, with the slow motion
    PhaseWinPoses = 840,
    PhaseRoundEnd = 850,
};
using RoundPhase = int;

// RoundRecord kinds: how a round was decided. The deciding hit writes 100 to 104.
enum : int {
    KoNormal = 100,
    KoSpecial = 101,
    KoHyper = 102,
    KoThrow = 103,
    KoGuarded = 104,
    KoTimeOver = 105,
    RoundLost = 108,
};

// States the round decision sends the fighters to.
enum : int {
    StateTimeOverLose = 170,
    StateDrawGame = 175,
    StateWinPose = 180,
};

// One round's result, filed in the sides' match records when the round is decided.
struct RoundRecord {
    int32_t kind = 0;     // 0 until the round is decided
    uint8_t perfect = 0;  // the winner ended the round with full life

    bool operator==(const RoundRecord&) const = default;
};

// One side's rounds of one match; the fight HUD's win icons read the list.
struct MatchRecord {
    int32_t rounds = 0;      // rounds filed
    int32_t rounds_won = 0;  // filed records whose kind is not RoundLost
    std::vector<RoundRecord> round_records;  // in filing order
    // The Player's list of matches played: set only on the records filed at match end, which
    // the match flow owns; null in the match in progress.
    MatchRecord* next = nullptr;

    bool operator==(const MatchRecord&) const = default;
};

// The phase-810 counter and the times computed from the [Round] values at each reset.
struct IntroTimer {
    int32_t counter = 0;
    int32_t text_at = 0;         // round.time
    int32_t fight_text_end = 0;  // round.time + round.default.displaytime
    int32_t round_snd_at = 0;    // round.time + round.sndtime
    int32_t fight_anim_at = 0;   // fight_text_end + fight.time
    int32_t fight_snd_at = 0;    // fight_text_end + fight.sndtime
    int32_t ctrl_at = 0;         // fight_anim_at + ctrl.time

    bool operator==(const IntroTimer&) const = default;
};

// The phase-830 counter, the slow-motion ticks left and the [Round] times it uses.
struct KoTimer {
    int32_t counter = 0;
    int32_t slow_left = 0;  // slow.time x 3 at reset
    int32_t ko_time = 0;
    int32_t ko_sndtime = 0;
    int32_t over_waittime = 0;

    bool operator==(const KoTimer&) const = default;
};

// The phase-840 counter and the [Round] times it is compared with.
struct OverTimer {
    int32_t counter = 0;
    int32_t over_hittime = 0;
    int32_t over_wintime = 0;
    int32_t over_time = 0;
    int32_t win_time = 0;

    bool operator==(const OverTimer&) const = default;
};

// The fight in progress, a plain value: a copy of it goes on as the original would. Its tick
// counter is fight_tick_count (fight.h), which the learning opponent reads.
struct Match {
    MatchRecord p1_record;  // filed with the Players at match end
    MatchRecord p2_record;
    // The current round's; none from the filing of a won round until the next round starts,
    // so that the hits of the win poses write nothing.
    std::optional<RoundRecord> round_record = RoundRecord{};
    int32_t p1_wins = 0;
    int32_t p2_wins = 0;
    int32_t draws = 0;
    int32_t round_no = 1;  // 1 for the first round
    RoundPhase phase = PhaseStartWait;
    int32_t start_wait = 0;  // ticks left in phase 800
    IntroTimer intro_timer;
    int32_t fight_timer = 0;  // ticks of phase 820 in this round
    KoTimer ko_timer;
    OverTimer over_timer;

    bool operator==(const Match&) const = default;
};

// The match in progress: fight_state.match (fight/fight_state.h).
extern Match& match;
