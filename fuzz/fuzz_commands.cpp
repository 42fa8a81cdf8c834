// fuzz_commands.cpp: a command file (its [command] sections and command texts), then
// every command it defines looked for in key histories: empty, every key held, and a
// pseudo-random one drawn from the file's bytes, facing either way, from several ring
// positions.
#include <cstdint>
#include <string_view>
#include <vector>

#include "harness.h"
#include "input/input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Command> commands;
    load_commands(commands, def_file_from_text(text));

    static KeyState empty[KeyHistorySize];
    static KeyState held[KeyHistorySize];
    static KeyState noisy[KeyHistorySize];
    for (KeyState& state : held)
        for (uint8_t& k : state.key) k = 1;
    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
    for (KeyState& state : noisy) {
        for (uint8_t& k : state.key) {
            seed = seed * 1103515245u + 12345u;
            k = (seed >> 16) % 3 == 0;
        }
    }

    for (const Command& command : commands) {
        for (const KeyState* history : {empty, held, noisy}) {
            for (int pos : {0, 1, 217, KeyHistorySize - 1}) {
                for (int facing : {1, -1}) {
                    int timeleft = 0;
                    command_in_history(command, history, pos, facing, timeleft);
                }
            }
        }
    }
    return 0;
}
