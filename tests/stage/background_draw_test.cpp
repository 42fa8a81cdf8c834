// Drawing and ticking backgrounds: parallax, tiling, windows, blending, masks,
// animated elements and velocities, on small in-memory archives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/scene.h"
#include "colour_depth.h"
#include "error_capture.h"
#include "sprite_fixture.h"
#include "stage/stage.h"

namespace {

// Each test builds its own background in the shared bg field, and the loops reset it with bg =
// Background{} before every case so that elements from one case do not carry into the next.
class BackgroundDraw : public testing::Test {
protected:
    // The global camera is what drawing reads for parallax. Clearing it before and after each test
    // keeps a camera moved in one test from shifting the pictures of another.
    void SetUp() override { camera = Camera{}; }
    void TearDown() override { camera = Camera{}; }

    // Loads the element sections (the [BGDef] header is added), gives the
    // background the images and the actions, and links it.
    void make(const std::string& elements, const std::vector<FixtureImage>& images,
              const Action* actions = nullptr, const uint8_t* palette = fixture_palette()) {
        // The sections passed in start at their [BG ...] headers, so the [BGDef] line is prepended
        // here. Linking runs after the archive and the actions are set, because the element's
        // sprite and action are looked up at link time: an unknown sprite number leaves sprite
        // null.
        DefFile def = def_file_from_text("[BGDef]\n" + elements);
        bg_load(bg, def.lines, 0, def.count);
        fill_archive(bg.archive, images, palette);
        bg.actions = actions;
        bg_link(bg);
    }

    // Each call returns a fresh 320x240 target filled with the given colour, so one layer's
    // drawing never mixes with an earlier draw.
    BitmapPtr draw(int layer, int background = 0) {
        BitmapPtr target = blank_bitmap(320, 240, background);
        bg_draw_layer(bg, target.get(), layer);
        return target;
    }

    Background bg;
};

// An image whose first column is white and the rest red, to find each copy.
FixtureImage marked_columns(int width, int height) {
    // White columns count copies and white plus red columns give the coverage, as the tiling test
    // reads row 11.
    return with_column(solid_image(0, 0, width, height, PixRed), 0, PixWhite);
}

TEST_F(BackgroundDraw, HorizontalTilingPlacesCopies) {
    struct Case {
        const char* tile;
        int x;  // screen x of the untiled copy
        int width;
        std::vector<int> marks;  // columns where a copy starts, on the screen
        int covered;             // screen columns covered by any copy
    };
    // The start x is c.x - 160, so the untiled copy lands at screen x c.x. With tile 1 and x -250,
    // copies every 100 columns fall at -250, -150, -50, 50, 150 and 250, so the marks are 50, 150
    // and 250. A count above 1 gives that many copies to the right, so "2, 0" at -60 covers -60 to
    // 39, which is 40 screen columns. A count of 0 gives one copy and -1 none.
    const std::vector<Case> cases = {
        {"0, 0", 30, 100, {30}, 100},
        {"1, 0", 30, 100, {30, 130, 230}, 320},  // the first copy at -70 is off the screen
        {"1, 0", -250, 100, {50, 150, 250}, 320},
        {"3, 0", 10, 50, {10, 60, 110}, 150},
        {"2, 0", -60, 50, {}, 40},  // copies at -10 and -60
        {"-1, 0", 30, 100, {}, 0},
        // An absurd count only costs the copies that reach the screen.
        {"1000000000, 0", 10, 50, {10, 60, 110, 160, 210, 260, 310}, 310},
        {"1, 0", 1000000, 100, {0, 100, 200, 300}, 320},
    };
    for (const Case& c : cases) {
        bg = Background{};
        make("[BG 1]\nspriteno = 0,0\ntile = " + std::string(c.tile) + "\nstart = " +
                 std::to_string(c.x - 160) + ", 10\n",
             {marked_columns(c.width, 4)});
        BitmapPtr target = draw(0);
        std::vector<int> marks = columns_of(target.get(), 11, rgb(255, 255, 255));
        EXPECT_EQ(marks, c.marks) << c.tile << " at " << c.x;
        int covered = static_cast<int>(columns_of(target.get(), 11, rgb(255, 0, 0)).size() + marks.size());
        EXPECT_EQ(covered, c.covered) << c.tile << " at " << c.x;
        // The image occupies rows 10 to 13, so row 9 must stay empty whatever the horizontal
        // tiling does.
        EXPECT_TRUE(columns_of(target.get(), 9, rgb(255, 0, 0)).empty());  // nothing above y 10
    }
}

TEST_F(BackgroundDraw, VerticalTilingFillsTheColumn) {
    FixtureImage img = solid_image(0, 0, 4, 100, PixRed);
    for (int x = 0; x < 4; ++x) img.pixels[x] = PixWhite;  // top row marks each copy
    // Start -150, 30 puts the image at x 10, y 30. Copies every 100 rows give marks at 30, 130 and
    // 230, and the copy at -70 covers rows 0 to 29.
    make("[BG 1]\nspriteno = 0,0\ntile = 0, 1\nstart = -150, 30\n", {img});
    BitmapPtr target = draw(0);
    std::vector<int> rows;
    for (int y = 0; y < 240; ++y)
        if (getpixel(target.get(), 10, y) == rgb(255, 255, 255)) rows.push_back(y);
    EXPECT_EQ(rows, (std::vector<int>{30, 130, 230}));
    EXPECT_EQ(getpixel(target.get(), 10, 0), rgb(255, 0, 0));    // the copy at -70 reaches row 0
    EXPECT_EQ(getpixel(target.get(), 10, 239), rgb(255, 0, 0));
}

TEST_F(BackgroundDraw, DeltaScalesTheCameraMotion) {
    struct Case {
        const char* delta;
        int cam_x, cam_y;
        int left, top;  // where the image's top-left lands
    };
    const std::vector<Case> cases = {
        {"1, 1", 0, 0, 100, 50},
        {"0.5, 0", 100, 40, 50, 50},   // half the camera's x motion, none of its y
        {"1, 1", 100, 40, 0, 10},
        {"0, 0", -100, 40, 100, 50},   // fixed to the screen
        {"2, 0.5", -10, -20, 120, 60},
    };
    // The image's extra values 5 and -10 shift it left 5 and down 10. With no camera, start -55,
    // 40 lands at 105 - 5 = 100 and 40 + 10 = 50. With delta 2, 0.5 and camera -10, -20 it lands
    // at 100 + 20 = 120 and 50 + 10 = 60.
    for (const Case& c : cases) {
        bg = Background{};
        make("[BG 1]\nspriteno = 0,0\nstart = -55, 40\ndelta = " + std::string(c.delta) + "\n",
             {solid_image(0, 0, 8, 8, PixRed, 5, -10)});
        camera.x = c.cam_x;
        camera.y = c.cam_y;
        BitmapPtr target = draw(0);
        EXPECT_EQ(getpixel(target.get(), c.left, c.top), rgb(255, 0, 0)) << c.delta;
        EXPECT_NE(getpixel(target.get(), c.left - 1, c.top), rgb(255, 0, 0)) << c.delta;
        EXPECT_NE(getpixel(target.get(), c.left, c.top - 1), rgb(255, 0, 0)) << c.delta;
        // Sixty-four red pixels is the whole 8x8 image, so no case clips it.
        EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 64) << c.delta;
    }
}

// A delta far beyond the float range, and a start at the int limits with a million tiles each way,
// must end in an empty picture rather than a crash.
TEST_F(BackgroundDraw, AbsurdDeltasAndPositionsDrawNothingAndDoNotCrash) {
    make("[BG 1]\nspriteno = 0,0\ndelta = 99999999999999999999999999999999999999999, 1\n"
         "[BG 2]\nspriteno = 0,0\nstart = -2147483648, 2147483647\ntile = 1000000, 1000000\n",
         {solid_image(0, 0, 8, 8, PixRed)});
    camera.x = 100;
    BitmapPtr target = draw(0);
    EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 0);
}

TEST_F(BackgroundDraw, WindowLimitsTheElementToScreenPixels) {
    struct Case {
        const char* window;
        int red_pixels;
    };
    const std::vector<Case> cases = {
        {"0, 0, 160, 240", 160 * 240},
        {"-50, -50, 1000, 1000", 320 * 240},  // never beyond the target's edges
        {"100, 50, 110, 60", 100},
        {"200, 0, 100, 240", 0},  // empty
    };
    // The window is in screen coordinates, and its end is exclusive: 100, 50, 110, 60 gives 10 by
    // 10 = 100 pixels. An end before the start gives an empty window, and one larger than the
    // screen is cut to 320x240.
    for (const Case& c : cases) {
        bg = Background{};
        // A picture larger than the screen, moved by the camera; the window is not.
        make("[BG 1]\nspriteno = 0,0\nstart = -320, -100\nwindow = " + std::string(c.window) + "\n"
             "[BG 2]\nspriteno = 1,0\nstart = -160, 0\ndelta = 0, 0\nlayerno = 1\n",
             {solid_image(0, 0, 640, 480, PixRed), solid_image(1, 0, 1, 1, PixBlue)});
        camera.x = 37;
        camera.y = 12;
        BitmapPtr target = draw(0);
        EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), c.red_pixels) << c.window;
        // The clipping is restored: the next element reaches the corner.
        bg_draw_layer(bg, target.get(), 1);
        EXPECT_EQ(getpixel(target.get(), 0, 0), rgb(0, 0, 255)) << c.window;
        // The clip rectangle must be the whole target again, 0..319 by 0..239.
        int clip_x1, clip_y1, clip_x2, clip_y2;
        get_clip_rect(target.get(), &clip_x1, &clip_y1, &clip_x2, &clip_y2);
        EXPECT_EQ(clip_x1, 0);
        EXPECT_EQ(clip_y1, 0);
        EXPECT_EQ(clip_x2, 319);
        EXPECT_EQ(clip_y2, 239);
    }
}

TEST_F(BackgroundDraw, TransparencyModes) {
    struct Case {
        const char* trans;
        int expected;  // the pixel over a (96, 0, 0) target
    };
    const int base = rgb(96, 0, 0);
    const std::vector<Case> cases = {
        {"none", rgb(0, 0, 255)},
        {"add", rgb(96, 0, 255)},
        {"add1", base},  // accepted but never drawn
    };
    // Add sums the channels, so blue over (96, 0, 0) gives (96, 0, 255). Pixel 5,5 lies outside
    // the 4x4 image and must keep the base.
    for (const Case& c : cases) {
        bg = Background{};
        make("[BG 1]\nspriteno = 0,0\nstart = -160, 0\ntrans = " + std::string(c.trans) + "\n",
             {solid_image(0, 0, 4, 4, PixBlue)});
        BitmapPtr target = draw(0, base);
        EXPECT_EQ(getpixel(target.get(), 1, 1), c.expected) << c.trans;
        EXPECT_EQ(getpixel(target.get(), 5, 5), base) << c.trans;
    }
}

TEST_F(BackgroundDraw, SubtractiveBlendMixesHalfTheDifference) {
    make("[BG 1]\nspriteno = 0,0\nstart = -160, 0\ntrans = sub\n", {solid_image(0, 0, 4, 4, PixWhite)});
    BitmapPtr target = draw(0, rgb(255, 0, 0));
    // White over red differs by (0, 255, 255); about half of it replaces the red.
    const int p = getpixel(target.get(), 1, 1);
    // The tolerance of 8 covers the rounding of a 16-bit pixel. White over red ends near (128,
    // 127, 127).
    EXPECT_NEAR(getr_depth(16, p), 128, 8);
    EXPECT_NEAR(getg_depth(16, p), 127, 8);
    EXPECT_NEAR(getb_depth(16, p), 127, 8);
    EXPECT_EQ(getpixel(target.get(), 5, 5), rgb(255, 0, 0));
}

TEST_F(BackgroundDraw, KeyColourIsSkippedOnlyWhenMaskedOrBlended) {
    FixtureImage img = with_column(solid_image(0, 0, 4, 4, PixRed), 0, PixKey);
    struct Case {
        const char* keys;
        int key_pixel;  // what column 0 shows over a green target
    };
    // Unmasked, the key column is drawn in the palette's colour, black here. Masking, add blending
    // and the anim type each leave the green target showing through. Column 1 is red in every
    // case.
    const std::vector<Case> cases = {
        {"mask = 0", rgb(0, 0, 0)},
        {"mask = 1", rgb(0, 255, 0)},
        {"trans = add", rgb(0, 255, 0)},
        {"type = anim\nactionno = 1\nmask = 0", rgb(0, 255, 0)},  // anims are always masked
    };
    std::unique_ptr<Action> actions = actions_from_text("[Begin Action 1]\n0,0, 0,0, -1\n");
    for (const Case& c : cases) {
        bg = Background{};
        make("[BG 1]\nspriteno = 0,0\nstart = -160, 0\n" + std::string(c.keys) + "\n", {img}, actions.get());
        BitmapPtr target = draw(0, rgb(0, 255, 0));
        EXPECT_EQ(getpixel(target.get(), 0, 1), c.key_pixel) << c.keys;
        EXPECT_NE(getpixel(target.get(), 1, 1), rgb(0, 255, 0)) << c.keys;
    }
}

TEST_F(BackgroundDraw, MaskedElementsSkipColourZeroOnlyAtEveryDepth) {
    struct Case {
        const char* keys;
        int probe_x;       // the first screen column compared
        const char* row;   // what row 11 shows from there
    };
    // Dots are columns left at the base colour. Start -161 moves the image one column left of the
    // screen, so its first column is lost. Window 12, 0, 13, 240 leaves only screen column 12, the
    // fourth letter from probe 9.
    const std::vector<Case> cases = {
        {"mask = 1\nstart = -150, 10", 9, "..RMR."},
        {"type = anim\nactionno = 1\nstart = -150, 10", 9, "..RMR."},
        {"mask = 1\nstart = -161, 10", 0, "RMR."},  // the key column is off the screen
        {"mask = 1\nstart = -150, 10\nwindow = 12, 0, 13, 240", 9, "...M.."},
        {"mask = 1\nstart = -150, 10\ntile = 1, 0", 9, "R.RMR.RMR."},  // copies every 4 columns
    };
    std::unique_ptr<Action> actions = actions_from_text("[Begin Action 1]\n0,0, 0,0, -1\n");
    // Every case is rebuilt inside each depth, so the key test is repeated for every depth in
    // DrawDepths.
    for (int depth : DrawDepths) {
        DepthScope scope(depth);
        const int base = makecol_depth(depth, 10, 20, 200);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.keys << " at depth " << depth);
            bg = Background{};
            make("[BG 1]\nspriteno = 0,0\n" + std::string(c.keys) + "\n", {key_columns_image(0, 0)},
                 actions.get(), green_key_palette());
            BitmapPtr target = blank_bitmap(320, 240, base, depth);
            bg_draw_layer(bg, target.get(), 0);
            EXPECT_EQ(row_letters(target.get(), c.probe_x, 11, int(std::string(c.row).size()), base), c.row);
            EXPECT_EQ(row_letters(target.get(), 0, 9, 20, base), std::string(20, '.'));  // nothing above
        }
    }
}

TEST_F(BackgroundDraw, BackLayerFillsWithDebugOrClearColour) {
    struct Case {
        const char* header;
        int fill;
    };
    // debugbg replaces the clear colour with cyan. With no clear colour, layer 0 keeps the
    // target's grey. Layer 1 is never filled in any case.
    const std::vector<Case> cases = {
        {"bgclearcolor = 0, 0, 255\n", rgb(0, 0, 255)},
        {"debugbg = 1\nbgclearcolor = 0, 0, 255\n", rgb(0, 255, 255)},
        {"", rgb(40, 40, 40)},  // left as it was
    };
    for (const Case& c : cases) {
        bg = Background{};
        DefFile def = def_file_from_text(std::string("[BGDef]\n") + c.header);
        bg_load(bg, def.lines, 0, def.count);
        BitmapPtr back = draw(0, rgb(40, 40, 40));
        EXPECT_EQ(getpixel(back.get(), 100, 100), c.fill) << c.header;
        BitmapPtr front = draw(1, rgb(40, 40, 40));
        EXPECT_EQ(getpixel(front.get(), 100, 100), rgb(40, 40, 40)) << c.header;
    }
}

TEST_F(BackgroundDraw, OnlyLayersZeroAndOneAreEverDrawn) {
    // Each element has its own layer and its own two-pixel spot, so a colour seen at a spot names
    // the layer that drew it.
    make("[BG back]\nspriteno = 0,0\nstart = -160, 0\n"
         "[BG front]\nspriteno = 1,0\nstart = -150, 0\nlayerno = 1\n"
         "[BG never]\nspriteno = 2,0\nstart = -140, 0\nlayerno = 2\n",
         {solid_image(0, 0, 2, 2, PixRed), solid_image(1, 0, 2, 2, PixGreen), solid_image(2, 0, 2, 2, PixBlue)});
    BitmapPtr back = draw(0);
    EXPECT_EQ(getpixel(back.get(), 0, 0), rgb(255, 0, 0));
    EXPECT_EQ(getpixel(back.get(), 10, 0), 0);
    BitmapPtr front = draw(1);
    EXPECT_EQ(getpixel(front.get(), 10, 0), rgb(0, 255, 0));
    EXPECT_EQ(getpixel(front.get(), 0, 0), 0);
    // A layerno of 2 is loaded, but drawing layer 2 shows nothing.
    BitmapPtr other = draw(2);
    EXPECT_EQ(count_colour(other.get(), rgb(0, 0, 255)), 0);
}

TEST_F(BackgroundDraw, MissingSpriteDrawsNothing) {
    // Sprite 9,9 is not in the archive, so linking leaves the element without a sprite and drawing
    // skips it.
    make("[BG 1]\nspriteno = 9,9\nstart = -160, 0\n", {solid_image(0, 0, 2, 2, PixRed)});
    EXPECT_EQ(bg.elements[0].sprite, nullptr);
    BitmapPtr target = draw(0);
    EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 0);
}

TEST_F(BackgroundDraw, VelocityMovesThePositionEveryTickUntilReset) {
    // Four ticks of 1.5, -1 move the start to -144, 16, which lands at screen x -144 + 160 = 16 on
    // row 16. Reset goes back to the loaded start.
    make("[BG 1]\nspriteno = 0,0\nstart = -150, 20\nvelocity = 1.5, -1\n", {solid_image(0, 0, 1, 1, PixRed)});
    for (int i = 0; i < 4; ++i) bg_tick(bg);
    EXPECT_FLOAT_EQ(bg.elements[0].position.x, -144.0f);
    EXPECT_FLOAT_EQ(bg.elements[0].position.y, 16.0f);
    BitmapPtr moved = draw(0);
    EXPECT_EQ(columns_of(moved.get(), 16, rgb(255, 0, 0)), std::vector<int>{16});
    bg_reset(bg);
    EXPECT_FLOAT_EQ(bg.elements[0].position.x, -150.0f);
    EXPECT_FLOAT_EQ(bg.elements[0].position.y, 20.0f);
}

// The three sprites are group 0 numbers 0, 1 and 2 in red, green and blue, so the drawn colour
// tells which frame is shown. The actions outlive make because the background keeps a pointer to
// them.
class BackgroundAnim : public BackgroundDraw {
protected:
    void make_anim(const std::string& action_text, const std::string& keys = "") {
        actions = actions_from_text(action_text);
        make("[BG 1]\ntype = anim\nactionno = 7\nstart = -160, 0\n" + keys,
             {solid_image(0, 0, 2, 2, PixRed), solid_image(0, 1, 2, 2, PixGreen), solid_image(0, 2, 2, 2, PixBlue)},
             actions.get());
    }
    // The frame is recorded before each tick, so the first entry is the frame straight after
    // linking.
    std::vector<int32_t> frames_over(int ticks) {
        std::vector<int32_t> seen;
        for (int i = 0; i < ticks; ++i) {
            seen.push_back(bg.elements[0].anim_frame);
            bg_tick(bg);
        }
        return seen;
    }
    std::unique_ptr<Action> actions;
};

TEST_F(BackgroundAnim, FrameOfTimeTIsShownForTPlusOneTicks) {
    make_anim("[Begin Action 7]\n0,0, 0,0, 2\n0,1, 0,0, 3\n");
    // Times 2 and 3 show frame 0 for three ticks and frame 1 for four, a cycle of seven.
    EXPECT_EQ(frames_over(14), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(BackgroundAnim, LoopsBackToLoopStart) {
    // Times of 0 show each frame for one tick, and after frame 2 play goes back to frame 1, which
    // follows loopstart.
    make_anim("[Begin Action 7]\n0,0, 0,0, 0\nloopstart\n0,1, 0,0, 0\n0,2, 0,0, 0\n");
    EXPECT_EQ(frames_over(7), (std::vector<int32_t>{0, 1, 2, 1, 2, 1, 2}));
}

TEST_F(BackgroundAnim, LoopStartPastTheLastFrameRestartsAtTheFirst) {
    make_anim("[Begin Action 7]\n0,0, 0,0, 0\n0,1, 0,0, 0\nloopstart\n");
    EXPECT_EQ(frames_over(5), (std::vector<int32_t>{0, 1, 0, 1, 0}));
}

TEST_F(BackgroundAnim, NegativeTimeNeverRunsOut) {
    // Frame 0's time of -1 keeps it for all fifty ticks, so the second frame is never reached.
    make_anim("[Begin Action 7]\n0,1, 0,0, -1\n0,2, 0,0, 1\n");
    EXPECT_EQ(frames_over(50), std::vector<int32_t>(50, 0));
}

TEST_F(BackgroundAnim, DrawsTheCurrentFrameSpriteAtItsOffset) {
    // At start -160, 0 the element sits at screen 0,0, so each frame's sprite lands exactly at its
    // own offset.
    make_anim("[Begin Action 7]\n0,0, 5,6, 0\n0,1, 10,20, 0\n0,9, 0,0, 0\n");
    BitmapPtr first = draw(0);
    EXPECT_EQ(getpixel(first.get(), 5, 6), rgb(255, 0, 0));
    bg_tick(bg);
    BitmapPtr second = draw(0);
    EXPECT_EQ(getpixel(second.get(), 10, 20), rgb(0, 255, 0));
    EXPECT_EQ(count_colour(second.get(), rgb(255, 0, 0)), 0);
    bg_tick(bg);  // a frame whose sprite is missing shows nothing
    EXPECT_EQ(bg.elements[0].sprite, nullptr);
    BitmapPtr third = draw(0);
    EXPECT_EQ(count_colour(third.get(), rgb(0, 255, 0)) + count_colour(third.get(), rgb(255, 0, 0)), 0);
    bg_tick(bg);
    bg_reset(bg);
    EXPECT_EQ(bg.elements[0].anim_frame, 0);
    EXPECT_EQ(bg.elements[0].anim_ticks, 0);
}

TEST_F(BackgroundAnim, MissingActionIsNeitherAdvancedNorDrawn) {
    // The element asks for action 7 but only action 8 exists, so its action stays null; the
    // spriteno given as well is still not drawn for an anim.
    make_anim("[Begin Action 8]\n0,0, 0,0, 0\n", "spriteno = 0,0\n");
    EXPECT_EQ(bg.elements[0].action, nullptr);
    EXPECT_EQ(frames_over(3), (std::vector<int32_t>{0, 0, 0}));
    BitmapPtr target = draw(0);
    EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 0);
}

TEST_F(BackgroundAnim, LinkingAgainKeepsTheFrameAndRestartsItsTime) {
    // Two ticks leave frame 1, whose time is 4, with anim_ticks at 3.
    make_anim("[Begin Action 7]\n0,0, 0,0, 0\n0,1, 0,0, 4\n");
    bg_tick(bg);
    bg_tick(bg);
    EXPECT_EQ(bg.elements[0].anim_frame, 1);
    EXPECT_EQ(bg.elements[0].anim_ticks, 3);
    // Relinking keeps the frame, sets anim_ticks back to 0 and looks the frame's sprite up again.
    bg_link(bg);
    EXPECT_EQ(bg.elements[0].anim_frame, 1);
    EXPECT_EQ(bg.elements[0].anim_ticks, 0);  // the first frame's time
    EXPECT_EQ(bg.elements[0].sprite, find_sprite(bg.archive, 0, 1));
}

TEST_F(BackgroundDraw, BorrowedArchiveIsUsedForLinking) {
    SpriteArchive lent;
    fill_archive(lent, {solid_image(3, 4, 2, 2, PixRed)});
    DefFile def = def_file_from_text("[BGDef]\n[BG 1]\nspriteno = 3,4\nstart = -160, 0\n");
    bg_load(bg, def.lines, 0, def.count);
    // The element's own archive stays empty, so finding sprite 3,4 shows that linking reads
    // through the lent archive. It is set after loading and before linking.
    bg.sprites = &lent;
    bg_link(bg);
    BitmapPtr target = draw(0);
    EXPECT_EQ(getpixel(target.get(), 1, 1), rgb(255, 0, 0));
}

}  // namespace
