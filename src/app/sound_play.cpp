// sound_play.cpp: every sound the program makes: archive sounds, hit sounds, PlaySnd requests
// and the delayed-sound queue, all started through one call of play_sample.
#include "app/sound.h"

#include <algorithm>
#include <cmath>

#include "app/scene.h"
#include "character/character.h"
#include "deffile/config.h"

const SoundArchive* common_sound_archive = nullptr;

namespace {

constexpr int SampleLevelMax = 255;  // play_sample's volume and pan range is 0..255

const SoundArchive* own_sounds(const Player& player) {
    return player.chardata ? &player.chardata->sounds : nullptr;
}

// play_sample is only ever reached from here. Volume and pan are held to the range the mixer
// indexes its tables with, and a rate of 0 or below would leave a voice that never ends (or
// run backwards out of the sample), so such a sound is not started.
void start_sample(const SoundArchive* archive, const Player* owner, int32_t group, int32_t number,
                  int volume, int pan, int frequency, int loop) {
    if (!archive) return;
    const SoundEntry* entry = find_sound(*archive, group, number);
    if (!entry || !entry->sample || frequency <= 0) return;
    volume = std::clamp(volume, 0, SampleLevelMax);
    pan = std::clamp(pan, 0, SampleLevelMax);
    loop = loop != 0 ? 1 : 0;
    if (sound_log_open())
        log_sample_start(sound_archive_name(archive, owner), group, number, volume, pan, frequency, loop);
    // Headless runs and machines without a sound device have no driver: the log is all there is.
    if (!digi_driver || digi_driver->id == DIGI_NONE) return;
    play_sample(entry->sample.get(), volume, pan, frequency, loop);
}

// A float product into play_sample's int, truncated toward zero; far values saturate.
int truncate_level(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The mixer's pan for a fighter where it stands on the screen: the centre column at 128 and
// the edges at the ends (0 and 256, which the mixer's range holds at 255). The scene is one
// world unit per column, SceneCentreX columns either side of the camera.
double pan_on_screen(float x_pos) {
    const double from_centre = double(x_pos) - double(camera.x);
    return CentrePan + std::trunc(from_centre * CentrePan / SceneCentreX);
}

}  // namespace

void play_sound(const SoundArchive* archive, int32_t group, int32_t number) {
    start_sample(archive, nullptr, group, number, Config.SoundWavVolume, CentrePan, NormalFrequency, 0);
}

void play_hit_sound(const Player& player, const LetteredSound& sound) {
    const SoundArchive* archive = sound.letter == TypeS ? own_sounds(player) : common_sound_archive;
    start_sample(archive, &player, sound.group, sound.number, Config.SoundWavVolume, CentrePan,
                 NormalFrequency, 0);
}

void play_snd_request(Player& player, const SoundRequest& request) {
    if (request.group == -1 || request.number == -1) return;
    const SoundArchive* archive = request.prefix == TypeF ? common_sound_archive : own_sounds(player);
    const int volume = truncate_level(double(Config.SoundWavVolume) + request.volume);
    // A relative pan moves the sound from where the fighter stands on the screen.
    const double anchor = request.abspan ? CentrePan : pan_on_screen(player.x_pos);
    const int pan = truncate_level(double(request.pan) + anchor);
    const int frequency = truncate_level(double(request.freqmul) * NormalFrequency);
    start_sample(archive, &player, request.group, request.number, volume, pan, frequency, request.loop);
}

void queue_sound(const SoundArchive* archive, int32_t group, int32_t number, int32_t delay) {
    SoundRequest& record = sound_queue.emplace_back();
    record.group = -1;  // the queue's records carry their sound in the reference below
    record.number = -1;
    record.archive = archive;
    record.sound_group = group;
    record.sound_number = number;
    record.delay = delay;
}

void sound_queue_tick() {
    for (auto it = sound_queue.begin(); it != sound_queue.end();) {
        if (it->delay >= 1) {
            --it->delay;
            ++it;
            continue;
        }
        // Only this record goes; the ones after it keep their places and delays.
        const SoundRequest record = *it;
        it = sound_queue.erase(it);
        play_sound(record.archive, record.sound_group, record.sound_number);
    }
}
