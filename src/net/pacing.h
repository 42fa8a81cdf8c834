// pacing.h: an online fight's figures over time: events counted over a sliding second (the
// rollbacks a frame shows), and the gentle pacing by which a side running ahead of the other
// lets a tick go now and then, so the other catches up before either stalls at the window.
#pragma once
#include <array>
#include <cstdint>

// Events of the last second, by sixtieths of a second (the logic's clock: a headless run counts
// its ticks, a window the wall clock).
struct SecondCount {
    static constexpr int Slots = 60;
    std::array<int64_t, Slots> counts{};  // the events of time t in slot t % Slots
    int64_t newest = -1;                  // the latest time a slot was opened for, -1: none yet
};

// Adds `events` at `time`. A time before the latest one counts as the latest (the clock never
// goes back); a negative one as 0.
void second_count_add(SecondCount& count, int64_t time, int64_t events);
// The events of the second that ends at `time` (times time - 59 to time); a time before the
// latest one added reads the second that ends at the latest.
int64_t second_count_total(const SecondCount& count, int64_t time);

// Pacing: once per frame that would run a tick, the lead of this side over the other is sampled
// and averaged over a second of such frames; from a mean of PacingStartLead ticks the side
// catches up, letting one frame in PacingGap run no tick, until the mean is down to
// PacingStopLead. Each tick let go lowers the samples already taken by one, since the lead they
// measured is one tick less now: the mean follows at once and the side does not overshoot.
constexpr int PacingFrames = 60;
constexpr int PacingGap = 10;
constexpr double PacingStartLead = 2.0;
constexpr double PacingStopLead = 0.5;

struct Pacing {
    std::array<double, PacingFrames> leads{};  // ring of the last frames' samples
    int filled = 0;                            // samples taken, up to PacingFrames
    int next = 0;                              // the slot the next sample goes to
    int since_skip = PacingGap;                // frames run since the last tick let go (saturates)
    bool catching_up = false;
    int64_t skipped = 0;                       // ticks let go in all
};

// The ticks this side runs ahead of the other: its own inputs known against the other's known
// here, less the half round trip the other's took to arrive. Both sides know their inputs
// `input_delay` ticks early, so that cancels out; even sides read 0.
double pacing_lead(int64_t local_known, int64_t remote_known, uint32_t round_trip_ms);

struct PacingStep {
    bool skip = false;         // this frame runs no tick
    bool catching_up = false;  // the state the next frame decides from
};
// The decision of one frame, from the mean lead of the last second, the frames run since the
// last tick let go and whether the side was catching up.
PacingStep pacing_decide(double mean_lead, int since_skip, bool catching_up);

// Takes the frame's lead sample and decides; true when the frame runs no tick. Nothing is let go
// before a whole second of samples.
bool pacing_skips(Pacing& pacing, double lead);
