// fuzz_animations.cpp: an animation file: [Begin Action n] sections, frame lines,
// loopstart and the Clsn box lists.
#include <cstdint>

#include "assets/assets.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

// Writes the bytes to a scratch .air path and loads them as a linked list of actions, then traps
// on any action whose recorded counts disagree with its vectors.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("chars/fz/fz.air", data, size);
    std::unique_ptr<Action> actions;
    load_animations(actions, file_name(path));
    for (const Action* a = actions.get(); a; a = a->next.get()) {
        if (a->frame_count != static_cast<int32_t>(a->frames.size())) __builtin_trap();
        // loop_start must index a real frame whenever there are frames; an action with no frames
        // may hold any loop_start.
        if (a->frame_count > 0 && (a->loop_start < 0 || a->loop_start >= a->frame_count)) __builtin_trap();
        for (const AnimFrame& f : a->frames) {
            if (f.clsn1_count != static_cast<int32_t>(f.clsn1.size()) ||
                f.clsn2_count != static_cast<int32_t>(f.clsn2.size()))
                __builtin_trap();
            if (f.clsn1.size() > MaxClsnBoxes || f.clsn2.size() > MaxClsnBoxes) __builtin_trap();
        }
        // Every loaded action must be found again by its own number.
        if (find_action(actions.get(), a->number) == nullptr) __builtin_trap();
    }
    return 0;
}
