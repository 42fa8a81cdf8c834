// palette.cpp: palette tables and the 768-byte palette files.
#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "deffile/deffile.h"

void palette_set(Palette& pal, const uint8_t* source) {
    if (!source) {
        pal.table.reset();
        return;
    }
    if (source == pal.table.get()) return;  // self-assignment of a copy
    // A table already there is written over: saving a fight copies palettes often.
    if (!pal.table) pal.table = std::make_unique<uint8_t[]>(PaletteBytes);
    std::memmove(pal.table.get(), source, PaletteBytes);
}

bool Palette::operator==(const Palette& other) const {
    if (!table || !other.table) return !table && !other.table;
    return std::memcmp(table.get(), other.table.get(), PaletteBytes) == 0;
}

void load_act_palette(Palette& pal, const FileName& file) {
    if (pal.table) {
        report_error("palette already loaded");
        return;
    }
    if (file.fullname.empty() || file_size_ex(file.fullname.c_str()) != PaletteBytes) return;

    uint8_t raw[PaletteBytes];
    std::FILE* f = std::fopen(file.fullname.c_str(), "rb");
    if (!f) return;
    size_t got = std::fread(raw, 1, PaletteBytes, f);
    std::fclose(f);
    if (got != PaletteBytes) return;
    file_read_seen(file.fullname, raw, PaletteBytes);

    // The file lists colour 255 first.
    uint8_t table[PaletteBytes];
    for (int k = 0; k < 256; ++k) std::memcpy(table + 3 * k, raw + 3 * (255 - k), 3);
    table[0] = 255;
    table[1] = 0;
    table[2] = 255;
    palette_set(pal, table);
}
