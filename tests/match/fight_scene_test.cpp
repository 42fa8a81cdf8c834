// The fight frame: fighters at their world positions (mirrored by facing), the
// order of the layers, the pause box and the stretch to the frame buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stage/sprite_fixture.h"
#include "character/character.h"
#include "fight/player.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/game.h"

namespace {

// 40x60 red image, axis (10, 50); its first column is white and its first
// row blue, so mirroring and flipping show.
FixtureImage fighter_image(int32_t group, uint8_t body = PixRed) {
    // The body colour fills the 40 by 60 image; row 0 is then made blue and column 0 white, so the
    // top-left pixel ends white.
    FixtureImage img = solid_image(group, 0, 40, 60, body, 10, 50);
    for (int x = 0; x < 40; ++x) img.pixels[x] = PixBlue;
    return with_column(img, 0, PixWhite);
}

class FightScene : public testing::Test {
protected:
    // Images 0 and 1 are the red and green fighters and image 2 a full-screen blue panel for the
    // background; both players point at the fixture's data and start at the origin facing right
    // with priority 0.
    void SetUp() override {
        camera = Camera{};
        stage.zoffset = 200;
        camera.stage = &stage;
        fill_archive(data.sprites,
                     {fighter_image(0), fighter_image(1, PixGreen), solid_image(2, 0, 320, 240, PixBlue)});
        for (Player* p : {&P1, &P2}) {
            p->chardata = &data;
            p->facing = 1;
            p->x_pos = p->y_pos = 0;
            p->sprpriority = 0;
            p->elemno = 0;
            p->draw_offset_x = p->draw_offset_y = 0;
            p->is_computer = 0;
        }
    }
    // The players are globals while data and owned die with the fixture, so the pointers into them
    // are cleared, along with the drawing palette, the pause flag and the sparks.
    void TearDown() override {
        camera = Camera{};
        for (Player* p : {&P1, &P2}) {
            p->chardata = nullptr;
            p->action = nullptr;
            p->is_computer = 0;
            palette_set(p->draw_palette, nullptr);
        }
        paused = 0;
        effect_free_all(spark_list, AnyOwner);
    }

    // Each Action stays in owned for the fixture's lifetime, so a pointer set by an earlier call
    // stays valid.
    void set_action(Player& p, const std::string& frame_line) {
        owned.push_back(actions_from_text("[Begin Action 5]\n" + frame_line + "\n"));
        p.action = owned.back().get();
    }

    Stage stage;
    CharacterData data;
    std::vector<std::unique_ptr<Action>> owned;
};

using Placement = MarkedPlacement;

// The fighter image's white column is probed halfway down, its blue row halfway across.
Placement find_image(BITMAP* b) { return find_marked_image(b, 30, 20); }

TEST_F(FightScene, FighterPositionByFacingFlipsAndOffsets) {
    struct Case {
        const char* what;
        const char* frame;
        int8_t facing;
        int draw_offset_x;
        int32_t camera_x;
        Placement expected;
    };
    // Axis (10, 50), zoffset 200: the image's top row is at 200 - 50 = 150.
    const std::vector<Case> cases = {
        {"facing right", "0,0, 0,0, 1", 1, 0, 0, {150, 150, 150, 150}},
        {"facing left: 160 + 10 - 40", "0,0, 0,0, 1", -1, 0, 0, {130, 150, 169, 150}},
        {"facing right, flipped", "0,0, 0,0, 1, H", 1, 0, 0, {150, 150, 189, 150}},
        {"facing left, flipped back", "0,0, 0,0, 1, H", -1, 0, 0, {130, 150, 130, 150}},
        {"upside down", "0,0, 0,0, 1, V", 1, 0, 0, {150, 150, 150, 209}},
        {"offsets facing right", "0,0, 5,-7, 1", 1, 1, 0, {156, 143, 156, 143}},
        {"offsets facing left go the other way", "0,0, 5,-7, 1", -1, 1, 0, {124, 143, 163, 143}},
        {"camera moved", "0,0, 0,0, 1", 1, 0, 30, {120, 150, 120, 150}},
    };
    // Facing right gives left 160 - 10 = 150; facing left mirrors about the axis, 130, with the
    // white column on the right at 169. Offsets 5 and 1 give 156 facing right and 130 - 6 = 124
    // facing left; H moves the white column to 150 + 39 = 189, V the blue row to 150 + 59 = 209.
    for (const Case& c : cases) {
        set_action(P1, c.frame);
        P1.facing = c.facing;
        P1.draw_offset_x = c.draw_offset_x;
        camera.x = c.camera_x;
        BitmapPtr target = blank_bitmap(320, 240);
        draw_fighter(P1, target.get(), 0);
        Placement got = find_image(target.get());
        EXPECT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_EQ(got.top, c.expected.top) << c.what;
        EXPECT_EQ(got.marker_x, c.expected.marker_x) << c.what;
        EXPECT_EQ(got.blue_y, c.expected.blue_y) << c.what;
    }
}

TEST_F(FightScene, FighterIsDrawnOnlyInItsPriorityLayer) {
    set_action(P1, "0,0, 0,0, 1");
    P1.sprpriority = 3;
    BitmapPtr target = blank_bitmap(320, 240);
    // With priority 3 a draw for layer 0 leaves nothing red; the draw for layer 3 paints it.
    draw_fighter(P1, target.get(), 0);
    EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 0);
    draw_fighter(P1, target.get(), 3);
    EXPECT_GT(count_colour(target.get(), rgb(255, 0, 0)), 0);
}

TEST_F(FightScene, FighterUsesItsDrawingPaletteAndMasksColourZero) {
    FixtureImage img = with_column(solid_image(3, 0, 4, 4, PixRed), 0, PixKey);
    data.sprites = SpriteArchive{};
    fill_archive(data.sprites, {img});
    set_action(P1, "3,0, 0,0, 1");
    std::vector<uint8_t> table(fixture_palette(), fixture_palette() + 768);
    // Only the red entry of the drawing palette is changed, to pure green.
    table[PixRed * 3 + 0] = 0;
    table[PixRed * 3 + 1] = 255;
    palette_set(P1.draw_palette, table.data());
    BitmapPtr target = blank_bitmap(320, 240, rgb(0, 0, 64));
    draw_fighter(P1, target.get(), 0);
    // The 4 by 4 image less its colour-0 column gives 12 green pixels and no red.
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 12);
    EXPECT_EQ(count_colour(target.get(), rgb(255, 0, 0)), 0);
    EXPECT_EQ(getpixel(target.get(), 160, 201), rgb(0, 0, 64));  // colour 0 left the target as it was
}

TEST_F(FightScene, MissingSpriteShowsTheVideText) {
    // Group 9 image 9 is not in the archive.
    set_action(P1, "9,9, 0,0, 1");
    // World (-60, -100) maps to screen (160 - 60, 200 - 100) = (100, 100), where the text is
    // centred horizontally with its top at y 100.
    P1.x_pos = -60;
    P1.y_pos = -100;
    BitmapPtr target = blank_bitmap(320, 240, rgb(0, 0, 64));
    draw_fighter(P1, target.get(), 0);
    // "image 5 0 vide" centred on (100, 100), in the 8-pixel built-in font.
    const int text_width = text_length(font, "image 5 0 vide");
    int changed = 0, outside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if (getpixel(target.get(), x, y) == rgb(0, 0, 64)) continue;
            ++changed;
            // A changed pixel outside the text's box counts against the test.
            if (y < 100 || y >= 100 + text_height(font) || x < 100 - text_width / 2 || x >= 100 + text_width / 2)
                ++outside;
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(FightScene, LayerOrderOfTheFightFrame) {
    // Both fighters at the same place; P1 green, P2 red.
    owned.push_back(actions_from_text("[Begin Action 5]\n1,0, 0,0, 1\n"));
    P1.action = owned.back().get();
    set_action(P2, "0,0, 0,0, 1");
    BitmapPtr scene = blank_bitmap(320, 240);
    BitmapPtr frame = blank_bitmap(640, 480);

    // The 320 by 240 scene is drawn and then stretched into the 640 by 480 frame.
    draw_fight(scene.get(), frame.get());
    EXPECT_EQ(getpixel(scene.get(), 170, 180), rgb(0, 255, 0));  // P1 over P2 at equal priority

    // Raising P2 to priority 1 puts it on top of P1.
    P2.sprpriority = 1;
    draw_fight(scene.get(), frame.get());
    EXPECT_EQ(getpixel(scene.get(), 170, 180), rgb(255, 0, 0));

    P2.sprpriority = 8;  // outside -7..7: never drawn
    P1.sprpriority = -8;
    // The scene is cleared so pixels left by earlier draws do not count.
    clear_to_color(scene.get(), 0);
    draw_fight(scene.get(), frame.get());
    EXPECT_EQ(count_colour(scene.get(), rgb(255, 0, 0)) + count_colour(scene.get(), rgb(0, 255, 0)), 0);
    P1.sprpriority = P2.sprpriority = 0;

    // Sparks of layer 1 come over the fighters; the front background over both.
    std::unique_ptr<Action> spark = actions_from_text("[Begin Action 1]\n1,0, 0,0, 5\n");
    set_action(P1, "0,0, 0,0, 1");
    // The spark draws green image 1 at world (0, 0) on layer 1, and P1 is now red, so green at
    // (170, 180) can only come from the spark.
    spark_add(1, spark.get(), &data.sprites, 0, 0, 1, nullptr);
    draw_fight(scene.get(), frame.get());
    EXPECT_EQ(getpixel(scene.get(), 170, 180), rgb(0, 255, 0));

    DefFile def = def_file_from_text("[BGDef]\n[BG front]\nspriteno = 2,0\nstart = -160, 0\nlayerno = 1\nwindow = 0, 0, 165, 240\n"
                                     "[BG back]\nspriteno = 2,0\nstart = -160, 0\n");
    // The front layer's window stops at x 165, so at (160, 180) the blue panel covers the spark
    // and at (170, 180) it does not.
    bg_load(stage.background, def.lines, 0, def.count);
    stage.background.sprites = &data.sprites;
    // The archive is attached before bg_link is called.
    bg_link(stage.background);
    draw_fight(scene.get(), frame.get());
    EXPECT_EQ(getpixel(scene.get(), 160, 180), rgb(0, 0, 255));  // front layer
    EXPECT_EQ(getpixel(scene.get(), 170, 180), rgb(0, 255, 0));  // outside its window: the spark
    EXPECT_EQ(getpixel(scene.get(), 300, 10), rgb(0, 0, 255));   // back layer behind everything

    // The scene is stretched to twice its size.
    for (int y : {0, 90, 179, 239})
        for (int x : {0, 160, 170, 319}) EXPECT_EQ(getpixel(frame.get(), 2 * x, 2 * y), getpixel(scene.get(), x, y));
}

TEST_F(FightScene, PauseBoxAndComputerMarks) {
    BitmapPtr scene = blank_bitmap(320, 240, rgb(0, 0, 64));
    BitmapPtr frame = blank_bitmap(640, 480);
    // TearDown sets paused and is_computer back to 0.
    paused = 1;
    P2.is_computer = 1;
    draw_fight(scene.get(), frame.get());
    // The box's corners at (132, 157) and (187, 169) are black, while the pixels just outside them
    // keep the background.
    EXPECT_EQ(getpixel(scene.get(), 132, 157), 0);
    EXPECT_EQ(getpixel(scene.get(), 187, 169), 0);
    EXPECT_EQ(getpixel(scene.get(), 131, 157), rgb(0, 0, 64));
    EXPECT_EQ(getpixel(scene.get(), 188, 169), rgb(0, 0, 64));
    // "AI" ends at the right edge of the screen for P2; nothing for P1.
    int right = 0, left = 0;
    // Rows 200 to 207 are scanned at each screen edge, 20 columns wide.
    for (int y = 200; y < 208; ++y) {
        for (int x = 300; x < 320; ++x) right += getpixel(scene.get(), x, y) != rgb(0, 0, 64);
        for (int x = 0; x < 20; ++x) left += getpixel(scene.get(), x, y) != rgb(0, 0, 64);
    }
    // Only the computer player's side shows the mark.
    EXPECT_GT(right, 0);
    EXPECT_EQ(left, 0);
}

}  // namespace
