// Corrupted copies of valid archives, images and sounds: whatever the damage,
// the readers stay inside their input and keep their size limits. Run under
// the sanitizer build, these also catch any read outside a buffer.
#include <gtest/gtest.h>

#include <random>

#include "asset_test_files.h"

namespace {

// Copies of bytes, each with a few bytes overwritten and sometimes cut short.
std::vector<Bytes> corrupted_copies(const Bytes& bytes, unsigned seed, int copies) {
    // A fixed seed per call makes the corrupted copies the same on every run, so a failure
    // reproduces.
    std::mt19937 rng(seed);
    std::vector<Bytes> out;
    for (int i = 0; i < copies; ++i) {
        Bytes b = bytes;
        // Overwrites 1 to 6 bytes at random positions with random values; a position may be hit
        // twice.
        int changes = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < changes; ++k) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        // About one copy in four is then cut to a random length below its size, which may be zero.
        // bytes must not be empty, as both remainders by b.size() would divide by zero.
        if (rng() % 4 == 0) b.resize(rng() % b.size());
        out.push_back(std::move(b));
    }
    return out;
}

TEST(CorruptedInput, SpriteArchivesAndTheirImages) {
    auto pal = test_palette();
    std::vector<SffEntry> entries;
    for (int i = 0; i < 6; ++i) {
        auto px = test_indices(9 + i, 7);
        SffEntry e;
        e.group = i;
        e.pcx = encode_pcx8(9 + i, 7, px.data(), pal.data());
        e.same_palette = i % 2 == 1;
        // Odd entries reuse the previous palette, and entry 4 carries no image, only a link to
        // sprite 1, so corruption also reaches shared palettes and links.
        if (i == 4) e.pcx.clear(), e.link = 1;
        entries.push_back(e);
    }
    Bytes archive = encode_sff(entries);
    for (const Bytes& b : corrupted_copies(archive, 1, 400)) {
        SpriteArchive a;
        load_sprite_archive_bytes(a, b.data(), b.size());
        // Each loaded sprite needs its own subfile header inside the bytes, which bounds the
        // sprite count by the input size.
        ASSERT_LE(a.sprites.size(), b.size() / SffSubfileHeaderSize);
        for (const Sprite& s : a.sprites) {
            ASSERT_LE(static_cast<size_t>(s.pcx_size), b.size());
            BitmapPtr bmp = decode_sprite_pcx(s);
            if (bmp) {
                // A decoded image must stay within 4096 by 4096 pixels, however large the
                // corrupted header claims it is.
                ASSERT_LE(bmp->w * bmp->h, 4096 * 4096);
            }
        }
    }
}

TEST(CorruptedInput, PcxImagesInEveryDecodeMode) {
    auto pal = test_palette();
    auto px = test_indices(23, 17);
    std::vector<uint8_t> rgb(23 * 17 * 3, 77);
    for (const Bytes& image : {encode_pcx8(23, 17, px.data(), pal.data()), encode_pcx24(23, 17, rgb.data())}) {
        for (const Bytes& b : corrupted_copies(image, 2, 300)) {
            // Mode bit 1 mirrors and bit 2 flips. Bit 4 both masks and passes the test palette as
            // the external one, so the eight values cover every combination.
            for (int mode = 0; mode < 8; ++mode) {
                BitmapPtr bmp = decode_pcx_flipped(b.data(), b.size(), mode & 4 ? pal.data() : nullptr, mode & 1,
                                                   mode & 2, mode & 4);
                if (bmp) {
                ASSERT_LE(bmp->w * bmp->h, 4096 * 4096);
            }
            }
        }
    }
}

TEST(CorruptedInput, SoundArchivesAndTheirWavs) {
    std::vector<int16_t> samples(300);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 211);
    Bytes archive = encode_snd({{0, 0, encode_wav16(2, 22050, samples)},
                                {0, 1, encode_wav(8, 1, 11025, Bytes(99, 128))},
                                {1, 0, encode_wav16(1, 8000, samples)}});
    for (const Bytes& b : corrupted_copies(archive, 3, 400)) {
        SoundArchive a;
        load_sound_archive_bytes(a, b.data(), b.size());
        ASSERT_LE(a.sounds.size(), b.size() / SndSubfileHeaderSize);
        for (const SoundEntry& e : a.sounds) {
            if (!e.sample) continue;
            // These are the bytes the sample covers: frames times channels times bytes per sample.
            // For example, 150 stereo 16-bit frames are 600 bytes, which must fit inside the
            // input.
            size_t bytes = e.sample->len * (e.sample->stereo ? 2 : 1) * (e.sample->bits / 8);
            ASSERT_LE(bytes, b.size());
        }
    }
}

}  // namespace
