// music_play.cpp: the one music stream. With a sound driver an Allegro audio stream plays it,
// refilled once a drawn frame with one buffer at most, so decoding never holds up a frame by
// more than one buffer's worth. Without one (headless, Sound 0, no device) the same decoder runs
// one logic tick's worth of frames each tick and its output is dropped, so a broken file shows
// up in those runs too. Nothing here touches a fight: the log lines follow the screens' cues
// alone, never how far the decoder got.
#include <algorithm>
#include <set>
#include <vector>

#include "audio/audio.h"
#include "audio/music.h"
#include "deffile/config.h"

namespace {

constexpr int StreamFrames = MusicStreamFrames;
constexpr int TicksPerSecond = 60;
constexpr int MaxLevel = 255;

struct StreamStopper {
    void operator()(AUDIOSTREAM* stream) const {
        if (digi_driver) stop_audio_stream(stream);
    }
};

struct Music {
    MusicCue cue;            // what the screens ask for
    bool logged = false;     // its start line was written: its stop will be
    MusicFormat format = MusicFormat::None;
    std::unique_ptr<MusicDecoder> decoder;  // null: silent (failed, ended or not played)
    std::unique_ptr<AUDIOSTREAM, StreamStopper> stream;
    std::vector<int16_t> scratch;
};

Music music;
std::set<std::string> reported;  // the files whose fault was said this run

bool sound_driver() { return digi_driver && digi_driver->id != DIGI_NONE; }

void report_once(const std::string& file, const std::string& reason) {
    if (!reported.insert(file).second) return;
    std::fprintf(stderr, "vostri: can't play the music %s: %s; the game goes on without it\n", file.c_str(),
                 reason.c_str());
}

void silence() {
    music.stream.reset();
    music.decoder.reset();
}

// Up to `frames` frames; a looping music starts again at its end (once per call, so a file that
// gives no frame at all cannot spin). Fewer frames at the end of a music played once; a fault
// is said once and leaves the music silent.
long decode(int16_t* out, long frames) {
    long done = 0;
    bool rewound = false;
    while (music.decoder && done < frames) {
        const long got = music.decoder->read(out + done * music.decoder->channels(), frames - done);
        if (got < 0) {
            report_once(music.cue.file, music.decoder->error());
            silence();
            break;
        }
        done += got;
        if (got > 0) continue;
        if (!music.cue.loop || rewound || !music.decoder->rewind()) {
            music.decoder.reset();  // the stream, if any, plays out the silence below
            break;
        }
        rewound = true;
    }
    return done;
}

void stop() {
    if (music.logged) log_music(music.cue.file, "stop");
    music.logged = false;
    silence();
}

}  // namespace

int music_volume(MusicFormat format) {
    int own = MaxLevel;
    if (format == MusicFormat::Mp3) {
        if (!Config.PlayMP3) return -1;
        own = Config.SoundMP3Volume;
    } else if (format != MusicFormat::Ogg && format != MusicFormat::None) {
        if (!Config.PlayMOD) return -1;
        own = Config.ModVolume;
    }
    return std::clamp(Config.SoundMidiVolume, 0, MaxLevel) * std::clamp(own, 0, MaxLevel) / MaxLevel;
}

void music_cue(const MusicCue& cue) {
    if (cue.file == music.cue.file) {
        music.cue.loop = cue.loop;
        return;
    }
    stop();
    music.cue = cue;
    if (cue.file.empty()) return;
    std::string error;
    music.decoder = open_music(cue.file, music.format, error);
    if (!music.decoder) {
        report_once(cue.file, error);
        return;
    }
    const int volume = music_volume(music.format);
    // The player turned this format off: silent, and nothing to say.
    if (volume < 0) {
        music.decoder.reset();
        return;
    }
    log_music(cue.file, "start");
    music.logged = true;
    if (sound_driver() && Config.Sound != 0)
        music.stream.reset(play_audio_stream(StreamFrames, 16, music.decoder->channels() == 2,
                                             music.decoder->rate(), volume, 128));
}

void music_tick() {
    if (!music.decoder || music.stream) return;
    const long frames = (music.decoder->rate() + TicksPerSecond - 1) / TicksPerSecond;
    music.scratch.resize(size_t(frames * music.decoder->channels()));
    decode(music.scratch.data(), frames);
}

void music_frame() {
    if (!music.stream) return;
    auto* buffer = static_cast<uint16_t*>(get_audio_stream_buffer(music.stream.get()));
    if (!buffer) return;
    const int channels = music.stream->samp->stereo ? 2 : 1;
    const size_t samples = size_t(StreamFrames * channels);
    music.scratch.resize(samples);
    const long got = decode(music.scratch.data(), StreamFrames);
    std::fill(music.scratch.begin() + got * channels, music.scratch.end(), int16_t(0));
    // Allegro's samples are unsigned.
    for (size_t i = 0; i < samples; ++i) buffer[i] = uint16_t(music.scratch[i]) ^ 0x8000u;
    free_audio_stream_buffer(music.stream.get());
}

void music_apply_volume() {
    if (music.stream) voice_set_volume(music.stream->voice, std::max(music_volume(music.format), 0));
}

void music_shutdown() {
    music_cue(MusicCue{});
    reported.clear();
}

const std::string& music_playing() {
    static const std::string none;
    return music.logged ? music.cue.file : none;
}
