// The collision overlay on the scene: width bars on each side of the ground point, the
// ground mark, and the current frame's boxes, mirrored by facing and stacked per side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/player.h"
#include "match/scene.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb rgb_at(BITMAP* bmp, int x, int y) {
    const int c = getpixel(bmp, x, y);
    const int depth = bitmap_color_depth(bmp);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class ClsnOverlay : public testing::Test {
protected:
    void SetUp() override {
        camera = Camera{};
        stage.zoffset = 200;
        camera.stage = &stage;
        for (Player* p : {&P1, &P2}) {
            p->x_pos = p->y_pos = 0;
            p->facing = 1;
            p->player_back = p->player_front = p->edge_back = p->edge_front = 0;
            p->action = nullptr;
            p->elemno = 0;
        }
        // P2 stays off the picture unless a test moves it back.
        P2.x_pos = 1000;
    }
    void TearDown() override {
        camera = Camera{};
        for (Player* p : {&P1, &P2}) {
            p->action = nullptr;
            p->x_pos = 0;
        }
    }

    // One frame holding the given attack and body boxes.
    const Action* frame_with(std::vector<ClsnBox> attack, std::vector<ClsnBox> body) {
        auto action = std::make_unique<Action>();
        action->number = 0;
        AnimFrame frame;
        frame.clsn1_count = static_cast<int32_t>(attack.size());
        frame.clsn2_count = static_cast<int32_t>(body.size());
        frame.clsn1 = std::move(attack);
        frame.clsn2 = std::move(body);
        action->frames.push_back(std::move(frame));
        action->frame_count = 1;
        owned.push_back(std::move(action));
        return owned.back().get();
    }

    BitmapPtr draw() {
        BitmapPtr scene(create_bitmap(320, 240));
        clear_to_color(scene.get(), 0);
        draw_clsn_overlay(scene.get(), P1, P2);
        return scene;
    }

    Stage stage;
    std::vector<std::unique_ptr<Action>> owned;
};

const Rgb Orange{255, 170, 0}, Yellow{255, 255, 0}, Olive{210, 210, 70}, Mark{130, 255, 130}, Black{0, 0, 0};
// What the raw 5-6-5 values 0xA8C0 and 0x0898 show: red for attack boxes, blue for body boxes.
const Rgb AttackRed{173, 24, 0}, BodyBlue{8, 16, 198};

// The colours a 16-bit pixel format gives makecol's inputs (5 or 6 bits per channel).
Rgb in16(Rgb c) {
    const int v = makecol16(c.r, c.g, c.b);
    return {getr16(v), getg16(v), getb16(v)};
}

TEST_F(ClsnOverlay, WidthBarsAndGroundMarkFollowFacing) {
    struct Probe {
        int x;
        Rgb colour;
    };
    struct Case {
        const char* what;
        int8_t facing;
        int player_back, edge_back, player_front, edge_front;
        std::vector<Probe> row_200;  // ground point at (160, 200)
    };
    const std::vector<Case> cases = {
        {"facing right, body narrower than the edge width behind: orange under yellow",
         1, 10, 20, 0, 0,
         {{139, Black}, {140, Orange}, {149, Orange}, {150, Yellow}, {158, Yellow}, {160, Mark}, {162, Black}}},
        {"facing right, body wider in front: olive under yellow",
         1, 0, 0, 15, 5,
         {{158, Black}, {163, Yellow}, {165, Yellow}, {166, Olive}, {175, Olive}, {176, Black}}},
        {"facing left: the back bar extends to the right",
         -1, 10, 20, 0, 0,
         {{158, Black}, {162, Yellow}, {170, Yellow}, {171, Orange}, {180, Orange}, {181, Black}}},
        {"facing left: the front bar extends to the left",
         -1, 0, 0, 15, 5,
         {{144, Black}, {145, Olive}, {154, Olive}, {155, Yellow}, {158, Yellow}, {162, Black}}},
        {"equal widths: the edge width in yellow covers the body width",
         1, 12, 12, 0, 0,
         {{147, Black}, {148, Yellow}, {158, Yellow}}},
    };
    for (const Case& c : cases) {
        P1.facing = c.facing;
        P1.player_back = c.player_back;
        P1.edge_back = c.edge_back;
        P1.player_front = c.player_front;
        P1.edge_front = c.edge_front;
        BitmapPtr scene = draw();
        for (const Probe& p : c.row_200) {
            const Rgb want = p.colour == Black ? Black : in16(p.colour);
            // The bars are 3 rows high; rows 198 and 202 stay clear away from the mark.
            for (int y = 199; y <= 201; ++y)
                EXPECT_EQ(rgb_at(scene.get(), p.x, y), want) << c.what << " at x " << p.x << ", y " << y;
            if (p.x < 159 || p.x > 161) {
                EXPECT_EQ(rgb_at(scene.get(), p.x, 202), Black) << c.what << " below the bar at x " << p.x;
            }
        }
    }
}

TEST_F(ClsnOverlay, GroundMarkAtTheWorldToScreenPoint) {
    camera.x = 30;
    camera.y = -4;
    P1.x_pos = 12.9f;  // truncated after the sum: 160 - 30 + 12.9 -> 142
    P1.y_pos = -20.5f;  // 200 + 4 - 20.5 -> 183
    BitmapPtr scene = draw();
    const Rgb mark = in16(Mark);
    for (int x = 141; x <= 143; ++x)
        for (int y = 178; y <= 188; ++y) EXPECT_EQ(rgb_at(scene.get(), x, y), mark) << x << "," << y;
    EXPECT_EQ(rgb_at(scene.get(), 140, 183), Black);
    EXPECT_EQ(rgb_at(scene.get(), 144, 183), Black);
    EXPECT_EQ(rgb_at(scene.get(), 142, 177), Black);
    EXPECT_EQ(rgb_at(scene.get(), 142, 189), Black);
}

TEST_F(ClsnOverlay, BoxesAreOutlinesMirroredByFacing) {
    P1.action = frame_with({{10, -40, 30, -20}}, {{-10, -60, 5, -50}});
    struct Case {
        int8_t facing;
        int attack_left, attack_right;  // columns of the attack box's sides
        int body_left, body_right;
    };
    const Case cases[] = {{1, 170, 190, 150, 165}, {-1, 130, 150, 155, 170}};
    for (const Case& c : cases) {
        P1.facing = c.facing;
        BitmapPtr scene = draw();
        const Rgb attack = in16(AttackRed), body = in16(BodyBlue);
        // The attack box: rows 160 and 180, columns at its two sides.
        EXPECT_EQ(rgb_at(scene.get(), c.attack_left, 170), attack) << int(c.facing);
        EXPECT_EQ(rgb_at(scene.get(), c.attack_right, 170), attack) << int(c.facing);
        EXPECT_EQ(rgb_at(scene.get(), (c.attack_left + c.attack_right) / 2, 160), attack) << int(c.facing);
        EXPECT_EQ(rgb_at(scene.get(), (c.attack_left + c.attack_right) / 2, 180), attack) << int(c.facing);
        EXPECT_EQ(rgb_at(scene.get(), (c.attack_left + c.attack_right) / 2, 170), Black) << "outline only";
        EXPECT_EQ(rgb_at(scene.get(), c.body_left, 145), body) << int(c.facing);
        EXPECT_EQ(rgb_at(scene.get(), c.body_right, 145), body) << int(c.facing);
        EXPECT_EQ(rgb_at(scene.get(), c.body_left + 3, 140), body) << int(c.facing);
    }
}

TEST_F(ClsnOverlay, P1BodyBoxesOverAttackBoxesP2AttackBoxesOverBody) {
    const ClsnBox same{-20, -40, 20, -10};
    const Action* both = frame_with({same}, {same});
    P1.action = both;
    P2.action = both;
    P1.x_pos = -60;  // ground points at 100 and 220
    P2.x_pos = 60;
    BitmapPtr scene = draw();
    EXPECT_EQ(rgb_at(scene.get(), 80, 180), in16(BodyBlue)) << "P1: body drawn last";
    EXPECT_EQ(rgb_at(scene.get(), 240, 180), in16(AttackRed)) << "P2: attack drawn last";
}

TEST_F(ClsnOverlay, FrameOutsideTheActionDrawsNoBoxes) {
    P1.action = frame_with({{10, -40, 30, -20}}, {});
    P1.elemno = 3;  // the action has one frame
    BitmapPtr scene = draw();
    EXPECT_EQ(getpixel(scene.get(), 170, 170), 0);
    EXPECT_EQ(rgb_at(scene.get(), 160, 200), in16(Mark)) << "the ground mark is still drawn";
}

// In 32 bits the raw values 0xA8C0 and 0x0898 would show teal and dark blue; the overlay
// builds the red and blue they stand for, exactly.
TEST_F(ClsnOverlay, BoxColoursStayRedAndBlueInThirtyTwoBits) {
    P1.action = frame_with({{10, -40, 30, -20}}, {{-30, -40, -10, -20}});
    set_color_depth(32);
    BitmapPtr scene(create_bitmap(320, 240));
    clear_to_color(scene.get(), 0);
    draw_clsn_overlay(scene.get(), P1, P2);
    const Rgb attack = rgb_at(scene.get(), 170, 170);
    const Rgb body = rgb_at(scene.get(), 130, 170);
    const Rgb mark = rgb_at(scene.get(), 160, 200);
    set_color_depth(16);
    EXPECT_EQ(attack, AttackRed);
    EXPECT_EQ(body, BodyBlue);
    EXPECT_EQ(mark, Mark) << "makecol colours are exact in 32 bits";
}

}  // namespace
