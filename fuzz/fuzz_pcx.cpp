// fuzz_pcx.cpp: one PCX image through every decoder: from memory with its own palette
// or an external one, mirrored and flipped with colour 0 masked, and from a file stream.
#include <allegro.h>

#include <cstdint>

#include "assets/assets.h"
#include "harness.h"

namespace {
uint8_t external[PaletteBytes];
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    for (int i = 0; i < PaletteBytes; ++i) external[i] = static_cast<uint8_t>(i * 3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode_pcx(data, size, nullptr);
    decode_pcx(data, size, external);
    decode_pcx_flipped(data, size, nullptr, true, true, true);

    const std::string path = write_scratch_file("image.pcx", data, size);
    for (const uint8_t* palette : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(external)}) {
        PACKFILE* stream = pack_fopen(path.c_str(), F_READ);
        if (!stream) __builtin_trap();
        uint8_t own_palette[PaletteBytes];
        load_pcx_stream(stream, palette, own_palette);
        pack_fclose(stream);
    }
    return 0;
}
