// sample_content.cpp: the files beside the fuzzed ones.
#include "sample_content.h"

#include "harness.h"

namespace {

// This fills 256 RGB triples (768 bytes); the third channel wraps through the uint8_t cast, e.g. k
// = 40 gives 280, which is stored as 24.
void fill_palette(uint8_t* palette) {
    for (int k = 0; k < 256; ++k) {
        palette[3 * k] = static_cast<uint8_t>(k);
        palette[3 * k + 1] = static_cast<uint8_t>(255 - k);
        palette[3 * k + 2] = static_cast<uint8_t>(k * 7);
    }
}

}  // namespace

Bytes sample_sprite_archive(int groups, int numbers) {
    uint8_t palette[768];
    fill_palette(palette);
    std::vector<SffEntry> entries;
    for (int g = 0; g < groups; ++g) {
        for (int n = 0; n < numbers; ++n) {
            SffEntry entry;
            entry.group = g;
            entry.number = n;
            entry.axis_x = 4 + n;
            entry.axis_y = 8;
            const int index = static_cast<int>(entries.size());
            // Entry 10, 20 and so on links to the entry three places back, e.g. 10 links to 7,
            // which is never itself a link because it is not a multiple of ten.
            if (index > 0 && index % 10 == 0) {
                entry.link = index - 3;
            } else {
                // The width runs from 4 to 16 and the height from 3 to 9, e.g. g = 2, n = 5 gives
                // w = 4 + 11 = 15 and h = 8.
                const int w = 4 + (g * 3 + n) % 13, h = 3 + n % 7;
                std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
                for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 5 + g) % 256);
                entry.pcx = encode_pcx8(w, h, pixels.data(), palette);
                // Only entry 0 carries its own palette in its PCX; every later image is marked as
                // sharing it.
                entry.same_palette = index > 0;
            }
            entries.push_back(std::move(entry));
        }
    }
    // The 24-bit image has 6 by 5 pixels of three bytes each; its values i * 9 wrap past 255.
    std::vector<uint8_t> rgb(6 * 5 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 9);
    SffEntry truecolour;
    truecolour.group = 9000;
    truecolour.pcx = encode_pcx24(6, 5, rgb.data());
    entries.push_back(std::move(truecolour));
    return encode_sff(entries);
}

Bytes sample_sound_archive() {
    std::vector<SndEntry> entries;
    for (int g = 0; g < 10; ++g) {
        for (int n = 0; n < 2; ++n) {
            SndEntry entry;
            entry.group = g;
            entry.number = n;
            // Number 0 is 8-bit mono at 11025 Hz, and number 1 is 16 bits with two channels at
            // 22050 Hz.
            if (n == 0) {
                entry.wav = encode_wav(8, 1, 11025, Bytes(40, static_cast<uint8_t>(100 + g)));
            } else {
                entry.wav = encode_wav16(2, 22050, std::vector<int16_t>(32, static_cast<int16_t>(-500 * g)));
            }
            // Odd groups lose the last 9 bytes of their WAV data, so half of the sounds end short.
            if (g % 2 == 1) entry.wav.resize(entry.wav.size() - 9);
            entries.push_back(std::move(entry));
        }
    }
    return encode_snd(entries);
}

Bytes sample_palette_file() {
    uint8_t palette[768];
    fill_palette(palette);
    return encode_act_palette(palette);
}

// The dir argument is joined by plain concatenation, so it must end in '/'; a missing fixture is
// written as an empty file.
void write_sample_character(std::string_view dir) {
    const std::string folder(dir);
    for (const char* name : {"sparro.def", "sparro.cmd", "sparro.cns", "common.cns", "sparro.air"}) {
        write_scratch_file(folder + name, read_source_file(std::string("tests/fixtures/fight/sparro/") + name));
    }
    const Bytes sprites = sample_sprite_archive(30, 4);
    write_scratch_file(folder + "sparro.sff", sprites.data(), sprites.size());
    const Bytes sounds = sample_sound_archive();
    write_scratch_file(folder + "sparro.snd", sounds.data(), sounds.size());
    const Bytes palette = sample_palette_file();
    for (const char* name : {"sparro1.act", "sparro2.act"}) write_scratch_file(folder + name, palette.data(), palette.size());
}
