// fuzz_states.cpp: the state sections of a state file ([Statedef n] headers and
// [State n, ...] controllers with their triggers and parameters), loaded twice into
// one character as the common and own state files are merged.
#include <cstdint>
#include <string_view>

#include "character/character.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DefFile file = def_file_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
    CharacterData character;
    load_states(character, file);
    load_states(character, file);
    for (const Statedef* s = character.states.get(); s; s = s->next.get()) {
        if (find_statedef(character.states.get(), s->number) == nullptr) __builtin_trap();
    }
    return 0;
}
