// hit_def.cpp: the HitDef controller: arming an attack from its attr, then evaluating every
// other parameter, with the defaults of absent keys, into the attacker's active HitDef.
#include <algorithm>

#include "deffile/config.h"
#include "fight/controller_params.h"
#include "fight/fight.h"

namespace {

// The parameter slots of one HitDef, read on the player that runs it. Every reader takes the
// value its key gives, or the fallback when the key is absent or has no value; nothing is kept
// from an earlier HitDef.
struct HitDefSlots {
    const Player& player;
    const StateController& controller;

    const ExprNode* tree(int slot) const { return param(controller, static_cast<size_t>(slot)); }

    int integer(const ExprNode* node, int fallback) const {
        int32_t value = fallback;
        int_param(player, node, value);
        return value;
    }
    float real(const ExprNode* node, float fallback) const {
        float value = fallback;
        float_param(player, node, value);
        return value;
    }

    // A word such as Hit, Miss, Dodge or None has no value of its own: its code is the value.
    int symbol(const ExprNode* node, int fallback) const {
        int32_t value;
        if (int_param(player, node, value)) return value;
        return node && node->kind == NodeName ? node->code : fallback;
    }

    int i(int slot, int fallback) const { return integer(tree(slot), fallback); }
    float f(int slot, float fallback) const { return real(tree(slot), fallback); }
    // Item k (from 1) of a pair or list slot.
    int item(int slot, int k, int fallback) const { return integer(list_item(k, tree(slot)), fallback); }

    template <size_t N>
    void ints(int slot, int (&out)[N], const int (&fallback)[N]) const {
        for (size_t k = 0; k < N; ++k) out[k] = item(slot, static_cast<int>(k + 1), fallback[k]);
    }
    void floats(int slot, float (&out)[2], float first, float second) const {
        out[0] = real(list_item(1, tree(slot)), first);
        out[1] = real(list_item(2, tree(slot)), second);
    }

    // "S2" (the attacker's own spark 2) or a plain number (a common spark).
    LetteredSpark spark(int slot, int fallback_number) const {
        LetteredSpark spark{NoLetter, fallback_number};
        const ExprNode* node = tree(slot);
        if (code_count(node) == 2) {
            spark.letter = integer(code_item(1, node), NoLetter);
            spark.number = integer(code_item(2, node), fallback_number);
        } else {
            spark.number = integer(node, fallback_number);
        }
        return spark;
    }

    // "S5, 0": a group that may carry a letter, then the sound's number.
    LetteredSound sound(int slot) const {
        LetteredSound sound;
        const ExprNode* group = list_item(1, tree(slot));
        if (code_count(group) == 2) {
            sound.letter = integer(code_item(1, group), NoLetter);
            sound.group = integer(code_item(2, group), 0);
        } else {
            sound.group = integer(group, 0);
        }
        sound.number = item(slot, 2, 0);
        return sound;
    }
};

// The two power defaults: the hit damage times the configuration's multiplier, then half of it.
void power_pair(const HitDefSlots& s, int slot, int damage, float multiplier, int (&out)[2]) {
    const int power = whole_units(static_cast<double>(damage) * multiplier);
    s.ints(slot, out, {power, power / 2});
}

float envshake_phase(const HitDefSlots& s, int slot, float freq) { return s.f(slot, freq >= 90.0f ? 90.0f : 0.0f); }

// Every slot after attr, in the order in which defaults may refer to slots read before them.
void evaluate_slots(const HitDefSlots& s, HitDef& h, const CharacterData* data) {
    h.hitflag = s.i(HdHitflag, 15);
    h.guardflag = s.i(HdGuardflag, 15);
    h.affectteam = s.i(HdAffectteam, 3012);
    h.animtype = s.i(HdAnimtype, HitLight);
    h.air_animtype = s.i(HdAirAnimtype, h.animtype);
    h.fall_animtype = s.i(HdFallAnimtype, h.air_animtype == HitUp ? HitUp : HitBack);
    h.priority = s.item(HdPriority, 1, 4);
    h.priority_type = s.symbol(list_item(2, s.tree(HdPriority)), PriorityHit);
    s.ints(HdDamage, h.damage, {0, 0});
    s.ints(HdPausetime, h.pausetime, {0, 0});
    s.ints(HdGuardPausetime, h.guard_pausetime, {h.pausetime[0], h.pausetime[1]});
    // The pause only counts down from above 0: a negative one would freeze its fighter for good.
    for (int* pause : {&h.pausetime[0], &h.pausetime[1], &h.guard_pausetime[0], &h.guard_pausetime[1]})
        *pause = std::max(*pause, 0);
    h.sparkno = s.spark(HdSparkno, 0);
    h.guard_sparkno = s.spark(HdGuardSparkno, data ? data->sparkno : 0);
    s.ints(HdSparkxy, h.sparkxy, {0, 0});
    h.hitsound = s.sound(HdHitsound);
    h.guardsound = s.sound(HdGuardsound);
    h.ground_type = s.symbol(s.tree(HdGroundType), GroundHigh);
    h.air_type = s.symbol(s.tree(HdAirType), h.ground_type);
    h.ground_slidetime = s.i(HdGroundSlidetime, 0);
    h.ground_hittime = s.i(HdGroundHittime, 0);
    h.guard_hittime = s.i(HdGuardHittime, h.ground_hittime);
    h.guard_slidetime = s.i(HdGuardSlidetime, h.guard_hittime);
    h.air_hittime = s.i(HdAirHittime, 20);
    h.guard_ctrltime = s.i(HdGuardCtrltime, h.guard_slidetime);
    h.guard_dist = s.i(HdGuardDist, data ? data->attack_dist : 0);
    h.yaccel = s.f(HdYaccel, 0.35f);
    s.floats(HdGroundVelocity, h.ground_velocity, 0.0f, 0.0f);
    s.floats(HdGuardVelocity, h.guard_velocity, h.ground_velocity[0], h.ground_velocity[1]);
    s.floats(HdAirVelocity, h.air_velocity, 0.0f, 0.0f);
    s.floats(HdAirguardVelocity, h.airguard_velocity, h.air_velocity[0] * 1.5f, h.air_velocity[1] * 0.5f);
    h.ground_cornerpush_veloff =
        s.f(HdGroundCornerpushVeloff, h.attr_state == TypeA ? 0.0f : h.guard_velocity[0] * 1.3f);
    h.air_cornerpush_veloff = s.f(HdAirCornerpushVeloff, h.ground_cornerpush_veloff);
    h.down_cornerpush_veloff = s.f(HdDownCornerpushVeloff, h.ground_cornerpush_veloff);
    h.guard_cornerpush_veloff = s.f(HdGuardCornerpushVeloff, h.ground_cornerpush_veloff);
    h.airguard_cornerpush_veloff = s.f(HdAirguardCornerpushVeloff, h.guard_cornerpush_veloff);
    h.airguard_ctrltime = s.i(HdAirguardCtrltime, h.guard_ctrltime);
    h.air_juggle = s.i(HdAirJuggle, 0);
    s.ints(HdMindist, h.mindist, {UndefinedValue, UndefinedValue});
    s.ints(HdMaxdist, h.maxdist, {UndefinedValue, UndefinedValue});
    s.ints(HdSnap, h.snap, {UndefinedValue, UndefinedValue});
    h.p1sprpriority = s.i(HdP1sprpriority, 1);
    h.p2sprpriority = s.i(HdP2sprpriority, 0);
    h.p1facing = s.i(HdP1facing, UndefinedValue);
    h.p1getp2facing = s.i(HdP1getp2facing, UndefinedValue);
    h.p2facing = s.i(HdP2facing, UndefinedValue);
    h.p1stateno = s.i(HdP1stateno, UndefinedValue);
    h.p2stateno = s.i(HdP2stateno, UndefinedValue);
    h.p2getp1state = s.i(HdP2getp1state, 1);
    h.forcestand = s.i(HdForcestand, h.ground_velocity[1] != 0.0f ? 1 : 0);
    h.fall = s.i(HdFall, 0);
    h.fall_xvelocity = s.f(HdFallXvelocity, UndefinedFloat);
    h.fall_yvelocity = s.f(HdFallYvelocity, -4.5f);
    h.fall_recover = s.i(HdFallRecover, 1);
    h.fall_recovertime = s.i(HdFallRecovertime, 4);
    h.fall_damage = s.i(HdFallDamage, 0);
    h.air_fall = s.i(HdAirFall, h.fall);
    s.floats(HdDownVelocity, h.down_velocity, h.air_velocity[0], h.air_velocity[1]);
    h.down_hittime = s.i(HdDownHittime, 0);
    h.down_bounce = s.i(HdDownBounce, 0);
    h.id = s.i(HdId, 0);
    h.chainID = s.i(HdChainID, -1);
    s.ints(HdNochainID, h.nochainID, {-1, -1});
    h.hitonce = s.i(HdHitonce, h.attr_type == TypeT ? 1 : 0);
    h.kill = s.i(HdKill, 1);
    h.guard_kill = s.i(HdGuardKill, 1);
    h.fall_kill = s.i(HdFallKill, 1);
    h.numhits = s.i(HdNumhits, 1);
    power_pair(s, HdGetpower, h.damage[0], Config.DefaultAttackLifeToPowerMul, h.getpower);
    power_pair(s, HdGivepower, h.damage[0], Config.DefaultGetHitLifeToPowerMul, h.givepower);
    h.palfx_time = s.i(HdPalfxTime, 0);
    s.ints(HdPalfxMul, h.palfx_mul, {256, 256, 256});
    s.ints(HdPalfxAdd, h.palfx_add, {0, 0, 0});
    h.envshake_time = s.i(HdEnvshakeTime, 0);
    h.envshake_freq = s.f(HdEnvshakeFreq, 60.0f);
    h.envshake_ampl = s.i(HdEnvshakeAmpl, -4);
    h.envshake_phase = envshake_phase(s, HdEnvshakePhase, h.envshake_freq);
    h.fall_envshake_time = s.i(HdFallEnvshakeTime, 0);
    h.fall_envshake_freq = s.f(HdFallEnvshakeFreq, 60.0f);
    h.fall_envshake_ampl = s.i(HdFallEnvshakeAmpl, -4);
    h.fall_envshake_phase = envshake_phase(s, HdFallEnvshakePhase, h.fall_envshake_freq);
}

}  // namespace

void execute_hitdef(Player& player, const StateController& controller) {
    const HitDefSlots s{player, controller};
    const ExprNode* attr = s.tree(HdAttr);
    if (!attr) {
        player.Hitdefactive = 0;
        return;
    }
    // attr arms the attack one part at a time: a part without a value stops the controller
    // and leaves the rest of the HitDef, armed or not, as it was.
    HitDef& h = player.hitdef;
    int32_t value;
    if (!int_param(player, list_item(1, attr), value)) return;
    h.attr_state = value;
    const ExprNode* letters = list_item(2, attr);
    if (!int_param(player, code_item(1, letters), value)) return;
    h.attr_class = value;
    if (!int_param(player, code_item(2, letters), value)) return;
    h.attr_type = value;
    player.Hitdefactive = 1;
    evaluate_slots(s, h, player.chardata);
}
