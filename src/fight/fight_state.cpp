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
    for (int side = 0; side < 2; ++side) {
        save_ai(fight_state.players[side], out.ai[side]);
        // The snapshot never points at live learning nodes: they may be freed before a restore.
        out.players[side].ai_tree = nullptr;
        out.players[side].ai_node = nullptr;
    }
    out.camera = camera;
    out.background.clear();
    if (const auto* elements = stage_elements())
        for (const BackgroundElement& e : *elements) out.background.push_back({e.anim_frame, e.anim_ticks, e.position});
}

void fight_restore(const FightState& in) {
    AiNode* trees[2], *nodes[2];
    for (int side = 0; side < 2; ++side) {
        trees[side] = fight_state.players[side].ai_tree;
        nodes[side] = fight_state.players[side].ai_node;
    }
    fight_state = in;
    for (int side = 0; side < 2; ++side) {
        Player& live = fight_state.players[side];
        // A side without saved learning data keeps its own.
        live.ai_tree = trees[side];
        live.ai_node = in.ai[side].present ? nullptr : nodes[side];
        restore_ai(live, in.ai[side]);
    }
    camera = in.camera;
    if (auto* elements = stage_elements()) {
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
