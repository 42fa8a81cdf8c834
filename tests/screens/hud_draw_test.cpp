// hud_draw_test.cpp: the HUD's rules drawn into memory bitmaps: bar lengths and their sliding,
// the time counter, win icons from the round records, element layers, offsets and facing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "match/match.h"
#include "hud_test_art.h"
#include "screens/hud.h"

namespace {

TEST(HudBars, TargetLengthIsRangeTimesValueOverMaximumTruncatedTowardZero) {
    struct Case {
        int32_t range, value, maximum, expected;
    };
    const Case cases[] = {
        {150, 500, 1000, 75},     {-110, 1000, 1000, -110}, {110, 0, 1000, 0},
        {-110, 333, 1000, -36},   {110, 333, 1000, 36},     {80, 3000, 3000, 80},
        {150, 1000, 0, 0},        // no maximum: no length, no fault
        {150, 2000000000, 2000000000, 150},  // the product does not wrap
        {-150, INT32_MAX, 1, INT32_MIN},     // nor does the quotient
    };
    for (const Case& c : cases) {
        // The loop runs every case in one test, so the trace labels a failure with the inputs that
        // caused it.
        SCOPED_TRACE(std::to_string(c.range) + " " + std::to_string(c.value) + "/" + std::to_string(c.maximum));
        EXPECT_EQ(bar_target(c.range, c.value, c.maximum), c.expected);
    }
}

// bar_step changes the length in place by exactly one toward the target, whatever the gap and in
// either direction, and leaves it alone once equal: 0 toward 75 gives 1, 75 toward 50 gives 74, -3
// toward 0 gives -2.
TEST(HudBars, ShownLengthMovesOneStepTowardItsTarget) {
    struct Case {
        int32_t shown, target, expected;
    };
    const Case cases[] = {{0, 75, 1}, {74, 75, 75}, {75, 75, 75}, {75, 50, 74}, {0, -110, -1}, {-3, 0, -2}};
    for (const Case& c : cases) {
        int32_t shown = c.shown;
        bar_step(shown, c.target);
        EXPECT_EQ(shown, c.expected) << c.shown << " toward " << c.target;
    }
}

// Gives both sides the same life and maximum, so one view drives both bars.
HudView view_with_life(int32_t life, int32_t life_max) {
    HudView view;
    for (HudFighter& f : view.side) {
        f.life = life;
        f.life_max = life_max;
    }
    return view;
}

// draw_hud steps each bar once per call, whatever the layer, so a frame drawn as layers 0, 1 and 2
// moves it three steps. Side 0's bar runs left: its target is -110*500/1000 = -55, while side 1's
// is 150*500/1000 = 75.
TEST(HudBars, EveryPassSlidesTheBarsThreeStepsPerFrame) {
    FightHudRecord hud;
    hud.lifebar.side[0].range[1] = -110;
    hud.lifebar.side[1].range[1] = 150;
    BitmapPtr target = hud_target();
    const HudView view = view_with_life(500, 1000);
    for (int layer = 0; layer < 3; ++layer) draw_hud(hud, target.get(), layer, view);
    EXPECT_EQ(hud.lifebar.shown[0], -3);
    EXPECT_EQ(hud.lifebar.shown[1], 3);
    // After 3 + 100 steps both bars have arrived and stopped. Side 0 needs 52 steps to go from -3
    // to -55 and side 1 needs 72 to go from 3 to 75, so neither overshoots its target.
    for (int pass = 0; pass < 100; ++pass) draw_hud(hud, target.get(), pass % 3, view);
    EXPECT_EQ(hud.lifebar.shown[0], -55);
    EXPECT_EQ(hud.lifebar.shown[1], 75);
    // Recovery slides back the same way.
    const HudView full = view_with_life(1000, 1000);
    // Full life raises side 1's target to 150, and three calls take it from 75 to 78.
    for (int layer = 0; layer < 3; ++layer) draw_hud(hud, target.get(), layer, full);
    EXPECT_EQ(hud.lifebar.shown[1], 78);
}

// With power_max 0, draw_hud leaves the shown length at -20 instead of stepping toward
// bar_target's 0. Once the maximum is 1000 the target becomes -80, and one call steps it to -21.
TEST(HudBars, PowerBarWithoutMaximumKeepsItsLength) {
    FightHudRecord hud;
    hud.powerbar.side[0].range[1] = -80;
    hud.powerbar.shown[0] = -20;
    HudView view;
    view.side[0].power = 1000;
    view.side[0].power_max = 0;
    BitmapPtr target = hud_target();
    draw_hud(hud, target.get(), 0, view);
    EXPECT_EQ(hud.powerbar.shown[0], -20);
    view.side[0].power_max = 1000;
    draw_hud(hud, target.get(), 0, view);
    EXPECT_EQ(hud.powerbar.shown[0], -21);
}

// time_counter_value takes whole counts of framespercount off the limit. At 60 frames a count,
// timer 59 still shows 99, 60 shows 98 and 120 shows 97, while 700 frames is 11 counts and takes
// 10 down to -1. A negative limit gives -1 whatever the timer, and a framespercount of 0 or below
// stops the counting and leaves the limit.
TEST(HudTime, CounterShowsTheLimitLessTheCountsElapsed) {
    struct Case {
        int32_t limit, fight_timer, framespercount, expected;
    };
    const Case cases[] = {
        {-1, 500, 60, -1}, {-5, 0, 60, -1}, {99, 0, 60, 99},   {99, 59, 60, 99}, {99, 60, 60, 98},
        {99, 119, 60, 98}, {99, 120, 60, 97}, {10, 700, 60, -1}, {99, 500, 0, 99}, {99, 500, -4, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.fight_timer) + " " +
                     std::to_string(c.framespercount));
        EXPECT_EQ(time_counter_value(c.limit, c.fight_timer, c.framespercount), c.expected);
    }
}

// The pixels of text drawn alone, for comparing with what the HUD drew there.
BitmapPtr text_alone(const std::string& text, int x, int y, int alignment) {
    // Alignment -1, 0 and 1 pick left, centred and right text, and any other value returns the
    // blank bitmap. The -1 colour makes Allegro use the font's own colours.
    BitmapPtr bmp = hud_target();
    if (alignment == -1) textout_ex(bmp.get(), font, text.c_str(), x, y, -1, _textmode);
    if (alignment == 0) textout_centre_ex(bmp.get(), font, text.c_str(), x, y, -1, _textmode);
    if (alignment == 1) textout_right_ex(bmp.get(), font, text.c_str(), x, y, -1, _textmode);
    return bmp;
}

// Walks a's size, so b must be at least as large; every caller passes two hud_target bitmaps.
int differing_pixels(BITMAP* a, BITMAP* b) {
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) count += getpixel(a, x, y) != getpixel(b, x, y);
    return count;
}

// The counter goes at time pos plus counter offset, (160+4, 16-2) = (164, 14), and font[2] sets
// its alignment. Timers 0, 60 and 125 at 60 frames a count show 99, 98 and 97.
TEST(HudTime, CounterIsDrawnAlignedInItsLayerOnly) {
    struct Case {
        int alignment;
        int32_t fight_timer;
        const char* shown;
    };
    const Case cases[] = {{-1, 0, "99"}, {0, 60, "98"}, {1, 125, "97"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        FightHudRecord hud;
        hud.time.pos[0] = 160;
        hud.time.pos[1] = 16;
        hud.time.counter.offset[0] = 4;
        hud.time.counter.offset[1] = -2;
        hud.time.counter.font[2] = c.alignment;
        hud.time.counter.layerno = 2;
        hud.time.framespercount = 60;
        HudView view;
        view.time_limit = 99;
        view.fight_timer = c.fight_timer;
        BitmapPtr drawn = hud_target();
        draw_hud(hud, drawn.get(), 0, view);
        draw_hud(hud, drawn.get(), 1, view);
        // A fresh hud_target is the blank reference, so layers 0 and 1 must leave the bitmap
        // untouched.
        EXPECT_EQ(differing_pixels(drawn.get(), hud_target().get()), 0) << "drawn outside its layer";
        draw_hud(hud, drawn.get(), 2, view);
        BitmapPtr expected = text_alone(c.shown, 164, 14, c.alignment);
        // After layer 2, the whole bitmap must match the same text drawn alone at (164, 14), which
        // also rules out stray pixels elsewhere.
        EXPECT_EQ(differing_pixels(drawn.get(), expected.get()), 0);
    }
}

// Alignment 2 is none of -1, 0 or 1, so the counter draws nothing. WinIconRig relies on this to
// keep the time out of its pictures.
TEST(HudTime, UnknownAlignmentDrawsNothing) {
    FightHudRecord hud;
    hud.time.pos[0] = 160;
    hud.time.counter.font[2] = 2;
    HudView view;
    view.time_limit = 99;
    BitmapPtr drawn = hud_target();
    draw_hud(hud, drawn.get(), 0, view);
    EXPECT_EQ(differing_pixels(drawn.get(), hud_target().get()), 0);
}

// The 4x3 red sprite has its axis at (1, 1), so it covers x 59 to 62 and y 54 to 56. Its element
// has layerno 1, so the same checks must see red only when draw_hud is called with layer 1.
TEST(HudElements, ElementIsDrawnOnlyInItsLayerAndAtItsOffset) {
    FightHudRecord hud;
    fill_archive(hud.sprites, {solid_sprite(1, 0, 4, 3, ArtRed, 1, 1)});
    HudSide& side = hud.lifebar.side[0];
    side.pos[0] = 50;
    side.pos[1] = 60;
    side.bg0.spr[0] = 1;
    side.bg0.spr[1] = 0;
    side.bg0.layerno = 1;
    side.bg0.offset[0] = 10;
    side.bg0.offset[1] = -5;
    const int red = art_colour(ArtRed);
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        BitmapPtr target = hud_target();
        draw_hud(hud, target.get(), layer, HudView{});
        // Top-left corner at pos + offset - axis = (59, 54).
        EXPECT_EQ(getpixel(target.get(), 59, 54) == red, layer == 1);
        // This is the sprite's bottom-right pixel. The next two checks sit one past its right edge
        // and one below its bottom, which pins down both its size and its place.
        EXPECT_EQ(getpixel(target.get(), 62, 56) == red, layer == 1);
        EXPECT_NE(getpixel(target.get(), 63, 54), red);
        EXPECT_NE(getpixel(target.get(), 59, 57), red);
    }
}

// The archive holds only (0,0) and (2,0). A negative group or image, an image the group lacks
// (2,5) and an absent group (3,0) must each leave the target blank.
TEST(HudElements, NothingIsDrawnWithoutBothSpriteNumbersOrWithoutTheSprite) {
    SpriteArchive archive;
    fill_archive(archive, {solid_sprite(0, 0, 4, 4, ArtRed), solid_sprite(2, 0, 4, 4, ArtRed)});
    const int32_t sprites[][2] = {{-1, 0}, {0, -1}, {-1, -1}, {2, 5}, {3, 0}};
    for (const auto& spr : sprites) {
        HudElement e;
        e.spr[0] = spr[0];
        e.spr[1] = spr[1];
        BitmapPtr target = hud_target();
        draw_element(e, target.get(), 0, 10, 10, archive);
        EXPECT_EQ(differing_pixels(target.get(), hud_target().get()), 0) << spr[0] << "," << spr[1];
    }
}

// With its axis at column 1, the sprite's left edge lands at 100 - 1 = 99, so red covers 99 to 102
// and blue covers 103 to 106. colour_span gives the first and last column of a colour along row
// 20.
TEST(HudElements, FacingMinusOneMirrorsAroundTheAxis) {
    SpriteArchive archive;
    // Red on the left half, blue on the right, axis one column in from the left.
    fill_archive(archive, {solid_sprite(1, 0, 8, 2, ArtRed, ArtBlue, 1, 0)});
    HudElement e;
    e.spr[0] = 1;
    e.spr[1] = 0;
    BitmapPtr normal = hud_target();
    draw_element(e, normal.get(), 0, 100, 20, archive);
    EXPECT_EQ(colour_span(normal.get(), 20, art_colour(ArtRed)), std::make_pair(99, 102));
    EXPECT_EQ(colour_span(normal.get(), 20, art_colour(ArtBlue)), std::make_pair(103, 106));
    e.facing = -1;
    BitmapPtr mirrored = hud_target();
    draw_element(e, mirrored.get(), 0, 100, 20, archive);
    // x = 100 + axis 1 - width 8 = 93; the blue half now comes first.
    EXPECT_EQ(colour_span(mirrored.get(), 20, art_colour(ArtBlue)), std::make_pair(93, 96));
    EXPECT_EQ(colour_span(mirrored.get(), 20, art_colour(ArtRed)), std::make_pair(97, 100));
}

// The sprite is clear on its left half and green on its right. Drawn at the origin over grey,
// column 0 keeps the grey while column 2 turns green.
TEST(HudElements, ClearIndexLeavesTheBackgroundVisible) {
    SpriteArchive archive;
    fill_archive(archive, {solid_sprite(1, 0, 4, 4, ArtClear, ArtGreen)});
    HudElement e;
    e.spr[0] = 1;
    e.spr[1] = 0;
    BitmapPtr target = hud_target();
    clear_to_color(target.get(), art_colour(ArtGrey));
    draw_element(e, target.get(), 0, 0, 0, archive);
    EXPECT_EQ(getpixel(target.get(), 0, 0), art_colour(ArtGrey));
    EXPECT_EQ(getpixel(target.get(), 2, 0), art_colour(ArtGreen));
}

// Win icons: 4x4 squares, one colour per kind, and a 2x2 white perfect mark on the top left.
struct WinIconRig {
    // The HUD the win-icon tests draw; only its winicon section, its sprites and the time
    // counter's alignment are set.
    FightHudRecord hud;
    // records hands out pointers into these lists, and HudView keeps them, so earlier lists must
    // stay where they are while later ones are added.
    std::deque<std::vector<RoundRecord>> owned;  // a deque keeps the lists in place

    // Images 0 to 7 of group 7 are 4x4 squares in the listed colours, and image 8 is the 2x2 white
    // perfect mark. The nine icon elements take images 0 to 8 in turn, so n is red, s green, h
    // blue, throw_ yellow, c cyan, t grey, suicide red, teammate green and perfect white.
    WinIconRig() {
        const uint8_t colours[] = {ArtRed, ArtGreen, ArtBlue, ArtYellow, ArtCyan, ArtGrey, ArtRed, ArtGreen};
        std::vector<SffEntry> art;
        for (int i = 0; i < 8; ++i) art.push_back(solid_sprite(7, i, 4, 4, colours[i]));
        art.push_back(solid_sprite(7, 8, 2, 2, ArtWhite));
        fill_archive(hud.sprites, art);
        for (HudSide& side : hud.winicon.side) {
            HudElement* icons[] = {&side.n, &side.s, &side.h, &side.throw_, &side.c,
                                   &side.t, &side.suicide, &side.teammate, &side.perfect};
            for (int i = 0; i < 9; ++i) {
                icons[i]->spr[0] = 7;
                icons[i]->spr[1] = i;
            }
            // Each further icon is placed one iconoffset from the last. Side 0 steps 10 right and
            // 1 down, while side 1, overridden below, steps 10 left and 1 down.
            side.iconoffset[0] = 10;
            side.iconoffset[1] = 1;
            // The win count drawn in place of the icons is left aligned at its position.
            side.counter.font[2] = -1;
        }
        hud.winicon.side[0].pos[0] = 20;
        hud.winicon.side[0].pos[1] = 50;
        hud.winicon.side[1].pos[0] = 200;
        hud.winicon.side[1].pos[1] = 50;
        hud.winicon.side[1].iconoffset[0] = -10;
        // Up to four wins show as icons; more show the count instead.
        hud.winicon.useiconupto = 4;
        hud.time.counter.font[2] = 2;  // keeps the time counter out of the pictures
    }

    // A list of records of these (kind, perfect) pairs, in filing order.
    const std::vector<RoundRecord>* records(const std::vector<std::pair<int32_t, uint8_t>>& rounds) {
        // emplace_back adds an empty list at the end, leaves the earlier lists unmoved and returns
        // the new one to be filled.
        std::vector<RoundRecord>& list = owned.emplace_back();
        for (const auto& [kind, perfect] : rounds) list.push_back({kind, perfect});
        return &list;
    }
};

// Positions and offsets near the int limits put an element far off the screen: their sums stop
// there instead of wrapping round onto it (INT32_MAX twice would wrap to -2).
TEST(HudElements, FarPositionsAndOffsetsStayOffTheScreen) {
    struct Case {
        int32_t pos[2], offset[2], iconoffset[2];
    };
    const std::vector<Case> cases = {
        {{INT32_MAX, 60}, {INT32_MAX, 0}, {0, 0}},
        {{50, INT32_MAX}, {0, INT32_MAX}, {0, 0}},
        {{INT32_MIN, INT32_MIN}, {INT32_MIN, INT32_MIN}, {0, 0}},
        {{INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}},
        {{INT32_MIN, 60}, {0, 0}, {INT32_MIN, 0}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        FightHudRecord hud;
        fill_archive(hud.sprites, {solid_sprite(1, 0, 8, 8, ArtRed)});
        // One side from each of five sections is used, each with five elements given the sprite,
        // so every way an element is placed gets the far values.
        for (HudSide* side : {&hud.lifebar.side[0], &hud.powerbar.side[1], &hud.face.side[0], &hud.name.side[1],
                              &hud.winicon.side[0]}) {
            side->pos[0] = c.pos[0];
            side->pos[1] = c.pos[1];
            side->iconoffset[0] = c.iconoffset[0];
            side->iconoffset[1] = c.iconoffset[1];
            for (HudElement* e : {&side->bg0, &side->front, &side->bg, &side->n, &side->counter}) {
                e->spr[0] = 1;
                e->spr[1] = 0;
                e->offset[0] = c.offset[0];
                e->offset[1] = c.offset[1];
            }
        }
        // The time counter gets the same far position, and its text must stay off the bitmap too.
        hud.time.pos[0] = c.pos[0];
        hud.time.pos[1] = c.pos[1];
        hud.time.counter.offset[0] = c.offset[0];
        hud.time.counter.offset[1] = c.offset[1];
        hud.winicon.useiconupto = 4;
        // Only the rig's records are used; its own HUD is never drawn.
        WinIconRig rig;
        HudView view;
        view.time_limit = 99;
        view.side[0].life = view.side[0].life_max = 1000;
        view.side[1].power = view.side[1].power_max = 3000;
        // Three KoNormal wins under useiconupto 4 draw icons through side 0's n element, which
        // carries the sprite here, stepping by iconoffset each time.
        view.side[0].wins = 3;
        view.side[0].rounds = rig.records({{KoNormal, 0}, {KoNormal, 0}, {KoNormal, 0}});
        view.side[1].displayname = "Sparro";  // a name's text, too, far off the screen
        BitmapPtr target = hud_target();
        draw_hud(hud, target.get(), 0, view);
        // Every element lands far off the bitmap, so the bitmap must stay blank.
        EXPECT_EQ(differing_pixels(target.get(), hud_target().get()), 0);
    }
}

// Side 0 starts at (20, 50) and steps (10, 1). The red n square covers 20..23 × 50..53, with the
// white mark over 20..21 × 50..51. RoundLost takes no slot, so the yellow throw square lands at
// (30, 51) and covers 30..33 × 51..54. Its record is not perfect, so (30, 52) stays yellow where a
// mark would have turned it white.
TEST(HudWinIcons, KindsPickTheirIconsLostRoundsAreSkippedAndPerfectIsAddedOnTop) {
    WinIconRig rig;
    HudView view;
    view.side[0].wins = 2;
    view.side[0].rounds = rig.records({{KoNormal, 1}, {RoundLost, 0}, {KoThrow, 0}});
    BitmapPtr target = hud_target();
    draw_hud(rig.hud, target.get(), 0, view);
    // n at pos with perfect over its top-left corner, then throw at pos + iconoffset.
    EXPECT_EQ(getpixel(target.get(), 20, 50), art_colour(ArtWhite));
    EXPECT_EQ(getpixel(target.get(), 23, 53), art_colour(ArtRed));
    EXPECT_EQ(getpixel(target.get(), 30, 51), art_colour(ArtYellow));
    EXPECT_EQ(getpixel(target.get(), 33, 54), art_colour(ArtYellow));
    EXPECT_EQ(getpixel(target.get(), 30, 52), art_colour(ArtYellow)) << "throw is not perfect";
    // (40, 52) lies inside where a third slot would begin, so it must stay black.
    EXPECT_EQ(getpixel(target.get(), 40, 52), makecol(0, 0, 0)) << "the lost round takes no place";
}

// The eight kinds from KoNormal through 107 map in order onto n, s, h, throw_, c, t, suicide and
// teammate. Kinds 0, 99, RoundLost, 109 and -100 have no icon.
TEST(HudWinIcons, EachKindHasItsIconAndOthersHaveNone) {
    WinIconRig rig;
    const HudSide& side = rig.hud.winicon.side[0];
    const HudElement* expected[] = {&side.n, &side.s, &side.h, &side.throw_, &side.c, &side.t, &side.suicide,
                                    &side.teammate};
    for (int32_t kind = KoNormal; kind <= 107; ++kind) EXPECT_EQ(win_icon_of_kind(side, kind), expected[kind - KoNormal]);
    for (int32_t kind : {0, 99, int(RoundLost), 109, -100}) EXPECT_EQ(win_icon_of_kind(side, kind), nullptr) << kind;
}

// Side 1 starts at (200, 50). A record of kind 0 has no icon, yet its perfect mark is still drawn
// and its slot is used up. The following KoSpecial icon, the green s, therefore appears one step
// on at (190, 51), not at (200, 50).
TEST(HudWinIcons, UnknownKindStillShowsPerfectAndAdvances) {
    WinIconRig rig;
    HudView view;
    view.side[1].wins = 2;
    view.side[1].rounds = rig.records({{0, 1}, {KoSpecial, 0}});
    BitmapPtr target = hud_target();
    draw_hud(rig.hud, target.get(), 0, view);
    EXPECT_EQ(getpixel(target.get(), 200, 50), art_colour(ArtWhite));
    EXPECT_EQ(getpixel(target.get(), 203, 53), makecol(0, 0, 0)) << "no kind icon for kind 0";
    // Side 2 steps left: s at (190, 51).
    EXPECT_EQ(getpixel(target.get(), 190, 51), art_colour(ArtGreen));
    EXPECT_EQ(getpixel(target.get(), 193, 54), art_colour(ArtGreen));
}

// The count replaces the icons when wins exceeds useiconupto. 1 > 0 and 5 > 4 show the number, 4
// wins at a limit of 4 show icons, and no wins shows nothing. The number goes at pos plus counter
// offset, (23, 51), left aligned.
TEST(HudWinIcons, MoreWinsThanUseiconuptoShowsTheNumberInstead) {
    struct Case {
        int32_t useiconupto, wins;
        bool number;
    };
    const Case cases[] = {{0, 1, true}, {4, 5, true}, {4, 4, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.useiconupto) + " " + std::to_string(c.wins));
        WinIconRig rig;
        rig.hud.winicon.useiconupto = c.useiconupto;
        rig.hud.winicon.side[0].counter.offset[0] = 3;
        rig.hud.winicon.side[0].counter.offset[1] = 1;
        HudView view;
        view.side[0].wins = c.wins;
        // The records are c.wins KoNormal wins with no perfect, so every icon is the plain red n
        // square.
        std::vector<std::pair<int32_t, uint8_t>> rounds(size_t(c.wins), {KoNormal, 0});
        view.side[0].rounds = rig.records(rounds);
        BitmapPtr target = hud_target();
        draw_hud(rig.hud, target.get(), 0, view);
        if (c.number) {
            BitmapPtr expected = text_alone(std::to_string(c.wins), 23, 51, -1);
            // Because the whole bitmap must match the text drawn alone, this also proves that no
            // icons were drawn next to the number.
            EXPECT_EQ(differing_pixels(target.get(), expected.get()), 0);
        } else if (c.wins == 0) {
            EXPECT_EQ(differing_pixels(target.get(), hud_target().get()), 0);
        } else {
            // The last of the icons sits wins - 1 steps from (20, 50); for 4 wins that is (50,
            // 53), and its top-left pixel is red.
            EXPECT_EQ(getpixel(target.get(), 20 + 10 * (c.wins - 1), 50 + (c.wins - 1)), art_colour(ArtRed));
        }
    }
}

}  // namespace
