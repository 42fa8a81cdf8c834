// relay_schedule.h: the relay's delay queue, a pure function of the datagrams, their arrival
// times and a seed: delay, jitter, loss, duplication and reordering, with the counts of each.
//
// Interface:
//   RelayOdds          what to do to the traffic (the same for both directions).
//   RelaySchedule      push(direction, bytes, now_us) takes a datagram that arrived at now_us;
//                      next_due() says when the earliest one is due (NoneDue when empty);
//                      pop_due(now_us, out) hands the earliest datagram due at or before now_us.
//   RelayCounts        per direction: what came in, what went out, dropped, duplicated,
//                      reordered (delivered after a datagram sent later than it).
// Promises:
//   - a datagram is never delivered before its arrival + delay_ms, nor later than arrival +
//     delay_ms + jitter_ms unless it is held back to be reordered: then it goes right after the
//     next datagram of its direction, or ReorderHoldUs late when none comes;
//   - a duplicate goes at the same time as its original;
//   - without reorder, each direction is delivered in the order it came in, jitter included;
//   - each direction draws from its own random stream seeded from the seed, four draws per
//     datagram, so the fate of the n-th datagram of a direction depends only on the seed and n,
//     whatever the other direction does or when things arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

struct RelayOdds {
    int delay_ms = 0;     // one-way, added to every datagram
    int jitter_ms = 0;    // a further 0..jitter_ms, drawn per datagram
    double loss = 0;      // chance a datagram is dropped
    double dup = 0;       // chance a delivered datagram is sent twice
    double reorder = 0;   // chance a datagram is held back until the next one has passed it
};

struct RelayCounts {
    uint64_t datagrams_in = 0;
    uint64_t bytes_in = 0;
    uint64_t datagrams_out = 0;   // duplicates included
    uint64_t bytes_out = 0;
    uint64_t dropped = 0;
    uint64_t duplicated = 0;
    uint64_t reordered = 0;
};

struct RelayDatagram {
    int direction = 0;   // 0: client to host, 1: host to client
    uint64_t sequence = 0;   // its rank among the datagrams that came in that way
    int64_t due_us = 0;
    std::vector<uint8_t> bytes;
};

// splitmix64: small, fast, and the same numbers on every platform and library.
struct RelayRandom {
    uint64_t state = 0;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }   // [0, 1)
};

class RelaySchedule {
public:
    static constexpr int Directions = 2;
    static constexpr int64_t NoneDue = INT64_MAX;
    // How long a held datagram waits past its own time for the next one to overtake it.
    static constexpr int64_t ReorderHoldUs = 50'000;

    RelaySchedule(const RelayOdds& odds, uint64_t seed) : odds_(odds) {
        for (int d = 0; d < Directions; ++d) {
            RelayRandom mix{seed ^ (0xA5A5A5A5A5A5A5A5ull * uint64_t(d + 1))};
            ways_[d].random.state = mix.next();
        }
    }

    void push(int direction, std::span<const uint8_t> bytes, int64_t now_us) {
        Way& way = ways_[direction];
        RelayCounts& c = way.counts;
        ++c.datagrams_in;
        c.bytes_in += bytes.size();
        // Always four draws, so the stream stays in step whatever happens to this datagram.
        bool lost = way.random.unit() < odds_.loss;
        bool doubled = way.random.unit() < odds_.dup;
        bool held = way.random.unit() < odds_.reorder;
        int64_t jitter_us = int64_t(way.random.next() % uint64_t(int64_t(odds_.jitter_ms) * 1000 + 1));
        uint64_t sequence = way.next_sequence++;
        if (lost) {
            ++c.dropped;
            return;
        }
        int64_t due = now_us + int64_t(odds_.delay_ms) * 1000 + jitter_us;
        if (due < way.last_due) due = way.last_due;   // jitter alone never reorders
        way.last_due = due;
        bool overtakes = way.held_order != 0;
        if (overtakes) held = false;   // one held at a time
        int64_t own_due = held ? due + ReorderHoldUs : due;
        uint64_t order = ++order_;
        if (held) way.held_order = order;
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        if (doubled) {
            ++c.duplicated;
            queue_.insert({due, ++order_, {direction, sequence, due, copy}});
        }
        queue_.insert({own_due, order, {direction, sequence, own_due, std::move(copy)}});
        // The datagram held earlier goes right after this one.
        if (overtakes) {
            auto it = find_order(way.held_order);
            if (it != queue_.end()) {
                auto node = queue_.extract(it);
                node.value().due_us = due;
                node.value().order = ++order_;
                queue_.insert(std::move(node));
            }
            way.held_order = 0;
        }
    }

    int64_t next_due() const { return queue_.empty() ? NoneDue : queue_.begin()->due_us; }

    bool pop_due(int64_t now_us, RelayDatagram& out) {
        if (queue_.empty() || queue_.begin()->due_us > now_us) return false;
        auto node = queue_.extract(queue_.begin());
        Entry& e = node.value();
        Way& way = ways_[e.datagram.direction];
        if (way.held_order == e.order) way.held_order = 0;
        if (way.delivered_any && e.datagram.sequence < way.highest_delivered) ++way.counts.reordered;
        if (!way.delivered_any || e.datagram.sequence > way.highest_delivered) way.highest_delivered = e.datagram.sequence;
        way.delivered_any = true;
        ++way.counts.datagrams_out;
        way.counts.bytes_out += e.datagram.bytes.size();
        e.datagram.due_us = e.due_us;
        out = std::move(e.datagram);
        return true;
    }

    size_t pending() const { return queue_.size(); }
    const RelayCounts& counts(int direction) const { return ways_[direction].counts; }

private:
    struct Entry {
        int64_t due_us;
        uint64_t order;   // ties on due_us go in the order things were queued
        RelayDatagram datagram;
        bool operator<(const Entry& o) const { return due_us != o.due_us ? due_us < o.due_us : order < o.order; }
    };
    struct Way {
        RelayRandom random;
        RelayCounts counts;
        uint64_t next_sequence = 0;
        int64_t last_due = 0;
        uint64_t held_order = 0;   // the datagram waiting to be overtaken, 0 for none
        uint64_t highest_delivered = 0;
        bool delivered_any = false;
    };

    std::set<Entry>::iterator find_order(uint64_t order) {
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->order == order) return it;
        return queue_.end();
    }

    RelayOdds odds_;
    Way ways_[Directions];
    std::set<Entry> queue_;
    uint64_t order_ = 0;
};
