// Sound archives and WAV conversion: formats, chunk handling, lookup and
// malformed input.
#include <gtest/gtest.h>

#include <cstring>

#include "asset_test_files.h"
#include "error_capture.h"

namespace {

// A RIFF WAVE file from raw chunks (identifier, declared size, bytes).
struct Chunk {
    // The declared size is written to the header as is. It may differ from bytes.size(), so a test
    // can claim more or fewer bytes than actually follow.
    std::string id;
    uint32_t size;
    Bytes bytes;
};
Bytes riff(const std::vector<Chunk>& chunks) {
    // The RIFF length field is left 0, and chunks are laid end to end with no pad byte after odd
    // sizes.
    Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.id.begin(), c.id.end());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(c.size >> (8 * i)));
        out.insert(out.end(), c.bytes.begin(), c.bytes.end());
    }
    return out;
}
// Builds a 16-byte fmt chunk: format tag, channels, sample rate as two little-endian halves,
// zeroed byte rate and block align, then bits per sample.
Chunk fmt(int tag, int channels, int rate, int bits) {
    Bytes b;
    auto put16 = [&](int v) { b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8)); };
    put16(tag);
    put16(channels);
    put16(rate & 0xFFFF);
    put16(rate >> 16);
    // Byte rate takes two halves and block align one, so three zero halves in all.
    put16(0), put16(0), put16(0);  // byte rate, block align
    put16(bits);
    return {"fmt ", 16, b};
}
Chunk data_chunk(const Bytes& bytes) { return {"data", static_cast<uint32_t>(bytes.size()), bytes}; }

Bytes ramp(size_t n) {
    Bytes b(n);
    // Since 7 and 256 share no factor, any 256 consecutive bytes are all distinct, which makes
    // copied data easy to compare.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

TEST(ConvertWav, FormatsGiveTheirSampleShape) {
    struct Case {
        const char* name;
        Bytes wav;
        bool made;
        int bits, stereo, freq;
        unsigned long frames;
    };
    // 4000 bytes of 16-bit stereo are 4000 / 4 = 1000 frames, and 9 bytes of 16-bit mono are 4
    // frames with the last byte dropped. A data chunk before fmt is read as 8-bit mono at 22050
    // Hz, regardless of the later fmt. Other chunk kinds are skipped by their declared size. A
    // data size past the end is cut to the 30 bytes present, but fmt must fit entirely and hold
    // all its fields. An unsupported tag, channel count or bit depth gives no sample.
    const std::vector<Case> cases = {
        {"8-bit mono", riff({fmt(1, 1, 11025, 8), data_chunk(ramp(101))}), true, 8, 0, 11025, 101},
        {"16-bit stereo, 4000 bytes", riff({fmt(1, 2, 44100, 16), data_chunk(ramp(4000))}), true, 16, 1, 44100, 1000},
        {"16-bit mono, odd byte count drops the half frame", riff({fmt(1, 1, 8000, 16), data_chunk(ramp(9))}), true, 16, 0,
         8000, 4},
        {"data before fmt is 8-bit mono 22050", riff({data_chunk(ramp(50)), fmt(1, 2, 44100, 16)}), true, 8, 0, 22050, 50},
        {"other chunks are skipped", riff({{"LIST", 5, ramp(5)}, fmt(1, 1, 22050, 8), data_chunk(ramp(3))}), true, 8, 0,
         22050, 3},
        {"the last data chunk wins", riff({fmt(1, 1, 22050, 8), data_chunk(ramp(3)), data_chunk(ramp(20))}), true, 8, 0, 22050,
         20},
        {"not PCM", riff({fmt(3, 1, 22050, 16), data_chunk(ramp(8))}), false, 0, 0, 0, 0},
        {"three channels", riff({fmt(1, 3, 22050, 8), data_chunk(ramp(9))}), false, 0, 0, 0, 0},
        {"24 bits", riff({fmt(1, 1, 22050, 24), data_chunk(ramp(9))}), false, 0, 0, 0, 0},
        {"exactly the RIFF header", riff({}), false, 0, 0, 0, 0},
        {"no data chunk", riff({fmt(1, 1, 22050, 8)}), false, 0, 0, 0, 0},
        {"not RIFF", [] { Bytes b = riff({data_chunk(ramp(4))}); b[0] = 'X'; return b; }(), false, 0, 0, 0, 0},
        {"not WAVE", [] { Bytes b = riff({data_chunk(ramp(4))}); b[8] = 'X'; return b; }(), false, 0, 0, 0, 0},
        {"data size beyond the file is cut to what is there", riff({fmt(1, 1, 22050, 8), {"data", 100000, ramp(30)}}),
         true, 8, 0, 22050, 30},
        {"fmt size beyond the file", riff({{"fmt ", 4000, fmt(1, 1, 22050, 8).bytes}, data_chunk(ramp(4))}), false, 0, 0, 0,
         0},
        {"fmt chunk too short for its fields", riff({{"fmt ", 6, Bytes(6, 1)}, data_chunk(ramp(4))}), false, 0, 0, 0, 0},
        {"chunk size of 4 GB", riff({{"JUNK", 0xFFFFFFFF, ramp(8)}}), false, 0, 0, 0, 0},
        {"identifier cut by the end", [] { Bytes b = riff({}); b.insert(b.end(), {'d', 'a', 't', 'a', 9}); return b; }(),
         false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SamplePtr s = convert_wav(c.wav.data(), c.wav.size());
        // made says whether a sample is expected at all; the shape fields are checked only when
        // one was made.
        ASSERT_EQ(s != nullptr, c.made);
        if (!s) continue;
        EXPECT_EQ(s->bits, c.bits);
        EXPECT_EQ(s->stereo, c.stereo);
        EXPECT_EQ(s->freq, c.freq);
        EXPECT_EQ(s->len, c.frames);
    }
    // Null input is refused even with a nonzero size.
    EXPECT_EQ(convert_wav(nullptr, 100), nullptr);
}

TEST(ConvertWav, SamplesAreCopiedAndSixteenBitOnesMadeUnsigned) {
    Bytes bytes8 = ramp(64);
    Bytes wav8 = riff({fmt(1, 1, 22050, 8), data_chunk(bytes8)});
    SamplePtr s8 = convert_wav(wav8.data(), wav8.size());
    ASSERT_NE(s8, nullptr);
    // 8-bit samples are copied byte for byte.
    EXPECT_EQ(std::memcmp(s8->data, bytes8.data(), bytes8.size()), 0);

    std::vector<int16_t> values = {0, 1, -1, 32767, -32768, 1234};
    Bytes wav = encode_wav16(2, 22050, values);
    SamplePtr s16 = convert_wav(wav.data(), wav.size());
    ASSERT_NE(s16, nullptr);
    // Six values over two channels make 3 frames.
    ASSERT_EQ(s16->len, 3u);
    auto* out = static_cast<const uint16_t*>(s16->data);
    for (size_t i = 0; i < values.size(); ++i) {
        // 16-bit values become unsigned by flipping the top bit: 0 becomes 0x8000, -1 becomes
        // 0x7FFF and -32768 becomes 0.
        EXPECT_EQ(out[i], static_cast<uint16_t>(values[i]) ^ 0x8000) << i;
    }
}

TEST(ConvertWav, OddSizedChunkIsFollowedWithoutAPadByte) {
    // "JUNK" of 3 bytes is directly followed by "fmt ".
    Bytes wav = riff({{"JUNK", 3, ramp(3)}, fmt(1, 2, 8000, 8), data_chunk(ramp(10))});
    // 8-bit stereo with 10 data bytes is 5 frames. Skipping a pad byte after the 3-byte JUNK chunk
    // would start the next chunk one byte late.
    SamplePtr s = convert_wav(wav.data(), wav.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->stereo, 1);
    EXPECT_EQ(s->len, 5u);
}

// The sound is 8-bit mono, so its frame count equals its byte count.
SndEntry sound(int group, int number, size_t bytes) {
    return {group, number, encode_wav(8, 1, 22050, ramp(bytes))};
}

TEST(SoundArchive, LoadsEveryEntryWithItsSample) {
    ScratchDir dir("snd_load");
    // Groups and numbers include -1 and are out of order, checking that each is read back as
    // stored.
    std::string path = dir.write("fx.snd", encode_snd({sound(0, 0, 10), sound(5, 2, 20), sound(-1, 7, 30)}));
    SoundArchive a;
    load_sound_archive(a, file_name(path));
    ASSERT_EQ(a.count, 3);
    ASSERT_EQ(a.sounds.size(), 3u);
    const int groups[] = {0, 5, -1}, numbers[] = {0, 2, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.sounds[i].group, groups[i]);
        EXPECT_EQ(a.sounds[i].number, numbers[i]);
        ASSERT_NE(a.sounds[i].sample, nullptr);
        // Lengths 10, 20 and 30 match the ramps, in file order.
        EXPECT_EQ(a.sounds[i].sample->len, static_cast<unsigned long>(10 * (i + 1)));
    }
}

TEST(SoundArchive, HeaderCountLimitsTheEntries) {
    std::vector<SndEntry> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(sound(1, i, 4));
    Bytes bytes = encode_snd(twelve);
    // Offset 16 holds the entry count. Lowering it from 12 to 10 stops loading after ten entries,
    // though the file holds twelve.
    bytes[16] = 10;
    SoundArchive a;
    load_sound_archive_bytes(a, bytes.data(), bytes.size());
    EXPECT_EQ(a.count, 10);
    EXPECT_EQ(a.sounds.size(), 10u);
    // Entries keep file order, so the tenth is number 9.
    EXPECT_EQ(a.sounds[9].number, 9);
}

TEST(SoundArchive, FindSoundReturnsTheFirstMatch) {
    Bytes bytes = encode_snd({sound(1, 1, 4), sound(2, 2, 5), sound(1, 1, 6)});
    SoundArchive a;
    load_sound_archive_bytes(a, bytes.data(), bytes.size());
    // Entries 0 and 2 are both group 1, number 1, and the first one is returned.
    EXPECT_EQ(find_sound(a, 1, 1), &a.sounds[0]);
    EXPECT_EQ(find_sound(a, 2, 2), &a.sounds[1]);
    EXPECT_EQ(find_sound(a, 2, 1), nullptr);
    // An empty archive finds nothing.
    EXPECT_EQ(find_sound(SoundArchive{}, 1, 1), nullptr);
}

TEST(SoundArchive, ChainIsFollowedWhereverItPoints) {
    // Entry i is the subfile numbered i, wherever it is stored; its length tells it apart.
    for (const StorageOrder& order : storage_orders()) {
        SCOPED_TRACE(order.name);
        std::vector<SndEntry> entries;
        for (int number : order.stored) entries.push_back(sound(7, number, 10 + 5 * size_t(number)));
        // rechained rewrites the chain links so they visit the subfiles by number, whatever order
        // they are stored in.
        const Bytes bytes = rechained(encode_snd(entries), SndHeaderSize, visit_by_number(order.stored));
        SoundArchive a;
        load_sound_archive_bytes(a, bytes.data(), bytes.size());
        ASSERT_EQ(a.sounds.size(), order.stored.size());
        for (size_t i = 0; i < a.sounds.size(); ++i) {
            SCOPED_TRACE(i);
            const SoundEntry& e = a.sounds[i];
            EXPECT_EQ(e.number, static_cast<int>(i));
            ASSERT_NE(e.sample, nullptr);
            // A length of 10 + 5 * number shows which subfile was read; entry 2, for example, has
            // 20 frames.
            EXPECT_EQ(e.sample->len, 10 + 5 * i);
            EXPECT_EQ(find_sound(a, 7, static_cast<int>(i)), &e);
        }
    }
}

TEST(SoundArchive, MalformedArchivesAreReadWithinTheirBytes) {
    const Bytes three = encode_snd({sound(0, 0, 4), sound(0, 1, 5), sound(0, 2, 6)});
    // Offset of the second subfile header: the 512-byte archive header, plus the first entry's
    // 16-byte subfile header and its WAV. Within a subfile header, offset 0 holds the next link
    // and offset 4 the data length, and the WAV starts at offset 16.
    const size_t second = 512 + 16 + sound(0, 0, 4).wav.size();
    auto with_u32 = [](Bytes b, size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    Bytes not_wav = three;
    // Overwrites the 'R' of the second entry's RIFF tag.
    not_wav[second + 16] = 'X';
    struct Case {
        const char* name;
        Bytes bytes;
        int count;
        std::vector<int> samples;  // entry i has a sample (1) or not (0)
        std::vector<int> numbers;  // -1: never read
    };
    // The stored count is kept, except that a huge one is cut to (size - 512) / 16 entries. A link
    // past the end stops the chain, and a link back to the same subfile is not followed again.
    // Either way, later entries keep number -1 and no sample. A data length past the end loses
    // only that entry's sample while the chain goes on. A file cut inside a WAV keeps that entry's
    // number but not its sample.
    const std::vector<Case> cases = {
        {"shorter than the count field", Bytes(10, 0), 0, {}, {}},
        {"count of 4 billion is cut to what the file can hold", with_u32(three, 16, 0xFFFFFFFF),
         static_cast<int>((three.size() - 512) / 16), {1, 1, 1}, {0, 1, 2}},
        {"chain pointing past the end", with_u32(three, 512, 0x7FFFFFF0), 3, {1, 0, 0}, {0, -1, -1}},
        {"chain looping back to itself", with_u32(three, second, static_cast<uint32_t>(second)), 3, {1, 1, 0},
         {0, 1, -1}},
        {"data length beyond the end", with_u32(three, second + 4, 0x40000000), 3, {1, 0, 1}, {0, 1, 2}},
        {"file cut inside a WAV", Bytes(three.begin(), three.begin() + static_cast<long>(second) + 30), 3, {1, 0, 0},
         {0, 1, -1}},
        {"entry that is not a WAV keeps its numbers", not_wav, 3, {1, 0, 1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundArchive a;
        load_sound_archive_bytes(a, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(a.count, c.count);
        // sounds holds count entries even when the chain stops early, and entries never read keep
        // number -1.
        ASSERT_EQ(a.sounds.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < c.samples.size(); ++i) {
            EXPECT_EQ(a.sounds[i].sample != nullptr, c.samples[i] == 1) << "entry " << i;
            EXPECT_EQ(a.sounds[i].number, c.numbers[i]) << "entry " << i;
        }
    }
}

TEST(SoundArchive, MissingFileLeavesItEmptyWithAMessage) {
    ErrorCapture errors;
    SoundArchive a;
    load_sound_archive(a, file_name("no/such/common.snd"));
    EXPECT_EQ(a.count, 0);
    EXPECT_TRUE(a.sounds.empty());
    // The message names the path as it was given.
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"Can't find file: no/such/common.snd"}));
}

}  // namespace
