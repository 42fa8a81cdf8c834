// fighter_write.cpp: turns a fighter's actions into the files the engine reads: one sprite
// per distinct pose on the shared costume palette, the animation file with body boxes fitted
// to the posed skeleton and attack boxes on the striking limb, six palette files and the
// sound archive. With a preview folder it also writes a contact sheet with the boxes drawn.
#include "fighter.h"
#include "toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fighter {

namespace {

// Every pose is painted on this canvas, then cropped; the largest poses (lying, flips,
// stretched kicks) fit inside it.
constexpr int PaintW = 260, PaintH = 230;
// The painter puts the skeleton's origin at this point of the canvas: halfway across the 260-pixel
// width and 190 rows down, which leaves 40 rows below the origin and 190 above it.
constexpr float PaintAX = 130, PaintAY = 190;

// A collision box in sprite pixels, measured from the sprite's axis, with y negative upward;
// write_sheets draws it at the axis plus these offsets.
struct Box {
    int x1, y1, x2, y2;
};

// Grows the points' bounds by the margin, flooring the low edges and ceiling the high ones so the
// box covers every point; x from 3.2 to 10.7 with margin 1 gives x1 = 2 and x2 = 12.
Box box_around(std::initializer_list<Vec2> pts, float margin)
{
    Bounds b = bounds_of(pts);
    return {int(std::floor(b.x0 - margin)), int(std::floor(b.y0 - margin)), int(std::ceil(b.x1 + margin)),
            int(std::ceil(b.y1 + margin))};
}

// Interpolates from a (t = 0) to b (t = 1); strike boxes use it to start part way along the
// forearm, shin or thigh instead of at the joint.
Vec2 mid(Vec2 a, Vec2 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The body: one box over head and trunk, one over the legs (they move apart in kicks and
// flips, so one box would cover much empty space).
std::vector<Box> body_boxes(const Build& b, const Joints& j)
{
    // The joints are centres of round parts, so the box made from them alone is then widened by
    // the radii of the head, chest and pelvis.
    Box upper = box_around({j.head, j.neck, j.chest, j.hip, j.near_shoulder, j.far_shoulder}, 0);
    upper.x1 = std::min({upper.x1, int(j.head.x - b.head_r), int(j.chest.x - b.chest_r), int(j.hip.x - b.pelvis_r)});
    // The right edge also clears the waist radius plus two pixels.
    upper.x2 = std::max({upper.x2, int(j.head.x + b.head_r), int(j.chest.x + b.chest_r), int(j.hip.x + b.waist_r + 2)});
    // The top is raised a head radius above whichever of head and chest is higher (smaller y).
    upper.y1 = std::min(upper.y1, int(std::floor(std::min(j.head.y, j.chest.y) - b.head_r)));
    // The bottom reaches half a pelvis radius below the hip.
    upper.y2 = std::max(upper.y2, int(std::ceil(j.hip.y + b.pelvis_r * 0.5f)));
    // Every leg point is padded by the thigh's lower radius on all sides.
    Box legs = box_around({j.hip, j.near_knee, j.far_knee, j.near_ankle, j.far_ankle, j.near_toe, j.far_toe,
                           j.near_heel, j.far_heel},
                          b.thigh_r1);
    // The upper box always comes first, then the legs.
    return {upper, legs};
}

// Returns one box for each striking kind and none for Strike::None; `reach` only moves x2, so it
// lengthens the box on the positive-x side and leaves its back edge where the limb is.
std::vector<Box> strike_boxes(const Build& b, const Joints& j, Strike s, int reach)
{
    auto forward = [reach](Box x) {
        x.x2 += reach;
        return x;
    };
    switch (s) {
    case Strike::NearHand:
        // The fist box covers from 55% of the way down the forearm to the hand; NearArm below
        // takes the whole forearm from the elbow.
        return {forward(box_around({mid(j.near_elbow, j.near_wrist, 0.55f), j.near_hand}, b.hand_r + 1.5f))};
    case Strike::NearArm:
        return {forward(box_around({j.near_elbow, j.near_wrist, j.near_hand}, b.hand_r + 1.5f))};
    case Strike::FarHand:
        return {forward(box_around({mid(j.far_elbow, j.far_wrist, 0.55f), j.far_hand}, b.hand_r + 1.5f))};
    case Strike::NearFoot:
        // Feet use a fixed 2.5-pixel margin from 60% down the shin to the toe and heel.
        return {forward(box_around({mid(j.near_knee, j.near_ankle, 0.6f), j.near_toe, j.near_heel}, 2.5f))};
    case Strike::FarFoot:
        return {forward(box_around({mid(j.far_knee, j.far_ankle, 0.6f), j.far_toe, j.far_heel}, 2.5f))};
    case Strike::NearKnee:
        // The knee box spans the knee and the lower 40% of the thigh.
        return {forward(box_around({j.near_knee, mid(j.near_hip, j.near_knee, 0.6f)}, b.thigh_r1 + 1.5f))};
    case Strike::Shoulder:
        return {forward(box_around({j.near_shoulder, j.chest, mid(j.chest, j.hip, 0.5f)}, b.chest_r + 1.5f))};
    case Strike::Grab: {
        // From the chest to the reaching hand: at arm's length or closer the hands take hold.
        Vec2 h = j.near_hand;
        // The box is 10 pixels taller than the span between the hand and the chest, both above and
        // below.
        float top = std::min(h.y, j.chest.y) - 10, bottom = std::max(h.y, j.chest.y) + 10;
        // Horizontally it runs from the chest to six pixels past the hand, plus reach.
        return {{int(j.chest.x), int(top), int(h.x) + 6 + reach, int(bottom)}};
    }
    case Strike::Stomp: {
        // A stomp is a fixed band from 14 pixels above the axis line down to it, starting 4 pixels
        // behind the foremost toe.
        float toe = std::max(j.near_toe.x, j.far_toe.x);
        return {{int(toe) - 4, -14, int(toe) + reach, 0}};
    }
    case Strike::None: break;
    }
    return {};
}

// Produces one line per box, such as " Clsn1[0] = -3, -60, 25, -48", with the index counting from
// zero in the order given.
std::string box_lines(const char* kind, const std::vector<Box>& boxes)
{
    std::string out;
    for (size_t i = 0; i < boxes.size(); ++i) {
        char line[96];
        const Box& x = boxes[i];
        std::snprintf(line, sizeof line, " %s[%zu] = %d, %d, %d, %d\n", kind, i, x.x1, x.y1, x.x2, x.y2);
        out += line;
    }
    return out;
}

// A frame as rendered, together with its attack boxes (clsn1, from strike_boxes) and body boxes
// (clsn2, from body_boxes plus the striking limb).
struct Drawn {
    Sprite sprite;
    int group, number;  // where its image lives (an earlier identical pose's, when it repeats)
    std::vector<Box> clsn1, clsn2;
};

// Contact sheets: one row per action, each frame on its axis with its boxes, a few actions
// to a page so a page stays small enough to look at; `zoom` enlarges the pixels.
void write_sheets(const std::vector<Action>& acts, const std::vector<std::vector<Drawn>>& drawn, const uint8_t* palette,
                  const std::string& path_base, int zoom)
{
    // Cell size in unzoomed pixels, and how far down a cell the sprite axis sits.
    constexpr int CellW = 110, CellH = 126, AxisY = 112;
    // Cells grow with the zoom, so zoomed pages hold fewer columns and rows.
    const int Cols = zoom > 1 ? 7 : 10, RowsPerPage = zoom > 1 ? 4 : 6;
    TextStyle st;
    st.scale = 1;
    st.fill = {{0, hex(0xffffff)}, {1, hex(0xd0d8ff)}};
    st.outline_width = 0;
    size_t ai = 0;
    for (int page = 0; ai < acts.size(); ++page) {
        // The actions of this page.
        size_t first = ai;
        int rows = 0;
        // Packs whole actions onto the page while their rows fit; an action longer than a page
        // still gets a page to itself, because the first action is always taken.
        while (ai < acts.size()) {
            // Rows the action needs, rounded up: 12 frames at 10 columns need 2.
            int need = int((acts[ai].frames.size() + Cols - 1) / Cols);
            if (rows > 0 && rows + need > RowsPerPage)
                break;
            rows += need;
            ++ai;
        }
        // The page is exactly as tall as the rows packed onto it.
        Canvas sheet(Cols * CellW * zoom, rows * CellH * zoom);
        fill_rect(sheet, 0, 0, float(sheet.w), float(sheet.h), solid(hex(0x59606e)));
        int row = 0;
        for (size_t a = first; a < ai; ++a) {
            for (size_t f = 0; f < acts[a].frames.size(); ++f) {
                // Frames wrap across rows, so frame f sits in column f % Cols of the action's row
                // f / Cols.
                int cx = int(f % Cols) * CellW * zoom, cy = (row + int(f / Cols)) * CellH * zoom;
                fill_rect(sheet, float(cx + 1), float(cy + 1), float(cx + CellW * zoom - 1), float(cy + CellH * zoom - 1),
                          solid(hex(((f + a) & 1) ? 0x6a7282 : 0x646b7a)));
                const Drawn& d = drawn[a][f];
                // The sprite axis point within the cell: centred across it and AxisY pixels down.
                int ox = cx + CellW * zoom / 2, oy = cy + AxisY * zoom;
                for (int y = 0; y < d.sprite.h; ++y)
                    for (int x = 0; x < d.sprite.w; ++x) {
                        uint8_t i = d.sprite.px[size_t(y) * size_t(d.sprite.w) + size_t(x)];
                        // Index 0 is transparent and leaves the cell shade showing.
                        if (!i)
                            continue;
                        // The palette holds 256 RGB triples, three bytes per index.
                        Rgba col{palette[3 * i] / 255.0f, palette[3 * i + 1] / 255.0f, palette[3 * i + 2] / 255.0f, 1};
                        // Each sprite pixel becomes a zoom-by-zoom block, with k % zoom as the
                        // column and k / zoom as the row inside it.
                        for (int k = 0; k < zoom * zoom; ++k)
                            sheet.blend(ox + (x - d.sprite.axis_x) * zoom + k % zoom, oy + (y - d.sprite.axis_y) * zoom + k / zoom, col);
                    }
                auto box = [&](const Box& b, Rgba col) {
                    float x1 = float(ox + b.x1 * zoom), y1 = float(oy + b.y1 * zoom), x2 = float(ox + b.x2 * zoom),
                          y2 = float(oy + b.y2 * zoom);
                    stroke_polyline(sheet, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, 1.0f, solid(col));
                };
                // Body boxes go down first in blue so the red attack boxes are drawn over them.
                for (const Box& b : d.clsn2)
                    box(b, hex(0x40a0ff, 0.9f));
                for (const Box& b : d.clsn1)
                    box(b, hex(0xff3030, 0.9f));
                // A yellow tick marks the axis.
                fill_rect(sheet, float(ox - 3), float(oy), float(ox + 4), float(oy + 1), solid(hex(0xffff00)));
                // The label reads action number, frame index and the frame's time.
                std::string label = std::to_string(acts[a].number) + "," + std::to_string(f) + " T" +
                                    std::to_string(acts[a].frames[f].time);
                composite(sheet, render_text(label, st), cx + 3, cy + 3);
            }
            row += int((acts[a].frames.size() + Cols - 1) / Cols);
        }
        write_png(path_base + "_" + std::to_string(page) + ".png", quantise(sheet, 0.0f));
    }
}

}  // namespace

namespace {

// The swing of a striking limb: pale arcs about its shoulder or hip, behind the figure.
void paint_trail(Painter& p, const Joints& j, Strike s, float swing)
{
    // Only hand, arm and foot strikes have a trail; every other kind returns before anything is
    // painted.
    Vec2 pivot, tip;
    switch (s) {
    case Strike::NearHand:
    case Strike::NearArm: pivot = j.near_shoulder; tip = j.near_hand; break;
    case Strike::FarHand: pivot = j.far_shoulder; tip = j.far_hand; break;
    // For feet the trail ends at a point between toe and heel, nearer the toe.
    case Strike::NearFoot: pivot = j.near_hip; tip = between(j.near_toe, j.near_heel, 0.3f); break;
    case Strike::FarFoot: pivot = j.far_hip; tip = between(j.far_toe, j.far_heel, 0.3f); break;
    default: return;
    }
    p.begin_part();
    // A tip less than 16 pixels above the axis line counts as a sweep along the floor.
    if (tip.y > -16) {
        // A sweep swings flat along the floor: streaks behind the foot.
        for (int k = 0; k < 3; ++k) {
            // Three streaks stacked 3 pixels apart, each shorter than the one below: a swing of 60
            // gives lengths of 27, 21 and 15 pixels.
            float y = tip.y - 1.5f - 3.0f * float(k), len = std::abs(swing) * (0.45f - 0.1f * float(k));
            p.line({tip.x - 4, y}, {tip.x - 4 - len * 0.5f, y}, 2.0f - 0.5f * float(k), MatTrail, 0.9f);
            // The outer half of each streak is thinner and fainter than the half next to the foot.
            p.line({tip.x - 4 - len * 0.5f, y}, {tip.x - 4 - len, y}, 1.2f - 0.3f * float(k), MatTrail, 0.55f);
        }
        return;
    }
    float dx = tip.x - pivot.x, dy = tip.y - pivot.y;
    // atan2(dx, dy) is zero when the tip hangs straight below the pivot; dividing by Deg gives
    // degrees, the unit `swing` is added in.
    float radius = std::sqrt(dx * dx + dy * dy), at = std::atan2(dx, dy) / Deg;  // from straight down
    for (int k = 0; k < 3; ++k) {
        // Each of the three arcs is 14% smaller in radius and half a pixel narrower than the one
        // before it.
        float r = radius * (1.0f - 0.14f * float(k)), width = 2.2f - 0.5f * float(k);
        Vec2 prev{};
        for (int i = 0; i <= 12; ++i) {
            // From near the limb (bright, wide) back along the swing (fading, thin).
            float t = 0.12f + 0.88f * float(i) / 12.0f;
            float a = (at + swing * t) * Deg;
            // Sine for x and cosine for y match the straight-down zero of `at`.
            Vec2 q = {pivot.x + r * std::sin(a), pivot.y + r * std::cos(a)};
            if (i > 0)
                p.line(prev, q, width * (1.0f - 0.6f * t), MatTrail, 0.95f - 0.6f * t);
            prev = q;
        }
    }
}

}  // namespace

// Renders one frame: the trail is painted before the figure so the figure is painted over it, and
// the result is cropped.
Sprite render(const Character& c, const Frame& frame)
{
    Painter p(PaintW, PaintH, PaintAX, PaintAY);
    Joints j = solve(c.build, frame.pose);
    if (frame.strike != Strike::None && frame.pose.trail != 0)
        paint_trail(p, j, frame.strike, frame.pose.trail);
    c.draw(p, c.build, j, frame.pose);
    return crop(finish(p));
}

// Scales every length of the build by `zoom` instead of enlarging pixels, so the figure is painted
// anew at the larger size; `centre`, in unscaled pose units, lands halfway across the card and 42%
// of the way down.
IndexedImage portrait(const Character& c, const Pose& pose, int w, int h, float zoom, Vec2 centre,
                      uint32_t backdrop_top, uint32_t backdrop_bottom)
{
    Build b = c.build;
    for (float* v : {&b.head_r, &b.neck, &b.torso, &b.pelvis_r, &b.waist_r, &b.chest_r, &b.shoulder_drop,
                     &b.upper_arm, &b.forearm, &b.hand_r, &b.upper_r0, &b.upper_r1, &b.fore_r0, &b.fore_r1,
                     &b.thigh, &b.shin, &b.foot, &b.thigh_r0, &b.thigh_r1, &b.shin_r0, &b.shin_r1})
        *v *= zoom;
    Pose pz = pose;
    // Lift and shift are lengths as well and must scale with the build.
    pz.lift *= zoom;
    pz.shift *= zoom;
    Painter p(w, h, float(w) * 0.5f - centre.x * zoom, float(h) * 0.42f - centre.y * zoom);
    Joints j = solve(b, pz);
    c.draw(p, b, j, pz);
    // Not cropped, so the sprite keeps the w by h size that the pixel loop below indexes with w.
    Sprite s = finish(p);
    uint8_t pal[768];
    look_palette(c.looks.front(), pal);
    Canvas canvas(w, h);
    fill_rect(canvas, 0, 0, float(w), float(h), vgradient({{0, hex(backdrop_top)}, {float(h), hex(backdrop_bottom)}}));
    // A soft light behind the head.
    fill_ellipse(canvas, float(w) * 0.55f, float(h) * 0.4f, float(w) * 0.45f, float(h) * 0.4f,
                 radial(float(w) * 0.55f, float(h) * 0.4f, float(w) * 0.45f, {{0, hex(0xffffff, 0.28f)}, {1, hex(0xffffff, 0)}}));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t i = s.px[size_t(y) * size_t(w) + size_t(x)];
            // Index 0 is left out so the backdrop and glow show around the figure.
            if (i)
                canvas.at(x, y) = {pal[3 * i] / 255.0f, pal[3 * i + 1] / 255.0f, pal[3 * i + 2] / 255.0f, 1};
        }
    // A frame line so the portrait reads as a card on any screen.
    stroke_polyline(canvas, {{0.5f, 0.5f}, {w - 0.5f, 0.5f}, {w - 0.5f, h - 0.5f}, {0.5f, h - 0.5f}, {0.5f, 0.5f}}, 1,
                    solid(hex(0x0c0c14)));
    return quantise(canvas, 0.3f);
}

// Returns false at the first file that cannot be written; the sprite, animation and sound files
// are written before any palette.
bool write_character(const Character& c, const std::string& dir, const std::string& preview_dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    uint8_t pal[768];
    look_palette(c.looks.front(), pal);

    std::vector<SffEntry> sff;
    // Identical renders share one sprite: the first frame to produce an image owns it, and later
    // frames point at its group and number.
    std::map<std::vector<uint8_t>, std::pair<int, int>> seen;  // image bytes (with size) -> sprite
    std::vector<std::vector<Drawn>> drawn;
    std::string air = "; " + c.name + "'s actions, written by tools/gen (fighter_" + c.name +
                      ".cpp). Sprite group = action,\n; image = frame; a repeated pose shows the first "
                      "sprite of that image. Boxes follow the posed skeleton.\n\n";
    for (const Action& a : c.actions) {
        std::vector<Drawn> row;
        if (!a.comment.empty())
            air += "; " + a.comment + "\n";
        air += "[Begin Action " + std::to_string(a.number) + "]\n";
        // "?" matches no real body text, so the first frame of every action always writes its
        // Clsn2Default.
        std::string current_body = "?";
        for (size_t f = 0; f < a.frames.size(); ++f) {
            const Frame& fr = a.frames[f];
            Drawn d;
            d.sprite = render(c, fr);
            std::vector<uint8_t> key = d.sprite.px;
            // Each of width, height and axis adds four bytes, least significant first, so equal
            // pixels with a different size or axis are a different sprite.
            for (int v : {d.sprite.w, d.sprite.h, d.sprite.axis_x, d.sprite.axis_y})
                for (int k = 0; k < 4; ++k)
                    key.push_back(uint8_t(uint32_t(v) >> (8 * k)));
            auto it = seen.find(key);
            if (it == seen.end()) {
                d.group = a.number;
                d.number = int(f);
                SffEntry e;
                e.group = d.group;
                e.number = d.number;
                e.axis_x = d.sprite.axis_x;
                e.axis_y = d.sprite.axis_y;
                e.pcx = encode_pcx8(d.sprite.w, d.sprite.h, d.sprite.px.data(), pal);
                // Only the first sprite written here carries its own palette; every later
                // character sprite is marked as sharing it.
                e.same_palette = !sff.empty();
                sff.push_back(std::move(e));
                seen[key] = {d.group, d.number};
            } else {
                d.group = it->second.first;
                d.number = it->second.second;
            }
            Joints j = solve(c.build, fr.pose);
            // Boxes are measured where the sprite puts the skeleton: painted joints are the
            // solved ones, so no conversion is needed.
            if (fr.body == Body::Auto)
                d.clsn2 = body_boxes(c.build, j);
            d.clsn1 = strike_boxes(c.build, j, fr.strike, fr.reach);
            // Every other strike kind returns exactly one box, so front() is the limb, which is
            // added to the body boxes so it can be hit.
            if (fr.strike != Strike::None && fr.strike != Strike::Grab && fr.strike != Strike::Stomp && fr.body == Body::Auto)
                d.clsn2.push_back(d.clsn1.front());  // a striking limb can be hit
            // Clsn2Default is written only when it differs from the previous frame's in the same
            // action.
            std::string body = "Clsn2Default: " + std::to_string(d.clsn2.size()) + "\n" + box_lines("Clsn2", d.clsn2);
            if (body != current_body) {
                air += body;
                current_body = body;
            }
            if (!d.clsn1.empty())
                air += "Clsn1: " + std::to_string(d.clsn1.size()) + "\n" + box_lines("Clsn1", d.clsn1);
            // loopstart is written just before the line of the frame it names.
            if (int(f) == a.loopstart)
                air += "loopstart\n";
            // The element line is group, number, offset 0,0, the frame time and ", H" for a
            // flipped frame.
            air += std::to_string(d.group) + "," + std::to_string(d.number) + ", 0,0, " + std::to_string(fr.time) +
                   (fr.flip ? ", H" : "") + "\n";
            row.push_back(std::move(d));
        }
        air += "\n";
        drawn.push_back(std::move(row));
    }
    // Extra sprites keep their own palettes and come after every action sprite.
    for (const ExtraSprite& x : c.extra_sprites) {
        SffEntry e;
        e.group = x.group;
        e.number = x.number;
        e.axis_x = x.axis_x;
        e.axis_y = x.axis_y;
        e.pcx = encode_pcx8(x.image.w, x.image.h, x.image.pixels.data(), x.image.palette);
        sff.push_back(std::move(e));
    }
    const std::string base = dir + "/" + c.name;
    Bytes air_bytes(air.begin(), air.end());
    // The writes stop at the first failure, so later files are not attempted.
    if (!write_file(base + ".sff", encode_sff(sff)) || !write_file(base + ".air", air_bytes) ||
        !write_sound_archive(base + ".snd", c.sounds)) {
        std::fprintf(stderr, "gen: cannot write %s's files in %s\n", c.name.c_str(), dir.c_str());
        return false;
    }
    for (size_t k = 0; k < c.looks.size(); ++k) {
        uint8_t rgb[768];
        look_palette(c.looks[k], rgb);
        // One palette file per look, numbered from 1.
        if (!write_file(base + std::to_string(k + 1) + ".act", encode_act_palette(rgb)))
            return false;
    }
    if (!preview_dir.empty()) {
        write_sheets(c.actions, drawn, pal, preview_dir + "/" + c.name, 1);
        for (const ExtraSprite& x : c.extra_sprites)
            write_png(preview_dir + "/" + c.name + "_" + std::to_string(x.group) + "_" + std::to_string(x.number) + ".png", x.image);
    }
    // Enlarged pages for checking the pixels and boxes closely, of the actions listed in
    // GEN_SHEET_ACTIONS (all when it is not set).
    if (!preview_dir.empty() && std::getenv("GEN_SHEET_ZOOM")) {
        // Commas around the list and around each number make "20" match only a whole entry such as
        // ",20,"; ",," means the variable is unset or empty, which selects every action.
        std::string wanted = std::string(",") + (std::getenv("GEN_SHEET_ACTIONS") ? std::getenv("GEN_SHEET_ACTIONS") : "") + ",";
        std::vector<Action> acts;
        std::vector<std::vector<Drawn>> rows;
        for (size_t i = 0; i < c.actions.size(); ++i)
            if (wanted == ",," || wanted.find("," + std::to_string(c.actions[i].number) + ",") != std::string::npos) {
                acts.push_back(c.actions[i]);
                rows.push_back(drawn[i]);
            }
        // A zoom that is not a number converts to 0 and is raised to 1; the largest is 4.
        write_sheets(acts, rows, pal, preview_dir + "/" + c.name + "_zoom", std::clamp(std::atoi(std::getenv("GEN_SHEET_ZOOM")), 1, 4));
    }
    return true;
}

}  // namespace fighter

// Builds each fighter in turn and stops at the first one whose files cannot be written.
bool gen_fighters(const GenContext& g)
{
    for (fighter::Character (*make)() : {fighter::make_kestra, fighter::make_gorran}) {
        fighter::Character c = make();
        std::printf("gen: fighter %s\n", c.name.c_str());
        if (!fighter::write_character(c, g.game_dir + "/chars/" + c.name, g.preview_dir))
            return false;
    }
    return true;
}
