// art_fx.cpp: the common fight effects (hit sparks, guard sparks, dust) written to
// data/fightfx.sff, and the common sounds (hits, guards, swings, landings) to
// data/common.snd. data/fightfx.air animates the sparks with additive frames.
#include "gen.h"

#include <cmath>

namespace {

// Tau is one full turn in radians.
constexpr float Tau = 6.2831853f;

// One frame of a burst: a hot core, rays that shoot out and thin, sparks flying, and a
// shock ring. t runs 0..1 over the animation; `size` is the canvas edge.
Canvas burst(int size, float t, int rays, float reach, Rgba hot, Rgba mid, Rgba cool, uint32_t seed)
{
    Canvas c(size, size);
    // R is the burst's radius: half the canvas edge scaled by reach.
    float cx = size * 0.5f, cy = size * 0.5f, R = size * 0.5f * reach;
    float life = 1.0f - t;
    // Core.
    float core = R * (0.45f * (1.0f - t * t) + 0.08f);
    if (t < 0.75f)
        fill_ellipse(c, cx, cy, core, core,
                     radial(cx, cy, core, {{0, hex(0xffffff)}, {0.4f, hot}, {1, scale_rgb(mid, 0.0f)}}), Paint::Add);
    // Rays.
    Rng r(seed);
    for (int i = 0; i < rays; ++i) {
        // Rays are spaced evenly around the circle, each jittered by up to 0.2 radians.
        float a = Tau * i / rays + r.range(-0.2f, 0.2f);
        // Length grows with t and reaches its full random length once t passes about 0.41.
        float len = R * r.range(0.6f, 1.0f) * std::min(1.0f, 0.35f + t * 1.6f);
        // The inner end stays at the centre until t is about 0.23, then moves out. At t=1 it
        // reaches R, which is at least len, so the ray vanishes. Both random draws above still
        // happen for a skipped ray, which keeps later rays on the same numbers.
        float start = R * std::max(0.0f, t * 1.3f - 0.3f);
        if (start >= len)
            continue;
        float w = std::max(0.6f, R * 0.12f * life);
        Vec2 a0{cx + std::cos(a) * start, cy + std::sin(a) * start};
        Vec2 a1{cx + std::cos(a) * len, cy + std::sin(a) * len};
        // n is perpendicular to the ray at half-width w, and it turns the ray into a diamond
        // pointed at both ends.
        Vec2 n{-std::sin(a) * w, std::cos(a) * w};
        Vec2 midp{(a0.x + a1.x) * 0.5f, (a0.y + a1.y) * 0.5f};
        fill_polygon(c, {a0, {midp.x + n.x, midp.y + n.y}, a1, {midp.x - n.x, midp.y - n.y}},
                     solid(mix(hot, cool, t)), Paint::Add);
    }
    // Flying sparks.
    for (int i = 0; i < rays * 2; ++i) {
        float a = r.range(0, Tau), sp = r.range(0.5f, 1.1f);
        float d = R * sp * (0.2f + t * 0.9f);
        // The t*t term makes sparks sag downward faster as the animation goes on.
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + t * t * R * 0.3f;
        float s = std::max(0.5f, 1.6f * life);
        fill_ellipse(c, x, y, s, s, solid(mix(hot, cool, t * 0.8f)), Paint::Add);
    }
    // Shock ring.
    if (t > 0.1f) {
        float rr = R * (0.3f + t * 0.8f);
        fill_ring(c, cx, cy, rr - std::max(0.6f, 2.2f * life), rr, solid(scale_rgb(mid, life * 0.9f)), Paint::Add);
    }
    // Every pixel ends up fully opaque or fully clear. The faint fringe below 0.08 alpha is
    // dropped.
    for (Rgba& p : c.px)
        p.a = p.a > 0.08f ? 1.0f : 0.0f;
    return c;
}

// A guard spark: a bright arc of a shield facing the attacker, with splinters.
Canvas shield(int size, float t, float strength, uint32_t seed)
{
    Canvas c(size, size);
    float cx = size * 0.5f, cy = size * 0.5f, R = size * 0.45f;
    float life = 1.0f - t;
    // The shield's arc radius grows from 0.45R to 0.95R over the animation.
    float rr = R * (0.45f + 0.5f * t);
    // The arc faces left: the spark is placed at the defender's front, mirrored by facing.
    std::vector<Vec2> arc;
    float th = std::max(1.0f, 4.0f * life * strength);
    for (int i = 0; i <= 20; ++i) {
        // 21 points span 2.2 radians centred on pi, which is the left side of the canvas.
        float a = Tau * 0.5f + (i / 20.0f - 0.5f) * 2.2f;
        arc.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    // The wider, translucent blue stroke under the narrower pale one forms a glow around the arc.
    stroke_polyline(c, arc, th + 2, solid(hex(0x2a6aff, 0.8f * life)), Paint::Add);
    stroke_polyline(c, arc, th, solid(hex(0xbff0ff, life)), Paint::Add);
    fill_ellipse(c, cx - rr * 0.6f, cy, R * 0.35f * life, R * 0.35f * life,
                 radial(cx - rr * 0.6f, cy, R * 0.35f, {{0, hex(0xffffff)}, {1, hex(0x3a7aff, 0)}}), Paint::Add);
    Rng r(seed);
    for (int i = 0; i < 10; ++i) {
        // Splinters start on the arc and fly outward as t grows, staying within the same angular
        // spread.
        float a = Tau * 0.5f + r.range(-1.2f, 1.2f), d = rr + R * 0.5f * t * r.range(0.5f, 1.0f);
        float s = std::max(0.5f, 1.4f * life);
        fill_ellipse(c, cx + std::cos(a) * d, cy + std::sin(a) * d, s, s, solid(hex(0xd0f4ff)), Paint::Add);
    }
    for (Rgba& p : c.px)
        p.a = p.a > 0.08f ? 1.0f : 0.0f;
    return c;
}

// Dust: soft puffs that rise and spread, drawn opaque (not added).
Canvas dust(int w, int h, float t, uint32_t seed)
{
    Canvas c(w, h);
    Rng r(seed);
    float life = 1.0f - t;
    for (int i = 0; i < 9; ++i) {
        float side = r.range(-1, 1);
        // Puffs spread sideways from the centre and rise from the bottom as t grows. All of them
        // start 3 pixels above the bottom edge.
        float x = w * 0.5f + side * w * 0.45f * (0.3f + t), y = h - 3 - r.range(0, h * 0.5f) * t;
        float rad = (3.0f + r.range(0, 4)) * (0.6f + t) * life + 0.5f;
        fill_ellipse(c, x, y, rad * 1.3f, rad, vgradient({{y - rad, hex(0xe8dcc4)}, {y + rad, hex(0x8a7a64)}}));
    }
    // Alpha is cut at 0.5 so the following outline has a hard edge to trace.
    for (Rgba& p : c.px)
        p.a = p.a >= 0.5f ? 1.0f : 0.0f;
    outline(c, hex(0x5a4a3a), 1);
    return c;
}

// action is the sprite group, frames is the frame count, size is the square canvas edge, and hot,
// mid and cool are the 0xRRGGBB colours of the burst.
struct SparkDef {
    int action, frames, size;
    float reach;
    int rays;
    uint32_t hot, mid, cool;
};

void add_sparks(const GenContext& g, std::vector<SpriteEntry>& spr)
{
    const SparkDef defs[] = {
        {0, 5, 32, 0.8f, 6, 0xfff6b0, 0xffa03a, 0xa03010},   // light
        {1, 7, 48, 0.9f, 8, 0xfff0a0, 0xff8a2a, 0xb02a10},   // medium
        {2, 9, 72, 1.0f, 11, 0xffffff, 0xff7a2a, 0xc01a3a},  // strong
        {3, 11, 96, 1.0f, 14, 0xffffff, 0xff5a8a, 0x6a2aff}, // super / finishing blow
    };
    for (const SparkDef& d : defs)
        for (int f = 0; f < d.frames; ++f) {
            // t runs from 0 on the first frame to 1 on the last, so frames must be at least 2. The
            // seed depends only on the action: light sparks get 3 and strong ones get 197.
            Canvas c = burst(d.size, f / float(d.frames - 1), d.rays, d.reach, hex(d.hot), hex(d.mid), hex(d.cool),
                             uint32_t(d.action * 97 + 3));
            // The axis is the canvas centre, so the burst is centred on the hit point.
            add_sprite(spr, d.action, f, d.size / 2, d.size / 2, c, 0.3f);
            if (d.action == 2 && f == 3)
                preview(g, "spark_strong", c);
        }
    // Group 40 is a smaller, weaker guard spark: 48 pixels, strength 0.7, six frames. Group 41 is
    // the full-size, full-strength one.
    for (int f = 0; f < 6; ++f)
        add_sprite(spr, 40, f, 24, 24, shield(48, f / 5.0f, 0.7f, 41), 0.3f);
    for (int f = 0; f < 8; ++f) {
        Canvas c = shield(64, f / 7.0f, 1.0f, 43);
        add_sprite(spr, 41, f, 32, 32, c, 0.3f);
        if (f == 2)
            preview(g, "guard_spark", c);
    }
    // Axis (24, 23) is the bottom centre of the 48x24 canvas, so the dust sits on the ground.
    // Group 61 is the half-size version.
    for (int f = 0; f < 7; ++f)
        add_sprite(spr, 60, f, 24, 23, dust(48, 24, f / 6.0f, 60));
    for (int f = 0; f < 5; ++f)
        add_sprite(spr, 61, f, 12, 11, dust(24, 12, f / 4.0f, 61));
}

// --- common sounds --------------------------------------------------------------------

Wave thump(float f0, float f1, float len, float decay)
{
    // The thump is a sine sweep from f0 to f1 with a fast attack and a decay set by decay.
    Wave w = tone(len, f0, f1, osc_sine, 1.0f);
    envelope(w, 0.001f, decay);
    return w;
}

Wave crack(float len, uint32_t seed, float bright, float decay)
{
    Wave w = noise(len, seed, 1.0f);
    // The noise is low-passed with a second parameter of one fifth of bright, which controls how
    // bright the crack sounds.
    lowpass(w, bright, bright * 0.2f);
    envelope(w, 0.0005f, decay);
    return w;
}

Wave hit(float weight, uint32_t seed)
{
    // Heavier hits: lower, longer body; a sharper, louder crack on top.
    Wave w = thump(160 - 70 * weight, 50 - 15 * weight, 0.12f + 0.25f * weight, 28 - 14 * weight);
    mix_into(w, crack(0.1f + 0.15f * weight, seed, 5000 + 3000 * weight, 40 - 20 * weight), 0.7f + 0.3f * weight);
    drive(w, 1.5f + 2.0f * weight);
    // Only the two heaviest hits, weights 0.8 and 1.0, get reverb.
    if (weight > 0.6f)
        reverb(w, 0.3f, 0.15f);
    normalise(w, 0.6f + 0.3f * weight);
    return w;
}

Wave block(float weight, uint32_t seed)
{
    // A damped metallic clang: inharmonic partials over a short noise click.
    Wave w = silence(0.0f);
    // The ratios are not whole numbers, which makes the clang metallic. Partial i has amplitude
    // 1/(i+1) and decay 14+8i, so the higher partials fade both quieter and sooner.
    const float partials[] = {1.0f, 2.76f, 5.4f, 8.93f};
    for (int i = 0; i < 4; ++i) {
        // Pitch slides down slightly over the note. At weight 0 the fundamental goes from 520 to
        // 500 Hz.
        Wave p = tone(0.3f + 0.2f * weight, (520 - 120 * weight) * partials[i], (500 - 120 * weight) * partials[i],
                      osc_sine, 1.0f / (i + 1));
        envelope(p, 0.0005f, 14 + i * 8);
        mix_into(w, p, 0.5f);
    }
    mix_into(w, crack(0.05f, seed, 8000, 70), 0.6f);
    mix_into(w, thump(120, 70, 0.15f, 30), 0.4f * weight);
    normalise(w, 0.7f);
    return w;
}

Wave swing(float weight, uint32_t seed)
{
    Wave w = noise(0.18f + 0.14f * weight, seed, 1.0f);
    // A band that sweeps up then down: air parted by a limb.
    Wave out = silence(float(w.size()) / SampleRate);
    size_t n = w.size();
    // The noise is filtered in 256-sample chunks so the band centre can move over time. At weight
    // 0 the centre runs from 900 Hz at the start to 2700 Hz at the midpoint and back.
    size_t chunk = 256;
    for (size_t at = 0; at < n; at += chunk) {
        Wave part(w.begin() + long(at), w.begin() + long(std::min(n, at + chunk)));
        float t = float(at) / float(n);
        bandpass(part, (900 - 300 * weight) + 1800 * std::sin(t * 3.14159f), 1.2f);
        for (size_t i = 0; i < part.size(); ++i)
            out[at + i] = part[i] * std::sin(3.14159f * float(at + i) / float(n));
    }
    normalise(out, 0.5f + 0.2f * weight);
    return out;
}

Wave landing(float weight, uint32_t seed)
{
    // The landing body always ends at 45 Hz. Heavier landings start lower, last longer and carry
    // more grit.
    Wave w = thump(110 - 40 * weight, 45, 0.15f + 0.2f * weight, 30 - 12 * weight);
    Wave grit = crack(0.12f + 0.2f * weight, seed, 1500, 25);
    mix_into(w, grit, 0.4f + 0.3f * weight);
    normalise(w, 0.5f + 0.35f * weight);
    return w;
}

}  // namespace

bool gen_fightfx(const GenContext& g)
{
    std::vector<SpriteEntry> spr;
    add_sparks(g, spr);
    return write_sprite_archive(g.game_dir + "/data/fightfx.sff", spr);
}

bool gen_common_sounds(const GenContext& g)
{
    std::vector<SoundEntry> snd;
    // Group 1 holds four hit weights, group 2 two blocks, group 3 three swings, group 4 landings
    // and group 5 the grab and footstep. Landing number 2 is the medium weight (0.6), listed after
    // the heavy one.
    snd.push_back({1, 0, hit(0.0f, 11)});
    snd.push_back({1, 1, hit(0.45f, 12)});
    snd.push_back({1, 2, hit(0.8f, 13)});
    snd.push_back({1, 3, hit(1.0f, 14)});
    snd.push_back({2, 0, block(0.2f, 21)});
    snd.push_back({2, 1, block(0.9f, 22)});
    snd.push_back({3, 0, swing(0.0f, 31)});
    snd.push_back({3, 1, swing(0.5f, 32)});
    snd.push_back({3, 2, swing(1.0f, 33)});
    snd.push_back({4, 0, landing(0.2f, 41)});
    snd.push_back({4, 1, landing(1.0f, 42)});
    snd.push_back({4, 2, landing(0.6f, 43)});
    // The grab sound is a mid-bright crack over a short, higher thump.
    Wave grab = crack(0.08f, 51, 3000, 50);
    mix_into(grab, thump(200, 120, 0.1f, 40), 0.6f);
    normalise(grab, 0.6f);
    snd.push_back({5, 0, grab});
    // The footstep is the lightest landing at a lower level.
    Wave step = landing(0.0f, 52);
    normalise(step, 0.3f);
    snd.push_back({5, 1, step});
    return write_sound_archive(g.game_dir + "/data/common.snd", snd);
}
