// fuzz_character_def.cpp: a character's DEF file, then everything it names loaded as a
// picked character is (commands, states, constants, sprites, animations, sounds, palettes).
// The files it may name sit beside it: Sparro's, and the common states in data/.
#include <cstdint>

#include "character/character.h"
#include "harness.h"
#include "sample_content.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    write_sample_character("chars/fz/");
    write_scratch_file("data/common.cns", read_source_file("tests/fixtures/fight/sparro/common.cns"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("chars/fz/fz.def", data, size);
    CharacterEntry entry;
    load_character_def(entry.def, file_name(path));
    if (entry.def.st_count != static_cast<int>(entry.def.st.size())) __builtin_trap();
    load_character_data(entry);
    return 0;
}
