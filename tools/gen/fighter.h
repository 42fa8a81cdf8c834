// fighter.h: the shipped fighters' figures. A figure is a skeleton posed by joint angles and
// painted with shaded body parts (tapered limbs, rounded blobs, polygons) into a buffer of
// materials and shades; the palette is a ramp per material, so a palette file recolours a
// costume without touching the skin. fighter_rig.cpp paints, fighter_actions.cpp holds what
// both fighters' actions share, fighter_write.cpp writes the sprite archive, animation file
// (with collision boxes taken from the posed skeleton), palettes and sounds, fighter_voice.cpp
// synthesises voices; fighter_kestra.cpp and fighter_gorran.cpp are the two fighters.
#pragma once
#include "gen.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace fighter {

constexpr float Deg = 3.14159265f / 180.0f;

// ---- materials and palettes ------------------------------------------------------------

enum Material : uint8_t {
    MatNone,
    MatOutline,
    MatSkin,
    MatHair,
    MatCloth,   // main costume colour
    MatCloth2,  // second costume colour
    MatTrim,    // belt, sash, headband
    MatWrap,    // hand wraps, wrist bands
    MatBoot,
    MatMetal,
    MatEye,     // eyes and mouth: three fixed colours
    MatTrail,   // swing trails
    MatCount
};

// A ramp from shadow through the base colour to the highlight.
struct Swatch {
    uint32_t shadow, base, light;
};

// One costume: a swatch per material. MatOutline uses only `base`; MatEye's three colours are
// taken as they are (pupil and mouth line, the inside of the mouth, the white of the eye).
struct Look {
    std::array<Swatch, MatCount> swatch{};
};

// The palette index of a material at a shade in [0, 1].
uint8_t palette_index(Material m, float shade);
// The 256 colours of a look, entry 0 the mask colour.
void look_palette(const Look& look, uint8_t* rgb768);

// The smallest box holding some points.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 v);
};
Bounds bounds_of(std::initializer_list<Vec2> pts);
Bounds bounds_of(const std::vector<Vec2>& pts);

// ---- the skeleton ----------------------------------------------------------------------

// Body measures in sprite pixels; radii are half thicknesses.
struct Build {
    float head_r = 6.5f, neck = 3;
    float torso = 27;          // pelvis to the base of the neck
    float pelvis_r = 6, waist_r = 5, chest_r = 7.5f;
    float shoulder_drop = 3;   // shoulders below the base of the neck
    float upper_arm = 15, forearm = 14, hand_r = 2.8f;
    float upper_r0 = 3.4f, upper_r1 = 2.7f, fore_r0 = 2.7f, fore_r1 = 2.2f;
    float thigh = 21, shin = 21, foot = 9;
    float thigh_r0 = 4.6f, thigh_r1 = 3.3f, shin_r0 = 3.2f, shin_r1 = 2.2f;
};

// Angles in degrees. Limbs from straight down, positive forwards (towards +x, the facing);
// the lower segment's angle is relative to the upper one; `end` bends the hand or the foot
// (for feet: 0 is a flat foot under a vertical shin, positive points the toes).
struct Limb {
    float upper = 0, lower = 0, end = 0;
};

enum class Hand : uint8_t { Fist, Open, Claw };
enum class Ground : uint8_t { Feet, Air, Lying };

struct Pose {
    float torso = 5, head = 0;  // from straight up, positive leaning forwards
    float spin = 0;             // the whole body turned about the hip (flips, falls)
    Limb near_arm{20, 70}, far_arm{35, 80};
    Limb near_leg{12, -8}, far_leg{-12, -4};
    Hand near_hand = Hand::Fist, far_hand = Hand::Fist;
    Ground ground = Ground::Feet;
    float lift = 0;             // Air: the hip's height above the axis beyond the standing one
    float shift = 0;            // the hip's x beside the axis
    bool far_arm_front = false; // a cross or a grab: the far arm is drawn over the chest
    float sway = 0;             // hair and cloth tails trailing, degrees
    float trail = 0;            // a striking frame's swing, degrees: the arc its limb came along,
                                // positive from above (an overhead blow), negative from below
    float mouth = 0;            // 0 closed .. 1 shouting
    float squint = 0;           // eyes shut in pain
};

Pose lerp(const Pose& a, const Pose& b, float t);
float ease(float t);  // smooth in and out

struct Joints {
    Vec2 hip, near_hip, far_hip, chest, neck, head;
    Vec2 near_shoulder, near_elbow, near_wrist, near_hand;
    Vec2 far_shoulder, far_elbow, far_wrist, far_hand;
    Vec2 near_knee, near_ankle, near_toe, near_heel;
    Vec2 far_knee, far_ankle, far_toe, far_heel;
    float torso_angle = 0, head_angle = 0;  // degrees from up, spin included
};

Joints solve(const Build& b, const Pose& p);

// ---- painting --------------------------------------------------------------------------

// A figure is painted two samples per pixel each way into material, shade and part buffers,
// then reduced: a pixel is opaque when half its samples are, takes the material of most of
// them and their mean shade.
struct Painter {
    static constexpr int SS = 2;
    int w = 0, h = 0;      // output pixels
    float ax = 0, ay = 0;  // the axis in output pixels
    struct Sample {
        uint8_t mat = MatNone, part = 0;
        float shade = 0;
    };
    std::vector<Sample> buf;
    uint8_t part = 0;     // the body part being painted; parts painted later lie in front
    float bright = 1.0f;  // far limbs are painted darker
    Painter(int width, int height, float axis_x, float axis_y);
    void begin_part(float brightness = 1.0f);

    // Shaded primitives, in skeleton coordinates (pixels from the axis, y down).
    void capsule(Vec2 a, Vec2 b, float ra, float rb, Material m, float gloss = 0);
    void blob(Vec2 c, float rx, float ry, float angle_deg, Material m, float gloss = 0);
    void polygon(const std::vector<Vec2>& pts, Material m, float shade);
    // A flat-shaded polygon whose shade follows a gradient across it.
    void polygon_lit(const std::vector<Vec2>& pts, Material m, Vec2 lit_from, float span);
    void line(Vec2 a, Vec2 b, float width, Material m, float shade);
    void dot(Vec2 c, float r, Material m, float shade);
};

// The reduced image: an index per pixel (0 clear), with outlines and contours drawn.
struct Sprite {
    int w = 0, h = 0, axis_x = 0, axis_y = 0;
    std::vector<uint8_t> px;
};
Sprite finish(const Painter& p);
// A copy cropped to its opaque pixels plus a margin, the axis moved with it.
Sprite crop(const Sprite& s, int margin = 1);

// ---- actions ---------------------------------------------------------------------------

// Which part of a frame hits.
// NearArm: the whole forearm and fist (a swinging blow that also hits up close).
enum class Strike : uint8_t { None, NearHand, NearArm, FarHand, NearFoot, FarFoot, NearKnee, Shoulder, Grab, Stomp };
enum class Body : uint8_t { Auto, None };

struct Frame {
    Pose pose;
    int time = 4;
    Strike strike = Strike::None;
    Body body = Body::Auto;
    int reach = 0;  // the attack box reaches this much further forward (a shockwave)
    int flip = 0;   // 1: the frame line carries H
};

struct Action {
    int number = 0;
    std::vector<Frame> frames;
    int loopstart = -1;  // -1: no loopstart line
    std::string comment;
};

// A figure painter: the character's own way of drawing a posed body.
using DrawFigure = std::function<void(Painter&, const Build&, const Joints&, const Pose&)>;

// Sprites that are not posed bodies (the portraits), each with its own palette.
struct ExtraSprite {
    int group = 0, number = 0, axis_x = 0, axis_y = 0;
    IndexedImage image;
};

struct Character {
    std::string name;  // file base name: chars/<name>/<name>.sff ...
    Build build;
    DrawFigure draw;
    std::vector<Look> looks;  // six costumes; the first is the default
    std::vector<Action> actions;
    std::vector<ExtraSprite> extra_sprites;
    std::vector<SoundEntry> sounds;
};

// Paints one frame (its pose, and the swing trail of its striking limb) and returns it cropped.
Sprite render(const Character& c, const Frame& frame);
// Writes <dir>/<name>.sff, .air, .snd and <name>1.act .. <name>6.act; previews (PNG sheets)
// into `preview_dir` when it is not empty.
bool write_character(const Character& c, const std::string& dir, const std::string& preview_dir);

// Portraits: the figure drawn `zoom` times larger with the first look on a backdrop, the
// skeleton point `centre` (at zoom 1) placed in the middle, 42% down.
IndexedImage portrait(const Character& c, const Pose& pose, int w, int h, float zoom, Vec2 centre,
                      uint32_t backdrop_top, uint32_t backdrop_bottom);

// ---- building actions (fighter_actions.cpp) ------------------------------------------------

// A point `x` along and `y` across from `o`, in a frame turned by `angle_deg`.
Vec2 offset(Vec2 o, float angle_deg, float x, float y);
Vec2 between(Vec2 a, Vec2 b, float t);
// The limb with its foot flat on the floor whatever the shin does.
Limb flat(Limb l);
// n frames easing from a to b (b included), each `time` ticks.
std::vector<Frame> tween(const Pose& a, const Pose& b, int n, int time, Strike s = Strike::None);
std::vector<Frame> join(std::initializer_list<std::vector<Frame>> parts);
void add_action(std::vector<Action>& list, int number, std::vector<Frame> frames, const char* comment = "");

// A fighter's own poses, from which the actions every fighter draws alike are made.
struct Repertoire {
    std::function<Pose(float breath)> stance;
    std::function<Pose(float depth, float breath)> crouch;
    std::function<Pose(float lean)> airborne;
    std::function<Pose(Pose)> guard_up;
    std::function<Pose(float force, bool gut)> hurt;
    std::function<Pose(float spin)> flying;
    std::function<Pose(float rise)> lying;
    Pose turning;   // halfway through a standing turn
    Pose kneeling;  // getting up, between lying and crouching
    int pace = 0;   // ticks added to some frames: heavier fighters move slower
};
// Turns (5, 6), crouching (10 to 12), the jump start and landing (40, 47), guarding (120 to
// 152), hit reactions and falls (5000 to 5120) and being thrown (890 to 892).
void add_shared_actions(std::vector<Action>& list, const Repertoire& r);

// ---- shared drawing pieces for the two figures --------------------------------------------

// A limb of two segments: (a, b) upper with radii r0..r1, (b, c) lower with q0..q1.
void paint_limb(Painter& p, Vec2 a, Vec2 b, Vec2 c, float r0, float r1, float q0, float q1, Material upper_mat,
                Material lower_mat, float gloss = 0);
void paint_fist(Painter& p, Vec2 wrist, Vec2 hand, float r, Hand kind, Material m);
void paint_foot(Painter& p, Vec2 ankle, Vec2 heel, Vec2 toe, float r, Material m);

// A head in profile facing +x: skull, face with nose and chin, ear, eye, brow and mouth.
// Measures are in head radii; small heads get a dot for an eye, large ones (portraits) an eye
// with its white and a drawn mouth.
struct Face {
    float jaw = 1.0f;     // chin and jaw size
    float nose = 1.0f;
    float brow = 0.12f;   // brow thickness
    float gloss = 0.3f;   // a bald head shines
};
void paint_head(Painter& p, Vec2 head, float angle_deg, float r, const Face& f, const Pose& pose);

// ---- voices ------------------------------------------------------------------------------

// A shout: a glottal buzz through vowel formants with a falling pitch. `pitch` in Hz,
// `vowel` 0 (ah) .. 1 (eh) .. 2 (oh), `rasp` adds breath noise.
Wave shout(float seconds, float pitch, float pitch_end, float vowel, float rasp, uint32_t seed);
// A breathy effort: mostly noise through the formants.
Wave grunt(float seconds, float pitch, float vowel, uint32_t seed);

// The two fighters.
Character make_kestra();
Character make_gorran();

}  // namespace fighter

// Writes both fighters into <game_dir>/chars (the generator's main calls it).
bool gen_fighters(const GenContext& g);
