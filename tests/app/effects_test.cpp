// Announcement and spark lists: adding, ticking (items expiring in the middle
// of a list), freeing by owner, and drawing by layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stage/sprite_fixture.h"
#include "app/scene.h"
#include "colour_depth.h"

namespace {

class Effects : public testing::Test {
protected:
    void SetUp() override {
        // The sparks draw relative to the global camera, so each test starts from a zero camera
        // with no stage.
        camera = Camera{};
        // Action 1 has a 2-tick red frame, then a 3-tick green frame with trans A (5 ticks in
        // all). Action 2 has one 4-tick green frame. Action 3 has one 1-tick red frame, flipped H
        // with trans A. Action 4 has no frames at all.
        actions = actions_from_text(
            "[Begin Action 1]\n0,0, 0,0, 2\n0,1, 0,0, 3, , A\n"
            "[Begin Action 2]\n0,1, 0,0, 4\n"
            "[Begin Action 3]\n0,0, 0,0, 1, H, A\n"
            "[Begin Action 4]\nloopstart\n");
        // Both images are 10 by 6 (60 pixels) with axis (2, 3): red at 0,0 and green at 0,1.
        fill_archive(archive, {solid_image(0, 0, 10, 6, PixRed, 2, 3), solid_image(0, 1, 10, 6, PixGreen, 2, 3)});
    }
    void TearDown() override {
        // One test points camera.stage at a Stage that lives only inside that test. Resetting here
        // keeps that pointer from outliving it.
        camera = Camera{};
        // spark_list is a global list, so items left by one test would show up in the next.
        effect_free_all(spark_list, AnyOwner);
    }

    std::unique_ptr<EffectAnim> anim(int32_t action_no, int32_t display_time, int32_t owner = SystemOwner) {
        auto a = std::make_unique<EffectAnim>();
        a->owner = owner;
        a->action_no = action_no;
        a->action = actions.get();
        a->archive = &archive;
        a->display_time = display_time;
        return a;
    }
    static std::unique_ptr<EffectText> text(const std::string& s, int32_t display_time, int32_t owner = SystemOwner) {
        auto t = std::make_unique<EffectText>();
        t->owner = owner;
        t->text = s;
        t->display_time = display_time;
        return t;
    }
    static std::vector<int32_t> display_times(const EffectAnimList& list) {
        std::vector<int32_t> v;
        for (const EffectAnim* i = list.head.get(); i; i = i->next.get()) v.push_back(i->display_time);
        return v;
    }
    static std::vector<std::string> texts(const EffectTextList& list) {
        std::vector<std::string> v;
        for (const EffectText* i = list.head.get(); i; i = i->next.get()) v.push_back(i->text);
        return v;
    }
    // The links agree in both directions and the tail is the last item.
    template <class List>
    static void expect_linked(const List& list) {
        // prev starts as a null pointer of the list's own item type, so the head's prev is checked
        // against null.
        auto* prev = decltype(list.head.get())(nullptr);
        for (auto* i = list.head.get(); i; i = i->next.get()) {
            EXPECT_EQ(i->prev, prev);
            prev = i;
        }
        EXPECT_EQ(list.tail, prev);
    }

    std::unique_ptr<Action> actions;
    SpriteArchive archive;
};

TEST_F(Effects, AddKeepsOnlyItemsThatCanBeShown) {
    EffectAnimList list;
    // Only the action 2 item survives. Its frame_ticks of 4 is the time of that action's single
    // frame.
    effect_add(list, anim(-1, 10));   // negative action number
    effect_add(list, anim(9, 10));    // no such action
    effect_add(list, anim(4, 10));    // an action without frames
    effect_add(list, anim(2, 10));
    ASSERT_EQ(effect_count(list), 1);
    expect_linked(list);
    const EffectAnim& a = *list.head;
    EXPECT_EQ(a.action, find_action(actions.get(), 2));
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(a.frame_ticks, 4);
    EXPECT_EQ(a.display_time, 10);

    EffectTextList texts_list;
    // An empty text is refused. A 300-character text is kept but cut to EffectTextWidth.
    effect_add(texts_list, text("", 10));
    effect_add(texts_list, text(std::string(300, 'x'), 10));
    ASSERT_EQ(effect_count(texts_list), 1);
    EXPECT_EQ(texts_list.head->text.size(), EffectTextWidth);
}

TEST_F(Effects, DisplayTimeOfOneMeansTheActionsTotalTime) {
    EffectAnimList list;
    effect_add(list, anim(1, 1));
    // A display time of 1 becomes action 1's total of 2 + 3 = 5 ticks. A display time of 0 stays
    // 0.
    effect_add(list, anim(1, 0));
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{5, 0}));
}

TEST_F(Effects, ItemExpiringInTheMiddleLeavesTheOthersPlaying) {
    EffectAnimList list;
    effect_add(list, anim(1, 8));
    effect_add(list, anim(2, 3));  // expires first
    effect_add(list, anim(1, 6));
    // 8, 3, 6 become 6, 1, 4. On the next tick the item at 1 is removed rather than reaching 0.
    for (int i = 0; i < 2; ++i) effect_tick(list, AnyOwner);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{6, 1, 4}));
    effect_tick(list, AnyOwner);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{5, 3}));
    expect_linked(list);
    // The earlier item keeps animating: frame 0 lasts 2 ticks, then frame 1.
    EXPECT_EQ(list.head->frame, 1);
    EXPECT_EQ(list.head->transparent, 1);
    // The last item expiring moves the tail.
    for (int i = 0; i < 3; ++i) effect_tick(list, AnyOwner);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{2}));
    expect_linked(list);
    // Adding after the tail has moved must link behind the new tail.
    effect_add(list, anim(2, 5));
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{2, 5}));
    expect_linked(list);
}

TEST_F(Effects, AnimationFramesAdvanceWhenOneTickIsLeft) {
    EffectAnimList list;
    // A display time of 0 counts down past zero (to -10 here) and never expires.
    effect_add(list, anim(1, 0));  // lives until freed
    std::vector<int32_t> frames;
    for (int i = 0; i < 10; ++i) {
        frames.push_back(list.head->frame);
        effect_tick(list, AnyOwner);
    }
    // Frame times 2 and 3, looping to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{-10}));
}

TEST_F(Effects, DelayHoldsTheItemAndMotionStartsAfterIt) {
    EffectAnimList list;
    auto a = anim(2, 3);
    // For the first two ticks, neither the display time nor the position changes. On the third, x
    // and y move by one velocity step and the display time falls from 3 to 2.
    a->delay = 2;
    a->vel_x = 1.5f;
    a->vel_y = -1;
    effect_add(list, std::move(a));
    for (int i = 0; i < 2; ++i) effect_tick(list, AnyOwner);
    EXPECT_FLOAT_EQ(list.head->x, 0);
    EXPECT_EQ(list.head->display_time, 3);
    effect_tick(list, AnyOwner);
    EXPECT_FLOAT_EQ(list.head->x, 1.5f);
    EXPECT_FLOAT_EQ(list.head->y, -1);
    effect_tick(list, AnyOwner);
    effect_tick(list, AnyOwner);  // display time 1: removed
    EXPECT_EQ(effect_count(list), 0);
    EXPECT_EQ(list.tail, nullptr);
}

TEST_F(Effects, TextsAccelerateAndExpire) {
    EffectTextList list;
    // Velocity is added before acceleration: on tick 1, x becomes 1 and vel_x 1.5; on tick 2, x
    // becomes 2.5. FIGHT, at 2, is removed on the second tick.
    auto t = text("ROUND 1", 4);
    t->vel_x = 1;
    t->acc_x = 0.5f;
    t->acc_y = -1;
    effect_add(list, std::move(t));
    effect_add(list, text("FIGHT", 2));
    effect_add(list, text("KO", 9));
    effect_tick(list, AnyOwner);
    effect_tick(list, AnyOwner);
    EXPECT_FLOAT_EQ(list.head->x, 2.5f);   // 1 + 1.5
    EXPECT_FLOAT_EQ(list.head->y, -1.0f);  // 0 + -1
    EXPECT_EQ(texts(list), (std::vector<std::string>{"ROUND 1", "KO"}));
    expect_linked(list);
}

TEST_F(Effects, OwnerLimitsTickAndFree) {
    EffectAnimList list;
    effect_add(list, anim(2, 5, 7));
    effect_add(list, anim(2, 5, SystemOwner));
    effect_add(list, anim(2, 5, 7));
    // A tick for owner 7 counts down only owner 7's items. The SystemOwner item stays at 5.
    effect_tick(list, 7);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{4, 5, 4}));
    effect_free_all(list, 7);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{5}));
    expect_linked(list);
    effect_free_all(list, AnyOwner);
    EXPECT_EQ(effect_count(list), 0);
    EXPECT_EQ(list.tail, nullptr);

    EffectTextList texts_list;
    effect_add(texts_list, text("a", 5, 3));
    effect_add(texts_list, text("b", 5, 4));
    effect_free_all(texts_list, 3);
    EXPECT_EQ(texts(texts_list), std::vector<std::string>{"b"});
    expect_linked(texts_list);
}

TEST_F(Effects, SparkTakesItsActionFromTheGivenList) {
    // The spark's display time and frame time of 1 come from action 3's single 1-tick frame, and
    // its transparency from that frame's A. The spark is put on layer 1 with owner and action_no
    // -1 and the facing given.
    spark_add(3, actions.get(), &archive, 10, -20, -1, nullptr);
    spark_add(9, actions.get(), &archive, 0, 0, 1, nullptr);  // unknown: not shown
    ASSERT_EQ(effect_count(spark_list), 1);
    const EffectAnim& s = *spark_list.head;
    EXPECT_EQ(s.action, find_action(actions.get(), 3));
    EXPECT_EQ(s.transparent, 1);
    EXPECT_EQ(s.display_time, 1);
    EXPECT_EQ(s.frame_ticks, 1);
    EXPECT_EQ(s.layerno, 1);
    EXPECT_EQ(s.owner, -1);
    EXPECT_EQ(s.action_no, -1);
    EXPECT_EQ(s.facing, -1);
    EXPECT_FLOAT_EQ(s.x, 10);
    effect_tick(spark_list, AnyOwner);  // a display time of 1 ends it
    EXPECT_EQ(effect_count(spark_list), 0);
}

TEST_F(Effects, SparksAreDrawnInTheWorldMirroredByFacing) {
    Stage stage;
    stage.zoffset = 200;
    camera.stage = &stage;
    camera.x = 20;
    camera.y = -10;
    struct Case {
        int32_t facing;
        int left;  // image 10 wide, axis (2, 3), at world (30, -50)
    };
    // Screen x 160 - 20 + 30 = 170; y 200 + 10 - 50 - 3 = 157.
    const std::vector<Case> cases = {{1, 170 - 2}, {-1, 170 - 10 + 2}};
    for (const Case& c : cases) {
        // Facing 1 puts the left column at 170 - axis x 2 = 168. Facing -1 mirrors the image about
        // the axis: 170 - 10 + 2 = 162.
        spark_add(2, actions.get(), &archive, 30, -50, c.facing, nullptr);
        BitmapPtr target = blank_bitmap(320, 240);
        effect_draw_layer(spark_list, target.get(), 0);
        EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);  // layer 1 only
        effect_draw_layer(spark_list, target.get(), 1);
        std::vector<int> row = columns_of(target.get(), 157, rgb(0, 255, 0));
        ASSERT_EQ(row.size(), 10u) << c.facing;
        EXPECT_EQ(row.front(), c.left) << c.facing;
        // Row 156 is just above the image's top row, 157.
        EXPECT_EQ(getpixel(target.get(), c.left, 156), 0);
        effect_free_all(spark_list, AnyOwner);
    }
}

TEST_F(Effects, SparkPaletteReplacesTheSpritesColours) {
    Palette blue;
    std::vector<uint8_t> table(fixture_palette(), fixture_palette() + 768);
    // Palette entry PixGreen becomes pure blue, so all 60 of the sprite's green pixels must be
    // drawn blue.
    table[PixGreen * 3 + 1] = 0;
    table[PixGreen * 3 + 2] = 255;
    palette_set(blue, table.data());
    spark_add(2, actions.get(), &archive, 0, 10, 1, &blue);
    BitmapPtr target = blank_bitmap(320, 240);
    effect_draw_layer(spark_list, target.get(), 1);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 0, 255)), 60);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
}

TEST_F(Effects, AnnouncementsAreDrawnOnTheScreenWhenTheirDelayIsOver) {
    camera.x = 50;  // screen coordinates: the camera does not matter
    EffectAnimList list;
    auto a = anim(2, 10);
    a->x = 100.7f;
    a->y = 40;
    a->layerno = 2;
    // Undrawn until one tick has used up the delay. It is then drawn only on the layer equal to
    // its layerno, 2.
    a->delay = 1;
    effect_add(list, std::move(a));
    BitmapPtr target = blank_bitmap(320, 240);
    effect_draw_layer(list, target.get(), 2);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
    effect_tick(list, AnyOwner);
    effect_draw_layer(list, target.get(), 1);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
    effect_draw_layer(list, target.get(), 2);
    // x 100.7 is truncated to 100, less axis x 2, giving 98. y 40 less axis y 3 gives the top row,
    // 37.
    EXPECT_EQ(columns_of(target.get(), 37, rgb(0, 255, 0)).front(), 98);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 60);
}

TEST_F(Effects, AnnouncementsSkipColourZeroOnlyAtEveryDepth) {
    std::unique_ptr<Action> announce = actions_from_text("[Begin Action 9]\n0,5, 0,0, 10\n");
    for (int depth : DrawDepths) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        DepthScope scope(depth);
        // The archive is read at the depth, as the game reads it after setting its depth.
        SpriteArchive keyed;
        fill_archive(keyed, {key_columns_image(0, 5, 2, 3)}, green_key_palette());
        EffectAnimList list;
        auto a = std::make_unique<EffectAnim>();
        a->owner = SystemOwner;
        a->action_no = 9;
        a->action = announce.get();
        a->archive = &keyed;
        a->display_time = 10;
        a->x = 20;
        a->y = 30;
        effect_add(list, std::move(a));
        const int base = makecol_depth(depth, 10, 20, 200);
        // The base colour fills the target, so skipped pixels show it.
        BitmapPtr target = blank_bitmap(320, 240, base, depth);
        effect_draw_layer(list, target.get(), 0);
        // Drawn with its axis at (20, 30): columns 18 to 21, rows 27 to 30.
        for (int y = 27; y <= 30; ++y) EXPECT_EQ(row_letters(target.get(), 17, y, 6, base), "..RMR.") << "row " << y;
        EXPECT_EQ(row_letters(target.get(), 17, 26, 6, base), "......");
        effect_free_all(list, AnyOwner);
    }
}

TEST_F(Effects, TextAlignmentFollowsTheFontTriple) {
    struct Case {
        int32_t align;
        bool any_left_of_x, any_right_of_x;
    };
    // -1 draws only right of x, 0 on both sides, 1 only left of x, and 2 draws nothing.
    const std::vector<Case> cases = {{-1, false, true}, {0, true, true}, {1, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        EffectTextList list;
        auto t = text("WINNER", 10);
        t->x = 160;
        t->y = 100;
        t->font[2] = c.align;
        effect_add(list, std::move(t));
        BitmapPtr target = blank_bitmap(320, 240, rgb(0, 0, 64));
        effect_draw_layer(list, target.get(), 0);
        bool left = false, right = false;
        for (int y = 100; y < 108; ++y)
            for (int x = 0; x < 320; ++x)
                if (getpixel(target.get(), x, y) != rgb(0, 0, 64)) (x < 160 ? left : right) = true;
        EXPECT_EQ(left, c.any_left_of_x) << c.align;
        EXPECT_EQ(right, c.any_right_of_x) << c.align;
    }
}

}  // namespace
