// music.h: the music: one decoder per file format behind one interface, and the one stream that
// plays (or, without a sound driver, decodes at the pace of the logic ticks) the music the
// screens ask for, with its sound-log lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// ---------------------------------------------------------------------------
// music_decode.cpp: the formats

enum class MusicFormat { None, Ogg, Mp3, Mod, S3m, Xm, It };

// The format a file's first bytes show; `extension` (without its dot, any case) only decides
// between formats the bytes leave open (a 15-sample MOD has no signature). None: no format the
// game plays.
MusicFormat sniff_music(const uint8_t* head, size_t size, const std::string& extension);
const char* music_format_name(MusicFormat format);
// The bytes sniff_music needs to see (a MOD's signature sits at 1080).
constexpr size_t MusicSniffBytes = 1084;

// Interleaved signed 16-bit PCM out of one music file.
class MusicDecoder {
public:
    virtual ~MusicDecoder() = default;
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // Up to `frames` frames into `out` (frames x channels samples); the number read, 0 at the
    // end of the music, -1 on a fault that error() names.
    virtual long read(int16_t* out, long frames) = 0;
    // Back to the first frame, for a loop; false on a fault.
    virtual bool rewind() = 0;
    const std::string& error() const { return error_; }

protected:
    int rate_ = 0;
    int channels_ = 0;
    std::string error_;
};

// Opens `path` in the format its content shows. Null with `error` set when the file is missing,
// in no format the game plays, or does not open in its format; `format` says which it is.
std::unique_ptr<MusicDecoder> open_music(const std::string& path, MusicFormat& format, std::string& error);

// ---------------------------------------------------------------------------
// music_play.cpp: the music playing

// The frames of one stream buffer: the most a drawn frame decodes (about 93 ms at 44.1 kHz).
constexpr int MusicStreamFrames = 4096;

// What a screen wants heard: the file as the data wrote it (the log's name, relative to the
// game folder), looping or played once. An empty file is silence.
struct MusicCue {
    std::string file;
    bool loop = false;
    bool operator==(const MusicCue&) const = default;
};

// Asks for `cue` from this logic tick on. The cue playing already (same file) goes on without
// a restart; another one stops it ("TICK music FILE stop") and starts the new one ("start").
// A file that cannot be played is reported once per run and stays silent, with no line.
void music_cue(const MusicCue& cue);
// One logic tick's worth of decoding when no sound driver takes the stream: output dropped.
void music_tick();
// Refills the stream from the decoder, one buffer at most; with a sound driver, once a frame.
void music_frame();
// The playing music's voice volume again, after a change of the configuration's volumes.
void music_apply_volume();
// Stops the music (a logged stop) and forgets the run's reports; at the program's end.
void music_shutdown();
// The file playing (as written), empty when silent.
const std::string& music_playing();
// The voice volume a format plays at from the configuration: MidiVolume x the format's own
// volume / 255 (MP3Volume, ModVolume; Ogg has none and takes 255). -1: the configuration says
// the format is not played (PlayMP3 0, PlayMOD 0).
int music_volume(MusicFormat format);
