// art_stages.cpp: the two shipped stages' layers: Lantern Harbour at dusk and Cloud Temple in
// the morning, each with sky, distant, near and floor layers and animated elements, written
// to stages/harbour.sff and stages/temple.sff. Positions match the stages' .def files.
#include "gen.h"

#include <cmath>

namespace {

// Horizon shapes that wrap at the strip's width so tiled copies meet.
float wrap_fbm(float x, float w, float scale, float y, int seed)
{
    float u = x / w;
    // Blends noise sampled at u and at u - 1 with weights 1 - u and u, so both ends equal fbm(0,
    // y): at u = 0 the second term has weight 0, and at u = 1 the first has weight 0 and the
    // second samples (1 - 1) * scale = 0.
    return fbm(u * scale, y, seed, 5) * (1 - u) + fbm((u - 1) * scale, y, seed, 5) * u;
}

// Builds a horizon strip: the ridge line sits lo + (hi - lo) * noise pixels above the bottom edge.
// The polygon is closed through the two bottom corners and filled with the vertical gradient, then
// the ridge line alone is stroked in the rim colour.
Canvas ridge_strip(int w, int h, int seed, float scale, float lo, float hi, std::vector<Stop> body, Rgba rim)
{
    Canvas c(w, h);
    std::vector<Vec2> top;
    // Samples every 2 px up to and including w, so the last point lands on the right edge for even
    // widths and the wrapped noise meets the left edge.
    for (int x = 0; x <= w; x += 2)
        top.push_back({float(x), h - (lo + (hi - lo) * wrap_fbm(float(x), float(w), scale, 0.3f, seed))});
    std::vector<Vec2> poly = top;
    poly.push_back({float(w), float(h)});
    poly.push_back({0, float(h)});
    fill_polygon(c, poly, vgradient(body));
    stroke_polyline(c, top, 1.0f, solid(rim));
    return c;
}

// Planks (harbour) or flagstones (temple) in perspective: rows get taller towards the
// viewer and seams converge on the screen's centre.
Canvas floor_strip(int w, int h, bool stone, int seed)
{
    Canvas c(w, h);
    float cx = w * 0.5f;
    // Row boundaries grow geometrically. For h = 56 the boundaries are 0, 3, 7.05, 12.5, 19.9,
    // 29.9, 43.3, and the next value of 61.5 is clamped to 56, giving seven bands.
    std::vector<float> rows{0};
    float y = 0, step = 3;
    while (y < h) {
        y += step;
        step *= 1.35f;
        rows.push_back(std::min(float(h), y));
    }
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        float y0 = rows[r], y1 = rows[r + 1];
        // Depth runs from 0 at the far edge to 1 at the near edge and brightens the base colour
        // towards the viewer.
        float depth = (y0 + y1) * 0.5f / h;
        Rgba base = stone ? mix(hex(0x6a6e7a), hex(0xa8a496), depth) : mix(hex(0x3a2418), hex(0x8a5a36), depth);
        fill_rect(c, 0, y0, float(w), y1, solid(base));
        // Seams between boards or stones, offset every other row.
        float spacing = stone ? 46.0f : 30.0f;
        // The seams span -w to 2w because the top of each seam is pulled towards cx. At the top of
        // the strip the factor is 0.55, so the extra range keeps seams reaching both edges.
        for (float sx = -w; sx < 2 * w; sx += spacing) {
            // Odd rows shift by half a spacing to stagger the joints.
            float off = (r % 2) * spacing * 0.5f;
            float xt = cx + (sx + off - cx) * (0.55f + 0.45f * y0 / h);
            float xb = cx + (sx + off - cx) * (0.55f + 0.45f * y1 / h);
            // Stone draws seams on every row. Planks draw them only on every third row, so boards
            // look longer.
            if (stone || r % 3 == 0)
                stroke_line(c, {xt, y0}, {xb, y1}, 1.0f, solid(scale_rgb(base, 0.55f)));
        }
        // A 1 px darker line marks the top of each row.
        fill_rect(c, 0, y0, float(w), y0 + 1, solid(scale_rgb(base, stone ? 0.6f : 0.5f)));
        // Grain or wear.
        for (int x = 0; x < w; ++x)
            for (int yy = int(y0) + 1; yy < int(y1); ++yy) {
                // Wood noise is stretched 20:1 along x to read as grain. Stone noise is isotropic
                // for a mottled wear pattern.
                float n = fbm(x / (stone ? 9.0f : 40.0f), yy / (stone ? 9.0f : 2.0f), seed, 3);
                c.at(x, yy) = mix(c.at(x, yy), scale_rgb(base, 0.7f + 0.6f * n), 0.5f);
            }
    }
    // The edge nearest the back catches the light.
    fill_rect(c, 0, 0, float(w), 2, solid(stone ? hex(0xe8e0c8) : hex(0xffb47a)));
    return c;
}

// ---- Lantern Harbour ----------------------------------------------------------------

Canvas harbour_sky()
{
    // Stars are drawn only in the top 60 rows. The fixed seed makes every run produce the same
    // sky.
    Canvas c(320, 240);
    fill_rect(c, 0, 0, 320, 240,
              vgradient({{0, hex(0x1a1f4a)}, {60, hex(0x3d2f6e)}, {110, hex(0xb04e6a)}, {150, hex(0xff9a5a)},
                         {240, hex(0xffc878)}}));
    // The soft glow is added on top of the gradient, and the sun disc is then painted over it
    // opaquely.
    fill_ellipse(c, 230, 142, 60, 40, radial(230, 142, 60, {{0, hex(0xfff0b0, 0.8f)}, {1, hex(0xff8a4a, 0)}}),
                 Paint::Add);
    fill_ellipse(c, 230, 140, 16, 16, solid(hex(0xfff4d0)));
    Rng r(71);
    for (int i = 0; i < 40; ++i)
        c.add(int(r.range(0, 320)), int(r.range(0, 60)), hex(0xffffff, r.range(0.2f, 0.7f)));
    return c;
}

Canvas harbour_clouds()
{
    Canvas c(320, 70);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Sampled with wrap_fbm at width 320, so the strip tiles horizontally.
            float n = wrap_fbm(float(x), 320, 5, y / 10.0f, 81);
            // Band is 1 at row 35 and falls to 0 at the top and bottom rows, which thins the
            // clouds towards both edges.
            float band = 1.0f - std::fabs(y - 35.0f) / 35.0f;
            float d = n * band * 1.7f - 0.6f;
            // Alpha is all or nothing. Pixels with d in (0, 0.06] get a colour but stay fully
            // transparent.
            if (d > 0)
                c.at(x, y) = {mix(hex(0x6a3a7a), hex(0xffa07a), 1.0f - y / 70.0f).r,
                              mix(hex(0x6a3a7a), hex(0xffa07a), 1.0f - y / 70.0f).g,
                              mix(hex(0x6a3a7a), hex(0xffa07a), 1.0f - y / 70.0f).b, d > 0.06f ? 1.0f : 0.0f};
        }
    return c;
}

Canvas headland()
{
    // The ridge noise shapes the rest of the coastline. The cape trapezoid painted next overrides
    // it under the lighthouse, so the lamp's height does not depend on the noise.
    Canvas c = ridge_strip(420, 70, 91, 3, 8, 44, {{20, hex(0x4a2e5a)}, {70, hex(0x2a1a3a)}}, hex(0xff9a8a, 0.7f));
    // Lighthouse on the right-hand cape.
    // The cape under it is fixed so the stage file can place the lamp's beam at (330, 12).
    float lx = 330, base = 40;
    fill_polygon(c, {{lx - 40, 70}, {lx - 9, base + 1}, {lx + 9, base + 1}, {lx + 40, 70}},
                 vgradient({{base, hex(0x4a2e5a)}, {70, hex(0x2a1a3a)}}));
    // The tower runs from y = 40 up to y = 14, and the lamp housing above it spans y 9 to 14.
    fill_polygon(c, {{lx - 4, base}, {lx + 4, base}, {lx + 2.5f, base - 26}, {lx - 2.5f, base - 26}},
                 hgradient({{lx - 4, hex(0xe8d8d0)}, {lx + 4, hex(0x8a6a7a)}}));
    // Three red bands at 8 px intervals: rows 34–37, 26–29 and 18–21.
    for (int k = 0; k < 3; ++k)
        fill_rect(c, lx - 4, base - 6 - k * 8.0f, lx + 4, base - 3 - k * 8.0f, solid(hex(0xb03a3a)));
    fill_rect(c, lx - 3, base - 31, lx + 3, base - 26, solid(hex(0x3a2a3a)));
    // A few distant town lights along the shore.
    Rng r(92);
    for (int i = 0; i < 30; ++i) {
        // Town lights fall between rows 58 and 66, near the strip's bottom edge.
        float x = r.range(10, 300), y = 66 - r.range(0, 8);
        c.blend(int(x), int(y), hex(0xffd08a));
    }
    return c;
}

Canvas lighthouse_beam(int frame)
{
    Canvas c(90, 30);
    // Frames 0 to 3 give angles of -0.525, -0.175, 0.175 and 0.525 rad, a sweep that is symmetric
    // about pointing right.
    float a = (frame - 1.5f) * 0.35f;
    float cx = 45, cy = 15;
    // Sin terms are squashed to 0.3 so the rotating beam reads as a flattened ellipse seen from
    // the side. The rear wedge, drawn next, uses the opposite direction at lower brightness.
    fill_polygon(c, {{cx, cy}, {cx + 44 * std::cos(a - 0.12f), cy + 44 * std::sin(a - 0.12f) * 0.3f},
                     {cx + 44 * std::cos(a + 0.12f), cy + 44 * std::sin(a + 0.12f) * 0.3f}},
                 radial(cx, cy, 44, {{0, hex(0xfff4c0, 0.6f)}, {1, hex(0xffc070, 0.0f)}}), Paint::Add);
    fill_polygon(c, {{cx, cy}, {cx - 44 * std::cos(a - 0.12f), cy - 44 * std::sin(a - 0.12f) * 0.3f},
                     {cx - 44 * std::cos(a + 0.12f), cy - 44 * std::sin(a + 0.12f) * 0.3f}},
                 radial(cx, cy, 44, {{0, hex(0xfff4c0, 0.35f)}, {1, hex(0xffc070, 0.0f)}}), Paint::Add);
    fill_ellipse(c, cx, cy, 3, 3, solid(hex(0xffffff)), Paint::Add);
    // Alpha is reduced to on or off at 0.1 so the sprite has a hard mask.
    for (Rgba& p : c.px)
        p.a = p.a > 0.1f ? 1.0f : 0.0f;
    return c;
}

Canvas sea(int frame)
{
    Canvas c(160, 40);
    fill_rect(c, 0, 0, 160, 40, vgradient({{0, hex(0xe07a6a)}, {6, hex(0x8a4a7a)}, {40, hex(0x2a1e4a)}}));
    // Glints move along their rows from frame to frame; the strip tiles at 160.
    for (int y = 1; y < 40; y += 2) {
        float density = 1.0f - y / 44.0f;
        for (int x = 0; x < 160; ++x) {
            // The first sine has a 40 px period and the second a 160 px period, so every row
            // repeats at x = 160. Each frame shifts both phases by 4 px in opposite directions.
            float v = std::sin((x + frame * 4 + y * 13) * 6.2831853f / 40.0f) *
                      std::sin((x * 3 - frame * 4 + y * 7) * 6.2831853f / 160.0f);
            // The threshold rises with depth. At y = 1 it is about 0.558, and at y = 39 it is
            // about 0.86, where the blend weight is also only about 0.08. Lower rows therefore get
            // fewer and fainter glints.
            if (v > 0.55f + 0.35f * (1 - density))
                c.at(x, y) = mix(c.at(x, y), hex(0xffd0a0), 0.7f * density);
        }
    }
    return c;
}

Canvas harbour_near()
{
    Canvas c(640, 110);
    Rng r(101);
    // Moored boats with masts.
    for (int i = 0; i < 4; ++i) {
        // Four boats sit near x = 70, 220, 370 and 520, each jittered by up to 20 px from the
        // seeded Rng.
        float x = 70 + i * 150 + r.range(-20, 20), y = 96;
        fill_polygon(c, {{x - 34, y - 10}, {x + 34, y - 10}, {x + 26, y}, {x - 26, y}},
                     vgradient({{y - 10, hex(0x5a2e2a)}, {y, hex(0x2a1418)}}));
        fill_rect(c, x - 30, y - 11, x + 30, y - 9, solid(hex(0xd8965a)));
        fill_rect(c, x - 12, y - 20, x + 8, y - 10, solid(hex(0x4a2a30)));
        fill_rect(c, x - 9, y - 17, x - 4, y - 13, solid(hex(0xffc46a)));
        stroke_line(c, {x, y - 10}, {x, y - 80}, 1.6f, solid(hex(0x2a1820)));
        stroke_line(c, {x, y - 78}, {x + 30, y - 12}, 0.6f, solid(hex(0x3a2830)));
        stroke_line(c, {x, y - 78}, {x - 30, y - 12}, 0.6f, solid(hex(0x3a2830)));
    }
    // Pier posts along the near edge.
    for (int i = 0; i < 16; ++i) {
        float x = 10 + i * 40.0f;
        fill_rect(c, x, 70, x + 6, 110, hgradient({{x, hex(0x6a4030)}, {x + 6, hex(0x2a160e)}}));
        fill_rect(c, x - 1, 68, x + 7, 71, solid(hex(0x8a5a3a)));
    }
    // Rope between the posts, sagging.
    for (int i = 0; i < 15; ++i) {
        // Ropes start at post centre x + 3 and end at the next post. The sine sag dips 6 px at
        // mid-span.
        float x0 = 13 + i * 40.0f, x1 = x0 + 40;
        std::vector<Vec2> rope;
        for (int k = 0; k <= 8; ++k) {
            float t = k / 8.0f;
            rope.push_back({x0 + (x1 - x0) * t, 74 + 6 * std::sin(t * 3.14159f)});
        }
        stroke_polyline(c, rope, 1.0f, solid(hex(0x2a1a14)));
    }
    // Lantern poles (their glow is the animated element).
    for (float x : {120.0f, 320.0f, 520.0f}) {
        // The poles' crossbars at y 8 to 10 are where the lantern sprite hangs. Its axis (14, 0)
        // is its top centre.
        fill_rect(c, x - 1.5f, 8, x + 1.5f, 70, solid(hex(0x1a1018)));
        fill_rect(c, x - 6, 8, x + 6, 10, solid(hex(0x1a1018)));
    }
    return c;
}

Canvas lantern(int frame)
{
    Canvas c(28, 34);
    // Flick stays within 0.5 to 1.0.
    float flick = 0.75f + 0.25f * std::sin(frame * 2.1f);
    // The ellipse shrinks with flick while the gradient radius stays at 13. Smaller frames
    // therefore cut off the faint outer part of the glow instead of rescaling it.
    fill_ellipse(c, 14, 20, 13 * flick, 13 * flick,
                 radial(14, 20, 13, {{0, hex(0xffc870, 0.7f)}, {1, hex(0xff6a2a, 0)}}), Paint::Add);
    fill_rect(c, 10, 13, 18, 27, vgradient({{13, hex(0xffe8a0)}, {27, hex(0xff8a3a)}}));
    fill_rect(c, 9, 12, 19, 14, solid(hex(0x2a1418)));
    fill_rect(c, 9, 26, 19, 28, solid(hex(0x2a1418)));
    stroke_line(c, {14, 0}, {14, 12}, 1, solid(hex(0x2a1418)));
    for (Rgba& p : c.px)
        p.a = p.a > 0.12f ? 1.0f : 0.0f;
    return c;
}

// ---- Cloud Temple -------------------------------------------------------------------

Canvas temple_sky()
{
    Canvas c(320, 240);
    fill_rect(c, 0, 0, 320, 240,
              vgradient({{0, hex(0x3a8ad8)}, {90, hex(0x8ac4ec)}, {150, hex(0xf2e0c8)}, {240, hex(0xffd8a8)}}));
    fill_ellipse(c, 260, 40, 90, 90, radial(260, 40, 90, {{0, hex(0xfff8e0, 0.7f)}, {1, hex(0xffffff, 0)}}),
                 Paint::Add);
    fill_ellipse(c, 260, 40, 14, 14, solid(hex(0xfffcf0)));
    // Sun rays fanning down to the left.
    for (int i = 0; i < 7; ++i) {
        // Ray angles run from 2.1 to 3.06 rad. With y pointing down these aim left and downward,
        // and the 400 px length carries each ray past the canvas edge.
        float a = 2.1f + i * 0.16f;
        fill_polygon(c, {{260, 40}, {260 + 400 * std::cos(a - 0.03f), 40 + 400 * std::sin(a - 0.03f)},
                         {260 + 400 * std::cos(a + 0.03f), 40 + 400 * std::sin(a + 0.03f)}},
                     solid(hex(0xffffff, 0.035f)), Paint::Add);
    }
    return c;
}

Canvas mist(int w, int h, int seed)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float n = wrap_fbm(float(x), float(w), 4, y / 8.0f, seed);
            float band = 1.0f - std::fabs(y - h * 0.5f) / (h * 0.5f);
            // Pixels are written only when a exceeds 0.02, so any mist pixel has at least 0.12
            // alpha after the ×6 boost. The rest stay untouched.
            float a = (n * band * 1.5f - 0.35f) * 0.5f;
            if (a > 0.02f)
                c.at(x, y) = {0.55f, 0.55f, 0.6f, std::min(1.0f, a * 6)};
        }
    return c;
}

Canvas temple_cliffs()
{
    Canvas c = ridge_strip(440, 120, 131, 3, 20, 80, {{40, hex(0x9ab0bc)}, {120, hex(0x4a6474)}}, hex(0xf8f0d8, 0.8f));
    // Rock: vertical streaks and lit ledges; mist gathers at the foot of the cliffs.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Rgba& p = c.at(x, y);
            // Only the ridge body is textured. Transparent sky above the ridge is skipped.
            if (p.a < 0.5f)
                continue;
            float streak = fbm(x / 5.0f, y / 40.0f, 133, 4), ledge = fbm(x / 30.0f, y / 4.0f, 137, 3);
            p = scale_rgb(p, 0.78f + 0.35f * streak);
            if (ledge > 0.62f)
                p = mix(p, hex(0xe8e4d8), 0.35f);
            // Fog starts at row 80 and reaches a 0.7 blend at the bottom row of 120.
            float fog = std::max(0.0f, (y - 80.0f) / 40.0f);
            p = mix(p, hex(0xd8e4ec), fog * 0.7f);
            p.a = 1;
        }
    // A temple on the highest crag: stacked roofs with upturned eaves.
    float tx = 150, base = 120 - (20 + 60 * wrap_fbm(150, 440, 3, 0.3f, 131)) + 4;
    for (int k = 0; k < 4; ++k) {
        // Tiers narrow from half-width 26 to 11 and step up 11 px each.
        float w = 26 - k * 5.0f, y = base - k * 11.0f;
        fill_rect(c, tx - w * 0.6f, y - 7, tx + w * 0.6f, y, solid(hex(0xe8d8c0)));
        fill_rect(c, tx - w * 0.2f, y - 6, tx + w * 0.2f, y, solid(hex(0x8a3a2a)));
        fill_polygon(c, {{tx - w - 3, y - 6}, {tx - w, y - 9}, {tx + w, y - 9}, {tx + w + 3, y - 6}, {tx + w * 0.7f, y - 12},
                         {tx - w * 0.7f, y - 12}},
                     solid(hex(0x3a2a3a)));
    }
    // The finial starts at base - 44, just above the fourth tier's roof.
    stroke_line(c, {tx, base - 44}, {tx, base - 54}, 1, solid(hex(0x3a2a3a)));
    return c;
}

Canvas temple_near()
{
    Canvas c(640, 150);
    // Pines on both sides, stone pillars between.
    Rng r(141);
    // The lambda draws from the shared Rng, so the order of the pine calls decides each pine's
    // foliage jitter.
    auto pine = [&](float x, float y, float s) {
        stroke_line(c, {x, y}, {x + 2, y - 60 * s}, 4 * s, solid(hex(0x3a2a22)));
        for (int k = 0; k < 5; ++k) {
            float ly = y - 25 * s - k * 11 * s, lw = (28 - k * 4) * s;
            fill_ellipse(c, x + r.range(-4, 4) * s, ly, lw, 7 * s,
                         vgradient({{ly - 7 * s, hex(0x4a7a4a)}, {ly + 7 * s, hex(0x1a3a2a)}}));
        }
    };
    // Pines are anchored at the strip's bottom (y = 150), and s scales the 60 px trunk and the
    // foliage.
    pine(60, 150, 1.4f);
    pine(600, 150, 1.5f);
    pine(520, 150, 0.8f);
    for (float x : {200.0f, 440.0f}) {
        fill_rect(c, x - 7, 40, x + 7, 150, hgradient({{x - 7, hex(0xb8b0a0)}, {x + 7, hex(0x6a6458)}}));
        fill_rect(c, x - 10, 34, x + 10, 42, solid(hex(0x8a8274)));
        fill_rect(c, x - 10, 34, x + 10, 35, solid(hex(0xe8e0d0)));
        fill_rect(c, x - 12, 28, x + 12, 34, solid(hex(0x5a3a2a)));
    }
    return c;
}

Canvas banner(int frame)
{
    Canvas c(24, 60);
    std::vector<Vec2> left, right;
    for (int k = 0; k <= 12; ++k) {
        float t = k / 12.0f;
        // Sway grows with t, so the top edge stays pinned at the rod while the bottom swings by up
        // to 3 px.
        float sway = std::sin(t * 3.5f - frame * 0.8f) * 3.0f * t;
        left.push_back({4 + sway, 2 + t * 54});
        // The last right-hand point is raised 6 px, which cuts the banner's bottom edge on a
        // slant.
        right.push_back({20 + sway, 2 + t * 54 - (k == 12 ? 6 : 0)});
    }
    // Left edge top to bottom, then right edge bottom to top, forms one closed outline.
    std::vector<Vec2> poly = left;
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        poly.push_back(*it);
    fill_polygon(c, poly, vgradient({{0, hex(0xd83a3a)}, {60, hex(0x8a1a2a)}}));
    fill_rect(c, 2, 0, 22, 3, solid(hex(0x3a2a22)));
    TextStyle st;
    st.scale = 1;
    st.fill = {{0, hex(0xffd86a)}, {1, hex(0xffd86a)}};
    st.outline_width = 0;
    st.shadow = hex(0, 0);
    st.shadow_dx = st.shadow_dy = 0;
    Canvas mark = render_text("V", st);
    // The mark moves with a sine of the same frame rate as the cloth, at a fixed phase, so it
    // rides the wave.
    composite(c, mark, 9 + int(std::sin(0.9f - frame * 0.8f) * 1.5f), 20);
    for (Rgba& p : c.px)
        p.a = p.a >= 0.5f ? 1.0f : 0.0f;
    return c;
}

Canvas petals(int frame, int frames)
{
    Canvas c(320, 200);
    // Reseeded on each call, so every frame draws the same 26 petals with the same start, speed
    // and phase. Only t differs between frames.
    Rng r(151);
    for (int i = 0; i < 26; ++i) {
        float x0 = r.range(0, 320), y0 = r.range(0, 200), sp = r.range(0.6f, 1.2f), ph = r.range(0, 6.28f);
        // Each petal falls through the whole strip once per loop, so the loop is seamless.
        float t = float(frame) / frames;
        // Over one loop y advances exactly 200, the strip height, so frame `frames` lands on frame
        // 0's row. The sine terms use whole cycles (2 and 3) for the same reason.
        float y = std::fmod(y0 + t * 200.0f, 200.0f);
        float x = std::fmod(x0 + 320.0f - t * 40.0f * sp + 6 * std::sin(ph + t * 6.28f * 2), 320.0f);
        float tilt = std::sin(ph + t * 6.28f * 3);
        fill_ellipse(c, x, y, 1.8f, 1.0f + 0.6f * std::fabs(tilt), solid(mix(hex(0xffc8d8), hex(0xff8aa8), 0.5f + 0.5f * tilt)));
    }
    for (Rgba& p : c.px)
        p.a = p.a >= 0.5f ? 1.0f : 0.0f;
    return c;
}

}  // namespace

bool gen_stage_harbour(const GenContext& g)
{
    std::vector<SpriteEntry> spr;
    Canvas sky = harbour_sky();
    // The arguments after spr are the group, the image index and an x and y origin. Animated
    // frames below reuse their layer's group with indices 10 and up.
    add_sprite(spr, 0, 0, 0, 0, sky);
    Canvas clouds = harbour_clouds();
    add_sprite(spr, 1, 0, 0, 0, clouds);
    Canvas land = headland();
    add_sprite(spr, 2, 0, 210, 0, land);
    for (int f = 0; f < 4; ++f)
        add_sprite(spr, 2, 10 + f, 45, 15, lighthouse_beam(f));
    for (int f = 0; f < 4; ++f)
        add_sprite(spr, 3, f, 0, 0, sea(f));
    Canvas near = harbour_near();
    add_sprite(spr, 4, 0, 320, 0, near);
    for (int f = 0; f < 4; ++f)
        add_sprite(spr, 4, 10 + f, 14, 0, lantern(f));
    Canvas floor = floor_strip(720, 56, false, 161);
    add_sprite(spr, 5, 0, 360, 0, floor);
    // Builds a 320×240 preview only when a preview directory is set. Each layer's x origin is
    // subtracted from 160 to centre it on screen.
    if (!g.preview_dir.empty()) {
        Canvas shot = sky;
        composite(shot, clouds, 0, 20);
        composite(shot, land, 160 - 210, 84);
        // The horizontal offset puts the beam sprite's centre (45) on the lighthouse at x = 330
        // within the headland.
        composite(shot, lighthouse_beam(1), 160 - 210 + 330 - 45, 84 + 70 - 54 - 15, 1, Paint::Add);
        // Two copies of the 160 px sea fill the 320 px preview width.
        for (int x = 0; x < 320; x += 160)
            composite(shot, sea(0), x, 150);
        composite(shot, near, 160 - 320, 84);
        // The offset puts lantern frame 0 under the middle pole at near-strip x = 320.
        composite(shot, lantern(0), 160 - 320 + 320 - 14, 92);
        composite(shot, floor, 160 - 360, 184);
        preview(g, "harbour", shot);
    }
    // The preview does not affect the result. Success is decided solely by writing the archive.
    return write_sprite_archive(g.game_dir + "/stages/harbour.sff", spr);
}

bool gen_stage_temple(const GenContext& g)
{
    std::vector<SpriteEntry> spr;
    Canvas sky = temple_sky();
    add_sprite(spr, 0, 0, 0, 0, sky);
    // The far ridge is built inline with its own seed and tints, unlike the headland, which has
    // its own function.
    Canvas far = ridge_strip(320, 90, 121, 4, 20, 70, {{20, hex(0x8aaed0)}, {90, hex(0x6a8ab0)}}, hex(0xffffff, 0.8f));
    add_sprite(spr, 1, 0, 0, 0, far);
    Canvas fog = mist(320, 40, 125);
    add_sprite(spr, 1, 1, 0, 0, fog);
    Canvas cliffs = temple_cliffs();
    add_sprite(spr, 2, 0, 220, 0, cliffs);
    Canvas near = temple_near();
    add_sprite(spr, 3, 0, 320, 0, near);
    for (int f = 0; f < 6; ++f)
        add_sprite(spr, 3, 10 + f, 12, 0, banner(f));
    Canvas floor = floor_strip(720, 56, true, 171);
    add_sprite(spr, 4, 0, 360, 0, floor);
    for (int f = 0; f < 12; ++f)
        add_sprite(spr, 5, f, 0, 0, petals(f, 12));
    if (!g.preview_dir.empty()) {
        Canvas shot = sky;
        composite(shot, far, 0, 70);
        // Mist is added onto the sky rather than alpha-blended, so in the preview it brightens
        // what lies beneath it.
        composite(shot, fog, 0, 130, 1, Paint::Add);
        composite(shot, cliffs, 160 - 220, 68);
        composite(shot, near, 160 - 320, 40);
        // Banner frame 0 goes at near-strip x = 150, offset by its 12 px axis.
        composite(shot, banner(0), 160 - 320 + 150 - 12, 82);
        composite(shot, floor, 160 - 360, 184);
        composite(shot, petals(0, 12), 0, 20);
        preview(g, "temple", shot);
    }
    // The result is the archive write's success, the same as in the harbour stage.
    return write_sprite_archive(g.game_dir + "/stages/temple.sff", spr);
}
