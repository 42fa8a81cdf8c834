// The computer side's windows: when they open and close, what they decide and what they learn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ai_scores_test.h"
#include "fight/ai.h"
#include "fight/fight_random.h"
#include "character/character.h"
#include "fight/player.h"
#include "input/input.h"

namespace {

// A computer side and a human side that point at each other as enemies. The character gets
// `commands` empty commands, and both sides start at life 1000 and power 500. The learning cases
// below measure their changes against these numbers.
struct Fight {
    CharacterData data;
    Player cpu;
    Player human;

    explicit Fight(int commands) {
        data.commands.resize(commands);
        cpu.chardata = &data;
        cpu.is_computer = 1;
        cpu.enemy = &human;
        human.enemy = &cpu;
        cpu.life = human.life = 1000;
        cpu.power = human.power = 500;
    }
    // Uses at() with the node index the open window found. With ai_node at -1, size_t(-1) is out
    // of range, so calling it between windows throws std::out_of_range instead of reading past the
    // vector.
    AiNode& node() { return cpu.ai_tree.nodes.at(size_t(cpu.ai_node)); }
    // Reads the scores of situation 0 of the current node. The tests that use it leave the
    // opponent at its default position and state time, which TheSituationIsTakenAgainWhenLearning
    // treats as situation 0.
    AiScores in_use() { return ai_scores(cpu.ai_tree, node().situations[0]); }
};

// The first step of a computer side opens a window from tick 1000 to 1090. It records the side's
// life and power, and creates node 0 keyed by the opponent's stateno 200. Situation 3 of that node
// covers all 4 commands.
TEST(AiStep, OpeningAWindowRecordsTheSidesAndFindsTheOpponentsNode) {
    Fight f(4);
    f.human.stateno = 200;
    ai_step(f.cpu, 1000);
    EXPECT_EQ(f.cpu.ai_window_start, 1000);
    EXPECT_EQ(f.cpu.ai_window_end, 1090);
    EXPECT_EQ(f.cpu.ai_life_at_start, 1000);
    EXPECT_EQ(f.cpu.ai_power_at_start, 500);
    ASSERT_EQ(f.cpu.ai_node, 0);
    ASSERT_EQ(f.cpu.ai_tree.nodes.size(), 1u);
    EXPECT_EQ(f.node().key, 200);
    EXPECT_EQ(f.node().situations[3].count, 4);

    // Nothing changes: the window stays open until its last tick.
    for (int now = 1001; now < 1090; ++now) ai_step(f.cpu, now);
    EXPECT_EQ(f.cpu.ai_window_start, 1000);
    // The step whose tick equals ai_window_end closes the window. Start, end and node go back to
    // -1, and the recorded life goes back to 0.
    ai_step(f.cpu, 1090);
    EXPECT_EQ(f.cpu.ai_window_start, -1);
    EXPECT_EQ(f.cpu.ai_window_end, -1);
    EXPECT_EQ(f.cpu.ai_node, -1);
    EXPECT_EQ(f.cpu.ai_life_at_start, 0);
    ai_step(f.cpu, 1091);  // and a new one opens on the next tick
    EXPECT_EQ(f.cpu.ai_window_start, 1091);
}

// With is_computer 0, ai_step neither opens a window nor creates a node.
TEST(AiStep, AHumanSideDoesNothing) {
    Fight f(2);
    f.cpu.is_computer = 0;
    ai_step(f.cpu, 5);
    EXPECT_EQ(f.cpu.ai_window_start, -1);
    EXPECT_TRUE(f.cpu.ai_tree.nodes.empty());
}

TEST(AiStep, DecisionsFollowTheScoresAndTheRandomDraws) {
    Fight f(300);
    ai_step(f.cpu, 0);
    const AiScores scores = f.in_use();
    for (int i = 0; i < 300; i += 2) scores.good[i] = 10;  // better than bad: often used
    // Every odd command counts as "other" below: good 0 and bad 10 for indexes 1, 5, 9 and so on,
    // and good 0 and bad 0 for the other odd ones.
    for (int i = 1; i < 300; i += 4) scores.bad[i] = 10;
    // A change of life closes the window before its end tick. No command is in use yet, so nothing
    // is learned. The change is undone so the next window starts again from 1000.
    f.cpu.life -= 1;
    ai_step(f.cpu, 1);  // closes
    f.cpu.life += 1;

    // Seeding the shared fight_random makes the next step's decisions reproducible. `draws` gets
    // the same seed, so the loop replays the same sequence, one draw per command in index order.
    fight_random_seed(fight_random, 1234);
    ai_step(f.cpu, 2);  // opens and decides
    FightRandom draws;
    fight_random_seed(draws, 1234);
    int used_better = 0, used_other = 0;
    for (int i = 0; i < 300; ++i) {
        // r runs from 1 to 100. A better command (good above bad) is used when r < 70, which is 69
        // values of 100. Any other command is used only when r < 3, which is 2 values. With r =
        // 50, command 0 is used and command 1 is not.
        const int r = fight_random_next(draws) % 100 + 1;
        const bool better = i % 2 == 0;
        const bool expected = (better && r < 70) || r < 3;
        EXPECT_EQ(scores.use[i], expected ? 1 : 0) << i;
        (better ? used_better : used_other) += scores.use[i];
    }
    EXPECT_GT(used_better, 80);   // about 69 in 100 of 150
    EXPECT_LT(used_other, 15);    // about 2 in 100 of 150
}

// One learning case: the changes made while the window is open, and how much `good` and `bad` of
// each used command must grow.
struct LearnCase {
    const char* label;
    int own_life, enemy_life, own_power, enemy_power;  // changes during the window
    int own_life_at_start;                              // the computer's life when it opened
    // When set, the window closes at its end tick 190 with nothing changed, instead of on the
    // change at tick 101.
    bool by_time;
    int good, bad;
};

TEST(AiStep, LearningCreditsTheCommandsInUse) {
    // Damage dealt and own life gained add to good. Own life lost and the opponent's healing add
    // to bad. Power changes count a quarter, truncated: a gain of 3 adds 0, 8 adds 2, a loss of 9
    // adds 2 to bad. The opponent's gain of 12 adds 3 to bad, and its loss of 5 adds 1 to good (4
    // + 1 = 5). On time over, a deficit of 900 against 1000 adds 100 to bad.
    const std::vector<LearnCase> cases = {
        {"lost 50, dealt 120", -50, -120, 0, 0, 1000, false, 120, 50},
        {"gained life, opponent healed", 30, 20, 0, 0, 1000, false, 30, 20},
        {"time over while 100 behind", 0, 0, 0, 0, 900, true, 0, 100},
        {"time over while ahead", 0, 0, 0, 0, 1000, true, 0, 0},
        {"power gain of 3 counts nothing", -1, 0, 3, 0, 1000, false, 0, 1},
        {"power gain of 8 counts 2", -1, 0, 8, 0, 1000, false, 2, 1},
        {"power loss of 9 counts 2 bad", -1, 0, -9, 0, 1000, false, 0, 3},
        {"opponent power gain counts bad", 0, -4, 0, 12, 1000, false, 4, 3},
        {"opponent power loss counts good", 0, -4, 0, -5, 1000, false, 5, 0},
    };
    for (const LearnCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Only commands 0 and 2 are in use, so only they are credited. Command 1 keeps good 5 and
        // bad 1 in every case.
        Fight f(3);
        // Set before the window opens, so ai_life_at_start holds it when the time-over cases
        // compare the two sides' life.
        f.cpu.life = c.own_life_at_start;
        ai_step(f.cpu, 100);
        const AiScores s = f.in_use();
        set_values(s.use, {1, 0, 1});
        set_values(s.good, {5, 5, 5});
        set_values(s.bad, {1, 1, 1});
        f.cpu.life += c.own_life;
        f.human.life += c.enemy_life;
        f.cpu.power += c.own_power;
        f.human.power += c.enemy_power;
        ai_step(f.cpu, c.by_time ? 190 : 101);
        EXPECT_EQ(f.cpu.ai_window_start, -1);
        EXPECT_EQ(as_vector(s.good), (std::vector<int>{5 + c.good, 5, 5 + c.good}));
        EXPECT_EQ(as_vector(s.bad), (std::vector<int>{1 + c.bad, 1, 1 + c.bad}));
    }
}

TEST(AiStep, UsedCommandsWithBetterScoresAreThenChosenMoreOften) {
    Fight f(1);
    ai_step(f.cpu, 0);
    f.in_use().use[0] = 1;
    f.cpu.life -= 50;
    f.human.life -= 120;
    ai_step(f.cpu, 1);
    // After one window that dealt 120 and lost 50, command 0 holds good 120 and bad 50.
    const AiConstScores s = scores_at(std::as_const(f.cpu.ai_tree), 0, 0);
    ASSERT_GT(s.good[0], s.bad[0]);
    int used = 0;
    fight_random_seed(fight_random, 99);
    // 1000 windows, each opened on an even tick and closed on the next odd tick by a life change.
    // Resetting use to 0 before closing keeps the scores at the first window's values, so every
    // decision uses the same odds.
    for (int now = 2; now < 2002; now += 2) {
        ai_step(f.cpu, now);      // opens and decides
        used += f.in_use().use[0];
        f.in_use().use[0] = 0;    // learn nothing from this window
        f.cpu.life += 1;
        ai_step(f.cpu, now + 1);  // closes
    }
    EXPECT_GT(used, 600);  // 69 in 100 of 1000
    EXPECT_LT(used, 780);
}

// Learning reads the situation again when the window closes. The situation-0 scores, in use when
// the window opened, gain nothing. Situation 3's command 1 gets the 10 life lost as bad.
TEST(AiStep, TheSituationIsTakenAgainWhenLearning) {
    Fight f(2);
    ai_step(f.cpu, 0);  // near and young: situation 0
    set_values(scores_at(f.cpu.ai_tree, 0, 0).use, {1, 1});
    set_values(scores_at(f.cpu.ai_tree, 0, 3).use, {0, 1});
    f.human.x_pos = 500;
    f.human.statetime = 50;  // far and old: situation 3
    f.cpu.life -= 10;
    ai_step(f.cpu, 1);
    EXPECT_EQ(as_vector(scores_at(f.cpu.ai_tree, 0, 0).bad), (std::vector<int>{0, 0}));
    EXPECT_EQ(as_vector(scores_at(f.cpu.ai_tree, 0, 3).bad), (std::vector<int>{0, 10}));
}

// 2147483000 plus the 1000 dealt would pass INT_MAX 2147483647 by 353, so good stops at the limit
// instead of wrapping.
TEST(AiStep, ScoresStopAtTheIntLimits) {
    Fight f(1);
    ai_step(f.cpu, 0);
    f.in_use().use[0] = 1;
    f.in_use().good[0] = 2147483000;
    f.human.life -= 1000;
    ai_step(f.cpu, 1);
    EXPECT_EQ(scores_at(f.cpu.ai_tree, 0, 0).good[0], 2147483647);
}

TEST(AiStep, ANodeCoveringFewerCommandsIsNeverReadPastItsCount) {
    Fight f(5);
    // Creates the node for opponent state 0 with 2 commands before the first step. The window then
    // reuses it instead of making one for all 5 commands. Commands 2 to 4 read as inactive, and
    // learning touches only the 2 entries.
    ai_find_node(f.cpu.ai_tree, 0, 2);
    ai_step(f.cpu, 0);
    ASSERT_EQ(f.cpu.ai_node, 0);
    ASSERT_EQ(f.cpu.ai_tree.nodes.size(), 1u);
    set_values(f.in_use().use, {1, 1});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ai_command_active(f.cpu, i), i < 2) << i;
    f.cpu.life -= 5;
    ai_step(f.cpu, 1);
    EXPECT_EQ(as_vector(scores_at(f.cpu.ai_tree, 0, 0).bad), (std::vector<int>{5, 5}));
}

TEST(AiStep, ACopiedSideWithAWindowOpenDecidesAndLearnsAsTheOriginal) {
    Fight f(6);
    fight_random_seed(fight_random, 77);
    // Some learning first, over a few opponent states.
    for (int now = 0; now < 40; ++now) {
        // The opponent passes through states 0, 100, 200 and 300 over 40 ticks and loses 7 life
        // every third tick, so several windows close with something to learn.
        f.human.stateno = now / 10 * 100;
        if (now % 3 == 2) f.human.life -= 7;
        ai_step(f.cpu, now);
    }
    // Makes sure a window is open at the moment of the copy, so the copy carries an open window.
    if (f.cpu.ai_window_start == -1) ai_step(f.cpu, 40);
    ASSERT_NE(f.cpu.ai_node, -1);
    const Player at_copy = f.cpu;
    const FightRandom random_at_copy = fight_random;
    const Player human_at_copy = f.human;

    // The same opponent on the same ticks: what the side answers, tick by tick, and where its window is.
    auto run = [&](Player& side) {
        // Each run restores the shared generator and the opponent, so both sides meet the same
        // draws and the same opponent states.
        fight_random = random_at_copy;
        f.human = human_at_copy;
        f.human.enemy = &side;
        std::vector<int> trace;
        for (int now = 41; now < 400; ++now) {
            f.human.stateno = now / 25 % 6 * 100 + 50;  // new nodes between the learned ones
            f.human.statetime = now % 30;
            f.human.x_pos = static_cast<float>(now * 37 % 200);
            if (now % 11 == 0) f.human.life -= 5;
            ai_step(side, now);
            for (int i = 0; i < 6; ++i) trace.push_back(ai_command_active(side, i));
            trace.push_back(side.ai_node);
            trace.push_back(side.ai_window_start);
        }
        return trace;
    };
    Player twin = at_copy;
    const std::vector<int> original = run(f.cpu);
    // The original's run must change its tree. Its copy taken earlier must not see that change, so
    // copying a Player keeps no tree shared with the original.
    EXPECT_FALSE(f.cpu.ai_tree == at_copy.ai_tree) << "the original learned nothing";
    EXPECT_TRUE(twin.ai_tree == at_copy.ai_tree) << "the original's learning reached the copy";
    EXPECT_EQ(run(twin), original);
    EXPECT_TRUE(twin.ai_tree == f.cpu.ai_tree);
    // The serialised trees must match as well as the in-memory ones.
    EXPECT_EQ(ai_serialise(twin.ai_tree), ai_serialise(f.cpu.ai_tree));
}

}  // namespace
