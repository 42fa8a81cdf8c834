// hit_check.cpp: the collision test between attack and body boxes, the hit check that turns
// contacts into hits, guards and trades by priority, and the release of stale targets.
#include <cmath>

#include "fight/fight.h"

namespace {

// Which bits of hitflag or guardflag cover a target of each state type. A lying target (L) and
// unknown types are covered by none. The two hit rules differ for a standing target: the rule
// for P1 attacking alone takes the standing bit only, the other rule standing or crouching.
struct TargetBits {
    int type;
    int p1_alone;  // P1 armed and touching, P2 not both
    int other;     // P2 alone, and both directions of a trade
    int guard;
};
constexpr TargetBits target_bits[] = {
    {TypeS, 1, 1 | 2, 1},
    {TypeC, 2, 2, 2},
    {TypeA, 4, 4, 4},
};

int bits_for(int type, int TargetBits::*rule) {
    for (const TargetBits& row : target_bits)
        if (row.type == type) return row.*rule;
    return 0;
}

bool flag_covers(int flag, int type, int TargetBits::*rule) { return (flag & bits_for(type, rule)) != 0; }

// An attack lands: the attacker is disarmed, the target is hit.
void land(Player& attacker, Player& target) {
    attacker.hit_success = 1;
    attacker.Hitdefactive = 0;
    target.got_hit = 1;
}

// Both attacks would land: the higher priority wins; on equal priorities the priority types
// decide, and an exchange of Hit against Hit hits both without either counting as a success.
void trade(Player& p1, Player& p2) {
    if (p1.hitdef.priority > p2.hitdef.priority) {
        land(p1, p2);
        return;
    }
    if (p1.hitdef.priority < p2.hitdef.priority) {
        land(p2, p1);
        return;
    }
    const int t1 = p1.hitdef.priority_type;
    const int t2 = p2.hitdef.priority_type;
    if (t1 == PriorityHit && t2 == PriorityHit) {
        p1.got_hit = p2.got_hit = 1;
        p1.Hitdefactive = p2.Hitdefactive = 0;
    } else if (t1 == PriorityHit && t2 == PriorityMiss) {
        land(p1, p2);
    } else if (t1 == PriorityMiss && t2 == PriorityHit) {
        land(p2, p1);
    }
    // Dodge, or Miss against Miss: nobody is hit and both stay armed.
}

struct Span {
    int64_t low;
    int64_t high;
};

Span ordered(int64_t a, int64_t b) { return a <= b ? Span{a, b} : Span{b, a}; }

bool overlap(Span a, Span b) { return a.low <= b.high && b.low <= a.high; }

struct WorldBox {
    Span x;
    Span y;
};

// A frame's box around the player's truncated position, mirrored when it faces left.
WorldBox place(const ClsnBox& box, int64_t x, int64_t y, int facing) {
    WorldBox placed;
    placed.x = facing < 0 ? ordered(x - box.x1, x - box.x2) : ordered(x + box.x1, x + box.x2);
    placed.y = ordered(y + box.y1, y + box.y2);
    return placed;
}

const AnimFrame* current_frame(const Player& player) {
    const Action* action = player.action;
    if (!action || player.elemno < 0 || player.elemno >= static_cast<int>(action->frames.size())) return nullptr;
    return &action->frames[static_cast<size_t>(player.elemno)];
}

// Any Clsn1 box of the attacker's frame over any Clsn2 box of the target's; touching counts.
bool reaches(const Player& attacker, const Player& target) {
    const AnimFrame* attack = current_frame(attacker);
    const AnimFrame* body = current_frame(target);
    if (!attack || !body) return false;
    const int64_t ax = whole_units(attacker.x_pos);
    const int64_t ay = whole_units(attacker.y_pos);
    const int64_t tx = whole_units(target.x_pos);
    const int64_t ty = whole_units(target.y_pos);
    for (const ClsnBox& a : attack->clsn1) {
        const WorldBox hit = place(a, ax, ay, attacker.facing);
        for (const ClsnBox& b : body->clsn2) {
            const WorldBox hurt = place(b, tx, ty, target.facing);
            if (overlap(hit.x, hurt.x) && overlap(hit.y, hurt.y)) return true;
        }
    }
    return false;
}

// The hit player's GetHitVar block starts afresh; the hit is guarded when the player guards
// and the attacker's guardflag covers its state type.
void receive(Player& target, const Player& attacker) {
    target.gethit = GetHitVars{};
    if (is_guarding(target) && flag_covers(attacker.hitdef.guardflag, target.type, &TargetBits::guard))
        target.gethit.Guarded = 1;
}

}  // namespace

int32_t whole_units(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void clsn_test(Player& p1, Player& p2) {
    if (reaches(p1, p2)) p1.clsn_contact = 1;
    if (reaches(p2, p1)) p2.clsn_contact = 1;
}

void check_hits(Player& p1, Player& p2) {
    p1.got_hit = p2.got_hit = 0;
    p1.hit_success = p2.hit_success = 0;
    const bool p1_live = p1.Hitdefactive == 1 && p1.clsn_contact == 1;
    const bool p2_live = p2.Hitdefactive == 1 && p2.clsn_contact == 1;
    if (p1_live && !p2_live) {
        if (flag_covers(p1.hitdef.hitflag, p2.type, &TargetBits::p1_alone)) land(p1, p2);
    } else if (p2_live && !p1_live) {
        if (flag_covers(p2.hitdef.hitflag, p1.type, &TargetBits::other)) land(p2, p1);
    } else if (p1_live && p2_live) {
        const bool p1_hits = flag_covers(p1.hitdef.hitflag, p2.type, &TargetBits::other);
        const bool p2_hits = flag_covers(p2.hitdef.hitflag, p1.type, &TargetBits::other);
        if (p1_hits && p2_hits) trade(p1, p2);
        else if (p1_hits) land(p1, p2);
        else if (p2_hits) land(p2, p1);
    }
    if (p1.got_hit) receive(p1, p2);
    if (p2.got_hit) receive(p2, p1);
    if (p1.hit_success) p1.TargetID = p2.player_id;
    if (p2.hit_success) p2.TargetID = p1.player_id;
}

void release_targets(Player& p1, Player& p2) {
    if (p2.movetype != TypeH && p1.TargetID == p2.player_id) p1.TargetID = 0;
    if (p1.movetype != TypeH && p2.TargetID == p1.player_id) p2.TargetID = 0;
}
