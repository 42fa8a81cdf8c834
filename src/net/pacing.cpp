// pacing.cpp: the sliding second's counts of an online fight's frames.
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
