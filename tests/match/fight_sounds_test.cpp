// The sounds of a fight seen through the sound log: which archive, sound, volume, pan, rate and
// loop each start gets, the delayed-sound queue's timing, the sounds that must stay silent, and
// that what a tick asks for starts only once the tick is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../audio/sound_fixture.h"
#include "../fight/rig.h"
#include "fight/fight.h"
#include "match/match.h"
#include "stage/camera.h"

namespace {

using sound_fixture::fill_sounds;

class SoundPlay : public sound_fixture::SoundLogTest {
protected:
    void SetUp() override {
        SoundLogTest::SetUp();
        sound_queue.clear();
        sample_starts.clear();
        camera = Camera{};
    }
    void TearDown() override {
        SoundLogTest::TearDown();
        sound_queue.clear();
        sample_starts.clear();
        camera = Camera{};
    }
};

TEST_F(SoundPlay, QueueStartsEachRecordAfterItsOwnDelay) {
    SoundArchive announcer;
    fill_sounds(announcer, {{1, 0}, {2, 0}});
    name_sound_archive(&announcer, "fight");
    queue_sound(&announcer, 1, 0, 5);
    queue_sound(&announcer, 2, 0, 2);
    queue_sound(&announcer, 9, 9, 0);  // unknown: leaves the queue silently
    for (int tick = 1; tick <= 8; ++tick) {
        set_sound_log_tick(tick);
        sound_queue_tick();
        start_fight_samples();
    }
    // The later, shorter record plays first; the first one still plays three ticks after it.
    EXPECT_EQ(lines(), (std::vector<std::string>{"3 fight 2 0 128 128 1000 0", "6 fight 1 0 128 128 1000 0"}));
    EXPECT_TRUE(sound_queue.empty());
}

TEST_F(SoundPlay, QueueRemovesOnlyTheRecordThatPlays) {
    queue_sound(&common, 5, 0, 1);
    queue_sound(&common, 5, 1, 0);
    queue_sound(&common, 7, 0, 3);
    sound_queue_tick();
    start_fight_samples();
    ASSERT_EQ(sound_queue.size(), 2u);
    EXPECT_EQ(sound_queue.front().sound_group, 5);
    EXPECT_EQ(sound_queue.front().sound_number, 0);
    EXPECT_EQ(sound_queue.front().delay, 0);
    EXPECT_EQ(sound_queue.back().sound_group, 7);
    EXPECT_EQ(sound_queue.back().delay, 2);
    EXPECT_EQ(lines(), (std::vector<std::string>{"0 common 5 1 128 128 1000 0"}));
}

TEST_F(SoundPlay, PlaySndVolumePanRateAndLoop) {
    struct Case {
        const char* lines;  // the controller's parameters
        float x_pos;
        const char* heard;  // the log line, or "" for silence
    };
    // The fighter stands at the screen's centre (camera and x 0) unless a case moves it.
    const std::vector<Case> cases = {
        {"value = 5, 0", 0, "p1 5 0 128 128 1000 0"},
        {"value = 5, 0\npan = -40", 100, "p1 5 0 128 168 1000 0"},
        {"value = 5, 0\nabspan = -40", 100, "p1 5 0 128 88 1000 0"},
        {"value = 5, 0\nabspan = 200", 0, "p1 5 0 128 255 1000 0"},
        {"value = 5, 0\nfreqmul = 1.5", 0, "p1 5 0 128 128 1500 0"},
        {"value = 5, 0\nfreqmul = 0.25", 0, "p1 5 0 128 128 250 0"},
        {"value = 5, 0\nfreqmul = 0", 0, ""},
        {"value = 5, 0\nfreqmul = -1", 0, ""},
        {"value = 5, 0\nvolume = -28", 0, "p1 5 0 100 128 1000 0"},
        {"value = 5, 0\nvolume = 300", 0, "p1 5 0 255 128 1000 0"},
        {"value = 5, 0\nvolume = -300", 0, "p1 5 0 0 128 1000 0"},
        {"value = 5, 0\nloop = 1\nchannel = 3\nlowpriority = 1", 0, "p1 5 0 128 128 1000 1"},
        {"value = 5", 0, "p1 5 0 128 128 1000 0"},  // no number: 0
        {"value = 6, 0", 0, ""},                     // not among the fighter's sounds
        {"value = F5, 1", 0, "common 5 1 128 128 1000 0"},
        {"value = F7", 0, "common 7 0 128 128 1000 0"},
        {"value = F8, 0", 0, ""},  // the common archive lacks it
        {"value = S5, 0", 0, "p1 5 0 128 128 1000 0"},  // any other letter: the fighter's own
    };
    rig::Rig rig("");
    fill_sounds(rig.data.sounds, {{5, 0}, {1, 0}});
    for (const Case& c : cases) {
        reopen();
        rig.p.x_pos = c.x_pos;
        rig.run(std::string("type = PlaySnd\n") + c.lines);
        start_fight_samples();
        std::vector<std::string> heard = lines();
        if (*c.heard == 0) {
            EXPECT_TRUE(heard.empty()) << c.lines;
        } else {
            ASSERT_EQ(heard.size(), 1u) << c.lines;
            EXPECT_EQ(heard[0], std::string("0 ") + c.heard) << c.lines;
        }
    }
}

// A fighter's sound is heard where the fighter stands on the screen: 160 columns either side
// of the camera spread over the pan's 0 to 255, the screen's centre at 128; the content's pan
// moves it from there, and abspan places it from the centre wherever the fighter is.
TEST_F(SoundPlay, PlaySndPanFollowsTheFighterOnTheScreen) {
    struct Case {
        int32_t camera_x;
        float x_pos;
        const char* lines;
        int pan;
    };
    const std::vector<Case> cases = {
        {0, 0, "", 128},
        {0, -160, "", 0},         // the left edge
        {0, 160, "", 255},        // the right edge: 256 is held at 255
        {0, 159, "", 255},
        {0, -159, "", 1},
        {0, 100, "", 208},
        {0, 100.9f, "", 208},     // 80.72 columns' worth, truncated
        {0, -20.5f, "", 112},     // -16.4, truncated toward zero
        {200, 200, "", 128},      // the camera followed: the fighter is at the centre again
        {200, 100, "", 48},
        {-50, -210, "", 0},
        {0, 100, "pan = -40", 168},
        {0, -20.5f, "pan = 10", 122},
        {0, -150, "pan = -40", 0},  // -32 is held at 0
        {0, 150, "pan = 40", 255},  // 288 is held at 255
        {0, 1.0e9f, "", 255},
        {0, -1.0e9f, "", 0},
        {0, 100, "abspan = -40", 88},
        {300, 100, "abspan = 0", 128},
        {0, -150, "abspan = 200", 255},
    };
    rig::Rig rig("");
    fill_sounds(rig.data.sounds, {{5, 0}});
    for (const Case& c : cases) {
        reopen();
        camera.x = c.camera_x;
        rig.p.x_pos = c.x_pos;
        rig.run(std::string("type = PlaySnd\nvalue = 5, 0\n") + c.lines);
        start_fight_samples();
        EXPECT_EQ(lines(), (std::vector<std::string>{"0 p1 5 0 128 " + std::to_string(c.pan) + " 1000 0"}))
            << "camera " << c.camera_x << ", x " << c.x_pos << ", " << c.lines;
    }
}

TEST_F(SoundPlay, RequestWithoutGroupOrNumberIsDropped) {
    rig::Rig rig("");
    fill_sounds(rig.data.sounds, {{-1, 0}, {5, -1}});
    for (int group : {-1, 5}) {
        SoundRequest request;
        request.group = group;
        request.number = group == -1 ? 0 : -1;
        play_snd_request(rig.p, request);
    }
    EXPECT_TRUE(sample_starts.empty());
    start_fight_samples();
    EXPECT_TRUE(lines().empty());
}

TEST_F(SoundPlay, HitSoundLetterPicksTheArchive) {
    struct Case {
        int letter;
        int group, number;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {TypeS, 1, 0, "0 p2 1 0 128 128 1000 0"},  // the hit player's own
        {TypeS, 5, 0, ""},                          // the hit player lacks it: silence
        {TypeF, 5, 0, "0 common 5 0 128 128 1000 0"},
        {NoLetter, 7, 0, "0 common 7 0 128 128 1000 0"},
        {TypeF, 1, 0, ""},  // only the fighter has 1,0
    };
    CharacterData data;
    fill_sounds(data.sounds, {{1, 0}});
    P2.chardata = &data;
    for (const Case& c : cases) {
        reopen();
        LetteredSound sound;
        sound.letter = c.letter;
        sound.group = c.group;
        sound.number = c.number;
        play_hit_sound(P2, sound);
        start_fight_samples();
        std::vector<std::string> heard = lines();
        std::vector<std::string> expected;
        if (*c.heard) expected.push_back(c.heard);
        EXPECT_EQ(heard, expected) << c.letter << " " << c.group;
    }
    P2.chardata = nullptr;
}

TEST_F(SoundPlay, WithoutCommonSoundsLoadedTheyStaySilent) {
    common_sound_archive = nullptr;
    rig::Rig rig("");
    rig.run("type = PlaySnd\nvalue = F5, 0");
    LetteredSound sound;
    sound.letter = TypeF;
    sound.group = 5;
    play_hit_sound(rig.p, sound);
    start_fight_samples();
    EXPECT_TRUE(lines().empty());
}

// Fight code only asks: a sample starts when the match starts what the tick asked for, in the
// order asked, the delayed queue's records among the fighters' sounds as they came.
TEST_F(SoundPlay, FightSoundsStartAfterTheTickInTheOrderAsked) {
    rig::Rig rig("");
    fill_sounds(rig.data.sounds, {{5, 0}});
    queue_sound(&common, 7, 0, 0);
    set_sound_log_tick(4);
    sound_queue_tick();
    rig.run("type = PlaySnd\nvalue = 5, 0");
    LetteredSound hit;
    hit.letter = TypeF;
    hit.group = 5;
    play_hit_sound(rig.p, hit);
    EXPECT_TRUE(lines().empty()) << "nothing starts inside the tick";
    ASSERT_EQ(sample_starts.size(), 3u);
    EXPECT_EQ(sample_starts[1], (SampleStart{&rig.data.sounds, 5, 0, 128, 128, 1000, 0, 1}));
    start_fight_samples();
    EXPECT_TRUE(sample_starts.empty());
    EXPECT_EQ(lines(), (std::vector<std::string>{"4 common 7 0 128 128 1000 0", "4 p1 5 0 128 128 1000 0",
                                                 "4 common 5 0 128 128 1000 0"}));
}

}  // namespace
