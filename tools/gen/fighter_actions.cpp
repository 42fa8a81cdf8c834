// fighter_actions.cpp: what both fighters' animation lists share: frame-building helpers and
// the actions the common states play that every fighter draws the same way from its own
// poses (turns, crouching, guarding, hit reactions, falls, getting up, being thrown).
#include "fighter.h"

#include <cmath>

namespace fighter {

// Rotates the local point (x along, y across) by angle_deg and adds it to o. With y pointing down,
// 90° turns "along" to point down the screen: offset(o, 90, 1, 0) lies one pixel below o.
Vec2 offset(Vec2 o, float angle_deg, float x, float y)
{
    float c = std::cos(angle_deg * Deg), s = std::sin(angle_deg * Deg);
    return {o.x + x * c - y * s, o.y + x * s + y * c};
}

// t = 0 gives a and t = 1 gives b; t is not clamped.
Vec2 between(Vec2 a, Vec2 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Limb flat(Limb l)
{
    // The shin's own angle is upper + lower, and setting end to it cancels the tilt so the sole
    // stays level. For example, {24, -22} gives a shin at 2° and end = 2.
    l.end = l.upper + l.lower;
    return l;
}

std::vector<Frame> tween(const Pose& a, const Pose& b, int n, int time, Strike s)
{
    std::vector<Frame> out;
    // Samples t = i/n for i = 1..n, so a itself is skipped and b is the last frame. With n = 3 the
    // eased points are ease(1/3), ease(2/3) and 1, and every frame carries the same strike.
    for (int i = 1; i <= n; ++i)
        out.push_back({lerp(a, b, ease(float(i) / float(n))), time, s});
    return out;
}

std::vector<Frame> join(std::initializer_list<std::vector<Frame>> parts)
{
    std::vector<Frame> out;
    for (const std::vector<Frame>& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void add_action(std::vector<Action>& list, int number, std::vector<Frame> frames, const char* comment)
{
    list.push_back({number, std::move(frames), -1, comment});
}

void add_shared_actions(std::vector<Action>& list, const Repertoire& r)
{
    // pace is added to most frame times below. Gorran's pace of 1 makes each turn frame 4 ticks
    // instead of 3, and his crouching idle frames 16 instead of 14.
    const int p = r.pace;
    auto stance = [&] { return r.stance(0); };
    auto crouch = [&](float depth = 1, float breath = 0) { return r.crouch(depth, breath); };
    auto add = [&](int n, std::vector<Frame> f, const char* comment = "") { add_action(list, n, std::move(f), comment); };

    add(5, {{r.turning, 3 + p}, {stance(), 3 + p}}, "Turn");
    add(6, {{crouch(0.9f), 3 + p}, {crouch(), 3 + p}}, "Turn crouching");
    add(10, {{crouch(0.4f), 2 + p}, {crouch(0.8f), 2 + p}}, "Stand to crouch");
    // The crouching idle alternates breath 0 and 1 at full depth.
    add(11, {{crouch(1, 0), 14 + 2 * p}, {crouch(1, 1), 14 + 2 * p}}, "Crouching");
    add(12, {{crouch(0.7f), 2 + p}, {crouch(0.3f), 2 + p}}, "Crouch to stand");
    add(40, {{crouch(0.3f), 2 + p}, {crouch(0.5f), 2 + p}}, "Jump start");
    // A heavier fighter lands deeper: with pace 1 the first landing frame is at crouch depth 0.7
    // rather than 0.5.
    add(47, {{crouch(0.5f + 0.2f * float(p)), 3 + p}, {crouch(0.2f), 3 + p}}, "Landing");

    // Guarding: start, hold and end, standing, crouching and in the air.
    const Pose bodies[3] = {stance(), crouch(), r.airborne(0)};
    const char* where[3] = {"", " crouching", " in the air"};
    // k = 0 is standing, 1 crouching and 2 airborne, giving actions 120+k (start), 130+k (held)
    // and 140+k (end); the crouching guard start is 121. Each body pose is raised by the fighter's
    // own guard_up.
    for (int k = 0; k < 3; ++k) {
        Pose up = r.guard_up(bodies[k]);
        std::string w = where[k];
        add(120 + k, {{lerp(bodies[k], up, 0.5f), 2}, {up, 2}}, k == 0 ? "Guard start, guarding, guard end" : "");
        add(130 + k, {{up, -1}});
        add(140 + k, {{lerp(bodies[k], up, 0.5f), 3}, {bodies[k], 3}});
    }
    // Guarded hits: the guard knocked back and squinting.
    Pose gh = r.guard_up(stance());
    gh.torso -= 12;
    gh.head += 6;
    gh.squint = 1;
    Pose gc = r.guard_up(crouch());
    gc.torso -= 10;
    gc.squint = 1;
    Pose ga = r.guard_up(r.airborne(-10));
    ga.squint = 1;
    // Each guarded hit is a 5-tick knocked-back frame followed by the normal guard, whose time is
    // -1.
    add(150, {{gh, 5}, {r.guard_up(stance()), -1}}, "Guarded hits: standing, crouching, in the air");
    add(151, {{gc, 5}, {r.guard_up(crouch()), -1}});
    add(152, {{ga, -1}});

    // Hits: light, medium and hard, high and low standing, and crouching.
    for (int k = 0; k < 3; ++k) {
        // Light, medium and hard use force 0.4, 0.7 and 1.0. High hits are 5000–5002 and body hits
        // 5010–5012, and the first frame lasts 3, 5 or 7 ticks.
        float f = 0.4f + 0.3f * float(k);
        for (bool gut : {false, true}) {
            // The recovery frame sits halfway between a light hurt pose and the stance.
            Pose back = lerp(r.hurt(0.2f, gut), stance(), 0.5f);
            add((gut ? 5010 : 5000) + k, {{r.hurt(f, gut), 3 + 2 * k}, {r.hurt(f * 0.6f, gut), 6}, {back, 6}},
                k == 0 ? (gut ? "Hit low (in the body)" : "Hit high: light, medium, hard") : "");
        }
        Pose ch = crouch();
        // Crouching hits 5020–5022 bend the torso back by 12, 20 and 28 degrees.
        ch.torso -= 12 + 8 * float(k);
        ch.head += 10;
        ch.squint = 1;
        ch.mouth = 0.8f;
        add(5020 + k, {{ch, 3 + 2 * k}, {lerp(ch, crouch(), 0.5f), 6}, {crouch(), 6}}, k == 0 ? "Hit crouching" : "");
    }
    add(5030, {{r.flying(10), 4}, {r.flying(25), -1}}, "Hit in the air");
    // Each falling frame passes a larger spin to the fighter's flying pose.
    add(5050, {{r.flying(30), 4}, {r.flying(50), 4}, {r.flying(70), 4}, {r.flying(85), -1}}, "Falling");
    Pose trip = r.flying(40);
    trip.near_leg = {100, -10, 50};
    trip.far_leg = {80, -20, 50};
    add(5070, {{trip, 4}, {r.flying(60), -1}}, "Tripped");
    add(5100, {{r.lying(20), 4}, {r.lying(6), 4}, {r.lying(0), -1}}, "Hitting the ground");
    add(5110, {{r.lying(0), -1}}, "Lying down");
    add(5120,
        {{r.lying(20), 6 + p}, {r.lying(45), 6 + p}, {r.lying(70), 6 + p}, {r.kneeling, 8 + p}, {crouch(0.6f), 5 + p},
         {crouch(0.2f), 5 + p}},
        "Getting up");

    // Thrown: the throwing fighter's states play these on the one it caught.
    add(890, {{r.hurt(0.8f, false), -1}}, "Held by a throw");
    // This keeps the lying body shape but marks it airborne, for a fighter held up by the thrower.
    Pose overhead = r.lying(0);
    overhead.ground = Ground::Air;
    add(891, {{overhead, -1}}, "Held overhead");
    // Four 3-tick frames step the spin by 90° each, one whole turn.
    add(892, {{r.flying(0), 3}, {r.flying(90), 3}, {r.flying(180), 3}, {r.flying(270), 3}}, "Thrown: tumbling");
}

}  // namespace fighter
