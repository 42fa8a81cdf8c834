// background.cpp: [BGDef]-family backgrounds: loading, linking, ticking and
// drawing their elements with parallax, tiling, windows and blending.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "stage/camera.h"
#include "stage/stage.h"

namespace {

// A header line picks its family. Element section lines are those whose first prefix_length
// characters match the header's, e.g. the 3 characters "[BG" of "[BGDef]".
struct BgFamily {
    const char* header;
    const char* element_prefix;
    int prefix_length;
};

constexpr BgFamily BgFamilies[] = {
    {"[BGDef]", "[BG", 3},
    {"[TitleBGDef]", "[TitleBG", 8},
    {"[SelectBGDef]", "[SelectBG", 9},
    {"[VersusBGDef]", "[VersusBG", 9},
    {"[OptionBGDef]", "[OptionBG", 9},
};

// The logical screen the elements are laid out on and tiled across.
constexpr int BgScreenWidth = 320;
constexpr int BgScreenHeight = 240;

constexpr KeyWord BgTypeWords[] = {{"normal", BgNormal}, {"anim", BgAnim}, {"parallax", BgParallax}};
constexpr KeyWord BgTransWords[] = {
    {"none", TransNone}, {"add1", TransAdd1}, {"add", TransAdd}, {"sub", TransSub}};

using E = BackgroundElement;
constexpr KeyRow Boolean = {.kind = KeyKind::Flag, .message = "no boolean value in %s"};
constexpr KeyRow Pair = {.kind = KeyKind::IntsKept, .count = 2};
constexpr KeyRow FloatPair = {.kind = KeyKind::FloatsKept, .count = 2};

// The start also puts the element there.
void read_start(void* record, const KeyRow&, std::string_view rest, const KeyContext& context) {
    static constexpr KeyRow start = key_row<&E::start>("start", KeyKind::IntsKept, Pair);
    E& e = *static_cast<E*>(record);
    read_key_value(start, record, rest, context);
    // position is the float that velocity moves and drawing reads, so it must start at the start
    // point even before any bg_reset.
    e.position = {static_cast<float>(e.start.x), static_cast<float>(e.start.y)};
}

void read_window(void* record, const KeyRow&, std::string_view rest, const KeyContext& context) {
    static constexpr KeyRow window = key_row<&E::window>("window", KeyKind::IntsKept, {.count = 4});
    read_key_value(window, record, rest, context);
    // Only elements with window_set get clipped by WindowClip; without a window key, an element
    // draws over the whole target.
    static_cast<E*>(record)->window_set = 1;
}

// read_key_line matches each line of an element section against this table. start and window use
// custom readers because each also sets a second field.
constexpr KeyRow ElementKeys[] = {
    key_row<&E::type>("type", KeyKind::Words, {.words = BgTypeWords, .equals = KeyEquals::One}),
    key_row<&E::spriteno>("spriteno", KeyKind::IntsKept, Pair),
    key_row<&E::id>("id", KeyKind::IntOrNone),
    key_row<&E::actionno>("actionno", KeyKind::IntOrNone),
    key_row<&E::layerno>("layerno", KeyKind::Int),
    key_only("start", KeyKind::Custom, {.count = 2, .custom = read_start, .kind_name = "int pair"}),
    key_row<&E::delta>("delta", KeyKind::FloatsKept, FloatPair),
    key_row<&E::trans>("trans", KeyKind::Words, {.words = BgTransWords, .equals = KeyEquals::One}),
    key_row<&E::mask>("mask", KeyKind::Flag, Boolean),
    key_row<&E::tilespacing>("tilespacing", KeyKind::IntsKept, Pair),
    key_row<&E::tile>("tile", KeyKind::IntsKept, Pair),
    key_row<&E::windowdelta>("windowdelta", KeyKind::FloatsKept, FloatPair),
    key_only("window", KeyKind::Custom, {.count = 4, .custom = read_window, .kind_name = "4 ints"}),
    key_row<&E::positionlink>("positionlink", KeyKind::Flag, Boolean),
    key_row<&E::velocity>("velocity", KeyKind::FloatsKept, FloatPair),
    key_row<&E::xscale>("xscale", KeyKind::FloatsKept, FloatPair),
    key_row<&E::yscalestart>("yscalestart", KeyKind::Float),
    key_row<&E::yscaledelta>("yscaledelta", KeyKind::Float),
};

// Each colour is kept only within 0-255.
void read_clear_colour(void* record, const KeyRow&, std::string_view rest, const KeyContext& context) {
    struct Rgb {
        int32_t c[3];
    };
    static constexpr KeyRow colours = key_row<&Rgb::c>("bgclearcolor", KeyKind::IntsKept, {.count = 3});
    Background& bg = *static_cast<Background*>(record);
    // The value is read into a copy seeded with the current colour, so a component out of range
    // keeps its old value. For example "10, 300, 20" sets red 10 and blue 20, leaves green and
    // reports the green error.
    int32_t rgb[3] = {bg.clear_colour.r, bg.clear_colour.g, bg.clear_colour.b};
    Rgb read = {{rgb[0], rgb[1], rgb[2]}};
    read_key_value(colours, &read, rest, context);
    static const char* const Messages[3] = {"red value must be in 0-255 range",
                                            "green value must be in 0-255 range",
                                            "blue value must be in 0-255 range"};
    for (int i = 0; i < 3; ++i) {
        if (read.c[i] < 0 || read.c[i] > 255)
            report_error(Messages[i]);
        else
            rgb[i] = read.c[i];
    }
    // The fourth field is set even if every component was rejected, so the layer-0 clear still
    // happens.
    bg.clear_colour = {static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                       static_cast<uint8_t>(rgb[2]), 1};
}

// A sprite file named without a directory is in "stages/".
void read_sprite_file(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    FileName& file = static_cast<Background*>(record)->file;
    set_file_name(file, key_value(rest));
    // The name is set twice when it has no directory: "bg.sff" becomes "stages/bg.sff".
    if (file.dir.empty()) set_file_name(file, "stages/" + file.fullname);
}

constexpr KeyRow BgDefKeys[] = {
    key_only("bgclearcolor", KeyKind::Custom, {.custom = read_clear_colour, .kind_name = "3 ints"}),
    key_row<&Background::debugbg>("debugbg", KeyKind::Flag, Boolean),
    key_only("spr", KeyKind::Custom, {.custom = read_sprite_file, .kind_name = "file name"}),
};

// A null result covers a missing action, an empty one and an index out of range, and draw_element
// then skips the anim element.
const AnimFrame* current_frame(const BackgroundElement& e) {
    if (!e.action || e.action->frames.empty()) return nullptr;
    if (e.anim_frame < 0 || e.anim_frame >= static_cast<int32_t>(e.action->frames.size())) return nullptr;
    return &e.action->frames[e.anim_frame];
}

const Sprite* frame_sprite(const Background& bg, const AnimFrame& frame) {
    return find_sprite(bg_sprites(bg), frame.group, frame.number);
}

// Puts an anim element on a frame: its ticks and its sprite.
void show_frame(const Background& bg, BackgroundElement& e, int32_t index, int32_t ticks) {
    e.anim_frame = index;
    e.anim_ticks = ticks;
    e.sprite = frame_sprite(bg, e.action->frames[index]);
}

bool has_frames(const BackgroundElement& e) { return e.action && !e.action->frames.empty(); }

// ---------------------------------------------------------------------------
// Drawing

int16_t pcx_word(const Sprite& s, int offset) {
    // A signed 16-bit little-endian word. In a PCX header, offsets 4, 6, 8 and 10 hold xmin, ymin,
    // xmax and ymax.
    return static_cast<int16_t>(s.pcx_data[offset] | (s.pcx_data[offset + 1] << 8));
}

// Width and height from the PCX header; 0 when the header is not there.
void sprite_tile_size(const Sprite& s, int32_t& w, int32_t& h) {
    w = h = 0;
    if (!s.pcx_data || s.pcx_size < 12) return;
    // Bounds are inclusive: xmin 0 and xmax 63 give width 64.
    w = pcx_word(s, 8) - pcx_word(s, 4) + 1;
    h = pcx_word(s, 10) - pcx_word(s, 6) + 1;
}

// Floor division for a positive divisor.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Start positions of the copies along one axis, in drawing order. Copies that
// cannot reach the screen are left out: they would draw nothing, and a
// hostile tile count must not cost a loop per copy.
template <class Visit>
void for_each_tile(int32_t origin, int32_t size, int32_t tiles, int32_t screen, Visit visit) {
    // A negative count draws nothing, and a count of 0, or a size too small to step by, draws one
    // copy at origin.
    if (tiles < 0) return;
    if (tiles == 0 || size < 1) {
        visit(origin);
        return;
    }
    if (tiles == 1) {
        // A count of 1 repeats without end across the axis. With origin 100 and size 64, first is
        // -28, and copies go at -28, 36, 100, 164, 228 and 292 for screen 320.
        int32_t first = origin % size;  // into (-size, 0]
        if (first > 0) first -= size;
        for (int64_t p = first; p < screen; p += size) visit(static_cast<int32_t>(p));
        return;
    }
    // tiles > 1: copies k = tiles-1 down to 0 at origin + k*size.
    int64_t hi = std::min<int64_t>(tiles - 1, floor_div(int64_t(screen) - 1 - origin, size));
    int64_t lo = std::max<int64_t>(0, floor_div(-int64_t(origin), size));
    for (int64_t k = hi; k >= lo; --k) visit(static_cast<int32_t>(origin + k * size));
}

// Restricts drawing to the element's window for as long as it lives.
class WindowClip {
public:
    // The target's clip is saved only when a window is set. The window's right and bottom edges
    // are exclusive, so 1 is taken off for set_clip_rect, and the window is first cut to the
    // target's bounds.
    WindowClip(BITMAP* target, const BackgroundElement& e) : target_(target) {
        if (!e.window_set) return;
        get_clip_rect(target, &x1_, &y1_, &x2_, &y2_);
        saved_state_ = get_clip_state(target);
        active_ = true;
        int x1 = std::max(e.window.x1, 0), y1 = std::max(e.window.y1, 0);
        int x2 = std::min(e.window.x2, target->w), y2 = std::min(e.window.y2, target->h);
        empty_ = x1 >= x2 || y1 >= y2;
        if (!empty_) {
            set_clip_rect(target, x1, y1, x2 - 1, y2 - 1);
            set_clip_state(target, TRUE);
        }
    }
    // Restoring keeps this element's window from clipping the elements and layers drawn after it.
    ~WindowClip() {
        if (!active_) return;
        set_clip_rect(target_, x1_, y1_, x2_, y2_);
        set_clip_state(target_, saved_state_);
    }
    bool empty() const { return empty_; }

private:
    BITMAP* target_;
    bool active_ = false;
    bool empty_ = false;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int saved_state_ = TRUE;
};

// The part of an image that lands inside the target: source corner, target corner, size.
struct KeyedSpan {
    int sx, sy, dx, dy, w, h;
};

// A 24-bit pixel, read and written as the library stores it: three bytes, low byte first.
struct Pixel24 {
    uint8_t b[3];
    // Packs the bytes low first, so the value compares directly with an integer key colour.
    uint32_t value() const { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16; }
};
// These overloads let keyed_copy compare pixels of every depth with one template.
inline uint32_t pixel_value(uint8_t p) { return p; }
inline uint32_t pixel_value(uint16_t p) { return p; }
inline uint32_t pixel_value(uint32_t p) { return p; }
inline uint32_t pixel_value(const Pixel24& p) { return p.value(); }

// Copies the pixels of the span that are not key from image to target.
template <typename Pixel>
void keyed_copy(BITMAP* target, BITMAP* image, int32_t key, const KeyedSpan& span) {
    const uint32_t k = uint32_t(key);
    for (int row = 0; row < span.h; ++row) {
        // draw_sprite_keyed has already cut the span to both bitmaps, so these row and column
        // indexes stay in range.
        const Pixel* src = reinterpret_cast<const Pixel*>(image->line[span.sy + row]) + span.sx;
        Pixel* dst = reinterpret_cast<Pixel*>(target->line[span.dy + row]) + span.dx;
        for (int i = 0; i < span.w; ++i)
            if (pixel_value(src[i]) != k) dst[i] = src[i];
    }
}

// The image of one element, decoded once per draw and blitted at every copy.
struct ElementImage {
    BitmapPtr bitmap;
    int32_t key_colour = 0;
    bool masked = false;
    bool translucent = false;
};

// A false return means nothing is drawn: the trans code is unsupported or decoding failed. Anim
// elements get mask 1 in bg_link, so under TransNone they are always keyed.
bool decode_element(const BackgroundElement& e, const Sprite& s, ElementImage& img) {
    switch (e.trans) {
        case TransNone:
            img.bitmap = decode_sprite_pcx(s);
            img.masked = e.mask != 0;
            img.key_colour = s.key_colour;
            break;
        case TransAdd:
        case TransSub:
            // Index 0 becomes the mask colour, so the translucent draw skips it.
            img.bitmap = decode_pcx_flipped(s.pcx_data.get(), static_cast<size_t>(s.pcx_size),
                                            s.palette.table.get(), false, false, true);
            img.translucent = true;
            break;
        default:  // TransAdd1 and unknown codes draw nothing
            return false;
    }
    return img.bitmap != nullptr;
}

void blit_copy(BITMAP* target, const BackgroundElement& e, const ElementImage& img, int x, int y) {
    // The clip is set up and restored around each copy.
    WindowClip clip(target, e);
    if (clip.empty()) return;
    BITMAP* b = img.bitmap.get();
    // The translucent path takes precedence over the mask. add uses the additive blender at 255,
    // and sub uses the difference blender at 127.
    if (img.translucent) {
        if (e.trans == TransAdd)
            set_add_blender(0, 0, 0, 255);
        else
            set_difference_blender(0, 0, 0, 127);
        draw_trans_sprite(target, b, x, y);
    } else if (img.masked) {
        draw_sprite_keyed(target, b, img.key_colour, x, y);
    } else {
        blit(b, target, 0, 0, x, y, b->w, b->h);
    }
}

void draw_element(const Background& bg, const BackgroundElement& e, BITMAP* target) {
    if (e.type != BgNormal && e.type != BgAnim && e.type != BgParallax) return;
    int32_t ox = 0, oy = 0;
    if (e.type == BgAnim) {
        const AnimFrame* frame = current_frame(e);
        if (!frame) return;  // no action: never drawn
        ox = frame->offset_x;
        oy = frame->offset_y;
    }
    const Sprite* s = e.sprite;
    if (!s) return;
    // With position.x 0, axis_x 32, camera.x 100 and delta.x 0.5, x is SceneCentreX - 82.
    // Vertically no centre is added.
    int32_t x = screen_coord(double(e.position.x) + SceneCentreX - s->axis_x + ox -
                             double(camera.x) * e.delta.x);
    int32_t y = screen_coord(double(e.position.y) - s->axis_y + oy - double(camera.y) * e.delta.y);
    int32_t w = 0, h = 0;
    sprite_tile_size(*s, w, h);
    int32_t tx = e.tile.x, ty = e.tile.y;
    if (w < 1 || h < 1) tx = ty = 0;  // a broken size is drawn once, untiled

    ElementImage img;
    if (!decode_element(e, *s, img)) return;
    // Columns form the outer loop and rows the inner one; the copies reaching the logical 320x240
    // screen are decided by for_each_tile.
    for_each_tile(x, w, tx, BgScreenWidth, [&](int32_t cx) {
        for_each_tile(y, h, ty, BgScreenHeight, [&](int32_t cy) { blit_copy(target, e, img, cx, cy); });
    });
}

// A null result makes bg_load ignore the whole block.
const BgFamily* family_of(std::string_view header) {
    for (const BgFamily& f : BgFamilies)
        if (same_word(header, f.header)) return &f;
    return nullptr;
}

}  // namespace

// Truncates toward zero after saturating at 2^30 either way. A NaN is the only value not equal to
// itself.
int32_t screen_coord(double value) {
    // Out-of-range values (absurd deltas, far positions) saturate instead of
    // overflowing; they are off the screen either way.
    constexpr double Limit = 1 << 30;
    if (!(value == value)) return 0;  // NaN
    if (value > Limit) return static_cast<int32_t>(Limit);
    if (value < -Limit) return static_cast<int32_t>(-Limit);
    return static_cast<int32_t>(value);
}

void draw_sprite_keyed(BITMAP* target, BITMAP* image, int32_t key_colour, int x, int y) {
    // The library's own sprite drawing takes a lent mask colour at 15 and 16 bits only and
    // keeps magenta at 24 and 32, so the sprite's colour 0 is skipped here, at every depth.
    assert(is_memory_bitmap(target) && is_memory_bitmap(image) &&
           bitmap_color_depth(target) == bitmap_color_depth(image));
    // When asserts are off, mismatched or non-memory bitmaps are skipped instead.
    if (!is_memory_bitmap(target) || bitmap_color_depth(target) != bitmap_color_depth(image)) return;
    int left = 0, top = 0, right = target->w, bottom = target->h;  // right and bottom excluded
    if (target->clip) {
        left = target->cl, top = target->ct, right = target->cr, bottom = target->cb;
    }
    const int x0 = std::max(x, left), y0 = std::max(y, top);
    // The sums are taken in 64 bits so that x plus the width cannot overflow int.
    const int x1 = int(std::min<int64_t>(int64_t(x) + image->w, right));
    const int y1 = int(std::min<int64_t>(int64_t(y) + image->h, bottom));
    if (x0 >= x1 || y0 >= y1) return;
    // Drawing a 10-wide image at x -3 with left 0 gives source x 3, target x 0 and width 7.
    const KeyedSpan span{x0 - x, y0 - y, x0, y0, x1 - x0, y1 - y0};
    switch (bitmap_color_depth(image)) {
        case 8: keyed_copy<uint8_t>(target, image, key_colour, span); break;
        case 15:
        case 16: keyed_copy<uint16_t>(target, image, key_colour, span); break;
        case 24: keyed_copy<Pixel24>(target, image, key_colour, span); break;
        default: keyed_copy<uint32_t>(target, image, key_colour, span); break;
    }
}

// The keys of a background's header and of each of its elements, as the files list them.
std::span<const KeyRow> bg_header_keys() { return BgDefKeys; }
std::span<const KeyRow> bg_element_keys() { return ElementKeys; }

// A shared archive, when set, takes the place of the background's own.
const SpriteArchive& bg_sprites(const Background& bg) { return bg.sprites ? *bg.sprites : bg.archive; }

void bg_load(Background& bg, const std::vector<std::string>& lines, int32_t first, int32_t count) {
    // The block runs from first for count lines, cut at the end of lines; a bad range or an
    // unknown header loads nothing.
    if (first < 0 || count < 1 || static_cast<size_t>(first) >= lines.size()) return;
    count = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), lines.size() - first));
    const BgFamily* family = family_of(lines[first]);
    if (!family) return;
    const std::string& header = lines[first];
    const int n = family->prefix_length;
    const int32_t end = first + count;
    auto is_element_line = [&](const std::string& line) { return starts_with_word(line, header, n); };

    int32_t elements = 0;
    int32_t first_element = end;
    for (int32_t i = first + 1; i < end; ++i) {
        if (!is_element_line(lines[i])) continue;
        if (first_element == end) first_element = i;
        ++elements;
    }
    elements = std::min(elements, MaxBgElements);
    // assign drops any earlier elements, so a reload starts from defaults. Element sections beyond
    // MaxBgElements are counted but never read.
    bg.elements.assign(static_cast<size_t>(elements), BackgroundElement{});

    // Header keys are read only from the lines before the first element section.
    for (int32_t i = first + 1; i < first_element; ++i) read_key_line(BgDefKeys, &bg, lines[i]);

    bg.archive = SpriteArchive{};
    // The archive is reloaded from bg.file, which a spr key above may have just set.
    load_sprite_archive(bg.archive, bg.file);

    int32_t index = -1;
    bool reading = false;
    for (int32_t i = first_element; i < end; ++i) {
        const std::string& line = lines[i];
        if (is_element_line(line)) {
            ++index;
            reading = index < elements;
            continue;
        }
        // Any other section header stops reading until the next element line, so its keys do not
        // reach the previous element.
        if (!line.empty() && line[0] == '[') reading = false;
        if (reading) read_key_line(ElementKeys, &bg.elements[index], line);
    }
}

// Must run after bg_load, since it resolves sprite and action numbers. An anim element keeps its
// frame if that frame is in range, otherwise it restarts at 0.
void bg_link(Background& bg) {
    const SpriteArchive& sprites = bg_sprites(bg);
    for (BackgroundElement& e : bg.elements) {
        e.sprite = find_sprite(sprites, e.spriteno.x, e.spriteno.y);
        if (e.type != BgAnim) continue;
        e.mask = 1;
        e.action = find_action(bg.actions, e.actionno);
        if (!has_frames(e)) continue;
        if (e.anim_frame < 0 || e.anim_frame >= static_cast<int32_t>(e.action->frames.size()))
            e.anim_frame = 0;
        show_frame(bg, e, e.anim_frame, e.action->frames[0].time);
    }
}

// Elements go back to their start points, and anim elements go back to frame 0.
void bg_reset(Background& bg) {
    for (BackgroundElement& e : bg.elements) {
        e.position = {static_cast<float>(e.start.x), static_cast<float>(e.start.y)};
        if (e.type == BgAnim && has_frames(e)) show_frame(bg, e, 0, e.action->frames[0].time);
    }
}

void bg_tick(Background& bg) {
    // Velocity moves every element on each tick, whatever its type.
    for (BackgroundElement& e : bg.elements) {
        e.position.x += e.velocity.x;
        e.position.y += e.velocity.y;
        if (e.type != BgAnim || !has_frames(e)) continue;
        if (e.anim_ticks != 0) {
            if (e.anim_ticks > 0) --e.anim_ticks;  // a negative time never runs out
            continue;
        }
        const Action& a = *e.action;
        const int32_t frames = static_cast<int32_t>(a.frames.size());
        int32_t next = e.anim_frame + 1;
        // A frame of time t stays for t+1 ticks, because the tick that finds 0 advances. After the
        // last frame the anim goes to loop_start when valid, otherwise to 0: with 4 frames and
        // loop_start 2, the order is 0, 1, 2, 3, 2, 3…
        if (next >= frames) next = (a.loop_start >= 0 && a.loop_start < frames) ? a.loop_start : 0;
        show_frame(bg, e, next, a.frames[next].time);
    }
}

void bg_draw_layer(const Background& bg, BITMAP* target, int layer) {
    // Only layers 0 and 1 exist. Layer 0 clears first, debugbg's cyan overriding the clear colour;
    // with neither set, the target keeps its old pixels. Elements draw in file order, so later
    // ones end up on top.
    if (!target || (layer != 0 && layer != 1)) return;
    if (layer == 0) {
        if (bg.debugbg == 1)
            clear_to_color(target, makecol(0, 255, 255));
        else if (bg.clear_colour.given)
            clear_to_color(target, makecol(bg.clear_colour.r, bg.clear_colour.g, bg.clear_colour.b));
    }
    for (const BackgroundElement& e : bg.elements)
        if (e.layerno == layer) draw_element(bg, e, target);
}
