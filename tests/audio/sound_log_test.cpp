// Samples started through audio seen in the sound log: the line each start writes (tick,
// archive name, levels held to the mixer's range), and the starts that stay silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound_fixture.h"

namespace {

using sound_fixture::fill_sounds;
using SoundLog = sound_fixture::SoundLogTest;

TEST_F(SoundLog, ArchiveSoundStartsAtBaseVolumeCentredOnce) {
    SoundArchive menu;
    fill_sounds(menu, {{100, 0}, {100, 1}});
    name_sound_archive(&menu, "motif");
    set_sound_log_tick(17);
    play_sound(&menu, 100, 1);
    ConfigRecord louder;
    louder.SoundWavVolume = 200;  // read again at every start
    set_config(louder);
    play_sound(&menu, 100, 0);
    play_sound(&menu, 100, 2);    // not in the archive
    play_sound(nullptr, 100, 0);  // no archive loaded
    EXPECT_EQ(lines(), (std::vector<std::string>{"17 motif 100 1 128 128 1000 0", "17 motif 100 0 200 128 1000 0"}));
}

// The log names the archive by what it is to the run: the common sounds first, then the side
// whose own sounds they are, then the names given, else "sounds"; levels are held to 0..255.
TEST_F(SoundLog, StartNamesTheArchiveAndHoldsTheLevels) {
    SoundArchive own, hud, other;
    fill_sounds(own, {{1, 0}});
    fill_sounds(hud, {{1, 0}});
    fill_sounds(other, {{1, 0}});
    name_sound_archive(&hud, "fight");
    struct Case {
        SampleStart sample;
        const char* heard;  // "" for silence
    };
    const std::vector<Case> cases = {
        {{&common, 5, 0, 128, 128, 1000, 0, 2}, "common 5 0 128 128 1000 0"},
        {{&own, 1, 0, 128, 128, 1000, 0, 1}, "p1 1 0 128 128 1000 0"},
        {{&own, 1, 0, 128, 128, 1000, 0, 2}, "p2 1 0 128 128 1000 0"},
        {{&hud, 1, 0, 128, 128, 1000, 0, 0}, "fight 1 0 128 128 1000 0"},
        {{&other, 1, 0, 128, 128, 1000, 0, 0}, "sounds 1 0 128 128 1000 0"},
        {{&own, 1, 0, 300, -5, 1500, 7, 1}, "p1 1 0 255 0 1500 1"},
        {{&own, 1, 0, -3, 999, 250, 0, 1}, "p1 1 0 0 255 250 0"},
        {{&own, 1, 0, 128, 128, 0, 0, 1}, ""},   // no rate: not started
        {{&own, 1, 0, 128, 128, -1, 0, 1}, ""},
        {{&own, 2, 0, 128, 128, 1000, 0, 1}, ""},  // not in the archive
        {{nullptr, 1, 0, 128, 128, 1000, 0, 1}, ""},
    };
    for (const Case& c : cases) {
        reopen();
        start_sample(c.sample);
        std::vector<std::string> expected;
        if (*c.heard) expected.push_back(std::string("0 ") + c.heard);
        EXPECT_EQ(lines(), expected) << c.heard;
    }
}

TEST(SoundLogFile, UnwritablePathIsRefusedWithItsName) {
    std::string error;
    EXPECT_FALSE(open_sound_log("/nonexistent-dir/sounds.log", error));
    EXPECT_NE(error.find("/nonexistent-dir/sounds.log"), std::string::npos);
    EXPECT_FALSE(sound_log_open());
}

}  // namespace
