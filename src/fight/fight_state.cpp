// fight_state.cpp: saving and restoring the fight in progress.
#include "fight/fight_state.h"

#include <algorithm>

namespace {

std::vector<BackgroundElement>* stage_elements() {
    return camera.stage ? &camera.stage->background.elements : nullptr;
}

void save_ai(const Player& player, AiData& out) {
    out.present = player.is_computer && player.ai_tree;
    out.nodes.clear();
    out.window_node = false;
    out.window_node_key = -1;
    if (!out.present) return;
    for (const AiNode* node = ai_lowest(player.ai_tree); node; node = node->higher) {
        out.nodes.push_back(*node);
        out.nodes.back().lower = out.nodes.back().higher = nullptr;
    }
    if (player.ai_node) {
        out.window_node = true;
        out.window_node_key = player.ai_node->key;
    }
}

// The side's list is rebuilt from the saved nodes; the node its window used is found by key.
void restore_ai(Player& player, const AiData& in) {
    if (!in.present) return;
    ai_release_tree(player.ai_tree);
    player.ai_node = nullptr;
    AiNode* last = nullptr;
    for (const AiNode& saved : in.nodes) {
        AiNode* node = ai_new_node(saved.key, 0);
        AiNode* const keep_lower = last;
        *node = saved;
        node->lower = keep_lower;
        node->higher = nullptr;
        if (last) last->higher = node; else player.ai_tree = node;
        last = node;
        if (in.window_node && saved.key == in.window_node_key) player.ai_node = node;
    }
}

}  // namespace

void fight_save(FightState& out) {
    out.players[0] = P1;
    out.players[1] = P2;
    for (int side = 0; side < 2; ++side) {
        save_ai(side == 0 ? P1 : P2, out.ai[side]);
        // The snapshot never points at live learning nodes: they may be freed before a restore.
        out.players[side].ai_tree = nullptr;
        out.players[side].ai_node = nullptr;
    }
    out.match = match;
    out.camera = camera;
    out.announce_anims = announce_anims;
    out.announce_texts = announce_texts;
    out.spark_list = spark_list;
    out.sound_queue = sound_queue;
    out.sample_starts = sample_starts;
    out.background.clear();
    if (const auto* elements = stage_elements())
        for (const BackgroundElement& e : *elements) out.background.push_back({e.anim_frame, e.anim_ticks, e.position});
    out.random = fight_random;
    out.fight_tick_count = fight_tick_count;
}

void fight_restore(const FightState& in) {
    Player* const sides[2] = {&P1, &P2};
    for (int side = 0; side < 2; ++side) {
        Player& live = *sides[side];
        AiNode* tree = live.ai_tree;
        AiNode* node = live.ai_node;
        live = in.players[side];
        // A side without saved learning data keeps its own.
        live.ai_tree = tree;
        live.ai_node = in.ai[side].present ? nullptr : node;
        restore_ai(live, in.ai[side]);
    }
    match = in.match;
    camera = in.camera;
    announce_anims = in.announce_anims;
    announce_texts = in.announce_texts;
    spark_list = in.spark_list;
    sound_queue = in.sound_queue;
    sample_starts = in.sample_starts;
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
    for (int side = 0; side < 2; ++side) {
        if (!(a.players[side] == b.players[side])) return false;
        const AiData& x = a.ai[side];
        const AiData& y = b.ai[side];
        if (x.present != y.present || !(x.nodes == y.nodes) || x.window_node != y.window_node ||
            x.window_node_key != y.window_node_key)
            return false;
    }
    return a.match == b.match && a.camera == b.camera && a.announce_anims == b.announce_anims &&
           a.announce_texts == b.announce_texts && a.spark_list == b.spark_list && a.sound_queue == b.sound_queue &&
           a.sample_starts == b.sample_starts && a.background == b.background && a.random == b.random &&
           a.fight_tick_count == b.fight_tick_count;
}
