// hit_apply.cpp: the outcome of the hit check inside each fighter's tick: the attacker's pause
// and Move counters; the target's damage and KO, spark, sound, pause, received velocities and
// its guard or get-hit state.
#include <cstdint>

#include "fight/match_record.h"
#include "fight/effects.h"
#include "stage/camera.h"
#include "fight/fight.h"

namespace {

// States the engine sends a hit or guarding player to.
enum : int {
    StandGuardHit = 150,
    CrouchGuardHit = 152,
    AirGuardHit = 154,
    GuardedKo = 170,     // knocked out while guarding on the ground
    AirGuardedKo = 5020,
    GetHit = 5000,
    GetHitTrip = 5070,
};

struct CodeIndex {
    int code;
    int index;
};
// animtype codes and ground.type codes as the GetHitVar block numbers them.
constexpr CodeIndex anim_types[] = {{HitLight, 0}, {HitMedium, 1}, {HitHard, 2},
                                    {HitBack, 3},  {HitUp, 4},     {HitDiagUp, 5}};
constexpr CodeIndex ground_types[] = {{SymbolNone, 0}, {GroundHigh, 1}, {GroundLow, 2}, {GroundTrip, 3}};

template <size_t N>
int index_of(const CodeIndex (&table)[N], int code) {
    for (const CodeIndex& row : table)
        if (row.code == code) return row.index;
    return 0;
}

// The round's result when this attack is the deciding one; 0 for a class that names none.
int ko_kind(const HitDef& attack) {
    switch (attack.attr_class) {
    case TypeN: return attack.attr_type == TypeT ? KoThrow : KoNormal;
    case TypeS: return KoSpecial;
    case TypeH: return KoHyper;
    default: return 0;
    }
}

// Spark in front of the hit player, facing as the attacker does. The letter S takes it from
// the attacker's own actions and sprites, drawn with its palette; otherwise from the common
// fight effects.
void start_spark(const Player& target, const Player& attacker, const LetteredSpark& spark) {
    const HitDef& h = attacker.hitdef;
    const float x = target.x_pos + static_cast<float>(target.player_front) * target.facing +
                    static_cast<float>(h.sparkxy[0]) * target.facing;
    const float y = attacker.y_pos + static_cast<float>(h.sparkxy[1]);
    if (spark.letter == TypeS) {
        const CharacterData* own = attacker.chardata;
        if (!own) return;
        spark_add(spark.number, own->actions.get(), &own->sprites, x, y, attacker.facing, &attacker.draw_palette);
    } else {
        spark_add(spark.number, fight_effect_actions, fight_effect_sprites, x, y, attacker.facing, nullptr);
    }
}

void take_damage(Player& target, const Player& attacker, int damage, int kind) {
    target.life = whole_units(static_cast<double>(target.life) - damage);
    target.gethit.Damage = damage;
    if (target.life > 0) return;
    target.life = 0;
    target.alive = 0;
    if (!match.round_record) return;
    RoundRecord& round = *match.round_record;
    if (kind != 0) round.kind = kind;
    if (attacker.chardata && attacker.life == attacker.chardata->life) round.perfect = 1;
}

void set_velocity(GetHitVars& gethit, const float (&velocity)[2]) {
    gethit.XVel = velocity[0];
    gethit.YVel = velocity[1];
}

void take_guarded_hit(Player& target, const Player& attacker) {
    const HitDef& h = attacker.hitdef;
    start_spark(target, attacker, h.guard_sparkno);
    play_hit_sound(target, h.guardsound);
    take_damage(target, attacker, h.damage[1], KoGuarded);
    target.hitpause = h.guard_pausetime[1];
    const bool alive = target.alive != 0;
    switch (target.type) {
    case TypeS:
    case TypeC:
        set_velocity(target.gethit, h.guard_velocity);
        target.Hittime = h.guard_hittime;
        change_state(target, !alive ? GuardedKo : target.type == TypeS ? StandGuardHit : CrouchGuardHit);
        break;
    case TypeA:
        set_velocity(target.gethit, h.airguard_velocity);
        target.Hittime = h.air_hittime;
        change_state(target, alive ? AirGuardHit : AirGuardedKo);
        break;
    default: break;  // lying: nothing more
    }
}

void take_clean_hit(Player& target, const Player& attacker) {
    const HitDef& h = attacker.hitdef;
    GetHitVars& got = target.gethit;
    start_spark(target, attacker, h.sparkno);
    play_hit_sound(target, h.hitsound);
    take_damage(target, attacker, h.damage[0], ko_kind(h));
    if (target.type == TypeS || target.type == TypeC) {
        got.Fall = h.fall;
        set_velocity(got, h.ground_velocity);
        target.Hittime = h.ground_hittime;
    } else if (target.type == TypeA) {
        got.Fall = h.air_fall;
        set_velocity(got, h.air_velocity);
        target.Hittime = h.air_hittime;
    }
    got.Fall_Recover = h.fall_recover;
    got.Fall_RecoverTime = h.fall_recovertime;
    target.recover_time = h.fall_recovertime;
    got.Fall_XVel = h.fall_xvelocity != UndefinedFloat ? h.fall_xvelocity : got.XVel;
    got.Fall_YVel = h.fall_yvelocity;
    target.hitpause = h.pausetime[1];
    got.AnimType = index_of(anim_types, h.animtype);
    got.GroundType = index_of(ground_types, h.ground_type);
    // The velocities are the get-hit states' to apply (HitVelSet); p2stateno runs the
    // attacker's own state on the target.
    if (h.p2stateno != UndefinedValue) {
        target.state_owner_states = attacker.chardata ? attacker.chardata->states.get() : nullptr;
        change_state(target, h.p2stateno);
    } else {
        change_state(target, h.ground_type == GroundTrip ? GetHitTrip : GetHit);
    }
}

// The attacker's side of a connecting attack.
void attack_connected(Player& attacker, const Player& target) {
    const HitDef& h = attacker.hitdef;
    attacker.MoveContact = 1;
    if (target.gethit.Guarded) {
        attacker.MoveGuarded = 1;
        attacker.hitpause = h.guard_pausetime[0];
        return;
    }
    attacker.hitpause = h.pausetime[0];
    attacker.MoveHit = 1;
    if (h.p1stateno != UndefinedValue) change_state(attacker, h.p1stateno);
}

}  // namespace

void apply_hit(Player& player) {
    const Player* enemy = player.enemy;
    if (!enemy) return;
    if (!player.got_hit) {
        if (player.hit_success) attack_connected(player, *enemy);
        return;
    }
    player.ctrl = 0;
    player.gethit.YAccel = enemy->hitdef.yaccel;
    if (player.gethit.Guarded) take_guarded_hit(player, *enemy);
    else take_clean_hit(player, *enemy);
}
