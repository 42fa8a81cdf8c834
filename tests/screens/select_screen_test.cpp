// The character select and versus screens: cursor moves and their wrap, the choice with its
// palette and cursor sprite, cells without a character, the stage step, the ways out of the
// select tick, and both screens as drawn (grid, portraits, cursors, names, stage, title).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fight/fight_random.h"
#include "fight/player_input.h"
#include "../stage/sprite_fixture.h"
#include "app/app.h"
#include "match/match.h"
#include "match/scene.h"
#include "fight/player.h"
#include "input/input.h"
#include "screens/screens.h"
#include "screens_fixture.h"

namespace {

constexpr int Backdrop[3] = {0, 0, 128};

// The select fields of a side back to their start.
void clear_side(Player& p) {
    select_clear_side(p);
    p.row = p.col = 0;
    p.cursorsprite = nullptr;
    p.cursorstyle = nullptr;
    p.roster_entry = nullptr;
    p.keymap = nullptr;
    reset_key_history(p, nullptr);
}

// A new newest input entry holding exactly these keys.
void push_keys(Player& p, const std::vector<int>& keys) {
    p.keybuf_pos = ring_next(p.keybuf_pos);
    KeyState state;
    for (int k : keys) state.key[k] = 1;
    p.keybuf[p.keybuf_pos] = state;
}

// Motif and roster for a 2 x 3 grid with characters in cells 0 to 2 and two stages.
class SelectTest : public ScratchGame {
protected:
    void SetUp() override {
        ScratchGame::SetUp();
        Motif.select = MotifSelectInfo{};
        Motif.vs = MotifVsScreen{};
        Motif.select_bg = Background{};
        Motif.versus_bg = Background{};
        Motif.sprites = SpriteArchive{};
        fill_archive(Motif.sprites, {solid_image(9, 0, 10, 10, PixGreen), solid_image(10, 0, 3, 3, PixWhite, 1, 1),
                                     solid_image(10, 1, 3, 3, PixGreen, 1, 1), solid_image(11, 0, 3, 3, PixRed, 1, 1)});
        MotifSelectInfo& s = Motif.select;
        s.rows = 2;
        s.columns = 3;
        s.pos = {100, 50};
        s.cell_size = {10, 10};
        s.cell_spacing = {4, 99};  // only the first value counts
        s.cell_bg_spr = {9, 0};
        s.p[0].cursor.active_spr = {10, 0};
        s.p[0].cursor.done_spr = {10, 1};
        s.p[1].cursor.startcell = {0, 1};
        s.p[1].cursor.active_spr = {11, 0};

        for (const char* name : {"ana", "bo", "cy"}) write_character(name, std::string(name) + " the fighter");
        write_stage("stages/dojo.def", "Dojo");
        write_stage("stages/pier.def", "Pier");
        write_text("select.def", "[Characters]\nana\nbo\ncy\n[ExtraStages]\nstages/dojo.def\nstages/pier.def\n");
        Roster = RosterRecord{};
        ASSERT_EQ(read_roster(Roster, file("select.def"), 6), RosterStatus::Loaded);
        saved_camera = camera;
        clear_side(P1);
        clear_side(P2);
        select_init();
    }
    void TearDown() override {
        clear_side(P1);
        clear_side(P2);
        for (int code : held_keys) key[code] = 0;
        camera = saved_camera;
        select_screen = SelectScreen{};
        Roster = RosterRecord{};
        ScratchGame::TearDown();
    }
    void hold(int code) {
        key[code] = 1;
        held_keys.push_back(code);
    }
    void release_all() {
        for (int code : held_keys) key[code] = 0;
        held_keys.clear();
    }
    Camera saved_camera;
    std::vector<int> held_keys;
};

TEST_F(SelectTest, CursorsStartOnTheirCellsWithTheirSprites) {
    EXPECT_EQ(P1.row, 0);
    EXPECT_EQ(P1.col, 0);
    EXPECT_EQ(P2.row, 0);
    EXPECT_EQ(P2.col, 1);
    EXPECT_EQ(P1.cursorsprite, find_sprite(Motif.sprites, 10, 0));
    EXPECT_EQ(P2.cursorsprite, find_sprite(Motif.sprites, 11, 0));
    EXPECT_EQ(select_screen.current, 0);
    EXPECT_EQ(select_screen.chosen, -1);
}

TEST_F(SelectTest, CursorMovesAndWraps) {
    struct Case {
        int32_t row, col;
        int key;
        int32_t to_row, to_col;
    };
    const std::vector<Case> cases = {
        {0, 0, KeyUp, 1, 0},    {1, 0, KeyUp, 0, 0},     {0, 1, KeyDown, 1, 1},   {1, 1, KeyDown, 0, 1},
        {0, 0, KeyLeft, 0, 2},  {0, 2, KeyLeft, 0, 1},   {1, 2, KeyRight, 1, 0},  {1, 0, KeyRight, 1, 1},
    };
    for (const Case& c : cases) {
        P1.row = c.row;
        P1.col = c.col;
        push_keys(P1, {});
        push_keys(P1, {c.key});
        cursor_tick(P1);
        EXPECT_EQ(P1.row, c.to_row) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(P1.col, c.to_col) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(P1.choice, -1);
    }
    // Held from the tick before: not a new press.
    P1.row = P1.col = 0;
    push_keys(P1, {KeyRight});
    push_keys(P1, {KeyRight});
    cursor_tick(P1);
    EXPECT_EQ(P1.col, 0);
}

TEST_F(SelectTest, ButtonsChooseWithTheirPalettes) {
    struct Case {
        std::vector<int> keys;
        int palette;
    };
    const std::vector<Case> cases = {
        {{KeyX}, 1}, {{KeyY}, 2}, {{KeyZ}, 3}, {{KeyA}, 4}, {{KeyB}, 5}, {{KeyC}, 6},
        {{KeyX, KeyC}, 6},  // the later button overrides the palette
        {{KeyRight, KeyB}, 5},
    };
    for (const Case& c : cases) {
        select_clear_side(P1);
        select_reset();
        push_keys(P1, {});
        push_keys(P1, c.keys);
        const int before = P1.keybuf_pos;
        cursor_tick(P1);
        EXPECT_EQ(P1.palette, c.palette);
        // The move of the same tick is made first.
        EXPECT_EQ(P1.choice, P1.col);
        EXPECT_EQ(P1.cursorsprite, find_sprite(Motif.sprites, 10, 1));
        // The history moves on one blank entry.
        EXPECT_EQ(P1.keybuf_pos, ring_next(before));
        for (uint8_t k : P1.keybuf[P1.keybuf_pos].key) EXPECT_EQ(k, 0);
    }
}

TEST_F(SelectTest, CellsWithoutACharacterCannotBeChosen) {
    P1.row = 1;  // cells 3 to 5 are past the roster's three lines
    for (int32_t col = 0; col < 3; ++col) {
        P1.col = col;
        push_keys(P1, {});
        push_keys(P1, {KeyA});
        cursor_tick(P1);
        EXPECT_EQ(P1.choice, -1) << col;
        EXPECT_EQ(P1.palette, 0);
        EXPECT_EQ(P1.cursorsprite, find_sprite(Motif.sprites, 10, 0));
    }
}

TEST_F(SelectTest, StageChoiceWrapsAndIsTakenWithEnter) {
    struct Step {
        int key;
        int32_t current;
    };
    const std::vector<Step> steps = {{KeyLeft, 1}, {KeyLeft, 0}, {KeyRight, 1}, {KeyRight, 0}};
    for (const Step& s : steps) {
        push_keys(P2, {});
        push_keys(P2, {s.key});
        stage_tick(P2);
        EXPECT_EQ(select_screen.current, s.current);
        EXPECT_EQ(select_screen.chosen, -1);
    }
    push_keys(P2, {KeyRight});
    stage_tick(P2);  // held: no move
    EXPECT_EQ(select_screen.current, 0);
    hold(KEY_ENTER);
    stage_tick(P2);
    EXPECT_EQ(select_screen.chosen, 0);
}

class SelectFlow : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        p1_map.code[SlotRight] = KEY_RIGHT;
        p1_map.code[SlotLeft] = KEY_LEFT;
        p1_map.code[SlotA] = KEY_A;
        p2_map.code[SlotLeft] = KEY_J;
        p2_map.code[SlotRight] = KEY_L;
        p2_map.code[SlotA] = KEY_COMMA;
        P1.keymap = &p1_map;
        P2.keymap = &p2_map;
        game.mode = ModeArcade;
    }
    void TearDown() override {
        game.mode = 0;
        SelectTest::TearDown();
    }
    // One select tick of `mode` with these keyboard keys down.
    int tick(std::initializer_list<int> codes, int32_t esc = 0, int32_t r = 0) {
        release_all();
        for (int code : codes) hold(code);
        tick_keys[0] = sample_keys(P1.keymap, key);
        tick_keys[1] = sample_keys(P2.keymap, key);
        Game g;
        g.mode = mode;
        g.hold_esc = esc;
        g.hold_r = r;
        return select_tick(g);
    }
    KeyMap p1_map, p2_map;
    GameMode mode = ModeArcade;
};

// Training is one player's: its keys pick the fighter, then move player 2's cursor and pick
// the dummy, then move the stage once per press; player 2's own keys do nothing.
TEST_F(SelectFlow, TrainingPlayerOnePicksTheFighterThenTheDummy) {
    mode = ModeTraining;
    EXPECT_EQ(tick({KEY_A}), StepSelect);
    EXPECT_EQ(P1.choice, 0);
    EXPECT_EQ(P2.choice, -1);
    EXPECT_EQ(tick({KEY_A}), StepSelect);  // still held: not a pick of the dummy
    EXPECT_EQ(P2.choice, -1);
    EXPECT_EQ(tick({KEY_L, KEY_COMMA}), StepSelect);  // player 2's keys
    EXPECT_EQ(P2.col, 1);
    EXPECT_EQ(P2.choice, -1);
    EXPECT_EQ(tick({KEY_RIGHT}), StepSelect);
    EXPECT_EQ(P2.col, 2);
    EXPECT_EQ(P1.col, 0);
    EXPECT_EQ(tick({KEY_A}), StepSelect);
    EXPECT_EQ(P2.choice, 2);
    EXPECT_EQ(P2.palette, 4);
    EXPECT_EQ(tick({KEY_RIGHT}), StepSelect);
    EXPECT_EQ(select_screen.current, 1);
    EXPECT_EQ(tick({KEY_ENTER}), StepVersus);
    EXPECT_EQ(P1.roster_entry, &Roster.entries[0]);
    EXPECT_EQ(P2.roster_entry, &Roster.entries[2]);
}

// Watch's R picks both sides and the stage from the seeded generator: a seed picks the same
// again; other modes ignore R, and a roster without stages gives nothing to pick.
TEST_F(SelectFlow, WatchPicksAtRandomFromTheSeededGenerator) {
    const FightRandom saved = fight_random;
    EXPECT_EQ(tick({}, 0, 1), StepSelect);  // the arcade
    EXPECT_EQ(P1.choice, -1);
    mode = ModeWatch;
    std::vector<int32_t> first;
    for (int run = 0; run < 2; ++run) {
        select_clear_side(P1);
        select_clear_side(P2);
        select_reset();
        fight_random_seed(fight_random, 5);
        ASSERT_EQ(tick({}, 0, 1), StepVersus);
        const std::vector<int32_t> picks = {P1.choice, P2.choice, select_screen.chosen, P1.palette, P2.palette};
        EXPECT_GE(P1.choice, 0);
        EXPECT_LE(P1.choice, 2);
        EXPECT_GE(P2.choice, 0);
        EXPECT_LE(P2.choice, 2);
        EXPECT_EQ(P1.col, P1.choice);  // the cursors show the picks
        EXPECT_EQ(P2.col, P2.choice);
        EXPECT_NE(P1.choice == P2.choice ? P1.palette : 0, P2.palette) << "a mirror match has other colours";
        if (run == 0) first = picks;
        EXPECT_EQ(picks, first);
    }
    select_clear_side(P1);
    select_clear_side(P2);
    Roster.stages.clear();
    select_reset();
    EXPECT_FALSE(select_at_random());
    EXPECT_EQ(P1.choice, -1);
    fight_random = saved;
}

// After a versus match the players pick again from where their cursors were.
TEST_F(SelectFlow, AResetKeepingTheCursorsLeavesThemWhereTheyWere) {
    tick({KEY_RIGHT, KEY_L});
    ASSERT_EQ(P1.col, 1);
    ASSERT_EQ(P2.col, 2);
    tick({KEY_A});
    select_clear_side(P1);
    select_reset(true);
    EXPECT_EQ(P1.col, 1);
    EXPECT_EQ(P2.col, 2);
    EXPECT_EQ(P1.cursorsprite, find_sprite(Motif.sprites, 10, 0));
    select_reset();
    EXPECT_EQ(P1.col, 0);
    EXPECT_EQ(P2.col, 1);
}

TEST_F(SelectFlow, BothSidesAndAStageLeadToTheVersusScreen) {
    EXPECT_EQ(tick({}), StepSelect);
    EXPECT_EQ(P1.cell, 0);
    EXPECT_EQ(P2.cell, 1);
    EXPECT_EQ(tick({KEY_RIGHT, KEY_J}), StepSelect);  // P1 to cell 1, P2 to cell 0
    EXPECT_EQ(P1.cell, 1);
    EXPECT_EQ(P2.cell, 0);
    EXPECT_EQ(tick({KEY_RIGHT}), StepSelect);  // held: no move
    EXPECT_EQ(P1.cell, 1);
    EXPECT_EQ(tick({}), StepSelect);
    EXPECT_EQ(tick({KEY_RIGHT}), StepSelect);
    EXPECT_EQ(tick({KEY_A}), StepSelect);  // P1 takes cell 2 with palette 4
    EXPECT_EQ(P1.choice, 2);
    EXPECT_EQ(P1.palette, 4);
    EXPECT_EQ(tick({KEY_COMMA, KEY_RIGHT}), StepSelect);  // P2 takes cell 0; P1 moves the stage
    EXPECT_EQ(P2.choice, 0);
    EXPECT_EQ(select_screen.current, 1);
    EXPECT_EQ(tick({KEY_L}), StepSelect);  // P2 moves it too
    EXPECT_EQ(select_screen.current, 0);
    EXPECT_EQ(tick({KEY_L}), StepSelect);  // held
    EXPECT_EQ(select_screen.current, 0);
    EXPECT_EQ(tick({KEY_LEFT, KEY_ENTER}), StepVersus);
    EXPECT_EQ(select_screen.chosen, 1);
    EXPECT_EQ(P1.roster_entry, &Roster.entries[2]);
    EXPECT_EQ(P2.roster_entry, &Roster.entries[0]);
    ASSERT_NE(camera.stage, nullptr);
    EXPECT_EQ(camera.stage, Roster.stages[1].stage.get());
    EXPECT_EQ(camera.stage->background_loaded, 1);
}

TEST_F(SelectFlow, EscapeLeaves) {
    EXPECT_EQ(tick({}, 2), StepSelect);  // held, not pressed
    EXPECT_EQ(tick({KEY_A}, 1), StepLeave);
}

TEST_F(SelectFlow, ArcadeLeavesForTheTitleWithTheSelectReset) {
    arcade = Arcade{};
    Game g;
    g.mode = ModeArcade;
    hold(KEY_RIGHT);
    tick_keys[0] = sample_keys(P1.keymap, key);
    EXPECT_EQ(arcade_logic(g), ModeArcade);
    EXPECT_EQ(P1.col, 1);
    tick_keys[0] = KeyState{};
    release_all();
    g.hold_esc = 1;
    EXPECT_EQ(arcade_logic(g), ModeArcade);  // the select hands over the leave step
    EXPECT_EQ(arcade.step, StepLeave);
    g.hold_esc = 2;
    EXPECT_EQ(arcade_logic(g), ModeTitle);
    EXPECT_EQ(g.hold_esc, 3);
    EXPECT_EQ(arcade.step, StepSelect);
    EXPECT_EQ(P1.col, 0);  // back at its start cell
    arcade = Arcade{};
}

TEST_F(SelectFlow, NoStageMeansNoWayOn) {
    Roster.stages.clear();
    select_reset();
    EXPECT_EQ(select_screen.current, -1);
    tick({KEY_A});
    tick({KEY_COMMA});
    EXPECT_EQ(tick({KEY_ENTER}), StepSelect);
    EXPECT_EQ(tick({KEY_RIGHT, KEY_ENTER}), StepSelect);
}

// Motif values far beyond the screen: a far cursor's cell number does not fit an int, so it
// names no cell, and can neither be shown nor chosen.
TEST_F(SelectFlow, FarCursorNamesNoCell) {
    struct Case {
        int32_t columns, row, col, cell;
    };
    const std::vector<Case> cases = {
        {1 << 30, 1, 5, (1 << 30) + 5},
        {1 << 30, 2, 0, -1},
        {INT32_MAX, 3, INT32_MAX, -1},
        {INT32_MAX, -2, 0, -1},
        {3, 1, 2, 5},
    };
    for (const Case& c : cases) {
        Motif.select.columns = c.columns;
        P1.row = c.row;
        P1.col = c.col;
        EXPECT_EQ(tick({}), StepSelect);
        EXPECT_EQ(P1.cell, c.cell) << c.columns << " columns, " << c.row << "," << c.col;
        EXPECT_EQ(tick({KEY_A}), StepSelect);
        EXPECT_EQ(P1.choice, -1) << c.columns << " columns, " << c.row << "," << c.col;
        EXPECT_EQ(tick({}), StepSelect);
    }
}

class ScreenDraw : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        scene = blank_bitmap(SceneWidth, SceneHeight);
        frame = blank_bitmap(FrameBufferWidth, FrameBufferHeight);
        saved_scene = scene_buffer;
        saved_frame = frame_buffer;
        scene_buffer = scene.get();
        frame_buffer = frame.get();
        load_backdrop(Motif.select_bg, "[SelectBGDef]\nbgclearcolor = 0,0,128\n");
        // A big portrait with a white left column, to see it mirrored.
        SpriteArchive art;
        fill_archive(art, {with_column(solid_image(9000, 1, 20, 30, PixRed), 0, PixWhite)});
        Roster.entries[0].bigportrait = art.sprites[0];
        Roster.entries[0].bigportrait.axis_x = Roster.entries[0].bigportrait.axis_y = 0;
    }
    void TearDown() override {
        scene_buffer = saved_scene;
        frame_buffer = saved_frame;
        game.mode = 0;
        SelectTest::TearDown();
    }
    static void load_backdrop(Background& bg, const std::string& text) {
        DefFile def = def_file_from_text(text);
        bg_load(bg, def.lines, 0, def.count);
    }
    int at(int x, int y) { return getpixel(scene.get(), x, y); }
    bool backdrop(int x, int y) { return at(x, y) == rgb(Backdrop[0], Backdrop[1], Backdrop[2]); }
    // Columns of row y that are not the backdrop, first and last; -1 when none.
    std::pair<int, int> span(int y, int from = 0, int to = SceneWidth) {
        int first = -1, last = -1;
        for (int x = from; x < to; ++x)
            if (!backdrop(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    BitmapPtr scene, frame;
    BITMAP* saved_scene = nullptr;
    BITMAP* saved_frame = nullptr;
};

TEST_F(ScreenDraw, GridHoldsCellsPortraitsAndCursors) {
    select_draw();
    const int green = rgb(0, 255, 0), white = rgb(255, 255, 255), red = rgb(255, 0, 0);
    // Corners at x 100, 114, 128 and y 50, 64.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const MotifPair c = select_cell_corner(row, col);
            EXPECT_EQ(c.x, 100 + 14 * col);
            EXPECT_EQ(c.y, 50 + 14 * row);
            EXPECT_EQ(at(c.x + 8, c.y + 8), green) << row << "," << col;  // the cell's sprite
            EXPECT_TRUE(backdrop(c.x + 11, c.y + 11)) << row << "," << col;
        }
    // Small portraits (6 x 5, red) from each cell's corner in the cells that have a character.
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(at(100 + 14 * cell + 5, 54), red) << cell;
    EXPECT_EQ(at(100 + 5, 64 + 4), green);
    // Cursors placed by their axis: P1's on cell 0, P2's on cell 1, over the portraits.
    EXPECT_EQ(at(99, 49), white);
    EXPECT_EQ(at(101, 51), white);
    EXPECT_EQ(at(113, 49), red);
    EXPECT_EQ(at(115, 51), red);
    EXPECT_EQ(at(117, 51), red);  // P2's cell's portrait beside the cursor
    EXPECT_NE(at(102, 52), white);
}

// Cell sizes and spacings near the int limits put every cell but the first far off the
// screen: the corners stop at the clamp instead of wrapping round onto it.
TEST_F(ScreenDraw, HugeCellSizesKeepTheCornersOffTheScreen) {
    struct Case {
        MotifPair size;
        int32_t spacing;
        int32_t row, col;
        MotifPair corner;
    };
    const std::vector<Case> cases = {
        {{INT32_MAX, INT32_MAX}, INT32_MAX, 0, 1, {ScreenClampLimit, 50}},
        {{INT32_MAX, INT32_MAX}, INT32_MAX, 1, 2, {ScreenClampLimit, ScreenClampLimit}},
        {{INT32_MIN, INT32_MIN}, INT32_MIN, 1, 1, {-ScreenClampLimit, -ScreenClampLimit}},
        {{INT32_MAX, 10}, 4, 1, 2, {ScreenClampLimit, 64}},
        {{10, 10}, 4, 1, 2, {128, 64}},
    };
    for (const Case& c : cases) {
        Motif.select.cell_size = c.size;
        Motif.select.cell_spacing = {c.spacing, 0};
        const MotifPair corner = select_cell_corner(c.row, c.col);
        EXPECT_EQ(corner.x, c.corner.x) << c.row << "," << c.col;
        EXPECT_EQ(corner.y, c.corner.y) << c.row << "," << c.col;
    }
    // Drawn with the largest sizes: the first cell where it belongs, nothing anywhere else.
    Motif.select.cell_size = {INT32_MAX, INT32_MAX};
    Motif.select.cell_spacing = {INT32_MAX, 0};
    P2.row = 1;
    P2.col = 2;
    select_draw();
    EXPECT_EQ(at(100 + 8, 50 + 8), rgb(0, 255, 0));
    EXPECT_EQ(span(50 + 8, 110), std::make_pair(-1, -1));
    for (int y : {0, 64, 120, 239}) EXPECT_EQ(span(y), std::make_pair(-1, -1)) << y;
}

TEST_F(ScreenDraw, NamesAndBigPortraitsFollowTheCells) {
    MotifSelectInfo& s = Motif.select;
    s.p[0].name_offset = {20, 200};
    s.p[0].face_offset = {10, 100};
    s.p[0].face_facing = 1;
    s.p[1].name_offset = {300, 200};
    s.p[1].face_offset = {250, 100};
    s.p[1].face_facing = -1;
    select_draw();
    // No cell under the cursors yet (the first tick sets it): nothing written.
    EXPECT_EQ(span(196).first, -1);
    P1.cell = 0;
    P2.cell = 0;
    select_draw();
    const int white = rgb(255, 255, 255), red = rgb(255, 0, 0);
    const int width = text_length(font, "ana the fighter");
    const int text_row = 200 - text_height(font) / 2;
    EXPECT_EQ(span(text_row, 0, 160), std::make_pair(20, 20 + width - 1));
    EXPECT_EQ(span(text_row, 160), std::make_pair(300 - width, 299));
    // P1's portrait as it is, P2's mirrored: the white column at each one's outer side.
    EXPECT_EQ(at(10, 110), white);
    EXPECT_EQ(at(11, 110), red);
    EXPECT_EQ(at(269, 110), white);
    EXPECT_EQ(at(268, 110), red);
    EXPECT_EQ(at(250, 110), red);
    // A cell without a character shows neither.
    P1.cell = 4;
    P2.cell = -1;
    select_draw();
    EXPECT_EQ(span(text_row).first, -1);
    EXPECT_TRUE(backdrop(10, 110));
}

TEST_F(ScreenDraw, StageNameAfterAChoiceAndTheArcadeTitle) {
    Motif.select.stage_pos = {160, 230};
    Motif.title_shared.offset = {160, 30};
    const int stage_row = 230 - text_height(font) / 2, title_row = 30 - text_height(font) / 2;
    game.mode = ModeArcade;
    select_draw();
    EXPECT_EQ(span(stage_row).first, -1);
    EXPECT_EQ(span(title_row).first, -1);  // the title font's number is -1
    P2.choice = 0;
    Motif.title_shared.font.number = 0;
    select_draw();
    const int dojo = text_length(font, "Dojo"), arcade = text_length(font, "Arcade");
    EXPECT_EQ(span(stage_row), std::make_pair(160 - dojo / 2, 160 - dojo / 2 + dojo - 1));
    EXPECT_EQ(span(title_row), std::make_pair(160 - arcade / 2, 160 - arcade / 2 + arcade - 1));
    game.mode = ModeTitle;
    select_draw();
    EXPECT_EQ(span(title_row).first, -1);
}

TEST_F(ScreenDraw, VersusShowsBothChosenCharacters) {
    load_backdrop(Motif.versus_bg, "[VersusBGDef]\nbgclearcolor = 0,0,128\n"
                                   "[VersusBG Flash]\nspriteno = 30,0\nstart = -136,100\nlayerno = 1\nvelocity = 1,0\n");
    fill_archive(Motif.versus_bg.archive, {solid_image(30, 0, 4, 4, PixGreen)});
    Motif.vs.time = 90;
    MotifVsScreen& vs = Motif.vs;
    vs.p[0].pos = {20, 100};
    vs.p[0].facing = 1;
    vs.p[0].name_pos = {64, 214};
    vs.p[1].pos = {200, 100};
    vs.p[1].facing = -1;
    vs.p[1].name_pos = {256, 214};
    versus_init();
    EXPECT_EQ(versus_screen.wait, 90);
    P1.roster_entry = &Roster.entries[0];
    P2.roster_entry = &Roster.entries[0];
    versus_draw();
    const int white = rgb(255, 255, 255), red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    EXPECT_EQ(at(20, 110), white);
    EXPECT_EQ(at(21, 110), red);
    EXPECT_EQ(at(219, 110), white);
    EXPECT_EQ(at(200, 110), red);
    EXPECT_EQ(at(24, 101), green);  // layer 1 over the portrait
    const int width = text_length(font, "ana the fighter");
    const int row = 214 - text_height(font) / 2;
    EXPECT_EQ(span(row, 0, 160), std::make_pair(64 - width / 2, 64 - width / 2 + width - 1));
    EXPECT_EQ(span(row, 160), std::make_pair(256 - width / 2, 256 - width / 2 + width - 1));
    // Facing 0 hides side 2's portrait; its name stays.
    vs.p[1].facing = 0;
    versus_draw();
    EXPECT_TRUE(backdrop(200, 110));
    EXPECT_NE(span(row, 160).first, -1);
    // Reset: the layer-1 element back at its start, the wait at the motif's time.
    bg_tick(Motif.versus_bg);
    bg_tick(Motif.versus_bg);
    versus_screen.wait = 3;
    versus_reset();
    EXPECT_EQ(versus_screen.wait, 90);
    EXPECT_EQ(Motif.versus_bg.elements[0].position.x, -136.0f);
    arcade = Arcade{};
}

}  // namespace
