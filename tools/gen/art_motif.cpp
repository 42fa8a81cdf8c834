// art_motif.cpp: the menu screens' art and sounds (title, character select, versus), written
// to data/system.sff and data/system.snd. Layout numbers match data/system.def.
#include "gen.h"

#include <cmath>

namespace {

// A ridge line across a tileable strip: the noise wraps at the strip's width.
float ridge(float x, float width, float scale, int seed)
{
    // Blends the noise at u with the noise one period back, weighted by 1 - u and u. At x = 0 and
    // at x = width both reduce to fbm(0), so the two ends of the strip meet.
    float u = x / width;
    float a = fbm(u * scale, 0.5f, seed, 5), b = fbm((u - 1.0f) * scale, 0.5f, seed, 5);
    return a * (1 - u) + b * u;
}

Canvas sky_dusk()
{
    // A 320 by 240 sky runs from night at the top to sunset glow at the bottom. The stars use
    // fixed seed 7, so every run draws the same sky.
    Canvas c(320, 240);
    fill_rect(c, 0, 0, 320, 240,
              vgradient({{0, hex(0x0b0a24)}, {70, hex(0x2a1550)}, {120, hex(0x74306e)}, {150, hex(0xd9625a)},
                         {175, hex(0xf7a35c)}, {240, hex(0xf9c978)}}));
    Rng r(7);
    for (int i = 0; i < 90; ++i) {
        float x = r.range(0, 320), y = r.range(0, 110);
        // Stars dim towards the horizon: full strength at y = 0 and about 15% at y = 110.
        float b = r.range(0.3f, 1.0f) * (1.0f - y / 130.0f);
        c.add(int(x), int(y), hex(0xfff4e0, b));
        // Only the brightest stars get a four-pixel cross at 40% of their brightness.
        if (b > 0.75f) {
            c.add(int(x) + 1, int(y), hex(0xfff4e0, b * 0.4f));
            c.add(int(x) - 1, int(y), hex(0xfff4e0, b * 0.4f));
            c.add(int(x), int(y) + 1, hex(0xfff4e0, b * 0.4f));
            c.add(int(x), int(y) - 1, hex(0xfff4e0, b * 0.4f));
        }
    }
    // The setting sun, cut by bands that grow towards the horizon.
    fill_ellipse(c, 160, 150, 70, 70, radial(160, 150, 70, {{0, hex(0xffd08a, 0.35f)}, {1, hex(0xff8a5a, 0.0f)}}),
                 Paint::Add);
    // The sun is painted on its own canvas so the bands can be cut out. The bands are painted
    // opaque black, and every pure-black pixel is then made transparent. They start at the sun's
    // centre, every 7 pixels, growing from 1 to 5 pixels thick.
    Canvas sun(320, 240);
    fill_ellipse(sun, 160, 150, 44, 44, vgradient({{106, hex(0xfff2a8)}, {150, hex(0xff9d5c)}, {194, hex(0xff5f6d)}}));
    for (int k = 0; k < 6; ++k) {
        float y = 150 + k * 7.0f, th = 1.0f + k * 0.8f;
        fill_rect(sun, 0, y, 320, y + th, solid(hex(0, 1)));
    }
    for (Rgba& p : sun.px)
        if (p.r == 0 && p.g == 0 && p.b == 0)
            p.a = 0;
    composite(c, sun, 0, 0);
    return c;
}

Canvas mountains(int w, int h, int seed, Rgba body_top, Rgba body_bottom, Rgba rim, float scale, float height)
{
    Canvas c(w, h);
    std::vector<Vec2> pts;
    for (int x = 0; x <= w; x += 2) {
        // The ridge is sampled every 2 pixels up to and including x = w, so the last point lands
        // on the right edge. Each sample is lifted by height times 0.35 plus 0.65 of the ridge
        // value.
        float y = h - height * (0.35f + 0.65f * ridge(float(x), float(w), scale, seed));
        pts.push_back({float(x), y});
    }
    // The fill polygon is closed through the two bottom corners; the rim stroke follows only the
    // ridge points.
    std::vector<Vec2> poly = pts;
    poly.push_back({float(w), float(h)});
    poly.push_back({0, float(h)});
    fill_polygon(c, poly, vgradient({{h - height, body_top}, {float(h), body_bottom}}));
    stroke_polyline(c, pts, 1.2f, solid(rim));
    return c;
}

Canvas cloud_strip(int w, int h, int seed, Rgba lit, Rgba shade)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = float(x) / w;
            // The same wrap-around blend as in ridge, applied along x, so the strip tiles
            // horizontally.
            float n = fbm(u * 6, y / 14.0f, seed, 5) * (1 - u) + fbm((u - 1) * 6, y / 14.0f, seed, 5) * u;
            // band is 1 at mid-height and falls to 0 at the top and bottom edges. Clouds therefore
            // thin out towards both edges.
            float band = 1.0f - std::fabs((y - h * 0.5f) / (h * 0.5f));
            // Only d > 0 is drawn, and alpha reaches 1 at d = 0.4. The colour moves towards lit
            // near the top.
            float d = n * band * 1.8f - 0.5f;
            if (d > 0) {
                Rgba col = mix(shade, lit, std::min(1.0f, (h - y) / float(h) + d));
                col.a = std::min(1.0f, d * 2.5f);
                c.at(x, y) = col;
            }
        }
    return c;
}

Canvas city_strip(int w, int h, int seed)
{
    Canvas c(w, h);
    Rng r{uint32_t(seed)};
    float x = 0;
    while (x < w) {
        // Buildings are laid left to right until x reaches w, and the last one is clipped to fit.
        // Windows and antennas draw from the same Rng, so changing any step shifts every later
        // building.
        float bw = r.range(14, 30), bh = r.range(18, h - 8);
        if (x + bw > w)
            bw = w - x;
        Rgba body = mix(hex(0x1a1030), hex(0x2b1940), r.unit());
        fill_rect(c, x, h - bh, x + bw, float(h), vgradient({{h - bh, body}, {float(h), hex(0x0c0818)}}));
        // A 1 pixel warm strip on each building's left edge acts as rim light.
        fill_rect(c, x, h - bh, x + 1, float(h), solid(hex(0xff9a6a, 0.5f)));
        for (float wy = h - bh + 4; wy < h - 4; wy += 5)
            for (float wx = x + 3; wx < x + bw - 3; wx += 4)
                if (r.unit() < 0.3f)
                    fill_rect(c, wx, wy, wx + 2, wy + 2, solid(mix(hex(0xffc46b), hex(0xff7a59), r.unit())));
        if (r.unit() < 0.3f)
            fill_rect(c, x + bw * 0.5f - 0.5f, h - bh - 8, x + bw * 0.5f + 0.5f, h - bh, solid(hex(0x2b1940)));
        x += bw + r.range(0, 4);
    }
    return c;
}

TextStyle logo_style()
{
    TextStyle st;
    st.scale = 8;
    st.fill = {{0, hex(0xfff6c8)}, {0.45f, hex(0xffc145)}, {0.55f, hex(0xff8a1f)}, {1, hex(0xc0361b)}};
    st.outline = hex(0x240a18);
    st.outline_width = 2;
    st.shadow = hex(0x000000, 0.7f);
    st.shadow_dx = 3;
    st.shadow_dy = 4;
    st.highlight = hex(0xffffff, 0.8f);
    st.slant = 0.12f;
    return st;
}

TextStyle small_caps(int scale, std::vector<Stop> fill)
{
    TextStyle st;
    st.scale = scale;
    st.fill = std::move(fill);
    st.outline = hex(0x0c0a18);
    st.highlight = hex(0xffffff, 0.4f);
    return st;
}

// A dark glass panel with a double rim and a jewel on its top edge.
Canvas panel(int w, int h, Rgba rim)
{
    // The canvas has 6 extra rows above the panel so the jewel can stick up past the top edge.
    // title_art sets the axis at (66, 6), the top centre of the panel.
    Canvas c(w, h + 6);
    float top = 6;
    fill_rect(c, 0, top, float(w), top + h, solid(hex(0x05040c)));
    fill_rect(c, 1, top + 1, w - 1.0f, top + h - 1, vgradient({{top, hex(0x342a62)}, {top + h, hex(0x100c22)}}));
    // Glass sheen across the upper third.
    fill_polygon(c, {{2, top + 2}, {w - 2.0f, top + 2}, {w - 2.0f, top + h * 0.22f}, {2, top + h * 0.34f}},
                 solid(hex(0xffffff, 0.06f)));
    fill_rect(c, 2, top + 2, w - 2.0f, top + 3, solid(mix(rim, hex(0xffffff), 0.4f)));
    fill_rect(c, 2, top + h - 3, w - 2.0f, top + h - 2, solid(scale_rgb(rim, 0.5f)));
    fill_rect(c, 2, top + 3, 3, top + h - 3, solid(scale_rgb(rim, 0.8f)));
    fill_rect(c, w - 3.0f, top + 3, w - 2.0f, top + h - 3, solid(scale_rgb(rim, 0.6f)));
    fill_rect(c, 5, top + 5, w - 5.0f, top + 6, solid(scale_rgb(rim, 0.35f)));
    fill_rect(c, 5, top + h - 6, w - 5.0f, top + h - 5, solid(scale_rgb(rim, 0.25f)));
    float cx = w * 0.5f;
    // A dark diamond under a smaller gradient diamond forms the jewel and its border.
    fill_polygon(c, {{cx, 0}, {cx + 7, top + 1}, {cx, top + 8}, {cx - 7, top + 1}}, solid(hex(0x05040c)));
    fill_polygon(c, {{cx, 1.5f}, {cx + 5, top + 1}, {cx, top + 6}, {cx - 5, top + 1}},
                 vgradient({{0, hex(0xfff0c0)}, {top + 6, rim}}));
    return c;
}

// Twinkles over the night part of the sky: each star brightens in its own frame of four.
Canvas twinkles(int frame)
{
    Canvas c(320, 110);
    Rng r(17);
    for (int i = 0; i < 24; ++i) {
        float x = r.range(4, 316), y = r.range(4, 90);
        // Each star's phase picks the one frame of four in which it is drawn.
        int phase = int(r.next() % 4);
        if (phase != frame)
            continue;
        float arm = r.range(2.5f, 4.5f);
        Rgba glow = hex(0xfff4e0, 0.9f);
        stroke_line(c, {x - arm, y}, {x + arm, y}, 1.0f, solid(glow), Paint::Add);
        stroke_line(c, {x, y - arm}, {x, y + arm}, 1.0f, solid(glow), Paint::Add);
        fill_ellipse(c, x, y, 1.2f, 1.2f, solid(hex(0xffffff)), Paint::Add);
    }
    // Alpha is made all or nothing at 0.15, so faint glow is dropped.
    for (Rgba& p : c.px)
        p.a = p.a > 0.15f ? 1.0f : 0.0f;
    return c;
}

void title_art(const GenContext& g, std::vector<SpriteEntry>& spr)
{
    Canvas sky = sky_dusk();
    // Group 0 holds the sky and the four twinkle frames (images 10 to 13). Groups 1 to 4 are the
    // mountains, clouds, city and ground.
    add_sprite(spr, 0, 0, 0, 0, sky);
    for (int f = 0; f < 4; ++f)
        add_sprite(spr, 0, 10 + f, 0, 0, twinkles(f));
    Canvas far = mountains(320, 80, 11, hex(0x3a2160), hex(0x57306e), hex(0xff9ab0, 0.6f), 4, 60);
    add_sprite(spr, 1, 0, 0, 0, far);
    Canvas clouds = cloud_strip(320, 50, 21, hex(0xffb49a), hex(0x6a3a7a));
    add_sprite(spr, 2, 0, 0, 0, clouds);
    Canvas city = city_strip(320, 64, 33);
    add_sprite(spr, 3, 0, 0, 0, city);
    Canvas ground(320, 34);
    fill_rect(ground, 0, 0, 320, 34, vgradient({{0, hex(0x1b0f2a)}, {34, hex(0x07050c)}}));
    fill_rect(ground, 0, 0, 320, 1, solid(hex(0xff8f6a, 0.7f)));
    for (int x = 0; x < 320; x += 3)
        fill_rect(ground, float(x), 1, x + 1.0f, 1 + 6 * hash01(x, 0, 5), solid(hex(0x2a1640)));
    add_sprite(spr, 4, 0, 0, 0, ground);

    Canvas logo = render_text("VOSTRI", logo_style());
    // The logo's axis is its top centre. The footer's axis is its right edge, so it lines up on
    // the right.
    add_sprite(spr, 5, 0, logo.w / 2, 0, logo);
    Canvas sub = render_text("ARENA OF ECHOES", small_caps(2, {{0, hex(0xffe6f0)}, {1, hex(0xff9ab8)}}));
    add_sprite(spr, 5, 1, sub.w / 2, 0, sub);
    Canvas menu_panel = panel(132, 90, hex(0xff9a6a));
    add_sprite(spr, 6, 0, 66, 6, menu_panel);
    Canvas foot = render_text("2026 VOSTRI PROJECT", small_caps(1, {{0, hex(0xb8a8d8)}, {1, hex(0x8878b0)}}));
    add_sprite(spr, 7, 0, foot.w, 0, foot);

    // The mock-up screenshot is built only when a preview folder is set. It stacks the layers at
    // the positions written here.
    if (!g.preview_dir.empty()) {
        Canvas shot = sky;
        composite(shot, clouds, 0, 84);
        composite(shot, far, 0, 112);
        composite(shot, city, 0, 150);
        composite(shot, ground, 0, 206);
        composite(shot, logo, 160 - logo.w / 2, 22);
        composite(shot, sub, 160 - sub.w / 2, 92);
        composite(shot, menu_panel, 160 - 66, 118);
        composite(shot, foot, 316 - foot.w, 228);
        preview(g, "title", shot);
    }
}

// Select screen: a deep violet backdrop with spotlights behind the two portrait frames.
Canvas select_backdrop()
{
    Canvas c(320, 240);
    fill_rect(c, 0, 0, 320, 240, vgradient({{0, hex(0x120c2c)}, {120, hex(0x1d1440)}, {240, hex(0x0a0818)}}));
    // Each stripe runs from x = i at the bottom to i + 240 at the top. Starting at -240 lets the
    // stripes cover the left corner.
    for (int i = -240; i < 320; i += 16)
        stroke_line(c, {float(i), 240}, {float(i + 240), 0}, 5, solid(hex(0x2a1d58, 0.35f)));
    fill_ellipse(c, 50, 110, 70, 90, radial(50, 110, 80, {{0, hex(0x3a6cff, 0.35f)}, {1, hex(0x3a6cff, 0)}}), Paint::Add);
    fill_ellipse(c, 270, 110, 70, 90, radial(270, 110, 80, {{0, hex(0xff4a5a, 0.35f)}, {1, hex(0xff4a5a, 0)}}),
                 Paint::Add);
    // Header band.
    fill_rect(c, 0, 8, 320, 34, vgradient({{8, hex(0x3b2a78)}, {34, hex(0x1a1238)}}));
    fill_rect(c, 0, 33, 320, 35, solid(hex(0xffb45a)));
    Canvas head = render_text("SELECT YOUR FIGHTER", small_caps(2, {{0, hex(0xffffff)}, {1, hex(0xffc879)}}));
    composite(c, head, 160 - head.w / 2, 12);
    // Portrait frames: big portraits are 80x100 and sit at (10, 50) and (230, 50).
    for (int side = 0; side < 2; ++side) {
        // Frames are 84 by 104 from (8, 48) and (228, 48), leaving a 2 pixel margin round each 80
        // by 100 portrait at (10, 50) and (230, 50).
        float x = side ? 228.0f : 8.0f;
        Rgba rim = side ? hex(0xff5a6a) : hex(0x5a9aff);
        fill_rect(c, x, 48, x + 84, 152, solid(hex(0x05040c)));
        fill_rect(c, x + 1, 49, x + 83, 151, vgradient({{49, scale_rgb(rim, 0.35f)}, {151, hex(0x0c0a1c)}}));
        fill_rect(c, x + 1, 49, x + 83, 50, solid(rim));
        fill_rect(c, x + 1, 150, x + 83, 151, solid(scale_rgb(rim, 0.6f)));
        // Name plate under the frame.
        fill_rect(c, x, 154, x + 84, 166, solid(hex(0x05040c)));
        fill_rect(c, x + 1, 155, x + 83, 165, hgradient({{x, scale_rgb(rim, 0.55f)}, {x + 84, hex(0x1a1238)}}));
        Canvas tag = render_text(side ? "2P" : "1P", small_caps(1, {{0, hex(0xffffff)}, {1, rim}}));
        // 1P is placed against its frame's right edge and 2P against its left, so both tags sit on
        // the side facing the centre.
        composite(c, tag, side ? int(x) + 2 : int(x) + 84 - tag.w - 2, 40);
    }
    // Stage plate at the bottom; the stage name is written in it by the screen.
    fill_rect(c, 80, 192, 240, 214, solid(hex(0x05040c)));
    fill_rect(c, 81, 193, 239, 213, vgradient({{193, hex(0x2c2454)}, {213, hex(0x120e26)}}));
    fill_rect(c, 81, 193, 239, 194, solid(hex(0xffb45a)));
    Canvas stage = render_text("STAGE", small_caps(1, {{0, hex(0xffe0a0)}, {1, hex(0xff9a4a)}}));
    composite(c, stage, 160 - stage.w / 2, 182);
    return c;
}

Canvas diagonal_pattern(int w, int h)
{
    // Added onto the backdrop: dim colours, so the moving stripes read as a soft sheen.
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The sine has a period of 32 along x + y, so the 64 by 64 tile repeats without a
            // seam. Squaring it narrows the stripes, and k below 0.08 is left transparent.
            float v = std::sin((x + y) * 6.2831853f / 32.0f) * 0.5f + 0.5f;
            float k = v * v;
            if (k > 0.08f)
                c.at(x, y) = {0.05f * k, 0.06f * k, 0.17f * k, 1.0f};
        }
    return c;
}

Canvas cell_box(int size)
{
    Canvas c(size, size);
    fill_rect(c, 0, 0, float(size), float(size), solid(hex(0x05040c)));
    fill_rect(c, 1, 1, size - 1.0f, size - 1.0f, vgradient({{1, hex(0x2e2760)}, {float(size), hex(0x110d24)}}));
    fill_rect(c, 1, 1, size - 1.0f, 2, solid(hex(0x5a4f9a)));
    // A faint emblem: a ring and a bar, the project's mark.
    fill_ring(c, size * 0.5f, size * 0.5f, size * 0.22f, size * 0.3f, solid(hex(0x3d3478)));
    fill_rect(c, size * 0.5f - 1, size * 0.25f, size * 0.5f + 1, size * 0.75f, solid(hex(0x3d3478)));
    return c;
}

Canvas cursor_box(int size, Rgba col, bool done, const char* tag)
{
    // The box is 4 pixels larger than the cell. select_art places it with axis (2, 2), giving a 2
    // pixel margin on every side. 8 extra rows below hold the label.
    int s = size + 4;
    Canvas c(s, s + 8);
    float t = 2.0f;
    if (done) {
        // A solid glowing frame: the choice is locked.
        Rgba frame = mix(col, hex(0xffffff), 0.35f);
        float b = 3.0f;
        fill_rect(c, 0, 0, float(s), b, solid(frame));
        fill_rect(c, 0, s - b, float(s), float(s), solid(frame));
        fill_rect(c, 0, b, b, s - b, solid(frame));
        fill_rect(c, s - b, b, float(s), s - b, solid(frame));
        fill_rect(c, b, b, s - b, b + 1, solid(hex(0xffffff)));
    } else {
        // Corner brackets, open in the middle so the portrait stays visible.
        float arm = s * 0.38f;
        // The corner lambda draws an L shape: arms 38% of the box and 2 pixels thick. min and max
        // keep each rectangle well formed when dx or dy is negative.
        auto corner = [&](float x, float y, float dx, float dy) {
            fill_rect(c, std::min(x, x + dx * arm), std::min(y, y + dy * t), std::max(x, x + dx * arm),
                      std::max(y, y + dy * t), solid(col));
            fill_rect(c, std::min(x, x + dx * t), std::min(y, y + dy * arm), std::max(x, x + dx * t),
                      std::max(y, y + dy * arm), solid(col));
        };
        corner(0, 0, 1, 1);
        corner(float(s), 0, -1, 1);
        corner(0, float(s), 1, -1);
        corner(float(s), float(s), -1, -1);
    }
    Canvas label = render_text(tag, small_caps(1, {{0, hex(0xffffff)}, {1, col}}));
    // A tag starting with '1' is placed on the left; any other tag is right-aligned. The label
    // starts one row above the box's bottom edge.
    composite(c, label, tag[0] == '1' ? 0 : s - label.w, s - 1);
    outline(c, hex(0x05040c), 1);
    return c;
}

void select_art(const GenContext& g, std::vector<SpriteEntry>& spr)
{
    Canvas bg = select_backdrop();
    add_sprite(spr, 20, 0, 0, 0, bg);
    Canvas pattern = diagonal_pattern(64, 64);
    add_sprite(spr, 20, 1, 0, 0, pattern);
    Canvas cell = cell_box(28);
    add_sprite(spr, 9, 0, 0, 0, cell);
    // Cursors: 32 wide around a 28 cell, axis so the box frames the cell.
    add_sprite(spr, 10, 0, 2, 2, cursor_box(28, hex(0x5ab0ff), false, "1P"));
    add_sprite(spr, 10, 1, 2, 2, cursor_box(28, hex(0x5ab0ff), true, "1P"));
    add_sprite(spr, 11, 0, 2, 2, cursor_box(28, hex(0xff5a6a), false, "2P"));
    add_sprite(spr, 11, 1, 2, 2, cursor_box(28, hex(0xff5a6a), true, "2P"));
    if (!g.preview_dir.empty()) {
        Canvas shot = bg;
        // The preview lays out a 4 by 2 grid on a 32 pixel pitch. Each cursor is placed 2 pixels
        // up and left of its cell, the same offset as its axis.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                composite(shot, cell, 98 + col * 32, 78 + row * 32);
        composite(shot, cursor_box(28, hex(0x5ab0ff), false, "1P"), 96, 76);
        composite(shot, cursor_box(28, hex(0xff5a6a), true, "2P"), 128, 76);
        preview(g, "select", shot);
    }
}

Canvas versus_backdrop()
{
    Canvas c(320, 240);
    fill_polygon(c, {{0, 0}, {190, 0}, {130, 240}, {0, 240}},
                 hgradient({{0, hex(0x0e2a6a)}, {190, hex(0x2a5ad8)}}));
    fill_polygon(c, {{190, 0}, {320, 0}, {320, 240}, {130, 240}},
                 hgradient({{130, hex(0xd83a3a)}, {320, hex(0x5a0e1a)}}));
    Rng r(41);
    for (int i = 0; i < 40; ++i) {
        float y = r.range(0, 240), len = r.range(30, 120), x = r.range(-40, 320);
        // 160 - (y - 120) * 0.25 is exactly the seam's x at height y (190 at the top, 130 at the
        // bottom). Each streak's midpoint therefore picks the colour of the half it lies in.
        bool left = x + len * 0.5f < 160 - (y - 120) * 0.25f;
        stroke_line(c, {x, y}, {x + len, y}, r.range(0.6f, 1.6f),
                    solid(left ? hex(0x8ab8ff, 0.25f) : hex(0xffb08a, 0.25f)), Paint::Add);
    }
    // The seam between the halves glows.
    stroke_line(c, {190, 0}, {130, 240}, 6, solid(hex(0xffffff, 0.25f)), Paint::Add);
    stroke_line(c, {190, 0}, {130, 240}, 2, solid(hex(0xffffff, 0.7f)), Paint::Add);
    // Top and bottom letterbox bands.
    fill_rect(c, 0, 0, 320, 18, solid(hex(0x05040c)));
    fill_rect(c, 0, 200, 320, 240, solid(hex(0x05040c)));
    fill_rect(c, 0, 18, 320, 19, solid(hex(0xffc46b)));
    fill_rect(c, 0, 199, 320, 200, solid(hex(0xffc46b)));
    return c;
}

Canvas speed_lines(int w, int h, int seed)
{
    Canvas c(w, h);
    Rng r{uint32_t(seed)};
    for (int i = 0; i < 26; ++i) {
        float y = r.range(0, float(h)), len = r.range(20, 90), x = r.range(0, float(w));
        // The copy at x - w brings the part that runs past the right edge back in at the left.
        for (int k = 0; k < 2; ++k)  // drawn twice so it wraps around the tile seam
            stroke_line(c, {x - k * w, y}, {x - k * w + len, y}, r.range(0.5f, 1.2f), solid(hex(0xffffff, 0.22f)),
                        Paint::Add);
    }
    return c;
}

Canvas vs_logo(float glow)
{
    TextStyle st;
    st.scale = 9;
    st.fill = {{0, hex(0xffffff)}, {0.5f, hex(0xffe07a)}, {1, hex(0xff7a1a)}};
    st.outline = hex(0x2a0808);
    st.outline_width = 2;
    st.shadow_dx = 4;
    st.shadow_dy = 4;
    st.highlight = hex(0xffffff, 0.9f);
    st.slant = 0.18f;
    Canvas text = render_text("VS", st);
    // The canvas is padded 12 pixels on each side for the glow. glow is the alpha at the glow's
    // centre.
    Canvas c(text.w + 24, text.h + 24);
    fill_ellipse(c, c.w * 0.5f, c.h * 0.5f, c.w * 0.5f, c.h * 0.45f,
                 radial(c.w * 0.5f, c.h * 0.5f, c.w * 0.5f, {{0, hex(0xffd27a, glow)}, {1, hex(0xff6a2a, 0)}}));
    composite(c, text, 12, 12);
    return c;
}

Canvas spark_ring(int size, int frame, Rgba col)
{
    Canvas c(size, size);
    // Seed 100 + frame makes each frame different but the same on every run. Each of the 9 bolts
    // runs in three jittered steps from 28 to 36% of the size out to 42 to 50%.
    Rng r(uint32_t(100 + frame));
    float cx = size * 0.5f, cy = size * 0.5f;
    for (int i = 0; i < 9; ++i) {
        float a = r.range(0, 6.2831853f), r0 = size * r.range(0.28f, 0.36f), r1 = size * r.range(0.42f, 0.5f);
        std::vector<Vec2> bolt{{cx + r0 * std::cos(a), cy + r0 * std::sin(a)}};
        for (int k = 1; k <= 3; ++k) {
            float rr = r0 + (r1 - r0) * k / 3.0f, aa = a + r.range(-0.15f, 0.15f);
            bolt.push_back({cx + rr * std::cos(aa), cy + rr * std::sin(aa)});
        }
        stroke_polyline(c, bolt, 1.4f, solid(col), Paint::Add);
    }
    return c;
}

void versus_art(const GenContext& g, std::vector<SpriteEntry>& spr)
{
    Canvas bg = versus_backdrop();
    add_sprite(spr, 30, 0, 0, 0, bg);
    Canvas lines = speed_lines(320, 180, 5);
    add_sprite(spr, 30, 1, 0, 0, lines);
    Canvas logo = vs_logo(0.5f);
    // The VS logo's axis is its centre, and the spark frames' axis is the centre (60, 60) of their
    // 120 pixel canvas.
    add_sprite(spr, 31, 0, logo.w / 2, logo.h / 2, logo);
    for (int f = 0; f < 4; ++f)
        add_sprite(spr, 32, f, 60, 60, spark_ring(120, f, hex(0xffe2a0, 0.8f)));
    Canvas banner = render_text("ROUND ONE", small_caps(1, {{0, hex(0xffffff)}, {1, hex(0xffc46b)}}));
    (void)banner;
    if (!g.preview_dir.empty()) {
        Canvas shot = bg;
        composite(shot, lines, 0, 20, 1, Paint::Add);
        composite(shot, spark_ring(120, 0, hex(0xffe2a0, 0.8f)), 100, 50, 1, Paint::Add);
        composite(shot, logo, 160 - logo.w / 2, 110 - logo.h / 2);
        preview(g, "versus", shot);
    }
}

// Menu sounds: short, bright, and distinct from the fight's thumps.
Wave blip(float f0, float f1, float len, float (*osc)(float), float decay)
{
    // A tone swept from f0 to f1 is low-passed, then shaped by an envelope with a 0.002 attack and
    // the given decay.
    Wave w = tone(len, f0, f1, osc, 0.5f);
    lowpass(w, 6000, 2500);
    envelope(w, 0.002f, decay);
    return w;
}

void motif_sounds(std::vector<SoundEntry>& snd)
{
    Wave move = blip(1200, 1500, 0.06f, osc_square, 60);
    mix_into(move, blip(2400, 3000, 0.04f, osc_sine, 80), 0.3f);
    Wave done = silence(0.0f);
    const float notes[] = {523.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 3; ++i)
        mix_into(done, blip(notes[i], notes[i] * 1.003f, 0.35f, osc_square, 9), 0.6f, i * 0.05f);
    reverb(done, 0.4f, 0.3f);
    Wave cancel = blip(700, 260, 0.16f, osc_square, 18);
    Wave tick = blip(1800, 1700, 0.035f, osc_triangle, 90);
    Wave chosen = silence(0.0f);
    const float chord[] = {392.0f, 587.33f, 783.99f, 1174.66f};
    for (int i = 0; i < 4; ++i)
        mix_into(chosen, blip(chord[i], chord[i], 0.6f, i % 2 ? osc_saw : osc_square, 6), 0.45f, i * 0.035f);
    Wave whoosh = noise(0.4f, 9, 0.8f);
    bandpass(whoosh, 1800, 0.8f);
    envelope(whoosh, 0.05f, 10);
    mix_into(chosen, whoosh, 0.4f);
    reverb(chosen, 0.6f, 0.35f);
    Wave stage_move = blip(900, 1100, 0.05f, osc_triangle, 70);
    Wave stage_done = silence(0.0f);
    mix_into(stage_done, blip(659.25f, 659.25f, 0.3f, osc_square, 10), 0.5f);
    mix_into(stage_done, blip(987.77f, 987.77f, 0.4f, osc_square, 8), 0.5f, 0.07f);
    reverb(stage_done, 0.5f, 0.3f);
    // Every wave is normalised to the same 0.7 peak after mixing, so the sounds have matching
    // loudness.
    for (Wave* w : {&move, &done, &cancel, &tick, &chosen, &stage_move, &stage_done})
        normalise(*w, 0.7f);
    snd.push_back({1, 0, move});
    snd.push_back({1, 1, done});
    snd.push_back({1, 2, cancel});
    snd.push_back({2, 0, tick});
    snd.push_back({2, 1, chosen});
    snd.push_back({2, 2, stage_move});
    snd.push_back({2, 3, stage_done});
    // The cancel wave is stored twice, as (1, 2) and (2, 4).
    snd.push_back({2, 4, cancel});
}

}  // namespace

bool gen_motif(const GenContext& g)
{
    // All three screens add to one sprite list, written as one archive. && skips the sound archive
    // if the sprite write fails.
    std::vector<SpriteEntry> spr;
    title_art(g, spr);
    select_art(g, spr);
    versus_art(g, spr);
    std::vector<SoundEntry> snd;
    motif_sounds(snd);
    return write_sprite_archive(g.game_dir + "/data/system.sff", spr) &&
           write_sound_archive(g.game_dir + "/data/system.snd", snd);
}
