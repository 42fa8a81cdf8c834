// Saving and restoring a whole fight, on the shipped game: every pairing of its characters on
// every stage, run headless in the test process.
#include <allegro.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "error_capture.h"
#include "fight/fight_state.h"
#include "match/match.h"
#include "match/scene.h"

namespace fs = std::filesystem;

namespace {

struct Pairing {
    std::string p1, p2, stage;
};

std::vector<Pairing> shipped_pairings() {
    std::vector<Pairing> out;
    for (const char* p1 : {"kestra", "gorran"})
        for (const char* p2 : {"kestra", "gorran"})
            for (const char* stage : {"stages/harbour.def", "stages/temple.def"}) out.push_back({p1, p2, stage});
    return out;
}

// Keys that change every few ticks, the same for a given tick whenever it runs: a walk through
// the sides' direction and button keys, so that moves, hits, explods and sounds happen.
void hold_keys_of_tick(int64_t tick, bool both_sides) {
    for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
    uint32_t x = static_cast<uint32_t>(tick / 7) * 2654435761u + 12345u;
    for (const Player* side : {&P1, &P2}) {
        if (side == &P2 && !both_sides) break;
        if (!side->keymap) continue;
        x = x * 1103515245u + 12345u;
        const int slots[] = {SlotLeft, SlotRight, SlotJump, SlotCrouch, SlotA, SlotB, SlotC, SlotX, SlotY};
        for (int k = 0; k < 2; ++k) {
            const int slot = slots[(x >> (8 + 4 * k)) % std::size(slots)];
            key[side->keymap->code[slot]] = 1;
        }
    }
}

class FightState_ : public testing::Test {
protected:
    void SetUp() override {
        previous_dir_ = fs::current_path();
        fs::current_path(fs::path(VOSTRI_SOURCE_DIR) / "game");
        RunOptions options;
        options.headless = true;
        options.seed = 11;
        std::string error;
        ASSERT_TRUE(prepare_run(options, error)) << error;
        game = Game{};
        pending_ticks = 1;
        ticks_run = 0;
        ASSERT_TRUE(game_init(options));
        for (int i = 0; i < 200 && game.mode != ModeTitle; ++i) logic_tick(game);
        ASSERT_EQ(game.mode, ModeTitle);
    }
    void TearDown() override {
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
        match_reset();
        fs::current_path(previous_dir_);
    }

    void start(const Pairing& pairing, bool two_people) {
        match_reset();
        effect_free_all(spark_list, AnyOwner);
        effect_free_all(announce_anims, AnyOwner);
        effect_free_all(announce_texts, AnyOwner);
        RunOptions fight;
        fight.fight = {pairing.p1 + "/" + pairing.p1 + ".def", pairing.p2 + "/" + pairing.p2 + ".def", pairing.stage};
        for (std::string& file : fight.fight)
            if (file.rfind("stages/", 0) != 0) file = "chars/" + file;
        ASSERT_TRUE(arcade_start_fight(fight.fight, fight.pal1, fight.pal2));
        game.mode = ModeArcade;
        two_people_ = two_people;
        // The versus screen and the match set-up, then the round's start.
        for (int i = 0; i < 400 && !(arcade.step == StepFight && match.phase != PhaseStartWait); ++i) tick();
        ASSERT_EQ(arcade.step, StepFight);
        if (two_people) P2.is_computer = 0;
    }

    void tick() {
        hold_keys_of_tick(fight_ticks_++, two_people_);
        logic_tick(game);
    }

    // The state log of the next n ticks.
    std::vector<std::string> run(int n) {
        std::vector<std::string> log;
        for (int i = 0; i < n; ++i) {
            tick();
            log.push_back(state_log_line(fight_ticks_));
        }
        return log;
    }

    int64_t fight_ticks_ = 0;
    bool two_people_ = false;
    fs::path previous_dir_;
};

TEST_F(FightState_, RestoredFightsRunTheSameTicksAgainOnEveryPairingAndStage) {
    for (const Pairing& pairing : shipped_pairings()) {
        for (bool two_people : {false, true}) {
            SCOPED_TRACE(pairing.p1 + " vs " + pairing.p2 + " on " + pairing.stage +
                         (two_people ? ", two people" : ", against the computer"));
            start(pairing, two_people);
            run(180);
            FightState saved;
            fight_save(saved);
            const int64_t ticks_at_save = fight_ticks_;
            const std::vector<std::string> first = run(240);
            FightState after_first;
            fight_save(after_first);
            ASSERT_FALSE(fight_states_equal(saved, after_first)) << "nothing changed in 240 ticks";

            fight_restore(saved);
            FightState restored;
            fight_save(restored);
            EXPECT_TRUE(fight_states_equal(saved, restored));
            fight_ticks_ = ticks_at_save;
            const std::vector<std::string> second = run(240);
            FightState after_second;
            fight_save(after_second);
            ASSERT_EQ(first.size(), second.size());
            for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "tick " << i;
            EXPECT_TRUE(fight_states_equal(after_first, after_second));
        }
    }
}

TEST_F(FightState_, ARoundOneStateRestoredInRoundTwoBringsRoundOneBack) {
    start({"kestra", "gorran", "stages/harbour.def"}, false);
    run(150);
    ASSERT_EQ(match.round_no, 1);
    FightState saved;
    fight_save(saved);
    const int64_t ticks_at_save = fight_ticks_;
    const std::vector<std::string> round_one = run(120);

    // P2 is knocked out: round 2 comes.
    P2.life = 0;
    P2.alive = 0;
    for (int i = 0; i < 6000 && match.round_no == 1; ++i) tick();
    ASSERT_EQ(match.round_no, 2);

    fight_restore(saved);
    EXPECT_EQ(match.round_no, 1);
    FightState restored;
    fight_save(restored);
    EXPECT_TRUE(fight_states_equal(saved, restored));
    fight_ticks_ = ticks_at_save;
    EXPECT_EQ(run(120), round_one);
}

// The samples a tick asked for and has not started yet are part of the fight: a save keeps them,
// a restore brings them back in their order, and two states that differ in them differ.
TEST(FightStateSamples, SavedRestoredAndCompared) {
    const std::vector<SampleStart> asked = {{nullptr, 5, 1, 100, 40, 1000, 0, 2}, {nullptr, 7, 0, 128, 128, 1500, 1, 0}};
    sample_starts = asked;
    FightState saved;
    fight_save(saved);
    sample_starts.clear();
    FightState without;
    fight_save(without);
    EXPECT_FALSE(fight_states_equal(saved, without));
    fight_restore(saved);
    EXPECT_EQ(sample_starts, asked);
    sample_starts.clear();
}

}  // namespace
