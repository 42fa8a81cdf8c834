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
    // Only a file of exactly the table's size is a palette.
    FileBytes raw;
    if (read_file(file.fullname, PaletteBytes, raw) != ReadResult::Ok || raw.size() != PaletteBytes) return;
    file_read_seen(file.fullname, raw.data(), PaletteBytes);

    // The file lists colour 255 first.
    uint8_t table[PaletteBytes];
    for (int k = 0; k < 256; ++k) std::memcpy(table + 3 * k, raw.data() + 3 * (255 - k), 3);
    table[0] = 255;
    table[1] = 0;
    table[2] = 255;
    palette_set(pal, table);
}
