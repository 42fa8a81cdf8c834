// pacing.h: an online fight's figures over time: events counted over a sliding second (the
// rollbacks a frame shows).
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
