// palette_writer.cpp: 768-byte palette files and palettes taken from PCX images.
#include <cstring>

#include "toolkit.h"

Bytes encode_act_palette(const uint8_t* palette) {
    // The engine reads the file's first triple as colour 255.
    Bytes out(768);
    for (int k = 0; k < 256; ++k) std::memcpy(out.data() + 3 * (255 - k), palette + 3 * k, 3);
    return out;
}

bool pcx_palette(const Bytes& pcx, uint8_t* palette_out) {
    if (pcx.size() < 128 + 769 || pcx[3] != 8 || pcx[65] != 1) return false;
    const uint8_t* tail = pcx.data() + pcx.size() - 769;
    if (tail[0] != 12) return false;
    std::memcpy(palette_out, tail + 1, 768);
    return true;
}
