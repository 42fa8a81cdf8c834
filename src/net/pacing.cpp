// pacing.cpp: the sliding second's counts and the pacing decision of an online fight's frames.
#include "net/pacing.h"

#include <algorithm>

namespace {

constexpr int64_t slot_of(int64_t time) { return time % SecondCount::Slots; }

}  // namespace

void second_count_add(SecondCount& count, int64_t time, int64_t events) {
    time = std::max<int64_t>(time, 0);
    if (count.newest < 0) {
        count.counts.fill(0);
        count.newest = time;
    } else if (time > count.newest) {
        // The slots of the times passed since are emptied; a whole second of them empties all.
        const int64_t first = std::max(count.newest + 1, time - SecondCount::Slots + 1);
        for (int64_t t = first; t <= time; ++t) count.counts[size_t(slot_of(t))] = 0;
        count.newest = time;
    }
    count.counts[size_t(slot_of(count.newest))] += events;
}

int64_t second_count_total(const SecondCount& count, int64_t time) {
    if (count.newest < 0) return 0;
    time = std::max(time, count.newest);
    int64_t total = 0;
    for (int64_t t = std::max<int64_t>(time - SecondCount::Slots + 1, 0); t <= count.newest; ++t)
        total += count.counts[size_t(slot_of(t))];
    return total;
}

double pacing_lead(int64_t local_known, int64_t remote_known, uint32_t round_trip_ms) {
    const double half_trip_ticks = double(round_trip_ms) * 60.0 / 2000.0;
    return double(local_known - remote_known) - half_trip_ticks;
}

PacingStep pacing_decide(double mean_lead, int since_skip, bool catching_up) {
    // Apart, the two thresholds keep a mean that wavers about one of them from switching the
    // catching up on and off.
    PacingStep step;
    step.catching_up = catching_up ? mean_lead > PacingStopLead : mean_lead >= PacingStartLead;
    step.skip = step.catching_up && since_skip >= PacingGap - 1;
    return step;
}

bool pacing_skips(Pacing& pacing, double lead) {
    pacing.leads[size_t(pacing.next)] = lead;
    pacing.next = (pacing.next + 1) % PacingFrames;
    pacing.filled = std::min(pacing.filled + 1, PacingFrames);
    PacingStep step;
    if (pacing.filled == PacingFrames) {
        double sum = 0;
        for (double sample : pacing.leads) sum += sample;
        step = pacing_decide(sum / PacingFrames, pacing.since_skip, pacing.catching_up);
        pacing.catching_up = step.catching_up;
    }
    if (!step.skip) {
        pacing.since_skip = std::min(pacing.since_skip + 1, PacingGap);
        return false;
    }
    pacing.since_skip = 0;
    pacing.skipped++;
    for (double& sample : pacing.leads) sample -= 1.0;
    return true;
}
