// sound_play.cpp: every sound the program makes is started here, through one call of
// play_sample.
#include <algorithm>

#include "audio/audio.h"
#include "deffile/config.h"

const SoundArchive* common_sound_archive = nullptr;

namespace {

constexpr int SampleLevelMax = 255;  // play_sample's volume and pan range is 0..255

}  // namespace

// play_sample is only ever reached from here. Volume and pan are held to the range the mixer
// indexes its tables with, and a rate of 0 or below would leave a voice that never ends (or
// run backwards out of the sample), so such a sound is not started.
void start_sample(const SampleStart& sample) {
    if (!sample.archive) return;
    const SoundEntry* entry = find_sound(*sample.archive, sample.group, sample.number);
    if (!entry || !entry->sample || sample.frequency <= 0) return;
    const int volume = std::clamp(sample.volume, 0, SampleLevelMax);
    const int pan = std::clamp(sample.pan, 0, SampleLevelMax);
    const int loop = sample.loop != 0 ? 1 : 0;
    if (sound_log_open())
        log_sample_start(sound_archive_name(sample.archive, sample.side), sample.group, sample.number, volume, pan,
                         sample.frequency, loop);
    // Headless runs and machines without a sound device have no driver: the log is all there is.
    if (!digi_driver || digi_driver->id == DIGI_NONE) return;
    play_sample(entry->sample.get(), volume, pan, sample.frequency, loop);
}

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
