// fuzz_sprite_archive.cpp: a sprite archive (headers, the subfile chain, links, shared
// palettes) and the PCX decoding of the sprites it holds, as drawn: plain, mirrored,
// flipped and with colour 0 masked.
#include <cstdint>

#include "assets/assets.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpriteArchive archive;
    load_sprite_archive_bytes(archive, data, size);
    if (archive.count != static_cast<int32_t>(archive.sprites.size())) __builtin_trap();
    // Decoding is the costly part; a handful of sprites reach every decoder path.
    int decoded = 0;
    for (const Sprite& sprite : archive.sprites) {
        if (!sprite.pcx_data) continue;
        if (sprite.pcx_size <= 0) __builtin_trap();
        if (++decoded > 8) break;
        decode_sprite_pcx(sprite);
        decode_pcx_flipped(sprite.pcx_data.get(), static_cast<size_t>(sprite.pcx_size),
                           sprite.palette.table.get(), decoded % 2 == 1, decoded % 3 == 1, true);
        if (find_sprite(archive, sprite.group, sprite.number) == nullptr) __builtin_trap();
    }
    return 0;
}
