// netplay_record.h: what an online run keeps for whoever looks into it afterwards: the replay of
// its matches (both sides write the same file) and, when the two sides' fights part, a report
// of the tick they parted on with the replay of the match so far beside it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

struct RunOptions;

// Before game_init: every match of the run is recorded (see replay_start_online).
void online_record_start(const RunOptions& options);
// A fight tick whose two inputs are final, in tick order: P1's and P2's key words.
void online_record_tick(const std::array<uint32_t, 2>& inputs);
// After the tick that ended the match has run (the caller ran it on `inputs`).
void online_record_match_end(const std::array<uint32_t, 2>& inputs);

// The state-log line of every checksum tick of this side not compared yet with the other side's.
struct DesyncWitness {
    std::map<uint32_t, std::string> lines;  // by fight tick
    bool perturbed = false;                 // --net-test-desync has spoilt its checksum
};

// A confirmed checksum tick: its line is kept until the sums are compared. --net-test-desync
// makes `checksum` wrong on the first checksum tick at or after its tick (`shown_tick` is the
// tick as the logs number it).
void desync_keep(DesyncWitness& witness, uint32_t tick, int64_t shown_tick, const std::string& line,
                 uint64_t& checksum);
// The sums of `tick` agreed: its line is no longer needed.
void desync_forget(DesyncWitness& witness, uint32_t tick);
// The sums of `tick` differ: writes desync-N-SIDE.txt (the tick's state-log line and both sums)
// and desync-N-SIDE.vrp (the replay so far) into the working directory, N the tick as the logs
// number it and SIDE host or join; returns the message that ends the run, naming them.
std::string desync_report(const DesyncWitness& witness, uint32_t tick, int64_t shown_tick, bool hosting,
                          uint64_t here, uint64_t there);
