// fight_state.cpp: saving and restoring the fight in progress.
#include "fight/fight_state.h"

#include <algorithm>

namespace {

std::vector<BackgroundElement>* stage_elements() {
    return camera.stage ? &camera.stage->background.elements : nullptr;
}

}  // namespace

void fight_save(FightState& out) {
    out.players[0] = P1;
    out.players[1] = P2;
    out.match = match;
    out.camera = camera;
    out.announce_anims = announce_anims;
    out.announce_texts = announce_texts;
    out.spark_list = spark_list;
    out.sound_queue = sound_queue;
    out.background.clear();
    if (const auto* elements = stage_elements())
        for (const BackgroundElement& e : *elements) out.background.push_back({e.anim_frame, e.anim_ticks, e.position});
    out.random = fight_random;
    out.fight_tick_count = fight_tick_count;
}

void fight_restore(const FightState& in) {
    P1 = in.players[0];
    P2 = in.players[1];
    match = in.match;
    camera = in.camera;
    announce_anims = in.announce_anims;
    announce_texts = in.announce_texts;
    spark_list = in.spark_list;
    sound_queue = in.sound_queue;
    if (auto* elements = stage_elements()) {
        const size_t count = std::min(elements->size(), in.background.size());
        for (size_t i = 0; i < count; ++i) {
            BackgroundElement& e = (*elements)[i];
            e.anim_frame = in.background[i].anim_frame;
            e.anim_ticks = in.background[i].anim_ticks;
            e.position = in.background[i].position;
        }
    }
    fight_random = in.random;
    fight_tick_count = in.fight_tick_count;
}

bool fight_states_equal(const FightState& a, const FightState& b) {
    return a.players[0] == b.players[0] && a.players[1] == b.players[1] && a.match == b.match && a.camera == b.camera && a.announce_anims == b.announce_anims &&
           a.announce_texts == b.announce_texts && a.spark_list == b.spark_list && a.sound_queue == b.sound_queue &&
           a.background == b.background && a.random == b.random && a.fight_tick_count == b.fight_tick_count;
}
