// fight_sounds.cpp: the sounds of a fight tick: the delayed-sound queue of the announcements,
// and the start, once the tick is over, of every sample the tick asked for.
#include "fight/fight.h"
#include "match/match.h"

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
        sample_starts.push_back(archive_sample(it->archive, it->sound_group, it->sound_number));
        it = sound_queue.erase(it);
    }
}

void start_fight_samples() {
    for (const SampleStart& sample : sample_starts) start_sample(sample);
    sample_starts.clear();
}
