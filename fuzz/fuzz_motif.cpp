// fuzz_motif.cpp: the motif file ([Files], the title, select and versus sections with their
// background families, its actions) with the archives it names, then its three screens run
// as a player goes through them, over the shipped roster layout (Sparro, one stage).
#include <cstdint>

#include "harness.h"
#include "screen_run.h"
#include "screens/screens.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    prepare_screens();
    write_scratch_file("data/select.def", "[Characters]\nsparro\nsparro\n[ExtraStages]\nstages/harbour.def\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("data/system.def", data, size);
    load_motif(Motif, file_name(path));
    // The roster is sized by the motif's grid; a grid too large is refused before it is read.
    if (read_roster(Roster, file_name(scratch_dir() + "data/select.def"), roster_capacity(Motif.select)) ==
        RosterStatus::Loaded) {
        uint32_t seed = 2166136261u;
        for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
        run_screens(seed);
    }
    Roster = RosterRecord{};
    return 0;
}
