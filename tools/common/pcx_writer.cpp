// pcx_writer.cpp: run-length encoded PCX images, 8-bit indexed and 24-bit.
#include "byte_writer.h"
#include "toolkit.h"

namespace {

// The PCX header always occupies exactly this many bytes. put_header pads up to it, so the pixel
// data always starts at offset 128.
constexpr int PcxHeaderSize = 128;

// Rows are padded to an even byte count, as PCX readers expect.
int padded_line(int width) { return width + (width & 1); }

// Writes the fixed header fields. The 48-byte EGA area takes the first 16 RGB triples of the
// palette when one is given, and zeros otherwise. The byte before the plane count stays 0.
void put_header(Bytes& out, int width, int height, int planes, const uint8_t* ega_palette) {
    put_u8(out, 10);  // manufacturer
    put_u8(out, 5);   // version
    put_u8(out, 1);   // run-length encoding
    put_u8(out, 8);   // bits per pixel per plane
    put_u16(out, 0);
    put_u16(out, 0);
    // The header stores inclusive maximum coordinates with the origin at 0,0, so a 10-pixel-wide
    // image records 9.
    put_u16(out, static_cast<unsigned>(width - 1));
    put_u16(out, static_cast<unsigned>(height - 1));
    put_u16(out, 72);
    put_u16(out, 72);
    for (int i = 0; i < 48; ++i) put_u8(out, ega_palette ? ega_palette[i] : 0);
    put_u8(out, 0);
    put_u8(out, static_cast<unsigned>(planes));
    // This is the byte count of one plane of one row after padding. Width 5 gives 6, and put_rle
    // encodes all 6 bytes.
    put_u16(out, static_cast<unsigned>(padded_line(width)));
    put_u16(out, 1);  // colour palette
    pad_to(out, PcxHeaderSize);
}

// One plane of one row; runs never cross it.
void put_rle(Bytes& out, const uint8_t* line, int count) {
    int i = 0;
    while (i < count) {
        uint8_t value = line[i];
        int run = 1;
        while (i + run < count && run < 63 && line[i + run] == value) ++run;
        // The count lives in the low six bits of a byte whose top two bits are set, so runs stop
        // at 63. A lone byte of 192 or more must also be wrapped, or a reader would take it as a
        // count. For example, a lone 200 becomes C1 C8, five zeros become C5 00, and a lone 7
        // stays 07.
        if (run > 1 || (value & 0xC0) == 0xC0) put_u8(out, 0xC0 | static_cast<unsigned>(run));
        put_u8(out, value);
        i += run;
    }
}

}  // namespace

Bytes encode_pcx8(int width, int height, const uint8_t* indices, const uint8_t* palette) {
    Bytes out;
    put_header(out, width, height, 1, palette);
    // The padding byte of an odd-width row is zeroed once. It stays zero because each memcpy
    // overwrites only the first width bytes.
    Bytes line(static_cast<size_t>(padded_line(width)), 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(line.data(), indices + static_cast<size_t>(y) * width, static_cast<size_t>(width));
        put_rle(out, line.data(), static_cast<int>(line.size()));
    }
    // Marker 12 is followed by the 768-byte palette, which leaves it exactly 769 bytes from the
    // end, where pcx_palette looks for it.
    put_u8(out, 12);  // palette marker
    out.insert(out.end(), palette, palette + 768);
    return out;
}

Bytes encode_pcx24(int width, int height, const uint8_t* rgb) {
    Bytes out;
    put_header(out, width, height, 3, nullptr);
    Bytes line(static_cast<size_t>(padded_line(width)), 0);
    for (int y = 0; y < height; ++y) {
        // Each row is written as three separate planes (red, then green, then blue), each padded
        // and run-length encoded on its own.
        for (int plane = 0; plane < 3; ++plane) {
            const uint8_t* row = rgb + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = row[3 * x + plane];
            put_rle(out, line.data(), static_cast<int>(line.size()));
        }
    }
    // A 24-bit image carries no trailing palette; the header's EGA area is all zeros.
    return out;
}
