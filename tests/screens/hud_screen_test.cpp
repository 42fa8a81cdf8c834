// hud_screen_test.cpp: a whole HUD loaded from a fight file and drawn frame after frame into a
// memory bitmap: the bars' pixels at their lengths while they grow and once they have settled,
// the face from the fighter's own archive, names, time and win icons where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "match/match.h"
#include "match/scene.h"
#include "character/character.h"
#include "error_capture.h"
#include "fight/player.h"
#include "screens/screens.h"
#include "hud_test_art.h"
#include "screens/hud.h"

namespace {

class HudScreen : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("data"));
        std::filesystem::copy_file(std::string(VOSTRI_FIXTURES) + "/hud/fight.def", dir.file("data/fight.def"));
        dir.write("data/hud.sff", encode_sff({
                                      solid_sprite(1, 0, 112, 6, ArtGrey, 112, 0),
                                      solid_sprite(1, 1, 112, 6, ArtRed, 112, 0),
                                      solid_sprite(2, 0, 112, 6, ArtGrey, 0, 0),
                                      solid_sprite(2, 1, 112, 6, ArtRed, 0, 0),
                                      solid_sprite(3, 1, 112, 4, ArtBlue, 112, 0),
                                      solid_sprite(3, 2, 2, 2, ArtYellow),
                                      solid_sprite(4, 1, 112, 4, ArtBlue, 0, 0),
                                      solid_sprite(5, 0, 12, 12, ArtGrey),
                                      solid_sprite(7, 0, 4, 4, ArtRed),
                                      solid_sprite(7, 3, 4, 4, ArtYellow),
                                      solid_sprite(9000, 0, 8, 8, ArtCyan),  // not the fighter's face
                                  }));
        WorkingDir cwd(dir.file(""));
        ASSERT_TRUE(cwd.moved);
        ErrorCapture errors;
        load_fight_hud(hud, file_name("data/fight.def"));
        ASSERT_TRUE(errors.messages.empty()) << errors.messages.front();

        fill_archive(face_sprites, {solid_sprite(9000, 0, 8, 8, ArtGreen)});
        HudFighter& p1 = view.side[0];
        p1.life = 500;
        p1.life_max = 1000;
        p1.power = 3000;
        p1.power_max = 3000;
        p1.face_sprites = &face_sprites;
        p1.displayname = "Ana";
        p1.wins = 2;
        rounds = {{KoNormal, 0}, {KoThrow, 0}};
        p1.rounds = &rounds;
        HudFighter& p2 = view.side[1];
        p2.life = 1000;
        p2.life_max = 1000;
        p2.power = 0;
        p2.power_max = 3000;
        p2.displayname = "Bo";
        view.time_limit = 99;
        view.fight_timer = 61;
    }

    // One drawn fight frame: the three passes.
    BitmapPtr frames(int count) {
        BitmapPtr target;
        for (int i = 0; i < count; ++i) {
            target = hud_target();
            for (int layer = 0; layer < 3; ++layer) draw_hud(hud, target.get(), layer, view);
        }
        return target;
    }

    ScratchDir dir{"hud_screen"};
    FightHudRecord hud;
    SpriteArchive face_sprites;
    std::vector<RoundRecord> rounds;
    HudView view;
};

using Span = std::pair<int, int>;

TEST_F(HudScreen, BarsGrowThreePixelsPerFrameFromEmpty) {
    BitmapPtr shot = frames(10);
    // The fronts are drawn in pass 0 of the tenth frame, after 9 x 3 + 1 steps: side 2 shows
    // columns 174 to 201, side 1 from 146 - 28 - 1.
    EXPECT_EQ(colour_span(shot.get(), 14, art_colour(ArtRed)).second, 174 + 28 - 1);
    EXPECT_EQ(colour_span(shot.get(), 16, art_colour(ArtRed)).first, 146 - 28 - 1);
}

TEST_F(HudScreen, SettledBarsShowTheirLengthsAtTheirPixels) {
    BitmapPtr shot = frames(60);
    const int red = art_colour(ArtRed), blue = art_colour(ArtBlue), grey = art_colour(ArtGrey);
    // Life 500 of 1000 over -110: shown -55, and side 1's edge one column further out.
    EXPECT_EQ(colour_span(shot.get(), 14, red), Span(90, 283));
    EXPECT_EQ(getpixel(shot.get(), 89, 14), grey);
    EXPECT_EQ(getpixel(shot.get(), 146, 14), makecol(0, 0, 0));
    EXPECT_EQ(getpixel(shot.get(), 173, 19), makecol(0, 0, 0));
    // Side 2's full life over 110: 174 to 283, the background's last columns left grey.
    EXPECT_EQ(getpixel(shot.get(), 284, 19), grey);
    EXPECT_EQ(getpixel(shot.get(), 285, 19), grey);
    // Full power over -80 (no extra column); side 2 without power shows only its background.
    EXPECT_EQ(colour_span(shot.get(), 29, blue), Span(66, 145));
    EXPECT_EQ(getpixel(shot.get(), 65, 29), grey);
    EXPECT_EQ(colour_span(shot.get(), 29, grey).second, 285);
    // The power counter at pos + its offset.
    EXPECT_EQ(getpixel(shot.get(), 46, 28), art_colour(ArtYellow));
}

TEST_F(HudScreen, FaceComesFromTheFightersOwnArchive) {
    BitmapPtr shot = frames(1);
    EXPECT_EQ(getpixel(shot.get(), 4, 40), art_colour(ArtGrey));
    EXPECT_EQ(getpixel(shot.get(), 6, 42), art_colour(ArtGreen));
    EXPECT_EQ(getpixel(shot.get(), 13, 49), art_colour(ArtGreen));
    view.side[0].face_sprites = nullptr;
    shot = frames(1);
    EXPECT_EQ(getpixel(shot.get(), 6, 42), art_colour(ArtGrey)) << "no archive, no face";
}

// Pixels that are not black inside a rectangle.
int lit_pixels(BITMAP* bmp, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) count += getpixel(bmp, x, y) != makecol(0, 0, 0);
    return count;
}

TEST_F(HudScreen, NamesSitOnTheirPosLineFromTheLeftAndToTheRight) {
    BitmapPtr shot = frames(1);
    const int height = text_height(font);
    const int width = text_length(font, "Ana");
    EXPECT_GT(lit_pixels(shot.get(), 36, 70 - height, 36 + width - 1, 69), 0);
    EXPECT_EQ(lit_pixels(shot.get(), 0, 70, 80, 78), 0) << "nothing under side 1's line";
    EXPECT_EQ(lit_pixels(shot.get(), 36 + width, 60, 100, 69), 0);
    EXPECT_GT(lit_pixels(shot.get(), 284 - text_length(font, "Bo"), 70 - height, 283, 69), 0);
    EXPECT_EQ(lit_pixels(shot.get(), 284, 60, 319, 78), 0) << "side 2's name ends at pos x";
}

TEST_F(HudScreen, TimeAndWinIconsAreWhereTheFileSays) {
    BitmapPtr shot = frames(1);
    BitmapPtr alone = hud_target();
    textout_centre_ex(alone.get(), font, "98", 160, 16, -1, _textmode);
    for (int y = 16; y < 16 + text_height(font); ++y)
        for (int x = 148; x < 172; ++x) ASSERT_EQ(getpixel(shot.get(), x, y), getpixel(alone.get(), x, y)) << x << "," << y;
    EXPECT_EQ(getpixel(shot.get(), 36, 80), art_colour(ArtRed));
    EXPECT_EQ(getpixel(shot.get(), 46, 80), art_colour(ArtYellow));
}

// The fight frame's HUD pass with the global HUD, fighters and match, each put back after.
TEST(FightFrameHud, PassReadsTheFightersAndTheMatch) {
    FightHudRecord saved_hud = std::move(FightHud);
    FightHud = FightHudRecord{};
    const int saved_life = P1.life;
    RosterEntry* const saved_entry = P1.roster_entry;
    CharacterData* const saved_data = P1.chardata;
    fill_archive(FightHud.sprites, {solid_sprite(1, 1, 100, 2, ArtRed), solid_sprite(7, 0, 4, 4, ArtYellow)});
    HudSide& bar = FightHud.lifebar.side[1];
    bar.pos[0] = 200;
    bar.front.spr[0] = 1;
    bar.front.spr[1] = 1;
    bar.range[1] = 100;
    FightHud.winicon.side[0].pos[0] = 10;
    FightHud.winicon.side[0].pos[1] = 100;
    FightHud.winicon.side[0].n.spr[0] = 7;
    FightHud.winicon.side[0].n.spr[1] = 0;
    FightHud.winicon.useiconupto = 3;
    FightHud.time.counter.font[2] = 2;  // no counter in the picture

    CharacterData data;  // life 1000
    RosterEntry entry;
    entry.displayname = "Cyd";
    FightHud.name.side[0].pos[0] = 40;
    FightHud.name.side[0].pos[1] = 60;
    P1.chardata = &data;
    P1.roster_entry = &entry;
    P1.life = 1000;
    P2.chardata = &data;
    P2.life = 250;
    match.p1_wins = 1;
    match.p1_record = MatchRecord{};
    match.p1_record.round_records = {{KoNormal, 0}};

    BitmapPtr target;
    for (int frame = 0; frame < 40; ++frame) {
        target = hud_target();
        for (int layer = 0; layer < 3; ++layer) draw_fight_hud_layer(target.get(), layer);
    }
    EXPECT_EQ(colour_span(target.get(), 0, art_colour(ArtRed)), Span(200, 224));
    EXPECT_EQ(getpixel(target.get(), 10, 100), art_colour(ArtYellow));
    EXPECT_GT(lit_pixels(target.get(), 40, 60 - text_height(font), 40 + text_length(font, "Cyd"), 59), 0);

    match.p1_wins = 0;
    match.p1_record = MatchRecord{};
    P2.chardata = nullptr;
    P2.life = 0;
    P1.life = saved_life;
    P1.roster_entry = saved_entry;
    P1.chardata = saved_data;
    FightHud = std::move(saved_hud);
}

}  // namespace
