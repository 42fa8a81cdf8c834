// fight_state.cpp: saving and restoring the fight in progress.
#include "fight/fight_state.h"

#include <algorithm>

namespace {

// Null when no stage is loaded; save and restore then leave the background alone.
std::vector<BackgroundElement>* stage_elements() {
    return camera.stage ? &camera.stage->background.elements : nullptr;
}

}  // namespace

// This is the one live fight. The references below name its parts, so writing to P1 or sound_queue
// writes into it, and assigning to it changes what all of them see.
FightState fight_state;

Player& P1 = fight_state.players[0];
Player& P2 = fight_state.players[1];
Match& match = fight_state.match;
EffectAnimList& announce_anims = fight_state.announce_anims;
EffectTextList& announce_texts = fight_state.announce_texts;
EffectAnimList& spark_list = fight_state.spark_list;
std::list<SoundRequest>& sound_queue = fight_state.sound_queue;
std::vector<SampleStart>& sample_starts = fight_state.sample_starts;
FightRandom& fight_random = fight_state.random;
int32_t& fight_tick_count = fight_state.fight_tick_count;

void fight_save(FightState& out) {
    out = fight_state;
    // The camera and the stage elements live outside fight_state. After the whole copy, the camera
    // and background fields are taken from the live camera and the stage's elements, in file
    // order.
    out.camera = camera;
    out.background.clear();
    if (const auto* elements = stage_elements())
        for (const BackgroundElement& e : *elements) out.background.push_back({e.anim_frame, e.anim_ticks, e.position});
}

void fight_restore(const FightState& in) {
    fight_state = in;
    camera = in.camera;
    if (auto* elements = stage_elements()) {
        // Only as many elements as both sides have are restored. If the stage has more elements
        // than were saved, the extra ones keep their current motion.
        const size_t count = std::min(elements->size(), in.background.size());
        for (size_t i = 0; i < count; ++i) {
            BackgroundElement& e = (*elements)[i];
            e.anim_frame = in.background[i].anim_frame;
            e.anim_ticks = in.background[i].anim_ticks;
            e.position = in.background[i].position;
        }
    }
}

bool fight_states_equal(const FightState& a, const FightState& b) {
    return a.players[0] == b.players[0] && a.players[1] == b.players[1] && a.match == b.match && a.camera == b.camera && a.announce_anims == b.announce_anims &&
           a.announce_texts == b.announce_texts && a.spark_list == b.spark_list && a.sound_queue == b.sound_queue &&
           a.sample_starts == b.sample_starts && a.background == b.background && a.random == b.random &&
           a.fight_tick_count == b.fight_tick_count;
}
