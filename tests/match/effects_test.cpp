// Announcement and spark lists: adding, ticking (items expiring in the middle
// of a list), freeing by owner, copying, and drawing by layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stage/sprite_fixture.h"
#include "colour_depth.h"
#include "match/scene.h"

namespace {

// Action 1 has two frames lasting 2 and 3 ticks, the second marked A; action 2 has one frame of 4
// ticks; action 3 one frame of 1 tick; action 4 has no frames. The archive holds two 10 by 6
// images with axis (2, 3), red at 0,0 and green at 0,1.
class Effects : public testing::Test {
protected:
    void SetUp() override {
        camera = Camera{};
        actions = actions_from_text(
            "[Begin Action 1]\n0,0, 0,0, 2\n0,1, 0,0, 3, , A\n"
            "[Begin Action 2]\n0,1, 0,0, 4\n"
            "[Begin Action 3]\n0,0, 0,0, 1, H, A\n"
            "[Begin Action 4]\nloopstart\n");
        fill_archive(archive, {solid_image(0, 0, 10, 6, PixRed, 2, 3), solid_image(0, 1, 10, 6, PixGreen, 2, 3)});
    }
    // spark_list is a global that spark_add fills, so it is emptied after every test.
    void TearDown() override {
        camera = Camera{};
        effect_free_all(spark_list, AnyOwner);
    }

    // The action pointer is the whole list loaded in SetUp; effect_add resolves action_no within
    // it, as the first test checks against find_action.
    EffectAnim anim(int32_t action_no, int32_t display_time, int32_t owner = SystemOwner) {
        EffectAnim a;
        a.owner = owner;
        a.action_no = action_no;
        a.action = actions.get();
        a.archive = &archive;
        a.display_time = display_time;
        return a;
    }
    static EffectText text(const std::string& s, int32_t display_time, int32_t owner = SystemOwner) {
        EffectText t;
        t.owner = owner;
        t.text = s;
        t.display_time = display_time;
        return t;
    }
    static std::vector<int32_t> display_times(const EffectAnimList& list) {
        std::vector<int32_t> v;
        for (const EffectAnim& i : list.items) v.push_back(i.display_time);
        return v;
    }
    static std::vector<std::string> texts(const EffectTextList& list) {
        std::vector<std::string> v;
        for (const EffectText& i : list.items) v.push_back(i.text);
        return v;
    }

    std::unique_ptr<Action> actions;
    SpriteArchive archive;
};

TEST_F(Effects, AddKeepsOnlyItemsThatCanBeShown) {
    EffectAnimList list;
    effect_add(list, anim(-1, 10));   // negative action number
    effect_add(list, anim(9, 10));    // no such action
    effect_add(list, anim(4, 10));    // an action without frames
    effect_add(list, anim(2, 10));
    // Only the fourth item survives: a negative number, an unknown number and an action without
    // frames are each refused.
    ASSERT_EQ(effect_count(list), 1);
    const EffectAnim& a = list.items.front();
    EXPECT_EQ(a.action, find_action(actions.get(), 2));
    EXPECT_EQ(a.frame, 0);
    // frame_ticks starts at the first frame's time, 4 for action 2.
    EXPECT_EQ(a.frame_ticks, 4);
    EXPECT_EQ(a.display_time, 10);

    EffectTextList texts_list;
    effect_add(texts_list, text("", 10));
    effect_add(texts_list, text(std::string(300, 'x'), 10));
    ASSERT_EQ(effect_count(texts_list), 1);
    // The empty text is refused and the 300-character one is cut to EffectTextWidth.
    EXPECT_EQ(texts_list.items.front().text.size(), EffectTextWidth);
}

TEST_F(Effects, DisplayTimeOfOneMeansTheActionsTotalTime) {
    EffectAnimList list;
    effect_add(list, anim(1, 1));
    effect_add(list, anim(1, 0));
    // A display time of 1 becomes action 1's total of 2 + 3 = 5 ticks, while 0 stays 0.
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{5, 0}));
}

TEST_F(Effects, ItemExpiringInTheMiddleLeavesTheOthersPlaying) {
    EffectAnimList list;
    effect_add(list, anim(1, 8));
    effect_add(list, anim(2, 3));  // expires first
    effect_add(list, anim(1, 6));
    for (int i = 0; i < 2; ++i) effect_tick(list, AnyOwner);
    // Each tick takes one from every display time: 8, 3, 6 become 6, 1, 4.
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{6, 1, 4}));
    effect_tick(list, AnyOwner);
    // An item ticked while its display time is 1 is removed, and the items on each side keep their
    // order.
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{5, 3}));
    // The earlier item keeps animating: frame 0 lasts 2 ticks, then frame 1.
    EXPECT_EQ(list.items.front().frame, 1);
    // Frame 1 of action 1 carries the A mark, so the item now reports transparent 1.
    EXPECT_EQ(list.items.front().transparent, 1);
    // The last item expiring; a new one goes after what is left.
    for (int i = 0; i < 3; ++i) effect_tick(list, AnyOwner);
    // Three more ticks take 5 to 2, while the other item reached 1 and was removed.
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{2}));
    effect_add(list, anim(2, 5));
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{2, 5}));
}

TEST_F(Effects, AnimationFramesAdvanceWhenOneTickIsLeft) {
    EffectAnimList list;
    effect_add(list, anim(1, 0));  // lives until freed
    std::vector<int32_t> frames;
    // The frame is sampled before each tick: frame 0 shows for 2 ticks and frame 1 for 3, then the
    // action loops.
    for (int i = 0; i < 10; ++i) {
        frames.push_back(list.items.front().frame);
        effect_tick(list, AnyOwner);
    }
    // Frame times 2 and 3, looping to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 1, 1, 0, 0, 1, 1, 1}));
    // With display time 0 the count keeps falling below zero, to -10 after ten ticks, and the item
    // is not removed.
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{-10}));
}

TEST_F(Effects, DelayHoldsTheItemAndMotionStartsAfterIt) {
    EffectAnimList list;
    EffectAnim a = anim(2, 3);
    a.delay = 2;
    a.vel_x = 1.5f;
    a.vel_y = -1;
    effect_add(list, a);
    // During the two delay ticks neither the position nor the display time changes.
    for (int i = 0; i < 2; ++i) effect_tick(list, AnyOwner);
    EXPECT_FLOAT_EQ(list.items.front().x, 0);
    EXPECT_EQ(list.items.front().display_time, 3);
    // The first tick after the delay moves by the velocity and takes the display time from 3 to 2.
    effect_tick(list, AnyOwner);
    EXPECT_FLOAT_EQ(list.items.front().x, 1.5f);
    EXPECT_FLOAT_EQ(list.items.front().y, -1);
    effect_tick(list, AnyOwner);
    effect_tick(list, AnyOwner);  // display time 1: removed
    // Two more ticks take it to 1 and then remove it.
    EXPECT_EQ(effect_count(list), 0);
}

TEST_F(Effects, TextsAccelerateAndExpire) {
    EffectTextList list;
    EffectText t = text("ROUND 1", 4);
    t.vel_x = 1;
    t.acc_x = 0.5f;
    t.acc_y = -1;
    effect_add(list, t);
    effect_add(list, text("FIGHT", 2));
    effect_add(list, text("KO", 9));
    // Each tick moves by the velocity and then adds the acceleration: x goes 0 to 1 while its
    // velocity becomes 1.5, then 1 to 2.5; y stays 0 on the first tick while its velocity becomes
    // -1, then reaches -1.
    effect_tick(list, AnyOwner);
    effect_tick(list, AnyOwner);
    EXPECT_FLOAT_EQ(list.items.front().x, 2.5f);   // 1 + 1.5
    EXPECT_FLOAT_EQ(list.items.front().y, -1.0f);  // 0 + -1
    // FIGHT, with display time 2, is removed on the second tick.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"ROUND 1", "KO"}));
}

TEST_F(Effects, OwnerLimitsTickAndFree) {
    EffectAnimList list;
    effect_add(list, anim(2, 5, 7));
    effect_add(list, anim(2, 5, SystemOwner));
    effect_add(list, anim(2, 5, 7));
    // Ticking with owner 7 touches only owner 7's items; the SystemOwner item keeps 5.
    effect_tick(list, 7);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{4, 5, 4}));
    effect_free_all(list, 7);
    EXPECT_EQ(display_times(list), (std::vector<int32_t>{5}));
    // AnyOwner matches every owner.
    effect_free_all(list, AnyOwner);
    EXPECT_EQ(effect_count(list), 0);

    EffectTextList texts_list;
    effect_add(texts_list, text("a", 5, 3));
    effect_add(texts_list, text("b", 5, 4));
    effect_free_all(texts_list, 3);
    EXPECT_EQ(texts(texts_list), std::vector<std::string>{"b"});
}

// The three lists of a fight, as a saved state holds them.
struct FightEffects {
    EffectAnimList anims;
    EffectTextList texts;
    EffectAnimList sparks;
    // The defaulted equality compares the three lists member by member, so a copy must match the
    // original in every item field.
    bool operator==(const FightEffects&) const = default;
};

// Sparks, announcements and texts are ticked in this order, all with AnyOwner.
void tick_all(FightEffects& e) {
    effect_tick(e.sparks, AnyOwner);
    effect_tick(e.anims, AnyOwner);
    effect_tick(e.texts, AnyOwner);
}

// The lists after each of n ticks.
std::vector<FightEffects> ticked(FightEffects e, int n) {
    // e is taken by value, so the caller's lists are left untouched and the trace holds a snapshot
    // after each tick.
    std::vector<FightEffects> trace;
    for (int i = 0; i < n; ++i) {
        tick_all(e);
        trace.push_back(e);
    }
    return trace;
}

std::vector<int32_t> counts(const FightEffects& e) {
    return {effect_count(e.anims), effect_count(e.texts), effect_count(e.sparks)};
}

TEST_F(Effects, ACopyMidwayTicksExactlyAsTheOriginal) {
    FightEffects original;
    effect_add(original.anims, anim(1, 0));  // loops until freed
    effect_add(original.anims, anim(2, 6));
    effect_add(original.anims, anim(1, 1));  // the action's 5 ticks
    EffectAnim moving = anim(2, 9);
    moving.delay = 4;
    moving.vel_x = 0.75f;
    effect_add(original.anims, moving);
    EffectText round = text("ROUND 1", 7);
    round.delay = 2;
    round.vel_y = -1;
    round.acc_x = 0.5f;
    effect_add(original.texts, round);
    effect_add(original.texts, text("FIGHT", 4));
    effect_add(original.texts, text("KO", 0));
    // spark_add writes into the global spark_list, which is then copied into original.sparks; the
    // global itself is emptied in TearDown.
    spark_add(1, actions.get(), &archive, 10, -20, 1, nullptr);
    spark_add(3, actions.get(), &archive, 0, 0, -1, nullptr);
    spark_add(2, actions.get(), &archive, 5, 5, -1, nullptr);
    original.sparks = spark_list;
    for (int i = 0; i < 3; ++i) tick_all(original);
    // After three ticks all four anims remain (6 down to 3, 5 down to 2, the looping one and the
    // delayed mover), and the spark of action 3, whose only frame lasts one tick, is gone.
    ASSERT_EQ(counts(original), (std::vector<int32_t>{4, 3, 2}));

    const FightEffects copy = original;
    // The copy runs first: were it sharing anything with the original, the original would
    // then start from a later point.
    const std::vector<FightEffects> from_copy = ticked(copy, 10);
    const std::vector<FightEffects> from_original = ticked(original, 10);
    for (size_t i = 0; i < from_copy.size(); ++i) {
        // Any difference in any list at any tick fails, and the message shows both sides' item
        // counts for that tick.
        EXPECT_TRUE(from_copy[i] == from_original[i])
            << "tick " << i + 1 << ": counts " << testing::PrintToString(counts(from_copy[i])) << " and "
            << testing::PrintToString(counts(from_original[i]));
    }
    // Items expired in between, the long-lived ones played on.
    EXPECT_EQ(counts(from_original.back()), (std::vector<int32_t>{1, 1, 0}));
}

TEST_F(Effects, SparkTakesItsActionFromTheGivenList) {
    spark_add(3, actions.get(), &archive, 10, -20, -1, nullptr);
    spark_add(9, actions.get(), &archive, 0, 0, 1, nullptr);  // unknown: not shown
    ASSERT_EQ(effect_count(spark_list), 1);
    const EffectAnim& s = spark_list.items.front();
    EXPECT_EQ(s.action, find_action(actions.get(), 3));
    // Action 3's single frame lasts 1 tick and is marked A, which gives the frame_ticks and
    // transparent values here.
    EXPECT_EQ(s.transparent, 1);
    EXPECT_EQ(s.display_time, 1);
    EXPECT_EQ(s.frame_ticks, 1);
    // A spark goes to layer 1, with owner and action number -1 and the facing it was given.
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
        // With facing 1 the image's left is 170 - axis 2 = 168; facing -1 mirrors it about x 170,
        // giving 170 - 10 + 2 = 162.
        spark_add(2, actions.get(), &archive, 30, -50, c.facing, nullptr);
        BitmapPtr target = blank_bitmap(320, 240);
        effect_draw_layer(spark_list, target.get(), 0);
        EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);  // layer 1 only
        effect_draw_layer(spark_list, target.get(), 1);
        std::vector<int> row = columns_of(target.get(), 157, rgb(0, 255, 0));
        ASSERT_EQ(row.size(), 10u) << c.facing;
        EXPECT_EQ(row.front(), c.left) << c.facing;
        // The pixel just above row 157 stays black, so 157 is the image's top row.
        EXPECT_EQ(getpixel(target.get(), c.left, 156), 0);
        // Freed each round so the next case draws only its own spark.
        effect_free_all(spark_list, AnyOwner);
    }
}

TEST_F(Effects, SparkPaletteReplacesTheSpritesColours) {
    Palette blue;
    // The fixture palette is 256 RGB triples; only the green entry is changed, to pure blue.
    std::vector<uint8_t> table(fixture_palette(), fixture_palette() + 768);
    table[PixGreen * 3 + 1] = 0;
    table[PixGreen * 3 + 2] = 255;
    palette_set(blue, table.data());
    spark_add(2, actions.get(), &archive, 0, 10, 1, &blue);
    BitmapPtr target = blank_bitmap(320, 240);
    effect_draw_layer(spark_list, target.get(), 1);
    // All 60 pixels of the 10 by 6 image come out blue and none green.
    EXPECT_EQ(count_colour(target.get(), rgb(0, 0, 255)), 60);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
}

TEST_F(Effects, AnnouncementsAreDrawnOnTheScreenWhenTheirDelayIsOver) {
    camera.x = 50;  // screen coordinates: the camera does not matter
    EffectAnimList list;
    EffectAnim a = anim(2, 10);
    a.x = 100.7f;
    a.y = 40;
    a.layerno = 2;
    a.delay = 1;
    effect_add(list, a);
    BitmapPtr target = blank_bitmap(320, 240);
    // With delay 1 nothing is drawn before the first tick.
    effect_draw_layer(list, target.get(), 2);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
    effect_tick(list, AnyOwner);
    // After the tick a layer-1 draw still shows nothing, since the item is on layer 2.
    effect_draw_layer(list, target.get(), 1);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 0);
    effect_draw_layer(list, target.get(), 2);
    // Screen position ignores the camera: x 100.7 truncates to 100 and the axis 2 puts the left
    // column at 98; the top row is 40 - 3 = 37.
    EXPECT_EQ(columns_of(target.get(), 37, rgb(0, 255, 0)).front(), 98);
    EXPECT_EQ(count_colour(target.get(), rgb(0, 255, 0)), 60);
}

TEST_F(Effects, AnnouncementsSkipColourZeroOnlyAtEveryDepth) {
    std::unique_ptr<Action> announce = actions_from_text("[Begin Action 9]\n0,5, 0,0, 10\n");
    for (int depth : DrawDepths) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        // DepthScope holds the colour depth for this iteration, so the archive below is read and
        // the target made at that depth.
        DepthScope scope(depth);
        // The archive is read at the depth, as the game reads it after setting its depth.
        SpriteArchive keyed;
        fill_archive(keyed, {key_columns_image(0, 5, 2, 3)}, green_key_palette());
        EffectAnimList list;
        EffectAnim a;
        a.owner = SystemOwner;
        a.action_no = 9;
        a.action = announce.get();
        a.archive = &keyed;
        a.display_time = 10;
        a.x = 20;
        a.y = 30;
        effect_add(list, a);
        // base fills the target, so any pixel the draw leaves alone reads as base.
        const int base = makecol_depth(depth, 10, 20, 200);
        BitmapPtr target = blank_bitmap(320, 240, base, depth);
        effect_draw_layer(list, target.get(), 0);
        // Drawn with its axis at (20, 30): columns 18 to 21, rows 27 to 30.
        for (int y = 27; y <= 30; ++y) EXPECT_EQ(row_letters(target.get(), 17, y, 6, base), "..RMR.") << "row " << y;
        // Row 26 lies just above the image and must stay untouched.
        EXPECT_EQ(row_letters(target.get(), 17, 26, 6, base), "......");
        effect_free_all(list, AnyOwner);
    }
}

TEST_F(Effects, TextAlignmentFollowsTheFontTriple) {
    struct Case {
        int32_t align;
        bool any_left_of_x, any_right_of_x;
    };
    // Alignment -1 keeps the text right of x, 0 spreads it on both sides, 1 keeps it left; 2
    // leaves the scanned rows with no text pixel at all.
    const std::vector<Case> cases = {{-1, false, true}, {0, true, true}, {1, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        EffectTextList list;
        EffectText t = text("WINNER", 10);
        t.x = 160;
        t.y = 100;
        t.font[2] = c.align;
        effect_add(list, t);
        BitmapPtr target = blank_bitmap(320, 240, rgb(0, 0, 64));
        effect_draw_layer(list, target.get(), 0);
        bool left = false, right = false;
        // The eight rows from y 100 hold the text drawn at y 100; any pixel differing from the
        // background counts on its side of x 160.
        for (int y = 100; y < 108; ++y)
            for (int x = 0; x < 320; ++x)
                if (getpixel(target.get(), x, y) != rgb(0, 0, 64)) (x < 160 ? left : right) = true;
        EXPECT_EQ(left, c.any_left_of_x) << c.align;
        EXPECT_EQ(right, c.any_right_of_x) << c.align;
    }
}

}  // namespace
