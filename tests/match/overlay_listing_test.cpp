// The fighter listing on the frame buffer: P1's key history and fields where they belong,
// both positions under the fighters, the camera cross, and the opponent's score bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_scores_test.h"
#include "character/character.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/scene.h"
#include "screens/game.h"

namespace {

// True when the frame shows exactly that text, in the default font, from (x, y).
bool shows_text(BITMAP* frame, const std::string& text, int x, int y) {
    const int w = text_length(font, text.c_str()), h = text_height(font);
    BitmapPtr ref(create_bitmap(w, h));
    clear_to_color(ref.get(), 0);
    textout_ex(ref.get(), font, text.c_str(), 0, 0, -1, _textmode);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (getpixel(frame, x + i, y + j) != getpixel(ref.get(), i, j)) return false;
    return true;
}

class PlayerListing : public testing::Test {
protected:
    void SetUp() override {
        camera = Camera{};
        stage.zoffset = 200;
        camera.stage = &stage;
        for (const char* name : {"QCF_a", "holdfwd", "dash", "none"}) {
            data.commands.emplace_back();
            data.commands.back().name = name;
        }
        for (Player* p : {&P1, &P2}) {
            p->chardata = &data;
            p->x_pos = p->y_pos = p->x_speed = p->y_speed = 0;
            p->type = TypeS;
            p->physics = TypeS;
            p->movetype = TypeI;
            p->statetime = 0;
            p->action = nullptr;
            p->ai_node = -1;
            p->last_command = 3;
            for (KeyState& k : p->keybuf) k = KeyState{};
        }
    }
    void TearDown() override {
        camera = Camera{};
        for (Player* p : {&P1, &P2}) {
            p->chardata = nullptr;
            p->ai_node = -1;
            p->x_pos = 0;
            p->last_command = 0;
            for (KeyState& k : p->keybuf) k = KeyState{};
        }
    }

    BitmapPtr draw() {
        BitmapPtr frame(create_bitmap(FrameBufferWidth, FrameBufferHeight));
        clear_to_color(frame.get(), 0);
        draw_player_debug(frame.get(), P1, P2);
        return frame;
    }

    // The row's label ends at column 570 and its value starts there.
    bool shows_row(BITMAP* frame, const std::string& label, const std::string& value, int y) {
        return shows_text(frame, label, 570 - 8 * static_cast<int>(label.size()), y) &&
               shows_text(frame, value, 570, y);
    }

    Stage stage;
    CharacterData data;
};

TEST_F(PlayerListing, FieldRowsRightAlignedAtTheirHeights) {
    P1.stateno = 200;
    P1.prevstateno = 52;
    P1.facing = -1;
    P1.x_pos = 12.5f;
    P1.y_speed = -3.25f;
    P1.actiontime = 17;
    P1.curlooptime = 20;
    P1.sysvar[0] = 7;
    P1.gethit.Fall = 1;
    P1.TargetID = 33;
    auto action = std::make_unique<Action>();
    action->number = 210;
    P1.action = action.get();
    BitmapPtr frame = draw();
    struct Row {
        const char* label;
        std::string value;
        int y;
    };
    const Row rows[] = {
        {"type = ", "S", 0},          {"movetype = ", "I", 20},   {"facing = ", "-1", 30},
        {"stateno = ", "200", 40},    {"prevstateno = ", "52", 50}, {"action = ", "210", 80},
        {"actiontime = ", "17", 90},  {"x_pos = ", "12.50", 150}, {"y_speed = ", "-3.25", 180},
        {"AnimTime = ", "-3", 190},   {"Sysvar(0) = ", "7", 210}, {"Fall = ", "1", 250},
        {"TargetID = ", "33", 300},
    };
    for (const Row& r : rows) EXPECT_TRUE(shows_row(frame.get(), r.label, r.value, r.y)) << r.label;
    // A neighbour's height does not match: the rows really are 10 pixels apart.
    EXPECT_FALSE(shows_row(frame.get(), "stateno = ", "200", 50));
    P1.action = nullptr;
}

TEST_F(PlayerListing, TypeLettersAndUnknownValues) {
    struct Case {
        int type, physics, movetype;
        const char* type_text;
        const char* physics_text;
        const char* movetype_text;
    };
    const Case cases[] = {
        {TypeA, TypeN, TypeH, "A", "N", "H"},
        {TypeL, TypeC, TypeA, "L", "C", "A"},
        {TypeU, TypeU, TypeU, "U", "U", "U"},
        {TypeI, TypeL, TypeS, "unknown", "unknown", "unknown"},
        {0, TypeH, TypeC, "unknown", "unknown", "unknown"},
    };
    for (const Case& c : cases) {
        P1.type = c.type;
        P1.physics = c.physics;
        P1.movetype = c.movetype;
        BitmapPtr frame = draw();
        EXPECT_TRUE(shows_row(frame.get(), "type = ", c.type_text, 0)) << c.type;
        EXPECT_TRUE(shows_row(frame.get(), "physics = ", c.physics_text, 10)) << c.physics;
        EXPECT_TRUE(shows_row(frame.get(), "movetype = ", c.movetype_text, 20)) << c.movetype;
    }
}

TEST_F(PlayerListing, LastCommandNameStaysUntilAnotherIsRecognised) {
    struct Step {
        int last_command;
        const char* shown;
    };
    // Index 3, the last of four, stands for "no command".
    const Step steps[] = {{0, "QCF_a"}, {3, "QCF_a"}, {2, "dash"}, {-5, "dash"}, {99, "dash"}, {1, "holdfwd"}};
    for (const Step& s : steps) {
        P1.last_command = s.last_command;
        BitmapPtr frame = draw();
        EXPECT_TRUE(shows_row(frame.get(), "Last Command = ", s.shown, 200)) << s.last_command;
    }
}

TEST_F(PlayerListing, KeyHistoryInStorageOrder) {
    P1.keybuf_pos = 250;  // ignored: entries 0 to 39 as stored
    P1.keybuf[0].key[KeyUp] = 1;
    P1.keybuf[3].key[KeyDown] = 1;
    P1.keybuf[39].key[KeyY] = 1;
    P1.keybuf[40].key[KeyA] = 1;  // beyond the 40 shown
    BitmapPtr frame = draw();
    // The labels' trailing space runs under the first digit column (x 60), so it is not compared.
    const char* labels[] = {"P1 Up :", "P1 Dwn:", "P1 Lft:", "P1 Rht:", "P1 a  :", "P1 b  :", "P1 x  :", "P1 y  :"};
    for (int row = 0; row < 8; ++row) EXPECT_TRUE(shows_text(frame.get(), labels[row], 0, 70 + 10 * row)) << row;
    EXPECT_TRUE(shows_text(frame.get(), "1", 60, 70));
    EXPECT_TRUE(shows_text(frame.get(), "0", 70, 70));
    EXPECT_TRUE(shows_text(frame.get(), "1", 90, 80));
    EXPECT_TRUE(shows_text(frame.get(), "0", 90, 70));
    EXPECT_TRUE(shows_text(frame.get(), "1", 450, 140));
    EXPECT_TRUE(shows_text(frame.get(), "0", 450, 130));
    for (int row = 0; row < 8; ++row) EXPECT_TRUE(shows_text(frame.get(), "0", 440, 70 + 10 * row)) << row;
    EXPECT_TRUE(shows_text(frame.get(), "0", 60, 110)) << "a of entry 0";
}

TEST_F(PlayerListing, PositionsUnderTheFeetAndTheCamera) {
    camera.x = 20;
    camera.y = -3;
    P1.x_pos = -40.75f;  // 160 - 20 - 40.75 -> 99, doubled 198
    P2.x_pos = 62.5f;    // 160 - 20 + 62.5 -> 202, doubled 404
    P2.y_pos = -10;      // 200 + 3 - 10 = 193, doubled 386, +10
    BitmapPtr frame = draw();
    const int w = text_length(font, "-40.75");
    EXPECT_TRUE(shows_text(frame.get(), "-40.75", 198 - w / 2, 416));
    EXPECT_TRUE(shows_text(frame.get(), "62.50", 404 - text_length(font, "62.50") / 2, 396));
    const int h = text_height(font);
    EXPECT_TRUE(shows_text(frame.get(), "20", 300, 235 - h));
    EXPECT_TRUE(shows_text(frame.get(), "-3", 325, 253 - h));
    // The centre cross, in the green the raw 5-6-5 value 10000 shows.
    const int cross = makecol(33, 227, 132);
    for (auto [x, y] : {std::pair{300, 240}, {340, 236}, {320, 220}, {316, 260}, {324, 244}})
        EXPECT_EQ(getpixel(frame.get(), x, y), cross) << x << "," << y;
    EXPECT_EQ(getpixel(frame.get(), 299, 240), 0);
    EXPECT_EQ(getpixel(frame.get(), 320, 261), 0);
}

// Contiguous pixels of colour going up from the bottom row of column x.
int bar_height(BITMAP* frame, int x, int colour) {
    int n = 0;
    for (int y = frame->h - 1; y >= 0 && getpixel(frame, x, y) == colour; --y) ++n;
    return n;
}

TEST_F(PlayerListing, OpponentScoresOfTheSituationInUse) {
    P1.ai_tree = AiTree{};
    P1.ai_node = ai_find_node(P1.ai_tree, 0, 3);  // the node covers 3 of the 4 commands
    // Each situation's first good score tells which one is drawn.
    for (int k = 0; k < AiSituationCount; ++k) {
        const AiScores s = scores_at(P1.ai_tree, 0, k);
        set_values(s.good, {20 + k, 5, 5});
        set_values(s.bad, {5, 5, 5});
    }
    set_values(scores_at(P1.ai_tree, 0, 1).good, {50, 0, 300});
    set_values(scores_at(P1.ai_tree, 0, 1).bad, {10, 600, -20});
    const int green = makecol(0, 255, 0), red = makecol(255, 0, 0);

    struct Situation {
        float p2_x;
        int p2_statetime;
        int first_good;  // height of column 0
    };
    // Far: |trunc(P2 x - P1 x)| above 90; old: P2's statetime above 10.
    const Situation situations[] = {{90.9f, 10, 20}, {-91, 4, 50}, {30, 11, 22}, {150, 40, 23}};
    for (const Situation& c : situations) {
        P2.x_pos = c.p2_x;
        P2.statetime = c.p2_statetime;
        BitmapPtr frame = draw();
        EXPECT_EQ(bar_height(frame.get(), 0, green), c.first_good) << c.p2_x << ", " << c.p2_statetime;
    }

    P2.x_pos = 150;
    P2.statetime = 4;
    BitmapPtr frame = draw();
    struct Bar {
        int x, colour, height;
    };
    const Bar bars[] = {
        {0, green, 50}, {1, red, 10}, {3, green, 0}, {4, red, 480},  // 600 runs off the top
        {6, green, 300}, {7, red, 0}, {9, green, 0}, {10, red, 0},  // past the node's count
    };
    for (const Bar& b : bars) EXPECT_EQ(bar_height(frame.get(), b.x, b.colour), b.height) << "column " << b.x;

    // Without a node in use nothing is drawn there.
    P1.ai_node = -1;
    frame = draw();
    EXPECT_EQ(bar_height(frame.get(), 0, green), 0);
    P1.ai_tree = AiTree{};
}

}  // namespace
