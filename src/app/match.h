// match.h: the match in progress, as the triggers read it; the round flow fills it.
#pragma once
#include <cstdint>
#include <memory>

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

// One round's result, filed in the sides' match records when the round is decided.
struct RoundRecord {
    std::unique_ptr<RoundRecord> next;
    int32_t kind = 0;     // 0 until the round is decided
    uint8_t perfect = 0;  // the winner ended the round with full life
};

struct Match {
    int32_t round_no = 1;  // 1 for the first round
    RoundPhase phase = PhaseStartWait;
    std::unique_ptr<RoundRecord> round_record = std::make_unique<RoundRecord>();  // the current round's
};

inline Match match;
