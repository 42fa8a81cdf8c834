// fuzz_replay.cpp: a replay file, read as --replay reads it: decoded (what is accepted must
// encode back to the same bytes), checked against the files it names, its ticks played
// through, and its learning data read as a replayed match start reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay.h"
#include "deffile/deffile.h"
#include "harness.h"
#include "input/input.h"

namespace {

// Ticks walked per match: a file may claim two billion of them in one run.
constexpr uint32_t WalkedTicks = 5000;
// The sample fighter's command count, as a match would cut the learning data to.
constexpr int CommandLimit = 40;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    write_scratch_file("data/fight.def", "[Round]\nmatch.wins = 2\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay replay;
    std::string reason;
    const bool decoded = replay_decode(data, size, replay, reason);
    if (decoded != reason.empty()) __builtin_trap();

    // The file reader gives the same answer as the bytes in memory.
    const std::string path = write_scratch_file("input.vrp", data, size);
    Replay from_file;
    std::string file_reason;
    FileName file;
    set_file_name(file, path, WholePath);
    if (replay_read_file(from_file, file, file_reason) != decoded || file_reason != reason) __builtin_trap();
    if (!decoded) {
        if (!replay.matches.empty()) __builtin_trap();
        return 0;
    }

    if (replay_encode(replay) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
    replay_first_difference(replay, replay.config_hash);
    for (const ReplayMatch& match : replay.matches) {
        uint64_t runs_total = 0;
        for (const ReplayRun& run : match.runs) {
            if (run.count == 0) __builtin_trap();
            runs_total += run.count;
        }
        if (runs_total != match.tick_count) __builtin_trap();
        ReplayCursor cursor;
        ReplayTick tick;
        uint32_t walked = 0;
        while (walked < WalkedTicks && replay_next_tick(match, cursor, tick)) {
            for (const KeyState& side : tick.side)
                for (uint8_t k : side.key)
                    if (k > 1) __builtin_trap();
            ++walked;
        }
        if (walked < WalkedTicks && walked != match.tick_count) __builtin_trap();
        for (const ReplayLearning& load : match.learning) {
            AiTree tree;
            ai_read_bytes(load.data, tree, CommandLimit);
        }
    }
    return 0;
}
