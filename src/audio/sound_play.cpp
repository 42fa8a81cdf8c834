// sound_play.cpp: every sound the program makes is started here, through one call of
// play_sample.
#include <algorithm>
#include <vector>

#include "audio/audio.h"
#include "deffile/config.h"

const SoundArchive* common_sound_archive = nullptr;

namespace {

constexpr int SampleLevelMax = 255;  // play_sample's volume and pan range is 0..255

std::vector<SampleStart>* capture = nullptr;

// The entry a start plays, or null when it plays nothing.
const SoundEntry* playable(const SampleStart& sample) {
    if (!sample.archive) return nullptr;
    const SoundEntry* entry = find_sound(*sample.archive, sample.group, sample.number);
    if (!entry || !entry->sample || sample.frequency <= 0) return nullptr;
    return entry;
}

}  // namespace

// play_sample is only ever reached from here. Volume and pan are held to the range the mixer
// indexes its tables with, and a rate of 0 or below would leave a voice that never ends (or
// run backwards out of the sample), so such a sound is not started.
void start_sample(const SampleStart& sample) {
    if (capture) {
        capture->push_back(sample);
        return;
    }
    log_sample(sample);
    play_sample_unlogged(sample);
}

void log_sample(const SampleStart& sample) {
    if (!sound_log_open() || !playable(sample)) return;
    log_sample_start(sound_archive_name(sample.archive, sample.side), sample.group, sample.number,
                     std::clamp(sample.volume, 0, SampleLevelMax), std::clamp(sample.pan, 0, SampleLevelMax),
                     sample.frequency, sample.loop != 0 ? 1 : 0);
}

void play_sample_unlogged(const SampleStart& sample) {
    const SoundEntry* entry = playable(sample);
    // Headless runs and machines without a sound device have no driver: the log is all there is.
    if (!entry || !digi_driver || digi_driver->id == DIGI_NONE) return;
    play_sample(entry->sample.get(), std::clamp(sample.volume, 0, SampleLevelMax),
                std::clamp(sample.pan, 0, SampleLevelMax), sample.frequency, sample.loop != 0 ? 1 : 0);
}

void stop_sample_start(const SampleStart& sample) {
    const SoundEntry* entry = playable(sample);
    if (!entry || !digi_driver || digi_driver->id == DIGI_NONE) return;
    stop_sample(entry->sample.get());
}

void set_sample_capture(std::vector<SampleStart>* into) { capture = into; }

SampleStart archive_sample(const SoundArchive* archive, int32_t group, int32_t number) {
    SampleStart sample;
    sample.archive = archive;
    sample.group = group;
    sample.number = number;
    sample.volume = Config.SoundWavVolume;
    return sample;
}

void play_sound(const SoundArchive* archive, int32_t group, int32_t number) {
    start_sample(archive_sample(archive, group, number));
}
