// music_files.h: music files made in the tests: Ogg Vorbis and MP3 through their encoders, and
// MOD, S3M, XM and IT modules written byte by byte, each holding one sine tone.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <lame/lame.h>

#include "byte_writer.h"
#include "toolkit.h"

namespace music_files {

inline std::vector<float> sine(int rate, double hz, double seconds) {
    std::vector<float> out(size_t(rate * seconds));
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(0.5 * std::sin(2 * M_PI * hz * double(i) / rate));
    return out;
}

// A mono Ogg Vorbis file of `pcm`.
inline void write_ogg(const std::string& path, int rate, const std::vector<float>& pcm) {
    write_file(path, encode_ogg_vorbis(rate, pcm, 0.4f));
}

// A mono MP3 file of `pcm`.
inline void write_mp3(const std::string& path, int rate, const std::vector<float>& pcm) {
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_init_params(lame);
    std::vector<short> samples(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) samples[i] = short(pcm[i] * 32767);
    Bytes out(pcm.size() * 5 / 4 + 7200 + 7200);
    int n = lame_encode_buffer(lame, samples.data(), samples.data(), int(samples.size()), out.data(), int(out.size()));
    n += lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
    out.resize(size_t(n));
    lame_close(lame);
    write_file(path, out);
}

// One period of a sine in `length` signed 8-bit samples: looped, it sounds at rate / length.
inline std::vector<int8_t> sine_period(int length) {
    std::vector<int8_t> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) out[size_t(i)] = int8_t(100 * std::sin(2 * M_PI * i / length));
    return out;
}

inline void put_padded(Bytes& b, const char* text, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < std::strlen(text) ? uint8_t(text[i]) : 0);
}

constexpr int ToneLength = 32;  // samples in the modules' looped sine period
constexpr int ModuleRows = 64;  // one pattern at speed 6, tempo 125: 64 x 6 ticks of 20 ms

// A 4-channel "M.K." MOD: one pattern, its first row plays sample 1 at C-3 (period 428) on
// channel 1; the sample is a looped sine period.
inline Bytes mod_file() {
    Bytes b;
    put_padded(b, "test tone", 20);
    for (int s = 0; s < 31; ++s) {
        put_padded(b, "", 22);
        const int words = s == 0 ? ToneLength / 2 : 0;
        b.push_back(uint8_t(words >> 8)), b.push_back(uint8_t(words));  // big-endian lengths
        b.push_back(0);                                                   // finetune
        b.push_back(s == 0 ? 64 : 0);                                     // volume
        b.push_back(0), b.push_back(0);                                   // loop start
        b.push_back(0), b.push_back(uint8_t(s == 0 ? words : 1));         // loop length
    }
    b.push_back(1);    // orders
    b.push_back(127);  // restart
    for (int i = 0; i < 128; ++i) b.push_back(0);
    put_padded(b, "M.K.", 4);
    for (int row = 0; row < ModuleRows; ++row)
        for (int channel = 0; channel < 4; ++channel) {
            const bool note = row == 0 && channel == 0;
            const int period = note ? 428 : 0, sample = note ? 1 : 0;
            b.push_back(uint8_t((sample & 0xF0) | (period >> 8)));
            b.push_back(uint8_t(period));
            b.push_back(uint8_t((sample & 0x0F) << 4));
            b.push_back(0);
        }
    for (int8_t v : sine_period(ToneLength)) b.push_back(uint8_t(v));
    return b;
}

// An S3M of one channel, one instrument (the looped sine, C2 rate 8363) and one pattern whose
// first row plays C-4.
inline Bytes s3m_file() {
    Bytes b;
    put_padded(b, "test tone", 28);
    b.push_back(0x1A), b.push_back(16), b.push_back(0), b.push_back(0);
    put_u16(b, 2);       // orders (even)
    put_u16(b, 1);       // instruments
    put_u16(b, 1);       // patterns
    put_u16(b, 0);       // flags
    put_u16(b, 0x1320);  // made with
    put_u16(b, 1);       // signed samples
    put_padded(b, "SCRM", 4);
    b.push_back(64), b.push_back(6), b.push_back(125), b.push_back(0x30), b.push_back(0), b.push_back(0);
    for (int i = 0; i < 8; ++i) b.push_back(0);
    put_u16(b, 0);
    for (int c = 0; c < 32; ++c) b.push_back(c == 0 ? 0 : 255);
    b.push_back(0), b.push_back(255);  // the order list: pattern 0, end
    // Parapointers (in 16-byte paragraphs): the instrument at 0x70, the pattern at 0xC0, the
    // sample data at 0x200.
    put_u16(b, 0x70 / 16);
    put_u16(b, 0xC0 / 16);
    b.resize(0x70, 0);
    b.push_back(1);  // a sample
    put_padded(b, "", 12);
    b.push_back(0), put_u16(b, 0x200 / 16);
    put_u32(b, ToneLength), put_u32(b, 0), put_u32(b, ToneLength);
    b.push_back(64), b.push_back(0), b.push_back(0), b.push_back(1);  // volume, -, unpacked, looped
    put_u32(b, 8363);
    for (int i = 0; i < 12; ++i) b.push_back(0);
    put_padded(b, "tone", 28);
    put_padded(b, "SCRS", 4);
    b.resize(0xC0, 0);
    Bytes rows;
    rows.push_back(0x20 | 0), rows.push_back(0x40), rows.push_back(1), rows.push_back(0);  // C-4, instrument 1
    for (int row = 1; row < ModuleRows; ++row) rows.push_back(0);
    put_u16(b, int(rows.size()) + 2);
    b.insert(b.end(), rows.begin(), rows.end());
    b.resize(0x200, 0);
    for (int8_t v : sine_period(ToneLength)) b.push_back(uint8_t(v));
    return b;
}

// An XM of one channel, one instrument with the looped sine and one pattern whose first row
// plays C-4 (note 49); 8-bit samples are stored as deltas.
inline Bytes xm_file() {
    Bytes b;
    put_padded(b, "Extended Module: ", 17);
    put_padded(b, "test tone", 20);
    b.push_back(0x1A);
    put_padded(b, "vostri test", 20);
    put_u16(b, 0x0104);
    put_u32(b, 276);
    put_u16(b, 1), put_u16(b, 0), put_u16(b, 2), put_u16(b, 1), put_u16(b, 1);  // orders, restart, channels, patterns, instruments
    put_u16(b, 1), put_u16(b, 6), put_u16(b, 125);  // linear periods, speed, tempo
    for (int i = 0; i < 256; ++i) b.push_back(0);
    Bytes rows;
    rows.push_back(0x80 | 0x01 | 0x02), rows.push_back(49), rows.push_back(1);  // note, instrument
    rows.push_back(0x80);                                                         // channel 2 empty
    for (int row = 1; row < ModuleRows; ++row) rows.push_back(0x80), rows.push_back(0x80);
    put_u32(b, 9), b.push_back(0), put_u16(b, ModuleRows), put_u16(b, int(rows.size()));
    b.insert(b.end(), rows.begin(), rows.end());
    const size_t instrument = b.size();
    put_u32(b, 263);
    put_padded(b, "tone", 22);
    b.push_back(0), put_u16(b, 1), put_u32(b, 40);
    b.resize(instrument + 263, 0);  // key map to sample 0, no envelopes
    put_u32(b, ToneLength), put_u32(b, 0), put_u32(b, ToneLength);
    b.push_back(64), b.push_back(0), b.push_back(1), b.push_back(128), b.push_back(0), b.push_back(0);
    put_padded(b, "tone", 22);
    int8_t last = 0;
    for (int8_t v : sine_period(ToneLength)) {
        b.push_back(uint8_t(int8_t(v - last)));
        last = v;
    }
    return b;
}

// An IT in sample mode: one channel, one sample (the looped sine, C-5 rate 8363, signed) and one
// pattern whose first row plays C-5 (note 60) with sample 1.
inline Bytes it_file() {
    constexpr size_t SampleHeader = 0xD0, Pattern = 0x120, SampleData = 0x200;
    Bytes b;
    put_padded(b, "IMPM", 4);
    put_padded(b, "test tone", 26);
    put_u16(b, 0x1004);                                             // pattern highlight
    put_u16(b, 2), put_u16(b, 0), put_u16(b, 1), put_u16(b, 1);     // orders, instruments, samples, patterns
    put_u16(b, 0x0214), put_u16(b, 0x0200);                         // made with, compatible with
    put_u16(b, 0x0009), put_u16(b, 0);                              // stereo, linear slides, sample mode
    b.push_back(128), b.push_back(48), b.push_back(6), b.push_back(125);  // global, mix volume, speed, tempo
    b.push_back(128), b.push_back(0);                               // separation, pitch wheel depth
    put_u16(b, 0), put_u32(b, 0), put_u32(b, 0);                    // no message, reserved
    for (int c = 0; c < 64; ++c) b.push_back(c == 0 ? 32 : 32 + 128);  // channel 1 centred, others off
    for (int c = 0; c < 64; ++c) b.push_back(64);
    b.push_back(0), b.push_back(255);  // the order list: pattern 0, end
    put_u32(b, uint32_t(SampleHeader));
    put_u32(b, uint32_t(Pattern));
    b.resize(SampleHeader, 0);
    put_padded(b, "IMPS", 4);
    put_padded(b, "tone", 12);
    b.push_back(0), b.push_back(64), b.push_back(0x11), b.push_back(64);  // -, global volume, data + loop, volume
    put_padded(b, "tone", 26);
    b.push_back(1), b.push_back(0);  // signed samples, no default pan
    put_u32(b, ToneLength), put_u32(b, 0), put_u32(b, ToneLength);
    put_u32(b, 8363), put_u32(b, 0), put_u32(b, 0);
    put_u32(b, uint32_t(SampleData));
    b.push_back(0), b.push_back(0), b.push_back(0), b.push_back(0);  // no vibrato
    b.resize(Pattern, 0);
    Bytes rows;
    rows.push_back(0x80 | 1), rows.push_back(0x03), rows.push_back(60), rows.push_back(1), rows.push_back(0);
    for (int row = 1; row < ModuleRows; ++row) rows.push_back(0);
    put_u16(b, unsigned(rows.size())), put_u16(b, ModuleRows), put_u32(b, 0);
    b.insert(b.end(), rows.begin(), rows.end());
    b.resize(SampleData, 0);
    for (int8_t v : sine_period(ToneLength)) b.push_back(uint8_t(v));
    return b;
}

}  // namespace music_files
