// audio.h: sample playback from the sound archives, the log of every sample started
// (--sound-log), and the checked text logs of a headless run that the sound log is one of.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"

// The common sounds (the fight HUD's common.snd): the F sounds of PlaySnd and every hit or guard
// sound not written with S. The fight HUD's loader sets it; while it is null they play nothing.
extern const SoundArchive* common_sound_archive;

// ---------------------------------------------------------------------------
// sound_play.cpp: starting samples

constexpr int CentrePan = 128;
constexpr int NormalFrequency = 1000;  // play_sample's unit: 1000 is the sample's own rate

// One sample to start, as play_sample takes it. `side` is the side (1 or 2) whose own sounds
// `archive` is, so that the log names it; 0 for every other archive.
struct SampleStart {
    const SoundArchive* archive = nullptr;
    int32_t group = 0;
    int32_t number = 0;
    int volume = 0;
    int pan = CentrePan;
    int frequency = NormalFrequency;
    int loop = 0;
    int side = 0;
    bool operator==(const SampleStart&) const = default;
};

// Starts the sample and logs it. Volume and pan are held to the mixer's 0..255 and loop to 0 or
// 1; a null archive, a pair it lacks or a rate of 0 or below starts nothing.
void start_sample(const SampleStart& sample);
// start_sample in its two halves, for a caller that starts sounds at once and logs them later
// (online play logs a tick's sounds once the tick is final): the log line alone, the sound alone.
void log_sample(const SampleStart& sample);
void play_sample_unlogged(const SampleStart& sample);
// Stops every voice of the sample a start played (a sound a corrected tick no longer makes).
void stop_sample_start(const SampleStart& sample);
// While `into` is set, start_sample appends to it and neither plays nor logs; null ends that.
void set_sample_capture(std::vector<SampleStart>* into);
// A sound of an archive (menus, character select, announcements) at the base volume, centred,
// at its own rate, once.
SampleStart archive_sample(const SoundArchive* archive, int32_t group, int32_t number);
// archive_sample started at once. A null archive or a pair it lacks plays nothing.
void play_sound(const SoundArchive* archive, int32_t group, int32_t number);

// ---------------------------------------------------------------------------
// run_log.cpp: a headless run's text logs, every write checked. A failed write prints
// "vostri: can't write the WHAT PATH: reason" once, runs the failure action (the shell ends
// the run) and the run's exit code becomes 1.
struct RunLogCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct RunLog {
    const char* what;  // "state log", "sound log"
    std::string path{};
    std::unique_ptr<std::FILE, RunLogCloser> file{};
    bool failed = false;
};
bool run_log_open(RunLog& log, const std::string& path, std::string& error);
// Writes `line` and a newline; `flush` puts it on disk at once.
void run_log_write(RunLog& log, const std::string& line, bool flush);
void run_log_close(RunLog& log);
// False once any log lost a line: the run's exit code is then 1.
bool run_logs_complete();
// What a failed write does besides its message; none until set.
void set_run_log_failure_action(void (*action)());

// ---------------------------------------------------------------------------
// sound_log.cpp: one line per sample started, for headless runs and tests

// Opens (truncating) the log; false with a reason when the file cannot be written.
bool open_sound_log(const std::string& path, std::string& error);
void close_sound_log();
bool sound_log_open();
// The logic tick the lines are stamped with; the shell sets it as each tick starts.
void set_sound_log_tick(int64_t tick);
// The name an archive goes by in the log: "common" for the common sounds, "p1" or "p2" for a
// side's own (`side` 1 or 2), a name given here for the others (the HUD's and the motif's),
// else "sounds".
void name_sound_archive(const SoundArchive* archive, const std::string& name);
std::string sound_archive_name(const SoundArchive* archive, int side);
// "TICK ARCHIVE GROUP NUMBER VOLUME PAN FREQUENCY LOOP", TICK being the logic tick.
void log_sample_start(const std::string& archive, int32_t group, int32_t number, int volume, int pan,
                      int frequency, int loop);
// "TICK music FILE start" or "... stop": a music the screens started or stopped.
void log_music(const std::string& file, const char* what);
