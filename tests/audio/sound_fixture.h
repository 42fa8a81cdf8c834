// sound_fixture.h: sound archives made on the spot and a sound log read back, for the tests of
// what is heard.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../fight/fixture_character.h"
#include "audio/audio.h"
#include "deffile/config.h"

namespace sound_fixture {

// An archive of short silent-ish sounds with these (group, number) pairs.
inline void fill_sounds(SoundArchive& archive, const std::vector<std::pair<int, int>>& pairs) {
    std::vector<SndEntry> entries;
    for (auto [group, number] : pairs) {
        SndEntry entry;
        entry.group = group;
        entry.number = number;
        entry.wav = encode_wav16(1, 11025, std::vector<int16_t>(32, 100));
        entries.push_back(std::move(entry));
    }
    Bytes bytes = encode_snd(entries);
    archive = SoundArchive{};
    load_sound_archive_bytes(archive, bytes.data(), bytes.size());
}

// A fresh sound log at tick 0, and common sounds 5,0, 5,1 and 7,0.
class SoundLogTest : public testing::Test {
protected:
    void SetUp() override {
        log_path = (fixture::fresh_dir("sound_log") / "sounds.log").string();
        reopen();
        fill_sounds(common, {{5, 0}, {5, 1}, {7, 0}});
        common_sound_archive = &common;
        set_sound_log_tick(0);
    }
    void TearDown() override {
        close_sound_log();
        common_sound_archive = nullptr;
        set_sound_log_tick(0);
        set_config(ConfigRecord{});
    }

    // Starts the log again, empty.
    void reopen() {
        close_sound_log();
        std::string error;
        ASSERT_TRUE(open_sound_log(log_path, error)) << error;
    }

    // The lines written so far; the log stays open.
    std::vector<std::string> lines() const {
        std::ifstream in(log_path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string log_path;
    SoundArchive common;
};

}  // namespace sound_fixture
