// canvas.cpp: the generator's software rasteriser: anti-aliased polygons, ellipses, lines,
// gradients, outlines and deterministic noise on a float RGBA canvas.
#include "gen.h"

#include <algorithm>
#include <cmath>

// Unpacks a 0xRRGGBB value into channels in [0, 1], with alpha passed in separately; for example
// 0xff8000 gives r 1, g 128/255 ≈ 0.502 and b 0.
Rgba hex(uint32_t rgb, float a)
{
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Interpolates all four channels linearly: t = 0 returns x and t = 1 returns y. t is not clamped,
// so values outside [0, 1] extrapolate past either colour.
Rgba mix(Rgba x, Rgba y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Only the colour channels are multiplied and alpha is kept as it is; nothing is clamped, so k > 1
// can push channels above 1.
Rgba scale_rgb(Rgba c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Canvas::Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {}

// Composites c over the pixel with straight (not premultiplied) colour, with the shape's coverage
// scaling c's alpha first. For example, red at alpha 0.5 over opaque blue gives out_a = 0.5 + 1 ×
// 0.5 = 1, r = 0.5 and b = 0.5. Coordinates off the canvas and zero coverage leave the canvas
// untouched.
void Canvas::blend(int x, int y, Rgba c, float coverage)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0)
        return;
    Rgba& d = at(x, y);
    float out_a = a + d.a * (1 - a);
    if (out_a <= 0)
        return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out_a;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out_a;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out_a;
    d.a = out_a;
}

// Paints additive light: channels grow by c × a and are capped at 1, and the pixel's alpha is left
// unchanged. Because of the empty-pixel branch, light can only create coverage where nothing was
// painted before.
void Canvas::add(int x, int y, Rgba c, float coverage)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    Rgba& d = at(x, y);
    // This branch takes any pixel with alpha ≤ 0, even when a is 0, so such a pixel gets c's
    // colour with alpha a.
    if (d.a <= 0) {
        // Light on an empty pixel makes its own glow pixel.
        d = {c.r, c.g, c.b, a};
        return;
    }
    d.r = std::min(1.0f, d.r + c.r * a);
    d.g = std::min(1.0f, d.g + c.g * a);
    d.b = std::min(1.0f, d.b + c.b * a);
}

Shader solid(Rgba c)
{
    return [c](float, float) { return c; };
}

// Expects stops sorted by ascending `at`; the loop stops at the first stop at or beyond t. With
// stops at 0 (black) and 1 (white), t = 0.25 gives a grey of 0.25. Values before the first stop or
// after the last take that stop's colour, and an empty list gives a default Rgba.
Rgba gradient_at(const std::vector<Stop>& stops, float t)
{
    if (stops.empty())
        return {};
    if (t <= stops.front().at)
        return stops.front().c;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            float span = stops[i].at - stops[i - 1].at;
            // Two stops at the same position make span 0; the result then jumps straight to the
            // later stop's colour instead of dividing by zero.
            return mix(stops[i - 1].c, stops[i].c, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
        }
    return stops.back().c;
}

// The shader receives pixel-centre coordinates (y + 0.5 from fill_polygon), so these stop
// positions are canvas rows, not fractions of the shape.
Shader vgradient(std::vector<Stop> stops)
{
    return [stops](float, float y) { return gradient_at(stops, y); };
}

Shader hgradient(std::vector<Stop> stops)
{
    return [stops](float x, float) { return gradient_at(stops, x); };
}

// t is the distance from (cx, cy) in units of radius: with radius 10, a point 5 pixels away
// samples the stops at 0.5, and points beyond the circle take the last stop.
Shader radial(float cx, float cy, float radius, std::vector<Stop> stops)
{
    return [=](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
        return gradient_at(stops, d);
    };
}

namespace {

void paint(Canvas& c, int x, int y, Rgba col, float cov, Paint p)
{
    if (p == Paint::Add)
        c.add(x, y, col, cov);
    else
        c.blend(x, y, col, cov);
}

// Scanline coverage: each pixel row is sampled by `sub` horizontal lines; on each line the
// polygon's spans (even-odd) add their exact horizontal overlap to the row's coverage.
constexpr int Sub = 5;

}  // namespace

// The rectangle becomes a four-corner polygon, so fractional edges are partly covered: a left edge
// at x0 = 0.5 gives column 0 half coverage.
void fill_rect(Canvas& c, float x0, float y0, float x1, float y1, const Shader& s, Paint p)
{
    fill_polygon(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, s, p);
}

// Rasterises with even-odd filling over the rows of the bounding box clamped to the canvas. Each
// row is probed by five sample lines. On each line the edge crossings are sorted and paired into
// spans, and every span adds its overlap with each column, divided by five, to that column's
// coverage. A pixel covered on all five lines therefore reaches 1. The shader is then evaluated
// once per pixel at its centre, and the coverage is capped at 1.
void fill_polygon(Canvas& c, const std::vector<Vec2>& pts, const Shader& s, Paint p)
{
    if (pts.size() < 3)
        return;
    float miny = pts[0].y, maxy = pts[0].y;
    for (const Vec2& v : pts) {
        miny = std::min(miny, v.y);
        maxy = std::max(maxy, v.y);
    }
    int y_start = std::max(0, int(std::floor(miny)));
    int y_end = std::min(c.h - 1, int(std::ceil(maxy)));
    // One coverage buffer the width of the canvas serves every row and is zeroed at the start of
    // each row.
    std::vector<float> cov(size_t(c.w));
    std::vector<float> xs;
    for (int y = y_start; y <= y_end; ++y) {
        std::fill(cov.begin(), cov.end(), 0.0f);
        // These track the columns touched in this row so only they are painted; if no span lands,
        // minx = w stays above maxx = -1 and the paint loop does nothing.
        int minx = c.w, maxx = -1;
        for (int k = 0; k < Sub; ++k) {
            // For k = 0..4 this gives y + 0.1, 0.3, 0.5, 0.7, 0.9, all inside the row.
            float sy = y + (k + 0.5f) / Sub;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
                // The half-open test counts a vertex shared by two edges only once and never takes
                // a horizontal edge, so the division below never meets a.y == b.y.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                    xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            // Crossings are paired as (0,1), (2,3) and so on; an odd leftover crossing is ignored.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                float xa = std::max(0.0f, xs[i]), xb = std::min(float(c.w), xs[i + 1]);
                if (xb <= xa)
                    continue;
                // xb may equal w after clamping, so ib is held to the last column.
                int ia = int(xa), ib = std::min(c.w - 1, int(xb));
                minx = std::min(minx, ia);
                maxx = std::max(maxx, ib);
                for (int x = ia; x <= ib; ++x) {
                    // A span from 2.3 to 4.6 adds 0.7/5 to column 2, 1/5 to column 3 and 0.6/5 to
                    // column 4.
                    float l = std::max(xa, float(x)), r = std::min(xb, float(x + 1));
                    if (r > l)
                        cov[size_t(x)] += (r - l) / Sub;
                }
            }
        }
        // Coverage at or below 0.001 is skipped, so near-empty slivers cost no shader call.
        for (int x = minx; x <= maxx; ++x)
            if (cov[size_t(x)] > 0.001f)
                paint(c, x, y, s(x + 0.5f, y + 0.5f), std::min(1.0f, cov[size_t(x)]), p);
    }
}

void fill_ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Shader& s, Paint p)
{
    // The number of vertices grows with size: rx = ry = 10 gives 30, and tiny ellipses keep at
    // least 12.
    int n = std::max(12, int((rx + ry) * 1.5f));
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float t = 6.2831853f * i / n;
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    fill_polygon(c, pts, s, p);
}

void fill_ring(Canvas& c, float cx, float cy, float r_in, float r_out, const Shader& s, Paint p)
{
    // Outer circle then inner circle in reverse: even-odd leaves the band.
    int n = std::max(16, int(r_out * 3));
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        float t = 6.2831853f * i / n;
        pts.push_back({cx + r_out * std::cos(t), cy + r_out * std::sin(t)});
    }
    for (int i = n; i >= 0; --i) {
        float t = 6.2831853f * i / n;
        pts.push_back({cx + r_in * std::cos(t), cy + r_in * std::sin(t)});
    }
    fill_polygon(c, pts, s, p);
}

// Draws a rectangle whose sides sit half the width either side of a–b; the ends are square, with
// no caps past a and b. For a = (0,0), b = (10,0) and width 2, the normal comes out as (0, 1), so
// the band spans y = -1 to 1. Segments shorter than 1e-4 are skipped, which avoids dividing by a
// zero length.
void stroke_line(Canvas& c, Vec2 a, Vec2 b, float width, const Shader& s, Paint p)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-4f)
        return;
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    fill_polygon(c, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, s, p);
}

// Each segment is its own rectangle; at every interior joint a disc of the line's width fills the
// wedge between neighbours. Lines of width 1.5 or less get no disc.
void stroke_polyline(Canvas& c, const std::vector<Vec2>& pts, float width, const Shader& s, Paint p)
{
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        stroke_line(c, pts[i], pts[i + 1], width, s, p);
        if (i + 2 < pts.size() && width > 1.5f)
            fill_ellipse(c, pts[i + 1].x, pts[i + 1].y, width * 0.5f, width * 0.5f, s, p);
    }
}

// Each pass grows the outline by one pixel. The mask of pixels with alpha ≥ 0.5 is rebuilt before
// every pass, so pixels outlined in one pass count as solid in the next. Within a pass, newly
// painted pixels do not spread further, so width 2 gives exactly a two-pixel ring.
void outline(Canvas& c, Rgba colour, int width)
{
    for (int pass = 0; pass < width; ++pass) {
        std::vector<uint8_t> solid_mask(c.px.size());
        for (size_t i = 0; i < c.px.size(); ++i)
            solid_mask[i] = c.px[i].a >= 0.5f;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (solid_mask[size_t(y) * size_t(c.w) + size_t(x)])
                    continue;
                bool near = false;
                for (int k = 0; k < 4 && !near; ++k) {
                    // k = 0 looks right, 1 left, 2 down and 3 up: four neighbours, no diagonals.
                    int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                    near = nx >= 0 && ny >= 0 && nx < c.w && ny < c.h &&
                           solid_mask[size_t(ny) * size_t(c.w) + size_t(nx)];
                }
                if (near) {
                    // Under what is there: the outline never paints over the shape's own edge.
                    Rgba top = c.at(x, y);
                    c.at(x, y) = colour;
                    c.blend(x, y, top);
                }
            }
    }
}

// Draws src onto dst shifted by (dx, dy), using opacity as the coverage. Pixels with zero alpha
// are skipped, and pixels landing outside dst are dropped by blend's and add's bounds checks.
void composite(Canvas& dst, const Canvas& src, int dx, int dy, float opacity, Paint p)
{
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const Rgba& s = src.at(x, y);
            if (s.a > 0)
                paint(dst, x + dx, y + dy, s, opacity, p);
        }
}

// A horizontal flip: column x moves to w - 1 - x, and rows keep their place.
Canvas mirrored(const Canvas& c)
{
    Canvas m(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            m.at(c.w - 1 - x, y) = c.at(x, y);
    return m;
}

// Resamples bilinearly, mapping pixel centres to pixel centres; the output size is round(w·k) ×
// round(h·k), at least 1×1. With k = 2, output x = 0 gives sx = -0.25, so x0 = -1 and fx = 0.75,
// and both taps clamp to source column 0. Colour is averaged with alpha weights and then divided
// back by the summed alpha. Output pixels whose summed alpha is 1e-4 or less are not written.
Canvas scaled(const Canvas& c, float k)
{
    int w = std::max(1, int(std::lround(c.w * k))), h = std::max(1, int(std::lround(c.h * k)));
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx = (x + 0.5f) / k - 0.5f, sy = (y + 0.5f) / k - 0.5f;
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            float fx = sx - x0, fy = sy - y0;
            Rgba acc{};
            float wsum = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    int xx = std::clamp(x0 + i, 0, c.w - 1), yy = std::clamp(y0 + j, 0, c.h - 1);
                    float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                    const Rgba& s = c.at(xx, yy);
                    // Premultiplied so clear pixels do not darken the edges.
                    acc.r += s.r * s.a * wgt;
                    acc.g += s.g * s.a * wgt;
                    acc.b += s.b * s.a * wgt;
                    acc.a += s.a * wgt;
                    wsum += wgt;
                }
            if (acc.a > 1e-4f)
                out.at(x, y) = {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / wsum};
        }
    return out;
}

// Opaque pixels (alpha ≥ 0.5) whose top or left neighbour is clear or off the canvas are mixed
// toward white by `light`. Failing that, a clear bottom or right neighbour mixes them toward black
// by `dark`. The mixes keep each pixel's alpha, so the in-place scan sees the same clear/opaque
// map throughout.
void shade_edges(Canvas& c, float light, float dark)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Rgba& p = c.at(x, y);
            if (p.a < 0.5f)
                continue;
            auto clear = [&](int xx, int yy) {
                return xx < 0 || yy < 0 || xx >= c.w || yy >= c.h || c.at(xx, yy).a < 0.5f;
            };
            if (clear(x, y - 1) || clear(x - 1, y))
                p = mix(p, hex(0xffffff, p.a), light);
            else if (clear(x, y + 1) || clear(x + 1, y))
                p = mix(p, hex(0x000000, p.a), dark);
        }
}

// Mixes the three integers with wrapping unsigned arithmetic, so negative inputs are allowed and
// the same inputs always give the same value. The low 24 bits over 2^24 fall in [0, 1) and are
// exact in a float.
float hash01(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / float(0x1000000);
}

// Hashes the four lattice corners around (x, y) and interpolates them with smoothstep weights 3f²
// - 2f³, so the slope is zero at each lattice point. At integer coordinates the result equals that
// corner's hash.
float value_noise(float x, float y, int seed)
{
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash01(x0, y0, seed), b = hash01(x0 + 1, y0, seed);
    float c = hash01(x0, y0 + 1, seed), d = hash01(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Sums octaves whose amplitude halves and whose frequency grows by 2.03, so the octaves' lattices
// do not coincide. Each octave hashes with its own seed, seed + 31·i. Dividing by the summed
// amplitudes keeps the result in [0, 1): three octaves weigh 0.5, 0.25 and 0.125 over a norm of
// 0.875.
float fbm(float x, float y, int seed, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + i * 31);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A 32-bit xorshift step with shifts 13, 17 and 5; the state must start non-zero, because zero
// maps to zero forever.
uint32_t Rng::next()
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

float Rng::unit()
{
    // Keeps the top 24 bits, giving a float in [0, 1) with every step exactly representable.
    return (next() >> 8) / float(1u << 24);
}
