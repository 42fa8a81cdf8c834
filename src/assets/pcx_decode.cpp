// pcx_decode.cpp: run-length PCX images (8-bit indexed or 24-bit) into bitmaps,
// from memory or from a packfile stream.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "assets/assets_internal.h"

namespace {

constexpr int PcxHeaderSize = 128;
constexpr int PaletteMarker = 12;
// Larger images are refused: no screen of this engine needs them, and a bogus
// header must not make the decoder allocate gigabytes.
constexpr int MaxPcxSide = 4096;

struct PcxHeader {
    int bits = 0;
    int width = 0;
    int height = 0;
    int planes = 0;
    int bytes_per_line = 0;
    uint8_t ega_palette[48] = {};
};

// Width and height from the bounds; false for a picture that cannot be made.
bool header_usable(const PcxHeader& h) {
    if (h.bits != 8) return false;
    if (h.planes != 1 && h.planes != 3) return false;
    return h.width > 0 && h.height > 0 && h.width <= MaxPcxSide && h.height <= MaxPcxSide;
}

void set_bounds(PcxHeader& h, int xmin, int ymin, int xmax, int ymax) {
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
}

// Bytes of pixel data and what follows it, from memory.
struct MemorySource {
    const uint8_t* p;
    size_t left;
    int next() {
        if (left == 0) return -1;
        --left;
        return *p++;
    }
};

// The same from a packfile stream.
struct StreamSource {
    PACKFILE* f;
    int next() { return pack_getc(f); }  // EOF (-1) at the end
};

// The data ended at column x of the row decoded in turn `row`: the rest of the
// picture stays index 0.
void clear_unwritten(uint8_t* indices, const PcxHeader& h, bool mirror_x, bool flip_y, int row, int x) {
    const int width = h.width;
    int y = flip_y ? h.height - 1 - row : row;
    if (x < width) std::memset(indices + static_cast<size_t>(y) * width + (mirror_x ? 0 : x), 0, width - x);
    for (int r = row + 1; r < h.height; ++r) {
        int ry = flip_y ? h.height - 1 - r : r;
        std::memset(indices + static_cast<size_t>(ry) * width, 0, static_cast<size_t>(width));
    }
}

// Decodes the rows into dest: 8-bit images into a width x height index buffer,
// 24-bit images straight into a 24-bit bitmap. A run that crosses the end of a
// row is cut there; running out of data ends the picture (the rest stays 0).
template <typename Source>
bool decode_rows(Source& src, const PcxHeader& h, bool mirror_x, bool flip_y, uint8_t* indices, BITMAP* rgb) {
    const int row_bytes = h.bytes_per_line * h.planes;
    const int bpl = h.bytes_per_line;
    const int width = h.width;
    int byte_pos[3] = {_rgb_r_shift_24 / 8, _rgb_g_shift_24 / 8, _rgb_b_shift_24 / 8};
    for (int row = 0; row < h.height; ++row) {
        int y = flip_y ? h.height - 1 - row : row;
        uint8_t* line8 = indices ? indices + static_cast<size_t>(y) * width : nullptr;
        uint8_t* line24 = rgb ? rgb->line[y] : nullptr;
        int x = 0;
        while (x < row_bytes) {
            int c = src.next();
            int run = 1;
            if (c >= 0 && (c & 0xC0) == 0xC0) {
                run = c & 0x3F;
                c = src.next();
            }
            if (c < 0) {
                if (line8) clear_unwritten(indices, h, mirror_x, flip_y, row, x);
                return false;
            }
            if (run > row_bytes - x) run = row_bytes - x;
            if (line8) {
                // The copies that land inside the picture form one span, mirrored or not.
                int visible = std::min(x + run, width) - x;
                if (visible == 1) {
                    line8[mirror_x ? width - 1 - x : x] = static_cast<uint8_t>(c);
                } else if (visible > 1) {
                    std::memset(line8 + (mirror_x ? width - x - visible : x), c, static_cast<size_t>(visible));
                }
                x += run;
            } else {
                for (int end = x + run; x < end; ++x) {
                    int plane = x / bpl;
                    int column = x - plane * bpl;
                    if (column < width) line24[column * 3 + byte_pos[plane]] = static_cast<uint8_t>(c);
                }
            }
        }
    }
    return true;
}

// Colour table of the working palette (6 bits a component) in a bitmap depth,
// as the library's conversion of loaded 8-bit images computes it.
// Fighters are drawn with the same palette frame after frame, so the last
// table is kept and reused while the palette and the pixel format stay the
// same (a new graphics mode may change where red, green and blue sit).
const int* colour_table(const PALETTE pal, int depth) {
    struct Cache {
        RGB pal[256];
        int depth = 0;
        int format[3] = {};
        int table[256];
    };
    thread_local Cache cache;
    int format[3] = {makecol_depth(depth, 255, 0, 0), makecol_depth(depth, 0, 255, 0), makecol_depth(depth, 0, 0, 255)};
    if (cache.depth == depth && std::memcmp(cache.format, format, sizeof format) == 0 &&
        std::memcmp(cache.pal, pal, sizeof cache.pal) == 0) {
        return cache.table;
    }
    for (int i = 0; i < 256; ++i) {
        cache.table[i] = makecol_depth(depth, _rgb_scale_6[pal[i].r], _rgb_scale_6[pal[i].g], _rgb_scale_6[pal[i].b]);
    }
    std::memcpy(cache.pal, pal, sizeof cache.pal);
    std::memcpy(cache.format, format, sizeof format);
    cache.depth = depth;
    return cache.table;
}

// Makes the target bitmap from the decoded indices. For high and true colour
// targets this writes through a 256-entry colour table, the one the library's
// conversion of loaded images uses, instead of creating an 8-bit bitmap and
// converting it: the same pixels with one bitmap less per draw.
BitmapPtr indices_to_bitmap(const uint8_t* indices, int width, int height, const PALETTE pal, int depth) {
    BitmapPtr bmp(create_bitmap_ex(depth, width, height));
    if (!bmp) return nullptr;
    if (depth == 8) {
        for (int y = 0; y < height; ++y) std::memcpy(bmp->line[y], indices + static_cast<size_t>(y) * width, width);
        return bmp;
    }
    const int* table = colour_table(pal, depth);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = indices + static_cast<size_t>(y) * width;
        switch (depth) {
            case 15:
            case 16: {
                auto* dst = reinterpret_cast<uint16_t*>(bmp->line[y]);
                for (int x = 0; x < width; ++x) dst[x] = static_cast<uint16_t>(table[src[x]]);
                break;
            }
            case 24: {
                uint8_t* dst = bmp->line[y];
                for (int x = 0; x < width; ++x, dst += 3) {
                    int c = table[src[x]];
                    dst[0] = static_cast<uint8_t>(c);
                    dst[1] = static_cast<uint8_t>(c >> 8);
                    dst[2] = static_cast<uint8_t>(c >> 16);
                }
                break;
            }
            default: {
                auto* dst = reinterpret_cast<uint32_t*>(bmp->line[y]);
                for (int x = 0; x < width; ++x) dst[x] = static_cast<uint32_t>(table[src[x]]);
                break;
            }
        }
    }
    return bmp;
}

void palette_from_bytes(PALETTE pal, const uint8_t* bytes, int entries) {
    for (int i = 0; i < entries; ++i) {
        pal[i].r = bytes[3 * i] >> 2;
        pal[i].g = bytes[3 * i + 1] >> 2;
        pal[i].b = bytes[3 * i + 2] >> 2;
    }
}

// The working palette before the 256-colour table: the header's 16 colours,
// the rest black.
void start_palette(PALETTE pal, const PcxHeader& h) {
    std::memset(pal, 0, sizeof(PALETTE));
    palette_from_bytes(pal, h.ega_palette, 16);
}

// Scratch index buffer, kept between decodes: decoding runs at every draw.
// Every pixel is written by the decode (or cleared when the data ends early),
// except the columns beyond a row's bytes when the header gives short rows.
uint8_t* index_buffer(const PcxHeader& h) {
    thread_local std::vector<uint8_t> buffer;
    size_t bytes = static_cast<size_t>(h.width) * h.height;
    if (buffer.size() < bytes) buffer.resize(bytes);
    if (h.bytes_per_line < h.width) std::memset(buffer.data(), 0, bytes);
    return buffer.data();
}

// 24-bit pictures: decoded into a 24-bit bitmap, converted by the library.
template <typename Source>
BitmapPtr decode_truecolour(Source& src, const PcxHeader& h, bool flip_y) {
    BITMAP* raw = create_bitmap_ex(24, h.width, h.height);
    if (!raw) return nullptr;
    clear_to_color(raw, 0);
    decode_rows(src, h, false, flip_y, nullptr, raw);
    int depth = _color_load_depth(24, FALSE);
    if (depth == 24) return BitmapPtr(raw);
    return BitmapPtr(_fixup_loaded_bitmap(raw, nullptr, depth));  // frees raw
}

void mask_entry0(PALETTE pal) {
    pal[0].r = 63;
    pal[0].g = 0;
    pal[0].b = 63;
}

// Runs of one colour fill eight bytes at a store: flat areas of backgrounds are long runs.
template <typename Pixel>
inline void fill_pixels(Pixel* out, int count, Pixel colour) {
    constexpr int PerWord = int(sizeof(uint64_t) / sizeof(Pixel));
    int i = 0;
    if (count >= 2 * PerWord) {
        uint64_t word = 0;
        for (int k = 0; k < PerWord; ++k) word |= uint64_t(colour) << (k * 8 * sizeof(Pixel));
        for (; i + PerWord <= count; i += PerWord) std::memcpy(out + i, &word, sizeof word);
    }
    for (; i < count; ++i) out[i] = colour;
}

// 8-bit pictures in 15-, 16- or 32-bit colour are decoded straight into the new bitmap's
// pixels through the colour table: no index buffer and no second pass over the picture.
// False when the data runs out before the last row; `stop` is where the pixel data ended.
template <typename Pixel>
bool decode_direct(const uint8_t* p, const uint8_t* end, const PcxHeader& h, bool mirror_x, bool flip_y,
                   const int* table, BITMAP* bmp, const uint8_t*& stop) {
    const int row_bytes = h.bytes_per_line;
    const int width = h.width;
    for (int row = 0; row < h.height; ++row) {
        Pixel* line = reinterpret_cast<Pixel*>(bmp->line[flip_y ? h.height - 1 - row : row]);
        int x = 0;
        while (x < row_bytes) {
            if (p == end) return false;
            int c = *p++;
            if ((c & 0xC0) != 0xC0) {
                // Most bytes of drawn art are single pixels.
                if (x < width) line[mirror_x ? width - 1 - x : x] = static_cast<Pixel>(table[c]);
                ++x;
                continue;
            }
            int run = c & 0x3F;
            if (p == end) return false;
            c = *p++;
            if (run > row_bytes - x) run = row_bytes - x;
            const int visible = std::min(x + run, width) - x;
            if (visible > 0) {
                fill_pixels(line + (mirror_x ? width - x - visible : x), visible, static_cast<Pixel>(table[c]));
            }
            x += run;
        }
    }
    stop = p;
    return true;
}

// The direct decode needs the palette before the pixels, but which palette applies depends on
// where the pixel data ends. It guesses the usual case (the pixels, the marker, then the 256
// colours at the file's end, or any byte at all after the pixels with an external palette),
// checks the guess once the pixels are decoded, and gives up (nullptr) when it was wrong: cut
// data, bytes after the palette, rows shorter than the picture. The caller then decodes
// through the index buffer.
BitmapPtr decode_guessing_palette(const uint8_t* data, size_t size, const PcxHeader& h, const uint8_t* external_palette,
                                  bool mirror_x, bool flip_y, bool mask_index0, int depth) {
    if (depth != 15 && depth != 16 && depth != 32) return nullptr;
    if (h.bytes_per_line < h.width) return nullptr;
    const uint8_t* pixels = data + PcxHeaderSize;
    const uint8_t* end = data + size;
    const uint8_t* own_palette = size >= size_t(PcxHeaderSize + 1 + PaletteBytes) ? end - PaletteBytes : nullptr;
    if (!external_palette && !own_palette) return nullptr;
    PALETTE pal;
    start_palette(pal, h);
    palette_from_bytes(pal, external_palette ? external_palette : own_palette, 256);
    if (mask_index0) mask_entry0(pal);
    const int* table = colour_table(pal, depth);
    BitmapPtr bmp(create_bitmap_ex(depth, h.width, h.height));
    if (!bmp) return nullptr;
    const uint8_t* stop = nullptr;
    const bool whole = depth == 32 ? decode_direct<uint32_t>(pixels, end, h, mirror_x, flip_y, table, bmp.get(), stop)
                                   : decode_direct<uint16_t>(pixels, end, h, mirror_x, flip_y, table, bmp.get(), stop);
    if (!whole) return nullptr;
    const bool guessed_right = external_palette ? stop < end : stop == own_palette - 1;
    return guessed_right ? std::move(bmp) : nullptr;
}

}  // namespace

BitmapPtr decode_pcx_flipped(const uint8_t* data, size_t size, const uint8_t* external_palette,
                             bool mirror_x, bool flip_y, bool mask_index0) {
    if (!data || size < PcxHeaderSize) return nullptr;
    PcxHeader h;
    h.bits = data[3];
    set_bounds(h, get_u16le(data + 4), get_u16le(data + 6), get_u16le(data + 8), get_u16le(data + 10));
    std::memcpy(h.ega_palette, data + 16, 48);
    h.planes = data[65];
    h.bytes_per_line = get_u16le(data + 66);
    if (!header_usable(h)) return nullptr;

    MemorySource src{data + PcxHeaderSize, size - PcxHeaderSize};
    if (h.planes == 3) return decode_truecolour(src, h, flip_y);
    const int depth = _color_load_depth(8, FALSE);
    if (BitmapPtr direct =
            decode_guessing_palette(data, size, h, external_palette, mirror_x, flip_y, mask_index0, depth))
        return direct;

    uint8_t* indices = index_buffer(h);
    decode_rows(src, h, mirror_x, flip_y, indices, nullptr);

    PALETTE pal;
    start_palette(pal, h);
    if (src.left >= 1) {
        src.next();  // the palette marker, not checked
        if (external_palette) {
            palette_from_bytes(pal, external_palette, 256);
        } else {
            // A table cut short by the end of the data gives the colours it holds.
            palette_from_bytes(pal, src.p, static_cast<int>(std::min<size_t>(src.left, PaletteBytes) / 3));
        }
    }
    if (mask_index0) mask_entry0(pal);
    return indices_to_bitmap(indices, h.width, h.height, pal, depth);
}

int32_t decoded_colour(const uint8_t* rgb8) {
    return makecol_depth(_color_load_depth(8, FALSE), _rgb_scale_6[rgb8[0] >> 2], _rgb_scale_6[rgb8[1] >> 2],
                         _rgb_scale_6[rgb8[2] >> 2]);
}

BitmapPtr decode_pcx(const uint8_t* data, size_t size, const uint8_t* external_palette) {
    return decode_pcx_flipped(data, size, external_palette, false, false, false);
}

BitmapPtr decode_sprite_pcx(const Sprite& sprite) {
    if (!sprite.pcx_data || sprite.pcx_size <= 0) return nullptr;
    return decode_pcx(sprite.pcx_data.get(), static_cast<size_t>(sprite.pcx_size), sprite.palette.table.get());
}

BitmapPtr load_pcx_stream(PACKFILE* stream, const uint8_t* external_palette, uint8_t* palette_out) {
    if (!stream) return nullptr;
    PcxHeader h;
    for (int i = 0; i < 3; ++i) pack_getc(stream);
    h.bits = pack_getc(stream);
    int xmin = pack_igetw(stream);
    int ymin = pack_igetw(stream);
    int xmax = pack_igetw(stream);
    int ymax = pack_igetw(stream);
    set_bounds(h, xmin, ymin, xmax, ymax);
    pack_igetl(stream);
    if (pack_fread(h.ega_palette, 48, stream) != 48) return nullptr;
    pack_getc(stream);
    h.planes = pack_getc(stream);
    h.bytes_per_line = pack_igetw(stream);
    for (int i = 0; i < 60; ++i) pack_getc(stream);
    if (pack_feof(stream) || pack_ferror(stream) || !header_usable(h)) return nullptr;

    StreamSource src{stream};
    if (h.planes == 3) return decode_truecolour(src, h, false);

    uint8_t* indices = index_buffer(h);
    decode_rows(src, h, false, false, indices, nullptr);

    PALETTE pal;
    start_palette(pal, h);
    int c;
    do {
        c = pack_getc(stream);
    } while (c != EOF && c != PaletteMarker);
    if (c == PaletteMarker) {
        if (external_palette) {
            palette_from_bytes(pal, external_palette, 256);
        } else {
            uint8_t bytes[PaletteBytes] = {};
            long got = pack_fread(bytes, PaletteBytes, stream);
            if (got < 0) got = 0;
            if (palette_out) std::memcpy(palette_out, bytes, PaletteBytes);
            palette_from_bytes(pal, bytes, static_cast<int>(got / 3));
        }
    }
    return indices_to_bitmap(indices, h.width, h.height, pal, _color_load_depth(8, FALSE));
}
