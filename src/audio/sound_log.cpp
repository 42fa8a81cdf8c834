// sound_log.cpp: --sound-log: one line per sample started, so that headless runs show what
// would have been heard.
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/audio.h"

namespace {

RunLog sound_log{"sound log"};
int64_t log_tick = 0;

struct NamedArchive {
    const SoundArchive* archive;
    std::string name;
};
std::vector<NamedArchive> archive_names;

}  // namespace

bool open_sound_log(const std::string& path, std::string& error) { return run_log_open(sound_log, path, error); }

void close_sound_log() { run_log_close(sound_log); }

bool sound_log_open() { return sound_log.file != nullptr; }

void set_sound_log_tick(int64_t tick) { log_tick = tick; }

void name_sound_archive(const SoundArchive* archive, const std::string& name) {
    for (NamedArchive& named : archive_names)
        if (named.archive == archive) {
            named.name = name;
            return;
        }
    archive_names.push_back({archive, name});
}

std::string sound_archive_name(const SoundArchive* archive, int side) {
    if (archive && archive == common_sound_archive) return "common";
    // Both sides may play the same character, so the side that plays the sound names it.
    if (side == 1 || side == 2) return side == 2 ? "p2" : "p1";
    for (const NamedArchive& named : archive_names)
        if (named.archive == archive) return named.name;
    return "sounds";
}

void log_sample_start(const std::string& archive, int32_t group, int32_t number, int volume, int pan,
                      int frequency, int loop) {
    if (!sound_log.file) return;
    char fields[96];
    std::snprintf(fields, sizeof fields, "%d %d %d %d %d %d", int(group), int(number), volume, pan, frequency,
                  loop);
    // A run may end through allegro_exit or a report, so each line is on disk at once.
    run_log_write(sound_log, std::to_string(log_tick) + " " + archive + " " + fields, true);
}

void log_music(const std::string& file, const char* what) {
    if (!sound_log.file) return;
    run_log_write(sound_log, std::to_string(log_tick) + " music " + file + " " + what, true);
}
