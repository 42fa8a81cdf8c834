// The fight camera: the follow rule, the stage's limits, reset, the screen
// edges it offers to the fighters, and the keypad nudges.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fight/player.h"
#include "fight/player_input.h"
#include "match/scene.h"

namespace {

// Each row gives the camera x, the stage tension and each fighter's world x and velocity. The left
// limit is c - 160 + tension, so at c 0 and tension 50 a fighter at -110 sits exactly on it and
// moves nothing, while one at -120 walking at -2 drags the camera by -2. A fighter beyond its
// limit but walking back in, or standing, leaves the camera where it was.
TEST(CameraFollow, TableOfCases) {
    struct Case {
        const char* what;
        int32_t c, tension;
        float left_x, left_v, right_x, right_v;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"left fighter walks out past the tension", 0, 50, -120, -2, 0, 0, -2},
        {"left fighter beyond but walking back in", 0, 50, -120, 2, 0, 0, 0},
        {"left fighter exactly at the limit", 0, 50, -110, -2, 0, 0, 0},
        {"right fighter walks out", 0, 50, 0, 0, 120, 3, 3},
        {"right fighter beyond but walking back in", 0, 50, 0, 0, 120, -3, 0},
        {"right fighter beyond and standing", 5, 50, 0, 0, 120, 0, 5},
        {"both inside", 0, 50, -100, -5, 100, 5, 0},
        {"both beyond, left walks out, right stands: stays", 0, 50, -200, -2, 200, 0, 0},
        {"both beyond, left stands, right walks out", 0, 50, -200, 0, 200, 2, 1},
        {"both beyond and walking out", 0, 50, -200, -2, 200, 4, 1},
        {"both beyond and standing", 7, 50, -200, 0, 200, 0, 7},
        {"both walking out evenly", 0, 50, -200, -3, 200, 3, 0},
        {"a fraction is truncated toward zero (left)", 0, 50, -200, -1.5f, 0, 0, -1},
        {"a fraction is truncated toward zero (right)", 10, 50, 0, 0, 200, 1.5f, 11},
        {"the limits move with the camera", 100, 50, -15, -2, 150, 0, 98},
        {"no tension", 0, 0, -161, -1, 0, 0, -1},
    };
    // In "the limits move with the camera", c 100 puts the left limit at -10, so -15 walking at -2
    // gives 98, and the right fighter at 150 is inside its limit of 210.
    for (const Case& c : cases)
        EXPECT_EQ(camera_follow(c.c, c.tension, c.left_x, c.left_v, c.right_x, c.right_v), c.expected) << c.what;
}

class CameraTest : public testing::Test {
protected:
    // The stage is a member of the fixture, so each test that wants one points camera.stage at it
    // itself; tests that leave it null exercise the camera without a stage.
    void SetUp() override {
        camera = Camera{};
        stage.startx = 30;
        stage.starty = -10;
        stage.boundleft = -100;
        stage.boundright = 100;
        stage.boundhigh = -20;
        stage.boundlow = 0;
        stage.tension = 50;
        stage.screenleft = 15;
        stage.screenright = 25;
        stage.leftbound = -400;
        stage.rightbound = 500;
        stage.zoffset = 190;
    }
    // camera, P1, P2 and the keypad entries of Allegro's key array are globals shared by every
    // test, so each is put back here to keep one test from leaking into the next.
    void TearDown() override {
        camera = Camera{};
        for (Player* p : {&P1, &P2}) {
            p->x_pos = 0;
            p->x_speed = 0;
            p->facing = 1;
        }
        for (int k : {KEY_6_PAD, KEY_4_PAD, KEY_8_PAD, KEY_2_PAD}) key[k] = 0;
    }
    // x_speed is along the facing, so the world velocity the camera follows is facing times
    // x_speed.
    static void place(Player& p, float x, int8_t facing, float x_speed) {
        p.x_pos = x;
        p.facing = facing;
        p.x_speed = x_speed;
    }
    Stage stage;
};

TEST_F(CameraTest, UpdateFollowsTheFightersWithWorldVelocities) {
    camera.stage = &stage;
    // P2 walks backwards (facing right, speed -2) out of the left side.
    place(P1, 40, -1, 0);
    place(P2, -120, 1, -2);
    // P1 at 40 is inside; P2 at -120 is past the left limit of -110 with world velocity 1 * -2, so
    // the camera goes to -2.
    camera_update();
    EXPECT_EQ(camera.x, -2);
    // Facing left with a forward speed moves toward -x as well.
    place(P2, -120, -1, 3);
    // Speed 3 while facing left gives -3; the limit has moved to -112, P2 is still beyond it, so
    // -2 - 3 = -5.
    camera_update();
    EXPECT_EQ(camera.x, -5);
}

TEST_F(CameraTest, OnEqualPositionsP2IsTheLeftFighter) {
    camera.stage = &stage;
    camera.x = 200;
    // boundright is raised so the clamp does not pull the camera from 200 back to 100.
    stage.boundright = 1000;
    // Both at x 0, far left of the camera: only the left fighter can push left.
    place(P1, 0, 1, 0);   // standing
    place(P2, 0, 1, -3);  // walking back
    // With the camera at 200 the left limit is 90 and both fighters are beyond it; P2 counts as
    // the left fighter, so its -3 takes the camera to 197.
    camera_update();
    EXPECT_EQ(camera.x, 197);
    place(P1, 0, 1, -3);
    place(P2, 0, 1, 0);
    // The same walk by P1 changes nothing, since P1 is taken as the right fighter, which is far
    // inside its own limit.
    camera_update();
    EXPECT_EQ(camera.x, 197);
}

TEST_F(CameraTest, UpdateClampsToTheStageBounds) {
    camera.stage = &stage;
    struct Case {
        int32_t x, y;
        int32_t expected_x, expected_y;
    };
    const std::vector<Case> cases = {
        {-150, 20, -100, 0}, {150, -50, 100, -20}, {50, -5, 50, -5}, {-100, -20, -100, -20}};
    for (const Case& c : cases) {
        camera.x = c.x;
        camera.y = c.y;
        // Both fighters stand at the camera's x with no speed, so following moves nothing and only
        // the clamp to boundleft..boundright and boundhigh..boundlow acts: -150 becomes -100 and y
        // 20 becomes 0.
        place(P1, float(c.x), 1, 0);
        place(P2, float(c.x), 1, 0);
        camera_update();
        EXPECT_EQ(camera.x, c.expected_x) << c.x;
        EXPECT_EQ(camera.y, c.expected_y) << c.y;
    }
}

TEST_F(CameraTest, WithoutAStageResetAndClampsDoNothing) {
    camera.x = 500;
    camera.y = -300;
    // camera.stage is still null from SetUp.
    camera_reset();
    camera_update();
    EXPECT_EQ(camera.x, 500);
    EXPECT_EQ(camera.y, -300);
    EXPECT_EQ(camera_zoffset(), 0);
}

TEST_F(CameraTest, ResetGoesToTheStageStart) {
    camera.stage = &stage;
    camera.x = 77;
    camera.y = 3;
    camera_reset();
    EXPECT_EQ(camera.x, 30);
    EXPECT_EQ(camera.y, -10);
}

TEST_F(CameraTest, EdgesAndBoundsForTheFighters) {
    camera.stage = &stage;
    camera.x = 40;
    // The left edge is x - 160 + screenleft, 40 - 160 + 15 = -105; the right edge is 40 + 160 - 25
    // = 175.
    EXPECT_EQ(camera_left_edge(), 40 - 160 + 15);
    EXPECT_EQ(camera_right_edge(), 40 + 160 - 25);
    EXPECT_EQ(stage_left_bound(), -400);
    EXPECT_EQ(stage_right_bound(), 500);
    EXPECT_EQ(camera_zoffset(), 190);
}

TEST_F(CameraTest, KeypadNudgesOneUnitPerCall) {
    // Keypad 6 and 2 add one to x and y on each call, 4 and 8 take one away; no stage is attached,
    // so nothing clamps the results, even at the ends of an int.
    key[KEY_6_PAD] = 1;
    key[KEY_2_PAD] = 1;
    debug_camera_keys();
    debug_camera_keys();
    EXPECT_EQ(camera.x, 2);
    EXPECT_EQ(camera.y, 2);
    key[KEY_6_PAD] = 0;
    key[KEY_2_PAD] = 0;
    key[KEY_4_PAD] = 1;
    key[KEY_8_PAD] = 1;
    debug_camera_keys();
    EXPECT_EQ(camera.x, 1);
    EXPECT_EQ(camera.y, 1);
    // At the ends of an int the nudge stops.
    camera.x = INT32_MIN;
    camera.y = INT32_MIN;
    debug_camera_keys();
    EXPECT_EQ(camera.x, INT32_MIN);
    EXPECT_EQ(camera.y, INT32_MIN);
    key[KEY_4_PAD] = 0;
    key[KEY_8_PAD] = 0;
    key[KEY_6_PAD] = 1;
    key[KEY_2_PAD] = 1;
    camera.x = INT32_MAX;
    camera.y = INT32_MAX;
    debug_camera_keys();
    EXPECT_EQ(camera.x, INT32_MAX);
    EXPECT_EQ(camera.y, INT32_MAX);
    key[KEY_6_PAD] = 0;
    key[KEY_2_PAD] = 0;
}

// Online the keyboard is one machine's and the camera is both's: the keypad leaves it alone.
TEST_F(CameraTest, KeypadDoesNothingOnline) {
    // With fight_keyboard_live false the held keys are ignored; the flag is set back to true
    // before the checks so later tests see the live keyboard.
    fight_keyboard_live = false;
    key[KEY_6_PAD] = 1;
    key[KEY_2_PAD] = 1;
    debug_camera_keys();
    fight_keyboard_live = true;
    key[KEY_6_PAD] = 0;
    key[KEY_2_PAD] = 0;
    EXPECT_EQ(camera.x, 0);
    EXPECT_EQ(camera.y, 0);
}

}  // namespace
