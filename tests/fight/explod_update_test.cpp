// explod_update_test.cpp: an explod's life after its creation: free motion, binding to its
// anchor, its removal clock, its animation, and removal from the middle or end of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/scene.h"
#include "rig.h"

namespace {

using rig::Rig;

// Explods live in a player's explods vector, and update_explods advances all of them by one tick:
// it moves free ones by velocity and then acceleration, re-anchors bound ones to their owner or
// enemy, counts down removetime and drops expired entries, and steps their animation. Each test
// builds a fresh Rig from this one-state table and the Actions below, creates explods by running
// an Explod controller through r.run, then calls update_explods or player_tick directly. The list
// keeps creation order through removals and is capped at MaxLiveExplods.
const char* const States = "[Statedef 0]\ntype = S\nphysics = N\nanim = 0\nctrl = 1\n";

// Action 30 lasts 3 + 4 = 7 ticks; 31 loops from its second frame, whose third is additive.
const char* const Actions =
    "[Begin Action 0]\n0,0, 0,0, 10\n"
    "[Begin Action 30]\n30,0, 0,0, 3\n30,1, 0,0, 4\n"
    "[Begin Action 31]\n31,0, 0,0, 1\nloopstart\n31,1, 0,0, 2\n31,2, 0,0, 2, ,A\n"
    "[Begin Action 32]\n32,0, 0,0, -1\n";

// Ids in list order, so a test can check which explods remain and in what sequence.
std::vector<int> ids(const Player& p) {
    std::vector<int> out;
    for (const Explod& e : p.explods) out.push_back(e.id);
    return out;
}

TEST(ExplodUpdate, FreeExplodMovesThenAccelerates) {
    Rig r(States, Actions);
    r.p.x_pos = 10;
    r.run("type = Explod\nanim = 30\npos = 0, -5\nvel = 2, -1\naccel = 0.5, 0.25\nremovetime = -1");
    const Explod& e = r.p.explods.front();
    // Start at owner x 10 plus pos 0, so (10, -5). The first update moves by vel (2, -1) to (12,
    // -6) and then adds accel. Velocity (2.5, -0.75) gives (14.5, -6.75), and (3, -0.5) gives
    // (17.5, -7.25).
    const float expected[][2] = {{12, -6}, {14.5f, -6.75f}, {17.5f, -7.25f}};
    for (const auto& at : expected) {
        update_explods(r.p);
        EXPECT_FLOAT_EQ(e.x, at[0]);
        EXPECT_FLOAT_EQ(e.y, at[1]);
    }
    // A free explod no longer follows its owner.
    r.p.x_pos = 200;
    update_explods(r.p);
    // Velocity is now 3.5, so x gains 3.5 wherever the owner has gone.
    EXPECT_FLOAT_EQ(e.x, 17.5f + 3.5f);
}

TEST(ExplodUpdate, BoundForEverFollowsTheEnemy) {
    Rig r(States, Actions);
    r.run("type = Explod\nanim = 30\npostype = p2\npos = 5, -30\nbindtime = -1\nremovetime = -1\nvel = 9, 9");
    const Explod& e = r.p.explods.front();
    struct Step {
        float enemy_x, enemy_y;
        int8_t enemy_facing;
        float x, y;
    };
    // Position is enemy x plus pos x times enemy facing, and enemy y plus pos y. For example 100 +
    // 5 * -1 = 95 and -40 + 5 * 1 = -35. Vel (9, 9) is never applied while bound.
    const Step steps[] = {{100, 0, -1, 95, -30}, {80, -12, -1, 75, -42}, {-40, 0, 1, -35, -30}};
    for (const Step& s : steps) {
        r.e.x_pos = s.enemy_x;
        r.e.y_pos = s.enemy_y;
        r.e.facing = s.enemy_facing;
        update_explods(r.p);
        EXPECT_FLOAT_EQ(e.x, s.x);
        EXPECT_FLOAT_EQ(e.y, s.y);
        EXPECT_EQ(e.bindtime, -1);
        EXPECT_EQ(e.facing, 1);  // never set free, so never made absolute
    }
}

TEST(ExplodUpdate, BindtimeRunsOutThenTheExplodGoesItsOwnWay) {
    Rig r(States, Actions);
    r.p.facing = -1;
    r.run("type = Explod\nanim = 30\npos = 10, 0\nbindtime = 2\nvel = 3, 0\nremovetime = -1");
    Explod& e = r.p.explods.front();
    EXPECT_EQ(e.facing, 1);  // relative while bound
    r.p.x_pos = 50;
    update_explods(r.p);
    // Bound to an owner facing -1: 50 + 10 * -1 = 40.
    EXPECT_FLOAT_EQ(e.x, 40.0f);
    EXPECT_EQ(e.bindtime, 1);
    r.p.x_pos = 60;
    update_explods(r.p);
    EXPECT_FLOAT_EQ(e.x, 50.0f);
    EXPECT_EQ(e.bindtime, 0);
    // Once bindtime reaches 0 the explod is released on this update, after being placed at 60 - 10
    // = 50.
    EXPECT_EQ(e.facing, -1);  // the owner's direction at the moment it was set free
    r.p.x_pos = 0;
    r.p.facing = 1;
    update_explods(r.p);
    // Now free: it moves 3 by its velocity, from 50 to 53, and ignores the owner's new x and
    // facing.
    EXPECT_FLOAT_EQ(e.x, 53.0f);
    EXPECT_EQ(e.facing, -1);
}

TEST(ExplodUpdate, LifetimeFollowsRemovetime) {
    struct Case {
        const char* removetime;  // the key's line, or "" for none
        int present_after;       // updates after which it is still listed
        int gone_after;          // updates after which it is gone; 0: never within 500
    };
    // Action 30 totals 3 + 4 = 7 ticks, so with no key the explod survives 7 updates and is gone
    // after the 8th. An explicit removetime n survives n updates. With -1 it is never removed.
    const std::vector<Case> cases = {
        {"", 7, 8},  // no key: the action's total time
        {"removetime = 3", 3, 4},
        {"removetime = 0", 0, 1},
        {"removetime = -1", 500, 0},
    };
    for (const Case& c : cases) {
        Rig r(States, Actions);
        r.run(std::string("type = Explod\nanim = 30\n") + c.removetime);
        ASSERT_EQ(explod_count(r.p), 1) << c.removetime;
        int updates = 0;
        for (; updates < c.present_after; ++updates) update_explods(r.p);
        EXPECT_EQ(explod_count(r.p), 1) << c.removetime;
        if (c.gone_after == 0) continue;
        for (; updates < c.gone_after; ++updates) update_explods(r.p);
        EXPECT_EQ(explod_count(r.p), 0) << c.removetime;
    }
}

TEST(ExplodUpdate, RemovalKeepsTheOthersLinkedInOrder) {
    struct Case {
        const char* what;
        std::vector<int> removetimes;  // by id 1, 2, 3
        std::vector<int> left_after_two;
    };
    // After two updates, ids given removetime 0 or 1 are gone and those with -1 remain in their
    // original order.
    const std::vector<Case> cases = {
        {"the last of three", {-1, -1, 1}, {1, 2}},
        {"the middle one", {-1, 1, -1}, {1, 3}},
        {"the first one", {1, -1, -1}, {2, 3}},
        {"first and last", {1, -1, 0}, {2}},
        {"all three", {1, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        Rig r(States, Actions);
        for (size_t k = 0; k < c.removetimes.size(); ++k)
            r.run("type = Explod\nanim = 30\nid = " + std::to_string(k + 1) +
                  "\nremovetime = " + std::to_string(c.removetimes[k]));
        EXPECT_EQ(ids(r.p), (std::vector<int>{1, 2, 3})) << c.what;
        update_explods(r.p);
        update_explods(r.p);
        EXPECT_EQ(ids(r.p), c.left_after_two) << c.what;
        // Explods created afterwards go to the end of what is left.
        r.run("type = Explod\nanim = 30\nid = 9\nremovetime = -1");
        std::vector<int> with_new = c.left_after_two;
        with_new.push_back(9);
        EXPECT_EQ(ids(r.p), with_new) << c.what;
    }
}

TEST(ExplodUpdate, LiveExplodsAreBoundedAndRoomFreedIsUsedAgain) {
    Rig r(States, Actions);
    // Requests MaxLiveExplods + 10 explods. The first five expire after one tick and the rest
    // never do.
    for (int id = 1; id <= MaxLiveExplods + 10; ++id)
        r.run("type = Explod\nanim = 30\nid = " + std::to_string(id) + "\nremovetime = " + (id <= 5 ? "1" : "-1"));
    std::vector<int> live = ids(r.p);
    ASSERT_EQ(explod_count(r.p), MaxLiveExplods);
    ASSERT_EQ(live.size(), size_t(MaxLiveExplods));
    EXPECT_EQ(live.back(), MaxLiveExplods) << "the ones beyond the bound are not created";

    // Two updates remove ids 1 to 5, freeing exactly five slots.
    update_explods(r.p);
    update_explods(r.p);
    EXPECT_EQ(explod_count(r.p), MaxLiveExplods - 5);
    for (int id = 1001; id <= 1010; ++id)
        r.run("type = Explod\nanim = 30\nid = " + std::to_string(id) + "\nremovetime = -1");
    live = ids(r.p);
    ASSERT_EQ(live.size(), size_t(MaxLiveExplods));
    EXPECT_EQ(live.front(), 6);
    // Only five of the ten new ids fit. They follow the surviving ids in order, so the list ends
    // MaxLiveExplods, 1001 to 1005.
    EXPECT_EQ(std::vector<int>(live.end() - 6, live.end()), (std::vector<int>{MaxLiveExplods, 1001, 1002, 1003, 1004, 1005}));
}

TEST(ExplodUpdate, AnimationAdvancesLoopsAndTracksTransparency) {
    Rig r(States, Actions);
    r.run("type = Explod\nanim = 31\nremovetime = -1");
    const Explod& e = r.p.explods.front();
    EXPECT_EQ(e.elemno, 0);
    EXPECT_EQ(e.duree, 1);
    // Per update: the frame shown and whether it is drawn additively.
    const int expected_frames[] = {0, 1, 1, 2, 2, 1, 1, 2};
    const int expected_trans[] = {0, 0, 0, 1, 1, 0, 0, 1};
    for (size_t k = 0; k < std::size(expected_frames); ++k) {
        update_explods(r.p);
        EXPECT_EQ(e.elemno, expected_frames[k]) << "update " << k + 1;
        EXPECT_EQ(e.trans, expected_trans[k]) << "update " << k + 1;
    }
}

TEST(ExplodUpdate, FrameOfEndlessTimeIsNeverLeft) {
    Rig r(States, Actions);
    r.run("type = Explod\nanim = 32\nremovetime = -1");
    // A frame time of -1 never runs out, so 50 updates leave it on frame 0.
    for (int k = 0; k < 50; ++k) update_explods(r.p);
    EXPECT_EQ(r.p.explods.front().elemno, 0);
}

TEST(ExplodUpdate, KeepsMovingAndAnimatingWhileItsOwnerIsInHitPause) {
    Rig r(States, Actions);
    r.run("type = Explod\nanim = 31\nvel = 1, 0\nremovetime = -1");
    const Explod& e = r.p.explods.front();
    r.p.hitpause = 10;
    const int statetime = r.p.statetime;
    for (int k = 0; k < 3; ++k) player_tick(r.p);
    EXPECT_EQ(r.p.statetime, statetime);  // the owner itself stood still
    // Three ticks under hit pause still advance the explod three updates: frame 1 at x 0 + 3 * 1.
    EXPECT_EQ(e.elemno, 1);
    EXPECT_FLOAT_EQ(e.x, 3.0f);
}

TEST(ExplodUpdate, CommonEffectsAnimationWithTheLetterF) {
    auto effects = std::make_unique<Action>();
    DefFile file = def_file_from_text("[Begin Action 60]\n60,0, 0,0, 4\n60,1, 0,0, 4\n");
    load_action_block(*effects, file.lines.data(), file.count);
    SpriteArchive effect_sprites;
    // These globals are cleared before any assertion, so a failure here cannot leak them into
    // later tests.
    fight_effect_actions = effects.get();
    fight_effect_sprites = &effect_sprites;
    Rig r(States, Actions);
    r.run("type = Explod\nanim = F60");
    // No explod is created, because the fighter's own actions have no action 60. That is why the
    // count below is 2.
    r.run("type = Explod\nanim = 60");   // the fighter has no action 60
    r.run("type = Explod\nanim = S30");  // another letter: the fighter's own actions
    fight_effect_actions = nullptr;
    fight_effect_sprites = nullptr;
    ASSERT_EQ(explod_count(r.p), 2);
    const Explod& own = r.p.explods[1];
    EXPECT_EQ(own.anim_prefix, 0);
    EXPECT_EQ(own.action, find_action(r.data.actions.get(), 30));
    EXPECT_EQ(own.sprites, &r.data.sprites);
    EXPECT_EQ(r.p.explods.front().anim_prefix, TypeF);
    EXPECT_EQ(r.p.explods.front().action, find_action(effects.get(), 60));
    EXPECT_EQ(r.p.explods.front().sprites, &effect_sprites);
    // Without a removetime key it takes action 60's total time, 4 + 4 = 8.
    EXPECT_EQ(r.p.explods.front().removetime, 8);
}

}  // namespace
