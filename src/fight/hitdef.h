// hitdef.h: the evaluated values of a fighter's last HitDef, one field per
// parameter slot, with the value each slot holds when its key is absent.
#pragma once
#include <cstdint>

#include "expr/expr.h"

// Letter of a spark number or sound group written with a prefix (S: the
// attacker's own sprites, the hit player's own sounds); NoLetter otherwise.
constexpr int NoLetter = -1;

struct LetteredSpark {
    int letter = NoLetter;
    int number = 0;
    bool operator==(const LetteredSpark&) const = default;
};

struct LetteredSound {
    int letter = NoLetter;
    int group = 0;
    int number = 0;
    bool operator==(const LetteredSound&) const = default;
};

// Slot order of the HitDef parameters. Pairs and triples are arrays whose
// element k is list item k + 1. Slots whose default is derived from another
// key at execution hold UndefinedValue (UndefinedFloat) until a HitDef runs;
// "not given" slots keep it.
struct HitDef {
    int attr_state = UndefinedValue;  // slot 0: S, C or A
    int attr_class = UndefinedValue;  //   N, S or H
    int attr_type = UndefinedValue;   //   A, T or P
    int hitflag = 15;                 // bits: 1 H, 2 L, 4 A, 8 F, 16 D, 32 +, 64 -
    int guardflag = 15;
    int affectteam = 3012;
    int animtype = HitLight;
    int air_animtype = UndefinedValue;           // default: animtype
    int air_type = UndefinedValue;               // default: ground_type
    int air_hittime = 20;
    float air_velocity[2] = {0.0f, 0.0f};
    float air_cornerpush_veloff = UndefinedFloat;  // default: ground_cornerpush_veloff
    int air_juggle = 0;
    int air_fall = UndefinedValue;               // default: fall
    int fall = 0;
    int fall_animtype = UndefinedValue;          // default: Up if air_animtype is Up, else Back
    float fall_xvelocity = UndefinedFloat;       // not given: the hit's x velocity is used
    float fall_yvelocity = -4.5f;
    int fall_recover = 1;
    int fall_recovertime = 4;
    int fall_damage = 0;
    int fall_kill = 1;
    int fall_envshake_time = 0;
    float fall_envshake_freq = 60.0f;
    int fall_envshake_ampl = -4;
    float fall_envshake_phase = UndefinedFloat;  // default: 90 if the freq is at least 90, else 0
    int priority = 4;                            // slot 24: value, then type
    int priority_type = PriorityHit;
    int damage[2] = {0, 0};                      // hit damage, guard damage
    int pausetime[2] = {0, 0};                   // attacker's pause, target's shake
    int guard_pausetime[2] = {UndefinedValue, UndefinedValue};  // default: pausetime
    LetteredSpark guard_sparkno = {NoLetter, UndefinedValue};    // default number: the sparkno constant
    int guard_slidetime = UndefinedValue;        // default: guard_hittime
    int guard_hittime = UndefinedValue;          // default: ground_hittime
    int guard_ctrltime = UndefinedValue;         // default: guard_slidetime
    int guard_dist = UndefinedValue;             // default: the attack.dist constant
    float guard_velocity[2] = {UndefinedFloat, UndefinedFloat};  // default: ground_velocity
    float guard_cornerpush_veloff = UndefinedFloat;              // default: ground_cornerpush_veloff
    int guard_kill = 1;
    LetteredSpark sparkno = {NoLetter, 0};
    int sparkxy[2] = {0, 0};
    LetteredSound hitsound;
    LetteredSound guardsound;
    int ground_type = GroundHigh;
    int ground_slidetime = 0;
    int ground_hittime = 0;
    float ground_velocity[2] = {0.0f, 0.0f};
    float ground_cornerpush_veloff = UndefinedFloat;  // default: 0 for an air attack, else guard x vel * 1.3
    float yaccel = 0.35f;
    int airguard_ctrltime = UndefinedValue;           // default: guard_ctrltime
    float airguard_velocity[2] = {UndefinedFloat, UndefinedFloat};  // default: air_velocity * (1.5, 0.5)
    float airguard_cornerpush_veloff = UndefinedFloat;              // default: guard_cornerpush_veloff
    int down_bounce = 0;
    int down_hittime = 0;
    float down_velocity[2] = {UndefinedFloat, UndefinedFloat};      // default: air_velocity
    float down_cornerpush_veloff = UndefinedFloat;                  // default: ground_cornerpush_veloff
    int mindist[2] = {UndefinedValue, UndefinedValue};
    int maxdist[2] = {UndefinedValue, UndefinedValue};
    int snap[2] = {UndefinedValue, UndefinedValue};
    int p1sprpriority = 1;
    int p2sprpriority = 0;
    int p1facing = UndefinedValue;
    int p1getp2facing = UndefinedValue;
    int p2facing = UndefinedValue;
    int p1stateno = UndefinedValue;
    int p2stateno = UndefinedValue;
    int p2getp1state = 1;
    int forcestand = UndefinedValue;  // default: 1 if ground_velocity y is not 0
    int id = 0;
    int chainID = -1;
    int nochainID[2] = {-1, -1};
    int hitonce = UndefinedValue;     // default: 1 for a throw (attr type T)
    int kill = 1;
    // slot 70 has no key
    int numhits = 1;
    int getpower[2] = {UndefinedValue, UndefinedValue};   // default: from the hit damage
    int givepower[2] = {UndefinedValue, UndefinedValue};  // default: from the hit damage
    int palfx_time = 0;
    int palfx_mul[3] = {256, 256, 256};
    int palfx_add[3] = {0, 0, 0};
    int envshake_time = 0;
    float envshake_freq = 60.0f;
    int envshake_ampl = -4;
    float envshake_phase = UndefinedFloat;  // default: 90 if the freq is at least 90, else 0
    bool operator==(const HitDef&) const = default;
};

// What the last hit did to a fighter, read by GetHitVar. Zeroed when a hit is
// resolved, before the new values are written.
struct GetHitVars {
    int Type = 0;
    int AnimType = 0;    // Light 0, Medium 1, Hard 2, Back 3, Up 4, DiagUp 5
    int AirType = 0;
    int GroundType = 0;  // None 0, High 1, Low 2, Trip 3
    int Damage = 0;
    int HitCount = 0;
    int FallCount = 0;
    int HitShakeTime = 0;
    int HitTime = 0;
    int SlideTime = 0;
    int CtrlTime = 0;
    int RecoverTime = 0;
    float XOff = 0.0f;
    float YOff = 0.0f;
    float ZOff = 0.0f;
    float XVel = 0.0f;
    float YVel = 0.0f;
    float YAccel = 0.0f;
    int ChainID = 0;
    uint8_t Guarded = 0;  // 1 when the hit was guarded
    int Fall = 0;         // 1 when the hit makes the fighter fall
    int Fall_Damage = 0;
    float Fall_XVel = 0.0f;
    float Fall_YVel = 0.0f;
    int Fall_Recover = 0;
    int Fall_RecoverTime = 0;
    int Fall_Kill = 0;
    int Fall_EnvShake_Time = 0;
    float Fall_EnvShake_Freq = 0.0f;
    int Fall_EnvShake_Ampl = 0;
    float Fall_EnvShake_Phase = 0.0f;
    bool operator==(const GetHitVars&) const = default;
};
