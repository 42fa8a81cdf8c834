// quantise.cpp: turns a float canvas into an 8-bit indexed image: a median-cut palette of the
// picture's own colours, ordered dithering so gradients do not band, index 0 for clear pixels.
#include "gen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Box {
    std::vector<uint32_t> colours;  // 0xRRGGBB, one per distinct 5-bit bin, weighted below
    uint64_t weight = 0;
};

// One cell of the 6-bits-per-channel histogram: how many opaque pixels fell in it and the sums of
// their 8-bit channels, so the cell's mean colour is each sum divided by count.
struct Bin {
    uint64_t count = 0;
    uint64_t r = 0, g = 0, b = 0;
};

// A 4x4 ordered-dither matrix holding each value 0 to 15 once; divided by 16 it gives a threshold
// in [0, 0.9375] that repeats every four pixels across and down.
constexpr float Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Rounds a unit-range channel to 0..255 and clamps it, so values such as 1.2 or -0.1 become 255
// and 0 instead of wrapping in the byte cast.
uint8_t to8(float v)
{
    return uint8_t(std::clamp(int(std::lround(v * 255.0f)), 0, 255));
}

}  // namespace

// Index 0 is reserved for clear pixels and set to magenta; the median-cut colours fill indices 1
// up to count-1, and the rest of the table is left at zero.
Palette256 build_palette(const std::vector<const Canvas*>& canvases)
{
    Palette256 out{};
    out.rgb[0] = 255;
    out.rgb[1] = 0;
    out.rgb[2] = 255;

    // Histogram on 6 bits per channel: fine enough for smooth skies, small enough to cut fast.
    std::vector<Bin> bins(1u << 18);
    for (const Canvas* canvas : canvases)
    for (const Rgba& p : canvas->px) {
        // Pixels with alpha below one half count as clear: they neither vote in the histogram nor
        // get a colour of their own.
        if (p.a < 0.5f)
            continue;
        uint8_t r = to8(p.r), g = to8(p.g), b = to8(p.b);
        // The top six bits of each channel form an 18-bit cell index; for example r=200, g=100,
        // b=8 gives (50<<12)|(25<<6)|2.
        Bin& bin = bins[(uint32_t(r >> 2) << 12) | (uint32_t(g >> 2) << 6) | uint32_t(b >> 2)];
        bin.count++;
        bin.r += r;
        bin.g += g;
        bin.b += b;
    }
    struct Entry {
        float r, g, b;
        uint64_t n;
    };
    std::vector<Entry> entries;
    // Each non-empty cell becomes one entry at its mean colour, weighted by its pixel count, so
    // the cut works on at most 262144 points however large the canvases are.
    for (const Bin& bin : bins)
        if (bin.count)
            entries.push_back({float(bin.r) / bin.count, float(bin.g) / bin.count, float(bin.b) / bin.count, bin.count});
    // With no opaque pixel at all, only the clear entry at index 0 is filled.
    if (entries.empty())
        return out;

    // Median cut: split the box with the largest weighted spread at its weighted median.
    struct Range {
        size_t begin, end;
    };
    // Boxes are half-open ranges into entries; sorting only reorders inside one range, so the
    // ranges stay disjoint and together always cover every entry.
    std::vector<Range> boxes{{0, entries.size()}};
    // Scores a box by its widest channel extent (green scaled by 1.2, blue by 0.9) times the
    // square root of its pixel count, and reports that channel in axis; a red extent of 100 over
    // 400 pixels scores 2000.
    auto spread = [&](const Range& r, int& axis) {
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        uint64_t n = 0;
        for (size_t i = r.begin; i < r.end; ++i) {
            const Entry& e = entries[i];
            float v[3] = {e.r, e.g * 1.2f, e.b * 0.9f};  // eyes resolve green best
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
            n += e.n;
        }
        axis = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[axis] - lo[axis])
                axis = k;
        return (hi[axis] - lo[axis]) * std::sqrt(float(n));
    };
    // Stops at 255 boxes so that, with index 0, all 256 slots are used; stops earlier when no box
    // has two entries or every spread is zero, since only a score above zero is picked.
    while (boxes.size() < 255) {
        int best = -1, best_axis = 0;
        float best_spread = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int axis;
            float s = spread(boxes[i], axis);
            if (s > best_spread) {
                best_spread = s;
                best = int(i);
                best_axis = axis;
            }
        }
        if (best < 0)
            break;
        Range r = boxes[size_t(best)];
        auto key = [best_axis](const Entry& e) { return best_axis == 0 ? e.r : best_axis == 1 ? e.g : e.b; };
        std::sort(entries.begin() + long(r.begin), entries.begin() + long(r.end),
                  [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
        uint64_t total = 0, acc = 0;
        for (size_t i = r.begin; i < r.end; ++i)
            total += entries[i].n;
        // The cut falls just after the running weight reaches half the box's total, but never
        // leaves either half empty; with weights 1, 1, 8 the loop ends without reaching half and
        // cut lands before the heavy entry, which ends up alone.
        size_t cut = r.begin + 1;
        for (size_t i = r.begin; i < r.end - 1; ++i) {
            acc += entries[i].n;
            cut = i + 1;
            if (acc * 2 >= total)
                break;
        }
        boxes[size_t(best)] = {r.begin, cut};
        boxes.push_back({cut, r.end});
    }
    std::vector<std::array<float, 3>> pal;
    // Each colour is the pixel-weighted mean of its box's entries; n is never zero, because every
    // box holds at least one entry and every entry has a count of at least one.
    for (const Range& r : boxes) {
        double sr = 0, sg = 0, sb = 0, n = 0;
        for (size_t i = r.begin; i < r.end; ++i) {
            sr += entries[i].r * entries[i].n;
            sg += entries[i].g * entries[i].n;
            sb += entries[i].b * entries[i].n;
            n += entries[i].n;
        }
        pal.push_back({float(sr / n), float(sg / n), float(sb / n)});
    }
    for (size_t i = 0; i < pal.size(); ++i)
        for (int k = 0; k < 3; ++k)
            out.rgb[3 * (i + 1) + k] = uint8_t(std::clamp(int(std::lround(pal[i][size_t(k)])), 0, 255));
    out.count = int(pal.size()) + 1;
    return out;
}

// Opaque pixels get the nearest palette colour after an ordered-dither offset; clear pixels keep
// index 0. All 768 palette bytes are copied into the image, including those past count.
IndexedImage map_to_palette(const Canvas& c, const Palette256& palette, float dither)
{
    IndexedImage img;
    img.w = c.w;
    img.h = c.h;
    img.pixels.assign(size_t(c.w) * size_t(c.h), 0);
    std::copy(palette.rgb, palette.rgb + 768, img.palette);
    std::vector<std::array<float, 3>> pal;
    // Only entries 1 to count-1 are candidates, so the nearest-colour search can never return the
    // clear index.
    for (int i = 1; i < palette.count; ++i)
        pal.push_back({float(palette.rgb[3 * i]), float(palette.rgb[3 * i + 1]), float(palette.rgb[3 * i + 2])});
    if (pal.empty())
        return img;

    // The dither amplitude follows the palette's typical step so flat areas stay flat.
    float step = 255.0f / std::cbrt(float(pal.size())) * 0.35f * dither;
    // For each 6-bit dithered cell, holds the chosen palette index, or -1 until that cell has been
    // searched, so the linear search runs at most once per cell.
    std::vector<int16_t> cache(1u << 18, -1);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Rgba& p = c.at(x, y);
            if (p.a < 0.5f)
                continue;
            // The offset runs from -0.47·step at threshold 0 to about +0.47·step at threshold 15,
            // nearly centred on zero so dithering does not shift brightness.
            float d = (Bayer4[y & 3][x & 3] / 16.0f - 0.47f) * step;
            int r = std::clamp(int(p.r * 255 + d), 0, 255), g = std::clamp(int(p.g * 255 + d), 0, 255),
                b = std::clamp(int(p.b * 255 + d), 0, 255);
            uint32_t key = (uint32_t(r >> 2) << 12) | (uint32_t(g >> 2) << 6) | uint32_t(b >> 2);
            if (cache[key] < 0) {
                float best = 1e30f;
                int bi = 0;
                // The search uses the cell's centre (low two bits replaced by 2), so the cached
                // answer does not depend on which colour in the cell filled it first.
                float cr = (r & ~3) + 2.0f, cg = (g & ~3) + 2.0f, cb = (b & ~3) + 2.0f;
                for (size_t i = 0; i < pal.size(); ++i) {
                    float dr = pal[i][0] - cr, dg = pal[i][1] - cg, db = pal[i][2] - cb;
                    float dist = 0.30f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
                    if (dist < best) {
                        best = dist;
                        bi = int(i);
                    }
                }
                // pal[i] is palette entry i+1, so the stored index is shifted by one.
                cache[key] = int16_t(bi + 1);
            }
            img.pixels[size_t(y) * size_t(c.w) + size_t(x)] = uint8_t(cache[key]);
        }
    return img;
}

// Builds a palette from this one canvas only, then maps the same canvas onto it.
IndexedImage quantise(const Canvas& c, float dither)
{
    return map_to_palette(c, build_palette({&c}), dither);
}
