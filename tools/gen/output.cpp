// output.cpp: writes what the generator makes: sprite archives of PCX images, sound archives
// of WAV sounds, and PNG previews for people checking the art.
#include "gen.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Bitwise CRC-32 with the reflected polynomial, as PNG chunks need. The inversions at entry and
// exit let a previous result be passed in to continue it.
uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A chunk is the data length as four big-endian bytes, the type, the data, then a CRC over type
// and data only, hence start is taken after the length.
void png_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    uint32_t n = uint32_t(data.size());
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(n >> (8 * i)));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t c = crc32(out.data() + start, out.size() - start);
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(c >> (8 * i)));
}

}  // namespace

static bool save(const std::string& path, const Bytes& bytes)
{
    if (write_file(path, bytes))
        return true;
    std::fprintf(stderr, "gen: cannot write %s\n", path.c_str());
    return false;
}

bool write_sprite_archive(const std::string& path, const std::vector<SpriteEntry>& sprites)
{
    std::vector<SffEntry> entries;
    for (const SpriteEntry& s : sprites) {
        SffEntry e;
        e.group = s.group;
        e.number = s.number;
        e.axis_x = s.axis_x;
        e.axis_y = s.axis_y;
        e.pcx = encode_pcx8(s.image.w, s.image.h, s.image.pixels.data(), s.image.palette);
        entries.push_back(std::move(e));
    }
    return save(path, encode_sff(entries));
}

bool write_sound_archive(const std::string& path, const std::vector<SoundEntry>& sounds)
{
    std::vector<SndEntry> entries;
    for (const SoundEntry& s : sounds) {
        std::vector<int16_t> samples;
        for (float v : s.wave)
            samples.push_back(int16_t(std::clamp(int(std::lround(v * 32767.0f)), -32768, 32767)));
        entries.push_back({s.group, s.number, encode_wav16(1, SampleRate, samples)});
    }
    return save(path, encode_snd(entries));
}

namespace {

// Deflate with the fixed Huffman codes and a simple LZ77 (one hash chain link per position):
// previews and screenshots are mostly flat colour, which this packs well enough without a
// compression library.
struct BitWriter {
    // Pending bits wait in acc, with n counting them. Whole bytes leave at once, so n stays below
    // 8 between calls and a 13-bit field fits.
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int n = 0;
    void put(uint32_t bits, int count)  // least significant bit first
    {
        acc |= bits << n;
        n += count;
        while (n >= 8) {
            out.push_back(uint8_t(acc & 255));
            acc >>= 8;
            n -= 8;
        }
    }
    // Reverses the bits first: code 0b0011 of length 4 goes in as 0b1100, so the stream carries
    // the code most significant bit first.
    void put_code(uint32_t code, int len)  // Huffman codes go most significant bit first
    {
        uint32_t r = 0;
        for (int i = 0; i < len; ++i)
            r |= ((code >> i) & 1u) << (len - 1 - i);
        put(r, len);
    }
    void flush()
    {
        if (n > 0)
            out.push_back(uint8_t(acc & 255));
        acc = 0;
        n = 0;
    }
};

// The fixed literal/length code: 0-143 get 8 bits from 0x30, 144-255 9 bits from 0x190, 256-279 7
// bits from 0, the rest 8 bits from 0xc0. So byte 65 is 0x71.
void put_literal(BitWriter& w, int v)
{
    if (v < 144)
        w.put_code(uint32_t(0x30 + v), 8);
    else if (v < 256)
        w.put_code(uint32_t(0x190 + v - 144), 9);
    else if (v < 280)
        w.put_code(uint32_t(v - 256), 7);
    else
        w.put_code(uint32_t(0xc0 + v - 280), 8);
}

constexpr int LengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                              257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Scans down for the largest base not above the value. Length 20 has base 19 at slot 12: symbol
// 269, extra 1 in 2 bits. Distance 1000 has base 769: 5-bit code 19, extra 231 in 8 bits.
void put_match(BitWriter& w, int length, int distance)
{
    int l = 28;
    while (LengthBase[l] > length)
        --l;
    put_literal(w, 257 + l);
    w.put(uint32_t(length - LengthBase[l]), LengthExtra[l]);
    int d = 29;
    while (DistBase[d] > distance)
        --d;
    w.put_code(uint32_t(d), 5);
    w.put(uint32_t(distance - DistBase[d]), DistExtra[d]);
}

// Emits one final fixed-code block after the two zlib header bytes, ends it with symbol 256 and
// appends the Adler-32 of the raw data, big-endian.
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& raw)
{
    BitWriter w;
    w.out = {0x78, 0x01};
    w.put(1, 1);  // the last block
    w.put(1, 2);  // fixed codes
    constexpr int Window = 32768, MaxLen = 258;
    std::vector<int> head(1 << 15, -1);
    // Three bytes hash to 15 bits and head keeps only the latest position per hash. A collision
    // only yields a short or zero match, since the bytes are compared.
    auto hash = [&](size_t i) { return ((raw[i] << 10) ^ (raw[i + 1] << 5) ^ raw[i + 2]) & 0x7fff; };
    size_t i = 0;
    while (i < raw.size()) {
        int best = 0, dist = 0;
        if (i + 3 <= raw.size()) {
            int h = hash(i);
            int cand = head[size_t(h)];
            head[size_t(h)] = int(i);
            if (cand >= 0 && int(i) - cand <= Window) {
                int len = 0;
                // The match may run past i into the bytes it copies, which deflate allows: a run
                // of one byte matches at distance 1, up to 258 long.
                while (len < MaxLen && i + size_t(len) < raw.size() && raw[size_t(cand) + size_t(len)] == raw[i + size_t(len)])
                    ++len;
                if (len >= 3) {
                    best = len;
                    dist = int(i) - cand;
                }
            }
        }
        if (best) {
            put_match(w, best, dist);
            // Positions inside the match are hashed too, so later matches can point into it.
            // Positions with fewer than three bytes left are skipped, because the hash reads
            // three.
            for (size_t k = 1; k < size_t(best) && i + k + 3 <= raw.size(); ++k)
                head[size_t(hash(i + k))] = int(i + k);
            i += size_t(best);
        } else {
            put_literal(w, raw[i]);
            ++i;
        }
    }
    put_literal(w, 256);
    w.flush();
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    uint32_t adler = (b << 16) | a;
    for (int k = 3; k >= 0; --k)
        w.out.push_back(uint8_t(adler >> (8 * k)));
    return w.out;
}

}  // namespace

// Each row gets filter byte 0 (none) before its w*3 bytes, so rgb must hold h full rows. IHDR sets
// bit depth 8 and colour type 2, plain RGB.
bool write_png_rgb(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + long(y) * w * 3, rgb.begin() + long(y + 1) * w * 3);
    }
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    std::vector<uint8_t> ihdr(13, 0);
    for (int i = 0; i < 4; ++i) {
        ihdr[size_t(i)] = uint8_t(uint32_t(w) >> (24 - 8 * i));
        ihdr[size_t(4 + i)] = uint8_t(uint32_t(h) >> (24 - 8 * i));
    }
    ihdr[8] = 8;
    ihdr[9] = 2;
    png_chunk(out, "IHDR", ihdr);
    png_chunk(out, "IDAT", zlib_compress(raw));
    png_chunk(out, "IEND", {});
    return save(path, out);
}

// Looks each index up in the image's palette, so transparent index 0 shows in entry 0's colour.
bool write_png(const std::string& path, const IndexedImage& img)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(img.w) * size_t(img.h) * 3);
    for (uint8_t i : img.pixels)
        rgb.insert(rgb.end(), img.palette + 3 * i, img.palette + 3 * i + 3);
    return write_png_rgb(path, img.w, img.h, rgb);
}

// Quantises this canvas alone, so the sprite gets its own palette rather than a shared one from
// build_palette.
void add_sprite(std::vector<SpriteEntry>& list, int group, int number, int axis_x, int axis_y, const Canvas& c,
                float dither)
{
    SpriteEntry e;
    e.group = group;
    e.number = number;
    e.axis_x = axis_x;
    e.axis_y = axis_y;
    e.image = quantise(c, dither);
    list.push_back(std::move(e));
}
