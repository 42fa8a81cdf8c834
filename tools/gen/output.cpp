// output.cpp: writes what the generator makes: sprite archives of PCX images, sound archives
// of WAV sounds, and PNG previews for people checking the art.
#include "gen.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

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

bool write_png(const std::string& path, const IndexedImage& img)
{
    // Stored (uncompressed) deflate blocks: previews need no compression library.
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < img.w; ++x) {
            uint8_t i = img.pixels[size_t(y) * size_t(img.w) + size_t(x)];
            raw.push_back(img.palette[3 * i]);
            raw.push_back(img.palette[3 * i + 1]);
            raw.push_back(img.palette[3 * i + 2]);
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n & 255));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n & 255));
        z.push_back(uint8_t((~n >> 8) & 255));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    uint32_t adler = (b << 16) | a;
    for (int i = 3; i >= 0; --i)
        z.push_back(uint8_t(adler >> (8 * i)));
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    std::vector<uint8_t> ihdr(13, 0);
    for (int i = 0; i < 4; ++i) {
        ihdr[size_t(i)] = uint8_t(uint32_t(img.w) >> (24 - 8 * i));
        ihdr[size_t(4 + i)] = uint8_t(uint32_t(img.h) >> (24 - 8 * i));
    }
    ihdr[8] = 8;
    ihdr[9] = 2;
    png_chunk(out, "IHDR", ihdr);
    png_chunk(out, "IDAT", z);
    png_chunk(out, "IEND", {});
    return save(path, out);
}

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
