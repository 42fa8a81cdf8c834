// The title menu: which items show and the modes they give, the visible band that follows the
// selection with its wrap rules, the keys of one tick, the blinking box cursor, and the band
// and box as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../stage/sprite_fixture.h"
#include "app/app.h"
#include "screens/screens.h"

namespace {

class TitleMenuTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        scene_buffer = saved_scene;
        frame_buffer = saved_frame;
    }
    void reset() {
        Motif.title = MotifTitleInfo{};
        Motif.title_bg = Background{};
        title_menu = TitleMenu{};
    }
    // Names the given items (by their row) and starts the menu.
    void start(const std::vector<int>& items, int32_t visible) {
        for (int item : items) {
            Motif.title.menu_itemname[item].text = item_name(item);
            Motif.title.menu_itemname[item].present = true;
        }
        Motif.title.menu_window_visibleitems = visible;
        Motif.title.menu_item.spacing = {0, 12};
        title_init();
    }
    static std::string item_name(int item) { return std::string(size_t(item + 1), 'A' + item); }

    // One tick with these hold counters at 1.
    int tick(std::vector<int32_t Game::*> held) {
        Game g;
        for (auto counter : held) g.*counter = 1;
        return title_tick(g);
    }

    BITMAP* saved_scene = scene_buffer;
    BITMAP* saved_frame = frame_buffer;
};

TEST_F(TitleMenuTest, ShownItemsSelectTheModeOfTheirOwnRow) {
    struct Case {
        std::vector<int> items;
        std::vector<int> modes;  // by shown item
    };
    const std::vector<Case> cases = {
        {{ItemArcade, ItemExit}, {ModeArcade, ModeLeave}},
        {{ItemArcade, ItemTeamArcade, ItemTraining}, {ModeArcade, ModeTeamArcade, ModeTraining}},
        {{ItemVersus, ItemTeamVersus, ItemTeamCoop, ItemSurvival, ItemSurvivalCoop, ItemWatch, ItemOptions},
         {ModeVersus, ModeTeamVersus, ModeTeamCoop, ModeSurvival, ModeSurvivalCoop, ModeWatch, ModeOptions}},
    };
    for (const Case& c : cases) {
        reset();
        start(c.items, 20);
        ASSERT_EQ(title_menu.count, int32_t(c.modes.size()));
        for (size_t i = 0; i < c.modes.size(); ++i) {
            EXPECT_EQ(tick({&Game::hold_enter}), c.modes[i]) << "item " << i + 1;
            tick({&Game::hold_down});
        }
        // Past the last one the selection is back on the first.
        EXPECT_EQ(title_menu.selected, 1);
    }
}

// The names as a motif writes them, survival before survivalcoop as a motif lists them.
TEST_F(TitleMenuTest, AllElevenNamesFromTheMotifShowElevenItems) {
    DefFile file = def_file_from_text(
        "[Title Info]\nmenu.item.spacing = 0,12\nmenu.window.visibleitems = 11\n"
        "menu.itemname.arcade = \"ARCADE\"\nmenu.itemname.versus = \"VS\"\n"
        "menu.itemname.teamarcade = \"TEAM ARCADE\"\nmenu.itemname.teamversus = \"TEAM VS\"\n"
        "menu.itemname.teamcoop = \"TEAM CO-OP\"\nmenu.itemname.survival = \"SURVIVAL\"\n"
        "menu.itemname.survivalcoop = \"SURVIVAL CO-OP\"\nmenu.itemname.training = \"TRAINING\"\n"
        "menu.itemname.watch = \"WATCH\"\nmenu.itemname.options = \"OPTIONS\"\n"
        "menu.itemname.exit = \"EXIT\"\n");
    read_motif(Motif, file, "data/");
    title_init();
    const std::vector<int> modes = {ModeArcade,   ModeVersus,       ModeTeamArcade, ModeTeamVersus,
                                    ModeTeamCoop, ModeSurvival,     ModeSurvivalCoop, ModeTraining,
                                    ModeWatch,    ModeOptions,      ModeLeave};
    ASSERT_EQ(title_menu.count, int32_t(modes.size()));
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(tick({&Game::hold_enter}), modes[i]) << "item " << i + 1;
        tick({&Game::hold_down});
    }
}

TEST_F(TitleMenuTest, BandFollowsTheSelectionAndWraps) {
    struct Step {
        bool up;
        int32_t selected, first, last;
    };
    // Five items, three visible.
    const std::vector<Step> steps = {
        {true, 5, 3, 5},    // Up on the first: the last item, the band at the end
        {true, 4, 3, 5},
        {true, 3, 3, 5},
        {true, 2, 2, 4},    // above the band: the band moves up one
        {false, 3, 2, 4},
        {false, 4, 2, 4},
        {false, 5, 3, 5},   // below the band: it moves down one
        {false, 1, 1, 3},   // Down on the last: the first item, the band at the start
        {false, 2, 1, 3},
    };
    TitleMenu menu;
    menu.count = 5;
    menu.last = 3;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.up)
            title_move_up(menu, 3);
        else
            title_move_down(menu, 3);
        EXPECT_EQ(menu.selected, s.selected) << "step " << i;
        EXPECT_EQ(menu.first, s.first) << "step " << i;
        EXPECT_EQ(menu.last, s.last) << "step " << i;
    }
    // More visible rows than items: wrapping up starts the band at the first.
    TitleMenu few;
    few.count = 2;
    few.last = 6;
    title_move_up(few, 6);
    EXPECT_EQ(few.selected, 2);
    EXPECT_EQ(few.first, 1);
    EXPECT_EQ(few.last, 2);
}

TEST_F(TitleMenuTest, KeysOfOneTick) {
    start({ItemArcade, ItemVersus, ItemTraining, ItemExit}, 3);
    // Escape wins over Enter.
    EXPECT_EQ(tick({&Game::hold_enter, &Game::hold_esc}), ModeLeave);
    // Up then Down in one tick: the wrap to the last, then the wrap back to the first.
    EXPECT_EQ(tick({&Game::hold_up, &Game::hold_down}), ModeTitle);
    EXPECT_EQ(title_menu.selected, 1);
    EXPECT_EQ(title_menu.first, 1);
    EXPECT_EQ(title_menu.last, 3);
    // A key held for a second tick is not pressed again.
    Game held;
    held.hold_down = 2;
    EXPECT_EQ(title_tick(held), ModeTitle);
    EXPECT_EQ(title_menu.selected, 1);
    // Down, then Enter, in the same tick: the new item is chosen.
    EXPECT_EQ(tick({&Game::hold_down, &Game::hold_enter}), ModeVersus);
}

TEST_F(TitleMenuTest, WithoutItemsNoKeyDoesAnything) {
    start({}, 3);
    EXPECT_EQ(title_menu.count, 0);
    EXPECT_EQ(tick({&Game::hold_esc}), ModeTitle);
    EXPECT_EQ(tick({&Game::hold_enter, &Game::hold_down}), ModeTitle);
    EXPECT_EQ(title_menu.selected, 1);
}

TEST_F(TitleMenuTest, BoxCursorSwellsAndFades) {
    struct Case {
        int32_t blink, alpha;
    };
    const std::vector<Case> cases = {{0, 32}, {1, 33}, {16, 48}, {17, 47}, {33, 31}};
    for (const Case& c : cases) EXPECT_EQ(title_box_alpha(c.blink), c.alpha) << c.blink;
    start({}, 3);
    std::vector<int32_t> seen;
    for (int i = 0; i < 2 * TitleBlinkPeriod; ++i) {
        tick({});
        seen.push_back(title_menu.blink);
    }
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen[32], 33);
    EXPECT_EQ(seen[33], 0);
    EXPECT_EQ(seen[33 + TitleBlinkPeriod], 0);
}

class TitleDraw : public TitleMenuTest {
protected:
    void SetUp() override {
        TitleMenuTest::SetUp();
        scene = blank_bitmap(SceneWidth, SceneHeight);
        frame = blank_bitmap(FrameBufferWidth, FrameBufferHeight);
        scene_buffer = scene.get();
        frame_buffer = frame.get();
        mask_colour = rgb(255, 0, 255);
        // A plain blue backdrop.
        DefFile def = def_file_from_text("[TitleBGDef]\nbgclearcolor = 0,0,128\n");
        bg_load(Motif.title_bg, def.lines, 0, def.count);
        Motif.title.menu_pos = {160, 100};
        Motif.title.menu_window_margins_y = {10, 2};
    }
    // The columns of row y that are not the backdrop.
    int covered_width(int y) {
        int n = 0;
        for (int x = 0; x < SceneWidth; ++x) n += getpixel(scene.get(), x, y) != rgb(0, 0, 128);
        return n;
    }
    BitmapPtr scene, frame;
};

TEST_F(TitleDraw, BandShowsTheVisibleItemsOnly) {
    // Names A, BB, CCC, DDDD: each item's width tells it apart. Two rows are visible.
    start({ItemArcade, ItemVersus, ItemTeamArcade, ItemTeamVersus}, 2);
    const int glyph = text_length(font, "A"), height = text_height(font);
    auto shown_rows = [&] {
        std::vector<int> widths;
        for (int row = 0; row < 4; ++row) widths.push_back(covered_width(100 - 12 + row * 12 - height / 2));
        return widths;
    };
    title_draw();
    // Lower edges at 100 and 112; the band runs from 90 to 114, so only those two rows show.
    EXPECT_EQ(shown_rows(), (std::vector<int>{0, glyph, 2 * glyph, 0}));
    tick({&Game::hold_down});
    tick({&Game::hold_down});  // the third item: the band moves down one
    title_draw();
    EXPECT_EQ(shown_rows(), (std::vector<int>{0, 2 * glyph, 3 * glyph, 0}));
    // The frame is the scene, doubled.
    EXPECT_EQ(getpixel(frame.get(), 2 * 150 + 1, 2 * 5 + 1), getpixel(scene.get(), 150, 5));
}

TEST_F(TitleDraw, BoxCursorMarksTheSelectedItemAndBlinks) {
    start({ItemArcade, ItemVersus, ItemExit}, 3);
    Motif.title.menu_boxcursor_visible = 1;
    Motif.title.menu_boxcursor_coords[0] = -40;
    Motif.title.menu_boxcursor_coords[1] = -10;
    Motif.title.menu_boxcursor_coords[2] = 40;
    Motif.title.menu_boxcursor_coords[3] = 2;
    auto red_at = [&](int x, int y) { return getr_depth(16, getpixel(scene.get(), x, y)); };
    title_draw();
    // The box spans 120..159 (not the text) and 90..101 around the first item.
    const int x = 125;
    EXPECT_GT(red_at(x, 95), 0);
    EXPECT_EQ(red_at(x, 88), 0);
    EXPECT_EQ(red_at(x, 103), 0);
    EXPECT_EQ(red_at(118, 95), 0);
    const int dim = red_at(x, 95);
    tick({&Game::hold_down});
    for (int i = 1; i < 16; ++i) tick({});  // blink 16: the brightest
    title_draw();
    EXPECT_EQ(red_at(x, 95), 0);
    EXPECT_GT(red_at(x, 95 + 12), dim);
    // Hidden box: nothing but the backdrop there.
    Motif.title.menu_boxcursor_visible = 0;
    title_draw();
    EXPECT_EQ(red_at(x, 95 + 12), 0);
}

// Positions, spacings, margins and box corners near the int limits: the frame draws, and what
// they place lies off the screen, so only the backdrop shows.
TEST_F(TitleDraw, HugeMotifValuesDrawNothingOnTheScreen) {
    struct Case {
        MotifPair pos, spacing, margins;
        int32_t box[4];
        int32_t visible;
    };
    const std::vector<Case> cases = {
        {{INT32_MAX, 100}, {INT32_MAX, 12}, {10, 2}, {INT32_MAX - 10, 0, INT32_MAX, 8}, INT32_MAX},
        {{INT32_MIN, 100}, {INT32_MIN, 12}, {10, 2}, {INT32_MIN, 0, INT32_MIN + 10, 8}, INT32_MAX},
        {{160, INT32_MAX}, {0, 12}, {INT32_MIN, INT32_MAX}, {-40, INT32_MAX - 8, 40, INT32_MAX}, INT32_MAX},
        {{160, INT32_MIN}, {0, 12}, {INT32_MAX, INT32_MIN}, {-40, INT32_MIN, 40, INT32_MIN + 8}, INT32_MAX},
        // No band (no visible row), and a box wider than the screen.
        {{160, 100}, {0, 12}, {-10, 10}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        reset();
        DefFile def = def_file_from_text("[TitleBGDef]\nbgclearcolor = 0,0,128\n");
        bg_load(Motif.title_bg, def.lines, 0, def.count);
        Motif.title.menu_pos = c.pos;
        Motif.title.menu_window_margins_y = c.margins;
        Motif.title.menu_boxcursor_visible = 1;
        std::copy(std::begin(c.box), std::end(c.box), Motif.title.menu_boxcursor_coords);
        start({ItemArcade, ItemVersus, ItemExit}, c.visible);
        Motif.title.menu_item.spacing = c.spacing;
        title_init();
        tick({&Game::hold_down});
        title_draw();
        for (int y = 0; y < SceneHeight; ++y) ASSERT_EQ(covered_width(y), 0) << "case " << i << ", row " << y;
    }
}

}  // namespace
