// font.cpp: the project's display type: a 5x7 grid font, drawn big with a gradient fill,
// an outline, a drop shadow and a highlight, for logos, headings and announcements.
#include "gen.h"

#include <algorithm>
#include <cmath>

namespace {

// Seven rows of five cells, '#' for ink.
struct Glyph {
    char c;
    const char* rows[7];
};

// '#' is ink. Shapes are squared off and heavy so they read when scaled two to six times.
constexpr Glyph Glyphs[] = {
    {'A', {".###.", "##.##", "##.##", "#####", "##.##", "##.##", "##.##"}},
    {'B', {"####.", "##.##", "##.##", "####.", "##.##", "##.##", "####."}},
    {'C', {".###.", "##.##", "##...", "##...", "##...", "##.##", ".###."}},
    {'D', {"####.", "##.##", "##.##", "##.##", "##.##", "##.##", "####."}},
    {'E', {"#####", "##...", "##...", "####.", "##...", "##...", "#####"}},
    {'F', {"#####", "##...", "##...", "####.", "##...", "##...", "##..."}},
    {'G', {".###.", "##.##", "##...", "##.##", "##.##", "##.##", ".####"}},
    {'H', {"##.##", "##.##", "##.##", "#####", "##.##", "##.##", "##.##"}},
    {'I', {"####.", ".##..", ".##..", ".##..", ".##..", ".##..", "####."}},
    {'J', {"..###", "...##", "...##", "...##", "##.##", "##.##", ".###."}},
    {'K', {"##.##", "##.##", "####.", "###..", "####.", "##.##", "##.##"}},
    {'L', {"##...", "##...", "##...", "##...", "##...", "##...", "#####"}},
    {'M', {"#...#", "##.##", "#####", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"##..#", "###.#", "#####", "#.###", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."}},
    {'P', {"####.", "##.##", "##.##", "####.", "##...", "##...", "##..."}},
    {'Q', {".###.", "##.##", "##.##", "##.##", "##.##", "##.#.", ".##.#"}},
    {'R', {"####.", "##.##", "##.##", "####.", "####.", "##.##", "##.##"}},
    {'S', {".####", "##...", "##...", ".###.", "...##", "...##", "####."}},
    {'T', {"#####", ".##..", ".##..", ".##..", ".##..", ".##..", ".##.."}},
    {'U', {"##.##", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."}},
    {'V', {"##.##", "##.##", "##.##", "##.##", "##.##", ".###.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#####", "##.##", "#...#"}},
    {'X', {"##.##", "##.##", ".###.", "..#..", ".###.", "##.##", "##.##"}},
    {'Y', {"##.##", "##.##", "##.##", ".###.", ".##..", ".##..", ".##.."}},
    {'Z', {"#####", "...##", "..##.", ".##..", "##...", "##...", "#####"}},
    {'0', {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."}},
    {'1', {".##..", "###..", ".##..", ".##..", ".##..", ".##..", "####."}},
    {'2', {".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"}},
    {'3', {"####.", "...##", "...##", ".###.", "...##", "...##", "####."}},
    {'4', {"...##", "..###", ".#.##", "##.##", "#####", "...##", "...##"}},
    {'5', {"#####", "##...", "####.", "...##", "...##", "##.##", ".###."}},
    {'6', {".###.", "##...", "##...", "####.", "##.##", "##.##", ".###."}},
    {'7', {"#####", "...##", "..##.", ".##..", ".##..", ".##..", ".##.."}},
    {'8', {".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."}},
    {'9', {".###.", "##.##", "##.##", ".####", "...##", "...##", ".###."}},
    {'!', {"##...", "##...", "##...", "##...", "##...", ".....", "##..."}},
    {'?', {".###.", "##.##", "...##", "..##.", ".##..", ".....", ".##.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "##..."}},
    {',', {".....", ".....", ".....", ".....", ".....", "##...", ".#..."}},
    {':', {".....", "##...", "##...", ".....", "##...", "##...", "....."}},
    {'-', {".....", ".....", ".....", "####.", ".....", ".....", "....."}},
    {'\'', {"##...", "##...", ".#...", ".....", ".....", ".....", "....."}},
    {'&', {".##..", "#..#.", ".##..", ".##.#", "#..#.", "#..#.", ".##.#"}},
    {'/', {"....#", "...##", "..##.", ".##..", "##...", "#....", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

// Lower case maps to upper case; a character with no glyph gives nullptr and is skipped by both
// measuring and drawing.
const Glyph* find_glyph(char c)
{
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    for (const Glyph& g : Glyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

// Width in cells: narrow punctuation keeps only the columns it inks.
int glyph_cells(const Glyph& g)
{
    // Space has no ink, so it gets a fixed three cells.
    if (g.c == ' ')
        return 3;
    // The width is one past the rightmost inked column of any row: '!' inks columns 0 and 1 and is
    // two cells wide, 'A' is five.
    int last = 0;
    for (const char* row : g.rows)
        for (int x = 0; x < 5; ++x)
            if (row[x] == '#')
                last = std::max(last, x + 1);
    return last;
}

// Room on every side for the outline and the larger shadow offset, plus one pixel: outline 2 with
// shadow (3, -1) gives 6.
int margin(const TextStyle& st)
{
    return st.outline_width + std::max(std::abs(st.shadow_dx), std::abs(st.shadow_dy)) + 1;
}

}  // namespace

// Adds glyph widths with spacing after each, removes the last spacing, then scales and adds the
// slant's overhang; "HI" at scale 4, spacing 1, slant 0.25 gives (5 + 1 + 4) * 4 + ceil(7) = 47.
int text_width(const std::string& text, const TextStyle& st)
{
    int cells = 0;
    for (char ch : text)
        if (const Glyph* g = find_glyph(ch))
            cells += glyph_cells(*g) + st.spacing;
    if (cells > 0)
        cells -= st.spacing;
    return cells * st.scale + int(std::ceil(st.slant * 7 * st.scale));
}

// The height depends only on the scale, never on the text.
int text_height(const TextStyle& st)
{
    return 7 * st.scale;
}

Canvas render_text(const std::string& text, const TextStyle& st)
{
    int m = margin(st);
    int tw = text_width(text, st), th = text_height(st);
    // The margin is added on both sides of each axis.
    Canvas ink(tw + 2 * m, th + 2 * m);
    // Ink: each cell is a square block; the slant moves upper rows right.
    int cx = 0;
    for (char ch : text) {
        const Glyph* g = find_glyph(ch);
        if (!g)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (g->rows[row][col] != '#')
                    continue;
                // The top row shifts most, seven slant steps; the bottom edge of each cell is
                // pulled back one step, so rows join and the bottom row's base stays unshifted.
                float shift = st.slant * (7 - row) * st.scale;
                float x0 = m + (cx + col) * st.scale + shift, y0 = float(m + row * st.scale);
                auto fill = [&](float, float y) {
                    // The gradient runs from 0 at the top of the type to 1 at its bottom, whatever
                    // the row.
                    float t = (y - m) / float(th);
                    Rgba c = gradient_at(st.fill, t);
                    // A bright line along the top of each row of cells gives the type a bevel.
                    if (st.highlight.a > 0 && y - y0 < std::max(1.0f, st.scale * 0.25f) &&
                        (row == 0 || g->rows[row - 1][col] != '#'))
                        c = mix(c, st.highlight, st.highlight.a);
                    return c;
                };
                fill_polygon(ink, {{x0, y0}, {x0 + st.scale, y0}, {x0 + st.scale - st.slant * st.scale, y0 + st.scale},
                                   {x0 - st.slant * st.scale, y0 + st.scale}},
                             fill);
            }
        // The pen advances exactly as text_width counts, so the drawing fits the canvas.
        cx += glyph_cells(*g) + st.spacing;
    }
    // Hard edges: the type is drawn on masked sprites.
    for (Rgba& p : ink.px)
        p.a = p.a >= 0.5f ? 1.0f : 0.0f;
    // The outline is added after thresholding, around the hard-edged ink.
    outline(ink, st.outline, st.outline_width);
    Canvas out(ink.w, ink.h);
    if (st.shadow.a > 0) {
        // Every pixel of ink or outline stamps the shadow at its offset, and the ink is then
        // composited on top of it.
        for (int y = 0; y < ink.h; ++y)
            for (int x = 0; x < ink.w; ++x)
                if (ink.at(x, y).a > 0)
                    out.blend(x + st.shadow_dx, y + st.shadow_dy, st.shadow);
    }
    composite(out, ink, 0, 0);
    return out;
}
