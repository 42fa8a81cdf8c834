// fuzz_roster.cpp: the roster file ([Characters] with their options, [ExtraStages],
// [Options]) with every character DEF, portrait and stage it names, then the select and
// versus screens run on it under the shipped motif layout.
#include <cstdint>
#include <string>

#include "harness.h"
#include "screen_run.h"
#include "screens/screens.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    prepare_screens();
    copy_source_file("game/data/system.def", "data/system.def");
    load_motif(Motif, file_name(scratch_dir() + "data/system.def"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("data/select.def", data, size);
    if (read_roster(Roster, file_name(path), roster_capacity(Motif.select)) == RosterStatus::Loaded) {
        uint32_t seed = 2166136261u;
        for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
        run_screens(seed);
    }
    Roster = RosterRecord{};
    return 0;
}
