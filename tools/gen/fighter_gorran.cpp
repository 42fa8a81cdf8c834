// fighter_gorran.cpp: Gorran, the grappler: a broad, heavy wrestler with a red beard and a
// fur mantle. He walks slowly and hits hard from far with long arms; his specials are the
// Bull Rush (a shoulder charge), the Quake Stomp (a shockwave along the floor that trips) and
// the Mountain Drop (a leaping slam that grabs from farther than his throw).
#include "fighter.h"

#include <cmath>

namespace fighter {

namespace {

// Paints the figure back to front, each begin_part starting a part that lies in front of the
// earlier ones. The far arm comes first unless it crosses in front, then the far leg. Next come
// the mantle's back, the trunk, the head and the near leg. The far arm follows here when it
// crosses in front, and the near arm is painted last. Brightness below 1 darkens the far limbs
// (0.7 and 0.74) and the mantle's back (0.85).
void draw_gorran(Painter& p, const Build& b, const Joints& j, const Pose& pose)
{
    const float ta = j.torso_angle, ha = j.head_angle, r = b.head_r;
    // k is 1 at this build's head_r of 7.2 and grows in proportion to head_r, so fixed pixel sizes
    // below (belt, buckle, strap) keep their proportions on a larger head.
    const float k = b.head_r / 7.2f;  // details scale with the figure (portraits are larger)
    // An arm is built as a shoulder blob, the two-segment limb, a biceps blob turned along the
    // upper arm, a wrap band from 70% to 92% down the forearm, and finally the fist.
    // atan2(...)/Deg converts the upper arm's direction to degrees for the blob.
    auto arm = [&](Vec2 s, Vec2 e, Vec2 w, Vec2 h, Hand kind) {
        p.blob(s, b.upper_r0 * 1.35f, b.upper_r0 * 1.2f, ta, MatSkin, 0.35f);  // the shoulder
        paint_limb(p, s, e, w, b.upper_r0, b.upper_r1, b.fore_r0, b.fore_r1, MatSkin, MatSkin, 0.35f);
        p.blob(between(s, e, 0.45f), b.upper_r0 * 1.05f, b.upper_r0 * 0.8f,
               std::atan2(e.y - s.y, e.x - s.x) / Deg, MatSkin, 0.35f);  // the biceps
        p.capsule(between(e, w, 0.7f), between(e, w, 0.92f), b.fore_r1 * 1.12f, b.fore_r1 * 1.08f, MatWrap, 0.2f);
        paint_fist(p, w, h, b.hand_r, kind, MatSkin);
    };
    // A leg is built as the shin and thigh in the second cloth, a knee pad in the main cloth, and
    // a boot from 40% down the shin to the ankle, then the foot. A short metal line runs across
    // the shin, turned by the shin's direction, as a buckle.
    auto leg = [&](Vec2 hip, Vec2 kn, Vec2 a, Vec2 toe, Vec2 heel) {
        p.capsule(kn, a, b.shin_r0, b.shin_r1, MatCloth2, 0.2f);
        p.capsule(hip, kn, b.thigh_r0, b.thigh_r1, MatCloth2, 0.2f);
        p.blob(kn, b.thigh_r1 * 1.1f, b.thigh_r1 * 1.05f, 0, MatCloth, 0.3f);  // knee pad
        p.capsule(between(kn, a, 0.4f), a, b.shin_r0 * 1.12f, b.shin_r1 * 1.3f, MatBoot, 0.35f);
        paint_foot(p, a, heel, toe, 3.0f * k, MatBoot);
        p.line(between(kn, a, 0.45f), offset(between(kn, a, 0.45f), std::atan2(a.y - kn.y, a.x - kn.x) / Deg, 0, b.shin_r0),
               0.9f * k, MatMetal, 0.6f);  // a buckle on the boot
    };

    p.begin_part(0.7f);
    // A far arm that crosses the chest is skipped here and painted later, after the near leg.
    if (!pose.far_arm_front)
        arm(j.far_shoulder, j.far_elbow, j.far_wrist, j.far_hand, pose.far_hand);
    p.begin_part(0.74f);
    leg(j.far_hip, j.far_knee, j.far_ankle, j.far_toe, j.far_heel);
    // The fur mantle's back, behind the body.
    p.begin_part(0.85f);
    // Negative along-values put these blobs behind the neck, toward -x when the torso is upright.
    p.blob(offset(j.neck, ta, -b.chest_r * 0.55f, 3 * k), b.chest_r * 0.75f, b.chest_r * 0.62f, ta - 20, MatHair, 0.1f);
    p.blob(offset(j.neck, ta, -b.chest_r * 0.8f, 9 * k), b.chest_r * 0.5f, b.chest_r * 0.5f, ta, MatHair, 0.1f);

    // The trunk: a big chest over a rounded belly, trunks and a wide belt.
    p.begin_part();
    // Pelvis (trunks) first, then waist, chest, a pectoral blob toward the front and the belly's
    // front, so the later blobs cover the earlier ones.
    p.blob(j.hip, b.pelvis_r * 1.15f, b.pelvis_r, ta, MatCloth, 0.25f);
    p.blob(offset(j.hip, ta, 1.5f * k, -11 * k), b.waist_r * 1.1f, b.waist_r * 1.05f, ta, MatSkin, 0.3f);
    p.blob(j.chest, b.chest_r, b.chest_r * 0.92f, ta, MatSkin, 0.3f);
    p.blob(offset(j.chest, ta, b.chest_r * 0.45f, 1.5f * k), b.chest_r * 0.58f, b.chest_r * 0.5f, ta - 10, MatSkin, 0.4f);
    p.blob(offset(j.hip, ta, 3 * k, -13 * k), b.waist_r * 0.8f, b.waist_r * 0.78f, ta, MatSkin, 0.45f);  // the belly's front
    // The belt sits 3.5k above the hip. It runs from 1.05 waist radii behind to 1.12 in front,
    // with a metal buckle near the front end.
    Vec2 belt = offset(j.hip, ta, 0, -3.5f * k);
    p.capsule(offset(belt, ta, -b.waist_r * 1.05f, 0), offset(belt, ta, b.waist_r * 1.12f, 0), 3.2f * k, 3.2f * k, MatTrim, 0.3f);
    p.blob(offset(belt, ta, b.waist_r * 0.95f, 0), 2.6f * k, 3.0f * k, ta, MatMetal, 0.8f);
    // A strap across the chest with a ring.
    p.line(offset(j.neck, ta, b.chest_r * 0.2f, 2 * k), offset(j.hip, ta, b.waist_r * 0.6f, -9 * k), 2.2f * k, MatTrim, 0.35f);
    p.dot(offset(j.chest, ta, b.chest_r * 0.42f, 2 * k), 1.6f * k, MatMetal, 0.9f);
    // The mantle's front over the shoulders.
    p.blob(offset(j.neck, ta, -1 * k, 3.5f * k), b.chest_r * 0.62f, b.chest_r * 0.38f, ta + 8, MatHair, 0.1f);

    // The head: bald, heavy brows, a full beard.
    p.begin_part();
    // The neck is a capsule from the neck joint to half a head radius below the head's centre.
    p.capsule(j.neck, offset(j.head, ha, 0, r * 0.5f), 4.2f * k, 4.0f * k, MatSkin, 0.3f);
    // Against Face's defaults (1, 1, 0.12, 0.3), this gives a bigger jaw and nose, thicker brows
    // and a stronger shine on the bald head.
    paint_head(p, j.head, ha, r, Face{1.15f, 1.3f, 0.2f, 0.7f}, pose);
    p.blob(offset(j.head, ha, r * 0.3f, r * 0.85f), r * 0.8f, r * 0.68f, ha + 10, MatHair, 0.25f);  // beard
    p.blob(offset(j.head, ha, r * 0.2f, r * 1.25f), r * 0.55f, r * 0.45f, ha + 20, MatHair, 0.25f);
    p.blob(offset(j.head, ha, -r * 0.15f, r * 0.55f), r * 0.35f, r * 0.45f, ha, MatHair, 0.25f);  // sideburn
    p.blob(offset(j.head, ha, r * 0.8f, r * 0.38f), r * 0.34f, r * 0.16f, ha + 15, MatHair, 0.3f);  // moustache
    // Above mouth 0.3 an open mouth shows under the moustache, and its height grows with mouth:
    // 0.2 head radii at mouth 1.
    if (pose.mouth > 0.3f)
        p.blob(offset(j.head, ha, r * 0.8f, r * 0.58f), r * 0.14f, r * (0.08f + 0.12f * pose.mouth), ha, MatEye, 0.5f);
    // The brow is a thick line in hair colour above the eye.
    p.line(offset(j.head, ha, r * 0.36f, -r * 0.3f), offset(j.head, ha, r * 0.82f, -r * 0.24f), r * 0.22f, MatHair, 0.3f);

    // The near leg and near arm are painted last at full brightness, so they cover the trunk and
    // the far limbs.
    p.begin_part();
    leg(j.near_hip, j.near_knee, j.near_ankle, j.near_toe, j.near_heel);
    if (pose.far_arm_front) {
        p.begin_part(0.85f);
        arm(j.far_shoulder, j.far_elbow, j.far_wrist, j.far_hand, pose.far_hand);
    }
    p.begin_part();
    arm(j.near_shoulder, j.near_elbow, j.near_wrist, j.near_hand, pose.near_hand);
}

// ---- poses --------------------------------------------------------------------------------

Pose stance(float breath = 0)
{
    // breath runs from 0 to 1 and deepens the stance: at 1 the torso leans 18°, the head tilts to
    // -15°, the near elbow bends 4° more and both knees bend 5° more. Both feet are kept flat.
    Pose p;
    p.torso = 16 + 2 * breath;
    p.head = -14 - breath;
    p.near_arm = {38 - 3 * breath, 62 + 4 * breath, 10};
    p.far_arm = {30, 78, 10};
    p.near_hand = p.far_hand = Hand::Open;
    p.near_leg = flat({24, -22 - 5 * breath});
    p.far_leg = flat({-20, -12 - 5 * breath});
    return p;
}

Pose crouch(float depth = 1, float breath = 0)
{
    // depth 0 keeps the stance's torso of 16° and depth 1 is the full crouch. At depth 1 both
    // shins end at -112° relative to the thighs (near {78, -112}, far {30, -112}), and each unit
    // of breath bends them 3° more. Both feet stay flat.
    Pose p = stance();
    p.torso = 16 + 16 * depth + breath;
    p.head = -14 - 12 * depth;
    p.near_leg = flat({24 + 54 * depth, -22 - 90 * depth - breath * 3});
    p.far_leg = flat({-20 + 50 * depth, -12 - 100 * depth - breath * 3});
    p.near_arm = {38 + 10 * depth, 60, 10};
    p.far_arm = {30 + 8 * depth, 76, 10};
    return p;
}

// phase runs from 0 to 1 over one stride. The legs swing ±24° in opposition, and each knee bends
// up to 40° only while its cosine half is positive. At phase 0 the near leg is {4, -54} and the
// far leg {4, -14}. phase 1 gives the same pose as phase 0.
Pose walk(float phase)
{
    Pose p = stance();
    float s = std::sin(phase * 6.2831853f), c = std::cos(phase * 6.2831853f);
    p.near_leg = {4 + 24 * s, -14 - 40 * std::max(0.0f, c), 0};
    p.far_leg = {4 - 24 * s, -14 - 40 * std::max(0.0f, -c), 0};
    // As in flat(): end equals the shin's angle, so the feet stay level.
    p.near_leg.end = p.near_leg.upper + p.near_leg.lower;
    p.far_leg.end = p.far_leg.upper + p.far_leg.lower;
    // A heavy, rolling gait: the shoulders sway with the steps.
    p.torso = 16 + 3 * s;
    p.head = -14 - 3 * s;
    p.near_arm = {38 - 10 * s, 62, 10};
    p.far_arm = {30 + 10 * s, 78, 10};
    return p;
}

// Starts from walk and then replaces every joint it uses with a deeper lean, a 34° leg swing, knee
// bends up to 55° and toes pointed 20° past flat.
Pose run(float phase)
{
    Pose p = walk(phase);
    float s = std::sin(phase * 6.2831853f), c = std::cos(phase * 6.2831853f);
    p.torso = 32;
    p.head = -26;
    p.near_leg = {14 + 34 * s, -20 - 55 * std::max(0.0f, c), 0};
    p.far_leg = {14 - 34 * s, -20 - 55 * std::max(0.0f, -c), 0};
    p.near_leg.end = p.near_leg.upper + p.near_leg.lower + 20;
    p.far_leg.end = p.far_leg.upper + p.far_leg.lower + 20;
    p.near_arm = {40 - 25 * s, 70, 10};
    p.far_arm = {40 + 25 * s, 70, 10};
    p.near_hand = p.far_hand = Hand::Fist;
    return p;
}

Pose airborne(float lean = 0)
{
    // lean is added to the torso and taken from the head, with lift 2 raising the hip above the
    // standing height.
    Pose p = stance();
    p.ground = Ground::Air;
    p.lift = 2;
    p.torso = 14 + lean;
    p.head = -12 - lean;
    p.near_leg = {70, -100, 30};
    p.far_leg = {25, -80, 30};
    p.near_arm = {70, 50, 10};
    p.far_arm = {50, 60, 10};
    return p;
}

Pose falling()
{
    // The legs hang lower and the arms go up above the head while dropping.
    Pose p = airborne();
    p.near_leg = {20, -25, 20};
    p.far_leg = {-10, -20, 20};
    p.near_arm = {100, 30, 10};
    p.far_arm = {80, 40, 10};
    return p;
}

// Applies to any body pose: the arms are replaced by a high, folded guard with fists, and the
// torso and head lean a little further. The shared actions build the standing, crouching and
// airborne guards this way.
Pose guard_up(Pose p)
{
    p.near_arm = {70, 125, 0};
    p.far_arm = {50, 130, 0};
    p.near_hand = p.far_hand = Hand::Fist;
    p.head += 4;
    p.torso += 6;
    return p;
}

Pose hurt(float force, bool gut)
{
    // force runs from 0 to 1. A gut hit folds the torso forward (32 + 10·force), while a high hit
    // throws it back (-4 - 14·force). At force 0.7 high, the torso is -13.8°, the head -23° and
    // the near arm -19°.
    Pose p = stance();
    p.torso = gut ? 32 + 10 * force : -4 - 14 * force;
    p.head = gut ? 8 : -16 - 10 * force;
    p.near_arm = {gut ? 35.0f : -5 - 20 * force, 50, 10};
    p.far_arm = {gut ? 20.0f : -20, 45, 10};
    p.near_leg = flat({18, -14});
    p.far_leg = flat({-22, -10});
    p.mouth = 0.9f;
    p.squint = 1;
    return p;
}

Pose flying(float spin)
{
    // Starts from the default pose, not the stance. The spin passed in is negated, so larger
    // values turn the body the other way.
    Pose p;
    p.ground = Ground::Air;
    p.spin = -spin;
    p.torso = -15;
    p.head = -15;
    p.near_arm = {-40, 40, 0};
    p.far_arm = {-70, 30, 0};
    p.near_hand = p.far_hand = Hand::Open;
    p.near_leg = {40, -40, 30};
    p.far_leg = {20, -20, 30};
    p.mouth = 0.8f;
    p.squint = 1;
    return p;
}

Pose lying(float rise = 0)
{
    // spin -90 lays the body flat, and rise turns it back upright by that many degrees. The arms
    // and legs fold in as rise grows; getting up uses 20, 45 and 70.
    Pose p;
    p.ground = Ground::Lying;
    p.spin = -90 + rise;
    p.torso = 0;
    p.head = 12;
    p.near_arm = {-150 + rise, 25, 0};
    p.far_arm = {-165 + rise, 20, 0};
    p.near_hand = p.far_hand = Hand::Open;
    p.near_leg = {10 + rise * 0.3f, -rise * 1.4f, 50};
    p.far_leg = {4, -12 - rise * 1.2f, 50};
    p.squint = 1;
    return p;
}

Pose jab(float t)
{
    // t = 0 is the guard and t = 1 the punch: the near arm ends at {88, 2}, almost straight
    // forward.
    Pose p = stance();
    p.torso = 18 + 6 * t;
    p.head = -16 - 4 * t;
    p.near_arm = {38 + 50 * t, 62 - 60 * t, 0};
    p.near_hand = Hand::Fist;
    p.near_leg = flat({28, -26});
    p.mouth = 0.5f * t;
    return p;
}

// An overhead hammer blow with both fists: up (t = 0) to down and forward (t = 1).
Pose hammer(float t)
{
    // By t = 1 both arms reach {15, 4} and {10, 7} with the far arm in front. trail 120 marks a
    // swing from above.
    Pose p = stance();
    p.torso = 2 + 40 * t;
    p.head = 6 - 38 * t;
    p.near_arm = {175 - 160 * t, 20 - 16 * t, 0};
    p.far_arm = {170 - 160 * t, 25 - 18 * t, 0};
    p.far_arm_front = true;
    p.near_hand = p.far_hand = Hand::Fist;
    p.near_leg = flat({30 + 6 * t, -24 - 8 * t});
    p.far_leg = flat({-18 - 6 * t, -8});
    p.shift = 4 * t;
    p.mouth = t;
    p.trail = 120 * t;
    return p;
}

Pose push_kick(float t)
{
    // The knee is chambered at t = 0 ({80, -110}) and the leg extended at t = 1 ({88, -5}), while
    // the body leans back.
    Pose p = stance();
    p.torso = 4 - 14 * t;
    p.head = -2 + 10 * t;
    p.near_leg = {80 + 8 * t, -110 + 105 * t, 10 - 10 * t};
    p.far_leg = flat({-10, -8});
    p.near_arm = {30, 80, 10};
    p.far_arm = {10, 90, 10};
    return p;
}

Pose big_boot(float t)
{
    // The far leg kicks while the body leans back and shifts 5 pixels forward; a negative trail
    // marks a swing from below.
    Pose p = stance();
    p.torso = -6 - 18 * t;
    p.head = 4 + 16 * t;
    p.shift = 5 * t;
    p.far_leg = {80 + 24 * t, -100 + 98 * t, 10 - 10 * t};
    p.trail = -90 * t;
    p.near_leg = flat({6, -8});
    p.near_arm = {40, 60, 10};
    p.far_arm = {-20, 50, 10};
    p.mouth = t;
    return p;
}

Pose crouch_jab(float t)
{
    Pose p = crouch();
    p.near_arm = {55 + 30 * t, 70 - 66 * t, 0};
    p.near_hand = Hand::Fist;
    p.torso = 32 + 4 * t;
    return p;
}

Pose rising_smash(float t)
{
    // Rises from a full crouch (depth 1) to depth 0.25 as both fists swing up from below (trail
    // -110), with the far arm in front.
    Pose p = crouch(1 - 0.75f * t);
    p.torso = 28 - 24 * t;
    p.head = -20 + 18 * t;
    p.shift = 8 * t;
    p.near_arm = {40 + 95 * t, 90 - 84 * t, 0};
    p.far_arm = {30 + 95 * t, 95 - 84 * t, 0};
    p.far_arm_front = true;
    p.near_hand = p.far_hand = Hand::Fist;
    p.mouth = t;
    p.trail = -110 * t;
    return p;
}

Pose stomp_kick(float t)
{
    // The near leg stamps from a chamber of {45, -95} to nearly straight.
    Pose p = crouch();
    p.near_leg = {45 + 15 * t, -95 + 92 * t, 0};
    p.torso = 30 - 8 * t;
    return p;
}

Pose sweep(float t)
{
    // The near leg folds deep under the body while the far leg swings from behind (-40°) to in
    // front (60°) as its knee straightens.
    Pose p = crouch();
    p.torso = 44 + 8 * t;
    p.head = -36 - 6 * t;
    p.far_leg = {-40 + 100 * t, -90 * (1 - t) - 2 * t, 40 + 20 * t};
    p.trail = -90 * t;
    p.near_leg = flat({95, -140});
    p.near_leg.end = 10;
    p.near_arm = {20, 30, 0};
    p.far_arm = {0, 30, 0};
    p.mouth = t;
    return p;
}

Pose air_chop(float t)
{
    // An open hand chops from high (130°) down to 60° with the forearm nearly straight.
    Pose p = airborne();
    p.torso = 18 + 14 * t;
    p.head = -14 - 12 * t;
    p.near_arm = {130 - 70 * t, 40 - 38 * t, 0};
    p.near_hand = Hand::Open;
    return p;
}

Pose air_knee(float t)
{
    // The near knee drives up and forward as its shin folds tighter.
    Pose p = airborne();
    p.torso = 10 - 10 * t;
    p.near_leg = {40 + 55 * t, -70 - 60 * t, 30};
    p.mouth = t;
    return p;
}

Pose drop_kick(float t)
{
    // The body leans back to -50° while both legs straighten forward.
    Pose p = airborne();
    p.torso = -10 - 40 * t;
    p.head = 10 + 25 * t;
    p.near_leg = {70 + 10 * t, -100 + 96 * t, 0};
    p.far_leg = {60 + 12 * t, -90 + 86 * t, 0};
    p.near_arm = {-20, 40, 0};
    p.far_arm = {-40, 30, 0};
    p.mouth = t;
    return p;
}

}  // namespace

Character make_gorran()
{
    Character c;
    c.name = "gorran";
    // His measures are heavier than the defaults: the chest radius is 13 instead of 7.5, with
    // thicker limbs, a shorter neck and a longer torso.
    Build& b = c.build;
    b.head_r = 7.2f;
    b.neck = 1.5f;
    b.torso = 34;
    b.pelvis_r = 9;
    b.waist_r = 10.5f;
    b.chest_r = 13;
    b.shoulder_drop = 5;
    b.upper_arm = 17;
    b.forearm = 16;
    b.hand_r = 4.0f;
    b.upper_r0 = 6.2f;
    b.upper_r1 = 5.0f;
    b.fore_r0 = 5.2f;
    b.fore_r1 = 4.0f;
    b.thigh = 20;
    b.shin = 19;
    b.foot = 11;
    b.thigh_r0 = 7.5f;
    b.thigh_r1 = 5.6f;
    b.shin_r0 = 5.4f;
    b.shin_r1 = 3.8f;
    c.draw = draw_gorran;

    // The default costume. The outline uses only its base colour, and the eye entries are the
    // three fixed eye and mouth colours.
    Look base;
    base.swatch[MatOutline] = {0, 0x140a0a, 0};
    base.swatch[MatSkin] = {0x5a2620, 0xcf8a6c, 0xffd8bc};
    base.swatch[MatHair] = {0x3a1006, 0xa8421a, 0xf4a060};
    base.swatch[MatCloth] = {0x1e0c2c, 0x5c2c86, 0xbc8ee4};
    base.swatch[MatCloth2] = {0x121216, 0x3a3a46, 0x8c8c9c};
    base.swatch[MatTrim] = {0x24120a, 0x6a3a1c, 0xc48c5a};
    base.swatch[MatWrap] = {0x3a3a48, 0x8a8a9c, 0xd0d0dc};
    base.swatch[MatBoot] = {0x120606, 0x3c1616, 0xa05050};
    base.swatch[MatMetal] = {0x3a3018, 0xb89a48, 0xfff4c0};
    base.swatch[MatEye] = {0x1a0e10, 0x9a2a2a, 0xf4f0e8};
    base.swatch[MatTrail] = {0x5a3010, 0xd89040, 0xffe8b0};
    c.looks.push_back(base);
    // Each alternate costume copies the default and replaces the cloth, second cloth, boot and
    // hair swatches; the five calls below make six looks in all.
    auto costume = [&](Swatch cloth, Swatch cloth2, Swatch boot, Swatch hair) {
        Look l = base;
        l.swatch[MatCloth] = cloth;
        l.swatch[MatCloth2] = cloth2;
        l.swatch[MatBoot] = boot;
        l.swatch[MatHair] = hair;
        c.looks.push_back(l);
    };
    costume({0x2a0808, 0x9a1c1c, 0xff8a70}, {0x1a1a10, 0x4a4830, 0xa8a070}, {0x101010, 0x2a2a2a, 0x808080},
            {0x1a1410, 0x4a3a2a, 0xa08a70});
    costume({0x082018, 0x1c6a4a, 0x80e0b0}, {0x10141a, 0x2c3a4a, 0x7890a8}, {0x20140a, 0x5a3a1a, 0xc0905a},
            {0x101014, 0x2a2a34, 0x7a7a90});
    costume({0x0c1a3a, 0x2a4a9a, 0x90b0ff}, {0x2a2a30, 0x80808c, 0xe0e0ea}, {0x0a0a1a, 0x1a1a3a, 0x6a6aa0},
            {0x4a4030, 0xb0a080, 0xfff0d0});
    costume({0x2a2008, 0x9a7a1c, 0xffe08a}, {0x1a0a0a, 0x4a1a1a, 0xa05a5a}, {0x1a0a0a, 0x4a1a1a, 0xb06060},
            {0x3a1006, 0xa8421a, 0xf4a060});
    costume({0x101012, 0x2c2c30, 0x80808a}, {0x101012, 0x2a2a2e, 0x707078}, {0x2a0a0a, 0x8a1a1a, 0xff7070},
            {0x202020, 0x6a6a6a, 0xe0e0e0});

    auto& A = c.actions;
    auto add = [&](int n, std::vector<Frame> f, const char* comment = "") { add_action(A, n, std::move(f), comment); };
    // A standing turn keeps the stance with a straighter torso, and getting up kneels in the
    // crouch with the near arm reaching down.
    Pose turning = stance(), kneeling = crouch();
    turning.torso = 8;
    kneeling.near_arm = {40, 20, 0};
    // Heavier: his shared actions take a tick more a frame.
    const Repertoire rep{stance, crouch, airborne, guard_up, hurt, flying, lying, turning, kneeling, 1};

    // The idle breathes through 0, 0.5, 1 and back to 0.5 over 46 ticks.
    add(0, {{stance(0), 12}, {stance(0.5f), 10}, {stance(1), 14}, {stance(0.5f), 10}}, "Stand: heavy breathing");
    add_shared_actions(A, rep);
    {
        // Eight 7-tick frames step the phase from 0 to 7/8. Walking back plays the phases in
        // reverse from 1 down to 1/8, at 8 ticks a frame.
        std::vector<Frame> f, bk;
        for (int i = 0; i < 8; ++i)
            f.push_back({walk(float(i) / 8), 7});
        for (int i = 0; i < 8; ++i)
            bk.push_back({walk(1 - float(i) / 8), 8});
        add(20, f, "Walk forward: slow, rolling steps");
        add(21, bk, "Walk back");
    }
    // The take-off pose. Jumps 41–43 differ only in the take-off torso angle (26° forward, 0°
    // back) and the airborne lean they settle into.
    Pose rise = airborne(-4);
    rise.near_leg = {20, -40, 40};
    rise.far_leg = {-10, -30, 40};
    rise.near_arm = {120, 40, 10};
    rise.far_arm = {100, 50, 10};
    // The airborne pose's -1 time ends each jump on it.
    add(41, {{rise, 8}, {lerp(rise, airborne(), 0.5f), 5}, {airborne(), -1}}, "Jump up");
    Pose rise_f = rise;
    rise_f.torso = 26;
    add(42, {{rise_f, 8}, {lerp(rise_f, airborne(10), 0.5f), 5}, {airborne(10), -1}}, "Jump forward");
    Pose rise_b = rise;
    rise_b.torso = 0;
    add(43, {{rise_b, 8}, {lerp(rise_b, airborne(-10), 0.5f), 5}, {airborne(-10), -1}}, "Jump back");
    add(44, {{lerp(airborne(), falling(), 0.5f), 5}, {falling(), -1}}, "Falling");
    {
        std::vector<Frame> f;
        // Six 5-tick frames cover one stride of the run.
        for (int i = 0; i < 6; ++i)
            f.push_back({run(float(i) / 6), 5});
        add(100, f, "Run: a lumbering charge");
    }
    // A hop back leans back 14° with the near leg tucked.
    Pose hop = airborne(-14);
    hop.near_leg = {30, -60, 30};
    add(105, {{hop, 5}, {lerp(hop, falling(), 0.5f), -1}}, "Hop back");

    // Round results and intros.
    Pose slump = stance();
    // A lose pose with the head and torso slumped forward and the arms hanging; the two frames
    // differ only in 4° of torso.
    slump.torso = 36;
    slump.head = 18;
    slump.near_arm = {10, 10, 0};
    slump.far_arm = {5, 10, 0};
    slump.squint = 1;
    Pose slump2 = slump;
    slump2.torso = 40;
    add(170, {{slump, 24}, {slump2, 24}}, "Lose: head down");
    Pose arms_out = stance();
    arms_out.torso = 4;
    arms_out.head = -4;
    arms_out.near_arm = {60, 40, 0};
    arms_out.far_arm = {70, 40, 0};
    add(175, {{stance(), 10}, {arms_out, -1}}, "Draw: arms spread");
    // A double-biceps flex: both arms raised and bent sharply, fists closed, the mouth open. flex2
    // shifts the torso and arms a little, so alternating them makes the pose pulse.
    Pose flex = stance();
    flex.torso = -4;
    flex.head = 8;
    flex.near_arm = {100, 120, 0};
    flex.far_arm = {100, 120, 0};
    flex.near_hand = flex.far_hand = Hand::Fist;
    flex.near_leg = flat({18, -6});
    flex.far_leg = flat({-18, -6});
    flex.mouth = 1;
    Pose flex2 = flex;
    flex2.torso = 2;
    flex2.near_arm = {95, 128, 0};
    flex2.far_arm = {95, 128, 0};
    // Three 5-tick tween frames rise into the flex, then flex and flex2 alternate; the last flex2
    // is held.
    add(180, join({tween(stance(), flex, 3, 5), {{flex, 20}, {flex2, 16}, {flex, 16}, {flex2, -1}}}),
        "Win: a double-biceps flex");
    Pose chest_beat = stance();
    chest_beat.torso = 4;
    chest_beat.head = 0;
    chest_beat.near_arm = {60, 110, 0};
    chest_beat.far_arm = {55, 115, 0};
    chest_beat.far_arm_front = true;
    chest_beat.near_hand = chest_beat.far_hand = Hand::Fist;
    chest_beat.mouth = 1;
    Pose beat2 = chest_beat;
    beat2.near_arm = {40, 120, 0};
    beat2.far_arm = {70, 100, 0};
    // Ten frames: 20 ticks of standing, two tween frames, two chest-beat cycles, a 20-tick hold,
    // then the flex for 30 ticks before returning to the stance.
    add(190,
        join({{{stance(), 20}}, tween(stance(), chest_beat, 2, 5),
              {{chest_beat, 8}, {beat2, 8}, {chest_beat, 8}, {beat2, 8}, {chest_beat, 20}, {flex, 30}, {stance(), 12}}}),
        "Intro: beats his chest and flexes");
    add(191, join({tween(stance(), chest_beat, 2, 5), {{beat2, 10}, {chest_beat, 10}}, tween(chest_beat, stance(), 2, 5)}),
        "Ready");

    // Normal attacks: slower than Kestra's, with long reach and heavy pushes.
    add(200, {{jab(0.3f), 3}, {jab(1), 4, Strike::NearHand}, {jab(0.95f), 3, Strike::NearHand}, {jab(0.5f), 4}, {jab(0.1f), 4}},
        "Standing light punch: a heavy jab (strikes on frame 2)");
    // The tween adds three frames, so the hammer(1) strikes are frames 5 and 6. Both use NearArm,
    // so the forearm hits as well as the fists.
    add(210,
        join({tween(stance(), hammer(0), 3, 3),
              {{hammer(0.55f), 2}, {hammer(1), 4, Strike::NearArm}, {hammer(1), 4, Strike::NearArm}, {hammer(0.9f), 8},
               {lerp(hammer(0.9f), stance(), 0.5f), 6}, {stance(), 4}}}),
        "Standing strong punch: an overhead hammer blow (strikes on frame 5)");
    add(230,
        {{push_kick(0), 4}, {push_kick(1), 4, Strike::NearFoot}, {push_kick(1), 3, Strike::NearFoot}, {push_kick(0.4f), 4},
         {lerp(push_kick(0), stance(), 0.6f), 4}},
        "Standing light kick: a push kick (strikes on frame 2)");
    // Frame 3 is the first of the two far-foot strike frames.
    add(240,
        {{lerp(stance(), big_boot(0), 0.5f), 4}, {big_boot(0), 4}, {big_boot(1), 4, Strike::FarFoot}, {big_boot(1), 4, Strike::FarFoot},
         {big_boot(0.5f), 6}, {lerp(big_boot(0), stance(), 0.5f), 5}, {stance(), 4}},
        "Standing strong kick: a big boot (strikes on frame 3)");
    add(400, {{crouch_jab(0.3f), 3}, {crouch_jab(1), 4, Strike::NearHand}, {crouch_jab(1), 3, Strike::NearHand}, {crouch_jab(0.4f), 4}, {crouch(), 3}},
        "Crouching light punch (strikes on frame 2)");
    add(410,
        {{rising_smash(0), 5}, {rising_smash(0.5f), 3}, {rising_smash(1), 4, Strike::NearArm}, {rising_smash(1), 4, Strike::NearArm},
         {rising_smash(0.7f), 8}, {crouch(), 6}},
        "Crouching strong punch: a rising double smash (strikes on frame 3)");
    add(430, {{stomp_kick(0.2f), 3}, {stomp_kick(1), 4, Strike::NearFoot}, {stomp_kick(1), 3, Strike::NearFoot}, {stomp_kick(0.4f), 4}, {crouch(), 3}},
        "Crouching light kick: a stomp at the shins (strikes on frame 2)");
    // The sweep ends with both legs back in their crouch pose and no trail.
    Pose sweep_back = sweep(1);  // the leg folds back in, staying low
    sweep_back.near_leg = crouch().near_leg;
    sweep_back.far_leg = crouch().far_leg;
    sweep_back.trail = 0;
    add(440,
        {{lerp(crouch(), sweep(0), 0.5f), 5}, {sweep(0), 3}, {sweep(1), 5, Strike::FarFoot}, {sweep(1), 4, Strike::FarFoot},
         {sweep_back, 8}, {crouch(), 6}},
        "Crouching strong kick: a wide sweep (strikes on frame 3)");
    add(600, {{air_chop(0.2f), 3}, {air_chop(1), 5, Strike::NearHand}, {air_chop(1), 4, Strike::NearHand}, {air_chop(0.5f), 6}},
        "Air light punch: a chop (strikes on frame 2)");
    {
        // h0 raises both fists overhead and h1 smashes them down and forward. A trail of 110 marks
        // the swing from above.
        Pose h0 = airborne(), h1 = airborne();
        h0.torso = -6;
        h0.near_arm = {175, 20, 0};
        h0.far_arm = {170, 25, 0};
        h0.far_arm_front = true;
        h0.near_hand = h0.far_hand = Hand::Fist;
        h1.torso = 34;
        h1.head = -24;
        h1.near_arm = {70, 0, 0};
        h1.far_arm = {66, 4, 0};
        h1.far_arm_front = true;
        h1.near_hand = h1.far_hand = Hand::Fist;
        h1.mouth = 1;
        h1.trail = 110;
        add(610, {{h0, 4}, {lerp(h0, h1, 0.5f), 2}, {h1, 5, Strike::NearHand}, {h1, 4, Strike::NearHand}, {lerp(h1, airborne(), 0.5f), 6}},
            "Air strong punch: a two-fisted smash (strikes on frame 3)");
    }
    add(630, {{air_knee(0.2f), 3}, {air_knee(1), 5, Strike::NearKnee}, {air_knee(1), 4, Strike::NearKnee}, {air_knee(0.3f), 6}},
        "Air light kick: a knee (strikes on frame 2)");
    add(640, {{drop_kick(0), 4}, {drop_kick(0.5f), 2}, {drop_kick(1), 6, Strike::NearFoot}, {drop_kick(1), 5, Strike::NearFoot},
              {drop_kick(0.6f), 6}},
        "Air strong kick: a drop kick with both boots (strikes on frame 3)");

    // The throw: both hands reach (800); on a catch, a suplex over his head (810).
    Pose reach = stance(), grab = stance();
    // reach stretches both arms forward with open hands. grab closes them into claws, leans the
    // torso 24° and shifts the hip 3 pixels forward.
    reach.near_arm = {70, 25, 0};
    reach.far_arm = {65, 30, 0};
    reach.far_arm_front = true;
    grab.near_arm = {82, 10, 0};
    grab.far_arm = {78, 14, 0};
    grab.far_arm_front = true;
    grab.near_hand = grab.far_hand = Hand::Claw;
    grab.torso = 24;
    grab.shift = 3;
    // Frames 2 and 3 carry Strike::Grab, and the rest recovers into the stance.
    add(800, {{reach, 4}, {grab, 4, Strike::Grab}, {grab, 4, Strike::Grab}, {lerp(grab, stance(), 0.5f), 8}, {stance(), 6}},
        "Throw: the reach (catches on frame 2)");
    {
        // lift raises the caught opponent, over bends back with the arms past vertical, and arch
        // copies over, then bends back further still.
        Pose lift = grab, over = stance(), arch = stance();
        lift.torso = 4;
        lift.head = 0;
        lift.near_arm = {130, 30, 0};
        lift.far_arm = {125, 35, 0};
        lift.mouth = 1;
        over.torso = -30;
        over.head = -10;
        over.near_arm = {185, 10, 0};
        over.far_arm = {180, 15, 0};
        over.near_hand = over.far_hand = Hand::Claw;
        over.near_leg = flat({40, -50});
        over.far_leg = flat({10, -40});
        over.mouth = 1;
        arch = over;
        arch.torso = -60;
        arch.head = -30;
        arch.near_arm = {210, 10, 0};
        arch.far_arm = {205, 15, 0};
        arch.near_leg = flat({60, -80});
        arch.far_leg = flat({30, -70});
        // Twelve frames in all: the held grab, 2 lifting, 3 going over, the 14-tick arch, then 3
        // into the crouch and 2 back to standing.
        add(810,
            join({{{grab, 8}}, tween(grab, lift, 2, 4), tween(lift, over, 3, 4), {{arch, 14}}, tween(arch, crouch(), 3, 5),
                  tween(crouch(), stance(), 2, 5)}),
            "Throw: a suplex over his head");
    }

    // Bull Rush: a shoulder charge.
    {
        // set is a half crouch leaning 40°, and charge is the leaning upper body reused on each
        // running frame.
        Pose set = crouch(0.5f), charge = stance();
        set.torso = 40;
        set.near_arm = {10, 60, 0};
        charge.torso = 50;
        charge.head = -42;
        charge.near_arm = {20, 70, 0};
        charge.far_arm = {-10, 80, 0};
        charge.near_hand = charge.far_hand = Hand::Fist;
        charge.mouth = 1;
        std::vector<Frame> f = {{set, 6}};
        for (int i = 0; i < 4; ++i) {
            // Each running step keeps run's legs and takes the charge's lean, arms, fists and
            // mouth. All four frames strike with the shoulder, which makes frames 2 to 5 active.
            Pose r = run(float(i) / 4);
            r.torso = charge.torso;
            r.head = charge.head;
            r.near_arm = charge.near_arm;
            r.far_arm = charge.far_arm;
            r.near_hand = r.far_hand = Hand::Fist;
            r.mouth = 1;
            f.push_back({r, 4, Strike::Shoulder});
        }
        f.push_back({lerp(charge, stance(), 0.4f), 8});
        f.push_back({stance(), 8});
        add(1000, f, "Bull Rush: a shoulder charge (strikes from frame 2)");
    }
    // Mountain Drop: a long reach that catches; then a leap with the opponent overhead (1110)
    // and the slam (1115).
    {
        // The lunge grabs from the grab pose but shifts the hip 8 pixels instead of 3, with a
        // longer stride, which reaches farther than the throw.
        Pose lunge = grab;
        lunge.torso = 34;
        lunge.shift = 8;
        lunge.near_leg = flat({40, -36});
        lunge.far_leg = flat({-30, -4});
        lunge.mouth = 1;
        add(1100, {{reach, 4}, {lunge, 5, Strike::Grab}, {lunge, 4, Strike::Grab}, {lerp(lunge, stance(), 0.3f), 12}, {stance(), 10}},
            "Mountain Drop: the lunging grab (catches on frame 2)");
        // The opponent is held overhead with both arms up and hands open.
        Pose hold = stance();
        hold.torso = 0;
        hold.head = -4;
        hold.near_arm = {175, 20, 0};
        hold.far_arm = {170, 25, 0};
        hold.near_hand = hold.far_hand = Hand::Open;
        Pose leap = hold;
        leap.ground = Ground::Air;
        leap.near_leg = {50, -80, 30};
        leap.far_leg = {10, -50, 30};
        // Three tween frames from grab to hold and a dip into a shallow crouch, then the leap,
        // which is held.
        add(1110, join({tween(grab, hold, 3, 4), {{crouch(0.4f), 4}, {leap, -1}}}), "Mountain Drop: lifting, then the leap");
        Pose slam = crouch();
        slam.torso = 50;
        slam.head = -40;
        slam.near_arm = {95, 10, 0};
        slam.far_arm = {90, 12, 0};
        slam.near_hand = slam.far_hand = Hand::Open;
        slam.mouth = 1;
        // The slam holds 16 ticks bent over with the arms driven down, then 2 frames into the
        // crouch and 2 up to standing.
        add(1115, join({{{slam, 16}}, tween(slam, crouch(), 2, 6), tween(crouch(), stance(), 2, 6)}), "Mountain Drop: the slam");
    }
    // Quake Stomp: a stamp that sends a shockwave along the floor.
    {
        Pose lift = stance();
        lift.torso = 4;
        lift.head = -6;
        // The near leg is raised high and folded, ready to stamp.
        lift.near_leg = {118, -120, 0};
        lift.torso = -2;
        lift.near_arm = {70, 60, 0};
        lift.far_arm = {40, 80, 0};
        // The stamp lands in a shallow crouch with the near foot flat and the torso pitched
        // forward 30°.
        Pose stomp = crouch(0.4f);
        stomp.near_leg = flat({40, -30});
        stomp.near_arm = {40, 40, 0};
        stomp.torso = 30;
        stomp.mouth = 1;
        add(1200,
            {{lerp(stance(), lift, 0.5f), 5}, {lift, 6}, {stomp, 3, Strike::Stomp}, {stomp, 3, Strike::Stomp}, {stomp, 10},
             {lerp(stomp, stance(), 0.5f), 6}, {stance(), 5}},
            "Quake Stomp: a stamp and a shockwave (strikes on frame 3)");
        // frames[2] and frames[3] are the two Stomp frames of the action just added. Their attack
        // boxes reach 70 pixels further forward for the shockwave, so these lines must follow the
        // add of 1200 directly.
        A.back().frames[2].reach = 70;
        A.back().frames[3].reach = 70;
    }

    // Portraits: head and shoulders, the arms down so the chest shows.
    Pose face = stance();
    // A portrait pose leans less than the stance and lowers the arms.
    face.torso = 6;
    face.head = -6;
    face.near_arm = {15, 30, 0};
    face.far_arm = {10, 30, 0};
    // The joints are solved at zoom 1 so the head's position can place the portrait's centre.
    Joints j = solve(c.build, face);
    // Group 9000: number 0 is a 25×25 portrait at zoom 1.3 and number 1 an 80×100 portrait at zoom
    // 2.3. Each is centred a little beside and below the head, on the same dark-brown backdrop.
    c.extra_sprites.push_back({9000, 0, 0, 0, portrait(c, face, 25, 25, 1.3f, {j.head.x + 1.5f, j.head.y + 3}, 0x6a3a28, 0x1a0c08)});
    c.extra_sprites.push_back({9000, 1, 0, 0, portrait(c, face, 80, 100, 2.3f, {j.head.x - 3, j.head.y + 6}, 0x6a3a28, 0x1a0c08)});

    // A deep voice: group 0 attacks, 1 hurt, 2 knocked out, 3 win; 4,0 the quake's rumble.
    c.sounds.push_back({0, 0, grunt(0.16f, 120, 3.0f, 21)});
    // Every entry is {group, number, wave}, and each voice has its own seed from 21 to 28 so no
    // two clips are the same. Shouts fall in pitch from 125–150 Hz.
    c.sounds.push_back({0, 1, shout(0.26f, 135, 100, 3.0f, 0.45f, 22)});
    c.sounds.push_back({0, 2, shout(0.5f, 150, 95, 0.0f, 0.5f, 23)});
    c.sounds.push_back({0, 3, shout(0.45f, 125, 90, 2.0f, 0.5f, 24)});
    c.sounds.push_back({1, 0, grunt(0.2f, 110, 3.0f, 25)});
    c.sounds.push_back({1, 1, shout(0.32f, 130, 85, 3.0f, 0.6f, 26)});
    // The knockout cry lasts a full second and drops an octave, from 140 to 70 Hz.
    c.sounds.push_back({2, 0, shout(1.0f, 140, 70, 2.0f, 0.5f, 27)});
    // The win shout is the only voice whose pitch rises, from 110 to 150 Hz.
    c.sounds.push_back({3, 0, shout(0.7f, 110, 150, 0.0f, 0.4f, 28)});
    // The rumble is low-passed noise with an enveloped sine thump mixed in. The whole is then
    // given a decay, driven and normalised; normalising comes last so the drive does not set the
    // final level.
    Wave rumble = noise(0.9f, 29, 1.0f);
    lowpass(rumble, 260, 60);
    Wave thump = tone(0.5f, 90, 35, osc_sine, 1.0f);
    envelope(thump, 0.005f, 7);
    mix_into(rumble, thump, 1.2f);
    envelope(rumble, 0.01f, 4);
    drive(rumble, 2.0f);
    normalise(rumble, 0.85f);
    c.sounds.push_back({4, 0, rumble});
    return c;
}

}  // namespace fighter
