// music_decode.cpp: the music formats. Ogg Vorbis through vorbisfile (the decoder the Allegro
// Ogg addon is built on: the addon's own stream needs a live sound voice, which headless runs
// never have), MP3 through mpg123, tracker modules through DUMB. Each streams: nothing is
// decoded whole.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <dumb.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include "audio/music.h"

namespace {

bool starts_with_at(const uint8_t* head, size_t size, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    return size >= at + n && std::memcmp(head + at, text, n) == 0;
}

// A MOD's four signature bytes at 1080: the usual tags and the "nCHN"/"nnCH" channel counts.
bool mod_signature(const uint8_t* head, size_t size) {
    if (size < 1084) return false;
    const char* tag = reinterpret_cast<const char*>(head + 1080);
    for (const char* known : {"M.K.", "M!K!", "M&K!", "FLT4", "FLT8", "CD81", "OKTA", "OCTA", "TDZ4"})
        if (std::memcmp(tag, known, 4) == 0) return true;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0) return true;
    return digit(tag[0]) && digit(tag[1]) && std::memcmp(tag + 2, "CH", 2) == 0;
}

// An MPEG audio frame header: 11 sync bits, a version, a layer, a bit rate and a sample rate that
// are not the reserved values.
bool mpeg_frame(const uint8_t* head, size_t size) {
    if (size < 4 || head[0] != 0xFF || (head[1] & 0xE0) != 0xE0) return false;
    const int version = (head[1] >> 3) & 3, layer = (head[1] >> 1) & 3;
    const int bitrate = head[2] >> 4, samplerate = (head[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 15 && samplerate != 3;
}

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// ---------------------------------------------------------------------------

class OggDecoder final : public MusicDecoder {
public:
    bool open(const std::string& path) {
        if (ov_fopen(path.c_str(), &file_) != 0) {
            error_ = "not a readable Ogg Vorbis stream";
            return false;
        }
        opened_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->channels > 2) {
            error_ = "an Ogg Vorbis stream of more than two channels";
            return false;
        }
        rate_ = int(info->rate);
        channels_ = info->channels;
        return true;
    }
    ~OggDecoder() override {
        if (opened_) ov_clear(&file_);
    }
    long read(int16_t* out, long frames) override {
        long done = 0;
        while (done < frames) {
            int section = 0;
            const long bytes = ov_read(&file_, reinterpret_cast<char*>(out + done * channels_),
                                       int((frames - done) * channels_ * 2), 0, 2, 1, &section);
            if (bytes == 0) break;
            // A hole in the stream (OV_HOLE) is skipped; anything else is a broken file.
            if (bytes == OV_HOLE) continue;
            if (bytes < 0) {
                error_ = "the Ogg Vorbis stream is broken";
                return -1;
            }
            done += bytes / (2 * channels_);
        }
        return done;
    }
    bool rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

private:
    OggVorbis_File file_{};
    bool opened_ = false;
};

class Mp3Decoder final : public MusicDecoder {
public:
    bool open(const std::string& path) {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int err = MPG123_OK;
        handle_ = mpg123_new(nullptr, &err);
        if (!handle_) {
            error_ = mpg123_plain_strerror(err);
            return false;
        }
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Whatever rate and channels the file has, 16-bit signed out.
        mpg123_format_none(handle_);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_open(handle_, path.c_str()) != MPG123_OK ||
            mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
            error_ = "not a readable MP3 stream";
            return false;
        }
        rate_ = int(rate);
        channels_ = channels;
        return true;
    }
    ~Mp3Decoder() override {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }
    long read(int16_t* out, long frames) override {
        long done = 0;
        while (done < frames) {
            size_t bytes = 0;
            const int err = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out + done * channels_),
                                        size_t((frames - done) * channels_ * 2), &bytes);
            done += long(bytes) / (2 * channels_);
            if (err == MPG123_DONE) break;
            // The format was fixed at the start: a new one mid-stream cannot be followed.
            if (err == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(handle_, &rate, &channels, &encoding);
                if (rate == rate_ && channels == channels_) continue;
                error_ = "the MP3 stream changes its format";
                return -1;
            }
            if (err != MPG123_OK) {
                error_ = std::string("the MP3 stream is broken: ") + mpg123_strerror(handle_);
                return -1;
            }
            if (bytes == 0) break;
        }
        return done;
    }
    bool rewind() override { return mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

private:
    mpg123_handle* handle_ = nullptr;
};

// A little-endian field of a module; reads past the end give 0 (a header cut short is DUMB's to
// refuse).
uint64_t field(const std::vector<uint8_t>& b, uint64_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | (at + uint64_t(i) < b.size() ? b[size_t(at) + size_t(i)] : 0);
    return v;
}

// What, in a module's sample headers, DUMB cannot be trusted with; null when nothing. Its
// loaders allocate and read whatever length a sample header says, so one damaged length
// (gigabytes, in a file of a few hundred bytes) holds the game in the loader for seconds and
// takes memory it may not have; a compressed IT sample spends at least one bit on each sample.
// Its IT loader ends the whole program on a compressed stereo sample, and its mixer divides by
// a sample rate of 0 and spins for ever on one of 2^31 or more (the trackers' own limit is
// 9999999 Hz). A MOD's lengths are 16-bit word counts and its rates fixed: bounded already.
const char* sample_fault(const std::vector<uint8_t>& b, MusicFormat format) {
    static const char* const past_end = "a sample runs past the end of the file";
    static const char* const bad_rate = "a sample's rate is 0 or above 9999999 Hz";
    constexpr uint64_t MaxSampleRate = 9999999;
    const uint64_t size = b.size();
    if (format == MusicFormat::It) {
        const uint64_t orders = field(b, 0x20, 2), instruments = field(b, 0x22, 2), samples = field(b, 0x24, 2);
        const uint64_t table = 0xC0 + orders + 4 * instruments;
        for (uint64_t i = 0; i < samples; ++i) {
            const uint64_t header = field(b, table + 4 * i, 4);
            const uint64_t flags = field(b, header + 0x12, 1);
            if (!(flags & 1)) continue;  // no sample data
            if ((flags & 8) && (flags & 4)) return "a compressed stereo sample, which the module player can't read";
            const uint64_t length = field(b, header + 0x30, 4) * (flags & 2 ? 2 : 1) * (flags & 4 ? 2 : 1);
            if (flags & 8 ? length > 8 * size : length > size) return past_end;
            if (const uint64_t rate = field(b, header + 0x3C, 4); rate == 0 || rate > MaxSampleRate) return bad_rate;
        }
    } else if (format == MusicFormat::S3m) {
        const uint64_t orders = field(b, 0x20, 2), instruments = field(b, 0x22, 2);
        for (uint64_t i = 0; i < instruments; ++i) {
            const uint64_t header = 16 * field(b, 0x60 + orders + 2 * i, 2);
            // DUMB reads a length whatever the type says; an AdLib instrument (2 to 7) holds
            // its registers there instead.
            const uint64_t type = field(b, header, 1);
            if (type >= 2 && type <= 7) continue;
            const uint64_t flags = field(b, header + 0x1F, 1);
            if (field(b, header + 0x10, 4) * (flags & 4 ? 2 : 1) * (flags & 2 ? 2 : 1) > size) return past_end;
            if (type != 1) continue;  // no sample to play
            if (const uint64_t rate = field(b, header + 0x20, 4); rate == 0 || rate > MaxSampleRate) return bad_rate;
        }
    } else if (format == MusicFormat::Xm) {
        uint64_t at = 60 + field(b, 60, 4);
        const uint64_t patterns = field(b, 70, 2), instruments = field(b, 72, 2);
        for (uint64_t p = 0; p < patterns && at < size; ++p) at += field(b, at, 4) + field(b, at + 7, 2);
        for (uint64_t i = 0; i < instruments && at < size; ++i) {
            const uint64_t count = field(b, at + 27, 2), header_size = count ? field(b, at + 29, 4) : 0;
            uint64_t header = at + field(b, at, 4), data = 0;
            for (uint64_t s = 0; s < count && header < size; ++s, header += header_size) data += field(b, header, 4);
            if (data > size) return past_end;
            at = header + data;
        }
    }
    return nullptr;
}

// The largest module file read: far beyond any tracker song.
constexpr long MaxModuleBytes = 64L << 20;

// Modules are rendered at this rate, in stereo.
constexpr int ModuleRate = 44100;

class ModuleDecoder final : public MusicDecoder {
public:
    bool open(const std::string& path, MusicFormat format) {
        static std::once_flag once;
        std::call_once(once, [] { dumb_register_stdfiles(); });
        rate_ = ModuleRate;
        channels_ = 2;
        if (!check(path, format)) return false;
        switch (format) {
            case MusicFormat::Mod: duh_ = dumb_load_mod_quick(path.c_str()); break;
            case MusicFormat::S3m: duh_ = dumb_load_s3m_quick(path.c_str()); break;
            case MusicFormat::Xm: duh_ = dumb_load_xm_quick(path.c_str()); break;
            default: duh_ = dumb_load_it_quick(path.c_str()); break;
        }
        if (!duh_) {
            error_ = std::string("not a readable ") + music_format_name(format) + " module";
            return false;
        }
        // DUMB divides by the tempo when it starts playing: a tempo of 0 would stop the game.
        DUMB_IT_SIGDATA* song = duh_get_it_sigdata(duh_);
        if (!song || dumb_it_sd_get_initial_speed(song) <= 0 || dumb_it_sd_get_initial_tempo(song) <= 0) {
            error_ = "the module's speed or tempo is 0";
            return false;
        }
        return start();
    }
    ~ModuleDecoder() override {
        if (renderer_) duh_end_sigrenderer(renderer_);
        if (duh_) unload_duh(duh_);
    }
    long read(int16_t* out, long frames) override {
        // The loop callback ends the rendering where the module would start again.
        return duh_render(renderer_, 16, 0, 1.0f, 65536.0f / float(rate_), frames, out);
    }
    bool rewind() override {
        if (renderer_) duh_end_sigrenderer(renderer_);
        return start();
    }

private:
    // What must hold before DUMB reads the file: a size it can hold, samples that fit in it.
    bool check(const std::string& path, MusicFormat format) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            error_ = "can't find it";
            return false;
        }
        std::vector<uint8_t> bytes;
        uint8_t chunk[65536];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= size_t(MaxModuleBytes))
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
        if (bytes.size() > size_t(MaxModuleBytes)) {
            error_ = "the module is larger than 64 MB";
            return false;
        }
        if (const char* fault = sample_fault(bytes, format)) {
            error_ = fault;
            return false;
        }
        return true;
    }
    bool start() {
        renderer_ = duh_start_sigrenderer(duh_, 0, channels_, 0);
        if (!renderer_) {
            error_ = "the module does not play";
            return false;
        }
        DUMB_IT_SIGRENDERER* it = duh_get_it_sigrenderer(renderer_);
        dumb_it_set_loop_callback(it, &dumb_it_callback_terminate, nullptr);
        dumb_it_set_xm_speed_zero_callback(it, &dumb_it_callback_terminate, nullptr);
        return true;
    }
    DUH* duh_ = nullptr;
    DUH_SIGRENDERER* renderer_ = nullptr;
};

}  // namespace

MusicFormat sniff_music(const uint8_t* head, size_t size, const std::string& extension) {
    if (starts_with_at(head, size, 0, "OggS")) return MusicFormat::Ogg;
    if (starts_with_at(head, size, 0, "Extended Module:")) return MusicFormat::Xm;
    if (starts_with_at(head, size, 0, "IMPM")) return MusicFormat::It;
    if (starts_with_at(head, size, 44, "SCRM")) return MusicFormat::S3m;
    if (mod_signature(head, size)) return MusicFormat::Mod;
    if (starts_with_at(head, size, 0, "ID3") || mpeg_frame(head, size)) return MusicFormat::Mp3;
    // A 15-sample MOD (20-byte title, 15 sample headers, order list) carries no signature.
    if (lower(extension) == "mod" && size >= 600) return MusicFormat::Mod;
    return MusicFormat::None;
}

const char* music_format_name(MusicFormat format) {
    switch (format) {
        case MusicFormat::Ogg: return "Ogg Vorbis";
        case MusicFormat::Mp3: return "MP3";
        case MusicFormat::Mod: return "MOD";
        case MusicFormat::S3m: return "S3M";
        case MusicFormat::Xm: return "XM";
        case MusicFormat::It: return "IT";
        default: return "unknown";
    }
}

std::unique_ptr<MusicDecoder> open_music(const std::string& path, MusicFormat& format, std::string& error) {
    format = MusicFormat::None;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "can't find it";
        return nullptr;
    }
    uint8_t head[MusicSniffBytes];
    const size_t size = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    const std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot + 1) : "";
    format = sniff_music(head, size, ext);
    if (format == MusicFormat::None) {
        error = size == 0 ? "the file is empty" : "not in a music format the game plays (Ogg Vorbis, MP3, MOD, S3M, XM, IT)";
        return nullptr;
    }
    bool opened = false;
    std::unique_ptr<MusicDecoder> decoder;
    if (format == MusicFormat::Ogg) {
        auto ogg = std::make_unique<OggDecoder>();
        opened = ogg->open(path);
        decoder = std::move(ogg);
    } else if (format == MusicFormat::Mp3) {
        auto mp3 = std::make_unique<Mp3Decoder>();
        opened = mp3->open(path);
        decoder = std::move(mp3);
    } else {
        auto module = std::make_unique<ModuleDecoder>();
        opened = module->open(path, format);
        decoder = std::move(module);
    }
    if (!opened) {
        error = decoder->error();
        return nullptr;
    }
    return decoder;
}
