// fuzz_wav.cpp: one RIFF WAVE file into a sample.
#include <allegro.h>

#include <cstdint>

#include "assets/assets.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SamplePtr sample = convert_wav(data, size);
    // An accepted WAV must come back as a sample with a nonzero length and 8 or 16 bits; a refused
    // one gives no sample and passes.
    if (sample && (sample->len == 0 || (sample->bits != 8 && sample->bits != 16))) __builtin_trap();
    return 0;
}
