// gen.h: the content generator's drawing, palette, type, sound and output pieces.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- canvas.cpp: a float RGBA canvas with anti-aliased shapes, composed like paint layers.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
Rgba hex(uint32_t rgb, float a = 1.0f);
Rgba mix(Rgba x, Rgba y, float t);
Rgba scale_rgb(Rgba c, float k);  // brightness, alpha kept

struct Vec2 {
    float x = 0, y = 0;
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    Canvas() = default;
    Canvas(int width, int height);
    Rgba& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    // Source-over with the colour's alpha times `coverage`.
    void blend(int x, int y, Rgba c, float coverage = 1.0f);
    void add(int x, int y, Rgba c, float coverage = 1.0f);  // light: colour × alpha added
};

// A shader gives the colour of a shape at a canvas point.
using Shader = std::function<Rgba(float x, float y)>;
Shader solid(Rgba c);
// Colour stops along y (or x): positions in canvas units, sorted.
struct Stop {
    float at;
    Rgba c;
};
Shader vgradient(std::vector<Stop> stops);
Shader hgradient(std::vector<Stop> stops);
Shader radial(float cx, float cy, float radius, std::vector<Stop> stops);
Rgba gradient_at(const std::vector<Stop>& stops, float t);

enum class Paint { Over, Add };
void fill_rect(Canvas& c, float x0, float y0, float x1, float y1, const Shader& s, Paint p = Paint::Over);
void fill_polygon(Canvas& c, const std::vector<Vec2>& pts, const Shader& s, Paint p = Paint::Over);
void fill_ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Shader& s, Paint p = Paint::Over);
void stroke_line(Canvas& c, Vec2 a, Vec2 b, float width, const Shader& s, Paint p = Paint::Over);
void stroke_polyline(Canvas& c, const std::vector<Vec2>& pts, float width, const Shader& s, Paint p = Paint::Over);
// A ring (annulus) between two radii.
void fill_ring(Canvas& c, float cx, float cy, float r_in, float r_out, const Shader& s, Paint p = Paint::Over);

// Pixels that are clear but touch an opaque one (alpha >= 0.5) get `colour`, `width` times.
void outline(Canvas& c, Rgba colour, int width = 1);
// Paints `src` onto `dst` at (dx, dy), source-over (or added), times `opacity`.
void composite(Canvas& dst, const Canvas& src, int dx, int dy, float opacity = 1.0f, Paint p = Paint::Over);
// A copy of the canvas mirrored left to right.
Canvas mirrored(const Canvas& c);
// A copy scaled by `k` with bilinear sampling (used for zooming announcements).
Canvas scaled(const Canvas& c, float k);
// Darkens the canvas's opaque pixels towards the bottom-right: a simple shading pass.
void shade_edges(Canvas& c, float light, float dark);

// Deterministic value noise in [0, 1] and its fractal sum.
float hash01(int x, int y, int seed);
float value_noise(float x, float y, int seed);
float fbm(float x, float y, int seed, int octaves = 4);

// A deterministic random sequence for scattering stars, petals and sparks.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next();
    float unit();  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

// ---- font.cpp: the project's display type, a 5x7 grid font drawn large with shading.
struct TextStyle {
    int scale = 2;                // pixels per font cell
    std::vector<Stop> fill;       // vertical gradient over one line, positions 0..1
    Rgba outline = hex(0x101018);
    int outline_width = 1;
    Rgba shadow = hex(0x000000, 0.6f);
    int shadow_dx = 1, shadow_dy = 1;
    Rgba highlight = hex(0xffffff, 0.0f);  // top edge of each cell row; alpha 0: none
    int spacing = 1;                       // cells between glyphs
    float slant = 0.0f;                    // x shift per pixel row upward (italic look)
};
int text_width(const std::string& text, const TextStyle& st);
int text_height(const TextStyle& st);
// A canvas just large enough for the text, its outline and shadow.
Canvas render_text(const std::string& text, const TextStyle& st);

// ---- quantise.cpp: from a float canvas to an 8-bit image with its own palette.
struct IndexedImage {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;  // index 0 is transparent
    uint8_t palette[768] = {};    // entry 0 is the mask colour (255, 0, 255)
};
// Median-cut palette of at most 255 colours from the opaque pixels, ordered dithering of
// strength `dither` (0: none, 1: one palette step); alpha below 0.5 becomes index 0.
IndexedImage quantise(const Canvas& c, float dither = 0.6f);
// One palette for many images (a fighter's frames share the palette the engine recolours).
struct Palette256 {
    uint8_t rgb[768] = {};
    int count = 0;  // entries in use, entry 0 included
};
Palette256 build_palette(const std::vector<const Canvas*>& canvases);
IndexedImage map_to_palette(const Canvas& c, const Palette256& palette, float dither = 0.6f);

// ---- synth.cpp: sound synthesis into float samples at 22050 Hz, mono.
constexpr int SampleRate = 22050;
using Wave = std::vector<float>;
Wave silence(float seconds);
Wave tone(float seconds, float f0, float f1, float (*osc)(float phase), float amp = 1.0f);
float osc_sine(float phase);
float osc_square(float phase);
float osc_saw(float phase);
float osc_triangle(float phase);
Wave noise(float seconds, uint32_t seed, float amp = 1.0f);
void envelope(Wave& w, float attack, float decay_rate);  // linear attack, exponential decay
void fade_out(Wave& w, float seconds);
void lowpass(Wave& w, float cutoff_start, float cutoff_end);
void highpass(Wave& w, float cutoff);
void bandpass(Wave& w, float centre, float q);
void drive(Wave& w, float gain);  // soft clipping
void mix_into(Wave& dst, const Wave& src, float gain = 1.0f, float at_seconds = 0.0f);
void reverb(Wave& w, float room, float wet);
void normalise(Wave& w, float peak = 0.9f);
Wave resample(const Wave& w, float factor);  // factor > 1 lowers the pitch and lengthens
Wave read_wav_mono(const std::string& path);  // any 8/16-bit PCM WAV, resampled to 22050

// ---- output.cpp: files the engine reads.
struct SpriteEntry {
    int group = 0, number = 0;
    int axis_x = 0, axis_y = 0;
    IndexedImage image;
};
struct SoundEntry {
    int group = 0, number = 0;
    Wave wave;
};
bool write_sprite_archive(const std::string& path, const std::vector<SpriteEntry>& sprites);
bool write_sound_archive(const std::string& path, const std::vector<SoundEntry>& sounds);
bool write_png(const std::string& path, const IndexedImage& img);  // previews for authors
bool write_png_rgb(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);  // RGB rows

// Adds a quantised canvas to an archive list.
void add_sprite(std::vector<SpriteEntry>& list, int group, int number, int axis_x, int axis_y, const Canvas& c,
                float dither = 0.6f);

// ---- the content, one file each.
struct GenContext {
    std::string game_dir;    // the shipped folder: data/ and stages/ are written under it
    std::string voices_dir;  // raw announcer recordings made by regen.sh
    std::string preview_dir; // PNG previews, empty: none
};
bool gen_motif(const GenContext& g);
bool gen_fight_hud(const GenContext& g);
bool gen_fightfx(const GenContext& g);
bool gen_common_sounds(const GenContext& g);
bool gen_stage_harbour(const GenContext& g);
bool gen_stage_temple(const GenContext& g);
// The title, select, stage and victory music into sound/ (music.cpp).
bool gen_music(const GenContext& g);
void preview(const GenContext& g, const std::string& name, const Canvas& c);
// The Mannequin test fighter's sprites, actions, palettes and sound, into `dir`.
bool gen_test_fighter(const std::string& dir);
