// The rollback core on the real fight: the shipped fighters (kestra and gorran on the harbour,
// the shipped fight screen and its sounds) play a match offline on random keys; the same match
// then runs through the core with the remote side's keys arriving late, twice or not at all
// until resent. Every confirmed tick must leave the state and the sounds the offline run left.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../audio/sound_fixture.h"
#include "app/app.h"
#include "audio/audio.h"
#include "character/character.h"
#include "fight/fight.h"
#include "fight/fight_state.h"
#include "fight/player.h"
#include "input/input.h"
#include "match/match.h"
#include "net/rollback.h"
#include "net/rollback_fight.h"
#include "screens/game.h"
#include "screens/hud.h"
#include "screens/screens.h"
#include "stage/camera.h"
#include "stage/stage.h"

namespace {

namespace fs = std::filesystem;

const fs::path ShippedGame = fs::path(VOSTRI_FIXTURES) / ".." / ".." / "game";

FileName file_name(const fs::path& path) {
    FileName name;
    set_file_name(name, path.string());
    return name;
}

// Loaded once for the test program, as a run keeps its characters loaded.
CharacterEntry& shipped_character(const std::string& name) {
    static std::unique_ptr<CharacterEntry> entries[2];
    const int i = name == "kestra" ? 0 : 1;
    if (!entries[i]) {
        entries[i] = std::make_unique<CharacterEntry>();
        load_character_def(entries[i]->def, file_name(ShippedGame / "chars" / name / (name + ".def")));
        load_character_data(*entries[i]);
    }
    return *entries[i];
}

Stage& harbour() {
    static std::unique_ptr<Stage> slot;
    if (!slot) load_stage(slot, file_name(ShippedGame / "stages" / "harbour.def"));
    return *slot;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The state log's line of the tick, as the game writes it, and the desync check's checksum.
std::string state_line(int64_t tick) {
    char sum[24];
    std::snprintf(sum, sizeof sum, " # %016llx", static_cast<unsigned long long>(fight_checksum()));
    return state_log_line(1 + tick) + sum;
}

class RollbackFight : public testing::Test {
protected:
    void SetUp() override {
        // The fight screen names its files from the game's folder, as the game runs there.
        saved_dir_ = fs::current_path();
        fs::current_path(ShippedGame);
        saved_config_ = Config;
        ConfigRecord config = Config;
        config.Time = 3;  // short rounds: a few of them fit in the ticks a test can afford
        set_config(config);
        FightHud = FightHudRecord{};
        load_fight_hud(FightHud, file_name("data/fight.def"));
        use_fight_hud(FightHud);
        for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
        camera.stage = &harbour();
        camera_reset();
        effect_free_all(announce_anims, AnyOwner);
        effect_free_all(announce_texts, AnyOwner);
        effect_free_all(spark_list, AnyOwner);
        sound_queue.clear();
        sample_starts.clear();
        paused = 0;
        log_path_ = (fs::path(VOSTRI_BINARY_DIR) / ("rollback_sounds_" + std::to_string(::getpid()) + ".log")).string();

        entries_[0].info = &shipped_character("kestra");
        entries_[0].displayname = "Kestra";
        entries_[1].info = &shipped_character("gorran");
        entries_[1].displayname = "Gorran";
        Player* sides[2] = {&P1, &P2};
        const KeyMap* maps[2] = {&p1_keymap, &p2_keymap};
        for (int i = 0; i < 2; ++i) {
            player_construct(*sides[i]);
            sides[i]->keymap = maps[i];
            sides[i]->roster_entry = &entries_[i];
            instantiate_character(*sides[i], *entries_[i].info, 1);
        }
        arcade.kind = KindVersus;
        player_reset_for_round();
        match = Match();
        match_setup();
        fight_random_seed(fight_random, 11);
    }

    void TearDown() override {
        close_sound_log();
        fs::remove(log_path_);
        set_config(saved_config_);
        fs::current_path(saved_dir_);
    }

    void open_log() {
        close_sound_log();
        std::string error;
        ASSERT_TRUE(open_sound_log(log_path_, error)) << error;
    }

    RosterEntry entries_[2];
    ConfigRecord saved_config_;
    fs::path saved_dir_;
    std::string log_path_;
};

// Both sides close in and press buttons, each holding a word for a few ticks.
std::vector<uint32_t> fighting_keys(std::mt19937& rng, int side, size_t count) {
    const int towards = side == 0 ? KeyRight : KeyLeft;
    constexpr int Buttons[] = {KeyA, KeyB, KeyC, KeyX, KeyY, KeyZ, KeyUp, KeyDown};
    std::vector<uint32_t> keys;
    while (keys.size() < count) {
        uint32_t word = 0;
        if (rng() % 2) word |= 1u << towards;
        if (rng() % 3 == 0) word |= 1u << Buttons[rng() % std::size(Buttons)];
        for (unsigned n = 1 + rng() % 8; n > 0 && keys.size() < count; --n) keys.push_back(word);
    }
    return keys;
}

struct NetCase {
    int delay;        // the local side's input delay; the remote side's is the same
    int max_latency;  // frames the remote keys take, at most
    int loss_percent;
    int local_side;
    unsigned seed;
};

class RollbackFightMatch : public RollbackFight, public testing::WithParamInterface<NetCase> {};

TEST_P(RollbackFightMatch, ConfirmedTicksEqualTheOfflineRun) {
    const NetCase& nc = GetParam();
    constexpr int64_t MaxTicks = 2400;
    std::mt19937 rng(nc.seed);
    const std::vector<uint32_t> pressed[2] = {fighting_keys(rng, 0, MaxTicks), fighting_keys(rng, 1, MaxTicks)};
    auto truth = [&](int side, int64_t tick) {
        return tick < nc.delay ? 0u : pressed[side][size_t(tick - nc.delay)];
    };
    FightState start;
    fight_save(start);

    // Offline, as the shell runs a fight: keys in, one tick, its sounds started and logged.
    open_log();
    std::vector<std::string> offline;
    bool hit = false;
    for (int64_t t = 0; t < MaxTicks && !fight_match_ending(); ++t) {
        set_sound_log_tick(1 + t);
        tick_keys[0] = unpack_keys(truth(0, t));
        tick_keys[1] = unpack_keys(truth(1, t));
        Game no_keys;
        fight_tick(no_keys);
        offline.push_back(state_line(t));
        hit = hit || P1.life < P1.chardata->life || P2.life < P2.chardata->life;
    }
    const int64_t ticks = int64_t(offline.size());
    const std::vector<std::string> offline_sounds = read_lines(log_path_);
    ASSERT_GT(offline_sounds.size(), 10u) << "the match made too few sounds to tell anything";
    ASSERT_TRUE(hit) << "nobody was hit";
    ASSERT_TRUE(fight_match_ending()) << "the match did not end in " << MaxTicks << " ticks";
    // A few ticks past the end: the match's end is the caller's to run, so they change nothing.
    constexpr int64_t PastEnd = 3;

    // Online: the local side's keys are known at once, the remote side's come late.
    fight_restore(start);
    open_log();
    std::vector<std::string> online;
    std::vector<bool> match_over;
    FightRollbackHooks hooks;
    hooks.state_line = state_line;
    hooks.on_confirmed = [&](const ConfirmedFightTick& c) {
        ASSERT_EQ(c.tick, int64_t(online.size()));
        online.push_back(*c.state_line);
        match_over.push_back(c.match_over);
    };
    RollbackConfig config;
    config.local_side = nc.local_side;
    config.input_delay = nc.delay;
    FightRollback fight(config.window, hooks);
    RollbackSession session(fight, config);
    const int remote = 1 - nc.local_side;
    struct Arrival {
        int due;
        int64_t tick;
    };
    std::vector<Arrival> in_flight;
    int64_t remote_sent = 0;  // the remote side knows its keys up to here
    int frame = 0;
    const int64_t online_ticks = ticks + PastEnd;
    for (; frame < online_ticks * 20 && session.confirmed_ticks() < online_ticks; ++frame) {
        // The remote side sends every key word not yet acknowledged; some packets are lost.
        remote_sent = std::min(online_ticks, int64_t(frame) + nc.delay + 1);
        if (int(rng() % 100) >= nc.loss_percent) {
            const int due = frame + int(rng() % unsigned(nc.max_latency + 1));
            for (int64_t t = session.remote_ticks_known(); t < remote_sent; ++t) in_flight.push_back({due, t});
        }
        std::shuffle(in_flight.begin(), in_flight.end(), rng);
        for (auto it = in_flight.begin(); it != in_flight.end();) {
            if (it->due <= frame) {
                session.add_remote_input(it->tick, truth(remote, it->tick));
                it = in_flight.erase(it);
            } else {
                ++it;
            }
        }
        if (session.wants_local_input()) session.add_local_input(truth(nc.local_side, session.local_ticks_known()));
        if (session.current_tick() < online_ticks)
            session.advance();
        else
            session.settle();
    }
    ASSERT_EQ(int64_t(online.size()), online_ticks) << "stalled at frame " << frame;
    for (int64_t t = 0; t < ticks; ++t) {
        ASSERT_EQ(online[size_t(t)], offline[size_t(t)]) << "tick " << t;
        ASSERT_FALSE(match_over[size_t(t)]) << "tick " << t;
    }
    for (int64_t t = ticks; t < online_ticks; ++t) {
        EXPECT_TRUE(match_over[size_t(t)]) << "tick " << t;
        EXPECT_EQ(online[size_t(t)], state_line(t)) << "tick " << t;
    }
    EXPECT_EQ(read_lines(log_path_), offline_sounds);
    if (nc.max_latency > 0) {
        EXPECT_GT(session.figures().rollbacks, 0);
    }
    RecordProperty("rollbacks", std::to_string(session.figures().rollbacks));
}

INSTANTIATE_TEST_SUITE_P(Latencies, RollbackFightMatch,
                         testing::Values(NetCase{0, 0, 0, 0, 1}, NetCase{2, 4, 0, 0, 2}, NetCase{2, 8, 5, 1, 3},
                                         NetCase{4, 8, 20, 0, 4}, NetCase{1, 6, 10, 1, 5}));

// A sound that a tick run again asks for once more keeps playing and is not started twice; one
// the run again no longer asks for is stopped; only the final run's go to the log.
TEST_F(RollbackFight, ARunAgainStartsOnlyNewSoundsAndStopsDroppedOnes) {
    SoundArchive sounds;
    sound_fixture::fill_sounds(sounds, {{1, 0}, {2, 0}});
    name_sound_archive(&sounds, "test");
    open_log();
    FightRollback fight(8);
    fight.set_sound_log_base(100);
    queue_sound(&sounds, 1, 0, 0);
    fight.save(0);
    fight.run_tick(0, {0, 0}, false);
    EXPECT_EQ(fight.samples_started(), 1);
    EXPECT_TRUE(read_lines(log_path_).empty()) << "logged before the tick was final";

    fight.restore(0);
    fight.run_tick(0, {0, 0}, true);  // the same sound asked again
    EXPECT_EQ(fight.samples_started(), 1);
    EXPECT_EQ(fight.samples_stopped(), 0);

    fight.restore(0);
    sound_queue.clear();
    queue_sound(&sounds, 2, 0, 0);
    fight.run_tick(0, {0, 0}, true);  // the corrected run makes another sound instead
    EXPECT_EQ(fight.samples_started(), 2);
    EXPECT_EQ(fight.samples_stopped(), 1);

    fight.confirmed(0, {0, 0}, std::nullopt);
    EXPECT_EQ(read_lines(log_path_), (std::vector<std::string>{"100 test 2 0 " + std::to_string(Config.SoundWavVolume) +
                                                                " 128 1000 0"}));
}

// Nothing outside the fight's keys reaches it: the checksum changes with every part a tick can
// change and is the same for the same fight.
TEST_F(RollbackFight, ChecksumFollowsTheFightAndOnlyIt) {
    const uint64_t before = fight_checksum();
    EXPECT_EQ(fight_checksum(), before);
    FightState saved;
    fight_save(saved);
    struct Change {
        const char* what;
        void (*apply)();
    };
    const Change changes[] = {
        {"P1 life", [] { P1.life--; }},
        {"P2 x", [] { P2.x_pos += 0.5f; }},
        {"P1 var", [] { P1.var[3]++; }},
        {"round", [] { match.round_no++; }},
        {"random", [] { fight_random_next(fight_random); }},
        {"camera", [] { camera.x++; }},
        {"tick count", [] { fight_tick_count++; }},
    };
    for (const Change& c : changes) {
        fight_restore(saved);
        c.apply();
        EXPECT_NE(fight_checksum(), before) << c.what;
    }
    fight_restore(saved);
    EXPECT_EQ(fight_checksum(), before);
}

TEST(RollbackKeys, WordsCarryEveryKey) {
    for (int i = 0; i < KeyStateSize; ++i) {
        KeyState keys;
        keys.key[i] = 1;
        EXPECT_EQ(pack_keys(keys), 1u << i);
        EXPECT_EQ(unpack_keys(1u << i), keys);
    }
    EXPECT_EQ(unpack_keys(pack_keys(unpack_keys(0x1a5a5))), unpack_keys(0x1a5a5));
}

}  // namespace
