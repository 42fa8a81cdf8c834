// The round phases and their timers: start wait, intro with its announcements and the intro
// hold, the fight's time limit, the slow motion after a KO, win poses and the round end.
#include <vector>

#include "match_fixture.h"

namespace {

using match_fixture::MatchTest;

// The group, number and remaining delay of one delayed-sound record, comparable as a whole, so a
// queue can be checked against a list of literals in one EXPECT_EQ.
struct QueuedSound {
    int group;
    int number;
    int delay;
    bool operator==(const QueuedSound&) const = default;
};

// Copies sound_queue front to back, so the result keeps the order in which the records were
// queued.
std::vector<QueuedSound> queued_sounds() {
    std::vector<QueuedSound> out;
    for (const SoundRequest& r : sound_queue) out.push_back({r.sound_group, r.sound_number, r.delay});
    return out;
}

TEST_F(MatchTest, StartWaitLastsItsTimeAndAtLeastOneTick) {
    struct Case {
        int waittime;
        int ticks;
    };
    // Each case runs start_match again after changing the HUD value, so the new waittime reaches
    // the fresh match. A waittime of 0 or -3 still spends one tick in the start wait.
    for (const Case c : std::vector<Case>{{5, 5}, {1, 1}, {0, 1}, {-3, 1}}) {
        FightHud.round.start_waittime = c.waittime;
        start_match();
        // run_phase counts the ticks until the phase changes, so the tick that leaves the start
        // wait is counted.
        EXPECT_EQ(run_phase(), c.ticks) << c.waittime;
        EXPECT_EQ(match.phase, PhaseIntro);
        EXPECT_EQ(match.start_wait, c.waittime) << "set back for the next round";
    }
}

TEST_F(MatchTest, IntroAnnouncesTheRoundThenGivesControl) {
    run_until(PhaseIntro);
    // round.time 2, round.default.displaytime 10, fight.time 0, ctrl.time 3: control at 15.
    run_round_phase();
    ASSERT_EQ(effect_count(announce_texts), 1);
    const EffectText& text = announce_texts.items.front();
    EXPECT_EQ(text.text, "Round 1");
    EXPECT_EQ(text.delay, 2);
    EXPECT_EQ(text.display_time, 10);
    EXPECT_EQ(text.owner, SystemOwner);
    EXPECT_EQ(text.x, 160.0f);
    EXPECT_EQ(text.y, 100.0f);
    ASSERT_EQ(effect_count(announce_anims), 1);
    EXPECT_EQ(announce_anims.items.front().action_no, 10);
    // The fight animation waits for the round text to end: round.time 2 plus displaytime 10 plus
    // fight.time 0 gives 12.
    EXPECT_EQ(announce_anims.items.front().delay, 12);
    // round1.snd at round.time + round.sndtime, fight.snd at the text's end + fight.sndtime.
    EXPECT_EQ(queued_sounds(), (std::vector<QueuedSound>{{1, 1, 3}, {2, 0, 13}}));
    EXPECT_EQ(P1.ctrl, 0);

    // The first intro tick already ran above, so only 15 of the 16 ticks are left for run_phase.
    EXPECT_EQ(run_phase(), 15);  // 16 ticks in all, the announcements made only once
    EXPECT_EQ(match.phase, PhaseFight);
    EXPECT_EQ(effect_count(announce_texts), 1);
    EXPECT_EQ(P1.ctrl, 1);
    EXPECT_EQ(P2.ctrl, 1);
    EXPECT_EQ(match.intro_timer.counter, 0) << "reset for the next round";
}

TEST_F(MatchTest, OnlyRoundsOneToThreeHaveARoundSound) {
    struct Case {
        int round_no;
        int round_snd_group;  // for all three round sounds
        std::vector<QueuedSound> sounds;
    };
    const std::vector<Case> cases = {
        {1, 1, {{1, 1, 3}, {2, 0, 13}}},
        {3, 1, {{1, 3, 3}, {2, 0, 13}}},
        {4, 1, {{2, 0, 13}}},
        {2, -1, {{2, 0, 13}}},  // a negative number is not queued
    };
    for (const Case& c : cases) {
        start_match();
        // Only the group of every round_n element is overwritten. The number stays the fight
        // file's, which is why round 1 queues 1,1 and round 3 queues 1,3.
        for (HudElement& e : FightHud.round.round_n) e.snd[0] = c.round_snd_group;
        match.round_no = c.round_no;
        // The queue is cleared after the match is set up, so the comparison sees only what this
        // intro queues.
        sound_queue.clear();
        run_until(PhaseIntro);
        run_round_phase();
        EXPECT_EQ(queued_sounds(), c.sounds) << "round " << c.round_no;
    }
}

TEST_F(MatchTest, AnIntroStateHoldsTheRoundWhileItAssertsIntro) {
    run_until(PhaseIntro);
    change_state(P2, 190);  // asserts Intro for its first 20 ticks
    for (int i = 0; i < 20; ++i) {
        run_round_phase();
        ASSERT_EQ(match.phase, PhaseIntro);
        // While P2's state asserts Intro, the intro counter stays at 0 and no announcement is
        // made.
        ASSERT_EQ(match.intro_timer.counter, 0) << "tick " << i;
        ASSERT_EQ(effect_count(announce_texts), 0) << "tick " << i;
    }
    EXPECT_FALSE(special_flag(P2, FlagIntro)) << "cleared once seen";
    // This time run_phase also runs the intro's first tick, so it returns 16 rather than the 15 of
    // the test above.
    EXPECT_EQ(run_phase(), 16);  // then the usual intro
}

TEST_F(MatchTest, TheFightEndsOnTimeOrOnAKnockOut) {
    struct Case {
        int time;
        int framespercount;
        int ticks;  // -1: still fighting after 3000
    };
    // The fight lasts time times framespercount ticks: 5 x 20 gives 100 and 1 x 7 gives 7. A time
    // of 0 still takes one tick, and -1 never ends the fight.
    for (const Case c : std::vector<Case>{{5, 20, 100}, {1, 7, 7}, {0, 20, 1}, {-1, 20, -1}}) {
        ConfigRecord config = Config;
        config.Time = c.time;
        set_config(config);
        FightHud.time.framespercount = c.framespercount;
        start_match();
        run_until(PhaseFight);
        const int ran = run_phase(3000);
        if (c.ticks < 0) {
            EXPECT_EQ(match.phase, PhaseFight) << "no time limit";
        } else {
            EXPECT_EQ(ran, c.ticks) << c.time << " x " << c.framespercount;
            EXPECT_EQ(match.phase, PhaseKo);
            EXPECT_EQ(match.fight_timer, c.ticks);
        }
    }
    start_match();
    run_until(PhaseFight);
    knock_out(P2);
    // A knockout ends the fight on the next tick, whatever time is left.
    EXPECT_EQ(run_phase(), 1);
    EXPECT_EQ(match.phase, PhaseKo);
}

TEST_F(MatchTest, SlowMotionRunsTheWorldOneTickInThree) {
    struct Case {
        int slow_time;
        std::vector<int> world_ticks;  // ticks of phase 830 that ran the world, from 1
        int phase_ticks;
    };
    const std::vector<Case> cases = {
        {2, {1, 4, 7, 8, 9, 10, 11, 12, 13}, 13},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},  // over.waittime 8: nine world ticks either way
        {1, {1, 4, 5, 6, 7, 8, 9, 10, 11}, 11},
    };
    for (const Case& c : cases) {
        FightHud.round.slow.time = c.slow_time;
        start_match();
        run_until(PhaseFight);
        knock_out(P2);
        // This tick moves the fight into the KO phase. The world ticks are counted from the next
        // tick on, from 1.
        run_round_phase();
        ASSERT_EQ(match.phase, PhaseKo);
        std::vector<int> world_ticks;
        int n = 0;
        while (match.phase == PhaseKo && n < 100) {
            const int before = P1.statetime;
            run_round_phase();
            ++n;
            // A change in P1's statetime is taken as the sign that the world ran on that tick.
            if (P1.statetime != before) world_ticks.push_back(n);
        }
        // slow.time 2 gives 6 slow ticks, in which the world runs on ticks 1 and 4 only. The other
        // 4 ticks add to the 9 world ticks, giving 13 in all; slow.time 1 gives 9 plus 2, which is
        // 11.
        EXPECT_EQ(world_ticks, c.world_ticks) << "slow.time " << c.slow_time;
        EXPECT_EQ(n, c.phase_ticks);
        EXPECT_EQ(match.phase, PhaseWinPoses);
        EXPECT_EQ(match.ko_timer.slow_left, c.slow_time * 3) << "whole again for the next round";
        EXPECT_EQ(match.ko_timer.counter, 0);
    }
}

TEST_F(MatchTest, WinPosesDecideAtWinTimeAndNameTheWinnerAtWinTime) {
    run_until(PhaseFight);
    knock_out(P2);
    run_until(PhaseWinPoses);
    // Clearing the earlier texts leaves only the winner's text to be counted.
    effect_free_all(announce_texts, AnyOwner);
    // over.wintime 6, win.time 8, over.time 12.
    for (int counter = 0; counter <= 12; ++counter) {
        run_round_phase();
        EXPECT_EQ(P1.ctrl, 0);
        // The win is counted from counter 6 on, the text appears from 8, and the phase ends at 12.
        EXPECT_EQ(match.p1_wins, counter >= 6 ? 1 : 0) << counter;
        EXPECT_EQ(effect_count(announce_texts), counter >= 8 ? 1 : 0) << counter;
        EXPECT_EQ(match.phase, counter < 12 ? PhaseWinPoses : PhaseRoundEnd) << counter;
    }
    EXPECT_EQ(P1.stateno, StateWinPose);
    EXPECT_EQ(announce_texts.items.front().text, "Alpha Wins");
    EXPECT_EQ(match.over_timer.counter, 0);
}

TEST_F(MatchTest, RoundEndStartsTheNextRoundUntilASideHasItsWins) {
    // match.wins 2: after a draw and one win the match goes on.
    match.p1_wins = 1;
    match.draws = 3;
    match.phase = PhaseRoundEnd;
    P2.life = 10;
    match.fight_timer = 40;
    EXPECT_EQ(run_round_phase(), StepFight);
    EXPECT_EQ(match.phase, PhaseStartWait);
    EXPECT_EQ(match.round_no, 2);
    EXPECT_EQ(match.fight_timer, 0);
    EXPECT_EQ(P2.life, 1000) << "the fighters start the round afresh";
    EXPECT_EQ(P2.stateno, RoundStartState);
    EXPECT_EQ(effect_count(announce_texts), 0);
    // A new round record is open for round 2, with kind 0.
    ASSERT_TRUE(match.round_record);
    EXPECT_EQ(match.round_record->kind, 0);

    // P2 now has the two wins the match needs, so the round end ends the match and returns
    // StepSelect.
    match.p2_wins = 2;
    match.phase = PhaseRoundEnd;
    const int before = P1.match_record_count;
    match.p1_record.rounds = 3;
    EXPECT_EQ(run_round_phase(), StepSelect);
    // The record is added at the tail of P1's linked match_records list, and the loop below walks
    // there.
    EXPECT_EQ(P1.match_record_count, before + 1);
    ASSERT_NE(P1.match_records, nullptr);
    const MatchRecord* last = P1.match_records;
    while (last->next) last = last->next;
    EXPECT_EQ(last->rounds, 3);
    EXPECT_EQ(match.p1_wins, 0);
    EXPECT_EQ(match.p2_wins, 0);
    EXPECT_EQ(match.draws, 0);
    EXPECT_EQ(match.round_no, 1);
    // The match end also clears the sides' roster entries and choices, ready for the select
    // screen.
    EXPECT_EQ(P1.roster_entry, nullptr);
    EXPECT_EQ(P2.choice, -1);
}

}  // namespace
