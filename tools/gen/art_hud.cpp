// art_hud.cpp: the fight HUD's art (life and power bars, face frames, name tabs, win icons),
// the animated FIGHT and K.O. announcements, and the announcer's voice, written to
// data/fight.sff and data/fight.snd. Positions match data/fight.def.
#include "gen.h"

#include <cmath>
#include <cstdio>

namespace {

// Screen geometry of side 1; side 2 is its mirror image about x = 160.
constexpr int LifeLeft = 36, LifeRight = 146, LifeTop = 14, LifeBottom = 24;  // bar [left, right)
// The power bar spans from PowerLeft to LifeRight, so it ends under the life bar's inner end.
constexpr int PowerLeft = 66, PowerTop = 28, PowerBottom = 32;
constexpr int FrameLeft = 34;  // life frame canvas starts here, ends at the centre line
constexpr int PlateTop = 9, PlateBottom = 31;

const Rgba Metal0 = hex(0x15131f), Metal1 = hex(0x4a4666), Metal2 = hex(0x9b97c0);

// The box has a 1-pixel near-black border around a vertical metal gradient that runs light at the
// top to dark at the bottom.
void bevel_box(Canvas& c, float x0, float y0, float x1, float y1)
{
    fill_rect(c, x0, y0, x1, y1, solid(hex(0x06050a)));
    fill_rect(c, x0 + 1, y0 + 1, x1 - 1, y1 - 1, vgradient({{y0, Metal2}, {(y0 + y1) * 0.5f, Metal1}, {y1, Metal0}}));
}

Canvas life_frame()
{
    // Local x = screen x - FrameLeft; local y = screen y - PlateTop.
    Canvas c(160 - FrameLeft, PlateBottom - PlateTop);
    // The box extends 2 pixels beyond the life bar on every side. In local coordinates it spans x
    // 0 to 114 and y 3 to 17 of the 126x22 canvas.
    float bx0 = LifeLeft - FrameLeft - 2.0f, bx1 = LifeRight - FrameLeft + 2.0f;
    float by0 = LifeTop - PlateTop - 2.0f, by1 = LifeBottom - PlateTop + 2.0f;
    bevel_box(c, bx0, by0, bx1, by1);
    fill_rect(c, bx0 + 2, by0 + 2, bx1 - 2, by1 - 2, solid(hex(0x0a0812)));
    // Half of the timer plate: a tall bevelled shield that the other side completes.
    float px0 = LifeRight - FrameLeft - 1.0f, pw = float(c.w);
    fill_polygon(c, {{px0, 2}, {pw, 0}, {pw, float(c.h)}, {px0, c.h - 2.0f}}, solid(hex(0x06050a)));
    fill_polygon(c, {{px0 + 1, 3}, {pw, 1}, {pw, c.h - 1.0f}, {px0 + 1, c.h - 3.0f}},
                 vgradient({{0, hex(0xf2c46a)}, {c.h * 0.5f, hex(0xa5662a)}, {float(c.h), hex(0x4a2410)}}));
    fill_polygon(c, {{px0 + 3, 5}, {pw, 4}, {pw, c.h - 4.0f}, {px0 + 3, c.h - 5.0f}},
                 vgradient({{0, hex(0x221a2c)}, {float(c.h), hex(0x0a0812)}}));
    return c;
}

Canvas bar_fill(int w, int h, std::vector<Stop> stops, Rgba shine)
{
    Canvas c(w, h);
    fill_rect(c, 0, 0, float(w), float(h), vgradient(stops));
    fill_rect(c, 0, 1, float(w), 2, solid(shine));
    // Fine diagonal ticks give the bar texture without hiding its length.
    for (int x = -h; x < w; x += 6)
        stroke_line(c, {float(x), float(h)}, {float(x + h), 0}, 1.0f, solid(hex(0xffffff, 0.12f)));
    return c;
}

Canvas power_frame()
{
    // The frame is 83x8. It is 3 pixels wider than the 80-pixel power bar and 4 pixels taller than
    // its height of 4.
    Canvas c(LifeRight - PowerLeft + 3, PowerBottom - PowerTop + 4);
    bevel_box(c, 0, 0, float(c.w), float(c.h));
    // The dark well leaves a 2-pixel bevel on the left, top and bottom, and runs to the right
    // edge.
    fill_rect(c, 2, 2, c.w - 0.0f, c.h - 2.0f, solid(hex(0x0a0812)));
    return c;
}

Canvas face_frame()
{
    Canvas c(29, 29);
    bevel_box(c, 0, 0, 29, 29);
    fill_rect(c, 2, 2, 27, 27, vgradient({{2, hex(0x2c2454)}, {27, hex(0x0c0a18)}}));
    return c;
}

Canvas name_tab()
{
    Canvas c(84, 12);
    // The tab's right end is slanted: 84 pixels wide at the top, 76 at the bottom.
    fill_polygon(c, {{0, 0}, {84, 0}, {76, 12}, {0, 12}}, hgradient({{0, hex(0x2b2352, 0.95f)}, {84, hex(0x120e26, 0.9f)}}));
    // An orange underline runs along the bottom row from x 0 to 80.
    fill_rect(c, 0, 11, 80, 12, solid(hex(0xffb45a)));
    return c;
}

Canvas win_icon(const char* letter, Rgba col)
{
    Canvas c(9, 9);
    fill_ellipse(c, 4.5f, 4.5f, 4.4f, 4.4f, solid(hex(0x06050a)));
    fill_ellipse(c, 4.5f, 4.5f, 3.6f, 3.6f, vgradient({{1, mix(col, hex(0xffffff), 0.5f)}, {8, scale_rgb(col, 0.6f)}}));
    TextStyle st;
    st.scale = 1;
    st.fill = {{0, hex(0x1a1020)}, {1, hex(0x1a1020)}};
    st.outline_width = 0;
    st.shadow = hex(0, 0);
    st.shadow_dx = st.shadow_dy = 0;
    Canvas t = render_text(letter, st);
    // The letter is centred in the 9x9 icon and nudged one pixel right.
    composite(c, t, (9 - t.w) / 2 + 1, (9 - t.h) / 2);
    return c;
}

Canvas perfect_mark()
{
    Canvas c(9, 9);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices alternate between radius 4.4 and 1.8. They start straight up and step pi/5
        // each, forming a five-pointed star.
        float a = -1.5708f + i * 0.6283185f, r = i % 2 ? 1.8f : 4.4f;
        star.push_back({4.5f + r * std::cos(a), 4.5f + r * std::sin(a)});
    }
    fill_polygon(c, star, solid(hex(0xfff27a)));
    outline(c, hex(0x3a2000), 1);
    return c;
}

TextStyle announce_style()
{
    TextStyle st;
    st.scale = 5;
    st.fill = {{0, hex(0xffffff)}, {0.4f, hex(0xfff0a0)}, {0.6f, hex(0xffb13a)}, {1, hex(0xd8461e)}};
    st.outline = hex(0x1a0606);
    st.outline_width = 2;
    st.shadow = hex(0, 0.7f);
    st.shadow_dx = 3;
    st.shadow_dy = 3;
    st.highlight = hex(0xffffff, 0.9f);
    st.slant = 0.15f;
    return st;
}

// A bright band that sweeps across the word, added onto its opaque pixels.
Canvas with_shine(const Canvas& word, float centre)
{
    // Only pixels at least half opaque are brightened. The band runs along the line x + 0.6y =
    // centre and is 10 pixels wide on each side. A pixel 5 units from the centre line gets k = 0.5
    // and moves 42.5 percent of the way to white, keeping its own alpha.
    Canvas c = word;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Rgba& p = c.at(x, y);
            if (p.a < 0.5f)
                continue;
            float d = std::fabs((x + y * 0.6f) - centre);
            float k = std::max(0.0f, 1.0f - d / 10.0f);
            p = mix(p, hex(0xffffff, p.a), k * 0.85f);
        }
    return c;
}

// The FIGHT! and K.O. words: zooming in, a flash, then a shine that crosses them.
void announcement(std::vector<SpriteEntry>& spr, int group, const char* word, Rgba flash, bool shake,
                  const GenContext& g)
{
    // Each announcement gets 16 frames, numbered 0 to 15: six zoom steps, one flash, eight shine
    // passes and a final plain frame.
    Canvas base = render_text(word, announce_style());
    int n = 0;
    const float zoom[] = {2.2f, 1.8f, 1.45f, 1.2f, 1.05f, 0.97f};
    for (float z : zoom) {
        // Scaling blends the edges, so alpha is cut back to fully opaque or fully clear, matching
        // the unscaled frames.
        Canvas f = scaled(base, z);
        for (Rgba& p : f.px)
            p.a = p.a >= 0.5f ? 1.0f : 0.0f;
        add_sprite(spr, group, n++, f.w / 2, f.h / 2, f);
    }
    // Flash frame: the word turns to light for an instant.
    Canvas lit = base;
    for (Rgba& p : lit.px)
        if (p.a >= 0.5f)
            p = mix(p, flash, 0.75f);
    add_sprite(spr, group, n++, lit.w / 2, lit.h / 2, lit);
    for (int k = 0; k < 8; ++k) {
        // The shine centre moves from -20 to base.w + 20 in seven equal steps, so the band starts
        // and ends off the word.
        Canvas s = with_shine(base, -20.0f + k * (base.w + 40.0f) / 7.0f);
        // K.O. trembles from the impact: the axis moves, the drawing does not.
        int jx = shake && k < 4 ? (k % 2 ? 2 : -2) : 0, jy = shake && k < 4 ? (k % 2 ? -1 : 1) : 0;
        add_sprite(spr, group, n++, s.w / 2 + jx, s.h / 2 + jy, s);
    }
    add_sprite(spr, group, n++, base.w / 2, base.h / 2, base);
    if (group == 10)
        preview(g, "fight_word", base);
}

// The announcer: a recorded voice made deeper and larger than life, over a low hit.
Wave announcer(const GenContext& g, const char* name, bool impact)
{
    // An empty wave means the voice file could not be read. It is passed back empty so the caller
    // can stop.
    Wave v = read_wav_mono(g.voices_dir + "/" + name + ".wav");
    if (v.empty()) {
        std::fprintf(stderr, "gen: voice %s/%s.wav is missing (run tools/gen/regen.sh)\n", g.voices_dir.c_str(), name);
        return v;
    }
    v = resample(v, 1.12f);  // a little lower and slower
    highpass(v, 90);
    drive(v, 2.2f);
    normalise(v, 0.8f);
    // The output starts as 0.02 s of silence, and the voice is mixed in with a 0.02 argument.
    Wave out = silence(0.02f);
    mix_into(out, v, 1.0f, 0.02f);
    if (impact) {
        // The impact is a 0.7 s sine drop from 90 to 38 Hz plus a short low-passed noise crack,
        // both mixed under the voice before the shared reverb.
        Wave boom = tone(0.7f, 90, 38, osc_sine, 1.0f);
        envelope(boom, 0.003f, 5);
        Wave crack = noise(0.25f, 77, 1.0f);
        lowpass(crack, 3000, 400);
        envelope(crack, 0.001f, 18);
        mix_into(out, boom, 0.6f);
        mix_into(out, crack, 0.4f);
    }
    reverb(out, 0.5f, 0.3f);
    normalise(out, 0.9f);
    return out;
}

}  // namespace

bool gen_fight_hud(const GenContext& g)
{
    std::vector<SpriteEntry> spr;
    Canvas frame = life_frame();
    // The axis is the life bar's inner end at its top edge, local (112, 5). Placing it at screen
    // (146, 14) puts the canvas at (34, 9).
    int frame_ax = LifeRight - FrameLeft, frame_ay = LifeTop - PlateTop;
    add_sprite(spr, 1, 0, frame_ax, frame_ay, frame);
    // In the mirrored canvas the bar's inner end sits at local x 126 - 112 = 14, which equals (320
    // - 146) - 160.
    add_sprite(spr, 2, 0, (320 - LifeRight) - 160, frame_ay, mirrored(frame));
    int bw = LifeRight - LifeLeft, bh = LifeBottom - LifeTop;
    Canvas mid = bar_fill(bw, bh, {{0, hex(0x6a1020)}, {float(bh), hex(0x2a0610)}}, hex(0xa0303a));
    Canvas front = bar_fill(bw, bh, {{0, hex(0xfff39a)}, {bh * 0.45f, hex(0xffc23a)}, {float(bh), hex(0xd86a12)}},
                            hex(0xffffe0));
    // Side 1's bars are anchored at their right end, which is inner, next to the timer. Side 2's
    // mirrored bars are anchored at their left end, which is also inner.
    add_sprite(spr, 1, 2, bw, 0, mid);
    add_sprite(spr, 1, 3, bw, 0, front);
    add_sprite(spr, 2, 2, 0, 0, mirrored(mid));
    add_sprite(spr, 2, 3, 0, 0, mirrored(front));

    Canvas pframe = power_frame();
    // The power bar is 80x4. The frame's axis sits at its right edge, 2 pixels above the bar's
    // top.
    int pw = LifeRight - PowerLeft, ph = PowerBottom - PowerTop;
    add_sprite(spr, 3, 0, pframe.w, 2, pframe);
    add_sprite(spr, 4, 0, 0, 2, mirrored(pframe));
    Canvas pmid = bar_fill(pw, ph, {{0, hex(0x102040)}, {float(ph), hex(0x081020)}}, hex(0x203060));
    Canvas pfront = bar_fill(pw, ph, {{0, hex(0xb8f4ff)}, {float(ph), hex(0x2a7aff)}}, hex(0xffffff));
    add_sprite(spr, 3, 1, pw, 0, pmid);
    add_sprite(spr, 3, 2, pw, 0, pfront);
    add_sprite(spr, 4, 1, 0, 0, mirrored(pmid));
    add_sprite(spr, 4, 2, 0, 0, mirrored(pfront));

    add_sprite(spr, 5, 0, 0, 0, face_frame());
    Canvas tab = name_tab();
    add_sprite(spr, 6, 0, 4, 10, tab);
    add_sprite(spr, 6, 1, tab.w - 4, 10, mirrored(tab));

    // Group 7 holds eight lettered win icons, numbered 0 to 7, and the perfect-round star at
    // number 8.
    add_sprite(spr, 7, 0, 0, 0, win_icon("V", hex(0xffd04a)));
    add_sprite(spr, 7, 1, 0, 0, win_icon("S", hex(0x5ab0ff)));
    add_sprite(spr, 7, 2, 0, 0, win_icon("H", hex(0xc070ff)));
    add_sprite(spr, 7, 3, 0, 0, win_icon("T", hex(0x5aff8a)));
    add_sprite(spr, 7, 4, 0, 0, win_icon("C", hex(0xffffff)));
    add_sprite(spr, 7, 5, 0, 0, win_icon("T", hex(0xff9a4a)));
    add_sprite(spr, 7, 6, 0, 0, win_icon("X", hex(0x9a9a9a)));
    add_sprite(spr, 7, 7, 0, 0, win_icon("2", hex(0xff5a6a)));
    add_sprite(spr, 7, 8, 0, 0, perfect_mark());

    announcement(spr, 10, "FIGHT!", hex(0xffffff), false, g);
    announcement(spr, 11, "K.O.", hex(0xff3a2a), true, g);

    // The preview is a mock 320x60 screen strip that composites the HUD pieces at sample
    // positions, including partly filled bars. It is drawn only when a preview directory is set.
    if (!g.preview_dir.empty()) {
        Canvas shot(320, 60);
        fill_rect(shot, 0, 0, 320, 60, solid(hex(0x4a6a8a)));
        composite(shot, frame, FrameLeft, PlateTop);
        composite(shot, mirrored(frame), 160, PlateTop);
        composite(shot, mid, LifeLeft, LifeTop);
        composite(shot, front, LifeLeft + 30, LifeTop);
        composite(shot, mirrored(front), 174, LifeTop);
        composite(shot, pframe, PowerLeft - 3, PowerTop - 2);
        composite(shot, pfront, PowerLeft + 20, PowerTop);
        composite(shot, mirrored(pframe), 174, PowerTop - 2);
        composite(shot, face_frame(), 4, 9);
        composite(shot, face_frame(), 287, 9);
        composite(shot, tab, 32, 34);
        composite(shot, mirrored(tab), 204, 34);
        composite(shot, win_icon("V", hex(0xffd04a)), 36, 47);
        composite(shot, perfect_mark(), 36, 47);
        preview(g, "hud", shot);
    }

    // The sprite archive is written before the sounds are attempted. A missing voice fails the
    // call after fight.sff already exists.
    if (!write_sprite_archive(g.game_dir + "/data/fight.sff", spr))
        return false;
    if (g.voices_dir.empty()) {
        std::printf("gen: no --voices: data/fight.snd left as it is\n");
        return true;
    }
    std::vector<SoundEntry> snd;
    struct Line {
        int group, number;
        const char* voice;
        bool impact;
    };
    // Each entry gives a sound's group and number, its voice file name, and whether the low impact
    // is added under it.
    const Line lines[] = {{1, 1, "round1", false}, {1, 2, "round2", false}, {1, 3, "round3", false},
                          {2, 0, "fight", true},   {3, 0, "ko", true},      {3, 1, "doubleko", true},
                          {3, 2, "timeover", false}};
    for (const Line& l : lines) {
        Wave w = announcer(g, l.voice, l.impact);
        // One missing voice stops the whole list before anything is written, so fight.snd is never
        // left with only some of its sounds.
        if (w.empty())
            return false;
        snd.push_back({l.group, l.number, w});
    }
    return write_sound_archive(g.game_dir + "/data/fight.snd", snd);
}
