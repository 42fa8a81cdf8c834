// match.h: the match in progress, as the triggers read it; the round flow fills it.
#pragma once
#include <cstdint>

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

struct Match {
    int32_t round_no = 1;  // 1 for the first round
    RoundPhase phase = PhaseStartWait;
};

inline Match match;
