// The music decoders on files made here: each format decodes to the tone it holds, for as long
// as it lasts, and plays again from the start after a rewind; the format is found from the
// content, and a file in no format, cut short or empty opens nothing. Then the player's cues in
// the sound log: a start, a stop, the same file going on, and silence for what cannot play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../fight/fixture_character.h"
#include "audio/music.h"
#include "deffile/config.h"
#include "music_files.h"
#include "sound_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
    std::vector<int16_t> left;  // the first channel
    int rate = 0;
    int channels = 0;
    bool fault = false;
};

Decoded decode_all(MusicDecoder& decoder) {
    Decoded out;
    out.rate = decoder.rate();
    out.channels = decoder.channels();
    std::vector<int16_t> buffer(size_t(1000 * decoder.channels()));
    for (;;) {
        const long got = decoder.read(buffer.data(), 1000);
        if (got < 0) out.fault = true;
        if (got <= 0) break;
        for (long i = 0; i < got; ++i) out.left.push_back(buffer[size_t(i * decoder.channels())]);
    }
    return out;
}

// The tone's frequency from the rising zero crossings of the middle half (an encoder's or a
// tracker's start and end are left out).
double frequency(const Decoded& d) {
    const size_t from = d.left.size() / 4, to = d.left.size() * 3 / 4;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (d.left[i - 1] < 0 && d.left[i] >= 0) ++crossings;
    return crossings * double(d.rate) / double(to - from);
}

double rms(const Decoded& d) {
    double sum = 0;
    for (int16_t v : d.left) sum += double(v) * v;
    return d.left.empty() ? 0 : std::sqrt(sum / double(d.left.size()));
}

struct FormatCase {
    const char* name;
    const char* file;
    MusicFormat format;
    double seconds;  // how long it lasts
    double hz;       // its tone
};

class MusicFormats : public testing::TestWithParam<FormatCase> {};

void make(const FormatCase& c, const std::string& path) {
    using namespace music_files;
    switch (c.format) {
        case MusicFormat::Ogg: write_ogg(path, 22050, sine(22050, c.hz, c.seconds)); break;
        case MusicFormat::Mp3: write_mp3(path, 22050, sine(22050, c.hz, c.seconds)); break;
        case MusicFormat::Mod: write_file(path, mod_file()); break;
        case MusicFormat::S3m: write_file(path, s3m_file()); break;
        case MusicFormat::Xm: write_file(path, xm_file()); break;
        case MusicFormat::It: write_file(path, it_file()); break;
        default: break;
    }
}

TEST_P(MusicFormats, DecodesTheToneForItsLengthAndAgainAfterARewind) {
    const FormatCase& c = GetParam();
    const std::string path = (fixture::fresh_dir("music_formats") / c.file).string();
    make(c, path);
    MusicFormat format = MusicFormat::None;
    std::string error;
    auto decoder = open_music(path, format, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(format, c.format);
    const Decoded first = decode_all(*decoder);
    EXPECT_FALSE(first.fault) << decoder->error();
    ASSERT_GT(first.rate, 0);
    const double seconds = double(first.left.size()) / first.rate;
    EXPECT_NEAR(seconds, c.seconds, c.seconds * 0.03 + 0.06) << "frames " << first.left.size();
    EXPECT_NEAR(frequency(first), c.hz, c.hz * 0.04);
    EXPECT_GT(rms(first), 2000.0);  // a tone, not near-silence
    ASSERT_TRUE(decoder->rewind());
    const Decoded again = decode_all(*decoder);
    EXPECT_EQ(again.left.size(), first.left.size());
    EXPECT_NEAR(frequency(again), c.hz, c.hz * 0.04);
}

// The modules' tone: the 32-sample period looped at the note's playing rate (C-4 at 8363 Hz for
// S3M and XM, C-5 at 8363 Hz for IT; MOD's period 428 is Amiga C-3, 7093789.2 / 856 Hz). One 64-row pattern lasts
// 64 x 6 ticks of 2.5 / 125 s.
constexpr double ModuleSeconds = 64 * 6 * 2.5 / 125;

INSTANTIATE_TEST_SUITE_P(
    EachFormat, MusicFormats,
    testing::Values(FormatCase{"ogg", "tone.ogg", MusicFormat::Ogg, 2.0, 440},
                    FormatCase{"mp3", "tone.mp3", MusicFormat::Mp3, 2.0, 440},
                    FormatCase{"mod", "tone.mod", MusicFormat::Mod, ModuleSeconds, 7093789.2 / 856 / 32},
                    FormatCase{"s3m", "tone.s3m", MusicFormat::S3m, ModuleSeconds, 8363.0 / 32},
                    FormatCase{"xm", "tone.xm", MusicFormat::Xm, ModuleSeconds, 8363.0 / 32},
                    FormatCase{"it", "tone.it", MusicFormat::It, ModuleSeconds, 8363.0 / 32}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// What opens nothing: no file, an empty one, text, and each format cut off after its signature.
TEST(MusicSniff, FilesThatAreNoMusicOpenNothing) {
    using namespace music_files;
    const fs::path dir = fixture::fresh_dir("music_sniff");
    const std::string ogg = (dir / "whole.ogg").string();
    write_ogg(ogg, 22050, sine(22050, 440, 0.5));
    std::ifstream in(ogg, std::ios::binary);
    const Bytes ogg_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Bytes xm = xm_file(), s3m = s3m_file(), it = it_file();
    struct Case {
        const char* file;
        Bytes bytes;
        MusicFormat sniffed;  // what the first bytes claim
    };
    const std::vector<Case> cases = {
        {"empty.ogg", {}, MusicFormat::None},
        {"text.ogg", Bytes{'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c', '\n'}, MusicFormat::None},
        {"garbage.mp3", Bytes(4000, 0x41), MusicFormat::None},
        {"cut.ogg", Bytes(ogg_bytes.begin(), ogg_bytes.begin() + 40), MusicFormat::Ogg},
        {"cut.xm", Bytes(xm.begin(), xm.begin() + 70), MusicFormat::Xm},
        {"cut.s3m", Bytes(s3m.begin(), s3m.begin() + 60), MusicFormat::S3m},
        {"cut.it", Bytes(it.begin(), it.begin() + 50), MusicFormat::It},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.file).string();
        write_file(path, c.bytes);
        MusicFormat format = MusicFormat::Ogg;
        std::string error;
        EXPECT_FALSE(open_music(path, format, error)) << c.file;
        EXPECT_EQ(format, c.sniffed) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
    }
    MusicFormat format = MusicFormat::Ogg;
    std::string error;
    EXPECT_FALSE(open_music((dir / "missing.ogg").string(), format, error));
    EXPECT_EQ(error, "can't find it");
}

// The content decides; the extension only names a MOD that has no signature.
TEST(MusicSniff, ContentBeforeExtension) {
    using namespace music_files;
    const Bytes mod = mod_file(), xm = xm_file(), s3m = s3m_file(), it = it_file();
    EXPECT_EQ(sniff_music(mod.data(), mod.size(), "ogg"), MusicFormat::Mod);
    EXPECT_EQ(sniff_music(it.data(), it.size(), "xm"), MusicFormat::It);
    EXPECT_EQ(sniff_music(xm.data(), xm.size(), "mod"), MusicFormat::Xm);
    EXPECT_EQ(sniff_music(s3m.data(), s3m.size(), "MP3"), MusicFormat::S3m);
    const Bytes id3 = {'I', 'D', '3', 4, 0};
    EXPECT_EQ(sniff_music(id3.data(), id3.size(), ""), MusicFormat::Mp3);
    const Bytes frame = {0xFF, 0xFB, 0x90, 0x64};  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
    EXPECT_EQ(sniff_music(frame.data(), frame.size(), ""), MusicFormat::Mp3);
    const Bytes reserved_rate = {0xFF, 0xFB, 0x9C, 0x64};
    EXPECT_EQ(sniff_music(reserved_rate.data(), reserved_rate.size(), ""), MusicFormat::None);
    Bytes old_mod(mod.begin(), mod.begin() + 1080);  // no signature: a 15-sample MOD by its name
    EXPECT_EQ(sniff_music(old_mod.data(), old_mod.size(), "MOD"), MusicFormat::Mod);
    EXPECT_EQ(sniff_music(old_mod.data(), old_mod.size(), "xm"), MusicFormat::None);
}

// One field of a module changed, as damage or a hand edit would: each of these crashed the
// module player (a division by 0), ended the program, held it in the loader for seconds with
// gigabytes taken, or spun its mixer for ever. Each opens nothing and says why.
TEST(MusicSniff, DamagedModulesOpenNothing) {
    using namespace music_files;
    auto u32_at = [](const Bytes& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    const Bytes xm = xm_file();
    // The XM's one sample header: after the header, the pattern and the instrument's header.
    size_t xm_sample = 60 + u32_at(xm, 60);
    xm_sample += u32_at(xm, xm_sample) + (xm[xm_sample + 7] | xm[xm_sample + 8] << 8);
    xm_sample += u32_at(xm, xm_sample);
    constexpr size_t ItSample = 0xD0, S3mSample = 0x70;  // where the writers put them
    struct Case {
        const char* file;
        Bytes bytes;
        size_t at;  // the field changed
        uint32_t value;
        int width;  // its bytes
        const char* error;
    };
    const char* tempo = "the module's speed or tempo is 0";
    const char* past_end = "a sample runs past the end of the file";
    const char* rate = "a sample's rate is 0 or above 9999999 Hz";
    const std::vector<Case> cases = {
        {"tempo0.s3m", s3m_file(), 0x32, 0, 1, tempo},
        {"tempo0.it", it_file(), 0x33, 0, 1, tempo},
        {"long.it", it_file(), ItSample + 0x30, 0xCD000000, 4, past_end},
        {"long.s3m", s3m_file(), S3mSample + 0x10, 0xB7000000, 4, past_end},
        {"long_notype.s3m", s3m_file(), S3mSample + 0x10, 0xB7000000, 4, past_end},
        {"long.xm", xm, xm_sample, 0x40000000, 4, past_end},
        {"stereo_packed.it", it_file(), ItSample + 0x12, 0x1D, 1,
         "a compressed stereo sample, which the module player can't read"},
        {"rate0.it", it_file(), ItSample + 0x3C, 0, 4, rate},
        {"rate_huge.it", it_file(), ItSample + 0x3C, 0x80000000, 4, rate},
        {"rate0.s3m", s3m_file(), S3mSample + 0x20, 0, 4, rate},
    };
    const fs::path dir = fixture::fresh_dir("music_damaged");
    for (Case c : cases) {
        for (int i = 0; i < c.width; ++i) c.bytes[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
        if (std::string(c.file) == "long_notype.s3m") c.bytes[S3mSample] = 51;  // no instrument type at all
        const std::string path = (dir / c.file).string();
        write_file(path, c.bytes);
        MusicFormat format = MusicFormat::None;
        std::string error;
        EXPECT_FALSE(open_music(path, format, error)) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
    }
}

TEST(MusicVolume, MasterTimesTheFormatsOwnAndPlaySwitches) {
    ConfigRecord config;
    config.SoundMidiVolume = 200;
    config.SoundMP3Volume = 51;
    config.ModVolume = 102;
    set_config(config);
    EXPECT_EQ(music_volume(MusicFormat::Ogg), 200);
    EXPECT_EQ(music_volume(MusicFormat::Mp3), 40);
    EXPECT_EQ(music_volume(MusicFormat::It), 80);
    config.PlayMP3 = 0;
    set_config(config);
    EXPECT_EQ(music_volume(MusicFormat::Mp3), -1);
    EXPECT_EQ(music_volume(MusicFormat::Xm), 80);
    config.PlayMOD = 0;
    set_config(config);
    EXPECT_EQ(music_volume(MusicFormat::S3m), -1);
    EXPECT_EQ(music_volume(MusicFormat::Ogg), 200);
    set_config(ConfigRecord{});
}

using MusicLog = sound_fixture::SoundLogTest;

// Cues in the log: a start, the same file going on (its loop flag may change), a change of file
// as a stop then a start, silence as a stop; a file that cannot play, or a format the player
// turned off, stays silent without a line. Decoding a once-played music to its end writes
// nothing either: the lines follow the cues alone.
TEST_F(MusicLog, CuesWriteStartAndStopLines) {
    using namespace music_files;
    const fs::path dir = fixture::fresh_dir("music_log");
    const std::string a = (dir / "a.ogg").string(), b = (dir / "b.mp3").string(), bad = (dir / "bad.ogg").string();
    write_ogg(a, 22050, sine(22050, 440, 0.2));
    write_mp3(b, 22050, sine(22050, 330, 0.2));
    write_file(bad, Bytes{'n', 'o'});
    set_sound_log_tick(1);
    music_cue({a, false});
    EXPECT_EQ(music_playing(), a);
    for (int t = 2; t < 40; ++t) {  // past its 0.2 s
        set_sound_log_tick(t);
        music_tick();
        music_cue({a, true});
    }
    set_sound_log_tick(40);
    music_cue({b, true});
    set_sound_log_tick(41);
    music_cue({bad, true});
    EXPECT_EQ(music_playing(), "");
    set_sound_log_tick(42);
    music_cue({a, true});
    ConfigRecord no_mp3;
    no_mp3.PlayMP3 = 0;
    set_config(no_mp3);
    set_sound_log_tick(43);
    music_cue({b, true});
    set_sound_log_tick(44);
    music_cue({});
    set_sound_log_tick(45);
    music_cue({a, true});
    music_shutdown();
    EXPECT_EQ(lines(), (std::vector<std::string>{"1 music " + a + " start", "40 music " + a + " stop",
                                                 "40 music " + b + " start", "41 music " + b + " stop",
                                                 "42 music " + a + " start", "43 music " + a + " stop",
                                                 "45 music " + a + " start", "45 music " + a + " stop"}));
}

}  // namespace
