// fuzz_sound_archive.cpp: a sound archive (header, the subfile chain) with the WAV
// conversion of every sound it holds.
#include <cstdint>

#include "assets/assets.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SoundArchive archive;
    load_sound_archive_bytes(archive, data, size);
    if (archive.count != static_cast<int32_t>(archive.sounds.size())) __builtin_trap();
    for (const SoundEntry& entry : archive.sounds) {
        if (find_sound(archive, entry.group, entry.number) == nullptr) __builtin_trap();
    }
    return 0;
}
