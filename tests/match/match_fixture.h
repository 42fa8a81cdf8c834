// match_fixture.h: a match as the versus screen's end sets it up: two Duelo fighters on the
// Ring stage, the fixture fight file's [Round] timings, P2 left to the keys so that nothing
// random plays. The learning opponent's files go to a scratch folder of the test.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/audio.h"
#include "character/character.h"
#include "fight/fight.h"
#include "input/input.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/game.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace match_fixture {

namespace fs = std::filesystem;

inline const fs::path GameDir = fs::path(VOSTRI_FIXTURES) / "match" / "game";

inline FileName file_name(const fs::path& path) {
    FileName name;
    set_file_name(name, path.string());
    return name;
}

// Loaded once for the whole test program, as a character stays loaded for a run.
inline CharacterEntry& duelo() {
    static std::unique_ptr<CharacterEntry> entry = [] {
        auto e = std::make_unique<CharacterEntry>();
        load_character_def(e->def, file_name(GameDir / "chars" / "duelo" / "duelo.def"));
        load_character_data(*e);
        return e;
    }();
    return *entry;
}

inline Stage& ring() {
    static std::unique_ptr<Stage> slot;
    if (!slot) load_stage(slot, file_name(GameDir / "stages" / "ring.def"));
    return *slot;
}

class MatchTest : public testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() /
                   ("vostri_match_" + std::to_string(::getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
        saved_config_ = Config;
        ConfigRecord config = Config;
        config.Time = 5;
        set_config(config);

        FightHud = FightHudRecord{};
        DefFile hud_file;
        load_def_file(hud_file, file_name(GameDir / "data" / "fight.def"));
        read_fight_hud(FightHud, hud_file);

        camera.stage = &ring();
        camera_reset();
        effect_free_all(announce_anims, AnyOwner);
        effect_free_all(announce_texts, AnyOwner);
        effect_free_all(spark_list, AnyOwner);
        sound_queue.clear();
        paused = 0;
        show_clsn = 0;
        show_player_debug = 0;

        entry1_.info = &duelo();
        entry1_.displayname = "Alpha";
        entry1_.def = file_name(scratch_ / "alpha.def");
        entry2_.info = &duelo();
        entry2_.displayname = "Beta";
        entry2_.def = file_name(scratch_ / "beta.def");
        start_match();
    }

    void TearDown() override {
        set_config(saved_config_);
        for (Player* side : {&P1, &P2}) side->ai_tree = AiTree{};
        fs::remove_all(scratch_);
    }

    // The end of the versus screen: characters on the sides, the round reset, the match set
    // up; then P2 goes back to the keys.
    void start_match() {
        Player* sides[2] = {&P1, &P2};
        RosterEntry* entries[2] = {&entry1_, &entry2_};
        const KeyMap* maps[2] = {&p1_keymap, &p2_keymap};
        for (int i = 0; i < 2; ++i) {
            player_construct(*sides[i]);
            sides[i]->keymap = maps[i];
            sides[i]->roster_entry = entries[i];
            instantiate_character(*sides[i], *entries[i]->info, 1);
        }
        player_reset_for_round();
        match = Match();
        match_setup();
        P2.is_computer = 0;
    }

    // Runs the current phase until it changes (at most `limit` ticks); returns the ticks run.
    int run_phase(int limit = 10000) {
        const RoundPhase phase = match.phase;
        int n = 0;
        while (match.phase == phase && n < limit) {
            run_round_phase();
            ++n;
        }
        return n;
    }

    void run_until(RoundPhase phase, int limit = 10000) {
        for (int n = 0; match.phase != phase && n < limit; ++n) run_round_phase();
        ASSERT_EQ(match.phase, phase);
    }

    // The side is knocked out as a hit would do it.
    static void knock_out(Player& side) {
        side.life = 0;
        side.alive = 0;
    }

    RosterEntry entry1_;
    RosterEntry entry2_;
    fs::path scratch_;
    ConfigRecord saved_config_;
};

}  // namespace match_fixture
