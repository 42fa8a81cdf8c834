// hit_test.cpp: HitDef evaluation and its defaults, the collision test, the hit check with its
// hit flags, priorities and guarding, applying hits, the guard states, targets and the KO,
// alone and through whole fight ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bout.h"
#include "rig.h"

namespace {

using bout::Bout;
using bout::hold_in_history;

// Builds a controller from "type = HitDef" plus the given key lines and runs it through
// execute_hitdef at once, outside any state. The controller lives only for this call, so each call
// evaluates fresh text against the same Player and shows what that text alone leaves in p.hitdef.
void run_hitdef(Player& p, const std::string& lines) {
    auto c = rig::controller("type = HitDef\n" + lines);
    execute_hitdef(p, *c);
}

// With only attr given, every other field must come out at its default. The attr here has both a
// state (S) and a class with a type (NA), so the HitDef is armed and fully evaluated. Compare the
// partial attrs in AttrArmsPartByPart.
TEST(HitDefController, DefaultsOfAnAttackWithOnlyItsAttr) {
    Bout b("hitdef_defaults");
    Player& p = b.p1;
    run_hitdef(p, "attr = S, NA\n");
    const HitDef& h = p.hitdef;
    // Armed only because attr had a state and a complete class; see AttrArmsPartByPart for the
    // partial cases.
    EXPECT_EQ(p.Hitdefactive, 1);
    EXPECT_EQ(h.attr_state, TypeS);
    EXPECT_EQ(h.attr_class, TypeN);
    EXPECT_EQ(h.attr_type, TypeA);
    EXPECT_EQ(h.hitflag, 15);
    EXPECT_EQ(h.guardflag, 15);
    EXPECT_EQ(h.affectteam, 3012);
    EXPECT_EQ(h.animtype, HitLight);
    EXPECT_EQ(h.air_animtype, HitLight);
    EXPECT_EQ(h.fall_animtype, HitBack);
    EXPECT_EQ(h.priority, 4);
    EXPECT_EQ(h.priority_type, PriorityHit);
    EXPECT_EQ(h.damage[0], 0);
    EXPECT_EQ(h.guard_pausetime[0], 0);
    EXPECT_EQ(h.sparkno.letter, NoLetter);
    EXPECT_EQ(h.sparkno.number, 0);
    EXPECT_EQ(h.guard_sparkno.letter, NoLetter);
    EXPECT_EQ(h.guard_sparkno.number, 2);  // the character's sparkno constant
    EXPECT_EQ(h.hitsound.letter, NoLetter);
    EXPECT_EQ(h.hitsound.group, 0);
    EXPECT_EQ(h.ground_type, GroundHigh);
    EXPECT_EQ(h.air_type, GroundHigh);
    EXPECT_EQ(h.air_hittime, 20);
    EXPECT_EQ(h.guard_hittime, 0);
    EXPECT_EQ(h.guard_dist, 160);  // attack.dist
    EXPECT_FLOAT_EQ(h.yaccel, 0.35f);
    EXPECT_FLOAT_EQ(h.guard_velocity[0], 0.0f);
    EXPECT_EQ(h.fall, 0);
    EXPECT_EQ(h.air_fall, 0);
    // Left undefined here. ApplyHit.ReceivedValuesOfACleanHit shows the target then taking
    // Fall_XVel from the received x velocity (-4 with the jab's ground.velocity).
    EXPECT_EQ(h.fall_xvelocity, UndefinedFloat);
    EXPECT_FLOAT_EQ(h.fall_yvelocity, -4.5f);
    EXPECT_EQ(h.fall_recover, 1);
    EXPECT_EQ(h.fall_recovertime, 4);
    EXPECT_EQ(h.p1stateno, UndefinedValue);
    EXPECT_EQ(h.p2stateno, UndefinedValue);
    EXPECT_EQ(h.mindist[1], UndefinedValue);
    EXPECT_EQ(h.p1sprpriority, 1);
    EXPECT_EQ(h.p2getp1state, 1);
    EXPECT_EQ(h.forcestand, 0);
    EXPECT_EQ(h.chainID, -1);
    EXPECT_EQ(h.nochainID[1], -1);
    EXPECT_EQ(h.hitonce, 0);
    EXPECT_EQ(h.numhits, 1);
    EXPECT_EQ(h.palfx_mul[2], 256);
    EXPECT_FLOAT_EQ(h.envshake_freq, 60.0f);
    EXPECT_EQ(h.envshake_ampl, -4);
    EXPECT_FLOAT_EQ(h.envshake_phase, 0.0f);
    EXPECT_FLOAT_EQ(h.fall_envshake_phase, 0.0f);
}

// Keys left out take their values from keys that are given. The derived values checked:
// guard.pausetime copies pausetime (5, 6); the guard and air-guard times copy ground.hittime (12);
// airguard.velocity scales air.velocity (-2 x 1.5 = -3, -4 x 0.5 = -2); down.velocity copies
// air.velocity; getpower and givepower follow damage (-25 x 1.0 = -25, and -25 / 2 = -12.5, which
// becomes -12 towards zero).
TEST(HitDefController, DefaultsThatFollowOtherKeys) {
    Bout b("hitdef_derived");
    Player& p = b.p1;
    run_hitdef(p,
               "attr = A, NT\n"
               "animtype = Hard\nair.animtype = Up\n"
               "damage = -25, 4\npausetime = 5, 6\n"
               "ground.hittime = 12\n"
               "ground.velocity = -3, -2\nair.velocity = -2, -4\n"
               "fall = 1\nenvshake.freq = 95\nfall.envshake.freq = 90\n");
    const HitDef& h = p.hitdef;
    EXPECT_EQ(h.animtype, HitHard);
    EXPECT_EQ(h.fall_animtype, HitUp);  // Up when air.animtype is Up
    EXPECT_EQ(h.guard_pausetime[0], 5);
    EXPECT_EQ(h.guard_pausetime[1], 6);
    EXPECT_EQ(h.guard_hittime, 12);
    EXPECT_EQ(h.guard_slidetime, 12);
    EXPECT_EQ(h.guard_ctrltime, 12);
    EXPECT_EQ(h.airguard_ctrltime, 12);
    EXPECT_FLOAT_EQ(h.guard_velocity[0], -3.0f);
    EXPECT_FLOAT_EQ(h.guard_velocity[1], -2.0f);
    EXPECT_FLOAT_EQ(h.airguard_velocity[0], -3.0f);  // air x 1.5, y 0.5
    EXPECT_FLOAT_EQ(h.airguard_velocity[1], -2.0f);
    EXPECT_FLOAT_EQ(h.down_velocity[0], -2.0f);
    EXPECT_FLOAT_EQ(h.down_velocity[1], -4.0f);
    EXPECT_FLOAT_EQ(h.ground_cornerpush_veloff, 0.0f);  // an air attack
    EXPECT_EQ(h.forcestand, 1);                         // ground y velocity not 0
    EXPECT_EQ(h.hitonce, 1);                            // a throw
    EXPECT_EQ(h.air_fall, 1);
    EXPECT_EQ(h.getpower[0], -25);  // damage x 1.0, then half towards zero
    EXPECT_EQ(h.getpower[1], -12);
    EXPECT_EQ(h.givepower[1], -12);
    // Both shake frequencies given here (95 and 90) give phase 90. The default frequency of 60 in
    // the first test gave phase 0.
    EXPECT_FLOAT_EQ(h.envshake_phase, 90.0f);
    EXPECT_FLOAT_EQ(h.fall_envshake_phase, 90.0f);

    // A second run on the same player. The cornerpush value is the guard x velocity times 1.3: -5
    // x 1.3 = -6.5. hitonce drops back to 0 because NA is not a throw, so nothing from the throw
    // above survives.
    run_hitdef(p, "attr = S, NA\nguard.velocity = -5\n");
    EXPECT_FLOAT_EQ(p.hitdef.guard_velocity[0], -5.0f);
    EXPECT_FLOAT_EQ(p.hitdef.guard_velocity[1], 0.0f);  // the missing item takes its own default
    EXPECT_FLOAT_EQ(p.hitdef.ground_cornerpush_veloff, -6.5f);  // guard x velocity x 1.3
    EXPECT_FLOAT_EQ(p.hitdef.air_cornerpush_veloff, -6.5f);
    EXPECT_EQ(p.hitdef.hitonce, 0);
}

// Sparks and sounds take an optional S prefix, which sets the letter to TypeS. A sound given as
// one number gets number 0. priority's second item picks the type, and Hit is used when it is
// absent. The first case, with no extra keys, restates the defaults.
TEST(HitDefController, LetteredSparksSoundsAndPriorities) {
    struct Case {
        const char* lines;
        LetteredSpark spark;
        LetteredSpark guard_spark;
        LetteredSound hit_sound;
        LetteredSound guard_sound;
        int priority;
        int priority_type;
    };
    const Case cases[] = {
        {"", {NoLetter, 0}, {NoLetter, 2}, {NoLetter, 0, 0}, {NoLetter, 0, 0}, 4, PriorityHit},
        {"sparkno = S5\nguard.sparkno = 9\nhitsound = S2, 3\nguardsound = 4\npriority = 6, Miss\n",
         {TypeS, 5}, {NoLetter, 9}, {TypeS, 2, 3}, {NoLetter, 4, 0}, 6, PriorityMiss},
        {"sparkno = 11\nguard.sparkno = S12\nhitsound = 7, 1\nguardsound = S8\npriority = 3\n",
         {NoLetter, 11}, {TypeS, 12}, {NoLetter, 7, 1}, {TypeS, 8, 0}, 3, PriorityHit},
        {"priority = 4, Dodge\n", {NoLetter, 0}, {NoLetter, 2}, {NoLetter, 0, 0}, {NoLetter, 0, 0}, 4, PriorityDodge},
    };
    // One Bout serves every case. Each run restarts from attr = S, NA, so the defaults must be
    // rebuilt each time rather than inherited from the previous case.
    Bout b("hitdef_letters");
    Player& p = b.p1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        run_hitdef(p, std::string("attr = S, NA\n") + c.lines);  // nothing carries over
        const HitDef& h = p.hitdef;
        EXPECT_EQ(h.sparkno.letter, c.spark.letter);
        EXPECT_EQ(h.sparkno.number, c.spark.number);
        EXPECT_EQ(h.guard_sparkno.letter, c.guard_spark.letter);
        EXPECT_EQ(h.guard_sparkno.number, c.guard_spark.number);
        EXPECT_EQ(h.hitsound.letter, c.hit_sound.letter);
        EXPECT_EQ(h.hitsound.group, c.hit_sound.group);
        EXPECT_EQ(h.hitsound.number, c.hit_sound.number);
        EXPECT_EQ(h.guardsound.letter, c.guard_sound.letter);
        EXPECT_EQ(h.guardsound.group, c.guard_sound.group);
        EXPECT_EQ(h.guardsound.number, c.guard_sound.number);
        EXPECT_EQ(h.priority, c.priority);
        EXPECT_EQ(h.priority_type, c.priority_type);
    }
}

// attr is read in parts. A HitDef without attr disarms the player. An empty attr, or one with only
// a state or only a state and class, leaves it armed with those parts updated. damage keeps the
// earlier 99 in those cases, which shows the other keys were not evaluated. Only a full state,
// class and type pair re-evaluates the rest, as the damage of 5 in the last two cases shows.
TEST(HitDefController, AttrArmsPartByPart) {
    struct Case {
        const char* lines;
        int want_active;
        int want_state;
        int want_class;
        int want_type;
        int want_damage;  // 99: the earlier HitDef's, untouched
    };
    // Each case starts from an armed S, NA HitDef with damage 99.
    const Case cases[] = {
        {"damage = 5\n", 0, TypeS, TypeN, TypeA, 99},                  // no attr: disarmed only
        {"attr = \ndamage = 5\n", 1, TypeS, TypeN, TypeA, 99},         // no state: nothing changes
        {"attr = C\ndamage = 5\n", 1, TypeC, TypeN, TypeA, 99},        // state only
        {"attr = C, H\ndamage = 5\n", 1, TypeC, TypeH, TypeA, 99},     // state and class
        {"attr = A, HP\ndamage = 5\n", 1, TypeA, TypeH, TypeP, 5},     // complete: armed, evaluated
        {"attr = C, ST\ndamage = 5\n", 1, TypeC, TypeS, TypeT, 5},
    };
    Bout b("hitdef_attr");
    Player& p = b.p1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Re-arms the known baseline before each case so every case starts from the same S, NA,
        // damage 99 HitDef.
        run_hitdef(p, "attr = S, NA\ndamage = 99\n");
        ASSERT_EQ(p.Hitdefactive, 1);
        run_hitdef(p, c.lines);
        EXPECT_EQ(p.Hitdefactive, c.want_active);
        EXPECT_EQ(p.hitdef.attr_state, c.want_state);
        EXPECT_EQ(p.hitdef.attr_class, c.want_class);
        EXPECT_EQ(p.hitdef.attr_type, c.want_type);
        EXPECT_EQ(p.hitdef.damage[0], c.want_damage);
    }
}

// Two fighters with one-frame actions: 1 has an attack box from 0 to 30 (y -20 to -10) and a
// body from -10 to 10 (y -60 to 0); 2 has the body only.
constexpr const char* BoxActions =
    "[Begin Action 1]\nClsn2Default: 1\n Clsn2[0] = -10, -60, 10, 0\nClsn1: 1\n Clsn1[0] = 0, -20, 30, -10\n1,0, 0,0, -1\n"
    "[Begin Action 2]\nClsn2Default: 1\n Clsn2[0] = -10, -60, 10, 0\n2,0, 0,0, -1\n";

TEST(ClsnTest, BoxesByPositionAndFacing) {
    struct Case {
        const char* name;
        float ax;
        float ay;
        int afacing;
        float tx;
        float ty;
        int tfacing;
        bool want;
    };
    const Case cases[] = {
        {"touching edges count", 0, 0, 1, 40, 0, -1, true},       // 0..30 against 30..50
        {"one unit short", 0, 0, 1, 41, 0, -1, false},
        {"positions truncated towards zero", 0, 0, 1, 40.9f, 0, -1, true},
        {"negative positions truncated towards zero", -0.9f, 0, 1, 40, 0, -1, true},
        {"the target's facing does not matter", 0, 0, 1, 40, 0, 1, true},
        {"facing left the box mirrors", 0, 0, -1, -40, 0, 1, true},
        {"facing left, nothing in front", 0, 0, -1, 40, 0, -1, false},
        {"target above", 0, 0, 1, 20, -81, -1, false},
        {"target's feet at the box's top", 0, 0, 1, 20, -20, -1, true},
        {"target below the box", 0, 0, 1, 20, 51, -1, false},
        {"attacker in the air", 0, -50, 1, 20, -20, -1, true},
    };
    // A rig with an empty state 0 and the two box actions: p has action 1 with the attack box, e
    // has action 2 with the body only.
    rig::Rig r("[Statedef 0]\n", BoxActions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_action(r.p, 1);
        set_action(r.e, 2);
        r.p.x_pos = c.ax;
        r.p.y_pos = c.ay;
        r.p.facing = static_cast<int8_t>(c.afacing);
        r.e.x_pos = c.tx;
        r.e.y_pos = c.ty;
        r.e.facing = static_cast<int8_t>(c.tfacing);
        // Cleared before each check so a contact left by the previous case cannot satisfy a false
        // expectation.
        r.p.clsn_contact = r.e.clsn_contact = 0;
        clsn_test(r.p, r.e);
        EXPECT_EQ(r.p.clsn_contact, c.want ? 1 : 0);
        EXPECT_EQ(r.e.clsn_contact, 0);  // no attack box of its own
        // The same with the roles of the two arguments exchanged.
        r.p.clsn_contact = 0;
        // With the arguments swapped the expected result is the same, so clsn_test checks both
        // directions and flags each side by its own attack box over the other's body.
        clsn_test(r.e, r.p);
        EXPECT_EQ(r.p.clsn_contact, c.want ? 1 : 0);
    }
}

// Drawing offsets must not shift the boxes. With e at 45 its body is 35..55, clear of p's box at
// 0..30, even with both offsets at 1. Next, e at 11 in action 1 facing right has its body at
// 1..21, under p's box, while e's own box at 11..41 misses p's body at -10..10. Turned left, e's
// box becomes -19..11 and reaches p.
TEST(ClsnTest, ShakeAndLaterFramesDoNotMoveTheBoxes) {
    rig::Rig r("[Statedef 0]\n", BoxActions);
    set_action(r.p, 1);
    set_action(r.e, 2);
    r.e.x_pos = 45;
    r.p.draw_offset_x = 1;
    r.e.draw_offset_x = 1;
    clsn_test(r.p, r.e);
    EXPECT_EQ(r.p.clsn_contact, 0);
    r.e.x_pos = 11;
    r.e.facing = 1;
    set_action(r.e, 1);  // both have attack boxes; only p's is over the other's body
    clsn_test(r.p, r.e);
    EXPECT_EQ(r.p.clsn_contact, 1);
    EXPECT_EQ(r.e.clsn_contact, 0);  // e faces right, away from p
    r.e.facing = -1;
    clsn_test(r.p, r.e);
    EXPECT_EQ(r.e.clsn_contact, 1);
}

// One side of the hit check: armed (Hitdefactive), touching (clsn_contact), its HitDef's
// hitflag and priority, and its own state type.
struct Side {
    // Written into Hitdefactive: whether this side's HitDef is still armed.
    int armed;
    int touching;
    int hitflag;
    int priority;
    int priority_type;
    // The side's own state type, checked by the other side's hitflag.
    int type;
};

// What check_hits leaves on one side: whether its attack connected, whether it was hit, and
// whether its HitDef stays armed.
struct Outcome {
    int hit_success;
    int got_hit;
    int still_armed;
};

// Writes one Side into a player. stateno 0 and TargetID 0 keep a guard state or a target from an
// earlier case out of the check.
void set_side(Player& p, const Side& s) {
    p.Hitdefactive = static_cast<uint8_t>(s.armed);
    p.clsn_contact = static_cast<uint8_t>(s.touching);
    p.hitdef.hitflag = s.hitflag;
    p.hitdef.priority = s.priority;
    p.hitdef.priority_type = s.priority_type;
    p.type = s.type;
    p.movetype = TypeA;  // attacking sides do not guard
    p.stateno = 0;
    p.TargetID = 0;
}

// Bits of hitflag and guardflag. H covers standing targets, L crouching ones and Air airborne
// ones; the tables use 255 to set every bit.
constexpr int H = 1, L = 2, Air = 4;

// Rules the table pins down. A connecting attack disarms its HitDef, while one that fails stays
// armed. A lying target is never hit, even by 255. When P1 attacks alone a standing target needs
// H, but when P2 attacks alone L also hits a standing target. In a trade a higher priority wins
// whatever its type. At equal priority, Hit against Hit hits both sides without success, Hit beats
// Miss, and Miss against Miss or anything involving Dodge leaves both armed and unhit.
TEST(CheckHits, HitFlagsStateTypesAndPriorities) {
    struct Case {
        const char* name;
        Side p1;
        Side p2;
        Outcome want1;
        Outcome want2;
    };
    const int Hit = PriorityHit, Miss = PriorityMiss, Dodge = PriorityDodge;
    const Case cases[] = {
        // P1 alone: a standing target needs H.
        {"P1 alone, standing target, H", {1, 1, H, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeS}, {1, 0, 0}, {0, 1, 0}},
        {"P1 alone, standing target, L only", {1, 1, L, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeS}, {0, 0, 1}, {0, 0, 0}},
        {"P1 alone, crouching target, L", {1, 1, L, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeC}, {1, 0, 0}, {0, 1, 0}},
        {"P1 alone, crouching target, H only", {1, 1, H, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeC}, {0, 0, 1}, {0, 0, 0}},
        {"P1 alone, airborne target, A", {1, 1, Air, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeA}, {1, 0, 0}, {0, 1, 0}},
        {"P1 alone, airborne target, H and L", {1, 1, H | L, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeA}, {0, 0, 1}, {0, 0, 0}},
        {"P1 alone, lying target is never hit", {1, 1, 255, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeL}, {0, 0, 1}, {0, 0, 0}},
        {"P1 armed without contact", {1, 0, H, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeS}, {0, 0, 1}, {0, 0, 0}},
        {"P1 touching without a HitDef", {0, 1, H, 4, Hit, TypeS}, {0, 0, 0, 4, Hit, TypeS}, {0, 0, 0}, {0, 0, 0}},
        {"P1 alone while P2 only touches", {1, 1, H, 4, Hit, TypeS}, {0, 1, H, 4, Hit, TypeS}, {1, 0, 0}, {0, 1, 0}},
        // P2 alone: a standing target is hit by H or L.
        {"P2 alone, standing target, L only", {0, 0, 0, 4, Hit, TypeS}, {1, 1, L, 4, Hit, TypeS}, {0, 1, 0}, {1, 0, 0}},
        {"P2 alone, crouching target, H only", {0, 0, 0, 4, Hit, TypeC}, {1, 1, H, 4, Hit, TypeS}, {0, 0, 0}, {0, 0, 1}},
        {"P2 alone, airborne target, A", {0, 0, 0, 4, Hit, TypeA}, {1, 1, Air, 4, Hit, TypeS}, {0, 1, 0}, {1, 0, 0}},
        {"P2 alone, lying target", {0, 0, 0, 4, Hit, TypeL}, {1, 1, 255, 4, Hit, TypeS}, {0, 0, 0}, {0, 0, 1}},
        // Both armed and touching: each direction by the P2-alone rule, then priorities.
        {"trade, only P1's flag covers", {1, 1, L, 4, Hit, TypeS}, {1, 1, Air, 4, Hit, TypeS}, {1, 0, 0}, {0, 1, 1}},
        {"trade, only P2's flag covers", {1, 1, Air, 4, Hit, TypeS}, {1, 1, H, 4, Hit, TypeS}, {0, 1, 1}, {1, 0, 0}},
        {"trade, neither covers", {1, 1, Air, 4, Hit, TypeS}, {1, 1, Air, 4, Hit, TypeS}, {0, 0, 1}, {0, 0, 1}},
        {"priority 5 over 4", {1, 1, H, 5, Hit, TypeS}, {1, 1, H, 4, Hit, TypeS}, {1, 0, 0}, {0, 1, 1}},
        {"priority 4 under 5", {1, 1, H, 4, Hit, TypeS}, {1, 1, H, 5, Hit, TypeS}, {0, 1, 1}, {1, 0, 0}},
        {"priority beats the type", {1, 1, H, 3, Hit, TypeS}, {1, 1, H, 2, Dodge, TypeS}, {1, 0, 0}, {0, 1, 1}},
        {"equal, Hit and Hit: both hit, no success", {1, 1, H, 4, Hit, TypeS}, {1, 1, H, 4, Hit, TypeS}, {0, 1, 0}, {0, 1, 0}},
        {"equal, Hit against Miss", {1, 1, H, 4, Hit, TypeS}, {1, 1, H, 4, Miss, TypeS}, {1, 0, 0}, {0, 1, 1}},
        {"equal, Miss against Hit", {1, 1, H, 4, Miss, TypeS}, {1, 1, H, 4, Hit, TypeS}, {0, 1, 1}, {1, 0, 0}},
        {"equal, Miss against Miss", {1, 1, H, 4, Miss, TypeS}, {1, 1, H, 4, Miss, TypeS}, {0, 0, 1}, {0, 0, 1}},
        {"equal, Dodge against Hit", {1, 1, H, 4, Dodge, TypeS}, {1, 1, H, 4, Hit, TypeS}, {0, 0, 1}, {0, 0, 1}},
        {"equal, Hit against Dodge", {1, 1, H, 4, Hit, TypeS}, {1, 1, H, 4, Dodge, TypeS}, {0, 0, 1}, {0, 0, 1}},
        {"equal, Dodge against Dodge", {1, 1, H, 4, Dodge, TypeS}, {1, 1, H, 4, Dodge, TypeS}, {0, 0, 1}, {0, 0, 1}},
    };
    Bout b("check_hits");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_side(b.p1, c.p1);
        set_side(b.p2, c.p2);
        // All four flags start at 1 so each expected 0 proves check_hits cleared last tick's value
        // rather than leaving it.
        b.p1.hit_success = b.p1.got_hit = b.p2.hit_success = b.p2.got_hit = 1;  // last tick's flags go
        check_hits(b.p1, b.p2);
        EXPECT_EQ(b.p1.hit_success, c.want1.hit_success);
        EXPECT_EQ(b.p1.got_hit, c.want1.got_hit);
        EXPECT_EQ(b.p1.Hitdefactive, c.want1.still_armed);
        EXPECT_EQ(b.p2.hit_success, c.want2.hit_success);
        EXPECT_EQ(b.p2.got_hit, c.want2.got_hit);
        EXPECT_EQ(b.p2.Hitdefactive, c.want2.still_armed);
        // Only a successful side records the other player as its target; every other outcome
        // leaves 0.
        EXPECT_EQ(b.p1.TargetID, c.want1.hit_success ? P2PlayerId : 0);
        EXPECT_EQ(b.p2.TargetID, c.want2.hit_success ? P1PlayerId : 0);
        EXPECT_EQ(b.p1.gethit.Guarded, 0);
        EXPECT_EQ(b.p2.gethit.Guarded, 0);
    }
}

// Outside the guard states a guard needs movetype I, control and back held. In the states 120, 130
// to 132 and 152 the pose alone guards. 140, the guard end, does not guard. The guardflag is
// matched against the target's state type as hitflag is: S needs H, C needs L, A needs Air.
TEST(CheckHits, GuardTable) {
    struct Case {
        const char* name;
        int stateno;
        int type;
        int movetype;
        int ctrl;
        bool holding_back;
        int guardflag;
        bool want_guarded;
    };
    const Case cases[] = {
        {"standing guard pose, H", 130, TypeS, TypeI, 0, false, H, true},
        {"standing guard pose, L only", 130, TypeS, TypeI, 0, false, L, false},
        {"crouching guard pose, L", 131, TypeC, TypeI, 0, false, L, true},
        {"crouching guard pose, H only", 131, TypeC, TypeI, 0, false, H, false},
        {"air guard pose, A", 132, TypeA, TypeI, 0, false, Air, true},
        {"air guard pose, H and L", 132, TypeA, TypeI, 0, false, H | L, false},
        {"guard start", 120, TypeS, TypeI, 0, false, H, true},
        {"shaking from a guarded hit", 152, TypeC, TypeH, 0, false, L, true},
        {"guard end is no guard", 140, TypeS, TypeI, 0, false, 15, false},
        {"lying in a guard state", 130, TypeL, TypeI, 0, false, 255, false},
        {"idle, holding back, with control", 0, TypeS, TypeI, 1, true, H, true},
        {"idle, holding back, without control", 0, TypeS, TypeI, 0, true, H, false},
        {"attacking, holding back", 0, TypeS, TypeA, 1, true, H, false},
        {"idle with control, not holding back", 0, TypeS, TypeI, 1, false, H, false},
        {"crouching, holding back, L", 11, TypeC, TypeI, 1, true, L, true},
    };
    Bout b("guard_table");
    Player& attacker = b.p1;
    Player& target = b.p2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The attacker's hitflag is 255, so every target that is not lying gets hit and only the
        // guard decision changes between cases.
        set_side(attacker, {1, 1, 255, 4, PriorityHit, TypeS});
        attacker.hitdef.guardflag = c.guardflag;
        set_side(target, {0, 0, 0, 4, PriorityHit, c.type});
        target.stateno = c.stateno;
        target.movetype = c.movetype;
        target.ctrl = static_cast<uint8_t>(c.ctrl);
        // A leftover value that check_hits must clear, whether or not the hit is guarded.
        target.gethit.Damage = 77;
        hold_in_history(target, {});
        if (c.holding_back) hold_in_history(target, {KeyRight});  // P2 faces left
        check_hits(attacker, target);
        // A lying target takes no hit at all, so there is no guard result to check.
        if (c.type == TypeL) {
            EXPECT_EQ(target.got_hit, 0);
            continue;
        }
        ASSERT_EQ(target.got_hit, 1);
        EXPECT_EQ(target.gethit.Guarded, c.want_guarded ? 1 : 0);
        EXPECT_EQ(target.gethit.Damage, 0);  // the block starts afresh
    }
}

// release_targets drops P1's TargetID once the player it names (P2) is no longer in movetype H. An
// id naming some other player is kept. P2's own target is left alone in every case.
TEST(Targets, ReleasedOnceTheTargetIsNoLongerHit) {
    struct Case {
        int target_movetype;
        int target_id;
        int want;
    };
    const Case cases[] = {
        {TypeH, P2PlayerId, P2PlayerId},
        {TypeI, P2PlayerId, 0},
        {TypeA, P2PlayerId, 0},
        {TypeI, 55, 55},  // not that player
    };
    Bout b("targets");
    for (const Case& c : cases) {
        b.p1.TargetID = c.target_id;
        b.p2.movetype = c.target_movetype;
        b.p2.TargetID = P1PlayerId;
        b.p1.movetype = TypeH;
        release_targets(b.p1, b.p2);
        EXPECT_EQ(b.p1.TargetID, c.want);
        EXPECT_EQ(b.p2.TargetID, P1PlayerId);
    }
}

// Sparro's jab HitDef (state 200 of the fixture), with extra keys on top.
constexpr const char* JabHitDef =
    "attr = S, NA\nhitflag = MAF\nguardflag = MA\nanimtype = Medium\ndamage = 30, 8\n"
    "pausetime = 10, 12\nguard.pausetime = 6, 7\nsparkno = 7\nguard.sparkno = S3\n"
    "sparkxy = -10, -50\nhitsound = S1, 0\nguardsound = 6, 0\nground.type = High\n"
    "ground.hittime = 15\nground.velocity = -4\nguard.velocity = -6\nguard.hittime = 9\n"
    "air.velocity = -2, -3\npriority = 4, Hit\n";

// P1's jab has connected with P2, as the hit check leaves them.
void jab_lands(Bout& b, bool guarded, const std::string& extra = "") {
    // Runs the whole jab HitDef first, then sets the flags by hand so apply_hit can run without a
    // collision or a hit check.
    run_hitdef(b.p1, JabHitDef + extra);
    // Disarmed with success on the attacker's side and got_hit on the target's side, as check_hits
    // leaves a connected hit.
    b.p1.Hitdefactive = 0;
    b.p1.hit_success = 1;
    b.p2.got_hit = 1;
    // A fresh GetHitVars so only apply_hit's writes are seen, apart from the Guarded flag chosen
    // by the caller.
    b.p2.gethit = GetHitVars{};
    b.p2.gethit.Guarded = guarded ? 1 : 0;
}

// The jab's values traced by state type. A clean hit does 30 damage with target pause 12 and
// hittime 15. A guard does 8 damage with pause 7 and hittime 9. Ground uses velocity -4 and guard
// uses -6. Airborne targets use air.velocity (-2, -3) and hittime 20. The guarded air KO receives
// the derived air-guard velocity: -2 x 1.5 = -3 and -3 x 0.5 = -1.5. A lying target gets damage
// only.
TEST(ApplyHit, StateAndVelocitiesByTargetStateType) {
    struct Case {
        const char* name;
        int type;
        bool guarded;
        int life;
        const char* extra;
        int want_state;
        float want_xvel;
        float want_yvel;
        int want_hittime;
        int want_fall;
        bool want_alive;
    };
    const Case cases[] = {
        {"standing hit", TypeS, false, 1000, "", 5000, -4, 0, 15, 0, true},
        {"crouching hit", TypeC, false, 1000, "fall = 1\n", 5000, -4, 0, 15, 1, true},
        {"airborne hit takes the air values", TypeA, false, 1000, "air.fall = 1\n", 5000, -2, -3, 20, 1, true},
        {"lying: no velocities", TypeL, false, 1000, "fall = 1\n", 5000, 0, 0, 0, 0, true},
        {"tripped", TypeS, false, 1000, "ground.type = Trip\n", 5070, -4, 0, 15, 0, true},
        {"tripped in the air too", TypeA, false, 1000, "ground.type = Trip\n", 5070, -2, -3, 20, 0, true},
        {"p2stateno runs the attacker's own state", TypeS, false, 1000, "p2stateno = 210\n", 210, -4, 0, 15, 0, true},
        {"p2stateno without such a state", TypeS, false, 1000, "p2stateno = 211\n", 0, -4, 0, 15, 0, true},
        {"standing guard", TypeS, true, 1000, "", 150, -6, 0, 9, 0, true},
        {"crouching guard", TypeC, true, 1000, "", 152, -6, 0, 9, 0, true},
        {"air guard", TypeA, true, 1000, "airguard.velocity = -7, -1\n", 154, -7, -1, 20, 0, true},
        {"lying guard: damage only", TypeL, true, 1000, "", 0, 0, 0, 0, 0, true},
        {"guarded KO on the ground", TypeS, true, 8, "", 170, -6, 0, 9, 0, false},
        {"guarded KO crouching", TypeC, true, 3, "", 170, -6, 0, 9, 0, false},
        {"guarded KO in the air", TypeA, true, 8, "", 5020, -3, -1.5f, 20, 0, false},
        {"hit KO still goes to the get-hit state", TypeS, false, 30, "", 5000, -4, 0, 15, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Bout per case, so the life, state and hit flags of one case cannot reach the next.
        Bout b("apply_table", 40.0f, true);
        jab_lands(b, c.guarded, c.extra);
        Player& t = b.p2;
        t.type = c.type;
        t.life = c.life;
        t.ctrl = 1;
        t.Hittime = 0;
        apply_hit(t);
        EXPECT_EQ(t.stateno, c.want_state);
        EXPECT_FLOAT_EQ(t.gethit.XVel, c.want_xvel);
        EXPECT_FLOAT_EQ(t.gethit.YVel, c.want_yvel);
        EXPECT_FLOAT_EQ(t.gethit.YAccel, 0.35f);
        EXPECT_EQ(t.Hittime, c.want_hittime);
        EXPECT_EQ(t.gethit.Fall, c.want_fall);
        EXPECT_EQ(t.alive != 0, c.want_alive);
        EXPECT_EQ(t.ctrl, 0);
        EXPECT_EQ(t.gethit.Damage, c.guarded ? 8 : 30);
        // A KO leaves life at 0. Otherwise life drops by the damage, e.g. 1000 - 30 = 970, or 1000
        // - 8 = 992 when guarded.
        EXPECT_EQ(t.life, c.want_alive ? c.life - (c.guarded ? 8 : 30) : 0);
        EXPECT_EQ(t.hitpause, c.guarded ? 7 : 12);
        const bool borrowed = std::string(c.extra).find("p2stateno") != std::string::npos;
        // With p2stateno the target runs in the attacker's state table. Otherwise it stays in its
        // own.
        EXPECT_EQ(t.state_owner_states, borrowed ? b.p1.chardata->states.get() : b.p2.chardata->states.get());
        // The received velocities wait for the get-hit state's HitVelSet.
        if (c.want_state != 5000 && c.want_state != 150 && c.want_state != 152 && c.want_state != 154) {
            EXPECT_FLOAT_EQ(t.x_speed, 0.0f);
        }
    }
}

// Values the target receives from a clean hit. The expected numbers show animtype Light 0, Medium
// 1, Back 3, Up 4 and DiagUp 5, and ground.type None 0, High 1, Low 2 and Trip 3. Fall_XVel
// follows the received x velocity when fall.xvelocity is absent: -4 by default, -3 with
// ground.velocity -3, 0. Fall_YVel defaults to -4.5.
TEST(ApplyHit, ReceivedValuesOfACleanHit) {
    struct Case {
        const char* extra;
        int anim_type;
        int ground_type;
        float fall_xvel;
        float fall_yvel;
        int recover;
        int recover_time;
    };
    const Case cases[] = {
        {"", 1, 1, -4.0f, -4.5f, 1, 4},  // Fall.XVel from XVel when fall.xvelocity is absent
        {"animtype = Light\nground.type = Low\nfall.xvelocity = 2.5\nfall.yvelocity = -7\n"
         "fall.recover = 0\nfall.recovertime = 9\n", 0, 2, 2.5f, -7.0f, 0, 9},
        {"animtype = Back\nground.type = None\n", 3, 0, -4.0f, -4.5f, 1, 4},
        {"animtype = DiagUp\nground.type = Trip\n", 5, 3, -4.0f, -4.5f, 1, 4},
        {"animtype = Up\nground.velocity = -3, 0\n", 4, 1, -3.0f, -4.5f, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        Bout b("apply_values");
        jab_lands(b, false, c.extra);
        apply_hit(b.p2);
        const GetHitVars& got = b.p2.gethit;
        EXPECT_EQ(got.AnimType, c.anim_type);
        EXPECT_EQ(got.GroundType, c.ground_type);
        EXPECT_FLOAT_EQ(got.Fall_XVel, c.fall_xvel);
        EXPECT_FLOAT_EQ(got.Fall_YVel, c.fall_yvel);
        EXPECT_EQ(got.Fall_Recover, c.recover);
        EXPECT_EQ(got.Fall_RecoverTime, c.recover_time);
        // The recover time is copied into the player as well as kept in gethit.
        EXPECT_EQ(b.p2.recover_time, c.recover_time);
        EXPECT_EQ(got.Guarded, 0);
    }
}

// The attacker's pause is the first item of pausetime (10) on a hit and of guard.pausetime (6) on
// a guard. MoveContact counts both outcomes; MoveHit and MoveGuarded count one each. p1stateno is
// taken only on a clean hit, and the new state's header then zeroes the counters.
TEST(ApplyHit, TheAttackersSide) {
    struct Case {
        const char* name;
        bool guarded;
        const char* extra;
        int want_pause;
        int want_move_contact;
        int want_move_hit;
        int want_move_guarded;
        int want_state;
    };
    const Case cases[] = {
        {"hit", false, "", 10, 1, 1, 0, 200},
        {"guarded", true, "", 6, 1, 0, 1, 200},
        // The new state's header resets the Move counters unless it has movehitpersist.
        {"hit with p1stateno", false, "p1stateno = 210\n", 10, 0, 0, 0, 210},
        {"guarded: p1stateno waits for a hit", true, "p1stateno = 210\n", 6, 1, 0, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bout b("apply_attacker");
        change_state(b.p1, 200);
        jab_lands(b, c.guarded, c.extra);
        const int life = b.p1.life;
        apply_hit(b.p1);
        EXPECT_EQ(b.p1.MoveContact, c.want_move_contact);
        EXPECT_EQ(b.p1.MoveHit, c.want_move_hit);
        EXPECT_EQ(b.p1.MoveGuarded, c.want_move_guarded);
        EXPECT_EQ(b.p1.hitpause, c.want_pause);
        EXPECT_EQ(b.p1.stateno, c.want_state);
        EXPECT_EQ(b.p1.life, life);
        EXPECT_EQ(b.p2.stateno, 0);  // the target's part is its own tick's
    }
    // Neither hit nor hitting: nothing changes.
    Bout b("apply_nothing");
    b.p1.hitpause = 0;
    b.p1.ctrl = 1;
    apply_hit(b.p1);
    EXPECT_EQ(b.p1.MoveContact, 0);
    EXPECT_EQ(b.p1.ctrl, 1);
    EXPECT_EQ(b.p1.stateno, 0);
}

// Each pause is clamped to 0 on its own: the first item is the attacker's pause, the second the
// target's. A negative value on one side does not touch the other.
TEST(ApplyHit, NegativePauseTimesCountAsNone) {
    struct Case {
        const char* extra;
        bool guarded;
        int want_attacker_pause;
        int want_target_pause;
    };
    const Case cases[] = {
        {"pausetime = 8, -5\n", false, 8, 0},
        {"pausetime = -3, 12\n", false, 0, 12},
        {"pausetime = -1, -1\n", false, 0, 0},
        {"guard.pausetime = 4, -9\n", true, 4, 0},
        {"guard.pausetime = -2, 7\n", true, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        Bout b("apply_pause");
        change_state(b.p1, 200);
        jab_lands(b, c.guarded, c.extra);
        apply_hit(b.p1);
        apply_hit(b.p2);
        EXPECT_EQ(b.p1.hitpause, c.want_attacker_pause);
        EXPECT_EQ(b.p2.hitpause, c.want_target_pause);
    }
    // The guard pauses default to the pause times, counted as none as well.
    Bout b("hitdef_negative_pause");
    // With no guard.pausetime the guard pauses copy pausetime and are clamped like it, so all four
    // come out 0.
    run_hitdef(b.p1, "attr = S, NA\npausetime = -4, -6\n");
    for (int pause : {b.p1.hitdef.pausetime[0], b.p1.hitdef.pausetime[1], b.p1.hitdef.guard_pausetime[0],
                      b.p1.hitdef.guard_pausetime[1]})
        EXPECT_EQ(pause, 0);
}

// An S-lettered spark (the jab's guard.sparkno S3) comes from the attacker's own sprites and draw
// palette as action 3. An unlettered spark comes from the common effects with no palette. A number
// with no matching action shows no spark.
TEST(ApplyHit, SparksFromTheCommonEffectsOrTheAttackersOwn) {
    struct Case {
        const char* name;
        bool guarded;
        const char* extra;
        bool want_spark;
        bool want_own;
    };
    const Case cases[] = {
        {"hit spark from the common effects", false, "", true, false},
        {"guard spark from the attacker's own actions", true, "", true, true},
        {"sparkno absent: common spark 0", false, "sparkno = 0\n", true, false},
        {"guard.sparkno absent: the common effect numbered by the sparkno constant", true, "guard.sparkno = 2\n", true, false},
        {"an action that does not exist shows nothing", false, "sparkno = 55\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bout b("apply_sparks");
        // Positions off the defaults, so the expected spark x (40 - 16 + 10 = 34) and y (-5 - 50 =
        // -55) depend on both players.
        b.p2.x_pos = 40;
        b.p1.y_pos = -5;
        jab_lands(b, c.guarded, c.extra);
        apply_hit(b.p2);
        ASSERT_EQ(effect_count(spark_list), c.want_spark ? 1 : 0);
        if (!c.want_spark) continue;
        const EffectAnim& spark = spark_list.items.front();
        // In front of the target (front 16, facing left), sparkxy x -10 mirrored by its facing,
        // at the attacker's height plus sparkxy y.
        EXPECT_FLOAT_EQ(spark.x, 40.0f - 16.0f + 10.0f);
        EXPECT_FLOAT_EQ(spark.y, -5.0f - 50.0f);
        EXPECT_EQ(spark.facing, b.p1.facing);
        EXPECT_EQ(spark.layerno, 1);
        if (c.want_own) {
            EXPECT_EQ(spark.archive, &b.p1.chardata->sprites);
            EXPECT_EQ(spark.palette, &b.p1.draw_palette);
            // The S3 letter selects the attacker's action 3.
            EXPECT_EQ(spark.action->number, 3);
        } else {
            EXPECT_EQ(spark.archive, &b.effect_sprites);
            EXPECT_EQ(spark.palette, nullptr);
            EXPECT_EQ(spark.action, find_action(b.effects.get(), spark.action->number));
        }
    }
}

// The KO kind follows the attr. NT gives Throw, NA and NP give Normal, an S class gives Special,
// an H class gives Hyper, and a guarded KO gives Guarded whatever the attr. Perfect needs the
// attacker at its full 1000. Life 31 against 30 damage leaves 1, so no KO is recorded, and a life
// already below zero still ends at 0.
TEST(ApplyHit, KoKindAndPerfectOnTheDecidingHit) {
    struct Case {
        const char* name;
        const char* attr;
        bool guarded;
        int target_life;
        int attacker_life;  // Sparro's maximum is 1000
        int want_kind;
        int want_perfect;
    };
    const Case cases[] = {
        {"normal attack", "attr = S, NA\n", false, 30, 1000, KoNormal, 1},
        {"normal throw", "attr = S, NT\n", false, 30, 1000, KoThrow, 1},
        {"normal projectile", "attr = S, NP\n", false, 30, 1000, KoNormal, 1},
        {"special", "attr = C, SA\n", false, 10, 1000, KoSpecial, 1},
        {"hyper", "attr = A, HP\n", false, 1, 1000, KoHyper, 1},
        {"guarded", "attr = S, HA\n", true, 8, 1000, KoGuarded, 1},
        {"not perfect", "attr = S, NA\n", false, 30, 999, KoNormal, 0},
        {"not deciding", "attr = S, NA\n", false, 31, 1000, 0, 0},
        {"life already below zero", "attr = S, NA\n", false, -5, 1000, KoNormal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bout b("apply_ko");
        jab_lands(b, c.guarded, c.attr);
        b.p1.life = c.attacker_life;
        b.p2.life = c.target_life;
        apply_hit(b.p2);
        EXPECT_EQ(match.round_record->kind, c.want_kind);
        EXPECT_EQ(match.round_record->perfect, c.want_perfect);
        EXPECT_EQ(b.p2.alive, c.want_kind == 0 ? 1 : 0);
        if (c.want_kind != 0) {
            EXPECT_EQ(b.p2.life, 0);
        }
    }
}

// Guard starts when back is held and the enemy in movetype A is within attack.dist. The distance
// is truncated, so 160.9 counts as 160, while 161 is too far. The guard and shake states return to
// 140 once the attack stops or moves away. 140 ends by state type: S to 0, C to 11, A to 51.
// NoWalk is set only while a guard starts or continues.
TEST(GuardStep, IntoAndOutOfTheGuardStates) {
    struct Case {
        const char* name;
        int stateno;
        int type;
        bool holding_back;
        int enemy_movetype;
        float enemy_x;
        bool ended;  // the guard end action has run to its end
        int want_state;
        bool want_no_walk;
    };
    const Case cases[] = {
        {"holding back near an attack starts guarding", 0, TypeS, true, TypeA, 100, false, 120, true},
        {"at attack.dist exactly", 0, TypeS, true, TypeA, 160, false, 120, true},
        {"the distance is truncated", 0, TypeS, true, TypeA, 160.9f, false, 120, true},
        {"beyond attack.dist", 0, TypeS, true, TypeA, 161, false, 0, false},
        {"no attack", 0, TypeS, true, TypeI, 100, false, 0, false},
        {"not holding back", 0, TypeS, false, TypeA, 100, false, 0, false},
        {"already guarding stays", 130, TypeS, false, TypeA, 100, false, 130, true},
        {"shaking from a guarded hit stays", 150, TypeS, false, TypeA, 100, false, 150, true},
        {"the attack ends: guard end", 130, TypeS, false, TypeI, 100, false, 140, false},
        {"the attacker goes away: guard end", 131, TypeC, false, TypeA, 300, false, 140, false},
        {"a guarded hit ends with the attack", 154, TypeA, false, TypeH, 100, false, 140, false},
        {"guard start is not ended", 120, TypeS, false, TypeI, 100, false, 120, false},
        {"guard end running", 140, TypeS, false, TypeI, 100, false, 140, false},
        {"guard end over, standing", 140, TypeS, false, TypeI, 100, true, 0, false},
        {"guard end over, crouching", 140, TypeC, false, TypeI, 100, true, 11, false},
        {"guard end over, in the air", 140, TypeA, false, TypeI, 100, true, 51, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bout b("guard_step");
        Player& p = b.p1;  // at x 0 facing right, attack.dist 160
        change_state(p, c.stateno);
        p.type = c.type;
        p.ctrl = 1;
        p.movetype = TypeI;
        // curlooptime marks the guard end action as run out; one tick less keeps it running.
        if (c.stateno == 140) p.actiontime = c.ended ? p.curlooptime : p.curlooptime - 1;
        hold_in_history(p, {});
        if (c.holding_back) hold_in_history(p, {KeyLeft});
        b.p2.movetype = c.enemy_movetype;
        b.p2.x_pos = c.enemy_x;  // axis to axis: the bodies' widths are not subtracted
        // Only the guard step runs here, on p alone.
        guard_step(p);
        EXPECT_EQ(p.stateno, c.want_state);
        EXPECT_EQ(special_flag(p, FlagNoWalk), c.want_no_walk);
    }
}

// Whole fight ticks from here on: P1 at x 0 and P2 at x 40 face each other; the jab reaches
// 40 in front on its second frame.

TEST(HitFight, JabHitsOnTheTickAfterItsBoxesTouch) {
    // Damage 30 takes life from 1000 to 970. The pauses are the jab's 12 for the target and 10 for
    // the attacker, and hittime is 15.
    Bout b("fight_hit");
    b.tick({KEY_A});
    // Ticks with no keys until P1's box touches, for at most 20 ticks.
    b.tick_until([&] { return b.p1.clsn_contact == 1; }, 20);
    ASSERT_EQ(b.p1.stateno, 200);
    ASSERT_EQ(b.p1.clsn_contact, 1);
    EXPECT_EQ(b.p1.elemno, 1);           // the frame with the attack box
    EXPECT_EQ(b.p2.life, 1000);          // touching is not yet hitting
    EXPECT_EQ(b.p1.Hitdefactive, 1);

    b.tick();
    EXPECT_EQ(b.p2.life, 970);
    EXPECT_EQ(b.p2.gethit.Damage, 30);
    EXPECT_EQ(b.p2.stateno, 5000);
    EXPECT_EQ(b.p2.movetype, TypeH);
    EXPECT_EQ(b.p2.hitpause, 12);
    EXPECT_EQ(b.p2.Hittime, 15);
    EXPECT_EQ(b.p2.ctrl, 0);
    EXPECT_FLOAT_EQ(b.p2.x_speed, -4.0f);  // HitVelSet of the get-hit state, on the same tick
    EXPECT_EQ(b.p1.hitpause, 10);
    EXPECT_EQ(b.p1.MoveHit, 1);
    EXPECT_EQ(b.p1.MoveContact, 1);
    EXPECT_EQ(b.p1.Hitdefactive, 0);
    EXPECT_EQ(b.p1.TargetID, P2PlayerId);
    EXPECT_EQ(effect_count(spark_list), 1);

    // Both shake in place while paused; the target shows the shake offset.
    const float x2 = b.p2.x_pos;
    std::vector<int> shake;
    for (int t = 0; t < 10; ++t) {
        b.tick();
        shake.push_back(b.p2.draw_offset_x);
    }
    EXPECT_EQ(shake, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));  // hitpause 12, 11, ...
    EXPECT_FLOAT_EQ(b.p2.x_pos, x2);
    EXPECT_EQ(b.p2.stateno, 5000);
    EXPECT_EQ(b.p1.MoveHit, 2);  // counts again once the attacker's pause is over

    // Then the target slides back, recovers, and the attacker lets its target go.
    b.tick_until([&] { return b.p2.stateno == 0; }, 60);
    EXPECT_EQ(b.p2.stateno, 0);
    EXPECT_EQ(b.p2.ctrl, 1);
    EXPECT_GT(b.p2.x_pos, x2 + 10);
    // Once P2 has left the hit state, release_targets drops it from P1.
    EXPECT_EQ(b.p1.TargetID, 0);
    EXPECT_EQ(b.p2.life, 970);
}

// A guarded jab does 8 damage, so life goes 1000 to 992. The pauses are 7 for the target and 6 for
// the attacker, and the guard velocity is -6.
TEST(HitFight, HoldingBackGuardsTheJab) {
    Bout b("fight_guard");
    b.tick({KEY_A, KEY_L});  // P2 faces left: back is right
    b.tick({KEY_L});
    EXPECT_EQ(b.p1.stateno, 200);
    EXPECT_EQ(b.p2.stateno, 130);  // the guard step saw the attack: 120, and at once 130
    EXPECT_EQ(b.p2.prevstateno, 120);
    // Holding back on every tick while waiting, so the guard is not dropped before contact.
    b.tick_until([&] { return b.p1.clsn_contact == 1; }, 20, {KEY_L});
    ASSERT_EQ(b.p1.clsn_contact, 1);
    EXPECT_EQ(b.p2.stateno, 130);
    EXPECT_FLOAT_EQ(b.p2.x_pos, 40.0f);  // NoWalk kept it from walking away

    b.tick({KEY_L});
    EXPECT_EQ(b.p2.gethit.Guarded, 1);
    EXPECT_EQ(b.p2.life, 992);
    EXPECT_EQ(b.p2.gethit.Damage, 8);
    EXPECT_EQ(b.p2.stateno, 150);
    EXPECT_EQ(b.p2.hitpause, 7);
    EXPECT_EQ(b.p2.Hittime, 9);
    EXPECT_FLOAT_EQ(b.p2.gethit.XVel, -6.0f);
    EXPECT_EQ(b.p1.hitpause, 6);
    EXPECT_EQ(b.p1.MoveGuarded, 1);
    EXPECT_EQ(b.p1.MoveHit, 0);
    ASSERT_EQ(effect_count(spark_list), 1);
    EXPECT_EQ(spark_list.items.front().palette, &b.p1.draw_palette);  // S3: the attacker's own spark

    // Once the jab is over the guard ends and the fighter stands again; the guard states hold
    // it without the key.
    std::vector<int> states;
    for (int t = 0; t < 40 && b.p2.stateno != 0; ++t) {
        b.tick();
        if (states.empty() || states.back() != b.p2.stateno) states.push_back(b.p2.stateno);
    }
    EXPECT_EQ(states.front(), 150);
    EXPECT_EQ(b.p2.stateno, 0);
    EXPECT_NE(std::find(states.begin(), states.end(), 140), states.end());
    EXPECT_EQ(b.p2.life, 992);
}

// The higher priority wins the exchange. P1 goes to 5000 and loses 45 (1000 to 955) while P2 takes
// nothing. With two priority-4 Hit jabs both are hit for 30, and neither counts MoveHit or keeps a
// target, as the check table's Hit-and-Hit case gives.
TEST(HitFight, TwoAttacksOnTheSameTickResolveByPriority) {
    {
        Bout b("fight_priority");
        b.tick({KEY_A, KEY_E});  // P1's jab (priority 4) against P2's hyper punch (priority 5)
        b.tick_until([&] { return b.p1.clsn_contact == 1 || b.p2.clsn_contact == 1; }, 20);
        ASSERT_EQ(b.p1.clsn_contact, 1);
        ASSERT_EQ(b.p2.clsn_contact, 1);
        b.tick();
        EXPECT_EQ(b.p1.stateno, 5000);
        EXPECT_EQ(b.p1.life, 955);
        EXPECT_EQ(b.p2.stateno, 220);
        EXPECT_EQ(b.p2.life, 1000);
        EXPECT_EQ(b.p2.MoveHit, 1);
        EXPECT_EQ(b.p2.TargetID, P1PlayerId);
        EXPECT_EQ(b.p1.TargetID, 0);
    }
    {
        Bout b("fight_trade");
        b.tick({KEY_A, KEY_Q});  // both jab: equal priorities of type Hit trade hits
        b.tick_until([&] { return b.p1.clsn_contact == 1; }, 20);
        b.tick();
        EXPECT_EQ(b.p1.stateno, 5000);
        EXPECT_EQ(b.p2.stateno, 5000);
        EXPECT_EQ(b.p1.life, 970);
        EXPECT_EQ(b.p2.life, 970);
        EXPECT_EQ(b.p1.MoveHit, 0);
        EXPECT_EQ(b.p2.MoveHit, 0);
        EXPECT_EQ(b.p1.TargetID, 0);
        EXPECT_EQ(b.p2.TargetID, 0);
    }
}

// A hit checked while the target is still paused marks got_hit and spends the attack. The next
// check clears got_hit before the 3-tick pause runs out, so no damage is applied.
TEST(HitFight, AHitDuringTheTargetsPauseIsLost) {
    Bout b("fight_paused_target");
    run_hitdef(b.p1, JabHitDef);
    b.p1.clsn_contact = 1;  // as the previous tick's collision test left it
    b.p2.hitpause = 3;
    b.tick();
    EXPECT_EQ(b.p2.got_hit, 1);
    EXPECT_EQ(b.p1.Hitdefactive, 0);  // the attack is spent
    for (int t = 0; t < 5; ++t) b.tick();
    EXPECT_EQ(b.p2.got_hit, 0);       // the next check cleared it before the pause ended
    EXPECT_EQ(b.p2.life, 1000);
    EXPECT_EQ(b.p2.stateno, 0);
}

// The target's pause of -5 is clamped to 0, so P2 enters the get-hit state at once, while P1 still
// pauses 8.
TEST(HitFight, ANegativeShakeDoesNotFreezeTheTarget) {
    Bout b("fight_negative_shake");
    run_hitdef(b.p1, std::string(JabHitDef) + "pausetime = 8, -5\n");
    b.p1.clsn_contact = 1;  // as the previous tick's collision test left it
    b.tick();
    ASSERT_EQ(b.p2.life, 970);
    EXPECT_EQ(b.p2.movetype, TypeH);
    EXPECT_EQ(b.p2.hitpause, 0);
    EXPECT_EQ(b.p1.hitpause, 8);
    // The get-hit state runs its course and gives the control back.
    b.tick_until([&] { return b.p2.stateno == 0; }, 60);
    EXPECT_EQ(b.p2.stateno, 0);
    EXPECT_EQ(b.p2.ctrl, 1);
}

// 25 life against 30 damage ends at 0, not -5. P1 untouched at full life makes the KO perfect.
TEST(HitFight, AHitThatEmptiesTheLifeKnocksOut) {
    Bout b("fight_ko");
    b.p2.life = 25;
    b.tick({KEY_A});
    b.tick_until([&] { return b.p2.got_hit == 1; }, 20);
    EXPECT_EQ(b.p2.life, 0);
    EXPECT_EQ(b.p2.alive, 0);
    EXPECT_EQ(b.p1.alive, 1);
    EXPECT_EQ(match.round_record->kind, KoNormal);
    EXPECT_EQ(match.round_record->perfect, 1);
}

// The B attack does 50 damage (1000 to 950) and sets Fall. The target then passes through the
// fall, landing, lying and getting-up states before standing with control.
TEST(HitFight, AFallHitLiesDownAndGetsUp) {
    Bout b("fight_fall");
    b.tick({KEY_B});
    b.tick_until([&] { return b.p2.got_hit == 1; }, 20);
    ASSERT_EQ(b.p2.stateno, 5000);
    EXPECT_EQ(b.p2.gethit.Fall, 1);
    EXPECT_EQ(b.p2.life, 950);

    std::vector<int> states{b.p2.stateno};
    float highest = 0.0f;
    int lying = 0;
    for (int t = 0; t < 200 && b.p2.stateno != 0; ++t) {
        b.tick();
        highest = std::min(highest, b.p2.y_pos);
        if (b.p2.stateno == 5110) ++lying;
        // Records each state the first time it is entered, so repeated ticks in one state add no
        // entries.
        if (states.back() != b.p2.stateno) states.push_back(b.p2.stateno);
    }
    EXPECT_EQ(states, (std::vector<int>{5000, 5050, 5100, 5110, 5120, 0}));
    EXPECT_LT(highest, -20.0f);  // knocked into the air by the HitDef's y velocity
    EXPECT_FLOAT_EQ(b.p2.y_pos, 0.0f);
    EXPECT_EQ(lying, 31);  // liedown.time 30, counted down from the tick after it is set
    EXPECT_EQ(b.p2.ctrl, 1);
    EXPECT_EQ(b.p2.alive, 1);
}

}  // namespace
