// fighter_rig.cpp: the fighters' skeleton, the shaded painter and the reduction of a painted
// figure to palette indices with outlines and contours.
#include "fighter.h"

#include <algorithm>
#include <cmath>

namespace fighter {

namespace {

// Entries per material ramp, in palette order after the mask colour (the outline is index 1).
constexpr int RampSize[MatCount] = {0, 1, 28, 20, 28, 28, 20, 20, 20, 16, 3, 20};

// Returns the first palette index of material m's ramp by adding up the sizes of all ramps listed
// before it, plus one for the mask colour. For material index 2 that is 0 + 1 + 1 = 2, so it
// starts just after the outline. All twelve sizes add up to 204, so the last index used is 204 and
// every index fits in a byte and in the 256-colour palette.
int ramp_base(Material m)
{
    int base = 0;
    for (int i = 0; i < int(m); ++i)
        base += RampSize[i];
    return base + 1;  // after the mask colour
}

// t runs from 0 to 1. Both halves give exactly the base colour at t = 0.5: the second half's
// pow(0, 1.3) is 0. At t = 0.25 the shadow-to-base mix uses 0.5^0.8 ≈ 0.57, so that entry is
// already past halfway to the base colour.
Rgba ramp_colour(const Swatch& s, float t)
{
    // Shadows lean cool and highlights warm through the swatch's own three colours; the curve
    // keeps more entries near the base colour, where most pixels are.
    if (t < 0.5f)
        return mix(hex(s.shadow), hex(s.base), std::pow(t * 2, 0.8f));
    return mix(hex(s.base), hex(s.light), std::pow((t - 0.5f) * 2, 1.3f));
}

Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 mul(Vec2 a, float k) { return {a.x * k, a.y * k}; }
float inner(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A unit step at an angle measured from straight down, positive towards +x.
Vec2 down_dir(float deg)
{
    // y grows downwards: 0 degrees gives (0, 1) and 90 gives (1, 0), which is forward.
    return {std::sin(deg * Deg), std::cos(deg * Deg)};
}

// With y pointing down, a positive angle turns +x towards +y, which is clockwise on screen. For
// example, rotate({1, 0}, 90) gives (0, 1).
Vec2 rotate(Vec2 v, float deg)
{
    float c = std::cos(deg * Deg), s = std::sin(deg * Deg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Light from above and in front of the figure (the facing is +x), a little towards the viewer.
float lit(float nx, float ny, float nz, float gloss)
{
    // The light vector is almost unit length: 0.45² + 0.72² + 0.53² ≈ 1.002. The negative y means
    // the light comes from above.
    constexpr float lx = 0.45f, ly = -0.72f, lz = 0.53f;
    float d = nx * lx + ny * ly + nz * lz;
    // The diffuse term is remapped so that a normal facing straight away (d = -1) clamps to 0 and
    // shades 0.14. A normal facing the light (d = 1) gives 1.02, which clamps to full brightness.
    float shade = 0.14f + 0.86f * std::clamp(d * 0.72f + 0.3f, 0.0f, 1.0f);
    if (gloss > 0) {
        // Blinn highlight with the viewer straight ahead.
        float hx = lx, hy = ly, hz = lz + 1.0f;
        // This is the half vector between the light and a viewer on +z, normalised by dividing the
        // dot product by its length (about 1.75).
        float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        float sp = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl);
        // As gloss goes from 0 to 1, the highlight tightens from exponent 10 to 40 and its
        // strength rises to 0.55.
        shade += std::pow(sp, 10.0f + 30.0f * gloss) * 0.55f * gloss;
    }
    return std::clamp(shade, 0.0f, 1.0f);
}

// Even-odd crossing test. j starts at the last point so that the closing edge is counted. Callers
// pass at least three points, which keeps pts.size() - 1 valid. The division only runs once the y
// test has shown that the edge spans y, so b.y - a.y is never zero there.
bool inside_polygon(const std::vector<Vec2>& pts, float x, float y)
{
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

void Bounds::add(Vec2 v)
{
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
}

Bounds bounds_of(std::initializer_list<Vec2> pts)
{
    Bounds b;
    for (const Vec2& v : pts)
        b.add(v);
    return b;
}

Bounds bounds_of(const std::vector<Vec2>& pts)
{
    Bounds b;
    for (const Vec2& v : pts)
        b.add(v);
    return b;
}

// The mask and outline ignore shade. Other materials map shade 0..1 onto their ramp by rounding.
// For example, on a 28-entry ramp, shade 0.5 gives lround(13.5) = 14, which is ramp_base + 14.
uint8_t palette_index(Material m, float shade)
{
    if (m == MatNone)
        return 0;
    if (m == MatOutline)
        return 1;
    int n = RampSize[m];
    int k = std::clamp(int(std::lround(std::clamp(shade, 0.0f, 1.0f) * float(n - 1))), 0, n - 1);
    return uint8_t(ramp_base(m) + k);
}

// Writes 256 RGB triples into the 768-byte array. Index 0 becomes (255, 0, 255), the mask, and
// index 1 the outline's base colour. Entries past the last ramp stay black.
void look_palette(const Look& look, uint8_t* rgb)
{
    std::fill(rgb, rgb + 768, uint8_t(0));
    rgb[0] = 255;
    rgb[2] = 255;
    auto put = [&](int i, Rgba c) {
        rgb[3 * i] = uint8_t(std::clamp(int(std::lround(c.r * 255)), 0, 255));
        rgb[3 * i + 1] = uint8_t(std::clamp(int(std::lround(c.g * 255)), 0, 255));
        rgb[3 * i + 2] = uint8_t(std::clamp(int(std::lround(c.b * 255)), 0, 255));
    };
    put(1, hex(look.swatch[MatOutline].base));
    for (int m = MatSkin; m < MatCount; ++m) {
        int n = RampSize[m];
        const Swatch& s = look.swatch[size_t(m)];
        for (int k = 0; k < n; ++k) {
            // Eye entries are not a ramp: the first is the swatch's shadow colour, the second its
            // base and any further entries its light colour.
            if (m == MatEye)
                put(ramp_base(Material(m)) + k, hex(k == 0 ? s.shadow : k == 1 ? s.base : s.light));
            else
                put(ramp_base(Material(m)) + k, ramp_colour(s, n > 1 ? float(k) / float(n - 1) : 0.5f));
        }
    }
}

// Smoothstep. For example, t = 0.25 gives 0.0625 × 2.5 = 0.15625, and the input is clamped first.
float ease(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Pose lerp(const Pose& a, const Pose& b, float t)
{
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    auto limb = [&](const Limb& x, const Limb& y) { return Limb{l(x.upper, y.upper), l(x.lower, y.lower), l(x.end, y.end)}; };
    Pose p = t < 0.5f ? a : b;
    p.torso = l(a.torso, b.torso);
    p.head = l(a.head, b.head);
    p.spin = l(a.spin, b.spin);
    p.near_arm = limb(a.near_arm, b.near_arm);
    p.far_arm = limb(a.far_arm, b.far_arm);
    p.near_leg = limb(a.near_leg, b.near_leg);
    p.far_leg = limb(a.far_leg, b.far_leg);
    p.lift = l(a.lift, b.lift);
    p.shift = l(a.shift, b.shift);
    p.sway = l(a.sway, b.sway);
    p.trail = l(a.trail, b.trail);
    p.mouth = l(a.mouth, b.mouth);
    p.squint = l(a.squint, b.squint);
    return p;
}

// Builds the joints with the hip at the origin and y down, then spins the whole skeleton about the
// hip, then shifts it so the figure meets the ground line y = 0.
Joints solve(const Build& b, const Pose& p)
{
    Joints j;
    // Torso angle 0 gives up = (0, -1) and fwd = (1, 0). Positive angles lean the body forward,
    // since up turns towards +x.
    Vec2 up = rotate({0, -1}, p.torso);
    Vec2 fwd = rotate({1, 0}, p.torso);
    j.hip = {0, 0};
    // The hip offsets are fixed and not scaled by the build. The near hip sits forward and lower,
    // the far hip back and higher.
    j.near_hip = add(j.hip, {1.2f, 0.6f});
    j.far_hip = add(j.hip, {-1.6f, -0.6f});
    j.neck = add(j.hip, mul(up, b.torso));
    j.chest = add(j.hip, mul(up, b.torso * 0.64f));
    // The shoulder line is dropped from the neck along the torso axis. The near shoulder is set
    // 0.8 forward and the far one 1.6 back, which gives a three-quarter view.
    Vec2 shoulder = sub(j.neck, mul(up, b.shoulder_drop));
    j.near_shoulder = add(shoulder, mul(fwd, 0.8f));
    j.far_shoulder = sub(shoulder, mul(fwd, 1.6f));
    Vec2 head_dir = rotate({0, -1}, p.torso + p.head);
    j.head = add(j.neck, mul(head_dir, b.neck + b.head_r));

    auto arm = [&](const Limb& l, Vec2 s, Vec2& elbow, Vec2& wrist, Vec2& hand) {
        // Each arm angle is measured from straight down and chained: upper adds to the torso lean,
        // lower to upper and end to lower. With torso 0, upper 0 and lower 90, the elbow hangs
        // below the shoulder and the forearm points forward.
        float a1 = l.upper + p.torso, a2 = a1 + l.lower;
        elbow = add(s, mul(down_dir(a1), b.upper_arm));
        wrist = add(elbow, mul(down_dir(a2), b.forearm));
        hand = add(wrist, mul(down_dir(a2 + l.end), b.hand_r * 0.9f));
    };
    arm(p.near_arm, j.near_shoulder, j.near_elbow, j.near_wrist, j.near_hand);
    arm(p.far_arm, j.far_shoulder, j.far_elbow, j.far_wrist, j.far_hand);

    auto leg = [&](const Limb& l, Vec2 h, Vec2& knee, Vec2& ankle, Vec2& toe, Vec2& heel) {
        // Leg angles are not offset by the torso angle, so leaning the torso leaves the legs where
        // they are.
        float a1 = l.upper, a2 = a1 + l.lower;
        knee = add(h, mul(down_dir(a1), b.thigh));
        ankle = add(knee, mul(down_dir(a2), b.shin));
        // With end 0 and a vertical shin, along = (1, 0) and sole = (0, 1). The foot's base then
        // sits 2.2 below the ankle, with 78% of the foot ahead of it and 22% behind.
        Vec2 along = down_dir(a2 + 90 - l.end);  // the foot, toes forward
        Vec2 sole = down_dir(a2 - l.end);         // from the ankle towards the sole
        Vec2 base = add(ankle, mul(sole, 2.2f));
        toe = add(base, mul(along, b.foot * 0.78f));
        heel = sub(base, mul(along, b.foot * 0.22f));
    };
    leg(p.near_leg, j.near_hip, j.near_knee, j.near_ankle, j.near_toe, j.near_heel);
    leg(p.far_leg, j.far_hip, j.far_knee, j.far_ankle, j.far_toe, j.far_heel);

    // These 22 joints are the ones spun, measured for grounding and shifted. A joint left off this
    // list stays in unspun hip space.
    Vec2* all[] = {&j.hip, &j.near_hip, &j.far_hip, &j.chest, &j.neck, &j.head, &j.near_shoulder, &j.near_elbow,
                   &j.near_wrist, &j.near_hand, &j.far_shoulder, &j.far_elbow, &j.far_wrist, &j.far_hand,
                   &j.near_knee, &j.near_ankle, &j.near_toe, &j.near_heel, &j.far_knee, &j.far_ankle,
                   &j.far_toe, &j.far_heel};
    // The hip is still at the origin, so the spin pivots about it.
    for (Vec2* v : all)
        *v = rotate(*v, p.spin);
    j.torso_angle = p.torso + p.spin;
    j.head_angle = p.torso + p.head + p.spin;

    // Margins: how far the painted shape reaches beyond each joint.
    auto margin = [&](const Vec2* v) {
        if (v == &j.head)
            return b.head_r + 0.5f;
        if (v == &j.chest)
            return b.chest_r * 0.8f;
        if (v == &j.hip)
            return b.pelvis_r;
        if (v == &j.near_hand || v == &j.far_hand)
            return b.hand_r;
        if (v == &j.near_knee || v == &j.far_knee)
            return b.thigh_r1;
        if (v == &j.near_toe || v == &j.far_toe || v == &j.near_heel || v == &j.far_heel)
            return 1.0f;
        return 2.0f;
    };
    float dx = p.shift, dy = 0;
    if (p.ground == Ground::Air) {
        // In the air the hip is raised by the leg length plus 3 plus lift, whatever the pose. For
        // example, thigh 10, shin 10 and lift 5 put the hip at y = -28.
        dy = -(b.thigh + b.shin + 3.0f + p.lift);
    } else {
        // On the ground the lowest painted extent, a joint's y plus its margin, is moved to y = 0.
        // A toe at y = 20 with margin 1 gives dy = -21.
        float low = -1e9f;
        for (Vec2* v : all)
            low = std::max(low, v->y + margin(v));
        dy = -low;
        if (p.ground == Ground::Lying) {
            // Lying figures are also centred between their leftmost and rightmost joints, margins
            // excluded, before the shift is added.
            float lo = 1e9f, hi = -1e9f;
            for (Vec2* v : all) {
                lo = std::min(lo, v->x);
                hi = std::max(hi, v->x);
            }
            dx = -(lo + hi) * 0.5f + p.shift;
        }
    }
    for (Vec2* v : all)
        *v = add(*v, {dx, dy});
    return j;
}

// ---- painter ------------------------------------------------------------------------------

Painter::Painter(int width, int height, float axis_x, float axis_y)
    : w(width), h(height), ax(axis_x), ay(axis_y), buf(size_t(width * SS) * size_t(height * SS))
{
}

// The part number saturates at 255, so any parts begun after that share one number and get no
// contours between them. brightness scales the shade of capsules, blobs and both polygon kinds,
// but not of lines or dots.
void Painter::begin_part(float brightness)
{
    if (part < 255)
        ++part;
    bright = brightness;
}

namespace {

// Visits the sub-samples inside a skeleton-space box; f gets the sample and its position.
template <typename F>
void each_sample(Painter& p, float x0, float y0, float x1, float y1, F f)
{
    int sw = p.w * Painter::SS, sh = p.h * Painter::SS;
    // Skeleton coordinates become sub-sample indices by adding the axis and scaling by SS. floor
    // and ceil widen the box outwards, and the clamps clip shapes that fall partly off the canvas.
    int i0 = std::max(0, int(std::floor((x0 + p.ax) * Painter::SS)));
    int i1 = std::min(sw - 1, int(std::ceil((x1 + p.ax) * Painter::SS)));
    int k0 = std::max(0, int(std::floor((y0 + p.ay) * Painter::SS)));
    int k1 = std::min(sh - 1, int(std::ceil((y1 + p.ay) * Painter::SS)));
    for (int k = k0; k <= k1; ++k)
        for (int i = i0; i <= i1; ++i) {
            // Each sample is tested at its centre, converted back into skeleton space.
            float x = (float(i) + 0.5f) / Painter::SS - p.ax, y = (float(k) + 0.5f) / Painter::SS - p.ay;
            f(p.buf[size_t(k) * size_t(sw) + size_t(i)], x, y);
        }
}

}  // namespace

// Each sample is projected onto the segment, and the radius is interpolated along it. v is the
// offset in units of that local radius, so r2 <= 1 means inside, and (v, sqrt(1 - r2)) acts as a
// rounded surface normal for lighting. If a equals b, t stays 0 and the shape is a circle of
// radius ra. Every primitive overwrites samples, so later calls lie on top.
void Painter::capsule(Vec2 a, Vec2 b, float ra, float rb, Material m, float gloss)
{
    float r = std::max(ra, rb);
    Vec2 d = sub(b, a);
    float len2 = std::max(1e-6f, inner(d, d));
    each_sample(*this, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
                [&](Sample& s, float x, float y) {
                    Vec2 q = {x - a.x, y - a.y};
                    float t = std::clamp(inner(q, d) / len2, 0.0f, 1.0f);
                    float rad = ra + (rb - ra) * t;
                    Vec2 v = mul(sub(q, mul(d, t)), 1.0f / rad);
                    float r2 = inner(v, v);
                    if (r2 > 1.0f)
                        return;
                    s.mat = m;
                    s.part = part;
                    s.shade = lit(v.x, v.y, std::sqrt(1.0f - r2), gloss) * bright;
                });
}

void Painter::blob(Vec2 c, float rx, float ry, float angle_deg, Material m, float gloss)
{
    float r = std::max(rx, ry);
    each_sample(*this, c.x - r, c.y - r, c.x + r, c.y + r, [&](Sample& s, float x, float y) {
        // The sample is turned into the ellipse's own frame to test it against the radii. The
        // normal is then turned back, so the lighting keeps the world light direction instead of
        // turning with the blob.
        Vec2 l = rotate({x - c.x, y - c.y}, -angle_deg);
        Vec2 v = {l.x / rx, l.y / ry};
        float r2 = inner(v, v);
        if (r2 > 1.0f)
            return;
        Vec2 n = rotate(v, angle_deg);
        s.mat = m;
        s.part = part;
        s.shade = lit(n.x, n.y, std::sqrt(1.0f - r2), gloss) * bright;
    });
}

void Painter::polygon(const std::vector<Vec2>& pts, Material m, float shade)
{
    if (pts.size() < 3)
        return;
    Bounds b = bounds_of(pts);
    each_sample(*this, b.x0, b.y0, b.x1, b.y1, [&](Sample& s, float x, float y) {
        if (!inside_polygon(pts, x, y))
            return;
        s.mat = m;
        s.part = part;
        s.shade = shade * bright;
    });
}

void Painter::polygon_lit(const std::vector<Vec2>& pts, Material m, Vec2 lit_from, float span)
{
    if (pts.size() < 3)
        return;
    Bounds b = bounds_of(pts);
    each_sample(*this, b.x0, b.y0, b.x1, b.y1, [&](Sample& s, float x, float y) {
        if (!inside_polygon(pts, x, y))
            return;
        float d = std::sqrt((x - lit_from.x) * (x - lit_from.x) + (y - lit_from.y) * (y - lit_from.y));
        s.mat = m;
        s.part = part;
        s.shade = std::clamp(0.85f - 0.7f * d / span, 0.12f, 1.0f) * bright;
    });
}

// A flat segment of constant width. Its shade is used as given, without the part brightness.
void Painter::line(Vec2 a, Vec2 b, float width, Material m, float shade)
{
    float r = width * 0.5f;
    Vec2 d = sub(b, a);
    float len2 = std::max(1e-6f, inner(d, d));
    each_sample(*this, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
                [&](Sample& s, float x, float y) {
                    Vec2 q = {x - a.x, y - a.y};
                    float t = std::clamp(inner(q, d) / len2, 0.0f, 1.0f);
                    Vec2 v = sub(q, mul(d, t));
                    if (inner(v, v) > r * r)
                        return;
                    s.mat = m;
                    s.part = part;
                    s.shade = shade;
                });
}

// Like line, the dot's shade ignores the part brightness.
void Painter::dot(Vec2 c, float r, Material m, float shade)
{
    each_sample(*this, c.x - r, c.y - r, c.x + r, c.y + r, [&](Sample& s, float x, float y) {
        if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) > r * r)
            return;
        s.mat = m;
        s.part = part;
        s.shade = shade;
    });
}

// ---- reduction ------------------------------------------------------------------------------

Sprite finish(const Painter& p)
{
    constexpr int S = Painter::SS;
    const int sw = p.w * S;
    struct Px {
        uint8_t mat = MatNone, part = 0;
        float shade = 0;
    };
    std::vector<Px> px(size_t(p.w) * size_t(p.h));
    // The first pass reduces each SS × SS block to one pixel. The pixel stays clear unless at
    // least half of its samples are painted.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            int count[MatCount] = {};
            int opaque = 0;
            for (int k = 0; k < S; ++k)
                for (int i = 0; i < S; ++i) {
                    const Painter::Sample& s = p.buf[size_t(y * S + k) * size_t(sw) + size_t(x * S + i)];
                    if (s.mat != MatNone) {
                        ++opaque;
                        ++count[s.mat];
                    }
                }
            if (opaque * 2 < S * S)
                continue;
            // The material most samples hold; a tie goes to the part painted last.
            int best = -1, best_part = -1;
            // The search scans samples rather than materials, so a tie in count can be settled by
            // the samples' part numbers.
            for (int k = 0; k < S; ++k)
                for (int i = 0; i < S; ++i) {
                    const Painter::Sample& s = p.buf[size_t(y * S + k) * size_t(sw) + size_t(x * S + i)];
                    if (s.mat == MatNone)
                        continue;
                    if (best < 0 || count[s.mat] > count[best] || (count[s.mat] == count[best] && s.part > best_part)) {
                        best = s.mat;
                        best_part = s.part;
                    }
                }
            // Only the winning material's samples count. Their average gives the shade, their
            // highest part number marks the pixel for contours, and votes sorts their shades into
            // 0, 0.5 and 1. n is at least 1 because best came from a painted sample.
            float sum = 0;
            int n = 0, top = 0, votes[3] = {};
            for (int k = 0; k < S; ++k)
                for (int i = 0; i < S; ++i) {
                    const Painter::Sample& s = p.buf[size_t(y * S + k) * size_t(sw) + size_t(x * S + i)];
                    if (s.mat == best) {
                        sum += s.shade;
                        ++n;
                        top = std::max(top, int(s.part));
                        ++votes[std::clamp(int(std::lround(s.shade * 2)), 0, 2)];
                    }
                }
            float shade = sum / float(n);
            if (best == MatEye) {
                // Eye and mouth colours are not a ramp: the colour most samples have, dark first.
                int v = 0;
                for (int c = 1; c < 3; ++c)
                    if (votes[c] > votes[v])
                        v = c;
                shade = float(v) * 0.5f;
            }
            px[size_t(y) * size_t(p.w) + size_t(x)] = {uint8_t(best), uint8_t(top), shade};
        }
    Sprite out;
    out.w = p.w;
    out.h = p.h;
    // The axis is rounded to whole pixels. out.px starts at 0, the mask index.
    out.axis_x = int(std::lround(p.ax));
    out.axis_y = int(std::lround(p.ay));
    out.px.assign(px.size(), 0);
    auto at = [&](int x, int y) -> const Px* {
        if (x < 0 || y < 0 || x >= p.w || y >= p.h)
            return nullptr;
        return &px[size_t(y) * size_t(p.w) + size_t(x)];
    };
    const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const Px& c = px[size_t(y) * size_t(p.w) + size_t(x)];
            uint8_t& o = out.px[size_t(y) * size_t(p.w) + size_t(x)];
            // The outline lies outside the figure, so the outlined sprite is one pixel wider on
            // every side.
            if (c.mat == MatNone) {
                // The outline: a clear pixel beside the figure (trails stay soft-edged).
                for (int k = 0; k < 4; ++k) {
                    const Px* q = at(x + nx[k], y + ny[k]);
                    if (q && q->mat != MatNone && q->mat != MatTrail) {
                        o = palette_index(MatOutline, 0);
                        break;
                    }
                }
                continue;
            }
            float shade = c.shade;
            // Only the later part gets the darker edge, because the neighbour must have a lower
            // part number. For example, shade 0.8 drops to 0.4, about halfway down its ramp.
            if (c.mat != MatEye && c.mat != MatTrail) {
                // A contour where this part lies over one painted before it.
                for (int k = 0; k < 4; ++k) {
                    const Px* q = at(x + nx[k], y + ny[k]);
                    if (q && q->mat != MatNone && q->mat != MatTrail && q->part < c.part) {
                        shade *= 0.5f;
                        break;
                    }
                }
            }
            o = palette_index(Material(c.mat), shade);
        }
    return out;
}

// Outline pixels count as content, since they are non-zero. A sprite with nothing on it becomes a
// clear 1 × 1 sprite with its axis at 0, 0.
Sprite crop(const Sprite& s, int margin)
{
    int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.px[size_t(y) * size_t(s.w) + size_t(x)]) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return Sprite{1, 1, 0, 0, {0}};
    x0 = std::max(0, x0 - margin);
    y0 = std::max(0, y0 - margin);
    x1 = std::min(s.w - 1, x1 + margin);
    y1 = std::min(s.h - 1, y1 + margin);
    Sprite out;
    out.w = x1 - x0 + 1;
    out.h = y1 - y0 + 1;
    // The axis is kept relative to the content. For example, axis_x 40 with x0 15 gives 25.
    out.axis_x = s.axis_x - x0;
    out.axis_y = s.axis_y - y0;
    out.px.resize(size_t(out.w) * size_t(out.h));
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.px[size_t(y) * size_t(out.w) + size_t(x)] = s.px[size_t(y + y0) * size_t(s.w) + size_t(x + x0)];
    return out;
}

// ---- shared pieces ------------------------------------------------------------------------

void paint_limb(Painter& p, Vec2 a, Vec2 b, Vec2 c, float r0, float r1, float q0, float q1, Material upper_mat,
                Material lower_mat, float gloss)
{
    // The lower segment goes first so the upper one covers it. The joint ball is painted last in
    // the upper material to hide the seam. All three shapes share the current part.
    p.capsule(b, c, q0, q1, lower_mat, gloss);
    p.capsule(a, b, r0, r1, upper_mat, gloss);
    // The joint: a ball the size of the thinner end so the bend stays round.
    p.blob(b, std::min(r1, q0) * 1.02f, std::min(r1, q0) * 1.02f, 0, upper_mat, gloss);
}

void paint_fist(Painter& p, Vec2 wrist, Vec2 hand, float r, Hand kind, Material m)
{
    Vec2 d = sub(hand, wrist);
    // The hand's ellipses are turned to the wrist-to-hand direction, in degrees.
    float ang = std::atan2(d.y, d.x) / Deg;
    switch (kind) {
    case Hand::Fist:
        p.blob(hand, r * 1.05f, r * 0.9f, ang, m, 0.3f);
        // The knuckles are pushed 30% of the wrist-to-hand vector further out.
        p.blob(add(hand, mul(d, 0.3f)), r * 0.55f, r * 0.8f, ang, m, 0.3f);  // knuckles
        break;
    case Hand::Open:
        p.blob(add(hand, mul(d, 0.25f)), r * 1.3f, r * 0.62f, ang, m, 0.2f);
        // The thumb branches off at -50 degrees. A claw's two fingers branch at +35 and -30.
        p.capsule(hand, add(hand, rotate(mul(d, 0.8f), -50)), r * 0.32f, r * 0.28f, m, 0.2f);  // thumb
        break;
    case Hand::Claw:
        p.blob(hand, r * 1.1f, r * 0.9f, ang, m, 0.2f);
        p.capsule(hand, add(hand, rotate(mul(d, 1.3f), 35)), r * 0.45f, r * 0.35f, m, 0.2f);
        p.capsule(hand, add(hand, rotate(mul(d, 1.2f), -30)), r * 0.4f, r * 0.3f, m, 0.2f);
        break;
    }
}

void paint_foot(Painter& p, Vec2 ankle, Vec2 heel, Vec2 toe, float r, Material m)
{
    // The sole runs from heel to toe. The ankle capsule is painted after it and meets the sole 30%
    // of the way from heel to toe.
    p.capsule(heel, toe, r * 0.95f, r * 0.7f, m, 0.25f);
    p.capsule(ankle, add(heel, mul(sub(toe, heel), 0.3f)), r, r * 0.95f, m, 0.25f);
}

void paint_head(Painter& p, Vec2 head, float angle_deg, float r, const Face& f, const Pose& pose)
{
    // at() places a point given in head radii in the head's turned frame, with +x at the face.
    auto at = [&](float x, float y) { return add(head, rotate({x * r, y * r}, angle_deg)); };
    p.blob(head, r * 0.93f, r, angle_deg, MatSkin, f.gloss);
    // The face: forehead, brow ridge, cheek, lips, chin and jaw, lit from the front.
    const float j = f.jaw;
    std::vector<Vec2> face = {at(0.5f, -0.8f), at(0.84f, -0.5f), at(0.92f, -0.2f), at(0.9f, 0.2f), at(0.93f, 0.4f),
                              at(0.86f, 0.56f), at(0.82f * j, 0.76f), at(0.55f * j, 0.72f + 0.2f * j), at(0.05f, 0.8f),
                              at(-0.2f, 0.4f), at(0.0f, -0.2f)};
    // The face is shaded from its upper front point across 1.9 radii, so the chin and jaw darken.
    p.polygon_lit(face, MatSkin, at(1.0f, -0.5f), 1.9f * r);
    p.capsule(at(0.86f, -0.15f), at(0.98f + 0.12f * f.nose, 0.14f), 0.1f * r * f.nose, 0.14f * r * f.nose, MatSkin, 0.4f);
    p.blob(at(-0.05f, 0.12f), r * 0.2f, r * 0.28f, angle_deg, MatSkin, 0.1f);  // ear
    Vec2 eye = at(0.6f, -0.1f);
    // A squint is a single line. Heads of radius 10 or more get a dark eye, a light shape painted
    // over it and a dark pupil dot on top; smaller heads get one dot.
    if (pose.squint > 0.5f) {
        p.line(at(0.48f, -0.12f), at(0.72f, -0.06f), r * 0.12f, MatEye, 0);
    } else if (r >= 10) {
        p.blob(eye, r * 0.17f, r * 0.1f, angle_deg, MatEye, 0);
        p.polygon({at(0.44f, -0.1f), at(0.6f, -0.2f), at(0.76f, -0.1f), at(0.6f, -0.02f)}, MatEye, 1.0f);
        p.dot(at(0.66f, -0.1f), r * 0.075f, MatEye, 0);
    } else {
        p.dot(eye, r * 0.15f, MatEye, 0);
    }
    // The brow's thickness is f.brow radii.
    p.line(at(0.38f, -0.3f), at(0.8f, -0.26f), r * f.brow, MatHair, 0.2f);
    // An open mouth grows from 0.08 to 0.22 radii tall as mouth goes from 0.3 towards 1. A closed
    // mouth is drawn only on heads of radius 10 or more.
    if (pose.mouth > 0.3f)
        p.blob(at(0.8f, 0.52f), r * 0.12f, r * (0.08f + 0.14f * pose.mouth), angle_deg, MatEye, 0.5f);
    else if (r >= 10)
        p.line(at(0.7f, 0.5f), at(0.88f, 0.47f), r * 0.05f, MatEye, 0);
}

}  // namespace fighter
