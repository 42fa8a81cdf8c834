// fuzz_constants.cpp: the [Data], [Size], [Velocity] and [Movement] sections of a state file.
#include <cstdint>
#include <string_view>

#include "character/character.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CharacterData character;
    load_constants(character, def_file_from_text(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
