// fighter_kestra.cpp: Kestra, the quick striker: long legs, a light frame, a ponytail and a
// sash that trail behind her. Her moves are fast and chain into each other; her specials are
// the Gale Kick (a dashing flying kick) and the Rising Talon (a rising back-flip kick).
#include "fighter.h"

#include <cmath>

namespace fighter {

namespace {

// A chain of capsules from `start`, each segment turning further by `bend`.
void tail(Painter& p, Vec2 start, float angle_from_down, float bend, float seg, int n, float r0, float r1, Material m)
{
    // Each segment starts where the previous one ended, so the n capsules join into one bending
    // chain; with n of zero or less the loop draws nothing.
    Vec2 a = start;
    float ang = angle_from_down;
    for (int i = 0; i < n; ++i) {
        // Angles are in degrees (scaled by Deg) and measured from +y. An angle of 0 steps (0, seg)
        // and 90 steps (seg, 0), so negative angles swing the chain toward -x.
        Vec2 b = {a.x + seg * std::sin(ang * Deg), a.y + seg * std::cos(ang * Deg)};
        // t0 and t1 are the fractions of the chain at this segment's ends, so the radius tapers
        // linearly from r0 to r1 over the whole chain. With n = 4 the first segment runs from r0
        // to r0 + 0.25*(r1 - r0), and the last one ends exactly at r1.
        float t0 = float(i) / float(n), t1 = float(i + 1) / float(n);
        p.capsule(a, b, r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1, m, 0.35f);
        a = b;
        // The bend is added after drawing, so the first segment points exactly at angle_from_down.
        // With n = 4 and bend 22, the last segment is 66 degrees further round.
        ang += bend;
    }
}

// Paints one frame of the figure in layers. The far arm (unless flagged in front), the far leg and
// the trailing cloth and hair come first, then trunk, neck and head, then the near leg, the far
// arm when far_arm_front is set, and last the near arm. Each group is opened with begin_part.
void draw_kestra(Painter& p, const Build& b, const Joints& j, const Pose& pose)
{
    // Short aliases: ta orients torso-attached pieces, ha orients head pieces, and r scales
    // everything drawn on the head.
    const float ta = j.torso_angle, ha = j.head_angle, r = b.head_r;
    // Draws a skin limb, then a wrap capsule over the forearm from 45% of the way elbow-to-wrist
    // down to the wrist, then the hand. Only a Fist gets the extra wrap band across the hand
    // segment.
    auto arm = [&](Vec2 s, Vec2 e, Vec2 w, Vec2 h, Hand kind) {
        paint_limb(p, s, e, w, b.upper_r0, b.upper_r1, b.fore_r0, b.fore_r1, MatSkin, MatSkin, 0.25f);
        p.capsule(between(e, w, 0.45f), w, b.fore_r0 * 1.06f, b.fore_r1 * 1.1f, MatWrap, 0.1f);
        paint_fist(p, w, h, b.hand_r, kind, MatSkin);
        if (kind == Hand::Fist)
            p.capsule(between(w, h, 0.7f), between(w, h, 1.3f), b.hand_r * 0.55f, b.hand_r * 0.5f, MatWrap, 0.1f);
    };
    // The shin is painted before the thigh, and a blob at the knee hides the joint between them.
    // The ankle wrap then covers the last 18% of the shin. Trouser radii are the build's leg radii
    // widened by 1.1 to 1.35 for a loose cut.
    auto leg = [&](Vec2 hip, Vec2 k, Vec2 a, Vec2 toe, Vec2 heel) {
        // Loose trousers gathered at the ankle by a wrap.
        p.capsule(k, a, b.shin_r0 * 1.25f, b.shin_r1 * 1.35f, MatCloth2, 0.1f);
        p.capsule(hip, k, b.thigh_r0 * 1.1f, b.thigh_r1 * 1.2f, MatCloth2, 0.1f);
        p.blob(k, b.thigh_r1 * 1.15f, b.thigh_r1 * 1.15f, 0, MatCloth2, 0.1f);
        p.capsule(between(k, a, 0.82f), a, b.shin_r1 * 1.2f, b.shin_r1 * 1.1f, MatWrap, 0.1f);
        paint_foot(p, a, heel, toe, 2.0f, MatBoot);
    };

    // Behind the body: the far arm, the far leg, the ponytail and the sash tails.
    p.begin_part(0.72f);
    // The far arm is painted here only when it is not flagged in front; otherwise the later branch
    // paints it after the near leg. Exactly one of the two places draws it for any pose.
    if (!pose.far_arm_front)
        arm(j.far_shoulder, j.far_elbow, j.far_wrist, j.far_hand, pose.far_hand);
    p.begin_part(0.74f);
    leg(j.far_hip, j.far_knee, j.far_ankle, j.far_toe, j.far_heel);
    p.begin_part(0.9f);
    // The ponytail root sits behind and above the head centre in the head's rotated frame. Its
    // angle near -115 points it back and up, sway pushes it further back, and head tilt adds 30%.
    // With sway 5 and ha -10 the angle is -115 - 3 - 3 = -121, and each of its 4 segments bends
    // 22.5 more.
    Vec2 tie = offset(j.head, ha, -r * 0.85f, -r * 0.45f);
    tail(p, tie, -115 - pose.sway * 0.6f + ha * 0.3f, 22 + pose.sway * 0.1f, r * 0.95f, 4, r * 0.42f, r * 0.16f, MatHair);
    // The sash knot sits at the back of the waist. Two tails leave it at slightly different
    // positions and angles (-35 and -20, each moved by sway) so they fan apart instead of
    // overlapping.
    Vec2 knot = offset(j.hip, ta, -b.waist_r * 0.9f, -4.5f);
    tail(p, knot, -35 - pose.sway * 0.8f, 12, 5.5f, 3, 1.6f, 1.1f, MatTrim);
    tail(p, offset(knot, ta, 0.5f, 1.0f), -20 - pose.sway * 0.5f, 8, 5.0f, 3, 1.4f, 1.0f, MatTrim);

    // The trunk: trousers at the hips, a fitted top, the sash at the waist.
    p.begin_part();
    // The pelvis blob goes down first so the top's capsule and chest blobs cover its upper edge.
    p.blob(j.hip, b.pelvis_r * 1.1f, b.pelvis_r * 0.95f, ta, MatCloth2, 0.1f);
    p.capsule(offset(j.hip, ta, 0, -2), j.chest, b.waist_r, b.chest_r * 0.78f, MatCloth, 0.2f);
    p.blob(j.chest, b.chest_r * 0.95f, b.chest_r * 1.18f, ta, MatCloth, 0.2f);
    p.blob(offset(j.chest, ta, b.chest_r * 0.55f, 0.5f), b.chest_r * 0.45f, b.chest_r * 0.55f, ta, MatCloth, 0.3f);
    Vec2 waist = offset(j.hip, ta, 0, -4.0f);
    // The sash spans 1.12 waist radii to either side of a point 4 units along the torso from the
    // hip, with opposite 0.4 offsets at its ends that tilt it slightly.
    p.capsule(offset(waist, ta, -b.waist_r * 1.12f, 0.4f), offset(waist, ta, b.waist_r * 1.12f, -0.4f), 1.9f, 1.9f, MatTrim, 0.25f);
    // The neck.
    p.capsule(j.neck, offset(j.head, ha, -r * 0.05f, r * 0.6f), r * 0.36f, r * 0.32f, MatSkin, 0.2f);
    // An extra skin blob at the neck base fills the gap between the neck capsule and the top.
    p.blob(offset(j.neck, ta, 0.6f, 1.2f), r * 0.38f, r * 0.24f, ta, MatSkin, 0.1f);

    // The head: the face, then hair over the back and top, bangs, the headband.
    p.begin_part();
    // The face is painted before any hair, so the hair blob, bangs and side lock all lie over it.
    paint_head(p, j.head, ha, r, Face{0.9f, 0.8f, 0.1f, 0.3f}, pose);
    // The hair mass is shifted back and up from the head centre, so it covers the back and crown
    // but leaves the face.
    p.blob(offset(j.head, ha, -r * 0.32f, -r * 0.25f), r * 0.82f, r * 0.86f, ha, MatHair, 0.45f);
    // The bangs polygon's points all sit on the upper side of the head, at -0.3r to -0.95r, with a
    // zigzag lower edge.
    p.polygon({offset(j.head, ha, -r * 0.2f, -r * 0.95f), offset(j.head, ha, r * 0.55f, -r * 0.85f),
               offset(j.head, ha, r * 0.85f, -r * 0.45f), offset(j.head, ha, r * 0.62f, -r * 0.5f),
               offset(j.head, ha, r * 0.5f, -r * 0.3f), offset(j.head, ha, r * 0.35f, -r * 0.5f),
               offset(j.head, ha, r * 0.05f, -r * 0.35f)},
              MatHair, 0.55f);  // bangs
    // A three-point lock hangs on the lower side of the head, ahead of the back-of-head hair.
    p.polygon({offset(j.head, ha, -r * 0.55f, r * 0.2f), offset(j.head, ha, -r * 0.2f, r * 0.25f),
               offset(j.head, ha, -r * 0.45f, r * 0.75f)},
              MatHair, 0.35f);  // a lock in front of the ear
    // The headband runs across the head. Its back end is also the root of a 2-segment trim tail,
    // so a short loose end trails from where the band ties.
    p.line(offset(j.head, ha, -r * 0.95f, -r * 0.3f), offset(j.head, ha, r * 0.8f, -r * 0.5f), r * 0.28f, MatTrim, 0.6f);
    tail(p, offset(j.head, ha, -r * 0.95f, -r * 0.3f), -70 - pose.sway * 0.7f, 10, r * 0.7f, 2, r * 0.16f, r * 0.12f,
         MatTrim);

    // The near leg is painted after the head, so it overlaps the trunk and anything behind it.
    p.begin_part();
    // Joints are passed in hip, knee, ankle, toe, heel order, while the lambda forwards heel
    // before toe to paint_foot.
    leg(j.near_hip, j.near_knee, j.near_ankle, j.near_toe, j.near_heel);
    // Poses such as a cross or a salute set far_arm_front, and this branch then draws the far arm
    // over the near leg but under the near arm.
    if (pose.far_arm_front) {
        p.begin_part(0.85f);
        arm(j.far_shoulder, j.far_elbow, j.far_wrist, j.far_hand, pose.far_hand);
    }
    // The shoulder cap comes first so the near arm is drawn over it.
    p.begin_part();
    // Sleeveless: a rounded shoulder cap of the top.
    p.blob(j.near_shoulder, b.upper_r0 * 1.25f, b.upper_r0 * 1.1f, ta, MatCloth, 0.2f);
    arm(j.near_shoulder, j.near_elbow, j.near_wrist, j.near_hand, pose.near_hand);
}

// ---- poses --------------------------------------------------------------------------------

Pose stance(float breath = 0)
{
    // The standing pose. breath runs over 0..1 in the Stand loop. At breath 1 the torso is 12, the
    // head -11, the near arm's upper value 48 and the sway 11.
    Pose p;
    p.torso = 10 + 2 * breath;
    p.head = -10 - breath;
    p.near_arm = {52 - 4 * breath, 82, 0};
    p.far_arm = {22, 118, 0};
    p.near_leg = flat({26, -24 - 6 * breath});
    p.far_leg = flat({-14, -14 - 6 * breath});
    p.sway = 5 + 6 * breath;
    return p;
}

// Starts from stance and keeps its hands, then bends with depth in 0..1. At depth 1 the torso is
// 28 and the near leg becomes flat({78, -120}).
Pose crouch(float depth = 1, float breath = 0)
{
    Pose s = stance();
    Pose p = s;
    p.torso = 14 + 14 * depth + breath;
    p.head = -12 - 10 * depth;
    p.near_leg = flat({26 + 52 * depth, -24 - 96 * depth - breath * 3});
    p.far_leg = flat({-14 + 46 * depth, -14 - 106 * depth - breath * 3});
    // The far foot's end is the sum of its two flat values plus 40*depth. At depth 1 that is 32 +
    // (-120) + 40 = -48.
    p.far_leg.end = -14 + 46 * depth - 14 - 106 * depth + 40 * depth;  // the back foot on its toes
    p.near_arm = {52 + 8 * depth, 80, 0};
    p.far_arm = {24 + 6 * depth, 112, 0};
    p.sway = 4;
    return p;
}

// phase 0..1 is one full stride. The legs swing opposite each other through s. Each knee bends
// only in its half of the cycle: the near leg while cos > 0 and the far leg while cos < 0. At
// phase 0 the near leg is {8, -40} with end -20, and the far leg is {8, -12}.
Pose walk(float phase)
{
    Pose p = stance();
    float s = std::sin(phase * 6.2831853f), c = std::cos(phase * 6.2831853f);
    p.near_leg = {8 + 24 * s, -12 - 28 * std::max(0.0f, c), 0};
    p.far_leg = {8 - 24 * s, -12 - 28 * std::max(0.0f, -c), 0};
    // end is the sum of the leg's two values plus up to 12 while that leg is lifting.
    p.near_leg.end = p.near_leg.upper + p.near_leg.lower + 12 * std::max(0.0f, c);
    p.far_leg.end = p.far_leg.upper + p.far_leg.lower + 12 * std::max(0.0f, -c);
    p.torso = 11 + 1.5f * std::abs(s);
    p.near_arm.upper = 50 - 6 * s;
    p.sway = 8 + 4 * s;
    return p;
}

// Built from walk to inherit its remaining defaults, then every leg and arm value is overwritten
// with a wider swing. The arms counter-swing through ±30*s, and end always adds 30.
Pose run(float phase)
{
    Pose p = walk(phase);
    float s = std::sin(phase * 6.2831853f), c = std::cos(phase * 6.2831853f);
    p.torso = 30;
    p.head = -24;
    p.near_leg = {20 + 42 * s, -20 - 70 * std::max(0.0f, c), 0};
    p.far_leg = {20 - 42 * s, -20 - 70 * std::max(0.0f, -c), 0};
    p.near_leg.end = p.near_leg.upper + p.near_leg.lower + 30;
    p.far_leg.end = p.far_leg.upper + p.far_leg.lower + 30;
    p.near_arm = {-30 * s + 20, 95, 0};
    p.far_arm = {30 * s + 20, 95, 0};
    p.sway = 30 + 6 * s;
    return p;
}

// An airborne pose with both knees pulled high. The lift defaults to 6 but is passed as 4 by the
// jump rise.
Pose tuck(float lift = 6)
{
    Pose p = stance();
    p.ground = Ground::Air;
    p.lift = lift;
    p.torso = 18;
    p.head = -16;
    p.near_leg = {95, -130, 40};
    p.far_leg = {70, -120, 40};
    p.near_arm = {60, 90, 0};
    p.far_arm = {40, 110, 0};
    p.sway = 30;
    return p;
}

// lean is added to the torso and subtracted from the head by equal amounts. The hop passes -18,
// giving a torso of -10 and a head of 10.
Pose airborne(float lean = 0)
{
    Pose p = stance();
    p.ground = Ground::Air;
    p.lift = 4;
    p.torso = 8 + lean;
    p.head = -8 - lean;
    p.near_leg = {40, -60, 50};
    p.far_leg = {-10, -30, 50};
    p.near_arm = {70, 70, 0};
    p.far_arm = {30, 100, 0};
    p.sway = -20;
    return p;
}

// Shares airborne's ground and lift and straightens the legs and arms toward a drop.
Pose falling()
{
    Pose p = airborne();
    p.near_leg = {20, -20, 30};
    p.far_leg = {-5, -15, 30};
    p.near_arm = {80, 50, 0};
    p.far_arm = {50, 80, 0};
    p.sway = -35;
    return p;
}

// Takes the pose by value and returns a modified copy, raising both arms onto any base pose.
Pose guard_up(Pose p)
{
    p.near_arm = {75, 130, 0};
    p.far_arm = {55, 135, 0};
    p.head -= 6;
    p.torso += 4;
    return p;
}

// gut chooses between folding forward and snapping back. At force 1 a gut hit gives a torso of 40
// and a head of 10, and a face hit gives a torso of -24 and a head of -24.
Pose hurt(float force, bool gut)
{
    Pose p = stance();
    p.torso = gut ? 30 + 10 * force : -8 - 16 * force;
    p.head = gut ? 10 : -14 - 10 * force;
    p.near_arm = {gut ? 40.0f : -10 - 20 * force, 60, 0};
    p.far_arm = {gut ? 20.0f : -30, 50, 0};
    p.near_leg = flat({20, -14});
    p.far_leg = flat({-20, -10});
    p.near_hand = p.far_hand = Hand::Open;
    p.sway = 40 * force;
    p.mouth = 0.8f;
    p.squint = 1;
    return p;
}

// The spin argument is stored negated. The pose starts from a default Pose, not from stance.
Pose flying(float spin)
{
    Pose p;
    p.ground = Ground::Air;
    p.lift = 0;
    p.spin = -spin;
    p.torso = -20;
    p.head = -15;
    p.near_arm = {-50, 40, 0};
    p.far_arm = {-80, 30, 0};
    p.near_hand = p.far_hand = Hand::Open;
    p.near_leg = {45, -40, 40};
    p.far_leg = {25, -20, 40};
    p.sway = 50;
    p.mouth = 0.7f;
    p.squint = 1;
    return p;
}

// rise lifts the body and limbs out of the flat pose. With rise 0 the spin is -90 and the near leg
// is {8, 0}.
Pose lying(float rise = 0)
{
    Pose p;
    p.ground = Ground::Lying;
    p.spin = -90 + rise;
    p.torso = 0;
    p.head = 10;
    p.near_arm = {-160 + rise, 20, 0};
    p.far_arm = {-175 + rise, 15, 0};
    p.near_hand = p.far_hand = Hand::Open;
    p.near_leg = {8 + rise * 0.3f, -rise * 1.4f, 60};
    p.far_leg = {4, -10 - rise * 1.2f, 60};
    p.sway = 90;
    p.squint = 1;
    return p;
}

// Attack pieces.
Pose jab(float reach)
{
    // reach runs 0..1. At reach 1 the near arm is {90, 2}, nearly straight; the Jab action drives
    // reach from 0.35 to 1 and back to 0.15.
    Pose p = stance();
    p.torso = 12 + 6 * reach;
    p.head = -14 - 4 * reach;
    p.near_arm = {52 + 38 * reach, 82 - 80 * reach, 0};
    p.near_leg = flat({30, -26});
    p.sway = 5 - 10 * reach;
    return p;
}

// far_arm_front flips once reach passes 0.3. cross(0) keeps the far arm behind, and cross(0.45)
// and beyond paint it in front of the body.
Pose cross(float reach)
{
    Pose p = stance();
    p.torso = 12 + 16 * reach;
    p.head = -14 - 14 * reach;
    p.shift = 5 * reach;
    p.far_arm = {22 + 70 * reach, 118 - 116 * reach, 0};
    p.far_arm_front = reach > 0.3f;
    p.near_arm = {50 - 40 * reach, 110 + 25 * reach, 0};
    p.near_leg = flat({34 + 6 * reach, -30 - 4 * reach});
    p.far_leg = flat({-18 - 10 * reach, -6});
    p.far_leg.end += 30 * reach;
    p.sway = -15 * reach;
    p.mouth = reach;
    return p;
}

// At t = 0 the near leg is {85, -110, 30}, chambered. At t = 1 it is {90, -2, 70}, extended.
Pose snap_kick(float t)  // 0 chamber .. 1 extended
{
    Pose p = stance();
    p.torso = 2 - 10 * t;
    p.head = -4 + 8 * t;
    p.near_leg = {85 + 5 * t, -110 + 108 * t, 30 + 40 * t};
    p.far_leg = flat({-8, -6});
    p.near_arm = {40, 95, 0};
    p.far_arm = {10, 120, 0};
    p.sway = 10 - 20 * t;
    return p;
}

// Uses the far leg. At t = 1 it is {120, -2, 85}, with the torso at -35 and trail at -100.
Pose high_kick(float t)  // a roundhouse with the back leg
{
    Pose p = stance();
    p.torso = -10 - 25 * t;
    p.head = 10 + 20 * t;
    p.far_leg = {80 + 40 * t, -100 + 98 * t, 40 + 45 * t};
    p.near_leg = flat({6, -8});
    p.near_arm = {20, 110, 0};
    p.far_arm = {-30, 60, 0};
    p.sway = -20 - 20 * t;
    p.mouth = t;
    p.trail = -100 * t;
    return p;
}

// Built on a full-depth crouch. The near leg goes from {50, -100, 40} at t = 0 to {68, -2, 85} at
// t = 1.
Pose low_poke(float t)
{
    Pose p = crouch();
    p.near_leg = {50 + 18 * t, -100 + 98 * t, 40 + 45 * t};
    p.torso = 22 - 14 * t;
    p.head = -22 + 10 * t;
    return p;
}

// The far leg sweeps from {-40, -90, 60} at t = 0 to {62, -2, 80} at t = 1. The near leg is folded
// flat with a fixed end of 10.
Pose sweep(float t)
{
    Pose p = crouch();
    p.torso = 40 + 10 * t;
    p.head = -35 - 8 * t;
    p.far_leg = {-40 + 102 * t, -90 * (1 - t) - 2 * t, 60 + 20 * t};
    p.trail = -100 * t;
    p.near_leg = flat({95, -140});
    p.near_leg.end = 10;
    p.near_arm = {10, 30, 0};
    p.far_arm = {-10, 20, 0};
    p.near_hand = Hand::Open;
    p.sway = 10;
    p.mouth = t;
    return p;
}

// The crouch eases from depth 1 to 0.3 as t goes 0..1, and the near arm rises from {60, 90} to
// {130, 6} with an open hand.
Pose uppercut(float t)
{
    Pose p = crouch(1 - 0.7f * t);
    p.torso = 20 - 14 * t;
    p.head = -20 + 14 * t;
    p.shift = 6 * t;
    p.near_arm = {60 + 70 * t, 90 - 84 * t, 0};
    p.near_hand = Hand::Open;
    p.far_arm = {10, 110, 0};
    p.sway = -20 * t;
    p.mouth = t;
    return p;
}

Pose air_punch(float t)
{
    Pose p = airborne();
    p.torso = 18 + 14 * t;
    p.head = -12 - 14 * t;
    p.near_arm = {30 + 14 * t, 80 - 78 * t, 0};
    p.mouth = t;
    return p;
}

// near chooses which leg gets the kicking limb; the other keeps airborne's value.
Pose air_kick(float t, bool near)
{
    Pose p = airborne();
    p.torso = 5 - 20 * t;
    p.head = 0;
    Limb k = {60 + 8 * t, -110 + 108 * t, 40 + 45 * t};
    if (near)
        p.near_leg = k;
    else
        p.far_leg = k;
    p.mouth = t;
    return p;
}

// At t = 1 the near leg is {80, -2, 85}. The Gale Kick reuses this with lift zeroed.
Pose flying_kick(float t)
{
    Pose p = airborne();
    p.torso = -25 * t;
    p.head = 20 * t;
    p.near_leg = {60 + 20 * t, -100 + 98 * t, 60 + 25 * t};
    p.far_leg = {-10, -70, 40};
    p.near_arm = {40, 100, 0};
    p.far_arm = {-40, 40, 0};
    p.sway = -40;
    p.mouth = t;
    return p;
}

}  // namespace

// Builds the whole character: build tweaks, the draw routine, colour looks, numbered actions, two
// portrait sprites and voice sounds.
Character make_kestra()
{
    Character c;
    c.name = "kestra";
    c.build = Build{};
    c.build.hand_r = 2.4f;
    c.draw = draw_kestra;

    Look base;
    // Each swatch holds three colours, set per material.
    base.swatch[MatOutline] = {0, 0x160c1a, 0};
    base.swatch[MatSkin] = {0x5e3024, 0xc98a62, 0xfad6b4};
    base.swatch[MatHair] = {0x0b0c18, 0x2b2e4c, 0x7a80b0};
    base.swatch[MatCloth] = {0x0c2f38, 0x1f8a8c, 0x9cf0dc};
    base.swatch[MatCloth2] = {0x11162a, 0x2f3d66, 0x8496cc};
    base.swatch[MatTrim] = {0x420a14, 0xc4283c, 0xff9a90};
    base.swatch[MatWrap] = {0x4e4438, 0xa89a84, 0xece2cc};
    base.swatch[MatBoot] = {0x1a100c, 0x4a3026, 0xa07a64};
    base.swatch[MatMetal] = {0x5a3a08, 0xc8961e, 0xfff0a0};
    base.swatch[MatEye] = {0x1a0e10, 0x9a2a2a, 0xf4f0e8};
    base.swatch[MatTrail] = {0x3a6a8a, 0x9ad8ff, 0xffffff};
    c.looks.push_back(base);
    // A costume copies the base look and replaces only cloth, cloth2, trim and hair. Skin, wrap,
    // boots and the rest stay as in the base. Looks are appended in order, so the base is index 0
    // and the costumes are 1 to 5.
    auto costume = [&](Swatch cloth, Swatch cloth2, Swatch trim, Swatch hair) {
        Look l = base;
        l.swatch[MatCloth] = cloth;
        l.swatch[MatCloth2] = cloth2;
        l.swatch[MatTrim] = trim;
        l.swatch[MatHair] = hair;
        c.looks.push_back(l);
    };
    // This costume and the fourth one pass the base hair back in, changing only the clothes.
    costume({0x3a0c10, 0xb8323a, 0xffa08c}, {0x1a1a1e, 0x3c3c44, 0x9a9aa8}, {0x4a3a08, 0xd8b028, 0xfff0a0},
            base.swatch[MatHair]);
    costume({0x2a1a40, 0x7046b0, 0xd8b8ff}, {0x120e1e, 0x2c2440, 0x7a70a0}, {0x0c3030, 0x20a8a0, 0xa0fff0},
            {0x2a0a08, 0x7a2a1a, 0xd88a5a});
    costume({0x3a3a40, 0xd8d8de, 0xffffff}, {0x101014, 0x2a2a30, 0x70707c}, {0x40080c, 0xc01828, 0xff8080},
            {0x2a2010, 0x8a6a30, 0xf0d080});
    costume({0x1a2a0a, 0x5a8a2a, 0xd0f090}, {0x2a1c0c, 0x6a4a28, 0xc8a070}, {0x3a2a06, 0xc89a20, 0xfff0a0},
            base.swatch[MatHair]);
    costume({0x102040, 0x2a5ac8, 0xa8d0ff}, {0x0c0c14, 0x22222e, 0x66667a}, {0x3a3a3a, 0xe8e8e8, 0xffffff},
            {0x3a3a40, 0xb0b0bc, 0xffffff});

    auto& A = c.actions;
    // Wraps add_action with an empty default comment; the first argument is the action number.
    auto add = [&](int n, std::vector<Frame> f, const char* comment = "") { add_action(A, n, std::move(f), comment); };

    // turning and kneeling are adjusted copies of stance and crouch that go into the repertoire
    // along with the pose builders.
    Pose turning = stance(), kneeling = crouch();
    turning.torso = 4;
    turning.near_arm = turning.far_arm = {30, 100, 0};
    kneeling.near_arm = {40, 20, 0};
    kneeling.near_hand = Hand::Open;
    const Repertoire rep{stance, crouch, airborne, guard_up, hurt, flying, lying, turning, kneeling, 0};

    // Standing and moving.
    add(0, {{stance(0), 10}, {stance(0.35f), 8}, {stance(0.7f), 8}, {stance(1), 12}, {stance(0.7f), 8}, {stance(0.35f), 8}},
        "Stand");
    // Runs after Stand is added and draws on rep's builders and two custom poses.
    add_shared_actions(A, rep);
    {
        // Forward walk uses phases 0, 1/8 .. 7/8. Back walk starts at phase 1, which matches phase
        // 0 because sin and cos repeat, then runs 7/8 down to 1/8 with a 6 in place of 5.
        std::vector<Frame> f, bk;
        for (int i = 0; i < 8; ++i)
            f.push_back({walk(float(i) / 8), 5});
        for (int i = 0; i < 8; ++i)
            bk.push_back({walk(1 - float(i) / 8), 6});
        add(20, f, "Walk forward");
        add(21, bk, "Walk back");
    }
    // The jump rise is a lower tuck with legs half bent and the near arm thrown to 150.
    Pose rise = tuck(4);
    rise.near_leg = {30, -60, 50};
    rise.far_leg = {-10, -40, 50};
    rise.near_arm = {150, 30, 0};
    add(41, {{rise, 6}, {lerp(rise, tuck(), 0.5f), 4}, {tuck(), -1}}, "Jump up");
    {
        // Eight tuck frames add 45 degrees of spin each, reaching 360 on the last, one full
        // somersault, before settling into airborne.
        std::vector<Frame> f = {{rise, 4}};
        for (int k = 1; k <= 8; ++k) {
            Pose t = tuck();
            t.spin = 45.0f * k;
            f.push_back({t, 3});
        }
        f.push_back({airborne(), -1});
        add(42, f, "Jump forward: a somersault");
    }
    // The back jump copies rise but leans the torso back to -10 and pushes sway to 40.
    Pose back_rise = rise;
    back_rise.torso = -10;
    back_rise.sway = 40;
    add(43, {{back_rise, 6}, {lerp(back_rise, tuck(), 0.6f), -1}}, "Jump back");
    // The three falling actions all end on the same falling pose; only 44 blends in from a
    // half-tuck.
    add(44, {{lerp(tuck(), falling(), 0.5f), 4}, {falling(), -1}}, "Falling");
    add(45, {{falling(), -1}}, "Falling forward");
    add(46, {{falling(), -1}}, "Falling back");
    {
        std::vector<Frame> f;
        // Six run frames at phases 0, 1/6 .. 5/6 cover one full stride.
        for (int i = 0; i < 6; ++i)
            f.push_back({run(float(i) / 6), 4});
        add(100, f, "Run");
    }
    // A backward-leaning airborne pose with the legs partly bent for the hop.
    Pose hop = airborne(-18);
    hop.near_leg = {30, -70, 40};
    hop.far_leg = {10, -50, 40};
    hop.sway = 30;
    add(105, {{hop, 4}, {lerp(hop, falling(), 0.5f), -1}}, "Hop back");

    // Round results and intros.
    Pose tired = stance();
    // Two slumped poses, differing by 4 in both torso and head, alternate for the out-of-breath
    // loop.
    tired.torso = 40;
    tired.head = 10;
    tired.near_arm = {30, 10, 0};
    tired.far_arm = {25, 10, 0};
    tired.near_hand = tired.far_hand = Hand::Open;
    tired.near_leg = flat({30, -40});
    tired.far_leg = flat({-5, -30});
    tired.sway = -10;
    tired.squint = 1;
    Pose tired2 = tired;
    tired2.torso = 44;
    tired2.head = 14;
    add(170, {{tired, 20}, {tired2, 20}}, "Lose: out of breath");
    Pose shrug = stance();
    shrug.torso = 0;
    shrug.head = -4;
    shrug.near_arm = {40, 60, 0};
    shrug.far_arm = {50, 50, 0};
    shrug.near_hand = shrug.far_hand = Hand::Open;
    shrug.near_leg = flat({10, -4});
    shrug.far_leg = flat({-10, -4});
    add(175, {{stance(), 10}, {shrug, -1}}, "Draw: a shrug");
    // Takes the fully extended roundhouse and raises the kicking leg further to {160, -5, 80}.
    Pose kick_up = high_kick(1);
    kick_up.far_leg = {160, -5, 80};
    kick_up.torso = -30;
    kick_up.head = 20;
    kick_up.near_arm = {60, 60, 0};
    kick_up.far_arm = {-20, 40, 0};
    kick_up.mouth = 1;
    Pose salute = stance();
    salute.torso = 2;
    salute.head = -2;
    salute.near_arm = {70, 80, 0};
    salute.far_arm = {70, 95, 0};
    salute.near_hand = Hand::Open;
    salute.far_arm_front = true;
    salute.near_leg = flat({4, -2});
    salute.far_leg = flat({-4, -2});
    salute.sway = 0;
    // Starts from the salute, throws the near arm up to 170 as a fist and moves the far arm back
    // behind the body.
    Pose victory = salute;
    victory.near_arm = {170, 10, 0};
    victory.near_hand = Hand::Fist;
    victory.far_arm = {30, 40, 0};
    victory.far_arm_front = false;
    victory.mouth = 0.8f;
    victory.sway = 20;
    // Joins tweened runs and held poses: half a kick, the full kick up, a hold, the salute and
    // then the raised fist.
    add(180,
        join({tween(stance(), high_kick(0.5f), 2, 3), tween(high_kick(0.5f), kick_up, 2, 3), {{kick_up, 14}},
              tween(kick_up, salute, 3, 4), {{salute, 30}}, tween(salute, victory, 2, 4), {{victory, -1}}}),
        "Win: a high kick, a salute, a raised fist");
    // The bow is the salute with the torso pitched to 35.
    Pose bow = salute;
    bow.torso = 35;
    bow.head = 5;
    add(190,
        join({{{salute, 30}}, tween(salute, bow, 3, 5), {{bow, 24}}, tween(bow, salute, 3, 5), tween(salute, stance(), 3, 4),
              {{stance(), 10}}}),
        "Intro: the salute and a bow");
    // A short salute between two stance tweens.
    add(191, join({tween(stance(), salute, 2, 4), {{salute, 16}}, tween(salute, stance(), 3, 4)}), "Ready");

    // Normal attacks. The frame that starts the striking part arms the attack (AnimElem).
    add(200, {{jab(0.35f), 2}, {jab(1), 3, Strike::NearHand}, {jab(0.95f), 2, Strike::NearHand}, {jab(0.5f), 3}, {jab(0.15f), 3}},
        "Standing light punch: a jab (strikes on frame 2)");
    {
        // A wind-up before the cross. Its torso, far arm and shift are overridden, and since reach
        // is 0 the far arm stays behind.
        Pose w = cross(0);
        w.torso = 4;
        w.far_arm = {10, 125, 0};
        w.shift = -2;
        // The striking frames use cross(1) with far_arm_front true, so the punching far arm is
        // drawn in front. cross(0.45) already switches it there on the second frame.
        add(210,
            {{w, 3}, {cross(0.45f), 2}, {cross(1), 3, Strike::FarHand}, {cross(1), 3, Strike::FarHand},
             {cross(0.6f), 4}, {cross(0.25f), 4}, {stance(), 3}},
            "Standing strong punch: a stepping cross (strikes on frame 3)");
    }
    // The leg is chambered on the first frame and extended on the second, where the strike arms.
    // The last frame blends 60% toward stance.
    add(230,
        {{snap_kick(0), 3}, {snap_kick(1), 3, Strike::NearFoot}, {snap_kick(0.9f), 2, Strike::NearFoot}, {snap_kick(0.3f), 3},
         {lerp(snap_kick(0), stance(), 0.6f), 3}},
        "Standing light kick: a snap kick (strikes on frame 2)");
    // Two wind-up frames come before the far foot strikes on the third frame at full extension.
    add(240,
        {{lerp(stance(), high_kick(0), 0.5f), 3}, {high_kick(0), 3}, {high_kick(1), 3, Strike::FarFoot},
         {high_kick(1), 4, Strike::FarFoot}, {high_kick(0.55f), 4}, {lerp(high_kick(0), stance(), 0.5f), 4}, {stance(), 3}},
        "Standing strong kick: a roundhouse (strikes on frame 3)");
    {
        // Two crouch copies differ only in the near arm and torso: cj0 is cocked and cj1 is
        // extended to {88, 6}.
        Pose cj0 = crouch(), cj1 = crouch();
        cj0.near_arm = {60, 100, 0};
        cj1.near_arm = {88, 6, 0};
        cj1.torso = 26;
        add(400, {{cj0, 2}, {cj1, 3, Strike::NearHand}, {cj1, 2, Strike::NearHand}, {lerp(cj1, crouch(), 0.5f), 3}, {crouch(), 2}},
            "Crouching light punch (strikes on frame 2)");
    }
    // Holds uppercut(1) across both striking frames before easing back into the crouch.
    add(410,
        {{uppercut(0), 3}, {uppercut(0.5f), 2}, {uppercut(1), 4, Strike::NearHand}, {uppercut(1), 3, Strike::NearHand},
         {uppercut(0.6f), 5}, {crouch(), 4}},
        "Crouching strong punch: a rising palm (strikes on frame 3)");
    // Strikes on the second frame, with the poke held at t = 1 for two frames.
    add(430, {{low_poke(0.2f), 2}, {low_poke(1), 3, Strike::NearFoot}, {low_poke(1), 3, Strike::NearFoot}, {low_poke(0.4f), 3}, {crouch(), 3}},
        "Crouching light kick: a low poke (strikes on frame 2)");
    // Keeps the sweep's torso and arms but restores the crouch legs and clears trail, so the
    // recovery pulls the leg back in.
    Pose sweep_back = sweep(1);  // the leg folds back in, staying low
    sweep_back.near_leg = crouch().near_leg;
    sweep_back.far_leg = crouch().far_leg;
    sweep_back.trail = 0;
    add(440,
        {{lerp(crouch(), sweep(0), 0.5f), 3}, {sweep(0), 2}, {sweep(1), 4, Strike::FarFoot}, {sweep(1), 3, Strike::FarFoot},
         {sweep_back, 5}, {crouch(), 5}},
        "Crouching strong kick: a sweep (strikes on frame 3)");
    // The punch holds at full extension for two striking frames, then eases down to 0.4.
    add(600, {{air_punch(0.3f), 2}, {air_punch(1), 4, Strike::NearHand}, {air_punch(1), 4, Strike::NearHand}, {air_punch(0.4f), 6}},
        "Air light punch (strikes on frame 2)");
    {
        // e0 raises the far arm to 150 and e1 chops it down to {95, -5} with an open hand. Both
        // force the far arm in front.
        Pose e0 = airborne(), e1 = airborne();
        e0.torso = -5;
        e0.far_arm = {150, 60, 0};
        e0.far_arm_front = true;
        e1.torso = 30;
        e1.far_arm = {95, -5, 0};
        e1.far_arm_front = true;
        e1.far_hand = Hand::Open;
        e1.trail = 110;
        add(610, {{e0, 3}, {lerp(e0, e1, 0.5f), 2}, {e1, 5, Strike::FarHand}, {e1, 4, Strike::FarHand}, {lerp(e1, airborne(), 0.5f), 6}},
            "Air strong punch: a chopping blow (strikes on frame 3)");
    }
    // The near-leg air kick holds at t = 1 for two striking frames.
    add(630, {{air_kick(0.2f, true), 2}, {air_kick(1, true), 5, Strike::NearFoot}, {air_kick(1, true), 4, Strike::NearFoot},
              {air_kick(0.3f, true), 6}},
        "Air light kick (strikes on frame 2)");
    // Two wind-up frames come before the side kick, which is held over two striking frames.
    add(640, {{flying_kick(0), 3}, {flying_kick(0.5f), 2}, {flying_kick(1), 6, Strike::NearFoot}, {flying_kick(1), 6, Strike::NearFoot},
              {flying_kick(0.5f), 6}},
        "Air strong kick: a flying side kick (strikes on frame 3)");

    // The throw: reach and grab (800); on a catch the throw itself (810).
    {
        // reach opens the hand forward. grab closes it into a claw at {85, 8} with the torso
        // leaning in and shifted by 3.
        Pose reach = stance(), grab = stance();
        reach.near_arm = {75, 20, 0};
        reach.near_hand = Hand::Open;
        grab.near_arm = {85, 8, 0};
        grab.near_hand = Hand::Claw;
        grab.torso = 18;
        grab.shift = 3;
        add(800, {{reach, 3}, {grab, 4, Strike::Grab}, {grab, 3, Strike::Grab}, {lerp(grab, stance(), 0.5f), 6}, {stance(), 4}},
            "Throw: the reach (catches on frame 2)");
        // knee starts from grab and raises the near leg high. pivot turns the torso back with both
        // hands clawed. push thrusts both open hands forward in a wide stance.
        Pose knee = grab, pivot = stance(), push = stance();
        knee.near_leg = {95, -120, 40};
        knee.far_leg = flat({-10, -6});
        knee.mouth = 0.6f;
        pivot.torso = -10;
        pivot.near_arm = {80, 60, 0};
        pivot.far_arm = {80, 80, 0};
        pivot.far_arm_front = true;
        pivot.near_hand = pivot.far_hand = Hand::Claw;
        push.torso = 22;
        push.near_arm = {88, 4, 0};
        push.far_arm = {82, 10, 0};
        push.far_arm_front = true;
        push.near_hand = push.far_hand = Hand::Open;
        push.near_leg = flat({40, -30});
        push.far_leg = flat({-30, -2});
        push.mouth = 1;
        // Holds the grab, knees, re-grabs, tweens into the pivot and then the push, and returns to
        // stance.
        add(810, join({{{grab, 6}, {knee, 8}, {grab, 4}}, tween(grab, pivot, 2, 4), {{push, 12}}, tween(push, stance(), 3, 5)}),
            "Throw: a knee, a pivot and a two-handed push");
    }

    // Specials.
    {
        // dash is built from airborne but is put back on its feet, so the Gale Kick's approach
        // stays grounded.
        Pose ready = crouch(0.6f), dash = airborne(-10);
        ready.torso = 30;
        dash.ground = Ground::Feet;
        dash.torso = 25;
        dash.near_leg = {70, -90, 40};
        dash.far_leg = flat({-40, -10});
        // The striking kick is flying_kick(1) with lift set to 0. It is held across three striking
        // frames, the fourth to sixth.
        Pose k = flying_kick(1);
        k.lift = 0;
        add(1000,
            {{ready, 3}, {dash, 3}, {flying_kick(0.5f), 2}, {k, 4, Strike::NearFoot}, {k, 4, Strike::NearFoot}, {k, 4, Strike::NearFoot},
             {flying_kick(0.4f), 4}, {crouch(0.5f), 4}, {crouch(0.2f), 4}},
            "Gale Kick: a dash and a flying kick (strikes on frame 4)");
    }
    {
        // The kick pose is built from uppercut(1) but made airborne with lift 2. The near leg is
        // thrown to {150, -5, 80} and the torso tipped back to -25.
        Pose up = uppercut(1);
        up.ground = Ground::Air;
        up.lift = 2;
        up.near_leg = {150, -5, 80};
        up.shift = 6;
        up.far_leg = {-10, -20, 40};
        up.near_arm = {60, 40, 0};
        up.far_arm = {-40, 30, 0};
        up.torso = -25;
        up.head = 10;
        up.mouth = 1;
        up.trail = -120;
        Pose up2 = up;
        up2.spin = -20;
        up2.near_leg = {165, -10, 80};
        // Two strike frames: up and then up2, which turns 20 degrees further. Only the first also
        // passes Body::None.
        std::vector<Frame> f = {{crouch(), 2}, {uppercut(0.3f), 2}, {up, 3, Strike::NearFoot, Body::None}, {up2, 3, Strike::NearFoot}};
        // Five tuck frames carry the spin from -92 to -360 in steps of -67 (k = 1 gives -25 - 67,
        // k = 5 gives -25 - 335), finishing one full back-flip.
        for (int k = 1; k <= 5; ++k) {
            Pose t = tuck();
            t.spin = -25 - 67.0f * float(k);
            f.push_back({t, 3});
        }
        f.push_back({airborne(), -1});
        add(1100, f, "Rising Talon: a back-flip kick (strikes on frames 3 and 4)");
    }

    // Portraits.
    // Portraits: head and shoulders, a fist raised below the chin.
    Pose face = stance();
    // Head and shoulders with the near arm folded up to 125 so the fist sits below the chin.
    face.torso = 4;
    face.head = -6;
    face.near_arm = {25, 125, 0};
    face.far_arm = {10, 20, 0};
    face.sway = 25;
    // The joints are solved once so both portraits can be placed relative to the solved head
    // position.
    Joints j = solve(c.build, face);
    // Two sprites in group 9000, index 0 and 1, differ in the two size arguments, in scale (1.5
    // versus 2.7) and in a small offset from the head. They share the same two colour values.
    c.extra_sprites.push_back({9000, 0, 0, 0, portrait(c, face, 25, 25, 1.5f, {j.head.x + 4, j.head.y + 2}, 0x3a5a78, 0x101828)});
    c.extra_sprites.push_back({9000, 1, 0, 0, portrait(c, face, 80, 100, 2.7f, {j.head.x - 2, j.head.y + 3}, 0x3a5a78, 0x101828)});

    // Sounds: group 0 her voice on attacks, 1 hurt, 2 knocked out, 3 win and intro.
    c.sounds.push_back({0, 0, shout(0.14f, 520, 430, 0.9f, 0.25f, 11)});
    // The last argument differs for each of the eight sounds, running from 11 to 18.
    c.sounds.push_back({0, 1, shout(0.24f, 560, 400, 0.1f, 0.3f, 12)});
    c.sounds.push_back({0, 2, shout(0.42f, 600, 380, 0.2f, 0.3f, 13)});
    c.sounds.push_back({0, 3, shout(0.36f, 480, 620, 0.9f, 0.25f, 14)});
    // The only grunt call, used for the first hurt sound, takes fewer arguments than shout.
    c.sounds.push_back({1, 0, grunt(0.18f, 430, 1.6f, 15)});
    c.sounds.push_back({1, 1, shout(0.3f, 500, 330, 1.7f, 0.5f, 16)});
    c.sounds.push_back({2, 0, shout(0.9f, 560, 260, 0.3f, 0.4f, 17)});
    c.sounds.push_back({3, 0, shout(0.5f, 470, 560, 0.1f, 0.2f, 18)});
    return c;
}

}  // namespace fighter
