// explod_draw_test.cpp: where an explod's image lands (mirrored, flipped, bound or free), which
// layers draw it, and its place among the fighters and the front background in the fight frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stage/sprite_fixture.h"
#include "app/app.h"
#include "match/scene.h"
#include "rig.h"

namespace {

using rig::Rig;

// Explod image: 20x10, axis (5, 10), red with a blue first row and a white first column.
FixtureImage marked_image() {
    FixtureImage img = solid_image(30, 0, 20, 10, PixRed, 5, 10);
    for (int x = 0; x < 20; ++x) img.pixels[x] = PixBlue;
    return with_column(img, 0, PixWhite);
}

const char* const Actions =
    "[Begin Action 0]\n0,0, 0,0, 10\n"
    "[Begin Action 30]\n30,0, 0,0, 10\n"
    "[Begin Action 31]\n30,0, 0,0, 10, H\n"
    "[Begin Action 32]\n30,0, 0,0, 10, V\n"
    "[Begin Action 33]\n99,0, 0,0, 10\n";

using Placement = MarkedPlacement;

Placement find_image(BITMAP* b) { return find_marked_image(b, 5, 10); }

TEST(ExplodDraw, PlacementByFacingFlipsAndBinding) {
    struct Case {
        const char* what;
        int8_t owner_facing;
        const char* params;
        int32_t camera_x, camera_y;
        Placement expected;
    };
    // At world (0, 100), camera at 0 and no stage (zoffset 0): unmirrored the image's left
    // edge is at 160 - 5, its top at 100 - 10; mirrored its left edge is at 160 - 20 + 5.
    const std::vector<Case> cases = {
        {"facing right", 1, "anim = 30", 0, 0, {155, 90, 155, 90}},
        {"owner facing left: made absolute at once", -1, "anim = 30", 0, 0, {145, 90, 164, 90}},
        {"facing -1 of an owner facing right", 1, "anim = 30\nfacing = -1", 0, 0, {145, 90, 164, 90}},
        {"frame mirrored", 1, "anim = 31", 0, 0, {145, 90, 164, 90}},
        {"frame mirrored, facing left: back again", -1, "anim = 31", 0, 0, {155, 90, 155, 90}},
        {"vfacing -1", 1, "anim = 30\nvfacing = -1", 0, 0, {155, 100, 155, 109}},
        {"frame flipped and vfacing -1", 1, "anim = 32\nvfacing = -1", 0, 0, {155, 90, 155, 90}},
        {"bound: follows the owner's direction", -1, "anim = 30\nbindtime = 5", 0, 0, {145, 90, 164, 90}},
        {"bound for ever: its own facing", -1, "anim = 30\nbindtime = -1", 0, 0, {155, 90, 155, 90}},
        {"camera moved", 1, "anim = 30", 30, 20, {125, 70, 125, 70}},
    };
    for (const Case& c : cases) {
        Rig r("", Actions);
        fill_archive(r.data.sprites, {marked_image()});
        r.p.facing = c.owner_facing;
        r.run(std::string("type = Explod\npos = 0, 100\n") + c.params);
        ASSERT_EQ(explod_count(r.p), 1) << c.what;
        camera.x = c.camera_x;
        camera.y = c.camera_y;
        BitmapPtr target = blank_bitmap(320, 240);
        draw_explods(r.p, target.get(), 0);
        camera = Camera{};
        Placement got = find_image(target.get());
        EXPECT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_EQ(got.top, c.expected.top) << c.what;
        EXPECT_EQ(got.marker_x, c.expected.marker_x) << c.what;
        EXPECT_EQ(got.blue_y, c.expected.blue_y) << c.what;
    }
}

TEST(ExplodDraw, LayerFromSpritePriorityAndOnTop) {
    struct Case {
        const char* params;
        std::vector<int> drawn_in;  // of the layers the fight frame draws, -7 to 8
    };
    const std::vector<Case> cases = {
        {"sprpriority = 3", {3}},
        {"sprpriority = -7", {-7}},
        {"", {0}},
        {"sprpriority = 9", {}},  // outside -7..7 and not on top: never drawn
        {"sprpriority = 8", {}},
        {"sprpriority = -8", {}},
        {"sprpriority = 9\nontop = 1", {8}},
        {"sprpriority = 2\nontop = 1", {8}},
    };
    for (const Case& c : cases) {
        Rig r("", Actions);
        fill_archive(r.data.sprites, {marked_image()});
        r.run(std::string("type = Explod\nanim = 30\npos = 0, 100\n") + c.params);
        std::vector<int> drawn;
        for (int layer = -7; layer <= 8; ++layer) {
            BitmapPtr target = blank_bitmap(320, 240);
            draw_explods(r.p, target.get(), layer);
            if (count_colour(target.get(), rgb(255, 0, 0)) > 0) drawn.push_back(layer);
        }
        EXPECT_EQ(drawn, c.drawn_in) << c.params;
    }
}

TEST(ExplodDraw, ExplodsShowingOneImageShareOneDecodedSprite) {
    Rig r("", Actions);
    fill_archive(r.data.sprites, {marked_image()});
    for (int k = 0; k < 60; ++k)
        r.run("type = Explod\nanim = 30\npos = " + std::to_string(k * 3 - 90) + ", 100\nfacing = " + (k % 2 ? "-1" : "1"));
    BitmapPtr alone = blank_bitmap(320, 240);
    draw_explods(r.p, alone.get(), 0);
    ExplodDrawCache cache;
    BitmapPtr shared = blank_bitmap(320, 240);
    draw_explods(r.p, shared.get(), 0, &cache);
    EXPECT_EQ(cache.size(), 2u) << "one image, drawn as it is and mirrored";
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(getpixel(shared.get(), x, y), getpixel(alone.get(), x, y)) << x << "," << y;
    EXPECT_GT(count_colour(shared.get(), rgb(255, 0, 0)), 0);
}

TEST(ExplodDraw, MissingSpriteDrawsNothingAndUsesItsOwnPalette) {
    Rig r("", Actions);
    fill_archive(r.data.sprites, {marked_image()});
    r.run("type = Explod\nanim = 33\npos = 0, 100");  // its frame names no sprite of the archive
    r.run("type = Explod\nanim = 30\npos = 0, 100");
    // The fighter's drawing palette is not the explod's.
    std::vector<uint8_t> table(fixture_palette(), fixture_palette() + 768);
    table[PixRed * 3] = 0;
    table[PixRed * 3 + 1] = 255;
    palette_set(r.p.draw_palette, table.data());
    BitmapPtr target = blank_bitmap(320, 240, rgb(0, 0, 64));
    draw_explods(r.p, target.get(), 0);
    EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 19 * 9);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
}

// The whole fight frame: P2 red and P1 green fighters, 40x60, standing at x 0 over a
// zoffset of 200 (columns 140 to 179, rows 140 to 199), and P1's explods in blue.
class ExplodFightFrame : public testing::Test {
protected:
    void SetUp() override {
        camera = Camera{};
        stage.zoffset = 200;
        camera.stage = &stage;
        fill_archive(data.sprites, {solid_image(0, 0, 40, 60, PixRed, 20, 60), solid_image(1, 0, 40, 60, PixGreen, 20, 60),
                                    solid_image(2, 0, 10, 10, PixBlue), solid_image(3, 0, 320, 240, PixWhite)});
        data.actions = actions_from_text(
            "[Begin Action 0]\n0,0, 0,0, -1\n[Begin Action 1]\n1,0, 0,0, -1\n[Begin Action 2]\n2,0, 0,0, -1\n");
        for (Player* p : {&P1, &P2}) {
            player_construct(*p);
            p->chardata = &data;
            p->anim_owner_actions = data.actions.get();
            p->x_pos = p->y_pos = 0;
        }
        P1.enemy = &P2;
        P2.enemy = &P1;
        P1.action = find_action(data.actions.get(), 1);
        P2.action = find_action(data.actions.get(), 0);
    }
    void TearDown() override {
        camera = Camera{};
        for (Player* p : {&P1, &P2}) {
            p->explods.clear();
            p->chardata = nullptr;
            p->action = nullptr;
            p->anim_owner_actions = nullptr;
        }
    }
    // A blue 10x10 explod of P1 whose top-left corner is at screen (x, y).
    void explod(Player& p, int x, int y, const std::string& params) {
        auto c = rig::controller("type = Explod\nanim = 2\nremovetime = -1\npos = " + std::to_string(x - 160) + ", " +
                                 std::to_string(y - 200) + "\n" + params);
        execute_controller(p, *c);
    }

    Stage stage;
    CharacterData data;
};

TEST_F(ExplodFightFrame, ExplodsTakeTheirPlaceAmongTheFighters) {
    explod(P1, 145, 145, "sprpriority = 1");   // over both fighters
    explod(P1, 145, 165, "sprpriority = -1");  // under both
    explod(P1, 165, 145, "sprpriority = 0");   // over P1, drawn right after it
    explod(P2, 165, 165, "sprpriority = 0");   // over P2, then covered by P1
    explod(P1, 100, 100, "sprpriority = 7");   // beside the fighters
    BitmapPtr scene = blank_bitmap(320, 240);
    BitmapPtr frame = blank_bitmap(640, 480);
    draw_fight(scene.get(), frame.get());
    const int blue = rgb(0, 0, 255), green = rgb(0, 255, 0);
    struct Probe {
        int x, y, colour;
        const char* what;
    } probes[] = {
        {150, 150, blue, "priority 1 over the fighters"},
        {150, 170, green, "priority -1 under P1"},
        {170, 150, blue, "P1's own layer: over P1"},
        {170, 170, green, "P2's explod of layer 0 under P1"},
        {105, 105, blue, "beside the fighters"},
        {175, 190, green, "the fighter itself"},
    };
    for (const Probe& p : probes) EXPECT_EQ(getpixel(scene.get(), p.x, p.y), p.colour) << p.what;
    // The picture is what is presented: the frame buffer holds it at twice the size.
    EXPECT_EQ(getpixel(frame.get(), 300, 300), blue);
    EXPECT_EQ(getpixel(frame.get(), 300, 340), green);
}

TEST_F(ExplodFightFrame, OnTopExplodsComeOverTheFrontBackground) {
    DefFile def = def_file_from_text(
        "[BGDef]\n[BG front]\nspriteno = 3,0\nstart = -160, 0\nlayerno = 1\nwindow = 0, 0, 120, 240\n");
    bg_load(stage.background, def.lines, 0, def.count);
    stage.background.sprites = &data.sprites;
    bg_link(stage.background);
    explod(P1, 50, 50, "sprpriority = 7");          // under the front background
    explod(P2, 50, 100, "sprpriority = -3\nontop = 1");  // over it, whatever its priority
    explod(P1, 200, 50, "sprpriority = 12\nontop = 1");
    BitmapPtr scene = blank_bitmap(320, 240);
    draw_fight(scene.get(), nullptr);
    EXPECT_EQ(getpixel(scene.get(), 55, 55), rgb(255, 255, 255));
    EXPECT_EQ(getpixel(scene.get(), 55, 105), rgb(0, 0, 255));
    EXPECT_EQ(getpixel(scene.get(), 205, 55), rgb(0, 0, 255));
}

}  // namespace
