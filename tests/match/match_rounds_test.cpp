// Deciding rounds and ending matches: the decision table, a match copied mid-round, the KO and
// result announcements, announcement formats, the learning data saved at match end, and the
// fight's own keys.
#include <string>
#include <vector>

#include "screens/ai_pairing.h"
#include "fight/ai.h"
#include "match_fixture.h"

namespace {

using match_fixture::MatchTest;
namespace fs = std::filesystem;

// One side's MatchRecord reduced to its rounds, rounds won, and the kind and perfect flag of its
// last filed round. When no round is filed, both are -1.
struct Filed {
    int rounds;
    int rounds_won;
    int kind;  // of the last record filed
    int perfect;
    bool operator==(const Filed&) const = default;
};

Filed filed(const MatchRecord& record) {
    if (record.round_records.empty()) return {record.rounds, record.rounds_won, -1, -1};
    const RoundRecord& last = record.round_records.back();
    return {record.rounds, record.rounds_won, last.kind, last.perfect};
}

TEST_F(MatchTest, TheRoundDecisionFollowsAliveFlagsThenLife) {
    // Sides that neither win nor lose on time keep the round-start state that start_match gave
    // them.
    constexpr int Stays = RoundStartState;  // a side the decision sends nowhere
    struct Case {
        const char* name;
        int alive1, alive2, life1, life2;
        int hit_kind;  // written by the deciding hit, 0 for none
        int hit_perfect;
        int p1_wins, p2_wins, draws;
        int state1, state2;
        Filed filed1, filed2;
    };
    // The alive flags decide first. A side that is down files RoundLost, and the standing side
    // files the hit's kind. With both standing, the higher life wins with KoTimeOver, and equal
    // lives are a draw. Both records get the same perfect flag, as the first and fourth cases
    // show.
    const std::vector<Case> cases = {
        {"P1 knocked out", 0, 1, 0, 1000, KoNormal, 1, 0, 1, 0, Stays, StateWinPose,
         {1, 0, RoundLost, 1}, {1, 1, KoNormal, 1}},
        {"P2 knocked out", 1, 0, 650, 0, KoSpecial, 0, 1, 0, 0, StateWinPose, Stays,
         {1, 1, KoSpecial, 0}, {1, 0, RoundLost, 0}},
        {"double KO", 0, 0, 0, 0, KoNormal, 0, 0, 0, 1, Stays, Stays,
         {1, 0, RoundLost, 0}, {1, 0, RoundLost, 0}},
        {"time over, P1 ahead with full life", 1, 1, 1000, 900, 0, 0, 1, 0, 0, StateWinPose, StateTimeOverLose,
         {1, 1, KoTimeOver, 1}, {1, 0, RoundLost, 1}},
        {"time over, P2 ahead", 1, 1, 300, 900, 0, 0, 0, 1, 0, StateTimeOverLose, StateWinPose,
         {1, 0, RoundLost, 0}, {1, 1, KoTimeOver, 0}},
        {"time over, equal lives", 1, 1, 500, 500, 0, 0, 0, 0, 1, StateDrawGame, StateDrawGame,
         {1, 0, RoundLost, 0}, {1, 0, RoundLost, 0}},
    };
    for (const Case& c : cases) {
        start_match();
        P1.alive = uint8_t(c.alive1);
        P2.alive = uint8_t(c.alive2);
        P1.life = c.life1;
        P2.life = c.life2;
        // The current round record is written as the deciding hit would write it.
        match.round_record->kind = c.hit_kind;
        match.round_record->perfect = uint8_t(c.hit_perfect);
        decide_round();
        EXPECT_EQ(match.p1_wins, c.p1_wins) << c.name;
        EXPECT_EQ(match.p2_wins, c.p2_wins) << c.name;
        EXPECT_EQ(match.draws, c.draws) << c.name;
        EXPECT_EQ(P1.stateno, c.state1) << c.name;
        EXPECT_EQ(P2.stateno, c.state2) << c.name;
        EXPECT_EQ(filed(match.p1_record), c.filed1) << c.name;
        EXPECT_EQ(filed(match.p2_record), c.filed2) << c.name;
    }
}

// The records a match holds, as "kind/perfect" per filed round.
std::string records_of(const Match& m) {
    // Both sides' records, then the open round record or "no current", the wins and the round
    // number, all in one string. Two matches can then be compared as text.
    std::string out;
    for (const MatchRecord* r : {&m.p1_record, &m.p2_record}) {
        out += "rounds " + std::to_string(r->rounds) + " won " + std::to_string(r->rounds_won) + ":";
        for (const RoundRecord& round : r->round_records)
            out += " " + std::to_string(round.kind) + "/" + std::to_string(round.perfect);
        out += " | ";
    }
    out += m.round_record ? "current " + std::to_string(m.round_record->kind) + "/" +
                                std::to_string(m.round_record->perfect)
                          : std::string("no current");
    out += ", wins " + std::to_string(m.p1_wins) + "-" + std::to_string(m.p2_wins) + ", round " +
           std::to_string(m.round_no);
    return out;
}

TEST_F(MatchTest, AMatchCopiedMidRoundRunsOnToTheSameRecords) {
    // Round 1 goes to P1; round 2 is under way when the match is copied.
    run_until(PhaseFight);
    match.round_record->kind = KoSpecial;  // as the deciding hit writes it
    knock_out(P2);
    run_until(PhaseStartWait);
    run_until(PhaseFight);
    // The copy is taken during round 2's fight, with round 1 already filed for both sides.
    const Match saved = match;
    const std::string at_copy = records_of(saved);
    ASSERT_EQ(at_copy, "rounds 1 won 1: 101/0 | rounds 1 won 0: 108/0 | current 0/0, wins 1-0, round 2");

    // P1 falls to a hyper from a P2 at full life; round 3 starts.
    auto run_on = [&] {
        P1.alive = 1;
        P2.alive = 1;
        match.round_record->kind = KoHyper;
        match.round_record->perfect = 1;
        knock_out(P1);
        run_until(PhaseStartWait);
    };
    run_on();
    const Match original = match;
    const std::string from_original = records_of(original);
    EXPECT_EQ(from_original,
              "rounds 2 won 1: 101/0 108/1 | rounds 2 won 1: 108/0 102/1 | current 0/0, wins 1-1, round 3");
    EXPECT_EQ(records_of(saved), at_copy) << "the copy shares nothing with the match it was taken from";

    // Running the same steps from the copy must give the same records, and operator== on the whole
    // Match must hold.
    match = saved;
    run_on();
    EXPECT_EQ(records_of(match), from_original);
    EXPECT_TRUE(match == original) << "the phase and its timers too";
}

TEST_F(MatchTest, TheResultTextNamesTheWinnerOrADraw) {
    struct Case {
        int alive1, alive2, life1, life2;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, 0, 650, 0, "Alpha Wins"},  {0, 1, 0, 20, "Beta Wins"},   {1, 1, 300, 900, "Beta Wins"},
        {1, 1, 900, 300, "Alpha Wins"}, {1, 1, 500, 500, "Draw Game"}, {0, 0, 0, 0, "Draw Game"},
    };
    for (const Case& c : cases) {
        effect_free_all(announce_texts, AnyOwner);
        P1.alive = uint8_t(c.alive1);
        P2.alive = uint8_t(c.alive2);
        P1.life = c.life1;
        P2.life = c.life2;
        // The same order decides the text: alive flags first, then life, with equal lives or a
        // double KO giving "Draw Game".
        show_result_text();
        ASSERT_EQ(effect_count(announce_texts), 1) << c.text;
        const EffectText& t = announce_texts.items.front();
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.delay, 0);
        EXPECT_EQ(t.y, 120.0f) << "offset 0,20 from the [Round] pos";
        EXPECT_EQ(t.display_time, 10);
    }
}

TEST_F(MatchTest, TheKoAnnouncementFollowsWhoIsStillStanding) {
    struct Case {
        int alive1, alive2;
        const char* text;  // nullptr: the KO animation instead
        int sound_number;  // of group 3
    };
    // A double KO gets a text and sound 3,1, and a single KO gets animation 11 and sound 3,0. With
    // both standing the text is "Time Over" and the sound 3,2.
    const std::vector<Case> cases = {
        {0, 0, "Double KO", 1},
        {1, 0, nullptr, 0},
        {0, 1, nullptr, 0},
        {1, 1, "Time Over", 2},
    };
    for (const Case& c : cases) {
        start_match();
        run_until(PhaseFight);
        effect_free_all(announce_texts, AnyOwner);
        effect_free_all(announce_anims, AnyOwner);
        sound_queue.clear();
        P1.alive = uint8_t(c.alive1);
        P2.alive = uint8_t(c.alive2);
        // The phase is set straight to PhaseKo, so the next tick is the KO phase's first and makes
        // the announcement.
        match.phase = PhaseKo;
        run_round_phase();
        if (c.text) {
            ASSERT_EQ(effect_count(announce_texts), 1) << c.text;
            EXPECT_EQ(announce_texts.items.front().text, c.text);
            EXPECT_EQ(effect_count(announce_anims), 0);
        } else {
            EXPECT_EQ(effect_count(announce_texts), 0);
            ASSERT_EQ(effect_count(announce_anims), 1);
            EXPECT_EQ(announce_anims.items.front().action_no, 11);
        }
        ASSERT_EQ(sound_queue.size(), 1u);
        EXPECT_EQ(sound_queue.front().sound_group, 3);
        EXPECT_EQ(sound_queue.front().sound_number, c.sound_number);
        // Only the phase's first tick announces.
        run_round_phase();
        EXPECT_EQ(sound_queue.size(), 1u);
    }
}

TEST(AnnouncementFormat, PlaceholdersNeverReadAMissingArgument) {
    const std::string two = "2", name = "Kim";
    struct Case {
        const char* format;
        const std::string* arg;
        const char* text;
    };
    // Only %d, %i and %s take the argument, and only the first of them. %% becomes %. A flag such
    // as -5 is dropped without padding. Other conversions, a trailing % and every placeholder
    // without an argument stay as written.
    const std::vector<Case> cases = {
        {"Round %d", &two, "Round 2"},
        {"%s Wins!", &name, "Kim Wins!"},
        {"%s and %s Win!", &name, "Kim and %s Win!"},  // one argument, one placeholder filled
        {"%i/%u", &two, "2/%u"},
        {"100%% %d", &two, "100% 2"},
        {"%-5d|", &two, "2|"},
        {"Draw %d", nullptr, "Draw %d"},
        {"%s", nullptr, "%s"},
        {"%x %n %d", &two, "%x %n 2"},
        {"ends with %", &two, "ends with %"},
        {"Double K.O.", nullptr, "Double K.O."},
        {"\"Round %d\"", &two, "\"Round 2\""},  // quotes are part of the text
    };
    for (const Case& c : cases) EXPECT_EQ(format_announcement(c.format, c.arg), c.text) << c.format;
}

TEST_F(MatchTest, MatchEndSavesTheLearningDataOfThePairing) {
    struct Case {
        const char* name;
        bool same_character;
        int p1_wins, p2_wins;
        int computer1, computer2;
        bool p1_file, p2_file;
    };
    // Files are named by the sides' def names, own name first. Different characters save both
    // files. With the same character only a computer-played winner saves, so a human winner and a
    // losing computer side save nothing.
    const std::vector<Case> cases = {
        {"different characters: both sides, whoever plays them", false, 2, 0, 0, 0, true, true},
        {"same character: the computer winner", true, 0, 2, 0, 1, false, true},
        {"same character: a human winner saves nothing", true, 2, 1, 0, 1, false, false},
        {"same character: P1 under the computer wins", true, 2, 0, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        // The same character named in another letter case is still the same.
        entry2_.def = match_fixture::file_name(scratch_ / (c.same_character ? "ALPHA.def" : "beta.def"));
        const fs::path p1_file = scratch_ / (c.same_character ? "alpha_vs_ALPHA.ai" : "alpha_vs_beta.ai");
        const fs::path p2_file = scratch_ / (c.same_character ? "ALPHA_vs_alpha.ai" : "beta_vs_alpha.ai");
        // Files from earlier cases are removed, so exists reports only what this case saved.
        fs::remove(p1_file);
        fs::remove(p2_file);
        start_match();
        P1.is_computer = uint8_t(c.computer1);
        P2.is_computer = uint8_t(c.computer2);
        match.p1_wins = c.p1_wins;
        match.p2_wins = c.p2_wins;
        save_learning_data();
        EXPECT_EQ(fs::exists(p1_file), c.p1_file) << c.name;
        EXPECT_EQ(fs::exists(p2_file), c.p2_file) << c.name;
    }
}

TEST_F(MatchTest, AMatchStartsWithNoDecisionWindowOpen) {
    // A window left open when the last match ended, with no file to load for the pairing, would
    // make this match depend on the one before it, and its replay go another way.
    for (Player* side : {&P1, &P2}) {
        side->is_computer = 1;
        // One AI step by a computer side opens a decision window, which the assert confirms.
        ai_step(*side, 0);
        ASSERT_NE(side->ai_window_start, -1);
    }
    ASSERT_FALSE(fs::exists(scratch_ / "alpha_vs_beta.ai"));
    ASSERT_FALSE(fs::exists(scratch_ / "beta_vs_alpha.ai"));
    // No learning file exists for the pairing, so nothing is loaded. match_setup must still close
    // the window and reset the node.
    match_setup();
    for (const Player* side : {&P1, &P2}) {
        EXPECT_EQ(side->ai_window_start, -1);
        EXPECT_EQ(side->ai_node, -1);
        EXPECT_EQ(side->ai_tree.nodes.size(), 1u) << "the learning data stay";
    }
}

TEST_F(MatchTest, MatchSetupLoadsBothSidesDataAndGivesP2ToTheComputer) {
    // A tree saved for the pairing is read back into P1 when the next match starts.
    P1.is_computer = 1;
    ai_step(P1, 0);  // opens a window: one node for P2's state
    ASSERT_EQ(P1.ai_tree.nodes.size(), 1u);
    const AiTree saved = P1.ai_tree;
    // The entries' defs lie in the scratch folder, so the save goes there as alpha_vs_beta.ai.
    ai_save(P1);
    ASSERT_TRUE(fs::exists(scratch_ / "alpha_vs_beta.ai"));
    // The tree is emptied first, so the equality below can only come from the file read back by
    // match_setup.
    P1.ai_tree = AiTree{};
    match_setup();
    EXPECT_TRUE(P1.ai_tree == saved);
    EXPECT_EQ(P2.is_computer, 1);
    EXPECT_EQ(P1.is_computer, 1) << "P1 keeps its value";
    EXPECT_EQ(match.phase, PhaseStartWait);
    // These are the fixture files' timings: start wait 5, control at 15, slow.time 2 times 3 for
    // slow_left 6, and over.time 12.
    EXPECT_EQ(match.start_wait, 5);
    EXPECT_EQ(match.intro_timer.ctrl_at, 15);
    EXPECT_EQ(match.ko_timer.slow_left, 6);
    EXPECT_EQ(match.over_timer.over_time, 12);
}

TEST_F(MatchTest, FightKeysActOnTheTickTheirKeyGoesDown) {
    struct Case {
        const char* name;
        int32_t Game::*counter;
        uint8_t* flag;
    };
    const std::vector<Case> cases = {
        {"Shift+F1", &Game::hold_shift_f1, &P1.is_computer},
        {"Shift+F2", &Game::hold_shift_f2, &P2.is_computer},
        {"F1", &Game::hold_f1, &paused},
        {"Ctrl+C", &Game::hold_ctrl_c, &show_clsn},
        {"Ctrl+D", &Game::hold_ctrl_d, &show_player_debug},
    };
    for (const Case& c : cases) {
        Game g;
        const uint8_t before = *c.flag;
        // A hold count of 1 is the tick the key goes down and toggles the flag. Count 2 means held
        // and must leave the flag as it is.
        g.*c.counter = 1;
        EXPECT_EQ(fight_tick(g), StepFight) << c.name;
        EXPECT_NE(*c.flag, before) << c.name;
        g.*c.counter = 2;  // held: no repeat
        fight_tick(g);
        EXPECT_NE(*c.flag, before) << c.name;
        *c.flag = before;
    }
}

TEST_F(MatchTest, PauseFreezesTheFightAndScrollLockStepsOneTick) {
    Game g;
    run_until(PhaseFight);
    const int timer = match.fight_timer;
    const int count = fight_tick_count;
    paused = 1;
    // While paused, fight_tick advances neither the fight timer nor the tick count.
    for (int i = 0; i < 5; ++i) fight_tick(g);
    EXPECT_EQ(match.fight_timer, timer);
    EXPECT_EQ(fight_tick_count, count);
    // Scroll Lock steps exactly one tick on the tick it goes down. Holding it (count 2) steps no
    // further.
    g.hold_scroll_lock = 1;
    fight_tick(g);
    g.hold_scroll_lock = 2;
    fight_tick(g);
    EXPECT_EQ(match.fight_timer, timer + 1);
    EXPECT_EQ(fight_tick_count, count + 1);
}

TEST_F(MatchTest, SpaceRestartsTheRoundAndEscLeavesTheMatch) {
    Game g;
    run_until(PhaseFight);
    P1.life = 300;
    match.fight_timer = 30;
    // Space sends the round back to its start wait with full life. The tick still advances the
    // fight timer from 30 to 31.
    g.hold_space = 1;
    fight_tick(g);
    EXPECT_EQ(match.phase, PhaseStartWait);
    EXPECT_EQ(P1.life, 1000);
    EXPECT_EQ(match.fight_timer, 31) << "the phase timers keep their values";

    g = Game{};
    match.p1_wins = 1;
    camera.x = 40;
    // Esc returns StepLeave and resets the camera, the wins and the sides' roster entries.
    g.hold_esc = 1;
    EXPECT_EQ(fight_tick(g), StepLeave);
    EXPECT_EQ(camera.x, 0);
    EXPECT_EQ(camera.y, 0);
    EXPECT_EQ(match.p1_wins, 0);
    EXPECT_EQ(P1.roster_entry, nullptr);
}

}  // namespace

namespace {

TEST_F(MatchTest, TheVersusWaitCountsDownThenSetsTheMatchUp) {
    Game g;
    P1.life = 10;
    match.round_no = 3;
    versus_screen.wait = 2;
    // While paused, the versus wait does not count down. The F1 tick clears the pause, and the
    // next two ticks bring the wait to 0.
    paused = 1;
    EXPECT_EQ(versus_tick(g), StepVersus);
    EXPECT_EQ(versus_screen.wait, 2) << "paused: no count";
    g.hold_f1 = 1;  // F1 unpauses
    EXPECT_EQ(versus_tick(g), StepVersus);
    EXPECT_EQ(paused, 0);
    g.hold_f1 = 0;
    EXPECT_EQ(versus_tick(g), StepVersus);
    EXPECT_EQ(versus_tick(g), StepVersus);
    EXPECT_EQ(versus_screen.wait, 0);
    // With the wait at 0, the next tick sets the match up and hands over to the fight.
    EXPECT_EQ(versus_tick(g), StepFight);
    EXPECT_EQ(P1.life, 1000) << "characters put on the sides and the round reset";
    EXPECT_EQ(match.round_no, 1);
    EXPECT_EQ(match.phase, PhaseStartWait);
    EXPECT_EQ(P2.is_computer, 1);
}

TEST_F(MatchTest, TheArcadeStepsFollowTheirTable) {
    struct Case {
        ArcadeStep step;
        int esc_before;
        ArcadeStep next_step;
        int mode;
        int esc_after;
    };
    const std::vector<Case> cases = {
        {StepLeave, 1, StepSelect, ModeTitle, 2},  // the leave step counts Esc once more
        {StepFight, 1, StepLeave, ModeArcade, 1},  // Esc in the fight hands over the leave step
        {StepFight, 0, StepFight, ModeArcade, 0},
        {123, 0, 123, ModeArcade, 0},  // an unknown step does nothing
    };
    for (const Case& c : cases) {
        start_match();
        Game g;
        g.hold_esc = c.esc_before;
        arcade.step = c.step;
        EXPECT_EQ(arcade_logic(g), c.mode) << c.step;
        EXPECT_EQ(arcade.step, c.next_step) << c.step;
        EXPECT_EQ(g.hold_esc, c.esc_after) << c.step;
    }
    // arcade is global, so it is reset for the tests that follow.
    arcade = Arcade();
}

}  // namespace
