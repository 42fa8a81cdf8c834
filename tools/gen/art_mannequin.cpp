// art_mannequin.cpp: the Mannequin, a plain test fighter drawn on a posed skeleton, with a
// frame for every animation the common states play and three attacks that reach every kind
// of hit reaction. The end-to-end tests use it; authors can read it as a worked example.
// Writes mannequin.sff, mannequin.air, mannequin.snd and six palettes into a folder that
// holds the hand-written mannequin.def, .cmd and .cns (tests/content/mannequin).
#include "gen.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Converts degrees to radians for std::sin and std::cos; every pose angle below is in degrees.
constexpr float Deg = 3.14159265f / 180.0f;
// Segment lengths in canvas pixels. HeadR is the head's radius, and solve also uses it as the
// head's clearance when it puts a pose on the ground.
constexpr float Thigh = 16, Shin = 16, Torso = 22, Upper = 12, Fore = 12, HeadR = 6.5f;

// Angles in degrees. Limbs: from straight down, positive forwards (towards +x, the facing);
// elbow and knee bends are relative to the limb above. Torso and head: from straight up,
// positive leaning forwards.
struct Limb {
    // upper is the limb's angle from straight down; lower is the bend added on top of it. For
    // near_arm{20, 70} the upper arm points 20 degrees forward of the torso's line and the forearm
    // 90 degrees.
    float upper = 0, lower = 0;
};
// The defaults give a relaxed standing stance with a slight forward lean. Every pose function
// starts from this and overrides what it needs.
struct Pose {
    float torso = 5, head = 0;
    Limb near_arm{20, 70}, far_arm{35, 80};
    Limb near_leg{12, -8}, far_leg{-12, -4};
    bool grounded = true;   // lowest point on y = 0
    float lift = 0;         // airborne poses: the hip's height above the axis
    bool centred = false;   // lying poses: the body is centred on the axis
};

// Joint positions in pixels relative to the sprite axis. y grows downwards, so points above the
// hip have negative y.
struct Joints {
    Vec2 hip, neck, head, near_elbow, near_hand, far_elbow, far_hand, near_knee, near_foot, far_knee, far_foot;
};

// Moves length pixels from a point in a direction measured from straight down. Angle 0 gives (x, y
// + length), and 90 gives (x + length, y), which is straight forward.
Vec2 step(Vec2 from, float length, float angle_from_down)
{
    return {from.x + length * std::sin(angle_from_down * Deg), from.y + length * std::cos(angle_from_down * Deg)};
}

// Builds the skeleton outwards from a hip at the origin, then shifts every joint together so the
// figure stands on, hangs above or is centred on the axis.
Joints solve(const Pose& p)
{
    Joints j;
    j.hip = {0, 0};
    // The neck sits Torso pixels above the hip, tilted by p.torso. With the default 5 degrees it
    // lands near (1.9, -21.9).
    j.neck = {j.hip.x + Torso * std::sin(p.torso * Deg), j.hip.y - Torso * std::cos(p.torso * Deg)};
    float ht = (p.torso + p.head) * Deg;
    // The head's centre is HeadR + 2 beyond the neck, along the torso and head angles added
    // together, which leaves a 2 pixel neck.
    j.head = {j.neck.x + (HeadR + 2) * std::sin(ht), j.neck.y - (HeadR + 2) * std::cos(ht)};
    // Arm angles add p.torso, so the arms turn with the upper body. Legs hang from the hip and
    // ignore the torso.
    j.near_elbow = step(j.neck, Upper, p.near_arm.upper + p.torso);
    j.near_hand = step(j.near_elbow, Fore, p.near_arm.upper + p.torso + p.near_arm.lower);
    j.far_elbow = step(j.neck, Upper, p.far_arm.upper + p.torso);
    j.far_hand = step(j.far_elbow, Fore, p.far_arm.upper + p.torso + p.far_arm.lower);
    j.near_knee = step(j.hip, Thigh, p.near_leg.upper);
    j.near_foot = step(j.near_knee, Shin, p.near_leg.upper + p.near_leg.lower);
    j.far_knee = step(j.hip, Thigh, p.far_leg.upper);
    j.far_foot = step(j.far_knee, Shin, p.far_leg.upper + p.far_leg.lower);
    // Every joint is listed here so the grounding, centring and shift loops below treat them all
    // alike.
    Vec2* all[] = {&j.hip, &j.neck, &j.head, &j.near_elbow, &j.near_hand, &j.far_elbow,
                   &j.far_hand, &j.near_knee, &j.near_foot, &j.far_knee, &j.far_foot};
    float dy = 0, dx = 0;
    // Grounded poses: the lowest extent is each joint's y plus a pad (HeadR for the head, 3 for
    // the rest). dy lifts that extent onto y = 0. For the default stance the near foot sits lowest
    // at y about 31.6, so low is about 34.6 and the hip ends near y = -34.6.
    if (p.grounded) {
        float low = -1e9f;
        for (Vec2* v : all)
            low = std::max(low, v->y + (v == &j.head ? HeadR : 3.0f));
        dy = -low;
    } else {
        // Airborne poses ignore the feet and place the hip lift pixels above the axis.
        dy = -p.lift;
    }
    // Centring uses the joints' bare x span, with no pad. Lying poses also keep grounded = true,
    // so they are both grounded and centred.
    if (p.centred) {
        float lo = 1e9f, hi = -1e9f;
        for (Vec2* v : all) {
            lo = std::min(lo, v->x);
            hi = std::max(hi, v->x);
        }
        dx = -(lo + hi) * 0.5f;
    }
    for (Vec2* v : all) {
        v->x += dx;
        v->y += dy;
    }
    return j;
}

// Joint (0, 0) maps to pixel (AxisX, AxisY), which leaves 8 rows below the ground line.
// gen_test_fighter stores the same numbers as each sprite's axis, so the joint coordinates used
// for the Clsn1 boxes match the drawn image.
constexpr int CanvasW = 128, CanvasH = 112, AxisX = 64, AxisY = 104;

// Paints back to front: far arm and far leg in the darker suit, then torso, belt, head and
// headband, then near leg and near arm, so the near limbs overlap the body.
Canvas draw_pose(const Pose& p)
{
    Joints j = solve(p);
    Canvas c(CanvasW, CanvasH);
    auto at = [](Vec2 v) { return Vec2{v.x + AxisX, v.y + AxisY}; };
    const Rgba suit = hex(0x4a6ab0), suit_dark = hex(0x2a3a6a), skin = hex(0xe8b48a), belt = hex(0xd83a3a);
    // Each limb is a thick stroke whose vertical gradient runs from a lightened colour 4 pixels
    // above the higher end to a darkened one 4 pixels below the lower end. Discs of half the width
    // cap both ends, which rounds the joints where two segments meet.
    auto limb = [&](Vec2 a, Vec2 b, float w, Rgba col) {
        Vec2 pa = at(a), pb = at(b);
        stroke_line(c, pa, pb, w, vgradient({{std::min(pa.y, pb.y) - 4, mix(col, hex(0xffffff), 0.25f)},
                                               {std::max(pa.y, pb.y) + 4, scale_rgb(col, 0.7f)}}));
        fill_ellipse(c, pa.x, pa.y, w * 0.5f, w * 0.5f, solid(col));
        fill_ellipse(c, pb.x, pb.y, w * 0.5f, w * 0.5f, solid(col));
    };
    auto leg = [&](Vec2 knee, Vec2 foot, Rgba col) {
        limb(j.hip, knee, 7.5f, col);
        limb(knee, foot, 6.5f, col);
        Vec2 f = at(foot);
        // The shoe is pushed 2 pixels towards +x so the toe points the way the fighter faces.
        fill_ellipse(c, f.x + 2, f.y, 4.5f, 2.8f, solid(hex(0x1a1a22)));
    };
    auto arm = [&](Vec2 elbow, Vec2 hand, Rgba col) {
        limb(j.neck, elbow, 6, col);
        limb(elbow, hand, 5.5f, col);
        Vec2 h = at(hand);
        // The hand is darkened to 75% only when the limb colour's red is below the suit's red,
        // which holds for suit_dark, so the far hand reads as shadowed.
        fill_ellipse(c, h.x, h.y, 3.4f, 3.4f, solid(scale_rgb(skin, col.r < suit.r ? 0.75f : 1.0f)));
    };
    arm(j.far_elbow, j.far_hand, suit_dark);
    leg(j.far_knee, j.far_foot, suit_dark);
    // Torso: a tapered block from the hips to the shoulders.
    Vec2 h = at(j.hip), n = at(j.neck);
    // (nx, ny) is the unit normal of the hip-to-neck line. The torso is a quad 11 pixels wide at
    // the hip and 15 at the shoulders. len is always Torso, since the shift in solve moves both
    // ends alike.
    float dx = n.x - h.x, dy = n.y - h.y, len = std::sqrt(dx * dx + dy * dy);
    float nx = -dy / len, ny = dx / len;
    fill_polygon(c, {{h.x + nx * 5.5f, h.y + ny * 5.5f}, {n.x + nx * 7.5f, n.y + ny * 7.5f},
                     {n.x - nx * 7.5f, n.y - ny * 7.5f}, {h.x - nx * 5.5f, h.y - ny * 5.5f}},
                 hgradient({{std::min(h.x, n.x) - 8, mix(suit, hex(0xffffff), 0.2f)}, {std::max(h.x, n.x) + 8, suit_dark}}));
    // The belt crosses the torso 12% of the way from hip to neck and is 12 pixels long.
    stroke_line(c, {h.x + dx * 0.12f + nx * 6, h.y + dy * 0.12f + ny * 6},
                {h.x + dx * 0.12f - nx * 6, h.y + dy * 0.12f - ny * 6}, 2.5f, solid(belt));
    Vec2 hd = at(j.head);
    fill_ellipse(c, hd.x, hd.y, HeadR, HeadR + 0.5f,
                 radial(hd.x + 2, hd.y - 2, HeadR * 1.6f, {{0, hex(0xfff0e0)}, {0.5f, skin}, {1, hex(0x9a6a4a)}}));
    // Headband, so the facing reads even at this size.
    float ht = (p.torso + p.head) * Deg;
    // The direction (cos ht, sin ht) is perpendicular to the head's up axis, so the 12 pixel band
    // tilts with the head. It is drawn 2 pixels above the head's centre.
    stroke_line(c, {hd.x - 6 * std::cos(ht), hd.y - 6 * std::sin(ht) - 2}, {hd.x + 6 * std::cos(ht), hd.y + 6 * std::sin(ht) - 2},
                2, solid(belt));
    leg(j.near_knee, j.near_foot, suit);
    arm(j.near_elbow, j.near_hand, suit);
    // Alpha is made all or nothing at 0.5 before the 1 pixel dark outline is traced around the
    // opaque shape.
    for (Rgba& px : c.px)
        px.a = px.a >= 0.5f ? 1.0f : 0.0f;
    outline(c, hex(0x10101a), 1);
    return c;
}

// ---- poses ---------------------------------------------------------------------------

Pose stand(float breath = 0)
{
    // breath tilts the torso and swings the near arm twice as far. Action 0 alternates breath 0
    // and 2.
    Pose p;
    p.torso = 5 + breath;
    p.near_arm = {25 + breath * 2, 75};
    p.far_arm = {40, 85};
    return p;
}

// depth blends from standing legs at 0 to a full crouch at 1. At 1 the near thigh is at 77 degrees
// and the shin folds back to 77 - 118 = -41 degrees from down.
Pose crouch(float depth = 1)
{
    Pose p = stand();
    p.torso = 5 + 20 * depth;
    p.near_leg = {12 + 65 * depth, -8 - 110 * depth};
    p.far_leg = {-12 + 50 * depth, -4 - 100 * depth};
    return p;
}

// phase indexes the four-row table, so it must be 0 to 3. Phases 0 and 2 are mirrored strides and
// 1 and 3 are passing steps. The near arm swings to 15 degrees in phase 0, 35 in phase 2, and
// stays at 25 otherwise.
Pose walk(int phase)
{
    Pose p = stand();
    const Limb legs[4][2] = {{{25, -10}, {-20, -5}}, {{5, -40}, {0, -2}}, {{-20, -5}, {25, -10}}, {{0, -2}, {5, -40}}};
    p.near_leg = legs[phase][0];
    p.far_leg = legs[phase][1];
    p.near_arm = {25 - 10.0f * (phase == 0) + 10.0f * (phase == 2), 75};
    return p;
}

// rising tucks both legs up; falling stretches them down. lean adds to the torso angle, and
// actions 42 and 43 pass +15 and -15.
Pose air(bool rising, float lean = 0)
{
    Pose p = stand();
    p.grounded = false;
    p.lift = 40;
    p.torso = 5 + lean;
    if (rising) {
        p.near_leg = {60, -95};
        p.far_leg = {30, -70};
        p.near_arm = {60, 60};
    } else {
        p.near_leg = {25, -25};
        p.far_leg = {-10, -35};
        p.near_arm = {35, 70};
    }
    return p;
}

// Replaces only the arms, so the same guard works on standing, crouching and air poses.
Pose guard_arms(Pose p)
{
    p.near_arm = {70, 105};
    p.far_arm = {55, 115};
    return p;
}

// force scales the recoil. A high hit leans the torso and head back; a low hit folds the torso
// forwards with the head down. At force 1 a high hit gives torso -24 and head -18, so the head
// points 42 degrees back.
Pose hit(float force, bool low)
{
    Pose p = stand();
    p.torso = low ? 22 + 6 * force : -10 - 14 * force;
    p.head = low ? 15 : -10 - 8 * force;
    p.near_arm = {-10 - 15 * force, 35};
    p.far_arm = {-25, 25};
    p.near_leg = {20, -12};
    p.far_leg = {-18, -6};
    return p;
}

// spin tilts the torso further back, and the legs swing forwards by 0.3 degrees per degree of
// spin.
Pose flying(float spin)
{
    Pose p;
    p.grounded = false;
    p.lift = 30;
    p.torso = -30 - spin;
    p.head = -10;
    p.near_arm = {-40, 30};
    p.far_arm = {-60, 20};
    p.near_leg = {40 + spin * 0.3f, -30};
    p.far_leg = {20 + spin * 0.3f, -15};
    return p;
}

// A torso at -90 degrees puts the neck 22 pixels behind the hip (towards -x), with legs near 88
// degrees pointing forwards, so the body lies flat. rise lifts the torso and folds the legs, as
// used while getting up.
Pose lying(float rise = 0)
{
    Pose p;
    p.centred = true;
    p.torso = -90 + rise;
    p.head = 5;
    p.near_arm = {-150 + rise, 20};
    p.far_arm = {-170 + rise, 10};
    p.near_leg = {88 - rise * 0.2f, -rise * 1.5f};
    p.far_leg = {84 - rise * 0.2f, -8 - rise * 1.2f};
    return p;
}

// reach 1 gives an upper arm at 90 degrees with no elbow bend, so the arm is straight out forwards
// and tipped by the torso's lean.
Pose punch(float reach)
{
    Pose p = stand();
    p.torso = 8 + 6 * reach;
    p.near_arm = {25 + 65 * reach, 75 - 75 * reach};
    p.far_arm = {40, 95};
    p.near_leg = {20, -8};
    return p;
}

// rise runs from a full crouch at 0 to standing legs at 1. Meanwhile the near arm sweeps from 60
// to 170 degrees and the elbow straightens from 90 to 10.
Pose uppercut(float rise)
{
    Pose p = crouch(1 - rise);
    p.torso = 15 - 20 * rise;
    p.near_arm = {60 + 110 * rise, 90 - 80 * rise};
    p.far_arm = {20, 100};
    return p;
}

// The body stays in a full crouch while the near leg unfolds from (77, -110) at reach 0 to (90,
// 0), a straight leg pointing forwards at hip height.
Pose sweep(float reach)
{
    Pose p = crouch(1);
    p.torso = 30;
    p.near_leg = {77 + 13 * reach, -110 + 110 * reach};
    p.far_leg = {40, -120};
    p.near_arm = {10, 40};
    p.far_arm = {-20, 30};
    return p;
}

// ---- actions -------------------------------------------------------------------------

enum class Body { Stand, Crouch, Air, Lying, None };

// time is in ticks, and -1 holds the frame forever, as in the AIR format.
struct Frame {
    Pose pose;
    int time;
    // air_text puts a 12 by 12 Clsn1 box on this frame, centred on the near hand, or on the near
    // foot when foot is set.
    bool strike = false;  // the near hand (or foot, for the sweep) carries a Clsn1 box
    bool foot = false;
};
// number is both the action number and the sprite group. body picks the default Clsn2 box.
// loopstart is written only when it is above 0; every action here leaves it at 0.
struct Act {
    int number;
    Body body;
    std::vector<Frame> frames;
    int loopstart = 0;
};

// Acts are built in a fixed order. gen_test_fighter numbers sprites per group in this frame order,
// so frame f of an action uses image f.
std::vector<Act> actions()
{
    std::vector<Act> a;
    a.push_back({0, Body::Stand, {{stand(0), 20}, {stand(2), 20}}});
    a.push_back({5, Body::Stand, {{stand(-5), 3}, {stand(0), 3}}});
    a.push_back({6, Body::Crouch, {{crouch(0.9f), 3}, {crouch(1), 3}}});
    a.push_back({10, Body::Crouch, {{crouch(0.5f), 3}}});
    a.push_back({11, Body::Crouch, {{crouch(1), -1}}});
    a.push_back({12, Body::Stand, {{crouch(0.5f), 3}}});
    a.push_back({20, Body::Stand, {{walk(0), 6}, {walk(1), 6}, {walk(2), 6}, {walk(3), 6}}});
    a.push_back({21, Body::Stand, {{walk(3), 7}, {walk(2), 7}, {walk(1), 7}, {walk(0), 7}}});
    a.push_back({40, Body::Stand, {{crouch(0.4f), 3}}});
    a.push_back({41, Body::Air, {{air(true), -1}}});
    a.push_back({42, Body::Air, {{air(true, 15), -1}}});
    a.push_back({43, Body::Air, {{air(true, -15), -1}}});
    a.push_back({44, Body::Air, {{air(false), -1}}});
    a.push_back({47, Body::Stand, {{crouch(0.4f), 3}}});
    // Running alternates two wide strides, leaning 25 degrees, with the walk's passing phases.
    Pose run0 = walk(0), run1 = walk(2);
    run0.torso = run1.torso = 25;
    run0.near_leg = {50, -30};
    run0.far_leg = {-35, -45};
    run1.near_leg = {-35, -45};
    run1.far_leg = {50, -30};
    a.push_back({100, Body::Stand, {{run0, 5}, {walk(1), 4}, {run1, 5}, {walk(3), 4}}});
    a.push_back({105, Body::Air, {{air(false, -15), -1}}});
    a.push_back({120, Body::Stand, {{guard_arms(stand()), 2}}});
    a.push_back({121, Body::Crouch, {{guard_arms(crouch()), 2}}});
    a.push_back({122, Body::Air, {{guard_arms(air(true)), 2}}});
    a.push_back({130, Body::Stand, {{guard_arms(stand()), -1}}});
    a.push_back({131, Body::Crouch, {{guard_arms(crouch()), -1}}});
    a.push_back({132, Body::Air, {{guard_arms(air(true)), -1}}});
    a.push_back({140, Body::Stand, {{guard_arms(stand()), 3}}});
    a.push_back({141, Body::Crouch, {{guard_arms(crouch()), 3}}});
    a.push_back({142, Body::Air, {{guard_arms(air(true)), 3}}});
    Pose gh = guard_arms(stand());
    gh.torso = -6;
    a.push_back({150, Body::Stand, {{gh, -1}}});
    Pose gc = guard_arms(crouch());
    gc.torso = 10;
    a.push_back({151, Body::Crouch, {{gc, -1}}});
    a.push_back({152, Body::Air, {{guard_arms(air(true, -10)), -1}}});
    Pose lose = stand();
    lose.torso = 30;
    lose.head = 25;
    lose.near_arm = {5, 5};
    lose.far_arm = {10, 5};
    a.push_back({170, Body::Stand, {{lose, -1}}});
    Pose draw = stand();
    draw.near_arm = {10, 10};
    draw.far_arm = {15, 10};
    a.push_back({175, Body::Stand, {{draw, -1}}});
    Pose win = stand();
    win.near_arm = {175, 10};
    win.torso = 0;
    a.push_back({180, Body::Stand, {{punch(0.3f), 6}, {win, -1}}});
    Pose bow = stand();
    bow.torso = 45;
    bow.head = 10;
    bow.near_arm = {-5, 10};
    bow.far_arm = {0, 10};
    a.push_back({190, Body::Stand, {{draw, 20}, {bow, 30}, {draw, 15}, {stand(), 10}}});
    a.push_back({191, Body::Stand, {{punch(0.2f), 10}, {stand(), 10}}});
    // k gives three hit strengths: impact forces of 0.5, 1.0 and 1.5, each followed by a recovery
    // frame at 0, 0.3 and 0.6. The groups are 5000+k for high hits, 5010+k for low hits and 5020+k
    // for crouching hits.
    for (int k = 0; k < 3; ++k) {
        a.push_back({5000 + k, Body::Stand, {{hit(0.5f + k * 0.5f, false), 12}, {hit(0.3f * k, false), 6}}});
        a.push_back({5010 + k, Body::Stand, {{hit(0.5f + k * 0.5f, true), 12}, {hit(0.3f * k, true), 6}}});
        Pose ch = crouch();
        ch.torso = -5 - 8 * k;
        ch.head = -10;
        a.push_back({5020 + k, Body::Crouch, {{ch, 12}, {crouch(), 6}}});
    }
    a.push_back({5030, Body::Air, {{flying(0), -1}}});
    a.push_back({5050, Body::Air, {{flying(10), 5}, {flying(30), 5}, {flying(50), -1}}});
    Pose trip = flying(30);
    trip.near_leg = {80, 0};
    trip.far_leg = {70, -10};
    a.push_back({5070, Body::Air, {{trip, -1}}});
    a.push_back({5100, Body::Lying, {{lying(10), 4}, {lying(0), -1}}});
    a.push_back({5110, Body::Lying, {{lying(0), -1}}});
    // The get-up ends in crouch frames, so it blends into standing.
    a.push_back({5120, Body::Lying, {{lying(25), 8}, {lying(60), 8}, {crouch(1), 8}, {crouch(0.5f), 6}}});
    // Attacks.
    a.push_back({200, Body::Stand, {{punch(0.3f), 3}, {punch(1), 4, true}, {punch(0.5f), 5}}});
    // Two consecutive active frames, so the hand's box follows the rising fist.
    a.push_back({210, Body::Stand, {{uppercut(0), 5}, {uppercut(0.6f), 3, true}, {uppercut(1), 6, true}, {uppercut(0.5f), 10}}});
    // The sweep's box goes on the near foot rather than the hand.
    a.push_back({220, Body::Crouch, {{sweep(0), 4}, {sweep(1), 6, true, true}, {sweep(0.4f), 10}}});
    return a;
}

// One hurt box per body, as left, top, right, bottom relative to the axis. The air box stops 18
// pixels above the axis. None writes nothing.
void body_box(std::string& out, Body b)
{
    switch (b) {
    case Body::Stand: out += " Clsn2[0] = -13, -74, 13, 0\n"; break;
    case Body::Crouch: out += " Clsn2[0] = -14, -48, 16, 0\n"; break;
    case Body::Air: out += " Clsn2[0] = -12, -66, 12, -18\n"; break;
    case Body::Lying: out += " Clsn2[0] = -34, -16, 34, 0\n"; break;
    case Body::None: break;
    }
}

std::string air_text(const std::vector<Act>& acts)
{
    std::string out = "; The Mannequin's actions, written by tools/gen. Group = action, image = frame.\n\n";
    for (const Act& a : acts) {
        out += "[Begin Action " + std::to_string(a.number) + "]\n";
        // Actions 5100, 5110 and 5120 are written without a default hurt box, even though their
        // body is Lying.
        bool has_body = a.body != Body::None && a.number != 5110 && a.number != 5120 && a.number != 5100;
        if (has_body) {
            out += "Clsn2Default: 1\n";
            body_box(out, a.body);
        }
        for (size_t f = 0; f < a.frames.size(); ++f) {
            const Frame& fr = a.frames[f];
            if (fr.strike) {
                // The box comes from the solved joint in axis coordinates. int() truncates towards
                // zero: a hand at (30.7, -60.2) gives 24, -66, 36, -54. The box is written without
                // Default, so it covers only the frame line that follows.
                Joints j = solve(fr.pose);
                Vec2 s = fr.foot ? j.near_foot : j.near_hand;
                char line[120];
                std::snprintf(line, sizeof line, "Clsn1: 1\n Clsn1[0] = %d, %d, %d, %d\n", int(s.x) - 6, int(s.y) - 6,
                              int(s.x) + 6, int(s.y) + 6);
                out += line;
            }
            if (int(f) == a.loopstart && f > 0)
                out += "loopstart\n";
            // Each frame line is group, image, offset 0,0, then time. The image is f, matching the
            // per-group numbering in gen_test_fighter.
            out += std::to_string(a.number) + "," + std::to_string(f) + ", 0,0, " + std::to_string(fr.time) + "\n";
        }
        out += "\n";
    }
    return out;
}

// The standing pose is drawn at 3x. The head's canvas position, times 3, is used to put the head
// at the horizontal centre and 32% of the way down.
Canvas portrait(int w, int h)
{
    Canvas big = scaled(draw_pose(stand()), 3.0f);
    Canvas c(w, h);
    fill_rect(c, 0, 0, float(w), float(h), vgradient({{0, hex(0x3a4a7a)}, {float(h), hex(0x12162a)}}));
    // The head sits in the upper third; the canvas shows head and shoulders.
    Joints j = solve(stand());
    float hx = (j.head.x + AxisX) * 3, hy = (j.head.y + AxisY) * 3;
    composite(c, big, int(w * 0.5f - hx), int(h * 0.32f - hy));
    return c;
}

// Entry 0 is skipped and stays unchanged. Variant 0 keeps every colour. 1 swaps red and blue, and
// 2 and 3 rotate all three channels. 4 moves red halfway to 255 and scales green and blue to 3/4,
// so r = 100 becomes 178. 5 makes grey and adds 20 to blue, capped at 255.
void hue_shift(uint8_t* rgb, int count, int variant)
{
    // Variants swap and scale the channels so each palette reads as another costume.
    for (int i = 1; i < count; ++i) {
        uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        uint8_t out[3] = {r, g, b};
        switch (variant) {
        case 1: out[0] = b; out[2] = r; break;
        case 2: out[0] = g; out[1] = b; out[2] = r; break;
        case 3: out[0] = b; out[1] = r; out[2] = g; break;
        case 4: out[0] = uint8_t(255 - (255 - r) / 2); out[1] = uint8_t(g * 3 / 4); out[2] = uint8_t(b * 3 / 4); break;
        case 5: out[0] = uint8_t((r + g + b) / 3); out[1] = out[0]; out[2] = uint8_t(std::min(255, b + 20)); break;
        default: break;
        }
        std::copy(out, out + 3, rgb + 3 * i);
    }
}

}  // namespace

// Draws every frame, builds one palette from all of them, maps each frame to it, then writes the
// sprites, actions, six palettes and sound. It returns false at the first failed write, and files
// already written stay.
bool gen_test_fighter(const std::string& dir)
{
    std::vector<Act> acts = actions();
    // These pointers point into acts, which is not changed afterwards.
    std::vector<std::pair<const Act*, Canvas>> frames;
    for (const Act& a : acts)
        for (const Frame& f : a.frames)
            frames.push_back({&a, draw_pose(f.pose)});
    // These pointers point into frames, which is not resized after this loop.
    std::vector<const Canvas*> all;
    for (auto& f : frames)
        all.push_back(&f.second);
    Palette256 pal = build_palette(all);
    std::vector<SpriteEntry> spr;
    // Sprite numbers count up from 0 within each group in frame order, matching the image numbers
    // air_text writes.
    std::map<int, int> next_frame;
    for (auto& [act, canvas] : frames) {
        SpriteEntry e;
        e.group = act->number;
        e.number = next_frame[act->number]++;
        e.axis_x = AxisX;
        e.axis_y = AxisY;
        e.image = map_to_palette(canvas, pal, 0.3f);
        spr.push_back(std::move(e));
    }
    // Group 9000 holds the two portraits: image 0 at 25x25 and image 1 at 80x100.
    add_sprite(spr, 9000, 0, 0, 0, portrait(25, 25));
    add_sprite(spr, 9000, 1, 0, 0, portrait(80, 100));
    if (!write_sprite_archive(dir + "/mannequin.sff", spr))
        return false;
    Bytes air;
    std::string text = air_text(acts);
    air.assign(text.begin(), text.end());
    if (!write_file(dir + "/mannequin.air", air))
        return false;
    // Palette file k+1 uses variant k, so mannequin1.act keeps the unchanged colours.
    for (int k = 0; k < 6; ++k) {
        uint8_t rgb[768];
        std::copy(pal.rgb, pal.rgb + 768, rgb);
        hue_shift(rgb, pal.count, k);
        if (!write_file(dir + "/mannequin" + std::to_string(k + 1) + ".act", encode_act_palette(rgb)))
            return false;
    }
    // The only sound, group 0 number 0, is a short band-passed noise burst.
    Wave grunt = noise(0.15f, 5, 1.0f);
    bandpass(grunt, 700, 2.0f);
    envelope(grunt, 0.01f, 20);
    normalise(grunt, 0.6f);
    return write_sound_archive(dir + "/mannequin.snd", {{0, 0, grunt}});
}
