// sound_archive.cpp: the sound archive format, sound lookup and WAV conversion.
#include <algorithm>
#include <cstring>

#include "assets/assets.h"
#include "assets/assets_internal.h"
#include "deffile/deffile.h"

bool read_snd_subfile(const uint8_t* data, size_t size, size_t offset, SndSubfile& out) {
    if (!data || !span_fits(size, offset, SndSubfileHeaderSize)) return false;
    const uint8_t* h = data + offset;
    out.next_offset = get_u32le(h);
    out.data_length = get_u32le(h + 4);
    out.group = get_i32le(h + 8);
    out.number = get_i32le(h + 12);
    out.data_in_file = span_fits(size, offset + SndSubfileHeaderSize, out.data_length);
    return true;
}

void load_sound_archive_bytes(SoundArchive& archive, const uint8_t* data, size_t size) {
    int32_t count = archive_count(data, size, SndCountOffset, SndHeaderSize, SndSubfileHeaderSize);
    if (count < 0) return;
    archive.count = count;
    archive.sounds.clear();
    archive.sounds.resize(static_cast<size_t>(count));

    SubfileChain chain{size, {}};
    size_t offset = SndHeaderSize;
    for (int32_t i = 0; i < count && offset != 0; ++i) {
        SndSubfile sub;
        if (!read_snd_subfile(data, size, offset, sub)) break;
        SoundEntry& entry = archive.sounds[static_cast<size_t>(i)];
        entry.group = sub.group;
        entry.number = sub.number;
        // A WAV cut by the end of the file is not read at all.
        if (sub.data_in_file) entry.sample = convert_wav(data + offset + SndSubfileHeaderSize, sub.data_length);
        offset = next_subfile_offset(chain, offset, sub.next_offset);
    }
}

void load_sound_archive(SoundArchive& archive, const FileName& file) {
    FileBytes bytes;
    read_archive_file(bytes, file);
    if (bytes.empty()) return;
    load_sound_archive_bytes(archive, bytes.data(), bytes.size());
}

const SoundEntry* find_sound(const SoundArchive& archive, int32_t group, int32_t number) {
    return find_first(archive.sounds, group, number);
}

namespace {

struct WavFormat {
    int bits = 8;
    int channels = 1;
    int rate = 22050;
};

// One "data" chunk of size bytes at p into a new sample; null when it holds no
// whole frame or the sample cannot be made.
SamplePtr sample_from_chunk(const WavFormat& fmt, const uint8_t* p, uint32_t size) {
    uint32_t frames = size / static_cast<uint32_t>(fmt.channels);
    if (fmt.bits == 16) frames /= 2;
    if (frames == 0) return nullptr;
    SamplePtr sample(create_sample(fmt.bits, fmt.channels == 2, fmt.rate, static_cast<int>(frames)));
    if (!sample) return nullptr;
    size_t values = static_cast<size_t>(frames) * fmt.channels;
    if (fmt.bits == 8) {
        std::memcpy(sample->data, p, values);
    } else {
        // The file's samples are signed, the library's unsigned.
        auto* out = static_cast<uint16_t*>(sample->data);
        for (size_t i = 0; i < values; ++i) out[i] = static_cast<uint16_t>(get_u16le(p + 2 * i) ^ 0x8000);
    }
    return sample;
}

}  // namespace

SamplePtr convert_wav(const uint8_t* data, size_t length) {
    if (!data || length <= 12) return nullptr;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return nullptr;

    WavFormat fmt;
    SamplePtr result;
    size_t pos = 12;
    // A chunk needs its identifier and its size before anything is read.
    while (length - pos >= 8) {
        const uint8_t* id = data + pos;
        uint32_t chunk = get_u32le(data + pos + 4);
        pos += 8;
        size_t left = length - pos;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunk < 16 || chunk > left) break;
            const uint8_t* f = data + pos;
            int tag = get_u16le(f);
            int channels = get_u16le(f + 2);
            int bits = get_u16le(f + 14);
            if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) break;
            fmt.channels = channels;
            fmt.rate = static_cast<int>(std::min<uint32_t>(get_u32le(f + 4), 0x7FFFFFFF));
            fmt.bits = bits;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // A size beyond the file is cut to the bytes that are there.
            uint32_t size = static_cast<uint32_t>(std::min<size_t>(chunk, left));
            if (SamplePtr sample = sample_from_chunk(fmt, data + pos, size)) result = std::move(sample);
            chunk = size;
        }
        if (chunk >= left) break;
        pos += chunk;
    }
    return result;
}
